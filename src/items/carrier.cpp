/*
 * Moves fish through two lists and then into the item counts. A body entering the zone frightens
 * its fish and may put it in InRangeFishes; PickAFish moves the first one that agrees to
 * HookedFishes; tick wears hooked fish down, and a beaten one comes back through CatchFish, which
 * picks it as an Item and frees its place for the next. Fish also leave by an exit report, by the
 * sweep at the start of tick, or when the zone or carrier is switched off. Store space ties the
 * steps together: hooked fish reserve places, and picked items count from take-off.
 */
#include "items/carrier.h"

#include <algorithm>
#include <iterator>
#include <string>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "items/carrier_pack.h"
#include "items/item.h"
#include "platform/physics/collider.h"
#include "platform/physics/trigger_zone.h"
#include "platform/scene/scene_object.h"
#include "services/services.h"

namespace tp {

bool CaughtFish::present() const {
  IHookable* f = get();
  if (!f) return false;
  if (auto* c = dynamic_cast<Component*>(f); c && !c->isActiveAndEnabled()) return false;
  Collider* body = col.get();
  // A fish without a collider reference still counts as present; only a collider that exists and
  // is off marks it as gone.
  return !body || body->isActiveAndEnabled();
}

void sendCatchEvent(int fishingLevel, ItemType type) {
  fmt::memory_buffer name;  // on the stack: a catch sends its event without allocating
  fmt::format_to(std::back_inserter(name), "Fish_Catch:{}:{}", fishingLevel, itemTypeName(type));
  Services::analytics().DesignEvent(std::string_view(name.data(), name.size()), 0);
}

void signalWidget(Component* widget, std::string_view method, bool on) {
  if (!widget) return;
  if (!TypeRegistry::call(*widget, method, on)) widget->object().setActive(on);
}

// ---- lifecycle ----

void Carrier::onCreate() {
  if (!CatchZone)
    if (SceneObject* zone = object().find("CatchZone")) CatchZone = zone->getComponent<TriggerZone>();
  subscribeZone();
}

void Carrier::onDisable() {
  // Switched off, the zone's pairs vanish without exit reports: let every fish go now, or they
  // would stay frightened (and hooked) by a carrier that is not there.
  ClearCatches();
  releaseHooked(true);
}

void Carrier::onDestroy() {
  unsubscribeZone();
}

void Carrier::subscribeZone() {
  if (TriggerZone* z = CatchZone.get()) {
    z->OnEnter.add(this, &Carrier::zoneEnter);
    z->OnExit.add(this, &Carrier::zoneExit);
    // Remembered separately because CatchZone can be reassigned later; unsubscribing must reach
    // the zone that holds the handlers.
    subscribedZone_ = z;
  }
}

void Carrier::unsubscribeZone() {
  if (TriggerZone* z = subscribedZone_.get()) {
    z->OnEnter.remove(this, &Carrier::zoneEnter);
    z->OnExit.remove(this, &Carrier::zoneExit);
  }
  subscribedZone_.reset();
}

void Carrier::tick() {
  // Runs before the damage, so a fish whose collider has gone off is let go instead of being worn
  // down further.
  dropSilentLeavers();
  // A catch inside TakeDamage changes the list; walk it as it was, skipping fish released meanwhile.
  scratch_ = HookedFishes;
  for (const CaughtFish& c : scratch_) {
    IHookable* f = c.get();
    if (f && listed(HookedFishes, f)) f->TakeDamage(this, FishingPower);
  }
  scratch_.clear();
}

// ---- counts ----

Vec3 Carrier::BasePos() const {
  return object().position() + Vec3(0, kBaseHeight, 0);
}

int Carrier::ItemCount(ItemType type) const {
  auto it = Items.find(type);
  return it == Items.end() ? 0 : it->second;
}

int Carrier::ContainingTypes(std::span<ItemType> out) const {
  size_t n = 0;
  for (auto it = Items.begin(); it != Items.end() && n < out.size(); ++it) out[n++] = it->first;
  return static_cast<int>(n);
}

std::vector<ItemType> Carrier::GetContainingTypes() const {
  std::vector<ItemType> out;
  out.reserve(Items.size());
  for (const auto& [type, count] : Items) out.push_back(type);
  return out;
}

void Carrier::AddToInventory(ItemType Type, int Count) {
  Items[Type] += Count;
  // The type's count and the total both change before the hook runs, so UpdateInventory sees them
  // in step.
  InventoryItems += Count;
  UpdateInventory(Type);
}

bool Carrier::GetItems(ItemType type, Ref<Item>& TargetItem) {
  TargetItem.reset();
  if (ItemCount(type) <= 0) return false;
  // The count drops even when no pack can supply an object, so a true result may come with an
  // empty TargetItem.
  AddToInventory(type, -1);
  if (CarrierPack* pack = CurrentPack.get()) TargetItem = pack->GetFish(type);
  return true;
}

void Carrier::GiveToCarrier(Carrier* Target) {
  if (!Target) return;
  EmptiedItems.clear();
  for (const auto& [type, count] : Items) {
    if (count <= 0) continue;
    EmptiedItems.push_back(type);
    Target->AddToInventory(type, count);
  }
  // Zeroed directly rather than through AddToInventory, which would lower the total and run
  // UpdateInventory: after giving away 3 items the counts read 0 while InventoryItems still reads
  // 3.
  for (ItemType type : EmptiedItems) Items[type] = 0;
}

// ---- picking ----

bool Carrier::PickItem(Item* item) {
  if (!item) return false;
  // Consumables pass even when full because they never enter the counts. Items in flight are
  // already counted: with capacity 5 and 4 carried, a second pick is refused before the first has
  // landed.
  if (!HasStoreSpace() && !item->IsConsumable) return false;
  item->Picked();
  item->ActivateCol(false);

  CarrierPack* pack = CurrentPack.get();
  if (!pack && !warnedNoPack_) {
    warnedNoPack_ = true;
    spdlog::warn(
        "carrier '{}': no CurrentPack set; picked items vanish on arrival (set the carrier's "
        "CurrentPack to its backpack)",
        object().name());
  }
  SceneObject* dest = pack ? &pack->object() : &object();
  // The flight may outlast the carrier, so the callbacks hold a Ref and check it on arrival; if
  // the carrier is gone, the item is deactivated.
  Ref<Carrier> self(this);
  if (item->IsConsumable) {
    // 1 m above the carrier, as an offset from the pack so the target follows it.
    Vec3 offset = object().position() + Vec3(0, kConsumeHeight, 0) - dest->position();
    item->GoTo(
        dest, offset,
        [self](Item& arrived) {
          if (Carrier* c = self.get())
            arrived.Consume(c);
          else
            arrived.Deactive();
        },
        kPickSizeIncrease, 0, false);
    return true;
  }
  const ItemType type = item->Type;
  Vec3 slot = pack ? pack->GetStorePos(type) : Vec3(0);
  item->GoTo(
      dest, slot,
      [self](Item& arrived) {
        if (Carrier* c = self.get())
          c->ItemReach(&arrived);
        else
          arrived.Deactive();
      },
      kPickSizeIncrease, 0, false);
  // The count rises when the flight starts, not when it lands.
  AddToInventory(type, 1);
  return true;
}

void Carrier::ItemReach(Item* item) {
  if (!item) return;
  if (CarrierPack* pack = CurrentPack.get())
    pack->PutFish(item);
  else
    item->Deactive();
}

// ---- catch zone ----

IHookable* Carrier::hookableOf(Collider& other) {
  if (!other.compareTag("Hookable")) return nullptr;
  return other.object().getComponentInParent<IHookable>();
}

CaughtFish Carrier::caughtOf(IHookable* fish, Collider* col) {
  CaughtFish c;
  c.fish = fish;
  // An unset weak_ptr counts as expired, so a fish that is not a Component would read as gone in
  // get().
  if (auto* comp = dynamic_cast<Component*>(fish)) c.alive = comp->weakAnchor();
  c.col = col;
  return c;
}

bool Carrier::listed(const std::vector<CaughtFish>& list, const IHookable* fish) {
  return std::any_of(list.begin(), list.end(), [fish](const CaughtFish& c) { return c.fish == fish; });
}

bool Carrier::eraseFrom(std::vector<CaughtFish>& list, const IHookable* fish) {
  auto it = std::find_if(list.begin(), list.end(), [fish](const CaughtFish& c) { return c.fish == fish; });
  if (it == list.end()) return false;
  // Erasing in place keeps the remaining fish in order, which decides who PickAFish tries first.
  list.erase(it);
  return true;
}

void Carrier::OnFishTriggerEnter(Collider& other) {
  IHookable* fish = hookableOf(other);
  if (!fish) return;
  // A second body of the same fish, or a zone switched back on around a hooked fish: known already.
  if (listed(InRangeFishes, fish) || listed(HookedFishes, fish)) return;
  fish->GotInRadious(this);  // every carrier frightens every fish it reaches
  // A fish of too high a level is frightened but not listed: level 3 against FishingLevel 2 stops
  // here.
  if (FishingLevel < fish->Level()) return;
  if (HasStoreSpace()) {
    // Listing happens only while there is space, so a fish that arrives at a full carrier must
    // enter again before it can be hooked.
    InRangeFishes.push_back(caughtOf(fish, &other));
    if (static_cast<int>(HookedFishes.size()) < MaxHookedFishes) PickAFish();
  } else {
    MaxPickup();
  }
}

void Carrier::OnFishTriggerExit(Collider& other) {
  IHookable* fish = hookableOf(other);
  if (!fish) return;
  // Told to every leaving fish, listed or not, because fish that were too strong or met a full
  // carrier were frightened too.
  fish->OutofRadious(this);
  eraseFrom(InRangeFishes, fish);
  if (eraseFrom(HookedFishes, fish)) {
    fish->UnHook();
    fadeMarkerIfIdle();
    PickAFish();
  }
}

void Carrier::PickAFish() {
  // Replacements respect the limit too: when a frenzy ends with three fish hooked, the next ones
  // caught are not replaced until fewer than MaxHookedFishes remain.
  if (static_cast<int>(HookedFishes.size()) >= MaxHookedFishes) return;
  for (size_t i = 0; i < InRangeFishes.size(); ++i) {
    IHookable* fish = InRangeFishes[i].get();
    if (!fish || !InRangeFishes[i].present()) continue;
    // Hook comes last because it acts on the fish, so the carrier's own checks must pass first.
    // With capacity 5, 4 carried and 1 hooked, 1 + 4 < 5 fails and nothing more is hooked. A fish
    // that refuses stays listed and the next is tried.
    if (HasStoreSpaceForHook() && HookCondition(fish) && fish->Hook(this)) {
      showMarker(true);
      // Copied before the erase below, which shifts the entries and would leave index i on another
      // fish.
      HookedFishes.push_back(InRangeFishes[i]);
      InRangeFishes.erase(InRangeFishes.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

bool Carrier::CatchFish(IHookable* Target) {
  if (!Target) return false;
  Item* item = dynamic_cast<Item*>(Target);
  // Picking comes before the replacement so that PickAFish sees the raised count: at 4 of 5 with
  // one fish hooked, the catch makes 5 and no new fish is hooked.
  const bool ok = PickItem(item);
  if (eraseFrom(HookedFishes, Target)) {
    fadeMarkerIfIdle();
    PickAFish();
  }
  if (!ok) releaseHooked(false);  // no space: every hooked fish goes free
  if (SendEvent) sendCatchEvent(FishingLevel, Target->itemType());
  return ok;
}

void Carrier::ClearCatches() {
  while (!InRangeFishes.empty()) {
    CaughtFish c = InRangeFishes.front();
    // Removed before the fish is told, and the front is read afresh each round, so a callback that
    // changes the list does no harm.
    InRangeFishes.erase(InRangeFishes.begin());
    if (IHookable* f = c.get()) f->OutofRadious(this);
  }
  fadeMarkerIfIdle();
}

void Carrier::SetCatchZoneActive(bool Active) {
  if (TriggerZone* z = CatchZone.get()) z->object().setActive(Active);
  if (Active) return;
  ClearCatches();
  releaseHooked(true);
}

void Carrier::releaseHooked(bool outOfReach) {
  // UnHook may call back into the carrier (and tick may be walking its own copy): empty the list
  // first, then tell the fish.
  std::vector<CaughtFish> released;
  released.swap(HookedFishes);
  for (const CaughtFish& c : released)
    if (IHookable* f = c.get()) {
      f->UnHook();
      if (outOfReach) f->OutofRadious(this);
    }
  showMarker(false);
}

void Carrier::dropSilentLeavers() {
  bool dropped = false;
  for (auto* list : {&InRangeFishes, &HookedFishes}) {
    for (size_t i = 0; i < list->size();) {
      // A copy, because the erase below destroys the entry while the fish still has to be told.
      CaughtFish c = (*list)[i];
      if (c.present()) {
        ++i;
        continue;
      }
      list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
      dropped = true;
      if (IHookable* f = c.get()) {
        f->OutofRadious(this);
        if (list == &HookedFishes) f->UnHook();
      }
    }
  }
  if (dropped) {
    fadeMarkerIfIdle();
    // Waits until both lists have been walked, since it moves an entry from one to the other. It
    // hooks at most one fish, even if several were dropped.
    PickAFish();
  }
}

void Carrier::showMarker(bool on) {
  signalWidget(FishCol_sprite.get(), "Activate", on);
}

void Carrier::fadeMarkerIfIdle() {
  // With several fish hooked, losing one must not fade the marker while others are still being
  // worn down.
  if (HookedFishes.empty()) showMarker(false);
}

}  // namespace tp
