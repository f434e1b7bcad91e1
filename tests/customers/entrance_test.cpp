// The entrance helpers: the glowing stand zone and the big aquarium's visit counter.

#include <string>
#include <vector>

#include "customers/entrance_event.h"
#include "customers/entrance_zone.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/particle_system.h"
#include "spawner_scene.h"

namespace tp::test {

/// Records what the zone's authored reactions were handed.
class EntranceProbe : public Component {
 public:
  // Entries read "enter Name" or "exit Name" in the order the calls came, so one vector comparison
  // checks who was reported, how often and in what sequence.
  std::vector<std::string> calls;
  static void describe(Schema<EntranceProbe>& s) {
    s.method("Entered", &EntranceProbe::Entered);
    s.method("Left", &EntranceProbe::Left);
  }
  void Entered(Collider& other) { calls.push_back("enter " + other.object().name()); }
  void Left(Collider& other) { calls.push_back("exit " + other.object().name()); }
};

namespace {

class EntranceTest : public CustomersScene {
 protected:
  // The base class has already built the world by now, but no scene is loaded yet, so the type
  // name is known when a test loads a file that uses it.
  EntranceTest() { TypeRegistry::global().add<EntranceProbe>("EntranceProbe"); }
  template <class T>
  T* find(const char* name) {
    // The first component whose object has this name wins. A missing name records a failure
    // without stopping the test, so callers must check for null before using the result.
    for (T* c : tw->findComponents<T>())
      if (c->object().name() == name) return c;
    ADD_FAILURE() << "no " << name;
    return nullptr;
  }
};

TEST_F(EntranceTest, ZoneRelaysCarriersOnlyAndPlaysItsBurst) {
  load("entrances.json");
  EntranceZone* zone = tw->findComponent<EntranceZone>();
  EntranceProbe* probe = tw->findComponent<EntranceProbe>();
  ASSERT_TRUE(zone && probe);
  // Apart from where it starts, this body differs from the real carrier in its tag alone:
  // makeCarrier names both objects "Carrier" and gives them the same layer and collider.
  SceneObject* stranger = makeCarrier(Vec3(0, 0, 8), "Untagged");
  SceneObject* carrier = makeCarrier(Vec3(0, 0, -8));
  stranger->setPosition(Vec3(0, 0.5f, 0));
  tw.step(3);
  EXPECT_TRUE(probe->calls.empty()) << "only carriers count";
  EXPECT_FALSE(zone->EnterPs->isPlaying());

  carrier->setPosition(Vec3(0, 0.5f, 0));
  tw.step(3);
  // The stranger is still standing in the zone here, so a single entry also shows that it was not
  // reported alongside the carrier.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"enter Carrier"}));
  EXPECT_TRUE(zone->EnterPs->isPlaying());
  carrier->setPosition(Vec3(0, 0, -8));
  stranger->setPosition(Vec3(0, 0, 8));
  tw.step(3);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"enter Carrier", "exit Carrier"}));
}

TEST_F(EntranceTest, ActivateSwitchesTheGlowWithItsChildrenAndTheZone) {
  load("entrances.json");
  EntranceZone* zone = tw->findComponent<EntranceZone>();
  ParticleSystem* sparks = find<ParticleSystem>("Sparks");
  ASSERT_TRUE(zone && sparks);
  EXPECT_EQ(zone->col.get(), zone->object().getComponent<Collider>())
      << "defaults to the zone's own collider";

  zone->ActivatePs(true);
  EXPECT_TRUE(zone->MainPs->isPlaying());
  EXPECT_TRUE(sparks->isPlaying());
  EXPECT_TRUE(zone->col->enabled()) << "ActivatePs leaves the zone as it is";

  zone->Activate(false);
  EXPECT_FALSE(zone->MainPs->isPlaying());
  EXPECT_FALSE(sparks->isPlaying());
  EXPECT_FALSE(zone->col->enabled());
  // The body is put straight into the switched-off zone and stays there, so the later
  // Activate(true) has to report it without any new movement.
  makeCarrier(Vec3(0, 0.5f, 0));
  tw.step(3);
  EXPECT_TRUE(tw->findComponent<EntranceProbe>()->calls.empty()) << "a switched-off zone reports nobody";

  zone->Activate(true);
  tw.step(3);
  EXPECT_TRUE(zone->MainPs->isPlaying());
  EXPECT_EQ(tw->findComponent<EntranceProbe>()->calls.size(), 1u);
}

TEST_F(EntranceTest, EntranceCountsVisitsOncePerIntervalAndKeepsTheCount) {
  // This must come before load, because the door is expected to hold the stored 3 right after
  // loading, before any step.
  Prefs::setInt("EntranceNum", 3);  // an earlier session's visits
  load("entrances.json");
  EntranceEvent* door = tw->findComponent<EntranceEvent>();
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->EntranceNum, 3);
  SceneObject* carrier = makeCarrier(Vec3(10, 0.5f, 0));
  tw.step(3);
  EXPECT_EQ(door->EntranceNum, 4);
  ASSERT_EQ(analytics->Events().size(), 1u);
  const AnalyticsEvent& e = analytics->Events()[0];
  EXPECT_EQ(e.kind, AnalyticsEvent::Kind::Progression);
  EXPECT_EQ(e.status, 2) << "complete";
  EXPECT_EQ(e.names, (std::vector<std::string>{"BigAquarium_Entrance"}));
  EXPECT_EQ(e.score, 4);
  EXPECT_FALSE(door->Cols[0]->enabled());

  // Walking out and in again within the interval counts nothing.
  carrier->setPosition(Vec3(10, 0, 8));
  tw.step(3);
  carrier->setPosition(Vec3(10, 0.5f, 0));
  // At 60 steps a second, 3 + 60 steps is about 1 s since the visit, well inside the 2 s interval.
  // The 70 steps further down bring it to about 2.2 s.
  tw.step(60);
  EXPECT_EQ(door->EntranceNum, 4);
  tw.step(70);  // past the 2 s interval: the colliders are back and the body inside is reported again
  EXPECT_EQ(door->EntranceNum, 5);
  EXPECT_FALSE(door->Cols[0]->enabled()) << "off again after the new visit";

  EXPECT_EQ(Prefs::getInt("EntranceNum", -1), 3) << "written on the save broadcast, not at once";
  LevelLoad::CallSave(false);
  EXPECT_EQ(Prefs::getInt("EntranceNum", -1), 5);
}

}  // namespace
}  // namespace tp::test
