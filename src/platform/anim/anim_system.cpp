/*
 * Drives a world's animation components once per frame and hands out the parsed data they bind to.
 * Enabled components sit in three lists that afterTick walks in turn; one removed in mid-walk is
 * blanked rather than erased, so indices stay valid until the sweep.
 */
#include "platform/anim/anim_system.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/anim/clip_player.h"
#include "platform/anim/pose_rig.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace tp {

AnimSystem* animSystemOf(World& world) {
  AnimSystem* s = world.system<AnimSystem>();
  // Only the last warned world is remembered, which keeps repeated calls for it quiet.
  static const World* warned = nullptr;
  if (!s && warned != &world) {
    warned = &world;
    spdlog::error("animation components exist but installAnim(world) was not called; nothing will animate");
  }
  return s;
}

const ClipLibrary& AnimSystem::clips() {
  if (!clips_) {
    // The library is created before the lookup, so a missing file leaves an empty one and the
    // warning is not repeated on the next call.
    clips_.emplace();
    std::string error;
    if (const DataAsset* d = world_.assets().findData("clips", &error)) {
      std::vector<std::string> problems;
      clips_->load(d->json, d->file, problems);
      for (auto& p : problems) spdlog::error("{}", p);
    } else {
      spdlog::warn("{}; no clips can play", error);
    }
  }
  return *clips_;
}

const ControllerLibrary& AnimSystem::controllers() {
  if (!controllers_) {
    // Controllers are loaded against the clips, so those must be read first.
    const ClipLibrary& c = clips();
    controllers_.emplace();
    std::string error;
    if (const DataAsset* d = world_.assets().findData("animators", &error)) {
      std::vector<std::string> problems;
      controllers_->load(d->json, d->file, &c, problems);
      for (auto& p : problems) spdlog::error("{}", p);
    } else {
      spdlog::warn("{}; no animator can run", error);
    }
  }
  return *controllers_;
}

void AnimSystem::reloadData() {
  // Bound players point into the old libraries: keep them alive as long as this system.
  if (clips_) retiredClips_.push_back(std::move(*clips_));
  if (controllers_) retiredControllers_.push_back(std::move(*controllers_));
  // A moved-from optional still holds a value; without the reset the next call would return the
  // moved-from library instead of reading the file again.
  clips_.reset();
  controllers_.reset();
}

void AnimSystem::sweep() {
  if (!holes_) return;
  holes_ = false;
  std::erase(animators_, nullptr);
  std::erase(players_, nullptr);
  std::erase(rigs_, nullptr);
}

void AnimSystem::afterTick(float dt) {
  const float real = Time::unscaledDelta;
  walking_ = true;
  // By index and up to the frame's count: what an event enables now starts moving next frame.
  for (size_t i = 0, n = animators_.size(); i < n; ++i)
    if (Animator* a = animators_[i]) a->update(a->unscaledTime ? real : dt);
  for (size_t i = 0, n = players_.size(); i < n; ++i)
    if (ClipPlayer* p = players_[i]) p->advance(p->unscaledTime ? real : dt);
  // Rigs get the tick's dt, with no choice of real time.
  for (size_t i = 0, n = rigs_.size(); i < n; ++i)
    if (PoseRig* r = rigs_[i]) r->update(dt);
  walking_ = false;
  sweep();
}

}  // namespace tp
