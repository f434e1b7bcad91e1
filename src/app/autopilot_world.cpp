/*
 * Takes snapshots of the running game for the planner: queries walk live components or the static
 * aquarium and spawner lists and hand back plain values or walk targets. A missing singleton or
 * list gives an empty or zero result instead of an error. Both fish queries share one sea scan and
 * differ in the kind filter they pass. The catchable fish and tank lists are cleared first, then
 * offered to the factory or legendary module, then extended by the scan here.
 */
#include "app/autopilot_world.h"

#include <algorithm>
#include <limits>

#include "app/autopilot_factory.h"
#include "app/autopilot_legendary.h"
#include "economy/currency_manager.h"
#include "fish/fish.h"
#include "fish/fish_spawner.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "ui/ui_manager.h"

#include "core/trigger_enter_listener.h"
#include "customers/cashier.h"
#include "customers/entrance_zone.h"
#include "economy/cash_area.h"
#include "economy/cash_stack.h"
#include "fish/aquarium.h"
#include "platform/physics/trigger_zone.h"

namespace tp::autopilot_world {

bool startMenuShown(World& w) {
  // A missing manager or menu reads as not shown, and so does a menu whose parent is switched off.
  if (const UIManager* ui = w.findComponent<UIManager>())
    if (const SceneObject* menu = ui->StartMenu.get()) return menu->activeInHierarchy();
  return false;
}

PlayerView player() {
  PlayerView v;
  PlayerController* p = PlayerController::Instance();
  // Without an active controller the view keeps its defaults, so callers must test `present`
  // before trusting the position or load.
  if (!p || !p->isActiveAndEnabled()) return v;
  v.present = true;
  v.position = p->object().position();
  v.fishingLevel = p->FishingLevel;
  v.load = p->FishCount();
  v.capacity = p->FishCapacity();
  for (const CaughtFish& f : p->HookedFishes)
    if (IHookable* h = f.get()) {
      v.hooking = true;
      v.hookedAt = h->GetTransform().position();
      break;
    }
  const Character* ch = PlayerController::Char;
  v.canSteer = p->IsPluged && !p->IsBoarded && ch && ch->CanGetInput;
  return v;
}

int cash() {
  if (const CurrencyManager* m = CurrencyManager::Instance()) return moneyAsInt(m->GetAmount(ItemType::Cash));
  return 0;
}

namespace {
// Once aquariums are open, a fish is only worth catching when a tank of its kind has room for it
// beyond what the backpack already holds; before any is open, every catchable fish is.
bool worthCatching(ItemType kind) {
  // Legendary kinds skip the tank count below; their own module decides alone.
  if (autopilot_legendary::isLegendary(kind)) return autopilot_legendary::worthCatching(kind);
  if (!Aquarium::Aquariums) return true;
  int room = 0;
  // Tells a list with no live aquarium, where every kind is worth catching, from live tanks that
  // have no room for this kind, where it is not.
  bool any = false;
  for (const Ref<Aquarium>& ref : *Aquarium::Aquariums)
    if (const Aquarium* a = ref.get()) {
      any = true;
      // Clamped so that an overfull tank cannot eat into the room of another tank of the same
      // kind.
      if (a->FishType == kind) room += std::max(0, a->FreeSpace());
    }
  const PlayerController* p = PlayerController::Instance();
  // Strictly more room than load: tanks with 3 and 2 free give 5, so a player carrying 4 of the
  // kind may catch one more and one carrying 5 may not.
  return !any || room > (p ? p->ItemCount(kind) : 0);
}
}  // namespace

namespace {
// Every free sea fish of a level reached whose kind `want` accepts, to `visit`.
template <class Want, class Visit>
void eachFreeSeaFish(int fishingLevel, const Want& want, const Visit& visit) {
  if (!FishSpawner::Spawners) return;
  for (FishSpawner* s : *FishSpawner::Spawners)
    for (const auto& [type, list] : s->AvailableFish) {
      // The kind is tested once for the whole list, before any of its fish are looked at.
      if (!want(type)) continue;
      for (const Ref<Fish>& ref : list) {
        Fish* f = ref.get();
        if (!f || !f->object().activeInHierarchy() || f->FishLevel > fishingLevel) continue;
        // a hooked fish is being worn down already: the player's own is followed through player()
        if (f->IsHooked) continue;
        // The position is a copy from this moment, so a moving fish needs a fresh scan; amount
        // stays 0.
        visit(PlanTarget{
            .object = Ref<SceneObject>(&f->object()), .position = f->object().position(), .arrive = 1.2f});
      }
    }
}
}  // namespace

void catchableFish(int fishingLevel, std::vector<PlanTarget>& out) {
  out.clear();
  // These go in ahead of the sea fish; nearestTarget keeps the earlier entry when two are equally
  // far.
  autopilot_factory::lyingFish(fishingLevel, &worthCatching, out);  // a hatchery's fish, on its tray
  eachFreeSeaFish(fishingLevel, worthCatching, [&out](const PlanTarget& t) { out.push_back(t); });
}

bool preferSeaFish(int fishingLevel, const std::function<bool(ItemType)>& want,
                   std::vector<PlanTarget>& fish) {
  bool any = false;
  eachFreeSeaFish(fishingLevel, want, [&](const PlanTarget& t) {
    // Clearing waits for the first match, which is what keeps the caller's list intact when
    // nothing matches; later matches only append.
    if (!any) fish.clear();
    any = true;
    fish.push_back(t);
  });
  return any;
}

void aquariumsWithRoom(std::vector<PlanTarget>& out) {
  out.clear();
  // Runs before the early return below, so these tanks are listed even when there is no ordinary
  // aquarium list.
  autopilot_legendary::tanksToPour(out);
  const PlayerController* p = PlayerController::Instance();
  if (!p || !Aquarium::Aquariums) return;
  for (const Ref<Aquarium>& ref : *Aquarium::Aquariums) {
    Aquarium* a = ref.get();
    if (!a || !a->isActiveAndEnabled() || a->FreeSpace() <= 0 || p->ItemCount(a->FishType) <= 0) continue;
    // The target is the zone's object where there is one: pouring() compares against that object,
    // and AutopilotTutorial::IsTankOf finds the tank as its parent. The aquarium itself is only
    // the fallback.
    TriggerZone* col = a->CollectCol.get();
    SceneObject& at = col ? col->object() : a->object();
    out.push_back({.object = Ref<SceneObject>(&at),
                   .position = at.position(),
                   .arrive = 0.6f,
                   .amount = a->FreeSpace()});
  }
}

bool pouring(const SceneObject& zone) {
  // A legendary tank that is pouring settles the answer; otherwise the ordinary aquariums are
  // searched for the one owning this zone.
  if (autopilot_legendary::pouring(zone)) return true;
  if (!Aquarium::Aquariums) return false;
  for (const Ref<Aquarium>& ref : *Aquarium::Aquariums)
    if (const Aquarium* a = ref.get(); a && a->CollectCol && &a->CollectCol->object() == &zone)
      return a->Depleting();
  return false;
}

PlanTarget tillWithBuyers() {
  PlanTarget found;
  World::current()->forEachComponent<Cashier>([&found](Cashier& c) {
    // The visit goes on through the remaining tills, so this test turns the later calls into
    // no-ops.
    if (found.object) return;  // the first till with buyers
    // buyers in the line (walking to their place or waiting there) pay once the player is in
    const int waiting = std::max(c.WaitingCount(), c.CurrentCustomerMaxIndex() - c.QueueBaseIndex());
    // For example, WaitingCount() of 1 with a max index of 7 and a base index of 4 gives max(1, 3)
    // = 3 buyers.
    if (!c.isActiveAndEnabled() || waiting <= 0) return;
    // the till zone: its highlight sits on it, so does the tutorial pointer; the counter itself is
    // an obstacle, the last resort
    SceneObject* at = c.StandPS ? &c.StandPS->object() : c.TutPoint.get();
    if (!at)
      if (const TriggerEnterListener* relay = c.getComponentInChildren<TriggerEnterListener>())
        at = &relay->object();
    if (!at) at = &c.object();
    found = {.object = Ref<SceneObject>(at), .position = at->position(), .arrive = 0.5f, .amount = waiting};
  });
  return found;
}

PlanTarget stackWithNotes() {
  PlanTarget best;
  World::current()->forEachComponent<CashStack>([&best](CashStack& s) {
    // The best amount starts at 0, so an empty stack never qualifies, and of two equal stacks the
    // first visited stays.
    if (s.CashAmount <= best.amount) return;
    best = {.object = Ref<SceneObject>(&s.object()),
            .position = s.CenterPoint(),
            .arrive = 0.5f,
            .amount = s.CashAmount};
  });
  return best;
}

PlanTarget cheapestAffordableArea(int cash) {
  PlanTarget best;
  int cheapest = std::numeric_limits<int>::max();
  World::current()->forEachComponent<CashArea>([&](CashArea& a) {
    const int left = a.GetCalculateAmount();
    // The whole remainder must be affordable: with 50 cash and areas that have 80, 40 and 30 left,
    // the 30 is chosen. Equal remainders keep the first one visited.
    if (!a.isActiveAndEnabled() || a.IsClosed() || left <= 0 || left > cash || left >= cheapest) return;
    cheapest = left;
    best = {.object = Ref<SceneObject>(&a.object()),
            .position = a.object().position(),
            .arrive = 0.4f,
            .amount = left};
  });
  return best;
}

int areaLeft(const SceneObject& area) {
  // Only closing is tested here, not whether the area is active, so a hidden unfinished area still
  // reports its remainder.
  if (const CashArea* a = area.getComponent<CashArea>(); a && !a->IsClosed()) return a->GetCalculateAmount();
  return 0;
}

void areas(std::vector<AreaView>& out) {
  out.clear();
  const std::vector<CashArea*> all = World::current()->findComponents<CashArea>(true);
  for (CashArea* a : all)
    out.push_back({.key = a->Key(),
                   .name = a->object().name(),
                   .price = a->CashAmount,
                   .left = a->GetCalculateAmount(),
                   .open = a->isActiveAndEnabled() && !a->IsClosed() && a->GetCalculateAmount() > 0,
                   .shownBy = {}});
  // A second pass, because an area may be connected from one listed after it. It relies on out[i]
  // describing all[i], so the first loop must push exactly one entry per area in the same order.
  // If several areas connect to the same one, the last names it.
  for (const CashArea* a : all)
    for (const Ref<SceneObject>& next : a->ConnectedAreas)
      if (const SceneObject* n = next.get())
        for (size_t i = 0; i < all.size(); ++i)
          if (&all[i]->object() == n) out[i].shownBy = a->object().name();
}

int buyersServed() {
  int n = 0;
  World::current()->forEachComponent<Cashier>([&n](const Cashier& c) { n += c.QueueBaseIndex(); }, true);
  return n;
}

int unlockedAquariums() {
  if (!Aquarium::Aquariums) return 0;
  int n = 0;
  // Counts live references without asking whether the aquarium is active.
  for (const Ref<Aquarium>& a : *Aquarium::Aquariums)
    if (a.get()) ++n;
  return n;
}

int fishInTanks() {
  if (!Aquarium::Aquariums) return 0;
  int n = 0;
  for (const Ref<Aquarium>& ref : *Aquarium::Aquariums)
    if (const Aquarium* a = ref.get()) n += a->MaxCount - a->FreeSpace();
  // The content is derived from the free room: a tank with MaxCount 20 and 6 free adds 14.
  return n;
}

bool hasAquariums() {
  // The world is tested first, so the answer is simply false when there is none.
  return World::current() && World::current()->findComponent<Aquarium>(true) != nullptr;
}

}  // namespace tp::autopilot_world
