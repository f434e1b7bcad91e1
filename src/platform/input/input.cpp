#include "platform/input/input.h"

#include <algorithm>

#include "platform/time/time.h"

namespace tp {

namespace {
constexpr size_t kFingersReserved = 10;  // the most a phone reports; more still work, after one growth
}

void Input::reset() {
  position_ = lastPosition_ = Vec2(0);
  down_ = held_ = up_ = false;
  touches_.clear();
  fingers_.clear();
  events_.clear();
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
      if (down) it->ended = true;
      break;
  }
}

void Input::beginFrame(InputSource* source) {
  down_ = up_ = false;
  events_.clear();
  if (source) source->poll(Time::realtime, events_);
  lastPosition_ = position_;

  std::erase_if(fingers_, [](const Finger& f) { return f.ended; });  // lifted last frame
  for (Finger& f : fingers_) {
    f.framePosition = f.position;
    f.began = false;
  }
  for (const PointerEvent& e : events_) {
    applyToFingers(e);
    if (e.finger != 0) continue;  // the primary finger drives the pointer
    switch (e.kind) {
      case PointerEvent::Kind::Down:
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
    }
  }

  touches_.clear();
  for (const Finger& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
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
