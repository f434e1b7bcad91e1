/*
 * Keeps packed fish in one queue per kind and picks the tank's scale from a running slot index.
 * GetStorePos hands out a slot and advances CurrentIndex before the item arrives; PutFish then
 * records the item without touching the index, so each stored item needs one GetStorePos call
 * first. GetFish steps the index back and rechecks HasSpecial, which overrides slot position and
 * scale.
 */
#include "items/carrier_pack_tong.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "items/item.h"
#include "platform/scene/scene_object.h"

namespace tp {

void CarrierPack_tong::onStart() {
  PackedItems.clear();
  if ((LocalPoses.empty() || Size.size() < LocalPoses.size()) && !warned_) {
    warned_ = true;
    spdlog::warn(
        "tong pack '{}': {} slot positions and {} tank sizes; give LocalPoses at least one slot "
        "and Size one scale per slot (missing scales leave the tank as it is)",
        object().name(), LocalPoses.size(), Size.size());
  }
}

int CarrierPack_tong::clampedSlot() const {
  // Without slots lastSlot() is -1; the inner max keeps the upper bound at 0, as std::clamp is
  // undefined with crossed bounds. With three slots, indices 0 to 3 give 0, 1, 2, 2.
  return std::clamp(CurrentIndex, 0, std::max(lastSlot(), 0));
}

void CarrierPack_tong::scaleTank(float scale) {
  if (SceneObject* g = Graphic.get()) g->setLocalScale(Vec3(scale));
}

bool CarrierPack_tong::bigFishPacked() const {
  for (ItemType big : BigFish) {
    auto it = PackedItems.find(big);
    if (it == PackedItems.end()) continue;
    for (const Ref<Item>& f : it->second)
      if (f) return true;
  }
  return false;
}

Vec3 CarrierPack_tong::GetStorePos(ItemType Type) {
  if (std::find(BigFish.begin(), BigFish.end(), Type) != BigFish.end()) HasSpecial = true;
  const int a = clampedSlot();
  // Advances for big-tank items too, which balances the step back that GetFish takes for any
  // packed fish.
  ++CurrentIndex;
  if (HasSpecial) {
    scaleTank(SpecialTankSize);
    return SpecialTankPos;
  }
  if (a < static_cast<int>(Size.size())) scaleTank(Size[a]);
  return a <= lastSlot() ? LocalPoses[a] : Vec3(0);
}

void CarrierPack_tong::PutFish(Item* target) {
  if (!target) return;
  PackedItems[target->Type].push_back(target);
  // Fish sit in the folder above; they make themselves passive through their registered method.
  TypeRegistry::call(*target, "Neutralise");
}

Item* CarrierPack_tong::GetFish(ItemType Type) {
  Item* fish = nullptr;
  auto& packed = PackedItems[Type];
  while (!packed.empty() && !fish) {
    fish = packed.front().get();  // a fish destroyed meanwhile (scene teardown) is skipped
    packed.pop_front();
  }
  // A newly made fish never held a slot, so only a packed one lowers the index.
  if (fish)
    CurrentIndex = std::max(CurrentIndex - 1, 0);
  else
    fish = MakeFish(Type);
  if (!bigFishPacked()) HasSpecial = false;
  const int a = clampedSlot();
  if (HasSpecial)
    scaleTank(SpecialTankSize);
  else if (a < static_cast<int>(Size.size()))
    scaleTank(Size[a]);
  return fish;
}

}  // namespace tp
