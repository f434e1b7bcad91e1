// The tong tank: slots fill in order and the last one is reused, a big fish switches every later
// item to the big tank until no big fish is packed, and handing a fish out gives back the oldest
// packed one of its kind and frees a slot.

#include <gtest/gtest.h>

#include "core/core_module.h"
#include "hookable_double.h"
#include "items/carrier_module.h"
#include "items/carrier_pack_tong.h"
#include "platform/scene/type_registry.h"
#include "support/test_world.h"

namespace tp::test {
namespace {

class TongTest : public ::testing::Test {
 protected:
  TongTest() {
    resetCoreForNewRun();
    registerCoreTypes(TypeRegistry::global());
    registerCarrierTypes(TypeRegistry::global());
    TypeRegistry::global().add<TestFish>("TestFish");
    SceneObject* o = tw->createObject("Tong");
    tong = o->addComponent<CarrierPack_tong>();
    // Slots are paired by index: position (0, 0, 1) goes with size 1.0 and (0, 0, 2) with size
    // 1.5. The big tank's values match neither, so a wrong choice shows in both the position and
    // the scale.
    tong->LocalPoses = {Vec3(0, 0, 1), Vec3(0, 0, 2)};
    tong->Size = {1.0f, 1.5f};
    tong->SpecialTankSize = 3;
    tong->SpecialTankPos = Vec3(0, 5, 0);
    tong->BigFish = {ItemType::Whale};
    tong->Graphic = tw->createObject("Tank", o);
    tw.step();
  }
  ~TongTest() override { resetCoreForNewRun(); }
  float tank() const { return tong->Graphic->localScale().x; }
  // Packs without asking for a place, so a test has to call GetStorePos once per fish first. The
  // pointer is returned so that a hand-out can be checked by identity, not only by type.
  TestFish* packed(ItemType t) {
    TestFish* f = TestFish::Make(tw.world(), t, 0);
    tong->PutFish(f);
    return f;
  }

  TestWorld tw;
  CarrierPack_tong* tong = nullptr;
};

struct Slot {
  ItemType type;
  Vec3 pos;
  float tank;
};

TEST_F(TongTest, SlotsFillInOrderTheLastIsReusedABigFishTakesTheBigTank) {
  const std::vector<Slot> expected = {{ItemType::Koi, Vec3(0, 0, 1), 1.0f},
                                      {ItemType::Koi, Vec3(0, 0, 2), 1.5f},
                                      {ItemType::Cod, Vec3(0, 0, 2), 1.5f},
                                      {ItemType::Whale, Vec3(0, 5, 0), 3.0f},
                                      {ItemType::Koi, Vec3(0, 5, 0), 3.0f}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(tong->GetStorePos(expected[i].type), expected[i].pos) << "item " << i;
    EXPECT_FLOAT_EQ(tank(), expected[i].tank) << "item " << i;
  }
  // The index counts requests and does not stop at the two slots, so five requests give 5.
  EXPECT_EQ(tong->CurrentIndex, 5);
}

TEST_F(TongTest, HandingOutGivesTheOldestOfTheKindAndLeavesTheBigTankWithTheLastBigFish) {
  // Three requests bring the index to 3 and the Whale turns the big tank on; packing the fish
  // afterwards leaves the index alone.
  for (ItemType t : {ItemType::Koi, ItemType::Whale, ItemType::Koi}) tong->GetStorePos(t);
  TestFish* koi1 = packed(ItemType::Koi);
  TestFish* whale = packed(ItemType::Whale);
  TestFish* koi2 = packed(ItemType::Koi);

  EXPECT_EQ(tong->GetFish(ItemType::Koi), koi1);
  EXPECT_TRUE(tong->HasSpecial);
  EXPECT_EQ(tong->GetFish(ItemType::Whale), whale);
  EXPECT_FALSE(tong->HasSpecial) << "no big fish packed any more";
  // Three requests less two hand-outs leave 1. After a hand-out the tank has the size at the new
  // index: Size[1] = 1.5 here, then Size[0] = 1.0 once the index is 0.
  EXPECT_EQ(tong->CurrentIndex, 1);
  EXPECT_FLOAT_EQ(tank(), 1.5f) << "the tank shrinks back to the slot in use";
  EXPECT_EQ(tong->GetFish(ItemType::Koi), koi2);
  EXPECT_EQ(tong->CurrentIndex, 0);
  EXPECT_FLOAT_EQ(tank(), 1.0f);
  EXPECT_EQ(tong->GetStorePos(ItemType::Cod), Vec3(0, 0, 1)) << "freed slots are handed out again";
}

}  // namespace
}  // namespace tp::test
