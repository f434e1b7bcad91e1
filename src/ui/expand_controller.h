#pragma once
// ExpandController: a panel that unfolds to show its content when its button is tapped and folds
// back on the next tap. The view is the panel's own rect, the content the rect of its first child;
// the view's size animates between its size at start and the content's size.

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class RectTransform;
class Button;

class ExpandController : public Component {
 public:
  float speed = 1;          ///< of the unfolding, in full openings per second; > 0
  bool isExpanded = false;  ///< folded at start
  float dt = 0;             ///< 0 folded .. 1 unfolded

  static void describe(Schema<ExpandController>& s) {
    s.field("speed", &ExpandController::speed);
    s.method("OnMainBtn", &ExpandController::OnMainBtn);
  }

  /// The button: stops a running animation and starts the other way.
  void OnMainBtn();

  Vec2 defaultSize() const { return defaultSize_; }

  void onCreate() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  TimedRoutine Animate();
  void applySize();
  Ref<RectTransform> view_, content_;
  Ref<Button> button_;
  Vec2 defaultSize_{0};
  RoutineHandle anim_;
};

}  // namespace tp
