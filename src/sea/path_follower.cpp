#include "sea/path_follower.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "sea/path.h"
#include "sea/path_manager.h"

namespace tp {

PathManager* PathFollower::route() const {
  if (PathManager* m = Route.get()) return m;
  return PathManager::Instance();
}

Path* PathFollower::CurrentPath() const {
  return CurrentPath_.get();
}

Path* PathFollower::findPath() {
  const PathManager* m = route();
  if (!m) return nullptr;
  while (CurrentPathIndex < m->Count()) {
    if (Path* p = m->GetPath(CurrentPathIndex)) return p;
    ++CurrentPathIndex;  // a missing entry is stepped over
  }
  return nullptr;
}

void PathFollower::Move(bool Move) {
  CurrentMoveSpeed = Move ? MoveSpeed : 0;
}

void PathFollower::FinishedPath() {
  OnPathFinish.Invoke();
  if (!OnFinish.empty()) OnFinish();
}

void PathFollower::ResetData() {
  CurrentPath_ = nullptr;
  PrePos = object().position() - object().forward();
  DesiredRot_ = object().rotation();
  CurrentPathIndex = 0;
  TraveledDistance_ = 0;
}

void PathFollower::onEnable() {
  CurrentPath_ = findPath();
  PrePos = object().position() - object().forward();
  DesiredRot_ = object().rotation();
}

void PathFollower::onStart() {
  if (!CurrentPath_) CurrentPath_ = findPath();  // the route may publish itself after our onEnable
  if (StartMoving) Move(true);
}

void PathFollower::tick() {
  const float dt = Time::delta;
  Path* path = CurrentPath_.get();
  if (!path) {
    // After the end of the route only ResetData brings a path back; a path destroyed under the
    // follower is replaced by the next live one at the same place in the route.
    const PathManager* m = route();
    if (!m || CurrentPathIndex >= m->Count()) return;
    path = findPath();
    CurrentPath_ = path;
    if (!path) return;
  }
  TraveledDistance_ += dt * CurrentMoveSpeed;
  // Overshoot carries on into the next path; every path is passed at most once per tick, so a
  // route of zero-long paths cannot hold the frame.
  SceneObject& o = object();
  for (int guard = route() ? route()->Count() : 0; TraveledDistance_ >= path->PathLength; --guard) {
    if (guard <= 0) {
      TraveledDistance_ = path->PathLength;
      break;
    }
    const Vec3 end = path->GetPoint(path->PathLength);
    TraveledDistance_ -= path->PathLength;
    ++CurrentPathIndex;
    Path* next = findPath();
    CurrentPath_ = next;
    if (!next) {
      TraveledDistance_ = 0;
      o.setPosition(end);  // the route ends where its last path does
      FinishedPath();
      return;
    }
    path = next;
  }

  const Vec3 pos = path->GetPoint(TraveledDistance_);
  o.setPosition(pos);
  const Vec3 d = pos - PrePos;
  if (glm::dot(d, d) > 1e-12f) {
    DesiredRot_ = lookRotation(d, kUp);
    PrePos = pos;
  }
  o.setRotation(nlerpShortWay(o.rotation(), DesiredRot_, RotationLerpSpeed * dt));
}

}  // namespace tp
