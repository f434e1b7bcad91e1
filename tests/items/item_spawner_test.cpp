// Item spawners: the grid lays items in its lowest free cells at the cells' floor centres, frees a
// cell when its item is picked (a full grid says so once), grows its usable cells and keeps its
// count across a save and a reload; the free-point spawner never reuses a taken point; the throw
// starts items along its turned forward axis; the starting pile is laid out once ever, is a
// tutorial step, and a floor tile reveals its props as new or as owned.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "core/core_module.h"
#include "core/level_load.h"
#include "items/item.h"
#include "items/item_spawner_grid.h"
#include "items/item_spawner_pre_defined.h"
#include "items/item_spawner_throw.h"
#include "items/items_module.h"
#include "items/start_resource.h"
#include "items/tile.h"
#include "items/tile_prop.h"
#include "platform/anim/anim_module.h"
#include "platform/anim/clip_player.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_registry.h"
#include "support/test_world.h"

namespace tp::test {
namespace {

// Grids built with this guid in one world share a single saved count, so a test can destroy a grid
// and read its count back through a new one.
constexpr const char* kGridGuid = "9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d";

class ItemSpawnerTest : public ::testing::Test {
 protected:
  ItemSpawnerTest() {
    // The reset runs on entry and again on exit because WorldKey and the type registry outlive a
    // test. WorldKey is assigned after it, so nothing the reset does can replace the key that the
    // save tests look up.
    resetCoreForNewRun();
    registerItemsTypes(TypeRegistry::global());
    installPhysics(tw.world());
    installAnim(tw.world());
    LevelLoad::WorldKey = "World_2";
    // The template is a kinematic trigger with gravity off. The grid test expects its items to
    // stay kinematic, while the throw test expects a moving body, so that change must come from
    // the throw spawner.
    pebble_ = tw->assets().addTemplate(
        "Pebble", {{"name", "Pebble"},
                   {"components",
                    {{{"type", "SphereCollider"}, {"radius", 0.2}, {"isTrigger", true}},
                     {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                     {{"type", "Item"}, {"Type", "Crab"}, {"initialPoolSize", 2}}}}});
  }
  ~ItemSpawnerTest() override { resetCoreForNewRun(); }

  template <class S>
  S* spawner(const Vec3& at, const char* guid = nullptr) {
    // The place and the guid are set before the component is added, so the spawner never sits on
    // an object that still lacks them. With a null guid the object keeps whatever createObject
    // gave it.
    SceneObject* o = tw->createObject("Spawner");
    o->setPosition(at);
    if (guid) o->setGuid(guid);
    S* s = o->addComponent<S>();
    s->TargetItem = TemplateRef{pebble_, "Pebble"};
    return s;
  }
  /// A 2 x 1 x 2 grid of 1 m cells with its corner at the spawner, at (10, 0, 10).
  ItemSpawner_grid* grid(int usable = 4, const char* guid = kGridGuid) {
    auto* g = spawner<ItemSpawner_grid>(Vec3(10, 0, 10), guid);
    g->Cells = {2, 1, 2};
    // Despite its name the field holds a count, not a last index: 4 makes cells 0 to 3 usable and
    // 0 makes none usable.
    g->DefaultMaxIndex = usable;
    return g;
  }
  static void pick(Item* item) { item->Picked(); }

  TestWorld tw{TP_ASSETS_DIR};
  const Template* pebble_ = nullptr;
};

TEST_F(ItemSpawnerTest, AGridFillsItsLowestFreeCellsAtTheirFloorCentres) {
  ItemSpawner_grid* g = grid();
  g->Initiate();
  // Rows run along +x and then towards -z from the corner: cell i is centred at x = 10.5 + i % 2
  // and z = 9.5 - i / 2, so cell 3 lies at (11.5, 0, 8.5). The height stays at the floor, not at
  // half a cell.
  const Vec3 expected[] = {{10.5f, 0, 9.5f}, {11.5f, 0, 9.5f}, {10.5f, 0, 8.5f}, {11.5f, 0, 8.5f}};
  std::vector<Item*> items;
  for (const Vec3& at : expected) {
    Item* it = g->Spawn(false);
    ASSERT_NE(it, nullptr);
    EXPECT_NEAR(glm::distance(it->object().position(), at), 0.0f, 1e-5f);
    EXPECT_TRUE(it->rb->isKinematic());
    items.push_back(it);
  }
  EXPECT_FALSE(g->HasSpace());
  EXPECT_EQ(g->Spawn(false), nullptr) << "a full grid spawns nothing";

  // Picking the item of cell 0 of the full grid: OnFreeingUp once, and cell 0 is filled next.
  int freed = 0;
  Subscription sub = g->OnFreeingUp.subscribe([&freed] { ++freed; });
  pick(items[0]);
  EXPECT_EQ(freed, 1);
  // Cell 0 is already free here, so this pick does not end a full state and must stay silent.
  pick(items[2]);
  EXPECT_EQ(freed, 1) << "only a full grid reports the first free cell";
  // Cells 1 and 3 are still taken, so the next two spawns must land in 0 and then in 2.
  Item* again = g->Spawn(false);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->OrderIndex, 0);
  EXPECT_EQ(g->Spawn(false)->OrderIndex, 2);
}

TEST_F(ItemSpawnerTest, UsableCellsGrowUpToTheGridAndNeverShrink) {
  struct Case {
    int first, then;
    int usable;
  };
  // In turn: growth from 1 to 3, a smaller request that leaves 3 in place, a request for 9 capped
  // at the 2 * 1 * 2 = 4 cells, and a grid with no usable cell, whose first Spawn already returns
  // null.
  const Case cases[] = {{1, 3, 3}, {3, 1, 3}, {2, 9, 4}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.then));
    ItemSpawner_grid* g = grid(c.first, nullptr);
    g->Initiate();
    g->SetMaxIndex(c.then);
    EXPECT_EQ(g->GetMaxIndex(), c.usable);
    int made = 0;
    while (g->Spawn(false)) ++made;
    EXPECT_EQ(made, c.usable);
    // A set drops repeated indices, so two items in one cell would make it smaller than the number
    // spawned. Items are filtered by parent, which keeps those that do not hang under this grid
    // out of the count.
    std::set<int> cells;
    for (Item* it : tw->findComponents<Item>())
      if (it->object().parent() == &g->object()) cells.insert(it->OrderIndex);
    EXPECT_EQ(static_cast<int>(cells.size()), c.usable) << "never two items in one cell";
    // Each case removes its grid and runs a frame before the next one is built in the same spot.
    g->object().destroy();
    tw.step();
  }
}

