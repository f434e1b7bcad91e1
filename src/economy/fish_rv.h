#pragma once
// FishRV: the bonus-fish offer (placement "BonusFish"). From the player's fishing level Minlevel a
// sign turns up six metres in front of one unlocked aquarium with room for the bonus, showing a
// still fish of that tank's kind and "x" + Count. Standing at it opens the mini offer popup;
// watching (or paying its gems) drops Count fish into that tank (Aquarium::SpawnADFish). An offer
// not taken moves on after RefreshTimer seconds (5 s hidden, then a new count and tank); one taken
// comes back after a random time in RespawnDurationRange. No aquarium with room: it stays hidden
// and looks again in half the shortest respawn time.
//
// Two offers never name the same aquarium at once: every offer of the scene shares the list of
// tanks already offered (CurrentAquas, emptied on every scene change). Nothing is saved: the fish
// reach the tank's own saved count as they land, and a restarted game offers afresh.

#include <optional>
#include <string>
#include <vector>

#include "platform/physics/trigger_zone.h"
#include "platform/render/world_label.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Aquarium;
class Collider;

/// How many bonus fish one offer gives: x included, y excluded.
struct FishCountRange {
  int x = 3;
  int y = 6;
  static void describe(Fields<FishCountRange>& f) {
    f.field("x", &FishCountRange::x).min(1).field("y", &FishCountRange::y).min(1);
  }
};

class FishRV : public Component {
 public:
  static constexpr const char* EventName = "BonusFish";
  static constexpr float kDistance = 6;     ///< metres in front of the tank
  static constexpr float kHiddenAfter = 5;  ///< seconds hidden between two untaken offers
  static constexpr int kTurnDegrees = 5;    ///< the spot turns by a whole number of degrees in [-5, 5)

  // ---- authored ----
  Ref<SceneObject> FishHolder;        ///< where the still fish is shown; default the Graphic
  Ref<SceneObject> Graphic;           ///< the sign; default the first child
  AssetRef ItemData;                  ///< the fish templates and icons; the shared item table when unset
  Ref<WorldLabel> Num_txt;            ///< "x" + Count; may be absent
  float RefreshTimer = 45;            ///< seconds an untaken offer stays, > 0
  Vec2 RespawnDurationRange{30, 60};  ///< seconds before the next offer: x after a start, [x, y] after a take
  FishCountRange CountRange;          ///< bonus fish per offer, [x, y)
  int Minlevel = 0;                   ///< fishing level from which it is offered
  int RequiredGem = 0;                ///< gems instead of the advert, >= 0
  Ref<TriggerZone> Zone;              ///< default the first TriggerZone on the object or its children

  static void describe(Schema<FishRV>& s) {
    s.field("FishHolder", &FishRV::FishHolder)
        .field("Graphic", &FishRV::Graphic)
        .field("ItemData", &FishRV::ItemData)
        .field("Num_txt", &FishRV::Num_txt)
        .field("RefreshTimer", &FishRV::RefreshTimer)
        .above(0)
        .field("RespawnDurationRange", &FishRV::RespawnDurationRange)
        .field("CountRange", &FishRV::CountRange)
        .field("Minlevel", &FishRV::Minlevel)
        .min(0)
        .field("RequiredGem", &FishRV::RequiredGem)
        .min(0)
        .field("Zone", &FishRV::Zone);
    s.method("Respawn", &FishRV::Respawn).method("Refresh", &FishRV::Refresh);
  }

  /// The tanks that have an offer now, over every FishRV of the scene.
  static const std::vector<Ref<Aquarium>>& CurrentAquas();
  /// Forgets the list (a new run: tests and tools).
  static void ResetForNewRun();

  /// The sign is up, naming Target() with Count() fish.
  bool Offered() const { return target_ != nullptr; }
  Aquarium* Target() const;
  int Count() const { return count_; }

  /// Picks a count and a tank with room for it, and shows the offer there (else retries).
  void Respawn();
  /// The offer moves on: hidden, a new one 5 s later.
  void Refresh();

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  void onLevel(int level);
  void onEnter(Collider& other);
  void onExit(Collider& other);
  void onResult(bool Succes);
  void withdraw();
  void showFish();
  /// Switches the shown fish off, kept for the next offer of its kind.
  void hideFish();
  void clearFish();

  Ref<Component> target_;
  int count_ = 0;
  bool levelListening_ = false;
  bool inside_ = false;
  Ref<SceneObject> shownFish_;
  const Template* shownTemplate_ = nullptr;  // what shownFish_ is an instance of
  Subscription enter_, exit_;
};

}  // namespace tp
