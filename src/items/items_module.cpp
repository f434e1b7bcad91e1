/*
 * Registers the module's component types under their names, after the types of the modules it
 * builds on.
 */
#include "items/items_module.h"

#include "core/core_module.h"
#include "items/inventory.h"
#include "items/inventory_popup.h"
#include "items/inventory_space.h"
#include "items/item.h"
#include "items/item_spawner_grid.h"
#include "items/item_spawner_pre_defined.h"
#include "items/item_spawner_throw.h"
#include "items/start_resource.h"
#include "items/tile.h"
#include "items/tile_prop.h"
#include "platform/anim/anim_module.h"
#include "platform/physics/physics_module.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_module.h"
#include "ui/game_ui_module.h"

namespace tp {

void registerItemsTypes(TypeRegistry& r) {
  registerCoreTypes(r);
  registerUiTypes(r);
  registerAnimTypes(r);
  registerGameUiTypes(r);  // Resource_Tab and Collectible_UI, which the inventory displays use
  registerPhysicsTypes(r);
  r.add<Item>("Item");
  r.add<Inventory>("Inventory");
  // The names are plain strings: renaming a class does not rename its registration.
  r.add<InventorySpace>("InventorySpace");
  r.add<InventoryPopup>("InventoryPopup");
  // ItemSpawner has no entry or describe of its own; each placement adds the shared TargetItem
  // field through describeSpawner. StartResource likewise gets the grid's fields through
  // describeGrid.
  r.add<ItemSpawner_PreDefined>("ItemSpawner_PreDefined");
  r.add<ItemSpawner_Throw>("ItemSpawner_Throw");
  r.add<ItemSpawner_grid>("ItemSpawner_grid");
  r.add<StartResource>("StartResource");
  r.add<Tile>("Tile");
  r.add<TileProp>("TileProp");
}

}  // namespace tp
