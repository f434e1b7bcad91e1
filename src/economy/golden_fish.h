#pragma once
// GoldenFish: the fish-gathering net's catch. It swims in a net storage like any fish, but it is
// consumable: a carrier takes it even with a full bag and it turns into cash on arrival, worth
// BaseValue + ValuePerWorld x the world's scene number (LevelLoad::CurrentLevel). Golden fish taken
// in quick succession add up in one "$" pop-up (the class-wide Popup) above the player.
//
// The cash is collected with a flying HUD icon ("IdleFish"); OnCredited fires once when it lands in
// the wallet, so the storage that handed the fish out can stop counting it (see storage.h).

#include <functional>

#include "fish/fish.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class IItemContainer;
class MoneyPopUp;

class GoldenFish : public Fish {
 public:
  // ---- authored ----
  int BaseValue = 90;      ///< cash of one golden fish before the world bonus, >= 0
  int ValuePerWorld = 10;  ///< cash added per scene number of the world, >= 0
  TemplateRef PopUp_pref;  ///< the money pop-up template; none shows no pop-up

  /// The pop-up showing golden-fish income now, or null; back to null when it starts to fade.
  static inline Ref<MoneyPopUp> Popup;
  static constexpr float kPopUpFadeDelay = 0.4f;
  static constexpr const char* SourceName = "IdleFish";

  /// Fired once when this fish's cash has reached the wallet, then cleared.
  std::function<void()> OnCredited;

  static void describe(Schema<GoldenFish>& s) {
    s.base<Fish>();
    s.field("BaseValue", &GoldenFish::BaseValue)
        .min(0)
        .field("ValuePerWorld", &GoldenFish::ValuePerWorld)
        .min(0)
        .field("PopUp_pref", &GoldenFish::PopUp_pref);
  }

  /// BaseValue + ValuePerWorld x LevelLoad::CurrentLevel.
  int Value() const;
  /// Switched off (back to the pool); then the pop-up shows or grows, and the cash flies to the wallet.
  void Consume(IItemContainer* Consumer) override;
  void OnSpawn() override;
};

}  // namespace tp
