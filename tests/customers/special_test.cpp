// Special customers on the real template: the quest they give (the first one 2 of each of three
// kinds, later ones a drawn total split three ways), the player bringing the fish, the shower of
// tips, and the stay that ends unpaid — also across a restart with the clock moved on.

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "core/item_type_data.h"
#include "core/level_load.h"
#include "core/timer.h"
#include "customers/customer_spawner.h"
#include "customers/customer_special.h"
#include "economy/resource_panel.h"
#include "fish/aquarium.h"
#include "items/carrier.h"
#include "items/carrier_pack.h"
#include "platform/physics/box_collider.h"
#include "platform/prefs/pref_codecs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/time/random.h"
#include "platform/time/wall_clock.h"
#include "spawner_scene.h"

namespace tp::test {

/// The player: a carrier whose hold makes the fish it hands out.
class QuestCarrier : public Carrier {
 public:
  bool IsPlayer() const override { return true; }
};

namespace {

constexpr const char* kQuestKey = "World_1SpecialCustomer_Quest";
constexpr const char* kStayKey = "World_1Timer_SpecialStay";
const ItemType kKinds[] = {ItemType::ClownFish, ItemType::SeaHorse, ItemType::Lobster, ItemType::Turtle};

class SpecialTest : public CustomersScene {
 protected:
  SpecialTest() {
    TypeRegistry::global().add<QuestCarrier>("QuestCarrier");
    WallClock::use(clock);
    Customer_Special::ResetCounts();
  }
  ~SpecialTest() override { Customer_Special::ResetCounts(); }

  /// The promenade with four unlocked tanks (one per kind of kKinds), its special customer's
  /// countdown run out (the first one's 7 s), so the special customer stands there.
  Customer_Special* open() {
    std::string error;
    EXPECT_TRUE(tw->loadSceneFile(TP_FIXTURES_DIR "/customers/special/special.json", &error)) << error;
    for (ItemType k : kKinds) {
      SceneObject* o = tw->createObject("Tank");
      o->setActive(false);  // never woken: only listed
      Aquarium* a = o->addComponent<Aquarium>();
      a->FishType = k;
      CustomerManager::Instance()->AllAquariums.push_back(a);
    }
    stepSeconds(8);
    return special();
  }
  Customer_Special* special() {
    for (Customer_Special* c : tw->findComponents<Customer_Special>())
      if (c->object().activeInHierarchy()) return c;
    return nullptr;
  }
  QuestCarrier* player(const std::map<ItemType, int>& load) {
    SceneObject* o = makeCarrier(Vec3(0, 0, 40));
    o->setActive(false);
    auto* c = o->addComponent<QuestCarrier>();
    c->CurrentPack = o->addComponent<CarrierPack_Ship>();
    c->InventoryCapacity = 50;
    o->setActive(true);
    for (auto [type, n] : load) c->AddToInventory(type, n);
    return c;
  }
  void walkTo(Carrier* c, const Vec3& at) {
    c->object().setPosition(at);
    stepSeconds(0.1f);
  }
  void stepSeconds(float s) { tw.step(static_cast<int>(s * 60 + 0.5f)); }
  int activeTips() {
    int n = 0;
    for (Tip* t : tw->findComponents<Tip>())
      if (t->object().activeInHierarchy()) ++n;
    return n;
  }
  /// Closes the game (a save, then the scene goes) and opens it again `seconds` later.
  Customer_Special* restartAfter(int64_t seconds) {
    LevelLoad::CallSave(false);
    CustomerManager::ResetCounters();
    clock->advance(seconds);
    return open();
  }

