#pragma once
// BeachPs: sand that takes footprints. A carrier's body starting to touch it makes that character's
// feet leave prints; any character's body leaving it stops them. Works with a trigger volume over
// the sand or with the sand's solid collider.

#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace tp {

class BeachPs : public Component {
 public:
  static void describe(Schema<BeachPs>&) {}
  void onTriggerEnter(Collider& other) override { enter(other); }
  void onTriggerExit(Collider& other) override { exit(other); }
  void onCollisionEnter(Collider& other) override { enter(other); }
  void onCollisionExit(Collider& other) override { exit(other); }

 private:
  static void enter(Collider& other);
  static void exit(Collider& other);
};

}  // namespace tp
