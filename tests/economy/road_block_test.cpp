// Road blocks: a barrier that stays while the player's fishing level is below its MinLevel, tested
// once at start; while it stands, a carrier touching it sees the locked notice with the level.

#include <string>

#include "economy/road_block.h"
#include "economy_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_module.h"
#include "platform/render/render_module.h"
#include "platform/render/world_label.h"
#include "ui/animation_player.h"

namespace tp::test {
namespace {

class RoadBlockTest : public EconomyTest {
 protected:
  RoadBlockTest() {
    registerRenderTypes(TypeRegistry::global());
    registerPhysicsTypes(TypeRegistry::global());
    installPhysics(tw.world());
  }
  RoadBlock& block(int minLevel) {
    SceneObject* o = tw->createObject("Block");
    RoadBlock* b = o->addComponent<RoadBlock>();
    b->MinLevel = minLevel;
    SceneObject* notice = tw->createObject("Notice", o);
    b->LockNotif = notice->addComponent<AnimationPlayer>();
    notice->setActive(false);  // a notice is authored hidden
    b->Lock_txt = tw->createObject("Level", o)->addComponent<WorldLabel>();
    return *b;
  }
  Collider& body(const char* tag) {
    SceneObject* o = tw->createObject("Body");
    o->setTag(tag);
    return *o->addComponent<BoxCollider>();
  }
};

TEST_F(RoadBlockTest, StandsBelowItsLevelShowingItAndShowsTheNoticeToCarriersOnly) {
  struct Case {
    int level;
    bool stands;
  };
  for (const Case c : {Case{2, true}, Case{3, false}, Case{9, false}, Case{0, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    attachPlayer(c.level);
    RoadBlock& b = block(3);
    tw.step();
    EXPECT_EQ(b.IsLocked(), c.stands);
    EXPECT_EQ(b.object().activeSelf(), c.stands);
    if (!c.stands) continue;
    EXPECT_EQ(b.Lock_txt->text, "3");
    b.onTriggerEnter(body("Untagged"));
    EXPECT_FALSE(b.LockNotif->IsActive()) << "only a carrier sees the notice";
    Collider& carrier = body("Carrier");
    b.onTriggerEnter(carrier);
    EXPECT_TRUE(b.LockNotif->IsActive());
    b.onTriggerExit(carrier);
    EXPECT_FALSE(b.LockNotif->IsActive());
  }
}

TEST_F(RoadBlockTest, ALevelReachedDuringPlayOpensTheBlockOnlyAtTheNextLoad) {
  attachPlayer(2);
  RoadBlock& b = block(3);
  tw.step();
  player->Level = 3;
  tw.step(60);
  EXPECT_TRUE(b.object().activeSelf());
  RoadBlock& next = block(3);  // the next load's block
  tw.step();
  EXPECT_FALSE(next.object().activeSelf());
}

}  // namespace
}  // namespace tp::test
