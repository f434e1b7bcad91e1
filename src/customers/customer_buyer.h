#pragma once
// Customer_Buyer: a customer who walks from tank to tank looking at the fish, decides to buy at the
// tank it stands at, takes up to BuyCount fish into the bags it carries, queues at the cashier,
// pays there in cash notes dropped onto the cashier's stack, and leaves. A VIP buyer also throws
// a tip; a persistent buyer waits at an empty tank until a fish is poured in. It owns its
// reservation in CustomerManager::FishRequestCount and its place in CurrentBuyerCount until it
// buys (or waits) and pays; the aquarium owns the fish until GetFish hands one over.
//
// An ordinary buyer that must look for a new tank while no tank holds a fish (persistent buyers
// took fish nobody had reserved for them) goes home: it gives back its reservation and its place,
// walks to the exit and returns to its pool, rather than standing about for ever.

#include <functional>
#include <vector>

#include "core/money.h"
#include "customers/customer.h"
#include "fish/stand_point.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/curve.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/time/routine.h"
#include "platform/ui/image.h"
#include "ui/animation_player.h"

namespace tp {

class Aquarium;
class Fish;
class ItemTypeData;

class Customer_Buyer : public Customer {
 public:
  /// Where the buyer is in its visit (for tests, the autopilot and debugging).
  enum class Phase { Pooled, Looking, Waiting, Queueing, AtCashier, Paying, Leaving };

  // ---- authored ----
  AssetRef ItemData;  ///< the item table for prices ("asset:items"); the game's table when absent
  Curve WatchChance;  ///< percent chance to go on looking, by tanks looked at; >= 100 at 0
  glm::ivec2 BuyCountRange{1, 3};       ///< [fewest, most] fish wanted, both included; authored as [min, max]
  std::vector<Ref<SceneObject>> Tanks;  ///< the bags, one per fish; at least BuyCountRange max of them
  Ref<SceneObject> Tag;                 ///< label over the buyer, later over its bags; may be absent
  /// In the tag's bubble: the icon of the kind the buyer wants, the kind of the tank it walks to or
  /// stands at (then the kind in its bags); hidden until it has a tank; may be absent.
  Ref<Image> WantsIcon;
  Ref<AnimationPlayer> Warning;  ///< sign shown while a persistent buyer waits; may be absent
  bool VIP = false;              ///< this buyer tips (set on the VIP template)
  TemplateRef tip;               ///< the VIP tip's template

  // ---- run-time ----
  int BuyCount = 0;           ///< fish wanted (and reserved until chosen)
  int WatchCount = 0;         ///< tanks looked at so far
  Money FishPrice = 0;        ///< money owed: the prices of the fish taken, summed without wrapping
  int CustomerIndex = 0;      ///< place number in the cashier queue
  StandPoint targetStand;     ///< the stand walked to or stood at; its aquarium is the current tank
  TemplateRef CashTemplate;   ///< the cash note, given by the spawner
  bool LookOnce = false;      ///< buy at the first tank looked at
  bool IsPersistant = false;  ///< wait at an empty tank instead of moving on
  int CurrentTankIndex = 0;   ///< next bag to fill
  RoutineHandle MoneyRoutine;

  /// Local heights (metres) of the tag over the buyer and over a filled bag.
  static constexpr float kTagHeight = 3.5f;
  static constexpr float kTagOverBag = 1.5f;
  /// Seconds: the VIP tip's delay range, the wait before paying, the gap between notes.
  static constexpr float kTipDelayMin = 0.2f, kTipDelayMax = 1.0f;
  static constexpr float kPayDelayMax = 0.2f;
  static constexpr float kNoteGap = 0.1f;
  static constexpr Money kMaxPaymentNotes = 100;  ///< a bill is paid in at most this many notes
  /// The fish's flight into a bag.
  static constexpr float kBagSizeIncrease = 0.2f;
  /// Seconds a buyer whose body has no watch animation looks before deciding.
  static constexpr float kFallbackWatchSeconds = 2.0f;

  /// Customer::Spawn for buyer templates: null when the template holds no Customer_Buyer.
  static Customer_Buyer* Spawn(const TemplateRef& tpl, const Vec3& Pos, const TemplateRef& CashTemplate,
                               bool LookOnce, bool Persistant);

  Customer* Create(const Vec3& Pos, const TemplateRef& CashTemplate, bool LookOnce, bool Persistant) override;
  /// The watch animation is over: CheckSpot(LookOnce).
  void WatchFinished() override;

  /// Takes up to BuyCount fish out of `Target` into the bags (fewer when it runs out) and releases
  /// the reservation; a VIP drops its tip a moment later.
  void ChooseFish(Aquarium& Target);
  /// Throws the VIP tip (ShopButton_VIPTip::CurrentVIPTip) from where the buyer stands.
  void DropTip();
  /// The cashier serves this buyer: its place in CurrentBuyerCount is given back and the notes drop.
  void Paid();

  Phase phase() const { return phase_; }
  /// The tank of targetStand; null when none.
  Aquarium* CurrentTank() const;

  static void describe(Schema<Customer_Buyer>& s) {
    describeBase(s);
    s.field("ItemData", &Customer_Buyer::ItemData);
    s.field("WatchChance", &Customer_Buyer::WatchChance);
    s.custom("BuyCountRange", [](Customer_Buyer& b, const Json& j, LoadContext& ctx) {
      std::vector<int> v;
      readJson(j, v, ctx);
      if (v.size() != 2) ctx.fail("expected [fewest, most], two whole numbers");
      b.BuyCountRange = glm::ivec2(v[0], std::max(v[0], v[1]));
    });
    s.field("Tanks", &Customer_Buyer::Tanks);
    s.field("Tag", &Customer_Buyer::Tag);
    s.field("WantsIcon", &Customer_Buyer::WantsIcon);
    s.field("Warning", &Customer_Buyer::Warning);
    s.field("VIP", &Customer_Buyer::VIP);
    s.field("tip", &Customer_Buyer::tip);
    s.method("DropTip", &Customer_Buyer::DropTip);
  }
  void onDisable() override;

 private:
  void CheckSpot(bool ForceFinish);
  void Watch();
  void PutFish(Fish& fish);
  void OnAquariumCollect();
  void GoToCashier();
  void UpdateQueuePos();
  void WaitForCashier();
  void GoToExit();
  void GoHome();
  TimedRoutine money();
  int noteValue() const;
  ItemTypeData* table();
  /// Shows the current tank's kind in the tag's bubble (hides the icon without a tank).
  void ShowWanted();

  Phase phase_ = Phase::Pooled;
  Subscription queue_;           // the cashier's OnUpdateQueue, while walking in the queue
  bool countsAsBuyer_ = false;   // holds a place in CurrentBuyerCount
  bool reserved_ = false;        // BuyCount is counted in FishRequestCount
  bool waitingCounted_ = false;  // counted in BuyerWait
  bool watching_ = false;        // the watch animation runs and will call WatchFinished
  int counterEpoch_ = 0;         // CustomerManager::ResetEpoch when the counters above were taken
  unsigned visit_ = 0;           // bumped by every Create, so callbacks of an earlier visit are ignored
};

}  // namespace tp
