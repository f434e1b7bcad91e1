/*
 * Turns one frame's raw events into settled pointer, key, stick and touch state held in static
 * members. beginFrame() must run before the frame's state is read: it clears the one-frame flags,
 * polls the source, applies the events in order and rebuilds the touch list. Finger 0 feeds both
 * the pointer and the touches. Held states carry over between frames until an event ends them.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/time/time.h"

namespace tp {

namespace {
constexpr size_t kFingersReserved = 10;  // the most a phone reports; more still work, after one growth
constexpr const char* kKeyNames[] = {"w",    "a",     "s",     "d",      "up", "down",
                                     "left", "right", "enter", "escape", "p"};
// This catches a missing name but not a wrong order. The names must follow the order of Key, since
// both lookups use the enum value as the index.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));
}  // namespace

const char* keyName(Key key) {
  return key < Key::Count ? kKeyNames[static_cast<int>(key)] : nullptr;
}

Key keyFromName(const char* name) {
  for (int i = 0; i < static_cast<int>(Key::Count); ++i)
    if (std::strcmp(kKeyNames[i], name) == 0) return static_cast<Key>(i);
  return Key::Count;
}

void Input::reset() {
  position_ = lastPosition_ = Vec2(0);
  down_ = held_ = up_ = false;
  touches_.clear();
  fingers_.clear();
  events_.clear();
  for (KeyState& k : keys_) k = {};
  stick_ = Vec2(0);
  touches_.reserve(kFingersReserved);
  fingers_.reserve(kFingersReserved);
}

void Input::applyToFingers(const PointerEvent& e) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == e.finger; });
  const bool down = it != fingers_.end() && !it->ended;
  switch (e.kind) {
    case PointerEvent::Kind::Down:
      if (down) {  // a repeated down is a move
        it->position = e.position;
      } else if (it != fingers_.end()) {  // lifted and down again within the frame: one new touch
        *it = Finger{e.finger, e.position, e.position, true, false};
      } else {
        fingers_.push_back(Finger{e.finger, e.position, e.position, true, false});
      }
      break;
    case PointerEvent::Kind::Move:
      if (down) it->position = e.position;  // a hovering mouse is not a touch
      break;
    case PointerEvent::Kind::Up:
      // The entry stays until the next beginFrame() so the lift can be reported; it keeps its last
      // position, since an Up event carries none.
      if (down) it->ended = true;
      break;
    default:  // keys and the stick are not fingers
      break;
  }
}

void Input::applyToKeys(const PointerEvent& e) {
  if (e.kind == PointerEvent::Kind::Stick) {
    // Clamped per axis, not by length: (1.5, -0.2) becomes (1, -0.2).
    stick_ = glm::clamp(e.position, Vec2(-1), Vec2(1));
    return;
  }
  if (e.key >= Key::Count) return;
  KeyState& k = keys_[static_cast<int>(e.key)];
  if (e.kind == PointerEvent::Kind::KeyDown) {
    // A repeated KeyDown while held is not a new press. KeyUp leaves pressed set, so a tap within
    // one frame reads as pressed but not held.
    if (!k.held) k.pressed = true;
    k.held = true;
  } else {
    k.held = false;
  }
}

void Input::beginFrame(InputSource* source) {
  down_ = up_ = false;
  for (KeyState& k : keys_) k.pressed = false;
  events_.clear();
  if (source) source->poll(Time::realtime, events_);
  lastPosition_ = position_;

  // Has to run before the events are applied: fingers they mark as ended must survive into
  // touches_ below.
  std::erase_if(fingers_, [](const Finger& f) { return f.ended; });  // lifted last frame
  for (Finger& f : fingers_) {
    f.framePosition = f.position;
    f.began = false;
  }
  for (const PointerEvent& e : events_) {
    if (e.kind == PointerEvent::Kind::KeyDown || e.kind == PointerEvent::Kind::KeyUp ||
        e.kind == PointerEvent::Kind::Stick) {
      applyToKeys(e);
      continue;
    }
    applyToFingers(e);
    if (e.finger != 0) continue;  // the primary finger drives the pointer
    switch (e.kind) {
      case PointerEvent::Kind::Down:
        // A second Down while held only moves the pointer. Up followed by Down in one frame sets
        // both up_ and down_ and leaves held_ true.
        if (!held_) {
          down_ = held_ = true;
          lastPosition_ = e.position;  // a new touch has no movement yet
        }
        position_ = e.position;
        break;
      case PointerEvent::Kind::Move:
        position_ = e.position;
        break;
      case PointerEvent::Kind::Up:
        if (held_) {
          up_ = true;
          held_ = false;
        }
        break;
      default:
        break;
    }
  }

  touches_.clear();
  for (const Finger& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    // Several moves add up: from (100, 200) through (110, 200) to (130, 210) gives (30, 10). A
    // finger that lands at (10, 10) and moves to (14, 10) in the same frame reports 0, and the
    // next frame measures from (14, 10).
    t.deltaPosition = f.began ? Vec2(0) : f.position - f.framePosition;
    if (f.began)
      t.phase = TouchPhase::Began;
    else if (f.ended)
      t.phase = TouchPhase::Ended;
    else
      t.phase = t.deltaPosition == Vec2(0) ? TouchPhase::Stationary : TouchPhase::Moved;
    touches_.push_back(t);
  }
}

}  // namespace tp
