#pragma once
// CanvasGroup: fades and locks a whole subtree of widgets at once (popups fading in, a panel
// greyed out while a purchase runs). Groups nest: alphas multiply, and any group above that is
// not interactable or does not block raycasts holds for everything below it. The fields own the
// truth; the UI system reads them each frame.

#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace tp {

template <class T>
class Schema;
class SceneObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;          ///< 0-1, multiplies every widget below; 0 also stops presses
  bool interactable = true;    ///< false: buttons and touch areas below ignore presses (still block)
  bool blocksRaycasts = true;  ///< false: presses pass through the subtree to what lies beneath

  static void describe(Schema<CanvasGroup>& s) {
    s.field("alpha", &CanvasGroup::alpha);
    s.field("interactable", &CanvasGroup::interactable);
    s.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    s.method("SetAlpha", &CanvasGroup::setAlpha);
    s.method("SetInteractable", &CanvasGroup::setInteractable);
    s.method("SetBlocksRaycasts", &CanvasGroup::setBlocksRaycasts);
  }

  // Plain accessors so animation tracks ("UI alpha") can bind to them.
  float getAlpha() const { return alpha; }
  void setAlpha(float a) { alpha = a; }
  void setInteractable(bool on) { interactable = on; }
  void setBlocksRaycasts(bool on) { blocksRaycasts = on; }
};

/// What the groups above a widget (and on it) add up to.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Folds in the group on `o`, if it has an enabled one.
  GroupState with(const SceneObject& o) const;
};
/// The combined state of every enabled group from the root down to `o` (inclusive).
GroupState groupStateOf(const SceneObject& o);

}  // namespace tp
