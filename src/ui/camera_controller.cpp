/*
 * Makes the camera follow a target with a damped spring. Each fixed tick computes the goal from
 * target, offset, look-ahead and bounds, then moves part of the way there, with Velocity carrying
 * the motion from one step to the next. Snap skips the smoothing and clears that velocity.
 */
#include "ui/camera_controller.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/scene/scene_object.h"
#include "platform/time/time.h"

namespace tp {

void CameraController::onCreate() {
  instance_ = this;
}

void CameraController::onDestroy() {
  if (instance_ == this) instance_.reset();
}

void CameraController::SetTarget(SceneObject* target, bool calculateOffset, std::function<Vec3()> forwardV) {
  Target = target;
  TargetMoveDir = std::move(forwardV);
  // Keeps the present framing; otherwise the earlier StartOffset still applies.
  if (calculateOffset && target) StartOffset = object().position() - target->position();
}

Vec3 CameraController::Goal() const {
  const SceneObject* t = Target.get();
  if (!t) return object().position();
  Vec3 goal = t->position() + StartOffset;
  // Added before the clamp, so looking ahead cannot leave the bounds either.
  if (TargetMoveDir) goal += 5.0f * TargetMoveDir();
  if (KeepInBounds) {
    // Sorting each pair lets the two corners be given in any order, which std::clamp itself does
    // not allow.
    goal.x = std::clamp(goal.x, std::min(BoundsMin.x, BoundsMax.x), std::max(BoundsMin.x, BoundsMax.x));
    goal.z = std::clamp(goal.z, std::min(BoundsMin.z, BoundsMax.z), std::max(BoundsMin.z, BoundsMax.z));
  }
  return goal;
}

void CameraController::Snap() {
  object().setPosition(Goal());
  Velocity = Vec3(0);
}

Vec3 CameraController::SmoothDamp(const Vec3& position, const Vec3& goal, Vec3& velocity, float smoothTime,
                                  float dt) {
  if (smoothTime <= 0 || dt <= 0) {
    velocity = Vec3(0);
    return dt <= 0 ? position : goal;
  }
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vec3 c = position - goal;
  const Vec3 s = (velocity + omega * c) * dt;
  velocity = (velocity - omega * s) * k;
  Vec3 next = goal + (c + s) * k;
  // Never past the goal: a step that would overshoot lands on it and stops.
  if (glm::dot(goal - position, next - goal) > 0) {
    // From 0 towards 1, a step to 1.1 gives 1 * 0.1 > 0 and ends here.
    next = goal;
    velocity = Vec3(0);
  }
  return next;
}

void CameraController::fixedTick() {
  if (!Target) return;
  object().setPosition(SmoothDamp(object().position(), Goal(), Velocity, FollowSpeed, Time::delta));
}

}  // namespace tp
