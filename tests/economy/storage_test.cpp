// Storages: the saved record per kind, handing fish to the player (as many as fit; golden fish all
// of them, sold into the wallet), pouring from workers up to the space, the capacity following its
// upgrade, and damaged records.
#include "economy/storage.h"

#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "storage_scene.h"
#include "ui/text_panel.h"

namespace tp::test {
namespace {

using StorageTest = StorageScene;

TEST_F(StorageTest, TheRecordCountsKindsInFirstOccurrenceOrderAndComesBackOnTheNextStart) {
  Storage* s = storage(StorageType::Worker);
  s->SaveData();
  EXPECT_EQ(saved(), R"({"m_keys":[],"m_values":[]})") << "an empty storage saves both arrays empty";

  fill(s, ItemType::ClownFish, 2);
  fill(s, ItemType::SeaHorse, 2);
  fill(s, ItemType::ClownFish, 1);
  s->SaveData();
  EXPECT_EQ(saved(), R"({"m_keys":[4,6],"m_values":[3,2]})");

  // The save broadcast writes it too; the next start makes the fish again, in the tank.
  fill(s, ItemType::Turtle, 1);
  LevelLoad::OnSaveData();
  const std::string record = saved();
  EXPECT_EQ(record, R"({"m_keys":[4,6,10],"m_values":[3,2,1]})");
  world().destroy(&s->object());
  tw.step();

  Storage* again = storage(StorageType::Worker, record.c_str());
  EXPECT_EQ(again->FishCount(), 6);
  EXPECT_EQ(again->CountOf(ItemType::ClownFish), 3);
  EXPECT_EQ(again->CountOf(ItemType::SeaHorse), 2);
  EXPECT_EQ(again->CountOf(ItemType::Turtle), 1);
  for (const Ref<Fish>& f : again->CurrentFishs) {
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Tank.get(), again->Tank.get());
    EXPECT_FALSE(f->Col->enabled()) << "a stored fish cannot be caught";
  }
}

TEST_F(StorageTest, TheLoadedContentIsNotCutToTheCapacity) {
  ShopButton_WSCapacity::Capacity = 4;
  Storage* s = storage(StorageType::Worker, R"({"m_keys":[4],"m_values":[7]})");
  EXPECT_EQ(s->FishCount(), 7);
  EXPECT_EQ(s->Space(), -3);
  EXPECT_TRUE(s->IsFilled());
}

TEST_F(StorageTest, ThePlayerGetsAsManyFishAsTheBagHoldsOnePerDepleteRate) {
  struct Case {
    int held, free, given;
  } cases[] = {{4, 2, 2}, {3, 10, 3}, {5, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "held " << c.held << " free " << c.free);
    Storage* s = storage(StorageType::Worker, nullptr, 0.2f);
    fill(s, ItemType::ClownFish, c.held);
    StorageCarrier* p = carrier(true, 10, {{ItemType::Turtle, 10 - c.free}});
    enter(s, p);
    EXPECT_EQ(s->FishCount(), c.held - std::min(1, c.given)) << "the first fish leaves at once";
    tw.step(3);
    enter(s, p);  // a second entry while giving starts nothing more
    tw.step(120);
    EXPECT_FALSE(s->Giving());
    EXPECT_EQ(s->FishCount(), c.held - c.given);
    EXPECT_EQ(p->ItemCount(ItemType::ClownFish), c.given);
    EXPECT_EQ(p->FreeSpace(), c.free - c.given);
    world().destroy(&s->object());
    world().destroy(&p->object());
    tw.step();
  }
}

TEST_F(StorageTest, ABagThatFillsMeanwhileKeepsTheNextFishInTheStorage) {
  Storage* s = storage(StorageType::Worker, nullptr, 0.2f);
  fill(s, ItemType::ClownFish, 4);
  StorageCarrier* p = carrier(true, 5, {{ItemType::Turtle, 1}});
  enter(s, p);  // room for 4 at the start
  tw.step(2);
  p->AddToInventory(ItemType::Turtle, 2);  // caught on the way: room for 1 more
  tw.step(120);
  EXPECT_EQ(p->ItemCount(ItemType::ClownFish), 2);
  EXPECT_EQ(s->FishCount(), 2);
  EXPECT_EQ(p->FreeSpace(), 0);
}

TEST_F(StorageTest, ThirtyGoldenFishAllGoToAFullBagAndSellIntoTheWallet) {
  ShopButton_NSCapacity::Capacity = 40;
  LevelLoad::CurrentLevel = 3;  // worth 90 + 10 x 3 each
  Storage* s = storage(StorageType::Net, nullptr, 0.05f);
  fill(s, ItemType::GoldenFish, 30);
  StorageCarrier* p = carrier(true, 5, {{ItemType::ClownFish, 5}});
  const Money before = wallet().GetAmount(ItemType::Cash);
  enter(s, p);
  tw.step(2);
  // Fish on their way and cash in the air are still the storage's when a save comes now.
  s->SaveData();
  EXPECT_EQ(saved(), R"({"m_keys":[36],"m_values":[30]})");
  tw.step(600);
  EXPECT_EQ(s->FishCount(), 0);
  EXPECT_EQ(p->FreeSpace(), 0) << "golden fish take no place in the bag";
  EXPECT_EQ(wallet().GetAmount(ItemType::Cash), before + 30 * 120);
  s->SaveData();
  EXPECT_EQ(saved(), R"({"m_keys":[],"m_values":[]})") << "every fish is in the wallet now";
}

TEST_F(StorageTest, AWorkerPoursKindByKindUpToTheSpaceAndOnlyWhereWorkersMayPour) {
  ShopButton_WSCapacity::Capacity = 5;
  Storage* s = storage(StorageType::Worker, nullptr, 0.1f);
  fill(s, ItemType::ClownFish, 2);
  // The carrier lists its kinds by number: clown fish (4) before turtles (10).
  StorageCarrier* w = carrier(false, 20, {{ItemType::Turtle, 2}, {ItemType::ClownFish, 4}});
  Device::reset();
  enter(s, w);
  tw.step(120);
  EXPECT_FALSE(s->Collecting());
  EXPECT_EQ(s->CountOf(ItemType::ClownFish), 5);
  EXPECT_EQ(s->CountOf(ItemType::Turtle), 0) << "the first kind took the last places";
  EXPECT_EQ(w->ItemCount(ItemType::ClownFish), 1);
  EXPECT_EQ(w->ItemCount(ItemType::Turtle), 2);
  EXPECT_EQ(Device::vibrations().size(), 3u);
  for (const Ref<Fish>& f : s->CurrentFishs) {
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->CanMove) << "every poured fish landed and swims";
    // in the storage's water: a fish turning back at the glass may be a hand's width past it
    EXPECT_EQ(f->Tank.get(), s->Tank.get());
    const Vec3 at = f->object().position();
    const Vec3 centre = s->Tank->object().position();
    EXPECT_TRUE(s->Tank->IsInTank(at) || glm::distance(Vec2(at.x, at.z), Vec2(centre.x, centre.z)) < 2.0f)
        << "swims in the storage, at (" << at.x << ", " << at.z << ")";
  }
  // A full storage takes nothing; a player storage takes nothing from workers.
  enter(s, w);
  tw.step(30);
  EXPECT_EQ(w->ItemCount(ItemType::ClownFish), 1);

