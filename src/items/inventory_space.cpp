#include "items/inventory_space.h"

#include <string>

#include "core/player_link.h"

namespace tp {

void InventorySpace::onCreate() {
  if (auto* e = PlayerLink::OnInventoryUpdate()) e->add(this, &InventorySpace::UpdateNum);
}

// The player's capacity is known by now, even when nothing is carried yet (no count change fired).
void InventorySpace::onStart() {
  if (PlayerLink::Present()) Refresh();
}

void InventorySpace::onDestroy() {
  if (auto* e = PlayerLink::OnInventoryUpdate()) e->remove(this, &InventorySpace::UpdateNum);
}

void InventorySpace::UpdateNum(ItemType, int) {
  Refresh();
}

void InventorySpace::Refresh() {
  Text* t = Value_txt.get();
  if (!t) return;
  const int load = PlayerLink::InventoryItems();
  const int capacity = PlayerLink::InventoryCapacity();
  if (load < capacity)
    t->setText(std::to_string(load) + "/" + std::to_string(capacity));
  else
    t->setText(kMaxedText);
}

}  // namespace tp
