// The small relays scenes are wired with: trigger reports to authored targets, switches that turn
// objects off, and the repeating animation-state call that ends a customer's watching.
#include <string>
#include <vector>

#include "core/deactivator.h"
#include "core/self_disabler.h"
#include "core/trigger_enter_listener.h"
#include "core/trigger_exit_listener.h"
#include "core/trigger_stay_listener.h"
#include "platform/anim/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "player/anim_event_manager.h"
#include "player/character.h"
#include "player_fixture.h"

namespace tp::test {
namespace {

std::vector<std::string>& relayLog() {
  static std::vector<std::string> log;
  return log;
}

/// A target of relays: records who called it and with which body.
class RelayProbe : public Component {
 public:
  void Hit(Collider& other) { relayLog().push_back(object().name() + ".hit(" + other.object().name() + ")"); }
  void Ping() { relayLog().push_back(object().name() + ".ping"); }
  void Watched() { relayLog().push_back(object().name() + ".watched"); }
  static void describe(Schema<RelayProbe>& s) {
    s.method("Hit", &RelayProbe::Hit)
        .method("Ping", &RelayProbe::Ping)
        .method("Watched", &RelayProbe::Watched);
  }
};

class Relays : public PlayerTest {
 protected:
  Relays() {
    TypeRegistry::global().add<RelayProbe>("RelayProbe");
    relayLog().clear();
  }
  RelayProbe* probe(const char* name) { return w().createObject(name)->addComponent<RelayProbe>(); }
  static TriggerTarget target(Component* c, const char* method) {
    TriggerTarget t;
    t.target = c;
    t.method = method;
    return t;
  }
};

TEST_F(Relays, TriggerReportsReachEveryTargetInOrderWithTheOtherBody) {
  RelayProbe* a = probe("A");
  RelayProbe* b = probe("B");
  SceneObject* zone = w().createObject("Zone");
  zone->addComponent<BoxCollider>()->setTrigger(true);
  auto* enter = zone->addComponent<TriggerEnterListener>();
  enter->OnReport.targets = {target(b, "Hit"), target(a, "Hit"), target(a, "Ping")};
  zone->addComponent<TriggerStayListener>()->OnReport.targets = {target(a, "Ping")};
  auto* exit = zone->addComponent<TriggerExitListener>();
  exit->OnReport.targets = {target(a, "NoSuchMethod"), target(b, "Hit")};  // a bad binding is skipped

  SceneObject* ball = w().createObject("Ball");
  ball->setPosition({5, 0, 0});
  ball->addComponent<SphereCollider>()->setRadius(0.3f);
  ball->addComponent<Rigidbody>()->setKinematic(true);
  step();
  ball->setPosition({0, 0, 0});
  step(3);
  ball->setPosition({5, 0, 0});
  step(2);
  EXPECT_EQ(relayLog(), (std::vector<std::string>{"B.hit(Ball)", "A.hit(Ball)", "A.ping",  // enter
                                                  "A.ping", "A.ping",                      // stays
                                                  "B.hit(Ball)"}));                        // exit
}

TEST_F(Relays, SwitchesTurnObjectsOff) {
  SceneObject* target = w().createObject("Panel");
  SceneObject* other = w().createObject("Other");
  other->setActive(false);
  other->addComponent<Deactivator>()->Target = target;
  EXPECT_TRUE(target->activeSelf());
  other->setActive(true);  // each activation switches the target off
  EXPECT_FALSE(target->activeSelf());
  target->setActive(true);
  other->setActive(false);
  other->setActive(true);
  EXPECT_FALSE(target->activeSelf());

  SceneObject* sign = w().createObject("Sign");
  auto* self = sign->addComponent<SelfDisabler>();
  EXPECT_TRUE(TypeRegistry::call(*self, "DisableSelf"));  // as a clip's last event calls it
  EXPECT_FALSE(sign->activeSelf());
}

class WatchCall : public ::testing::Test {
 protected:
  WatchCall() {
    registerAnimTypes(TypeRegistry::global());
    TypeRegistry::global().add<RelayProbe>("RelayProbe");
    installAnim(tw.world());
    relayLog().clear();
    SceneObject* body = tw->createObject("Customer");
    body->addComponent<RelayProbe>();
    anim = body->addComponent<Animator>();
    anim->controller = "Watcher";
  }
  size_t calls() const { return relayLog().size(); }

  TestWorld tw{TP_FIXTURES_DIR "/player"};
  Animator* anim = nullptr;
};

TEST_F(WatchCall, ZeroDurationReportsOnTheFirstUpdateThenEveryUpdate) {
  EXPECT_FALSE(anim->getBool("Done"));
  tw.step(1, 0.1f);  // binds, enters the default state, and updates it once
  EXPECT_EQ(relayLog(), std::vector<std::string>{"Customer.watched"});
  EXPECT_TRUE(anim->getBool("Done"));
  tw.step(2, 0.1f);
  EXPECT_EQ(calls(), 3u);
}

TEST_F(WatchCall, RepeatsEveryDurationWhileTheStateLasts) {
  tw.step(1, 0.1f);
  anim->setBool("Slow", true);
  tw.step(1, 0.1f);  // into LookLong (its state time starts at 0)
  relayLog().clear();
  tw.step(4, 0.1f);  // 0.4 s
  EXPECT_EQ(calls(), 0u);
  tw.step(1, 0.1f);  // 0.5 s
  EXPECT_EQ(calls(), 1u);
  tw.step(10, 0.1f);  // 1.5 s
  EXPECT_EQ(calls(), 3u);
  EXPECT_EQ(relayLog().back(), "Customer.watched");
}

}  // namespace
}  // namespace tp::test

namespace tp::test {
namespace {

/// Stands in for the customer an animated body sits under: only its registered name and method matter.
class WatchingCustomer : public Component {
 public:
  int finished = 0;
  void WatchFinished() { ++finished; }
  static void describe(Schema<WatchingCustomer>& s) {
    s.method("WatchFinished", &WatchingCustomer::WatchFinished);
  }
};

TEST_F(Relays, AnimationEventsOfABodyReachItsCustomerOrItsCharacter) {
  TypeRegistry::global().add<WatchingCustomer>("Customer");
  SceneObject* customer = w().createObject("Buyer");
  auto* host = customer->addComponent<WatchingCustomer>();
  SceneObject* body = w().createObject("Body", w().createObject("Model", customer));
  auto* relay = body->addComponent<AnimEventManager>();
  EXPECT_EQ(relay->host(), host);
  EXPECT_EQ(relay->controller(), nullptr);
  EXPECT_TRUE(TypeRegistry::call(*relay, "Watched"));  // as an animation event calls it
  EXPECT_EQ(host->finished, 1);
  relay->FootReach(1);  // no character above: nothing happens

  SceneObject* player = w().createObject("Player");
  auto* character = player->addComponent<Character>();
  auto* playerRelay = w().createObject("Graphics", player)->addComponent<AnimEventManager>();
  EXPECT_EQ(playerRelay->controller(), character);
  EXPECT_EQ(playerRelay->host(), nullptr);
  playerRelay->Watched();  // no customer above: nothing happens
  EXPECT_EQ(host->finished, 1);
}

}  // namespace
}  // namespace tp::test
