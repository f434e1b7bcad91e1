/*
 * Turns pointer and key input into OnDrag, OnHold and Drag events. A touch starts in TouchDown, is
 * followed by tick and ends in TouchUp; tick first waits for enough movement to call it a drag,
 * then sends direction and strength. Keys steer while no touch is on and use the same OnDrag and
 * Drag events.
 */
#include "player/input_manager.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "player/joy_pad.h"
#include "player/key_steering.h"

namespace tp {

void InputManager::onCreate() {
  instance_ = this;
  Pad = getComponentInChildren<JoyPad>(true);
  const Vec2 screen = Input::screenSize();
  ScreenMultiplier = std::max(1.0f, std::min(screen.x, screen.y));
  OnDrag.clear();
  Drag.clear();
  OnHold.clear();
}

void InputManager::onStart() {
  const float width = std::max(1.0f, Input::screenSize().x);
  const float range = Pad ? Pad->HandleRange / width : 0.0f;
  // Kept squared because tick divides a squared length by it.
  HandleRange = range * range;
}

void InputManager::onDestroy() {
  // A newer manager may already have taken instance_; the old one must not clear it.
  if (instance_ == this) instance_.reset();
}

Vec3 InputManager::pointer() const {
  const Vec2 p = Input::pointerPosition();
  return {p.x, p.y, 0};
}

Vec3 InputManager::screenDelta(const Vec3& from, const Vec3& to) const {
  // Screen y becomes z, the forward axis of steering. On a 1080 x 1920 screen 108 pixels give 0.1,
  // so thresholds do not depend on resolution.
  return {(to.x - from.x) / ScreenMultiplier, 0, (to.y - from.y) / ScreenMultiplier};
}

void InputManager::TouchDown() {
  endKeySteering();  // a finger takes over from the keys
  Dragtimer = 0;
  Touched = true;
  OnDrag(true);
  const Vec3 p = pointer();
  if (Pad) Pad->SetPosition(p);
  DragStartPosition = p;
}

void InputManager::ForceTouchDown() {
  ForceTouch = true;
  TouchDown();
}

void InputManager::tick() {
  // The release of a forced touch is watched here, so the caller of ForceTouchDown need not send
  // TouchUp.
  if (ForceTouch && Input::pointerUp()) {
    ForceTouch = false;
    TouchUp();
  }
  if (!Touched) {
    steerByKeys();
    return;
  }
  const Vec3 p = pointer();

  if (!StartDrag) {
    Dragtimer = std::clamp(Dragtimer + Time::delta, 0.0f, HoldInputTimeLimit);
    if (Dragtimer >= HoldInputTimeLimit && !HasTrigeredHoldInput) {
      HasTrigeredHoldInput = true;
      OnHold(true);
    }
    const Vec3 d = screenDelta(DragStartPosition, p);
    StartDrag = glm::dot(d, d) >= DragMinDelta;
    if (!StartDrag) return;
    // a hold ends when dragging starts; listeners hear the end even if the hold never fired
    OnHold(false);
    HasTrigeredHoldInput = false;
  }

  if (Pad) Pad->SetHandlePosition(p);
  // measured from the base after it may have followed the finger
  const Vec3 centre = Pad ? Pad->Pos() : DragStartPosition;
  const Vec3 v = screenDelta(centre, p);
  const float len2 = glm::dot(v, v);
  if (len2 <= 0) return;  // the finger is exactly on the centre: no direction to steer in
  float strength = 1;
  // Both sides are squared, so half the handle range gives a strength of 0.25, not 0.5.
  if (DistanceSensitive && HandleRange > 0) strength = std::clamp(len2 / HandleRange, 0.0f, 1.0f);
  Drag(v / std::sqrt(len2), strength);
}

void InputManager::TouchUp() {
  if (!Touched) return;
  if (!StartDrag) {
    const Vec3 p = pointer();
    const Vec3 d = screenDelta(DragStartPosition, p);
    // A touch released before tick saw a drag can still steer once, ahead of the OnDrag(false)
    // that closes it.
    if (glm::dot(d, d) >= kFlickFraction * DragMinDelta) {
      const Vec3 v = screenDelta(Pad ? Pad->Pos() : DragStartPosition, p);
      if (glm::dot(v, v) > 0) Drag(glm::normalize(v), kFlickStrength);
    }
  }
  OnDrag(false);
  if (HasTrigeredHoldInput) {
    HasTrigeredHoldInput = false;
    OnHold(false);
  }
  if (Pad) Pad->Reset();
  Touched = false;
  StartDrag = false;
}

void InputManager::steerByKeys() {
  const Vec2 push = keyStickFromInput();
  const float len = glm::length(push);
  if (len <= 0) {
    endKeySteering();
    return;
  }
  if (!KeySteering) {
    KeySteering = true;
    OnDrag(true);
  }
  // as a finger: full strength, or the push squared when the strength follows the knob's distance
  Drag(Vec3(push.x / len, 0, push.y / len), DistanceSensitive ? std::clamp(len * len, 0.0f, 1.0f) : 1.0f);
}

void InputManager::endKeySteering() {
  if (!KeySteering) return;
  KeySteering = false;
  OnDrag(false);
}

void InputManager::ResetInput() {
  // Clears the state without sending OnDrag(false) or OnHold(false); a finger still down is
  // ignored until the next TouchDown.
  KeySteering = false;
  Touched = false;
  StartDrag = false;
  ForceTouch = false;
  HasTrigeredHoldInput = false;
  if (Pad) Pad->Reset();
}

}  // namespace tp
