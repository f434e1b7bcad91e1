/*
 * Combines the enabled groups from the root down to an object by recursing upwards first.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>

#include "platform/scene/type_registry.h"

namespace tp {

GroupState GroupState::with(const SceneObject& o) const {
  GroupState g = *this;
  if (const auto* cg = o.getComponent<CanvasGroup>(); cg && cg->enabled()) {
    // Clamped, so 1.2 here under 0.5 above stays 0.5 and a group cannot brighten what its
    // ancestors faded.
    g.alpha *= std::clamp(cg->alpha, 0.0f, 1.0f);
    g.interactable = g.interactable && cg->interactable;
    g.blocksRaycasts = g.blocksRaycasts && cg->blocksRaycasts;
  }
  return g;
}

GroupState groupStateOf(const SceneObject& o) {
  const GroupState above = o.parent() ? groupStateOf(*o.parent()) : GroupState{};
  return above.with(o);
}

}  // namespace tp
