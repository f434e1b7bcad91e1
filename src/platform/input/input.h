#pragma once
// The pointer as the game sees it, settled once per frame at the top of the loop: the position in
// pixels with the origin at the bottom-left, the primary button (finger 0) pressed, held or
// released this frame, and the touches of every finger; beside it the keys the game knows (a
// controller's d-pad and buttons arrive as the same keys) and a controller's left stick. A source
// feeds raw events: the window (mouse, touch, keyboard, controllers), a scripted file, or the
// autopilot. Input owns the settled state.

#include <vector>

#include "platform/scene/math.h"

namespace tp {

/// The keys the game reads. A controller's d-pad gives the arrows, its A button Enter, B Escape
/// and Start P, so every control has one name.
enum class Key { W, A, S, D, Up, Down, Left, Right, Enter, Escape, P, Count };
/// "w", "up", "enter", "escape", "p", … (the names of input scripts); null for none.
const char* keyName(Key key);
/// The key of a script name (lower case, as keyName writes it); Key::Count when unknown.
Key keyFromName(const char* name);

/// One raw input event: the pointer's (Down, Move, Up), a key's (KeyDown, KeyUp) or the left
/// stick's new position (Stick).
struct PointerEvent {
  enum class Kind { Down, Move, Up, KeyDown, KeyUp, Stick } kind = Kind::Move;
  Vec2 position{0};      ///< pixels, origin bottom-left (ignored for Up); Stick: -1 to 1 on each axis, y up
  int finger = 0;        ///< 0 is the pointer (the mouse or the first finger down); others follow
  Key key = Key::Count;  ///< KeyDown and KeyUp only
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame. A finger that went down and up within one frame shows
/// Began (as the pointer shows down and up together) and is gone the next frame.
struct Touch {
  int fingerId = 0;
  Vec2 position{0};       ///< pixels, origin bottom-left
  Vec2 deltaPosition{0};  ///< pixels moved since the last frame; 0 when it began this frame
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
  void key(Key k, bool down) {
    push({down ? PointerEvent::Kind::KeyDown : PointerEvent::Kind::KeyUp, {}, 0, k});
  }
  void stick(Vec2 at) { push({PointerEvent::Kind::Stick, at}); }
  void poll(double, std::vector<PointerEvent>& out) override {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
  }

 private:
  std::vector<PointerEvent> queue_;
};

/// A key as Input settles it for the frame.
struct KeyState {
  bool held = false;     ///< down now
  bool pressed = false;  ///< went down this frame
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
  /// Every finger down this frame or lifted this frame, in the order they went down.
  static const std::vector<Touch>& touches() { return touches_; }
  static int touchCount() { return static_cast<int>(touches_.size()); }

  static bool keyHeld(Key k) { return k < Key::Count && keys_[static_cast<int>(k)].held; }
  /// Went down this frame (a key pressed and released within one frame also counts).
  static bool keyPressed(Key k) { return k < Key::Count && keys_[static_cast<int>(k)].pressed; }
  /// The press of `k` has done its work (Esc closed a panel): keyPressed reads false for the rest
  /// of the frame, so nothing later acts on it again (the pause).
  static void useKey(Key k) {
    if (k < Key::Count) keys_[static_cast<int>(k)].pressed = false;
  }
  /// The controller's left stick, -1 to 1 on each axis (y up), dead zone already taken out.
  static Vec2 stick() { return stick_; }

  /// The screen in pixels; the headless default is the portrait 540x960.
  static Vec2 screenSize() { return screen_; }
  static void setScreenSize(Vec2 s) { screen_ = s; }

 private:
  static inline Vec2 position_{0}, lastPosition_{0};
  static inline Vec2 screen_{540, 960};
  static inline bool down_ = false, held_ = false, up_ = false;
  struct Finger {
    int id = 0;
    Vec2 position{0}, framePosition{0};  // now, and at the start of the frame
    bool began = false, ended = false;   // this frame
  };
  static void applyToFingers(const PointerEvent& e);
  static void applyToKeys(const PointerEvent& e);
  static inline KeyState keys_[static_cast<int>(Key::Count)];
  static inline Vec2 stick_{0};

  static inline std::vector<Touch> touches_;
  static inline std::vector<Finger> fingers_;  // down now or lifted this frame; kept, not freed
  static inline std::vector<PointerEvent> events_;
};

}  // namespace tp
