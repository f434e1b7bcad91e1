// Events and weak references: order, duplicates, changes during a call, destroyed targets.
#include <gtest/gtest.h>

#include "platform/scene/event.h"
#include "support/test_world.h"

namespace tp::test {
namespace {

// Checks handler order, removal and lifetime in Event, Subscription and Ref, then how transforms
// follow a parent. Most event tests give Listener a log vector owned by the test, so one
// comparison covers both the order and the number of calls. The handlers use log and event
// unchecked, so a test sets the ones its handlers need before raising. Where a target is
// destroyed, step() must run first, because destroy() only takes effect at the end of the frame.
struct Listener : Component {
  std::vector<std::string>* log = nullptr;
  std::string name;
  Event<int>* event = nullptr;
  void OnValue(int v) { log->push_back(name + std::to_string(v)); }
  void RemoveSelf(int v) {
    log->push_back(name + "-removes" + std::to_string(v));
    event->remove(this, &Listener::RemoveSelf);
  }
  void AddOther(int) { event->add(this, &Listener::OnValue); }
};

TEST(Events, OrderDuplicatesAndRemovalOfOne) {
  TestWorld w;
  std::vector<std::string> log;
  Event<int> e;
  auto* a = w->createObject("a")->addComponent<Listener>();
  auto* b = w->createObject("b")->addComponent<Listener>();
  a->log = b->log = &log;
  a->name = "a";
  b->name = "b";
  e.add(a, &Listener::OnValue);
  e.add(b, &Listener::OnValue);
  e.add(a, &Listener::OnValue);
  e(1);
  // The earlier of a's two entries goes, leaving the one added after b, so the second raise logs
  // b2 before a2.
  e.remove(a, &Listener::OnValue);  // removes one of the two
  e(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1", "b2", "a2"}));
}

TEST(Events, ChangesDuringACallApplyFromTheNextRaise) {
  TestWorld w;
  std::vector<std::string> log;
  Event<int> e;
  auto* a = w->createObject("a")->addComponent<Listener>();
  a->log = &log;
  a->name = "a";
  a->event = &e;
  e.add(a, &Listener::RemoveSelf);
  e.add(a, &Listener::AddOther);
  // This raise logs only a-removes1: OnValue, added during it, has to wait. The next raise logs a
  // single a2, because AddOther runs again but its second OnValue waits in turn.
  e(1);
  e(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a-removes1", "a2"}));
}

TEST(Events, DestroyedSubscriberIsSkipped) {
  TestWorld w;
  std::vector<std::string> log;
  Event<int> e;
  SceneObject* o = w->createObject("a");
  auto* a = o->addComponent<Listener>();
  a->log = &log;
  a->name = "a";
  e.add(a, &Listener::OnValue);
  int free = 0;
  // A lambda has no listener object to be removed by, so the address of free serves as its key for
  // remove() below.
  e.add(&free, [&free](int v) { free += v; });
  o->destroy();
  w.step();
  e(5);  // the forgotten subscription must not call into freed memory
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(free, 5);
  e.remove(&free);
  e(1);
  EXPECT_EQ(free, 5);
  // Also shows that the destroyed listener's entry is gone, though nothing removed it explicitly.
  EXPECT_TRUE(e.empty());
}

TEST(Events, ASubscriptionRemovesItsOwnHandlerOnlyWhenItGoes) {
  TestWorld w;
  std::vector<std::string> log;
  Event<int> e;
  auto* a = w->createObject("a")->addComponent<Listener>();
  a->log = &log;
  a->name = "a";
  e.add(a, &Listener::OnValue);  // the same handler, added without a subscription, stays
  Subscription kept = e.subscribe(a, &Listener::OnValue);
  {
    Subscription brief = e.subscribe([&log](int v) { log.push_back("f" + std::to_string(v)); });
    EXPECT_TRUE(brief.active());
    e(1);
  }
  e(2);
  Subscription moved = std::move(kept);
  EXPECT_FALSE(kept.active());
  kept.reset();  // an emptied subscription removes nothing
  // Still logs a3 twice: the move handed the handler over, and resetting the emptied source left
  // it in place.
  e(3);
  moved.reset();
  moved.reset();
  e(4);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a1", "f1", "a2", "a2", "a3", "a3", "a4"}));
  EXPECT_EQ(e.size(), 1u);
}

TEST(Events, ASubscriptionOutlivingItsEventRemovesNothing) {
  Subscription s;
  int calls = 0;
  {
    Event<> e;
    // s is declared outside the block so that it is still alive when e is destroyed.
    s = e.subscribe([&calls] { ++calls; });
    e();
    EXPECT_TRUE(s.active());
  }
  EXPECT_FALSE(s.active());
  s.reset();
  EXPECT_EQ(calls, 1);
}

TEST(Events, ASubscriptionMayRemoveItsHandlerDuringARaise) {
  Event<> e;
  std::vector<int> log;
  Subscription first, second;
  first = e.subscribe([&] {
    log.push_back(1);
    second.reset();  // not called again, not even in this raise
    // Drops the handler that is currently running, so the second raise finds nothing to call and
    // the log stays at one entry.
    first.reset();
  });
  second = e.subscribe([&] { log.push_back(2); });
  e();
  e();
  EXPECT_EQ(log, (std::vector<int>{1}));
  EXPECT_TRUE(e.empty());
}

TEST(Refs, ReadNullOnceTheTargetIsDestroyed) {
  TestWorld w;
  SceneObject* o = w->createObject("o");
  auto* l = o->addComponent<Listener>();
  Ref<SceneObject> ro = o;
  Ref<Listener> rl = l;
  Ref<Component> rc = rl;
  o->destroy();
  EXPECT_EQ(ro.get(), o);  // destruction waits for the end of the frame
  w.step();
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rl);
  EXPECT_EQ(rc.get(), nullptr);
}

TEST(Transforms, WorldTransformFollowsParentsAndReparenting) {
  TestWorld w;
  SceneObject* p = w->createObject("p");
  SceneObject* c = w->createObject("c", p);
  p->setPosition({10, 0, 0});
  p->setEulerAngles({0, 90, 0});
  c->setLocalPosition({0, 0, 1});
  EXPECT_NEAR(c->position().x, 11, 1e-4);  // +z turned by 90° about y is +x
  EXPECT_NEAR(c->position().z, 0, 1e-4);
  const uint64_t v = c->transformVersion();
  p->setLocalScale({2, 2, 2});
  // Only the parent was changed, yet the child's version must move too. Its local offset of 1 is
  // now doubled, giving x = 10 + 2 = 12.
  EXPECT_NE(c->transformVersion(), v);
  EXPECT_NEAR(c->position().x, 12, 1e-4);
  c->setParent(nullptr);  // keeps the world transform
  EXPECT_NEAR(c->position().x, 12, 1e-4);
  EXPECT_NEAR(c->lossyScale().x, 2, 1e-4);
  EXPECT_NEAR(eulerFromQuat(quatFromEuler({30, 45, 10})).y, 45, 1e-3);
}

}  // namespace
}  // namespace tp::test
