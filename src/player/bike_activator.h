#pragma once
// BikeActivator: a state behaviour on the biking state of the player's animator. While the state
// plays the bike is shown and its animator gets the character's "Speed"; leaving the state hides it.
// The bike is the object named "Bike" below the character's object (the player controller's Bike).

#include <string>

#include "platform/anim/state_behaviour.h"
#include "platform/scene/handle.h"

namespace tp {

class Animator;
class SceneObject;

class BikeActivator : public StateBehaviour {
 public:
  std::string BikeName = "Bike";  ///< the bike object's name below the character

  static void describe(Fields<BikeActivator>& f) { f.field("BikeName", &BikeActivator::BikeName); }
  void onStateEnter(Animator& a) override;
  void onStateUpdate(Animator& a) override;
  void onStateExit(Animator& a) override;

 private:
  Ref<SceneObject> bike_;
  Ref<Animator> bikeAnim_;
  bool searched_ = false;
};

}  // namespace tp
