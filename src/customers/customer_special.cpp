/*
 * Runs one quest customer from arrival to departure. Create leads to Initiate, which restores or
 * draws a quest, shows it and opens the zone. Zone events then start take, which sends fish flying
 * to the customer, and each landing goes through arrived until Finish starts the reward. Two
 * counts run side by side: RequiredItems falls when a fish is taken, RequiredItems_UI when it
 * lands. The flag waiting_ guards taking, saving, the stay's end and the finish, so whichever of
 * Finish and stayOver comes first clears it and shuts the other out. Both ways end in leave.
 */
#include "customers/customer_special.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <spdlog/spdlog.h>

#include "core/item_type_data.h"
#include "core/level_load.h"
#include "core/particle_pool.h"
#include "core/player_link.h"
#include "core/purchase.h"
#include "customers/customer_manager.h"
#include "customers/customer_spawner.h"
#include "customers/tip.h"
#include "economy/resource_panel.h"
#include "fish/aquarium.h"
#include "fish/fish.h"
#include "items/carrier.h"
#include "platform/anim/animator.h"
#include "platform/prefs/pref_codecs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "platform/time/random.h"
#include "services/analytics_service.h"
#include "services/services.h"
#include "ui/setting.h"

namespace tp {

namespace {

constexpr float kFlightSizeIncrease = 0.3f;
constexpr Vec3 kFlightTarget{0, 1, 0};  // where a taken fish lands, local to the customer

// The key carries the world, so each world keeps its own standing quest, while kFirstTimeKey is
// shared by all of them.
std::string questKey() {
  return LevelLoad::WorldKeyed(Customer_Special::kQuestSuffix);
}

}  // namespace

// A missing key reads as 1, so a fresh installation counts as the first time until Finish writes
// 0.
bool Customer_Special::IsFirstTime() {
  return Prefs::getInt(kFirstTimeKey, 1) != 0;
}

// ---- the quest ----

Customer_Special::Quest Customer_Special::PopulateRequiredItems(std::vector<ItemType> kinds, int total,
                                                                bool firstTime, ItemTypeData& prices) {
  // Each step draws a kind and removes it from the list, and a holds the fish not yet given out.
  // With a total of 9, the first count is drawn from [1, 4), say 3, which leaves 6; the second
  // from [1, 3), say 2, which leaves 4; the third step takes all 4. Drawing below half of the rest
  // keeps something for the later kinds.
  Quest q;
  int a = total;
  for (int step = 1; step <= kKinds && !kinds.empty(); ++step) {
    const int pick = Random::range(0, static_cast<int>(kinds.size()));
    const ItemType kind = kinds[static_cast<size_t>(pick)];
    kinds.erase(kinds.begin() + pick);
    int c = 0;
    if (firstTime)
      c = kFirstQuestCount;
    else if (step == kKinds)
      c = a;
    else
      c = a / 2 <= 1 ? 1 : Random::range(1, a / 2);
    c = std::max(c, 1);  // a short total still asks one of each kind
    q.wanted.emplace_back(kind, c);
    q.reward += c * prices.GetPrice(kind);
    a -= c;
  }
  // The factor is applied once to the finished sum: 2 fish each at prices 5, 10 and 20 make 70,
  // and a reward of 210.
  q.reward *= kRewardFactor;
  return q;
}

// Looks at the landed counts, not the taken ones, so fish still in the air hold the finish back.
// An empty map also counts as landed.
bool Customer_Special::allLanded() const {
  return std::ranges::all_of(RequiredItems_UI, [](const auto& e) { return e.second <= 0; });
}

bool Customer_Special::Waiting() const {
  return waiting_ && object().activeInHierarchy();
}

// Looks the kind up with find because operator[] would add an entry for a kind that was never
// asked.
int Customer_Special::Wanted(ItemType type) const {
  auto it = RequiredItems.find(type);
  return it == RequiredItems.end() ? 0 : std::max(0, it->second);
}

// ---- arriving ----

void Customer_Special::ObjectInitiated() {
  // It stands where it is put and walks nowhere, so it carries no NavAgent (the base would ask for
  // one); its body's animator, if any, is all it keeps of the base's setup.
  SceneObject* g = Graphic.get();
  Anim = g ? g->getComponent<Animator>() : nullptr;
  if (!Zone) Zone = getComponentInChildren<TriggerZone>(true);
  if (TriggerZone* z = Zone.get()) {
    if (!CollectCol) CollectCol = z->object().getComponent<Collider>();
    enter_ = z->OnEnter.subscribe(this, &Customer_Special::OnEnter);
    exit_ = z->OnExit.subscribe(this, &Customer_Special::OnExit);
    stay_ = z->OnStay.subscribe(this, &Customer_Special::OnStay);
  } else {
    spdlog::warn(
        "Customer_Special \"{}\": no collection zone; the player cannot bring it fish (add a child with a "
        "trigger collider and a TriggerZone, or set Zone)",
        object().name());
  }
}

// The zone's collider stays off until Initiate has a quest in place, so a customer reused from its
// pool takes no fish against the counts of its previous visit.
Customer* Customer_Special::Create(const Vec3& Pos, const TemplateRef& CashTemplate, bool LookOnce,
                                   bool Persistant) {
  Customer::Create(Pos, CashTemplate, LookOnce, Persistant);
  playEffect();
  glow(false);
  if (Collider* c = CollectCol.get()) c->setEnabled(false);
  Initiate();
  return this;
}

// The order matters. The panel is filled from the quest, so the quest comes first. waiting_ and
// the save subscription are set before startStay, because a stay that ran out while the game was
// closed ends inside that call: stayOver does nothing unless waiting_ is set, and leave drops the
// subscription. This is also why waiting_ is tested again afterwards.
void Customer_Special::Initiate() {
  if (!restoreQuest()) newQuest();
  showQuest();
  if (Collider* c = CollectCol.get()) c->setEnabled(true);
  glow(true);
  waiting_ = true;
  save_ = LevelLoad::OnSaveData.subscribe(this, &Customer_Special::onSave);
  startStay();
  // Saved with its last fish in the air: they have all been brought.
  if (waiting_ && allLanded()) Finish();
}

void Customer_Special::newQuest() {
  std::vector<ItemType> kinds;
  if (CustomerManager* m = CustomerManager::Instance())
    for (const Ref<Aquarium>& a : m->AllAquariums)
      if (const Aquarium* tank = a.get()) kinds.push_back(tank->FishType);
  if (static_cast<int>(kinds.size()) < kKinds)
    spdlog::warn(
        "Customer_Special: only {} unlocked aquariums; a quest asks for {} kinds (the spawner sends "
        "special customers only once more than 2 are unlocked)",
        kinds.size(), kKinds);
  // The customer's own price table wins, then the shared one; the empty local table only gives
  // PopulateRequiredItems something to refer to when neither exists.
  ItemTypeData* prices = ItemTypeData::For(ItemData);
  if (!prices) prices = ItemTypeData::Shared();
  ItemTypeData none;
  const int total = Random::range(MaxItemRange.x, MaxItemRange.y);
  const Quest q = PopulateRequiredItems(std::move(kinds), total, IsFirstTime(), prices ? *prices : none);
  RequiredItems.clear();
  Order.clear();
  for (const auto& [kind, count] : q.wanted) {
    RequiredItems[kind] = count;
    Order.push_back(kind);
  }
  RequiredItems_UI = RequiredItems;
  TotalMoney = q.reward;
  writeQuest();
  Purchase::Committed();  // the quest and the stay's start reach the disk together
}

// Parses into local containers and moves them into the members only when the whole array is valid,
// so a bad save leaves nothing half restored. With 4, 7 and 9 as kind numbers, {210, 4, 2, 7, 0,
// 9, 1} means a reward of 210 with 2, 0 and 1 fish still to take. A count of 0 is valid, but an
// unknown or repeated kind or a negative number rejects the array.
bool Customer_Special::restoreQuest() {
  const std::string key = questKey();
  if (!Prefs::hasKey(key)) return false;
  const std::vector<int> v = getIntArray(Prefs::current(), key);
  const bool sized = v.size() == 1 + 2 * static_cast<size_t>(kKinds) && v[0] >= 0;
  std::map<ItemType, int> wanted;
  std::vector<ItemType> order;
  bool valid = sized;
  for (size_t i = 1; valid && i + 1 < v.size(); i += 2) {
    const std::optional<ItemType> kind = itemTypeFromNumber(v[i]);
    valid = kind && v[i + 1] >= 0 && !wanted.contains(*kind);
    if (valid) {
      wanted[*kind] = v[i + 1];
      order.push_back(*kind);
    }
  }
  if (!valid) {
    spdlog::warn(
        "prefs: \"{}\" does not hold a quest (the reward, then three kind numbers each with a count); a new "
        "quest is given. Delete the key to clear it",
        key);
    Prefs::deleteKey(key);
    return false;
  }
  RequiredItems = std::move(wanted);
  // The landed counts start from the saved counts still to take, since no fish is in flight after
  // a restart.
  RequiredItems_UI = RequiredItems;
  Order = std::move(order);
  TotalMoney = v[0];
  return true;
}

// The subscription outlives the quest: it lasts until leave, while the tips are still falling.
// Without the check, a save in that time would write back a quest that Finish has just deleted.
void Customer_Special::onSave() {
  if (waiting_) writeQuest();
}

void Customer_Special::writeQuest() const {
  std::vector<int> v{TotalMoney};
  for (ItemType kind : Order) {
    v.push_back(static_cast<int>(kind));
    v.push_back(Wanted(kind));
  }
  setIntArray(Prefs::current(), questKey(), v);
}

void Customer_Special::forgetQuest() const {
  Prefs::deleteKey(questKey());
  if (Timer* t = StayTimer.get()) t->ClearData();
}

void Customer_Special::showQuest() {
  if (ResourcePanel* p = Panel.get()) {
    p->object().setActive(true);
    p->Init(RequiredItems_UI);
    p->UpdatePanel();  // a restored quest may have kinds already answered
  }
  // Rewinding first makes the opening clip run from its start, wherever an earlier visit left it.
  if (ClipPlayer* a = PanelAnim.get()) {
    a->rewind();
    a->play();
  }
}

// ---- the stay ----

void Customer_Special::startStay() {
  Timer* t = StayTimer.get();
  if (!t) return;
  // The seconds are split into hours, minutes and seconds: 3725 becomes 1, 2 and 5.
  const int s = std::max(1, StaySeconds);
  // The callback holds a Ref and looks it up when it fires, so a customer destroyed in the
  // meantime is skipped.
  Ref<Customer_Special> self(this);
  t->StartTimer(s / 3600, s / 60 % 60, s % 60, kStayTimerKey, [self] {
    if (Customer_Special* c = self.get()) c->stayOver();
  });
  // Its whole stay went by while the game was closed: it has gone already.
  if (t->Remaining.Done()) t->Finish();
}

void Customer_Special::stayOver() {
  if (!waiting_) return;
  spdlog::info("Customer_Special: its stay is over with the quest unanswered; it leaves unpaid");
  ++left_;
  // Cleared before the quest is forgotten, so that onSave cannot write it back.
  waiting_ = false;
  stopRoutine(CurrentDepletion);
  CurrentContainer = {};
  if (Collider* c = CollectCol.get()) c->setEnabled(false);
  glow(false);
  forgetQuest();
  Purchase::Committed();
  leave();
}

// ---- taking fish ----

void Customer_Special::OnEnter(Collider& other) {
  if (!waiting_ || !other.object().compareTag("Carrier")) return;
  Carrier* carrier = other.object().getComponentInParent<Carrier>();
  if (!carrier || !carrier->IsPlayer()) return;
  if (ParticleSystem* ps = ColEnterPS.get()) ps->play();
  // One taking at a time: a second routine would draw on the same counts in parallel and double
  // the pace.
  if (CurrentDepletion.valid() && routineRunning(CurrentDepletion)) return;
  CurrentContainer = carrier;
  CurrentDepletion = startRoutine(take());
}

void Customer_Special::OnStay(Collider& other) {
  // A player who stays in the zone after handing over what it had, and gets more of the wanted
  // fish there, hands those over too without having to walk out and back in.
  if (!waiting_ || (CurrentDepletion.valid() && routineRunning(CurrentDepletion))) return;
  if (!other.object().compareTag("Carrier")) return;
  Carrier* carrier = other.object().getComponentInParent<Carrier>();
  if (!carrier || !carrier->IsPlayer()) return;
  // Checks for a wanted fish before starting, otherwise a player standing in the zone with nothing
  // to give would start an empty routine again and again.
  bool brings = false;
  for (ItemType k : Order) brings = brings || (Wanted(k) > 0 && carrier->ItemCount(k) > 0);
  if (!brings) return;
  CurrentContainer = carrier;
  CurrentDepletion = startRoutine(take());
}

void Customer_Special::OnExit(Collider& other) {
  Carrier* carrier = other.object().getComponentInParent<Carrier>();
  // Only the carrier being emptied ends the taking. Fish already in flight still land and count,
  // because their callback does not depend on the routine.
  if (!carrier || carrier != CurrentContainer.get()) return;
  stopRoutine(CurrentDepletion);
  CurrentContainer = {};
}

// Works through the kinds in the order asked and takes the smaller of what is carried and what is
// wanted: 5 carried and 2 wanted gives 2. That number is fixed when the kind's turn comes, so fish
// picked up later are left to OnStay.
TimedRoutine Customer_Special::take() {
  for (size_t k = 0; k < Order.size(); ++k) {
    const ItemType kind = Order[k];
    Carrier* carrier = CurrentContainer.get();
    if (!carrier) break;
    const int n = std::min(carrier->ItemCount(kind), Wanted(kind));
    for (int i = 0; i < n; ++i) {
      // Read again after every pause, since the carrier may have gone during the wait.
      carrier = CurrentContainer.get();
      Ref<Item> taken;
      if (!carrier || !carrier->GetItems(kind, taken)) break;
      Setting::Vibrate(kTakeVibrationMs);
      // Counted at take-off, so a fish in the air is no longer wanted and no surplus fish is taken
      // for it.
      --RequiredItems[kind];
      if (Item* item = taken.get()) {
        item->ActivateCol(false);
        if (auto* fish = dynamic_cast<Fish*>(item)) fish->SetCanMove(false);
        Ref<Customer_Special> self(this);
        item->GoTo(
            &object(), kFlightTarget,
            [self](Item& landed) {
              if (Customer_Special* c = self.get(); c && c->object().activeInHierarchy())
                c->OnReach(landed);
              else
                landed.Deactive();  // it left meanwhile: the fish goes back to its pool
            },
            kFlightSizeIncrease, 0, false);
      } else {
        arrived(kind);  // a carrier with no pack to show hands over the count alone
      }
      co_await seconds(DepleteRate);
    }
  }
  CurrentDepletion = {};
}

void Customer_Special::OnReach(Item& item) {
  // The kind is read before Deactive, which gives the item back to its pool.
  const ItemType kind = item.Type;
  item.Deactive();
  arrived(kind);
}

// Only a landing that brings its kind to zero can end the quest, so the other kinds are checked
// just then. The waiting_ test keeps Finish from running a second time.
void Customer_Special::arrived(ItemType kind) {
  auto it = RequiredItems_UI.find(kind);
  if (it == RequiredItems_UI.end()) return;
  --it->second;
  if (ResourcePanel* p = Panel.get()) {
    p->ManualUpdate(kind, std::max(0, it->second), true);
    if (it->second <= 0) p->UpdatePanel();
  }
  if (it->second > 0 || !waiting_) return;
  if (allLanded()) Finish();
}

// ---- the reward ----

void Customer_Special::Finish() {
  // Cleared first, so a save, a landing or the stay's end from here on changes nothing.
  waiting_ = false;
  ++served_;
  Prefs::setInt(kFirstTimeKey, 0);
  if (Collider* c = CollectCol.get()) c->setEnabled(false);
  glow(false);
  if (ClipPlayer* a = PanelAnim.get()) {
    a->rewind();
    a->play(kPanelClose);
  }
  if (Timer* t = StayTimer.get()) t->Stop();
  forgetQuest();
  Purchase::Committed();
  reward_ = startRoutine(reward());
  // The player's fishing level becomes part of the event name, for example "Quest_Complete:7".
  Services::analytics().DesignEvent("Quest_Complete:" + std::to_string(PlayerLink::FishingLevel()), 0);
}

// With a reward of 210 and 12 tips, each tip is 210 / 13 = 16, so 192 is paid and 18 stays in
// TotalMoney. The customer leaves one DropRate after the last tip.
TimedRoutine Customer_Special::reward() {
  const int n = Random::range(kTipsMin, kTipsMax);
  const int piece = TotalMoney / (n + 1);  // n + 1, not n: the tips pay about n/(n + 1) of the reward
  for (int i = 0; i < n; ++i) {
    // Turning the backward direction by -90 to 90 degrees about the vertical spreads the tips over
    // the half circle behind.
    const float angle = glm::radians(static_cast<float>(Random::range(-90, 90)));
    const Vec3 dir = glm::angleAxis(angle, Vec3(0, 1, 0)) * -kForward;
    const int value = std::min(piece, TotalMoney);
    const Vec3 from = object().position();
    Tip::Create(TipTemplate, from, from + kTipThrow * dir, value, kTipSource);
    TotalMoney -= value;
    co_await seconds(DropRate);
  }
  leave();
}

// Shared end of the paid and the unpaid visit. Switching the object off comes last, because it
// triggers onDisable; the spawner has been told by then and can start its next countdown.
void Customer_Special::leave() {
  if (ResourcePanel* p = Panel.get()) p->ClearPanels();
  playEffect();
  save_ = {};
  if (CustomerSpawner* s = CustomerSpawner::Instance()) s->SpecialFinished();
  object().setActive(false);  // back to its pool
}

void Customer_Special::onDisable() {
  // Switched off by its scene going (or by leaving): a quest still standing stays saved for the
  // next visit, so only the subscriptions and the routines end here.
  save_ = {};
  waiting_ = false;
  CurrentContainer = {};
  Customer::onDisable();
}

void Customer_Special::playEffect() {
  if (ActivatePS) ParticlePool::Play(ActivatePS, object().position() + Vec3(0, kEffectHeight, 0), 1, true);
}

// Off both stops and clears the particles, so none of the old glow is left when the customer is
// used again.
void Customer_Special::glow(bool on) {
  ParticleSystem* ps = StandPs.get();
  if (!ps) return;
  if (on) {
    ps->play(true);
  } else {
    ps->stop(true);
    ps->clear(true);
  }
}

}  // namespace tp
