#include "items/items_module.h"

#include "economy/economy_module.h"
#include "items/inventory.h"
#include "items/inventory_popup.h"
#include "items/inventory_space.h"
#include "items/item.h"
#include "platform/physics/physics_module.h"
#include "platform/scene/type_registry.h"

namespace tp {

void registerItemsTypes(TypeRegistry& r) {
  registerEconomyTypes(r);
  registerPhysicsTypes(r);
  r.add<Item>("Item");
  r.add<Inventory>("Inventory");
  r.add<InventorySpace>("InventorySpace");
  r.add<InventoryPopup>("InventoryPopup");
}

}  // namespace tp
