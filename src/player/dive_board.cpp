/*
 * Ties the board to one character at a time: contact subscribes PlayAnim to that character's
 * OnDive, and leaving, diving or destruction drops it. stopListening is the shared way out and
 * keeps diver_, Ready and the subscription in step.
 */
#include "player/dive_board.h"

#include "platform/anim/clip_player.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/character.h"

namespace tp {

void DiveBoard::onCreate() {
  if (!Anim) Anim = getComponentInChildren<ClipPlayer>(true);
}

void DiveBoard::onDestroy() {
  stopListening();
}

void DiveBoard::onCollisionEnter(Collider& other) {
  if (!other.compareTag("Carrier")) return;
  Character* c = Character::ofBody(other);
  if (!c) return;
  stopListening();  // one diver at a time: the latest to step on
  diver_ = c;
  c->OnDive.add(this, &DiveBoard::PlayAnim);
  Ready = true;
}

void DiveBoard::onCollisionExit(Collider& other) {
  if (!Ready || !other.compareTag("Carrier")) return;
  // An earlier diver stepping off must not cut off the one now listened to.
  if (Character::ofBody(other) != diver_.get()) return;
  stopListening();
}

void DiveBoard::PlayAnim() {
  if (ClipPlayer* clip = Anim.get()) clip->play();
  stopListening();
}

void DiveBoard::stopListening() {
  if (Character* c = diver_.get()) c->OnDive.remove(this, &DiveBoard::PlayAnim);
  diver_ = nullptr;
  Ready = false;
}

}  // namespace tp
