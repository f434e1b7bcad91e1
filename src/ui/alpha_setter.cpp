/*
 * Moves a sprite's alpha linearly towards the requested value, starting from the sprite's own.
 */
#include "ui/alpha_setter.h"

#include <algorithm>

#include "platform/render/sprite_renderer.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace tp {

void AlphaSetter::onStart() {
  if (!target) target = getComponent<SpriteRenderer>();
  if (SpriteRenderer* s = target.get()) BaseColor = s->color;
  // Starts where the sprite is: nothing fades until someone asks.
  CurrentAlpha = TargetAlpha = BaseColor.a;
}

void AlphaSetter::tick() {
  SpriteRenderer* s = target.get();
  if (!s) return;
  const float step = SwitchSpeed * Time::delta;
  // The clamp lands exactly on the target: at speed 2 and a 0.1 s frame, 0.9 becomes 1, not 1.1.
  CurrentAlpha = CurrentAlpha < TargetAlpha ? std::min(CurrentAlpha + step, TargetAlpha)
                                            : std::max(CurrentAlpha - step, TargetAlpha);
  // Overwrites any colour set on the sprite elsewhere.
  s->color = BaseColor;
  s->color.a = CurrentAlpha;
}

}  // namespace tp
