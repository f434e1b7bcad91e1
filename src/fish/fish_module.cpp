/*
 * Registers the fish components under their type names and clears the static state some of them
 * keep between runs. The two functions are independent: one fills a registry, the other touches
 * only class-wide data.
 */
#include "fish/fish_module.h"

#include "core/core_module.h"
#include "fish/aquarium.h"
#include "fish/aquarium_legendary.h"
#include "fish/aquarium_tutorial.h"
#include "fish/blend_shape_set.h"
#include "fish/collection_book.h"
#include "fish/collection_element.h"
#include "fish/customer_stand_point_circle.h"
#include "fish/customer_stand_point_predefined.h"
#include "fish/fish.h"
#include "fish/fish_spawner.h"
#include "fish/fish_spawner_tutorial.h"
#include "fish/legendary_collection.h"
#include "fish/tank_calculator_cube.h"
#include "fish/tank_calculator_cylinder.h"
#include "items/items_module.h"
#include "platform/anim/anim_module.h"
#include "platform/render/render_module.h"
#include "platform/scene/type_registry.h"

namespace tp {

void registerFishTypes(TypeRegistry& r) {
  registerCoreTypes(r);
  registerItemsTypes(r);  // Item, the base of every fish
  registerAnimTypes(r);
  registerRenderTypes(r);
  r.add<Fish>("Fish");
  r.add<TankCalculator_Cube>("TankCalculator_Cube");
  r.add<TankCalculator_Cylinder>("TankCalculator_Cylinder");
  r.add<FishSpawner>("FishSpawner");
  r.add<FishSpawner_Tutorial>("FishSpawner_Tutorial");
  r.add<Aquarium>("Aquarium");
  r.add<Aquarium_Tutorial>("Aquarium_Tutorial");
  r.add<Aquarium_legendary>("Aquarium_legendary");
  r.add<LegendaryCollection>("LegendaryCollection");
  r.add<CollectionElement>("CollectionElement");
  r.add<CustomerStandPoint_Circle>("CustomerStandPoint_Circle");
  r.add<CustomerStandPoint_Predefined>("CustomerStandPoint_Predefined");
  // Goes into the static StateBehaviours table rather than r, so this entry is not tied to the
  // registry passed in.
  StateBehaviours::add<BlendShapeSet>("BlendShapeSet");
}

void resetFishForNewRun() {
  // Drops the static spawner list. A sea spawner enters it only in onCreate, so one that is still
  // alive after this call stays unlisted, and the workers that read the list no longer find it.
  FishSpawner::ResetForNewRun();
  Aquarium::ResetForNewRun();
  Aquarium_legendary::ResetClassWide();
  CollectionElement::ResetForNewRun();
  CollectionBook::ResetForNewRun();
}

}  // namespace tp
