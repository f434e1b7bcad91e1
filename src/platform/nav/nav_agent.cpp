/*
 * Holds an agent's request as flags and leaves the crowd work to the NavSystem looked up on
 * enabling. setDestination only records the target and marks it pending; the system plans it
 * later. Without a NavSystem, system_ is null, so methods that use it test it first.
 */
#include "platform/nav/nav_agent.h"

#include <spdlog/spdlog.h>

#include "platform/nav/nav_system.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace tp {

void NavAgent::onEnable() {
  system_ = world().system<NavSystem>();
  if (!system_) {
    spdlog::error(
        "NavAgent on '{}': this World has no NavSystem, so the agent cannot walk; call installNav(world) "
        "at start-up",
        object().name());
    return;
  }
  system_->join(*this);
}

void NavAgent::onDisable() {
  if (system_) system_->leave(*this);
}

bool NavAgent::setDestination(const Vec3& target) {
  if (!system_ || !isActiveAndEnabled() || !system_->canPlan()) return false;
  destination_ = target;
  hasDestination_ = true;
  // An older path may still be flagged in hasPath_; pending_ hides it from hasPath(),
  // destination() and remainingDistance() until the new plan is in.
  pending_ = true;
  return true;
}

NavPathStatus NavAgent::calculatePath(const Vec3& target, NavPath& out) const {
  return Navigation::calculatePath(object().position(), target, out);
}

void NavAgent::resetPath() {
  hasDestination_ = pending_ = hasPath_ = arrived_ = driving_ = false;
  status_ = NavPathStatus::Invalid;
  if (system_ && isOnNavMesh()) system_->stopNow(*this);
}

bool NavAgent::warp(const Vec3& position) {
  if (!system_) return false;
  Vec3 onMesh;
  if (!system_->closestPoint(position, onMesh)) return false;
  system_->warp(*this, onMesh);
  return true;
}

float NavAgent::remainingDistance() const {
  // Infinity rather than 0, so a caller testing for a short remaining distance does not take an
  // unplanned path for an arrival.
  if (pending_ || !hasPath_ || !system_) return std::numeric_limits<float>::infinity();
  return system_->remaining(*this);
}

Vec3 NavAgent::velocity() const {
  return system_ && isOnNavMesh() ? system_->velocity(*this) : Vec3(0);
}

}  // namespace tp
