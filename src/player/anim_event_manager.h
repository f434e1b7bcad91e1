#pragma once
// AnimEventManager: the relay animation events of a character model call. On a customer's body it
// tells the customer its watching is over; on the player's body it turns foot contacts into
// footprints. It owns nothing: the host and the controller are found among its parents once.

#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Character;

class AnimEventManager : public Component {
 public:
  static void describe(Schema<AnimEventManager>& s) {
    s.method("Watched", &AnimEventManager::Watched)
        .method("FootReach", &AnimEventManager::FootReach)
        .method("PlugPlayer", &AnimEventManager::PlugPlayer)
        .method("CloseTab", &AnimEventManager::CloseTab);
  }

  void onCreate() override;

  /// The host customer's `WatchFinished()`; nothing on a body without a customer above it.
  void Watched();
  /// The controller's `FootHit(Right == 1)`; nothing on a body without a character above it.
  void FootReach(int Right);
  void PlugPlayer() {}
  void CloseTab() {}

  Component* host() const { return host_.get(); }
  Character* controller() const { return controller_.get(); }

 private:
  // The customer is reached by its registered name and method, so the player's folder does not
  // depend on the customers' one.
  Ref<Component> host_;
  Ref<Character> controller_;
};

}  // namespace tp
