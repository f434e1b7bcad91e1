#pragma once
// The pointer as the game sees it, settled once per frame at the top of the loop: the position in
// pixels with the origin at the bottom-left, the primary button (the finger) pressed, held or
// released this frame, and the touches. A source feeds raw events: the window (mouse and touch),
// a scripted file, or the autopilot.

#include <vector>

#include "platform/scene/math.h"

namespace tp {

struct PointerEvent {
  enum class Kind { Down, Move, Up } kind = Kind::Move;
  Vec2 position{0};  ///< pixels, origin bottom-left (ignored for Up)
  int finger = 0;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0};
  Vec2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

/// Where pointer events come from. `poll` appends what happened since the last call.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void poll(double realtime, std::vector<PointerEvent>& out) = 0;
};

/// A source that code pushes events into (the window, the autopilot, tests).
class QueuedInputSource : public InputSource {
 public:
  void push(const PointerEvent& e) { queue_.push_back(e); }
  void down(Vec2 p) { push({PointerEvent::Kind::Down, p}); }
  void move(Vec2 p) { push({PointerEvent::Kind::Move, p}); }
  void up() { push({PointerEvent::Kind::Up, {}}); }
  void poll(double, std::vector<PointerEvent>& out) override {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
  }

 private:
  std::vector<PointerEvent> queue_;
};

class Input {
 public:
  /// Reads the source's events for this frame (null source: nothing happens).
  static void beginFrame(InputSource* source);
  static void reset();

  static Vec2 pointerPosition() { return position_; }
  static bool pointerDown() { return down_; }  ///< pressed this frame
  static bool pointerHeld() { return held_; }  ///< down now
  static bool pointerUp() { return up_; }      ///< released this frame
  static const std::vector<Touch>& touches() { return touches_; }
  static int touchCount() { return static_cast<int>(touches_.size()); }

  /// The screen in pixels; the headless default is the portrait 540x960.
  static Vec2 screenSize() { return screen_; }
  static void setScreenSize(Vec2 s) { screen_ = s; }

 private:
  static inline Vec2 position_{0}, lastPosition_{0};
  static inline Vec2 screen_{540, 960};
  static inline bool down_ = false, held_ = false, up_ = false;
  static inline std::vector<Touch> touches_;
  static inline std::vector<PointerEvent> events_;
};

}  // namespace tp
