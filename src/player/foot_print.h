#pragma once
// FootPrint: a pooled decal left by a foot on sand. It lies flat facing the walk direction and plays
// its fade clip, whose last event calls Deactive — switching it off returns it to its pool.

#include "core/pooled_object.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class FootPrint : public PooledObject {
 public:
  Ref<ClipPlayer> Anim;  ///< the fade clip player, cached when the instance is first made

  static void describe(Schema<FootPrint>& s) {
    s.base<PooledObject>();
    s.field("Anim", &FootPrint::Anim);
    s.method("Deactive", &FootPrint::Deactive);
  }

  /// Called for the template: a print at `Pos`, rotated (90, yaw of `Rot`, 0) so it lies flat
  /// looking the way `Rot` looks, playing its clip. Null for a missing template.
  static FootPrint* Create(const TemplateRef& tpl, const Vec3& Pos, const Quat& Rot);
  /// Switches the print off (the clip's last event), which returns it to its pool.
  void Deactive() { object().setActive(false); }

  void ObjectInitiated() override;
};

}  // namespace tp
