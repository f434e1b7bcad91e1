/*
 * Takes a print from its pool, lays it flat and starts its fade.
 */
#include "player/foot_print.h"

#include "platform/anim/clip_player.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace tp {

void FootPrint::ObjectInitiated() {
  if (!Anim) Anim = getComponentInChildren<ClipPlayer>(true);
}

FootPrint* FootPrint::Create(const TemplateRef& tpl, const Vec3& pos, const Quat& rot) {
  if (!tpl) return nullptr;
  const float yaw = eulerFromQuat(rot).y;
  auto* print = Get<FootPrint>(tpl, nullptr, pos, quatFromEuler(Vec3(90, yaw, 0)), true);
  if (!print) return nullptr;
  if (ClipPlayer* clip = print->Anim.get()) {
    // A reused print may still stand at the end of its last fade, so the clip returns to its start
    // first.
    clip->rewind();
    clip->play();
  }
  return print;
}

}  // namespace tp
