/*
 * Carries out a component's requests by passing them to its World, reached through the owning
 * object: the live state is refreshed there, and delayed calls and routines go to the World's
 * scheduler and routine runner with this component as their owner. Nearly everything here
 * therefore needs object_ to be set first.
 */
#include "platform/scene/component.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace tp {

World& Component::world() const {
  return object_->world();
}

std::string_view Component::typeName() const {
  return type_ ? std::string_view(type_->name) : "Component";
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before onCreate has run only the flag is stored.
  if (created_) world().refreshLive(this);
}

void Component::scheduleCall(const MethodKey& key, CallScheduler::Thunk thunk, float delay, float period) {
  if (destroying_) return;
  // Set here and not cleared by cancelling, so false proves that no call was scheduled and the
  // queries below can skip the scheduler.
  hadCalls_ = true;
  world().calls().schedule(this, key, thunk, delay, period);
}

void Component::cancelInvoke() {
  world().calls().cancel(this);
}
void Component::cancelCall(const MethodKey& key) {
  world().calls().cancel(this, key);
}
bool Component::isInvoking() const {
  return hadCalls_ && world().calls().pending(this);
}
bool Component::callPending(const MethodKey& key) const {
  return hadCalls_ && world().calls().pending(this, key);
}

RoutineHandle Component::startRoutine(TimedRoutine routine) {
  if (!object_->activeInHierarchy() || destroying_) return {};  // dropped: the routine's frame is freed
  // The object's link and this component together identify the owner; stopAllRoutines passes the
  // same pair.
  return world().routines().start(std::move(routine), object_->routineLink(), this);
}

void Component::stopRoutine(RoutineHandle& handle) {
  world().routines().stop(handle);
  handle = {};
}

void Component::stopAllRoutines() {
  world().routines().stopAllOf(object_->routineLink(), this);
}

bool Component::routineRunning(RoutineHandle handle) const {
  return world().routines().running(handle);
}

}  // namespace tp
