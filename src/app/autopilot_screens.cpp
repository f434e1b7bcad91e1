#include "app/autopilot_screens.h"

#include <string_view>

#include "economy/idle_reward_screen.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"

namespace tp::autopilot_screens {

namespace {

/// The shown button under `root` whose click calls `method`, or null.
const Button* buttonCalling(const SceneObject& root, std::string_view method) {
  for (const Button* b : World::current()->findComponents<Button>())
    if (b->object().activeInHierarchy() && b->object().isChildOf(&root))
      for (const UiCall& call : b->onClick)
        if (call.method == method) return b;
  return nullptr;
}

}  // namespace

autopilot_shop::PanelView openScreen() {
  autopilot_shop::PanelView v;
  for (const IdleRewardScreen* s : World::current()->findComponents<IdleRewardScreen>()) {
    const SceneObject* content = s->content.get();
    if (!content || !content->activeInHierarchy()) continue;
    v.up = true;
    if (const Button* collect = buttonCalling(*content, "OnConfirm")) {
      v.open = true;
      v.tapAt = autopilot_shop::centreOf(collect->object());
      v.name = "the idle reward";
    }
    return v;
  }
  return v;
}

}  // namespace tp::autopilot_screens
