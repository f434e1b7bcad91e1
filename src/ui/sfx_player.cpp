#include "ui/sfx_player.h"

#include <cmath>

#include "platform/time/time.h"
#include "ui/player_finder.h"

namespace tp {

void SFXPlayer::tick() {
  if (!player_ && Time::time >= nextSearch_) {
    player_ = findPlayer(world(), Target);
    nextSearch_ = Time::time + 0.5;  // a scene without a player is not searched every frame
  }
  SceneObject* player = player_.get();
  if (!player) return;
  const Vec3 p = player->position(), me = object().position();
  if (std::abs(p.x - me.x) < SFArea.x && std::abs(p.z - me.z) < SFArea.y) {
    Audio.PlayClip();
    setEnabled(false);
  }
}

}  // namespace tp
