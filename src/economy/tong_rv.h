#pragma once
// Tong_RV: the glass-tank offer (placement "GlassTank"). Once the player's fishing level reaches
// Minlevel its sign shows; standing still in its zone opens the full-screen offer, moving closes
// it. Taken, the player carries a see-through glass tank instead of the backpack for Duration
// seconds (PlayerController::ActivateTong, the tong carrier pack); the sign returns RespawnDuration
// seconds after the tank goes. The tank is not saved: a restarted game has the backpack back.

#include <string>

#include "platform/physics/trigger_zone.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Collider;
class IItemContainer;

class Tong_RV : public Component {
 public:
  // ---- authored ----
  std::string Icon = "backpack";  ///< atlas icon in the popup
  Ref<SceneObject> Graphic;       ///< the sign; default the first child
  float Duration = 60;            ///< seconds the glass tank stays, > 0
  float RespawnDuration = 120;    ///< seconds before the sign returns, >= 0
  int Minlevel = 0;               ///< fishing level from which it is offered
  int RequiredGem = 0;            ///< gems instead of the advert
  Ref<TriggerZone> Zone;          ///< default the first TriggerZone on the object or its children

  static constexpr const char* EventName = "GlassTank";
  static constexpr const char* Header = "Glass tank";
  static constexpr const char* Prompt = "Collect fishes into a glass tank!";

  static void describe(Schema<Tong_RV>& s) {
    s.field("Icon", &Tong_RV::Icon)
        .field("Graphic", &Tong_RV::Graphic)
        .field("Duration", &Tong_RV::Duration)
        .above(0)
        .field("RespawnDuration", &Tong_RV::RespawnDuration)
        .min(0)
        .field("Minlevel", &Tong_RV::Minlevel)
        .min(0)
        .field("RequiredGem", &Tong_RV::RequiredGem)
        .min(0)
        .field("Zone", &Tong_RV::Zone);
    s.method("ShowAgain", &Tong_RV::ShowAgain).method("EndTank", &Tong_RV::EndTank);
  }

  /// The sign is up: the offer can be taken.
  bool Offered() const { return offered_; }
  /// The glass tank is on.
  bool TankOn() const { return tankOn_; }

  void EndTank();
  void ShowAgain();

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  void onLevel(int level);
  void onEnter(Collider& other);
  void onExit(Collider& other);
  void onDeplete(IItemContainer* who, bool still);
  void onResult(bool ok);
  void listenDeplete(bool on);
  void setOffered(bool on);

  bool offered_ = false;
  bool tankOn_ = false;
  bool listening_ = false;
  bool levelListening_ = false;
  Subscription enter_, exit_;
};

}  // namespace tp
