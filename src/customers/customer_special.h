#pragma once
// Customer_Special: a quest giver. When the spawner's special countdown ends one stands at the
// scene's special stand with a panel of three fish kinds it wants (kinds shown in the player's
// unlocked aquariums) and how many of each. The player brings them by walking into its zone; when
// every count has landed it pays three times their sale value as a shower of tips, goes, and the
// spawner's countdown starts again. It stands still: it never walks like the other customers.
//
// A quest the player cannot answer (its fish are out of reach, or the player has moved on) does not
// hold the stand for ever: the customer leaves unpaid when its own stay countdown (StayTimer, shown
// over its head) runs out. That countdown is a Timer, so it keeps running while the game is closed.
//
// The quest owns the truth of what is still wanted; the panel only mirrors RequiredItems_UI.
//
// Saved:
// - "SpecialCustomer" (global bool as int 1/0, default 1): no quest has been fulfilled yet, so the
//   next one asks for exactly 2 fish of each of its three kinds.
// - WorldKey + "SpecialCustomer_Quest" (int array: the reward, then kind number and count still to
//   take for each of the three kinds, in the order asked): the quest standing in this world,
//   written when it is given and with every save broadcast, removed when it is fulfilled or its
//   customer leaves. A restart brings the same customer back with what was still to take; fish that
//   were in the air at the save count as brought (the player's load saved with them lacks them too).
// - WorldKey + "Timer_SpecialStay": the stay countdown's start (Timer).
//
// Appearing (effect, panel opens) -> waiting for fish (zone on) <-> taking fish (player inside) ->
// finished (zone off, panel closes) -> raining tips -> gone (SpecialFinished); or waiting -> stay
// over -> gone unpaid (SpecialFinished).

#include <map>
#include <string>
#include <vector>

#include "core/item_type.h"
#include "core/item_type_data.h"
#include "core/timer.h"
#include "customers/customer.h"
#include "economy/resource_panel.h"
#include "platform/anim/clip_player.h"
#include "platform/physics/collider.h"
#include "platform/physics/trigger_zone.h"
#include "platform/render/particle_system.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/time/routine.h"

namespace tp {

class Carrier;
class Item;
class ItemTypeData;

class Customer_Special : public Customer {
 public:
  // ---- authored ----
  /// Total fish asked for: a random integer of [first, second). Authored as [first, second].
  glm::ivec2 MaxItemRange{6, 10};
  Ref<TriggerZone> Zone;           ///< its collection zone; default the first TriggerZone below it
  Ref<Collider> CollectCol;        ///< the zone's collider, off while it takes no fish; default Zone's
  AssetRef ItemData;               ///< prices; default the shared item table
  Ref<ParticleSystem> StandPs;     ///< the standing glow; may be absent
  Ref<ParticleSystem> ColEnterPS;  ///< a burst when the player walks in; may be absent
  TemplateRef ActivatePS;          ///< pooled effect played when it arrives and leaves; may be absent
  Ref<ResourcePanel> Panel;        ///< shows the wanted fish with their counts
  TemplateRef TipTemplate;         ///< the reward pieces
  float DepleteRate = 0.15f;       ///< seconds between two fish taken from the player, >= 0
  float DropRate = 0.08f;          ///< seconds between two reward tips, >= 0
  Ref<ClipPlayer> PanelAnim;       ///< the panel's clips: its default at the start, kPanelClose at the end
  Ref<Timer> StayTimer;            ///< the stay countdown over its head; none: it waits until served
  int StaySeconds = 1800;          ///< how long it waits for its fish, seconds, >= 1

  // ---- run-time ----
  std::map<ItemType, int> RequiredItems;     ///< still to take from the player, per kind
  std::map<ItemType, int> RequiredItems_UI;  ///< still to land, per kind; drives the panel and the end
  std::vector<ItemType> Order;               ///< the kinds in the order they were asked
  Ref<Carrier> CurrentContainer;             ///< the player while being emptied
  RoutineHandle CurrentDepletion;            ///< the running take routine
  int TotalMoney = 0;                        ///< reward still to pay

