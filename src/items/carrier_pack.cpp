/*
 * Supplies the table lookup and fish creation that the packs share, and the behaviour of the two
 * packs that keep no fish. Both switch a stored item off and hold no reference to it, so a fish
 * they hand out is created from the item table through MakeFish.
 */
#include "items/carrier_pack.h"

#include <spdlog/spdlog.h>

#include "core/item_type_data.h"
#include "items/back_pack.h"
#include "items/item.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_object.h"

namespace tp {

ItemTypeData* CarrierPack::table() const {
  if (ItemData) return ItemTypeData::For(ItemData);
  return ItemTypeData::Shared();
}

Item* CarrierPack::MakeFish(ItemType Type) {
  ItemTypeData* data = table();
  if (!data) return nullptr;
  TemplateRef tpl;
  tpl.target = data->GetTemplate(Type);  // logs once when the kind has no template
  // GetFish passes this null on, so its callers must be ready for it.
  if (!tpl.target) return nullptr;
  tpl.name = data->GetTemplateName(Type);
  return Item::Create(tpl, nullptr, object().position());
}

// ---- backpack ----

void CarrierPack_Bag::onEnable() {
  if (BackPack* g = Graphic.get()) g->object().setActive(true);
}

void CarrierPack_Bag::onDisable() {
  if (BackPack* g = Graphic.get()) g->object().setActive(false);
}

void CarrierPack_Bag::collect() {
  if (BackPack* g = Graphic.get()) g->Collect();
}

void CarrierPack_Bag::PutFish(Item* target) {
  collect();
  if (target) target->object().setActive(false);  // back to its pool
}

Item* CarrierPack_Bag::GetFish(ItemType Type) {
  Item* fish = MakeFish(Type);
  // Runs whether or not a fish was made, so a null result still shakes the backpack.
  collect();
  return fish;
}

// ---- hold ----

void CarrierPack_Ship::PutFish(Item* target) {
  if (target) target->object().setActive(false);
}

}  // namespace tp