TEST_F(ItemSpawnerTest, AGridKeepsItsCountAcrossASaveAndRestoresItOnce) {
  ItemSpawner_grid* g = grid();
  g->Initiate();
  Item* a = g->Spawn(false);
  g->Spawn(false);
  g->Spawn(false);
  pick(a);  // cell 0 free, cells 1 and 2 taken
  LevelLoad::CallSave(false);
  // The key is the world key followed directly by the guid. The default of -1 tells a missing
  // entry from a saved count of 0.
  EXPECT_EQ(Prefs::getInt(std::string("World_2") + kGridGuid, -1), 2);

  g->object().destroy();
  tw.step();
  // The same guid and world key lead the new grid to the saved 2. Only the number is kept, not
  // which cells were taken, so items from cells 1 and 2 come back in 0 and 1.
  ItemSpawner_grid* back = grid();
  back->Initiate();
  EXPECT_EQ(back->OccupiedCount(), 2);
  back->Initiate();
  EXPECT_EQ(back->OccupiedCount(), 2) << "a second Initiate brings nothing back twice";
  std::set<int> cells;
  for (Item* it : tw->findComponents<Item>())
    if (it->object().parent() == &back->object()) cells.insert(it->OrderIndex);
  EXPECT_EQ(cells, (std::set<int>{0, 1})) << "restored into the lowest cells";

  // Another world's grid with the same object keeps its own count.
  LevelLoad::WorldKey = "World_3";
  // Only the world part of the key differs now, which is enough for this grid to find no saved
  // count and start empty.
  ItemSpawner_grid* other = grid();
  other->Initiate();
  EXPECT_EQ(other->OccupiedCount(), 0);
}

