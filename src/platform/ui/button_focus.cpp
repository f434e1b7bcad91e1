/*
 * Finds the pressable buttons under a root and keeps one of them focused. Each query gathers the
 * list afresh, so changes in the tree count at once; move and confirm go through current first,
 * which repairs a lost focus before they use it.
 */
#include "platform/ui/button_focus.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"

namespace tp {

bool ButtonFocus::pressable(const Button& b) {
  if (!b.enabled() || !b.interactable || !b.object().activeInHierarchy()) return false;
  // The walk starts at the button's own object, and one blocking group anywhere above is enough to
  // refuse.
  for (const SceneObject* o = &b.object(); o; o = o->parent())
    if (const auto* g = o->getComponent<CanvasGroup>(); g && g->enabled())
      if (!g->interactable || !g->blocksRaycasts || g->alpha <= 0) return false;
  return true;
}

void ButtonFocus::gather(SceneObject& root) {
  all_.clear();
  buttons_.clear();
  root.getComponentsInChildren<Button>(all_);
  for (Button* b : all_)
    if (pressable(*b)) buttons_.push_back(b);
}

void ButtonFocus::clear() {
  focus_.reset();
}

bool ButtonFocus::any(SceneObject& root) {
  gather(root);
  return !buttons_.empty();
}

Button* ButtonFocus::current(SceneObject& root) {
  gather(root);
  if (buttons_.empty()) {
    focus_.reset();
    return nullptr;
  }
  if (std::find(buttons_.begin(), buttons_.end(), focus_.get()) == buttons_.end()) focus_ = buttons_.front();
  return focus_.get();
}

Button* ButtonFocus::move(SceneObject& root, int step) {
  if (!current(root)) return nullptr;
  const int n = static_cast<int>(buttons_.size());
  const int at =
      static_cast<int>(std::find(buttons_.begin(), buttons_.end(), focus_.get()) - buttons_.begin());
  // Adding n handles negative remainders: with 3 buttons, stepping -1 from 0 gives (-1 + 3) % 3 =
  // 2.
  focus_ = buttons_[static_cast<size_t>(((at + step) % n + n) % n)];
  return focus_.get();
}

bool ButtonFocus::confirm(SceneObject& root) {
  Button* b = current(root);
  if (!b) return false;
  b->click();
  return true;
}

}  // namespace tp
