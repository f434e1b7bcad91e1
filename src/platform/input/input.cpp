#include "platform/input/input.h"

#include "platform/time/time.h"

namespace tp {

void Input::reset() {
  position_ = lastPosition_ = Vec2(0);
  down_ = held_ = up_ = false;
  touches_.clear();
  events_.clear();
}

void Input::beginFrame(InputSource* source) {
  down_ = up_ = false;
  events_.clear();
  if (source) source->poll(Time::realtime, events_);
  lastPosition_ = position_;
  for (const PointerEvent& e : events_) {
    if (e.finger != 0) continue;  // the primary finger drives the pointer
    switch (e.kind) {
      case PointerEvent::Kind::Down:
        if (!held_) {
          down_ = held_ = true;
          lastPosition_ = e.position;  // a new touch has no movement yet
        }
        position_ = e.position;
        break;
      case PointerEvent::Kind::Move: position_ = e.position; break;
      case PointerEvent::Kind::Up:
        if (held_) {
          up_ = true;
          held_ = false;
        }
        break;
    }
  }

  touches_.clear();
  if (down_ || held_ || up_) {
    Touch t;
    t.fingerId = 0;
    t.position = position_;
    t.deltaPosition = down_ ? Vec2(0) : position_ - lastPosition_;
    if (down_)
      t.phase = TouchPhase::Began;
    else if (up_)
      t.phase = TouchPhase::Ended;
    else
      t.phase = t.deltaPosition == Vec2(0) ? TouchPhase::Stationary : TouchPhase::Moved;
    touches_.push_back(t);
  }
}

}  // namespace tp