TEST_F(ItemSpawnerTest, FreePointsAreUsedOnceUntilGivenBack) {
  auto* s = spawner<ItemSpawner_PreDefined>(Vec3(0));
  std::vector<SceneObject*> points;
  for (int i = 0; i < 3; ++i) {
    SceneObject* p = tw->createObject("Point");
    p->setPosition(Vec3(static_cast<float>(i) * 5, 0, 0));
    s->AddPoint(p);
    points.push_back(p);
  }
  std::set<SceneObject*> used;
  for (int i = 0; i < 3; ++i) {
    Item* it = s->Spawn(false);
    ASSERT_NE(it, nullptr);
    // The item becomes a child of its point with no offset, so its parent tells which point was
    // used.
    EXPECT_EQ(it->object().localPosition(), Vec3(0));
    used.insert(it->object().parent());
  }
  // Comparing sets leaves the order of choice open: the three points must all be used, in whatever
  // order.
  EXPECT_EQ(used, (std::set<SceneObject*>(points.begin(), points.end())));
  EXPECT_FALSE(s->HasSpace());
  EXPECT_EQ(s->Spawn(false), nullptr);
  // The caller gives the point back while its item is still there. It is then the only free point,
  // which makes the next choice certain.
  s->AddPoint(points[1]);
  Item* last = s->Spawn(false);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->object().parent(), points[1]);
}

