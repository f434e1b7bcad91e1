/*
 * Eases a blend weight in CurrentValue up or down on each update and copies it to one renderer,
 * which all three callbacks fetch through face().
 */
#include "fish/blend_shape_set.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"

namespace tp {

MeshRenderer* BlendShapeSet::face(Animator& a) {
  // The flag is set even when nothing matches, so a failed search is not repeated and the
  // callbacks simply skip their writes.
  if (!searched_) {
    searched_ = true;
    std::vector<MeshRenderer*> renderers = a.object().getComponentsInChildren<MeshRenderer>(true);
    for (MeshRenderer* r : renderers)
      if (r->mesh == MeshKind::FishBody) {
        face_ = r;
        break;
      }
  }
  return face_;
}

void BlendShapeSet::onStateEnter(Animator& a) {
  CurrentValue = 0;
  if (MeshRenderer* r = face(a)) r->blendWeight = 0;
}

void BlendShapeSet::onStateUpdate(Animator& a) {
  const float step = Time::delta * Speed;
  // With Speed 300 and a 0.02 s frame the step is 6, so 97 rises to 100, not 103.
  CurrentValue = std::clamp(CurrentValue + (a.getBool("Feared") ? step : -step), 0.0f, 100.0f);
  if (MeshRenderer* r = face(a)) r->blendWeight = CurrentValue;
}

void BlendShapeSet::onStateExit(Animator& a) {
  if (MeshRenderer* r = face(a)) r->blendWeight = 0;
}

}  // namespace tp
