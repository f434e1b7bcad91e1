/*
 * Drives one buyer's visit as a chain of phases: looking at tanks, perhaps waiting at an empty
 * one, queueing, standing at the till, paying and leaving. Arrivals, animation events and
 * callbacks from the tank or cashier push it from one phase to the next. The visit is also counted
 * in CustomerManager's shared totals, and a flag per total records what this buyer still has to
 * give back. Callbacks given to tanks and the cashier can outlast the visit, so they carry its
 * visit_ number and do nothing once that or the phase has changed.
 */
#include "customers/customer_buyer.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "core/item_type_data.h"
#include "customers/cashier.h"
#include "customers/customer_manager.h"
#include "customers/tip.h"
#include "economy/cash.h"
#include "economy/cash_stack.h"
#include "economy/shop_button_values.h"
#include "fish/aquarium.h"
#include "fish/fish.h"
#include "platform/anim/animator.h"
#include "platform/scene/scene_object.h"
#include "platform/time/random.h"
#include "ui/animation_player.h"
#include "ui/item_icon.h"

namespace tp {

Customer_Buyer* Customer_Buyer::Spawn(const TemplateRef& tpl, const Vec3& Pos,
                                      const TemplateRef& CashTemplate, bool LookOnce, bool Persistant) {
  Customer* c = Customer::Spawn(tpl, Pos, CashTemplate, LookOnce, Persistant);
  auto* b = dynamic_cast<Customer_Buyer*>(c);
  if (c && !b) {
    spdlog::error(
        "Customer_Buyer::Spawn: template \"{}\" holds another kind of customer (use a buyer template)",
        tpl.name);
    // Create has already run on the wrong kind by now, so the instance is switched off instead of
    // being left in the scene.
    c->object().setActive(false);
  }
  return b;
}

Aquarium* Customer_Buyer::CurrentTank() const {
  return targetStand.ConnectedAquarium.get();
}

void Customer_Buyer::ShowWanted() {
  Image* icon = WantsIcon.get();
  if (!icon) return;
  const Aquarium* tank = CurrentTank();
  icon->object().setActive(tank != nullptr);
  if (tank) ShowItemIcon(*icon, tank->FishType, table());
}

ItemTypeData* Customer_Buyer::table() {
  if (ItemTypeData* t = ItemTypeData::For(ItemData)) return t;
  return ItemTypeData::Shared();
}

Customer* Customer_Buyer::Create(const Vec3& Pos, const TemplateRef& Cash, bool lookOnce, bool Persistant) {
  Customer::Create(Pos, Cash, lookOnce, Persistant);
  // Cuts off callbacks still held from an earlier use of this pooled object.
  ++visit_;
  WatchCount = 0;
  FishPrice = 0;
  IsPersistant = Persistant;
  LookOnce = lookOnce;
  CashTemplate = Cash;
  targetStand = {};  // an earlier visit's tank is not this visit's
  ShowWanted();
  watching_ = false;
  for (auto& bag : Tanks)
    if (SceneObject* o = bag.get()) o->setActive(false);
  if (SceneObject* t = Tag.get()) t->setLocalPosition(Vec3(0, kTagHeight, 0));
  if (AnimationPlayer* w = Warning.get()) w->object().setActive(false);

  const int most = static_cast<int>(Tanks.size());
  if (BuyCountRange.y > most)
    spdlog::warn(
        "Customer_Buyer \"{}\": BuyCountRange goes up to {} but it carries {} bags; it buys at most {} "
        "(add bags to Tanks)",
        object().name(), BuyCountRange.y, most, most);
  // Never a negative wish: persistent buyers may have taken fish nobody had reserved.
  BuyCount = std::clamp(
      std::min(Random::range(BuyCountRange.x, BuyCountRange.y + 1), CustomerManager::AvailableFishCount()), 0,
      most);
  CurrentTankIndex = 0;

  // Remembers which run of the shared counters this visit was added to. Subtracting after they
  // have been reset would push them below their true value, so each give-back compares the epochs
  // first.
  counterEpoch_ = CustomerManager::ResetEpoch;
  ++CustomerManager::CurrentBuyerCount;
  CustomerManager::FishRequestCount += BuyCount;
  countsAsBuyer_ = reserved_ = true;
  waitingCounted_ = false;

  // Taken after the reservation so the first decision already sees this visit's numbers.
  phase_ = Phase::Looking;
  // targetStand is empty at this point, so this first call cannot buy and sends the buyer to a
  // stand, or home if there is none.
  CheckSpot(false);
  return this;
}

// Decides between buying here and walking on. The curve gives the percentage chance of looking
// further after WatchCount stands: at 70, rolls of 70 to 99 buy, which is 30%. ForceFinish
// overrides the roll but not an empty tank, where a persistent buyer waits and any other moves on.
void Customer_Buyer::CheckSpot(bool ForceFinish) {
  const int r = Random::range(0, 100);
  const bool buy =
      ForceFinish || WatchChance.evaluate(static_cast<float>(WatchCount)) <= static_cast<float>(r);
  Aquarium* tank = CurrentTank();
  if (buy && tank) {
    if (tank->HasFish()) {
      ChooseFish(*tank);
      GoToCashier();
      return;
    }
    if (IsPersistant) {
      if (reserved_ && counterEpoch_ == CustomerManager::ResetEpoch)
        CustomerManager::FishRequestCount -= BuyCount;
      // A waiting buyer takes one fish when its turn comes, whatever BuyCount says, so the
      // reservation is given up now and the flag stops it being given back twice.
      reserved_ = false;
      if (Animator* a = Anim.get(); a && a->paramIndex("Wait") >= 0) {
        a->setInt("WaitIndex", Random::range(0, 2));
        a->setTrigger("Wait");
      }
      if (AnimationPlayer* w = Warning.get()) w->Activate(true);
      ++CustomerManager::BuyerWait;
      waitingCounted_ = true;
      phase_ = Phase::Waiting;
      // The handle alone is not enough: the object is pooled, so it may still exist but be serving
      // a later visit.
      Ref<Customer_Buyer> self(this);
      tank->EnqueuePersitant([self, visit = visit_] {
        if (Customer_Buyer* b = self.get(); b && b->visit_ == visit && b->phase_ == Phase::Waiting)
          b->OnAquariumCollect();
      });
      return;
    }
  }
  // Going on looking.
  CustomerManager* registry = CustomerManager::Instance();
  // A persistent buyer can wait at an empty tank, so it does not ask for a filled one.
  const bool filled = !IsPersistant;
  if (!registry || !registry->HasStand(filled)) {
    if (!registry)
      spdlog::warn("Customer_Buyer \"{}\": the scene has no CustomerManager; the buyer leaves",
                   object().name());
    GoHome();
    return;
  }
  targetStand = registry->GetStand(filled);
  ShowWanted();
  SetDestination(targetStand.Position, [this] { Watch(); });
  // Stops the turn towards the previous stand; tick then sets the heading from the walk.
  if (SceneObject* g = Graphic.get()) DesiredRot = g->localRotation();
  // Counts stands chosen, so the decision after the first look reads the curve at 1.
  ++WatchCount;
}

void Customer_Buyer::Watch() {
  DesiredRot = targetStand.Rotation;
  // Set before the animation starts, so that WatchFinished accepts its end and ignores a second or
  // late event.
  watching_ = true;
  // A body without a watch animation still finishes looking.
  if (!PlayWatch()) invoke(&Customer_Buyer::WatchFinished, kFallbackWatchSeconds);
}

void Customer_Buyer::WatchFinished() {
  if (!watching_ || phase_ != Phase::Looking) return;  // a stray call from an earlier state
  watching_ = false;
  // A buyer with LookOnce set tries to buy after its first look instead of rolling for it.
  CheckSpot(LookOnce);
}

void Customer_Buyer::ChooseFish(Aquarium& Target) {
  // The reservation ends as the fish are taken out; keeping both would count the same fish twice
  // against the stock.
  if (reserved_ && counterEpoch_ == CustomerManager::ResetEpoch)
    CustomerManager::FishRequestCount -= BuyCount;
  reserved_ = false;
  FishPrice = 0;
  // Counts attempts, so the loop ends even if GetFish returns nothing. With BuyCount 3 and 2 fish
  // in the tank the buyer leaves with 2.
  for (int taken = 0; taken < BuyCount && Target.HasFish(); ++taken)
    if (Fish* f = Target.GetFish()) PutFish(*f);
  // The tip falls while the buyer is already on its way; switching the object off cancels it.
  if (VIP) invoke(&Customer_Buyer::DropTip, Random::range(kTipDelayMin, kTipDelayMax));
}

void Customer_Buyer::DropTip() {
  if (!tip.target) {
    spdlog::warn("Customer_Buyer \"{}\": VIP without a tip template (set \"tip\"); no tip thrown",
                 object().name());
    return;
  }
  Tip::Create(tip, object().position(), ShopButton_VIPTip::CurrentVIPTip, "Tip");
}

void Customer_Buyer::PutFish(Fish& fish) {
  SceneObject* bag = nullptr;
  if (!Tanks.empty()) {
    // Fish beyond the last bag share it: with 3 bags the fourth fish goes into bag 2. With no
    // usable bag the body carries the fish, or else the object itself.
    const int i = std::min(CurrentTankIndex, static_cast<int>(Tanks.size()) - 1);
    bag = Tanks[i].get();
  }
  if (!bag) bag = Graphic.get() ? Graphic.get() : &object();
  bag->setActive(true);
  fish.ActivateCol(false);
  fish.SetCanMove(false);
  fish.GoTo(
      bag, Vec3(0), [](Item& i) { static_cast<Fish&>(i).SetCanMove(false); }, kBagSizeIncrease, 0, false);
  // A negative price counts as 0 so it cannot lower the bill; without a price table the fish adds
  // nothing.
  if (ItemTypeData* t = table()) FishPrice = addMoney(FishPrice, std::max(t->GetPrice(fish.itemType()), 0));
  if (SceneObject* tag = Tag.get())
    tag->setLocalPosition(bag->position() - object().position() + Vec3(0, kTagOverBag, 0));
  ++CurrentTankIndex;
  SetCarryWeight(1);
}

void Customer_Buyer::OnAquariumCollect() {
  Aquarium* tank = CurrentTank();
  if (!tank) {
    GoHome();
    return;
  }
  // The callback has been used up, so the buyer enters the tank's queue again and stays in the
  // Waiting phase, still counted in BuyerWait.
  if (!tank->HasFish()) {
    // Another buyer was quicker: wait for the next fish rather than stand here for ever.
    Ref<Customer_Buyer> self(this);
    tank->EnqueuePersitant([self, visit = visit_] {
      if (Customer_Buyer* b = self.get(); b && b->visit_ == visit && b->phase_ == Phase::Waiting)
        b->OnAquariumCollect();
    });
    return;
  }
  if (waitingCounted_ && counterEpoch_ == CustomerManager::ResetEpoch) --CustomerManager::BuyerWait;
  waitingCounted_ = false;
  if (AnimationPlayer* w = Warning.get()) w->Activate(false);
  FishPrice = 0;
  if (Fish* f = tank->GetFish()) PutFish(*f);
  GoToCashier();
}

void Customer_Buyer::GoToCashier() {
  CustomerManager* registry = CustomerManager::Instance();
  Cashier* cashier = registry ? registry->BuyCashier.get() : nullptr;
  if (!cashier) {
    spdlog::warn(
        "Customer_Buyer \"{}\": no cashier to pay at (set CustomerManager.BuyCashier); the buyer leaves",
        object().name());
    GoHome();
    return;
  }
  // The phase is set before the walk starts, since SetDestination can arrive at once and move the
  // buyer on to AtCashier.
  phase_ = Phase::Queueing;
  CustomerIndex = cashier->GetCustomerIndex();
  SetDestination(cashier->GetStandPos(CustomerIndex), [this] { WaitForCashier(); });
  // After such an immediate arrival the phase is no longer Queueing, and subscribing would only
  // leave a listener with nothing to do.
  if (!queue_.active() && phase_ == Phase::Queueing)
    queue_ = cashier->OnUpdateQueue.subscribe(this, &Customer_Buyer::UpdateQueuePos);
}

// The index stays the same while the cashier's base moves: index 4 is place 4 at base 0 and place
// 2 after two payments. The new walk replaces the old one along with its callback.
void Customer_Buyer::UpdateQueuePos() {
  CustomerManager* registry = CustomerManager::Instance();
  Cashier* cashier = registry ? registry->BuyCashier.get() : nullptr;
  if (!cashier || phase_ != Phase::Queueing) return;
  SetDestination(cashier->GetStandPos(CustomerIndex), [this] { WaitForCashier(); });
}

void Customer_Buyer::WaitForCashier() {
  CustomerManager* registry = CustomerManager::Instance();
  Cashier* cashier = registry ? registry->BuyCashier.get() : nullptr;
  // From here the buyer keeps its place; later queue updates concern only those still walking.
  queue_.reset();
  if (!cashier) {
    GoHome();
    return;
  }
  // Must come before the call below: with the player in the zone the cashier runs the callback
  // immediately, and it checks for this phase.
  phase_ = Phase::AtCashier;
  Ref<Customer_Buyer> self(this);
  cashier->WaitForCashier([self, visit = visit_] {
    if (Customer_Buyer* b = self.get(); b && b->visit_ == visit && b->phase_ == Phase::AtCashier) b->Paid();
  });
}

void Customer_Buyer::Paid() {
  // The buyer stops counting once it is served, not when it reaches the exit; clearing the flag
  // keeps onDisable from subtracting it again.
  if (countsAsBuyer_ && counterEpoch_ == CustomerManager::ResetEpoch) --CustomerManager::CurrentBuyerCount;
  countsAsBuyer_ = false;
  phase_ = Phase::Paying;
  MoneyRoutine = startRoutine(money());
  if (!MoneyRoutine.valid()) GoToExit();  // switched off meanwhile: nothing to drop from
}

int Customer_Buyer::noteValue() const {
  return Cash::TemplateValue(CashTemplate);
}

// Pays the bill in notes with a pause between them, then sends the buyer out. If the note template
// or the stack is missing the loop is skipped, and the buyer still leaves.
TimedRoutine Customer_Buyer::money() {
  co_await seconds(Random::range(0.0f, kPayDelayMax));
  Money remaining = FishPrice;
  const int note = noteValue();
  if (remaining > 0 && (note <= 0 || !CashTemplate.target))
    spdlog::warn(
        "Customer_Buyer \"{}\": no cash note template to pay {} with (the spawner's CashTemplate); "
        "the money is lost",
        object().name(), remaining);
  CustomerManager* registry = CustomerManager::Instance();
  Cashier* cashier = registry ? registry->BuyCashier.get() : nullptr;
  CashStack* stack = cashier ? cashier->CashierStack.get() : nullptr;
  if (remaining > 0 && !stack)
    spdlog::warn("Customer_Buyer \"{}\": the cashier has no CashierStack; {} is not dropped", object().name(),
                 remaining);
  // However large the bill, it is paid in at most kMaxPaymentNotes notes: a note then carries more.
  const Money perNote = std::max<Money>(note, addMoney(remaining, kMaxPaymentNotes - 1) / kMaxPaymentNotes);
  while (remaining > 0 && note > 0 && CashTemplate.target && stack) {
    const int value = moneyAsInt(std::min<Money>(remaining, perNote));
    remaining -= value;
    if (Cash* c = Cash::Create(CashTemplate, object().position(), stack->GetPos(), value, nullptr))
      stack->AddCash(*c);
    co_await seconds(kNoteGap);
    // The scene may have changed during the pause, so the cashier is used again only if the same
    // manager is still current; otherwise the loop ends.
    stack = cashier && registry == CustomerManager::Instance() ? cashier->CashierStack.get() : nullptr;
  }
  GoToExit();
}

void Customer_Buyer::GoToExit() {
  phase_ = Phase::Leaving;
  CustomerManager* registry = CustomerManager::Instance();
  SceneObject* exit = registry ? registry->ExitPoint.get() : nullptr;
  if (!exit) {
    spdlog::warn(
        "Customer_Buyer \"{}\": no exit point (set CustomerManager.ExitPoint); it vanishes where it is",
        object().name());
    object().setActive(false);
    return;
  }
  // Switching off runs onDisable, which closes the visit.
  SetDestination(exit->position(), [this] { object().setActive(false); });
}

// Ends a visit that cannot be completed, from any phase before payment. The flags are cleared
// after the counters are corrected, so the onDisable that follows at the exit finds nothing left
// to subtract.
void Customer_Buyer::GoHome() {
  // Gives back everything the visit holds, so the spawner can send someone who can be served.
  if (counterEpoch_ == CustomerManager::ResetEpoch) {
    if (reserved_) CustomerManager::FishRequestCount -= BuyCount;
    if (countsAsBuyer_) --CustomerManager::CurrentBuyerCount;
    if (waitingCounted_) --CustomerManager::BuyerWait;
  }
  reserved_ = countsAsBuyer_ = waitingCounted_ = false;
  if (AnimationPlayer* w = Warning.get()) w->Activate(false);
  GoToExit();
}

void Customer_Buyer::onDisable() {
  // Switched off mid-visit (by the exit, or by anyone): nothing it held may stay counted.
  queue_.reset();
  // Covers a buyer switched off without passing through Paid or GoHome; after those the flags are
  // already down and nothing changes.
  if (counterEpoch_ == CustomerManager::ResetEpoch) {
    if (reserved_) CustomerManager::FishRequestCount -= BuyCount;
    if (countsAsBuyer_) --CustomerManager::CurrentBuyerCount;
    if (waitingCounted_) --CustomerManager::BuyerWait;
  }
  reserved_ = countsAsBuyer_ = waitingCounted_ = false;
  watching_ = false;
  // Drops a pending tip or timed look and stops payment, so none of them can run on into the next
  // visit.
  cancelInvoke();
  stopAllRoutines();
  phase_ = Phase::Pooled;
  ++visit_;  // callbacks handed out during this visit are void now
  Customer::onDisable();
}

}  // namespace tp