  Storage* net = storage(StorageType::Net, nullptr, 0.1f, false);
  enter(net, w);
  tw.step(30);
  EXPECT_EQ(net->FishCount(), 0);
}

TEST_F(StorageTest, TheCapacityFollowsItsUpgradeAtOnceAndTheDisplayWithIt) {
  Storage* s = storage(StorageType::Net);
  SceneObject* label = world().createObject("Count", &s->object());
  world().createObject("Text", label)->addComponent<Text>();
  s->textPanel = label->addComponent<TextPanel>();
  fill(s, ItemType::GoldenFish, 20);
  EXPECT_TRUE(s->IsFilled());
  EXPECT_EQ(s->textPanel->text()->text, TextPanel::Maxed);

  ShopButton_NSCapacity button;
  button.Costs = {0, 100};
  button.CapacityLevels = {20, 30};
  button.Buy();
  EXPECT_EQ(s->Capacity(), 30);
  EXPECT_EQ(s->Space(), 10);
  EXPECT_EQ(s->textPanel->text()->text, "20/30");

  ShopButton_WSCapacity::OnCapacityIncrease(99);  // the other upgrade is not this storage's
  EXPECT_EQ(s->Capacity(), 30);
}

TEST_F(StorageTest, ASwitchedOffStorageKeepsItsFishAndShowsThemAgain) {
  Storage* s = storage(StorageType::Worker);
  fill(s, ItemType::ClownFish, 2);
  fill(s, ItemType::Turtle, 1);
  s->object().setActive(false);
  s->SaveData();
  EXPECT_EQ(saved(), R"({"m_keys":[4,10],"m_values":[2,1]})");
  s->object().setActive(true);
  EXPECT_EQ(s->FishCount(), 3);
  EXPECT_EQ(s->CurrentFishs.size(), 3u);
  for (const Ref<Fish>& f : s->CurrentFishs) EXPECT_TRUE(f && f->object().activeInHierarchy());
}

TEST_F(StorageTest, ADamagedRecordIsReadAsFarAsItMakesSenseAndNeverCrashes) {
  struct Case {
    const char* text;
    int count;            // fish held after loading
    const char* resaved;  // what the next save writes
  } cases[] = {
      {"not json at all", 0, R"({"m_keys":[],"m_values":[]})"},
      {R"({"m_keys":[4]})", 0, R"({"m_keys":[],"m_values":[]})"},
      {R"({"m_keys":[4,6],"m_values":[2]})", 2, R"({"m_keys":[4],"m_values":[2]})"},
      {R"({"m_keys":[4,6],"m_values":[-3,0]})", 0, R"({"m_keys":[],"m_values":[]})"},
      {R"({"m_keys":["4"],"m_values":[1]})", 0, R"({"m_keys":[],"m_values":[]})"},
      // A kind this build cannot show stays in the books, and in the next save.
      {R"({"m_keys":[4,999],"m_values":[1,3]})", 4, R"({"m_keys":[4,999],"m_values":[1,3]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Storage* s = storage(StorageType::Worker, c.text);
    EXPECT_EQ(s->FishCount(), c.count);
    s->SaveData();
    EXPECT_EQ(saved(), c.resaved);
    world().destroy(&s->object());
    tw.step();
  }
}

TEST_F(StorageTest, WorkersStandAtOneOfTheAuthoredPlaces) {
  Storage* s = storage(StorageType::Worker);
  EXPECT_EQ(s->GetStandPos(), s->object().position()) << "no places: the storage itself";
  s->object().setPosition(Vec3(10, 0, 0));
  s->StandPos = {Vec3(1, 0, 0), Vec3(0, 0, 2)};
  bool seen[2] = {false, false};
  for (int i = 0; i < 50; ++i) {
    const Vec3 p = s->GetStandPos();
    if (p == Vec3(11, 0, 0))
      seen[0] = true;
    else if (p == Vec3(10, 0, 2))
      seen[1] = true;
    else
      ADD_FAILURE() << "not an authored place";
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

}  // namespace
}  // namespace tp::test
