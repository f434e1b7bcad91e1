#pragma once
// BlendShapeSet: an animator state behaviour that drives a fish's frightened face. While the state
// plays, the face's blend weight grows by Speed per second while the animator's "Feared" bool is
// set and shrinks back otherwise (0-100); leaving the state relaxes the face at once. The face is the
// fish-body MeshRenderer under the animated object, found once on the first visit.

#include "platform/anim/state_behaviour.h"

namespace tp {

class MeshRenderer;

class BlendShapeSet : public StateBehaviour {
 public:
  float Speed = 300;       ///< weight units per second; the full face (100) in a third of a second
  float CurrentValue = 0;  ///< 0-100

  static void describe(Fields<BlendShapeSet>& f) { f.field("Speed", &BlendShapeSet::Speed); }

  void onStateEnter(Animator& a) override;
  void onStateUpdate(Animator& a) override;
  void onStateExit(Animator& a) override;

 private:
  MeshRenderer* face(Animator& a);
  MeshRenderer* face_ = nullptr;  // owned by the animated object, which also owns this behaviour
  bool searched_ = false;
};

}  // namespace tp
