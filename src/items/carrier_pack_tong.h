#pragma once
// CarrierPack_tong: the see-through tank the player carries during the tong offer. It keeps the
// caught fish visible in numbered slots (LocalPoses), growing the tank (Graphic) to the size of the
// slots in use; one big fish switches it to the big tank, and every later item goes there too until
// no big fish is packed. The tong owns the packed fish objects; the carrier owns the counts.
//
// Slots fill in order and the last slot is reused once all are taken (fish then overlap there).

#include <deque>
#include <map>
#include <vector>

#include "items/carrier_pack.h"
#include "platform/scene/type_registry.h"

namespace tp {

class CarrierPack_tong : public CarrierPack {
 public:
  // ---- authored ----
  std::vector<Vec3> LocalPoses;   ///< slot positions in the pack, metres; at least one
  std::vector<float> Size;        ///< tank scale while slot i is the last in use; as long as LocalPoses
  Ref<SceneObject> Graphic;       ///< the tank, scaled uniformly
  float SpecialTankSize = 1;      ///< tank scale with a big fish inside
  Vec3 SpecialTankPos{0};         ///< where items fly while a big fish is packed
  std::vector<ItemType> BigFish;  ///< kinds that need the big tank

  // ---- state ----
  bool HasSpecial = false;                                ///< a big fish is packed
  int CurrentIndex = 0;                                   ///< slots handed out
  std::map<ItemType, std::deque<Ref<Item>>> PackedItems;  ///< packed fish per kind, oldest first

  static void describe(Schema<CarrierPack_tong>& s) {
    describePack(s);
    s.field("LocalPoses", &CarrierPack_tong::LocalPoses)
        .field("Size", &CarrierPack_tong::Size)
        .field("Graphic", &CarrierPack_tong::Graphic)
        .field("SpecialTankSize", &CarrierPack_tong::SpecialTankSize)
        .field("SpecialTankPos", &CarrierPack_tong::SpecialTankPos)
        .field("BigFish", &CarrierPack_tong::BigFish);
  }

  void PutFish(Item* target) override;
  Item* GetFish(ItemType Type) override;
  Vec3 GetStorePos(ItemType Type) override;

  void onStart() override;

 private:
  int lastSlot() const { return static_cast<int>(LocalPoses.size()) - 1; }
  int clampedSlot() const;
  void scaleTank(float scale);
  bool bigFishPacked() const;
  bool warned_ = false;
};

}  // namespace tp