  static constexpr const char* kFirstTimeKey = "SpecialCustomer";
  static constexpr const char* kQuestSuffix = "SpecialCustomer_Quest";
  static constexpr const char* kStayTimerKey = "SpecialStay";
  static constexpr const char* kPanelClose = "SpecialCustomerPanel_Close";
  static constexpr const char* kTipSource = "Mission";
  static constexpr int kKinds = 3;                    ///< kinds in every quest
  static constexpr int kFirstQuestCount = 2;          ///< fish of each kind the first quest ever asks
  static constexpr int kRewardFactor = 3;             ///< the reward is this many times the fish's value
  static constexpr int kTipsMin = 12, kTipsMax = 16;  ///< tips of the reward: [min, max)
  static constexpr float kTipThrow = 5;               ///< metres the tips are thrown behind it
  static constexpr int kTakeVibrationMs = 12;
  static constexpr float kEffectHeight = 1;  ///< metres above it where its effect plays

  static void describe(Schema<Customer_Special>& s) {
    describeBase(s);
    s.custom("MaxItemRange", [](Customer_Special& c, const Json& j, LoadContext& ctx) {
      std::vector<int> v;
      readJson(j, v, ctx);
      if (v.size() != 2 || v[0] < kKinds || v[1] <= v[0])
        ctx.fail("expected [first, second): whole numbers with 3 <= first < second");
      else
        c.MaxItemRange = glm::ivec2(v[0], v[1]);
    });
    s.field("Zone", &Customer_Special::Zone);
    s.field("CollectCol", &Customer_Special::CollectCol);
    s.field("ItemData", &Customer_Special::ItemData);
    s.field("StandPs", &Customer_Special::StandPs);
    s.field("ColEnterPS", &Customer_Special::ColEnterPS);
    s.field("ActivatePS", &Customer_Special::ActivatePS);
    s.field("Panel", &Customer_Special::Panel);
    s.field("TipTemplate", &Customer_Special::TipTemplate);
    s.field("DepleteRate", &Customer_Special::DepleteRate).min(0);
    s.field("DropRate", &Customer_Special::DropRate).min(0);
    s.field("PanelAnim", &Customer_Special::PanelAnim);
    s.field("StayTimer", &Customer_Special::StayTimer);
    s.field("StaySeconds", &Customer_Special::StaySeconds).min(1);
  }

  /// "SpecialCustomer": no quest has been fulfilled in this installation yet.
  static bool IsFirstTime();

  /// Quests fulfilled and customers gone unpaid in this run (the balance report's counts).
  static int ServedCount() { return served_; }
  static int LeftCount() { return left_; }
  static void ResetCounts() { served_ = left_ = 0; }

  /// The quest for the given kinds (in list order, at least three): three different kinds drawn at
  /// random with their counts, and the reward. `total` is the number of fish asked for (ignored by
  /// the first quest ever, which asks 2 of each). Uses the game's random stream.
  struct Quest {
    std::vector<std::pair<ItemType, int>> wanted;
    int reward = 0;
  };
  static Quest PopulateRequiredItems(std::vector<ItemType> kinds, int total, bool firstTime,
                                     ItemTypeData& prices);

  /// Waiting for fish: the zone takes the player's.
  bool Waiting() const;
  /// Fish are being taken from the player now (it stands in the zone and holds wanted ones).
  bool Taking() const { return CurrentDepletion.valid() && routineRunning(CurrentDepletion); }
  /// Still to take of `type` (0 for a kind it does not want).
  int Wanted(ItemType type) const;

  Customer* Create(const Vec3& Pos, const TemplateRef& CashTemplate, bool LookOnce, bool Persistant) override;
  void WatchFinished() override {}
  void ObjectInitiated() override;
  void onDisable() override;

 private:
  void Initiate();
  bool restoreQuest();
  void newQuest();
  void onSave();
  void writeQuest() const;
  void forgetQuest() const;
  void showQuest();
  void startStay();
  void stayOver();
  void OnEnter(Collider& other);
  void OnExit(Collider& other);
  /// Still inside with wanted fish and nothing being taken: the taking starts again.
  void OnStay(Collider& other);
  TimedRoutine take();
  void OnReach(Item& item);
  void arrived(ItemType kind);
  bool allLanded() const;
  void Finish();
  TimedRoutine reward();
  void leave();
  void playEffect();
  void glow(bool on);

  Subscription enter_, exit_, stay_, save_;
  RoutineHandle reward_;
  bool waiting_ = false;
  static inline int served_ = 0, left_ = 0;
};

}  // namespace tp
