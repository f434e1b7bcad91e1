/*
 * Eases the sign's scale each frame towards its start size or the enlarged one, depending on where
 * the player stands.
 */
#include "ui/panel_scaler.h"

#include <algorithm>
#include <cmath>

#include "platform/time/time.h"
#include "ui/player_finder.h"

namespace tp {

void PanelScaler::onStart() {
  StartSize = object().localScale().x;
  Target = findPlayer(world(), Target);
}

void PanelScaler::tick() {
  SceneObject* player = Target.get();
  if (!player) return;
  const Vec3 c = (CenterPoint ? *CenterPoint : object()).position();
  const Vec3 p = player->position();
  // Doubling the offset compares it with the full extent: a BoxSize.x of 4 reaches 2 metres each
  // way. Height is ignored.
  const bool inside = std::abs(2 * (p.x - c.x)) < BoxSize.x && std::abs(2 * (p.z - c.z)) < BoxSize.y;
  const float target = inside ? StartSize + SizeIncreaseAmount : StartSize;
  const Vec3 scale = object().localScale();
  // The clamp stops a long frame from overshooting.
  object().setLocalScale(scale + (Vec3(target) - scale) * std::clamp(LerpPower * Time::delta, 0.0f, 1.0f));
}

void PanelScaler::ResetSize() {
  object().setLocalScale(Vec3(StartSize));
}

}  // namespace tp
