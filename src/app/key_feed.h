#pragma once
// KeyFeed: the window's keyboard and game controllers as the game's keys and stick. W/A/S/D, the
// arrows, Enter, Esc and P pass as themselves; every SDL game controller's d-pad gives the arrows,
// A Enter, B Escape, Start P, and its left stick the stick (a small dead zone taken out, y up).
// Controllers plugged in while the game runs are opened when SDL announces them and closed when
// they go. Key repeats are not presses. Needs SDL's game-controller system started.

#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/input/input.h"

namespace tp {

class KeyFeed {
 public:
  explicit KeyFeed(std::shared_ptr<QueuedInputSource> queue) : queue_(std::move(queue)) {}
  ~KeyFeed();
  KeyFeed(const KeyFeed&) = delete;
  KeyFeed& operator=(const KeyFeed&) = delete;

  /// Opens every controller already plugged in.
  void openControllers();
  /// The game key an SDL event presses (down true) or releases, else Key::Count. Controller
  /// buttons and keyboard keys alike; repeats give Key::Count.
  static Key keyOf(const SDL_Event& e, bool* down);
  /// Feeds one SDL event; true when it was a key or stick of the game's (the runner's idle clock).
  bool handle(const SDL_Event& e);
  /// While blocked nothing reaches the game; what was held is released, so no key stays down.
  void setBlocked(bool blocked);
  int controllers() const { return static_cast<int>(pads_.size()); }

 private:
  void push(Key k, bool down);
  std::shared_ptr<QueuedInputSource> queue_;
  std::vector<SDL_GameController*> pads_;
  bool held_[static_cast<int>(Key::Count)] = {};
  Vec2 stick_{0};
  bool blocked_ = false;
};

/// A stick axis of SDL (-32768 to 32767) as -1 to 1 with the dead zone around the centre taken out.
float stickAxis(int raw);

}  // namespace tp
