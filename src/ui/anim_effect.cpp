/*
 * Serves clip events with a pooled particle burst and a sound limited to a box around the object.
 */
#include "ui/anim_effect.h"

#include <cmath>

#include "core/pool_manager.h"
#include "ui/player_finder.h"

namespace tp {

void AnimEffect::onCreate() {
  Target = findPlayer(world(), Target);
}

void AnimEffect::PlayPS() {
  if (!PS) return;
  const Vec3 p = object().position();
  const SceneObject* parent = object().parent();
  // A parent at y -3 puts the burst at -0.9; without a parent the object's own height decides.
  const float y = (parent ? parent->position().y : p.y) >= 0 ? AquariumHeight : SeaHeight;
  SceneObject* fx = PoolManager::Take(PS.target, false);
  if (!fx) return;
  fx->setPosition({p.x, y, p.z});
  fx->setLocalScale(Vec3(Size));
  fx->setActive(true);  // switched on in place, so it starts where it is seen
}

void AnimEffect::PlaySF() {
  // Looks again, as the player may not have been found at onCreate.
  if (!Target) Target = findPlayer(world(), Target);
  const SceneObject* player = Target.get();
  if (!player) return;
  const Vec3 p = player->position(), me = object().position();
  if (std::abs(p.x - me.x) < SFArea.x && std::abs(p.z - me.z) < SFArea.y) Sfx.PlayClip();
}

}  // namespace tp
