#pragma once
// TouchIndicator: the small animated marker under a finger. Show places it at a fraction of the
// screen and sets the animator bool "Shown"; Hide clears it, and the hide animation's end calls
// OnHideAnimationFinished, which switches the marker off. A marker in the middle of hiding is not
// usable. Without an animator a marker hides at once.

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Animator;
class RectTransform;

class TouchIndicator : public Component {
 public:
  static void describe(Schema<TouchIndicator>& s) {
    s.method("OnHideAnimationFinished", &TouchIndicator::OnHideAnimationFinished);
    s.method("Hide", &TouchIndicator::Hide);
  }
  void onCreate() override;
  void onStart() override;

  /// Switches on at `viewportPoint` (0-1 of the screen, origin bottom-left).
  void Show(Vec2 viewportPoint);
  /// Starts hiding (if shown).
  void Hide();
  /// The hide animation ended: the marker switches off.
  void OnHideAnimationFinished() { object().setActive(false); }
  /// Inactive, or active and shown (not hiding).
  bool IsUsable() const { return !object().activeSelf() || shown_; }
  bool shown() const { return shown_; }

 private:
  Ref<RectTransform> rect_;
  Ref<Animator> anim_;
  bool shown_ = false;
};

}  // namespace tp
