/*
 * Delays, launches and lands the icons of caught items, and holds each tab's number back by the
 * icons still on their way. A catch passes through ReserveUI into pending_, tick launches it when
 * due, and its landing reaches ItemCollected, which lowers InWay and refreshes the tab through
 * UpdateInventory. InWay rises at the catch, not at take-off, so a count change during the wait
 * already leaves the item out.
 */
#include "items/inventory.h"

#include <algorithm>

#include "core/item_type_data.h"
#include "core/player_link.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "ui/item_icon.h"
#include "ui/ui_item_spawner.h"

namespace tp {

void Inventory::onCreate() {
  current_ = this;
  if (auto* e = PlayerLink::OnCatch()) e->add(this, &Inventory::ReserveUI);
  if (auto* e = PlayerLink::OnInventoryUpdate()) e->add(this, &Inventory::UpdateInventory);
}

void Inventory::onDestroy() {
  if (auto* e = PlayerLink::OnCatch()) e->remove(this, &Inventory::ReserveUI);
  if (auto* e = PlayerLink::OnInventoryUpdate()) e->remove(this, &Inventory::UpdateInventory);
  // Another Inventory may have taken over current_ in its own onCreate; that one must stay
  // registered.
  if (current_ == this) current_ = nullptr;
}

Resource_Tab* Inventory::TabOf(ItemType type) const {
  auto it = Tabs.find(type);
  if (it == Tabs.end()) return nullptr;
  Resource_Tab* t = it->second.get();
  return t && t->object().activeSelf() ? t : nullptr;  // switched off: back in its pool, not ours
}

void Inventory::ReserveUI(ItemType Type) {
  InWay[Type] += 1;
  // tick stops at the first entry not yet due, so the list must stay sorted; lowering Wait while
  // entries are pending would break that order.
  pending_.push_back({Time::time + Wait, Type});
}

void Inventory::tick() {
  // Take-offs are due in order; launching may not add to the list, so walk by index.
  size_t done = 0;
  while (done < pending_.size() && pending_[done].due <= Time::time) launch(pending_[done++].type);
  if (done) pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
}

void Inventory::launch(ItemType type) {
  SceneObject* body = PlayerLink::Body();
  Resource_Tab* tab = TabOf(type);
  // Without a live tab for this type, the icon heads for a point derived from the HUD object
  // instead.
  const Vec3 end = tab ? tab->CollectPoint() : HudPoint(object());
  const Vec3 from = (body ? body->position() : Vec3(0)) + Vec3(0, kIconLift, 0);
  Collectible_UI* icon = SpawnUIItem(
      object(), Items_pref, from, end,
      [](ItemType t, int n) {
        // The lambda captures no instance, so an icon landing after this HUD is destroyed meets a
        // null or newer current_, not a dangling pointer.
        if (current_) current_->ItemCollected(t, n);
      },
      type, 1);
  if (!icon) {
    ItemCollected(type, 1);  // nothing to fly (the pool said why): the count still shows
    return;
  }
  if (Image* img = icon->Icon.get()) ShowItemIcon(*img, type, ItemTypeData::For(ItemData));
}

void Inventory::ItemCollected(ItemType type, int /*Count*/) {
  int& way = InWay[type];
  way = std::max(0, way - 1);
  if (Resource_Tab* tab = TabOf(type)) tab->Pop();
  UpdateInventory(type, PlayerLink::ItemCount(type));
}

void Inventory::placeTab(Resource_Tab& tab, ItemType type) {
  // Tabs sit in type order: before the first tab of a higher type, else after all.
  int index = -1;
  for (const auto& [t, ref] : Tabs)
    if (t > type)
      if (Resource_Tab* other = TabOf(t)) {
        // Takes the lowest sibling index among the live tabs of higher types, so the new tab lands
        // in front of them all.
        const int i = other->object().siblingIndex();
        if (index < 0 || i < index) index = i;
      }
  if (index >= 0)
    tab.object().setSiblingIndex(index);
  else
    tab.object().setAsLastSibling();
}

void Inventory::UpdateInventory(ItemType Type, int Count) {
  Resource_Tab* tab = TabOf(Type);
  if (!tab) {
    if (Count <= 0) return;
    tab = Resource_Tab::Create(TabsPref, &object(), Type);
    if (!tab) return;
    // Also replaces an entry whose old tab was switched off, which TabOf reports as null.
    Tabs[Type] = tab;
    placeTab(*tab, Type);
  }
  auto way = InWay.find(Type);
  // With 5 carried and 2 icons on their way the tab shows 3; the next landing makes it 4.
  tab->UpdateNum(Count - (way == InWay.end() ? 0 : way->second));
}

}  // namespace tp
