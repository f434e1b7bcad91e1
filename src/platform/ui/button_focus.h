#pragma once
// ButtonFocus: the keys' and a controller's way through a panel's buttons. The focus steps among
// the buttons under a panel's root that a finger could press right now — active, enabled,
// interactable, under no group that is faded out or locked — in the order of the object tree,
// wrapping at either end; Enter (a controller's A) clicks the focused one as a tap would. When the
// focused button goes away (hidden, locked, destroyed, or another panel is asked about) the focus
// falls back to the first button left. It owns only which button has the focus; the UI system
// draws a ring around it.

#include <vector>

#include "platform/scene/handle.h"

namespace tp {

class Button;
class SceneObject;

class ButtonFocus {
 public:
  /// The button `b` can take a press now (what a tap on it would need, short of being on top).
  static bool pressable(const Button& b);

  /// `root` has a button that can take a press now (the focus stays where it is).
  bool any(SceneObject& root);
  /// The focused button under `root`, the first pressable one when the focus is elsewhere; null
  /// when `root` has none.
  Button* current(SceneObject& root);
  /// Moves the focus `step` buttons on (negative: back), wrapping; answers the new focus.
  Button* move(SceneObject& root, int step);
  /// Clicks the focused button; false when `root` has none to click.
  bool confirm(SceneObject& root);
  /// Drops the focus (no panel is up).
  void clear();
  Button* focused() const { return focus_.get(); }

 private:
  /// Fills buttons_ with the pressable buttons under `root`, in tree order.
  void gather(SceneObject& root);
  std::vector<Button*> all_, buttons_;  // kept between calls, so steady use allocates nothing
  Ref<Button> focus_;
};

}  // namespace tp
