#include "app/autopilot_world.h"

#include <algorithm>
#include <limits>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#ifdef TP_WITH_GAME_UI
#include "ui/ui_manager.h"
#endif
#ifdef TP_WITH_PLAYER
#include "player/character.h"
#include "player/player_controller.h"
#endif
#ifdef TP_WITH_FISH
#include "fish/fish.h"
#include "fish/fish_spawner.h"
#endif
#ifdef TP_WITH_ECONOMY
#include "economy/currency_manager.h"
#endif

// The money road's parts: a build without their modules plays what it has.
#ifdef TP_WITH_FISH
#define TP_AUTOPILOT_AQUARIUM 1
#include "fish/aquarium.h"
#include "platform/physics/trigger_zone.h"
#endif
#if defined(TP_WITH_ECONOMY) && defined(TP_WITH_CUSTOMERS)
#define TP_AUTOPILOT_TILL 1
#include "core/trigger_enter_listener.h"
#include "customers/entrance_zone.h"
#include "economy/cash_stack.h"
#include "economy/cashier.h"
#endif
#ifdef TP_WITH_ECONOMY
#define TP_AUTOPILOT_AREA 1
#include "economy/cash_area.h"
#endif

namespace tp::autopilot_world {

bool startMenuShown([[maybe_unused]] World& w) {
#ifdef TP_WITH_GAME_UI
  if (const UIManager* ui = w.findComponent<UIManager>())
    if (const SceneObject* menu = ui->StartMenu.get()) return menu->activeInHierarchy();
#endif
  return false;
}

PlayerView player() {
  PlayerView v;
#ifdef TP_WITH_PLAYER
  PlayerController* p = PlayerController::Instance;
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
#endif
  return v;
}

int cash() {
#ifdef TP_WITH_ECONOMY
  if (const CurrencyManager* m = CurrencyManager::Instance) return m->GetAmount(ItemType::Cash);
#endif
  return 0;
}

#ifdef TP_WITH_FISH
namespace {
// Once aquariums are open, a fish is only worth catching when a tank of its kind has room for it
// beyond what the backpack already holds; before any is open, every catchable fish is.
bool worthCatching([[maybe_unused]] ItemType kind) {
#if defined(TP_AUTOPILOT_AQUARIUM) && defined(TP_WITH_PLAYER)
  if (!Aquarium::Aquariums) return true;
  int room = 0;
  bool any = false;
  for (const Ref<Aquarium>& ref : *Aquarium::Aquariums)
    if (const Aquarium* a = ref.get()) {
      any = true;
      if (a->FishType == kind) room += std::max(0, a->FreeSpace());
    }
  const PlayerController* p = PlayerController::Instance;
  return !any || room > (p ? p->ItemCount(kind) : 0);
#else
  return true;
#endif
}
}  // namespace
#endif

void catchableFish([[maybe_unused]] int fishingLevel, std::vector<PlanTarget>& out) {
  out.clear();
#ifdef TP_WITH_FISH
  if (!FishSpawner::Spawners) return;
  for (FishSpawner* s : *FishSpawner::Spawners)
    for (const auto& [type, list] : s->AvailableFish) {
      if (!worthCatching(type)) continue;
      for (const Ref<Fish>& ref : list) {
        Fish* f = ref.get();
        if (!f || !f->object().activeInHierarchy() || f->FishLevel > fishingLevel) continue;
        // a hooked fish is being worn down already: the player's own is followed through player()
        if (f->IsHooked) continue;
        out.push_back({.object = Ref<SceneObject>(&f->object()), .position = f->object().position(), .arrive = 1.2f});
      }
    }
#endif
}

void aquariumsWithRoom(std::vector<PlanTarget>& out) {
  out.clear();
#if defined(TP_AUTOPILOT_AQUARIUM) && defined(TP_WITH_PLAYER)
  const PlayerController* p = PlayerController::Instance;
  if (!p || !Aquarium::Aquariums) return;
  for (const Ref<Aquarium>& ref : *Aquarium::Aquariums) {
    Aquarium* a = ref.get();
    if (!a || !a->isActiveAndEnabled() || a->FreeSpace() <= 0 || p->ItemCount(a->FishType) <= 0) continue;
    TriggerZone* col = a->CollectCol.get();
    SceneObject& at = col ? col->object() : a->object();
    out.push_back({.object = Ref<SceneObject>(&at), .position = at.position(), .arrive = 0.6f, .amount = a->FreeSpace()});
  }
#endif
}

PlanTarget tillWithBuyers() {
  PlanTarget found;
#ifdef TP_AUTOPILOT_TILL
  World::current()->forEachComponent<Cashier>([&found](Cashier& c) {
    if (found.object) return;  // the first till with buyers
    // buyers in the line (walking to their place or waiting there) pay once the player is in
    const int waiting = std::max(c.WaitingCount(), c.CurrentCustomerMaxIndex() - c.QueueBaseIndex());
    if (!c.isActiveAndEnabled() || waiting <= 0) return;
    // the till zone: its highlight sits on it, so does the tutorial pointer; the counter itself is
    // an obstacle, the last resort
    SceneObject* at = c.StandPS ? &c.StandPS->object() : c.TutPoint.get();
    if (!at)
      if (const TriggerEnterListener* relay = c.getComponentInChildren<TriggerEnterListener>()) at = &relay->object();
    if (!at) at = &c.object();
    found = {.object = Ref<SceneObject>(at), .position = at->position(), .arrive = 0.5f, .amount = waiting};
  });
#endif
  return found;
}

PlanTarget stackWithNotes() {
  PlanTarget best;
#ifdef TP_AUTOPILOT_TILL
  World::current()->forEachComponent<CashStack>([&best](CashStack& s) {
    if (s.CashAmount <= best.amount) return;
    best = {.object = Ref<SceneObject>(&s.object()), .position = s.CenterPoint(), .arrive = 0.5f,
            .amount = s.CashAmount};
  });
#endif
  return best;
}

PlanTarget cheapestAffordableArea([[maybe_unused]] int cash) {
  PlanTarget best;
#ifdef TP_AUTOPILOT_AREA
  int cheapest = std::numeric_limits<int>::max();
  World::current()->forEachComponent<CashArea>([&](CashArea& a) {
    const int left = a.GetCalculateAmount();
    if (!a.isActiveAndEnabled() || a.IsClosed() || left <= 0 || left > cash || left >= cheapest) return;
    cheapest = left;
    best = {.object = Ref<SceneObject>(&a.object()), .position = a.object().position(), .arrive = 0.4f,
            .amount = left};
  });
#endif
  return best;
}

int areaLeft([[maybe_unused]] const SceneObject& area) {
#ifdef TP_AUTOPILOT_AREA
  if (const CashArea* a = area.getComponent<CashArea>(); a && !a->IsClosed()) return a->GetCalculateAmount();
#endif
  return 0;
}

void areas(std::vector<AreaView>& out) {
  out.clear();
#ifdef TP_AUTOPILOT_AREA
  World::current()->forEachComponent<CashArea>(
      [&out](CashArea& a) {
        out.push_back({.key = a.Key(),
                       .name = a.object().name(),
                       .price = a.CashAmount,
                       .left = a.GetCalculateAmount(),
                       .open = a.isActiveAndEnabled() && !a.IsClosed() && a.GetCalculateAmount() > 0});
      },
      true);
#endif
}

int buyersServed() {
  int n = 0;
#ifdef TP_AUTOPILOT_TILL
  World::current()->forEachComponent<Cashier>([&n](const Cashier& c) { n += c.QueueBaseIndex(); }, true);
#endif
  return n;
}

int unlockedAquariums() {
#ifdef TP_AUTOPILOT_AQUARIUM
  if (!Aquarium::Aquariums) return 0;
  int n = 0;
  for (const Ref<Aquarium>& a : *Aquarium::Aquariums)
    if (a.get()) ++n;
  return n;
#else
  return 0;
#endif
}

int fishInTanks() {
#ifdef TP_AUTOPILOT_AQUARIUM
  if (!Aquarium::Aquariums) return 0;
  int n = 0;
  for (const Ref<Aquarium>& ref : *Aquarium::Aquariums)
    if (const Aquarium* a = ref.get()) n += a->MaxCount - a->FreeSpace();
  return n;
#else
  return 0;
#endif
}

bool hasAquariums() {
#ifdef TP_AUTOPILOT_AQUARIUM
  return World::current() && World::current()->findComponent<Aquarium>(true) != nullptr;
#else
  return false;
#endif
}

}  // namespace tp::autopilot_world