  std::shared_ptr<ManualWallClock> clock =
      std::make_shared<ManualWallClock>(*LocalDateTime::parse("2026-05-01 12:00:00"));
};

TEST_F(SpecialTest, QuestsAskThreeDifferentKindsAndSplitTheirTotal) {
  ItemTypeData& prices = *ItemTypeData::Shared();
  const std::vector<ItemType> kinds(std::begin(kKinds), std::end(kKinds));
  struct Case {
    int total;
    bool first;
  };
  for (const Case c : {Case{10, false}, Case{6, false}, Case{9, false}, Case{3, false}, Case{10, true}}) {
    for (int seed = 1; seed <= 40; ++seed) {
      Random::seed(static_cast<uint64_t>(seed));
      const Customer_Special::Quest q =
          Customer_Special::PopulateRequiredItems(kinds, c.total, c.first, prices);
      ASSERT_EQ(q.wanted.size(), 3u);
      std::set<ItemType> distinct;
      int sum = 0, value = 0;
      for (auto [kind, n] : q.wanted) {
        distinct.insert(kind);
        sum += n;
        value += n * prices.GetPrice(kind);
        EXPECT_GE(n, 1);
      }
      EXPECT_EQ(distinct.size(), 3u) << "three different kinds";
      EXPECT_EQ(q.reward, 3 * value) << "three times the fish's sale value";
      if (c.first) {
        for (auto [kind, n] : q.wanted) EXPECT_EQ(n, 2) << "the first quest ever asks 2 of each";
        continue;
      }
      EXPECT_EQ(sum, c.total) << "the third kind takes all that is left";
      const int first = q.wanted[0].second;
      const int second = q.wanted[1].second;
      if (c.total / 2 > 1)
        EXPECT_LT(first, c.total / 2) << "step 1 asks 1 to floor(total / 2) - 1";
      else
        EXPECT_EQ(first, 1);
      const int rest = c.total - first;
      if (rest / 2 > 1)
        EXPECT_LT(second, rest / 2);
      else
        EXPECT_EQ(second, 1);
    }
  }
}

TEST_F(SpecialTest, TheFirstQuestIsAnsweredWithFishAndPaidInTips) {
  Customer_Special* c = open();
  ASSERT_NE(c, nullptr) << "the first special customer comes 7 s into the visit";
  EXPECT_EQ(c->object().position(), Vec3(5, 0, -5)) << "at the special stand";
  ASSERT_EQ(c->Order.size(), 3u);
  std::map<ItemType, int> load;
  for (ItemType k : c->Order) {
    EXPECT_EQ(c->Wanted(k), 2);
    load[k] = 3;  // one more of each than it wants
  }
  EXPECT_TRUE(Prefs::hasKey(kQuestKey));
  EXPECT_TRUE(c->Panel->object().activeInHierarchy());
  const int reward = c->TotalMoney;
  EXPECT_GT(reward, 0);

  // Holding none of the wanted kinds gives the entry burst and nothing else.
  QuestCarrier* other = player({{ItemType::Crab, 4}});
  walkTo(other, c->object().position());
  stepSeconds(1);
  EXPECT_EQ(other->ItemCount(ItemType::Crab), 4);
  EXPECT_TRUE(c->Waiting());
  walkTo(other, Vec3(0, 0, 60));

  QuestCarrier* p = player(load);
  walkTo(p, c->object().position());
  stepSeconds(3);
  for (ItemType k : c->Order) EXPECT_EQ(p->ItemCount(k), 1) << "only what it asked for is taken";
  EXPECT_EQ(Customer_Special::ServedCount(), 1);
  EXPECT_FALSE(Customer_Special::IsFirstTime());
  EXPECT_EQ(Prefs::getInt("SpecialCustomer", -1), 0);
  EXPECT_FALSE(Prefs::hasKey(kQuestKey)) << "a fulfilled quest is not given again after a restart";
  EXPECT_FALSE(Prefs::hasKey(kStayKey));

  // 12 to 15 tips, each worth floor(reward / (n + 1)), then it is gone and the long countdown runs.
  walkTo(p, Vec3(0, 0, 60));
  stepSeconds(3);
  const int tips = activeTips();
  EXPECT_GE(tips, 12);
  EXPECT_LE(tips, 15);
  for (Tip* t : tw->findComponents<Tip>()) {
    if (t->object().activeInHierarchy()) {
      EXPECT_EQ(t->Value, reward / (tips + 1));
    }
  }
  EXPECT_EQ(special(), nullptr);
  CustomerSpawner* s = CustomerSpawner::Instance();
  EXPECT_FALSE(s->IsFirstSpecial);
  ASSERT_TRUE(s->SpecialTimer->Running());
  EXPECT_GT(s->SpecialTimer->Remaining.TotalSeconds(), 4 * 3600 - 15) << "the long countdown, just begun";
}

TEST_F(SpecialTest, LeavingTheZoneStopsTheTakingAndComingBackFinishesIt) {
  Customer_Special* c = open();
  ASSERT_NE(c, nullptr);
  std::map<ItemType, int> load;
  for (ItemType k : c->Order) load[k] = 2;
  QuestCarrier* p = player(load);
  walkTo(p, c->object().position());
  stepSeconds(0.2f);  // a fish or two on their way
  walkTo(p, Vec3(0, 0, 60));
  int held = 0;
  for (ItemType k : c->Order) held += p->ItemCount(k);
  EXPECT_GT(held, 0);
  EXPECT_LT(held, 6);
  stepSeconds(2);
  EXPECT_TRUE(c->Waiting()) << "fish already in the air land and count, the rest still wanted";
  int stillWanted = 0;
  for (ItemType k : c->Order) stillWanted += c->RequiredItems_UI[k];
  EXPECT_EQ(stillWanted, held);
  walkTo(p, c->object().position());
  stepSeconds(3);
  EXPECT_EQ(Customer_Special::ServedCount(), 1);
}

// A player who stays in the zone after handing over all it had, and then gets the rest of the
// order there (a catch, a worker's delivery), hands it over without walking out and back in.
TEST_F(SpecialTest, FishGotWhileStayingInTheZoneAreHandedOverToo) {
  Customer_Special* c = open();
  ASSERT_NE(c, nullptr);
  QuestCarrier* p = player({{c->Order[0], 2}});
  walkTo(p, c->object().position());
  stepSeconds(3);
  EXPECT_EQ(p->ItemCount(c->Order[0]), 0);
  EXPECT_TRUE(c->Waiting());
  for (size_t k = 1; k < c->Order.size(); ++k) p->AddToInventory(c->Order[k], 2);
  stepSeconds(3);
  EXPECT_EQ(Customer_Special::ServedCount(), 1) << "standing still in the zone the whole time";
}

// The stay goes on while the game is closed: back within it, the same customer stands there with
// what it still wants; back after it, it has gone unpaid and the next countdown has started.
TEST_F(SpecialTest, AnUnansweredQuestEndsOnItsStayAlsoAcrossARestart) {
  Customer_Special* c = open();
  ASSERT_NE(c, nullptr);
  const std::vector<ItemType> order = c->Order;
  const int reward = c->TotalMoney;
  QuestCarrier* p = player({{order[0], 1}});
  walkTo(p, c->object().position());
  stepSeconds(1);
  EXPECT_EQ(c->RequiredItems_UI[order[0]], 1);
  const int stay = c->StaySeconds;

  c = restartAfter(600);
  ASSERT_NE(c, nullptr) << "the quest is still standing";
  EXPECT_EQ(c->Order, order);
  EXPECT_EQ(c->TotalMoney, reward);
  EXPECT_EQ(c->Wanted(order[0]), 1) << "the fish brought before the restart still count";
  EXPECT_EQ(c->Wanted(order[1]), 2);
  const int64_t left = c->StayTimer->Remaining.TotalSeconds();
  EXPECT_LE(left, stay - 600);
  EXPECT_GE(left, stay - 600 - 12);  // the seconds played meanwhile

  c = restartAfter(stay);
  EXPECT_EQ(c, nullptr) << "its stay ran out while the game was closed";
  EXPECT_EQ(Customer_Special::LeftCount(), 1);
  EXPECT_EQ(Customer_Special::ServedCount(), 0);
  EXPECT_TRUE(Customer_Special::IsFirstTime()) << "nobody was served: the next quest is a first one";
  EXPECT_FALSE(Prefs::hasKey(kQuestKey));
  CustomerSpawner* s = CustomerSpawner::Instance();
  ASSERT_TRUE(s->SpecialTimer->Running());
  EXPECT_GT(s->SpecialTimer->Remaining.TotalSeconds(), 4 * 3600 - 15) << "the long countdown, just begun";
}

TEST_F(SpecialTest, TheStayRunsOutInPlayAndTheStandIsFreeAgain) {
  Customer_Special* c = open();
  ASSERT_NE(c, nullptr);
  c->StayTimer->Remaining = Countdown{0, 0, 2};
  stepSeconds(3);
  EXPECT_EQ(special(), nullptr);
  EXPECT_EQ(Customer_Special::LeftCount(), 1);
  EXPECT_EQ(activeTips(), 0) << "gone unpaid";
  EXPECT_FALSE(Prefs::hasKey(kStayKey));
}

// Saved with its last fish in the air (taken from the player, not yet landed): on the way back
// the quest is complete, so it pays at once rather than waiting for fish nobody holds any more.
TEST_F(SpecialTest, AQuestSavedWithEverythingBroughtPaysOnItsReturn) {
  const int v[] = {300, static_cast<int>(ItemType::ClownFish), 0, static_cast<int>(ItemType::SeaHorse),
                   0,   static_cast<int>(ItemType::Lobster),   0};
  setIntArray(Prefs::current(), kQuestKey, v);
  open();
  stepSeconds(2);
  EXPECT_EQ(Customer_Special::ServedCount(), 1);
  EXPECT_GE(activeTips(), 12);
  EXPECT_FALSE(Prefs::hasKey(kQuestKey));
}

TEST_F(SpecialTest, ADamagedSavedQuestGivesANewOne) {
  for (const char* bad : {"not base64!", "AQIAAAA=", ""}) {
    Prefs::setString(kQuestKey, bad);
    Customer_Special* c = open();
    ASSERT_NE(c, nullptr) << bad;
    EXPECT_EQ(c->Order.size(), 3u) << bad;
    EXPECT_EQ(getIntArray(Prefs::current(), kQuestKey).size(), 7u) << bad;
    c->object().setActive(false);
    Prefs::deleteKey(kQuestKey);
    Prefs::deleteKey(kStayKey);
    Prefs::deleteKey("World_1Timer_SpecialC");
    CustomerManager::ResetCounters();
  }
}

}  // namespace
}  // namespace tp::test
