/*
 * Seats the pack against the body's turn whenever it is enabled, and shakes or drops it on
 * request, using what onCreate found; a missing part turns the matching call into a no-op.
 */
#include "items/back_pack.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/anim/clip_player.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"

namespace tp {

void BackPack::onCreate() {
  StartLocal = object().localPosition();
  if (!PlayerObject) PlayerObject = object().parent();
  Anim = object().getComponentInChildren<Animator>(true);
  if (!Anim) Clips = object().getComponentInChildren<ClipPlayer>(true);
  rb = object().getComponent<Rigidbody>();
}

void BackPack::onEnable() {
  if (SceneObject* body = PlayerObject.get()) {
    const Quat turn = body->localRotation();
    // Starting from the recorded StartLocal keeps turns from piling up over repeated enables: a
    // body turned 90 degrees about y takes (0, 0, -1) to (-1, 0, 0) each time.
    object().setLocalPosition(turn * StartLocal);
    object().setLocalRotation(glm::inverse(turn));
  }
}

void BackPack::Collect() {
  if (Animator* a = Anim.get()) {
    a->play("Collect");
  } else if (ClipPlayer* c = Clips.get()) {
    if (std::find(c->clips.begin(), c->clips.end(), "Collect") != c->clips.end()) c->play("Collect");
  }
}

void BackPack::Dekinematic() {
  if (Rigidbody* b = rb.get()) b->setKinematic(false);
}

}  // namespace tp