TEST_F(ItemSpawnerTest, AThrowLeavesAlongTheForwardAxisTurnedAboutTheRightAxis) {
  struct Case {
    float yaw, angle;
    Vec3 direction;
  };
  // Each component of a unit vector at 45 degrees, about 0.707.
  const float h = std::sqrt(0.5f);
  // A negative angle tilts the throw up and a positive one down, so 90 points straight down. Yaw
  // turns the tilt axis as well: at yaw 90 forward is +x, and -45 lifts it to (h, h, 0).
  const Case cases[] = {
      {0, 0, {0, 0, 1}}, {0, -45, {0, h, h}}, {0, 90, {0, -1, 0}}, {90, -45, {h, h, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("yaw " + std::to_string(c.yaw) + " angle " + std::to_string(c.angle));
    auto* s = spawner<ItemSpawner_Throw>(Vec3(1, 2, 3));
    s->object().setRotation(glm::angleAxis(glm::radians(c.yaw), Vec3(0, 1, 0)));
    s->Force = 4;
    s->Angle = c.angle;
    Item* it = s->Spawn(false);
    ASSERT_NE(it, nullptr);
    EXPECT_NEAR(glm::distance(it->object().position(), Vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_FALSE(it->rb->isKinematic());
    EXPECT_TRUE(it->Col->enabled());
    // Force is taken as the starting speed: 4 at -45 degrees gives about (0, 2.83, 2.83). It is
    // read before any frame runs, so gravity has had no time to change it.
    EXPECT_NEAR(glm::distance(it->rb->velocity(), c.direction * 4.0f), 0.0f, 1e-4f);
  }
}

TEST_F(ItemSpawnerTest, AStartingPileIsLaidOutOnceEverAndItsFirstPickCompletesTheStep) {
  constexpr const char* kPile = "1b2c3d4e-5f60-4718-9a2b-3c4d5e6f7a8b";
  // Each pile gets the same guid, so a rebuilt one finds what the previous one saved. Its 3 * 1 *
  // 2 = 6 cells leave one spare beside the 5 items.
  auto makePile = [&] {
    auto* p = spawner<StartResource>(Vec3(0), kPile);
    p->Cells = {3, 1, 2};
    p->SpawnCount = 5;
    return p;
  };
  StartResource* pile = makePile();
  tw.step();
  int done = 0;
  Subscription sub = pile->OnTutorialComplete().subscribe([&done] { ++done; });
  pile->Activate();
  EXPECT_EQ(pile->OccupiedCount(), 5);
  EXPECT_TRUE(pile->HasSpawned());
  std::vector<Item*> items;
  for (Item* it : tw->findComponents<Item>())
    if (it->object().parent() == &pile->object()) items.push_back(it);
  ASSERT_EQ(items.size(), 5u);
  pick(items[0]);
  EXPECT_EQ(done, 1);

  // A restart before any save lays the pile out again: nothing was kept, so nothing is lost.
  EXPECT_EQ(Prefs::getInt(std::string(kPile) + "_StartResource", 0), 0);
  pile->object().destroy();
  tw.step();
  pile = makePile();
  tw.step();
  pile->Activate();
  EXPECT_EQ(pile->OccupiedCount(), 5);
  // One pick leaves 4 items, and the save then stores that count together with the flag.
  pick(tw->findComponents<Item>().front());
  LevelLoad::CallSave(false);
  EXPECT_EQ(Prefs::getInt(std::string(kPile) + "_StartResource", 0), 1);

  // After a save the next start keeps only what the grid saved, whatever the pile's size.
  pile->object().destroy();
  tw.step();
  pile = makePile();
  tw.step();
  pile->Activate();
  // The flag is now 1, so SpawnCount is not applied and the 4 saved items are all that return.
  EXPECT_EQ(pile->OccupiedCount(), 4);
  // Debug lays it out at every start.
  pile->object().destroy();
  tw.step();
  pile = makePile();
  // Debug has to be set before the frame, because that frame alone lays the pile out, with no call
  // to Activate. The total ends at 5, not at 4 + 5.
  pile->Debug = true;
  tw.step();
  EXPECT_EQ(pile->OccupiedCount(), 5) << "restored 4, then the pile on top where there is room";
}

TEST_F(ItemSpawnerTest, ATargetedPilePointsAtItsMiddle) {
  auto* pile = spawner<StartResource>(Vec3(2, 0, 2));
  pile->Cells = {4, 1, 2};
  pile->Size = Vec3(0.5f, 1, 1);
  int started = 0;
  Subscription sub = pile->OnTutorialStart().subscribe([&started] { ++started; });
  pile->OnTutorialTargeted();
  EXPECT_EQ(started, 1);
  // Four cells of 0.5 by two of 1 cover 2 by 2 from the corner (2, 0, 2) towards +x and -z, so the
  // middle is (3, 0, 1). The pointer area is one wider than that on each axis.
  EXPECT_NEAR(glm::distance(pile->BasePoint(), Vec3(3, 0, 1)), 0.0f, 1e-5f);
  EXPECT_EQ(pile->PointerAreaSize(), Vec2(3, 3));
  EXPECT_EQ(pile->Type(), TutorialType::Full);
}

TEST_F(ItemSpawnerTest, ATileRevealsItsPropsAsNewWhenBoughtAndAsOwnedAtLoad) {
  struct Case {
    const char* name;
    bool bought;  // else restored at load
    bool popped;
  };
  for (const Case c : {Case{"bought", true, true}, Case{"restored", false, false}}) {
    SCOPED_TRACE(c.name);
    SceneObject* t = tw->createObject("Tile");
    Tile* tile = t->addComponent<Tile>();
    SceneObject* bench = tw->createObject("Bench", t);
    auto* anim = bench->addComponent<ClipPlayer>();
    anim->defaultClip = "PopIn";
    // With no automatic start, a playing PopIn can only come from the way the tile revealed the
    // prop.
    anim->playOnStart = false;
    TileProp* prop = bench->addComponent<TileProp>();
    prop->AppearAnim = anim;
    bench->setActive(false);
    tile->TileItems.emplace_back(prop);
    tile->Unlock(false);
    EXPECT_FALSE(t->activeSelf());
    if (c.bought) {
      tile->JustUnlocked();
      EXPECT_TRUE(t->activeSelf());
      EXPECT_FALSE(bench->activeSelf()) << "the props wait for the build clips";
      // The delay in seconds becomes frames at 60 a second. The two extra frames cover the
      // fraction lost in the cast and the frame on which the props appear.
      tw.step(static_cast<int>(Tile::TileAnimDelay * 60) + 2);
    } else {
      // No frame follows this call, so an owned tile must show its props at once.
      tile->Unlock(true);
    }
    // This needs both the tile and the bench to be active, so a prop switched on under a hidden
    // tile would fail.
    EXPECT_TRUE(bench->activeInHierarchy());
    EXPECT_EQ(anim->isPlaying("PopIn"), c.popped);
  }
}

}  // namespace
}  // namespace tp::test
