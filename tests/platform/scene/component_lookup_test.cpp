// Components found by type: by the object (getComponent, an id compare) and by the world (the
// per-type lists behind findComponent / findComponents / forEachComponent), for exact classes,
// base classes and interfaces, across adds, removals and destruction.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/test_world.h"

namespace tp::test {
namespace {

class Plain : public Component {};
class Shape : public Component {};  // a base class with components only through subclasses
class Round : public Shape {};
class Square final : public Shape {};
struct Greets {  // an interface a component implements, not a Component itself
  virtual ~Greets() = default;
  virtual int hello() const = 0;
};
class Greeter : public Component, public Greets {
 public:
  int hello() const override { return 7; }
};

/// Runs `fn` from inside the next frame's tick (as game code would).
class Hook : public Component {
 public:
  std::function<void()> fn;
  void tick() override {
    if (fn) std::exchange(fn, nullptr)();
  }
};

template <class T>
std::vector<const SceneObject*> ownersOf(World& w, bool includeInactive = false) {
  std::vector<const SceneObject*> out;
  for (T* c : w.findComponents<T>(includeInactive)) out.push_back(&dynamic_cast<Component*>(c)->object());
  return out;
}

TEST(ComponentLookup, ExactClassOnTheObject) {
  TestWorld w;
  SceneObject* o = w->createObject("o");
  auto* plain = o->addComponent<Plain>();
  auto* round = o->addComponent<Round>();
  EXPECT_EQ(o->getComponent<Plain>(), plain);
  EXPECT_EQ(o->getComponent<Round>(), round);
  EXPECT_EQ(o->getComponent<Square>(), nullptr);
  EXPECT_EQ(o->getComponent<Greeter>(), nullptr);
  EXPECT_TRUE(round->is<Round>());
  EXPECT_FALSE(plain->is<Round>());
  EXPECT_EQ(plain->typeId(), componentTypeId<Plain>());
  EXPECT_NE(plain->typeId(), round->typeId());
}

TEST(ComponentLookup, BaseClassAndInterfaceQueries) {
  TestWorld w;
  SceneObject* a = w->createObject("a");
  SceneObject* b = w->createObject("b");
  SceneObject* c = w->createObject("c");
  auto* sq = a->addComponent<Square>();
  auto* rd = b->addComponent<Round>();
  auto* sq2 = c->addComponent<Square>();
  auto* g = c->addComponent<Greeter>();
  EXPECT_EQ(a->getComponent<Shape>(), sq);
  EXPECT_EQ(b->getComponent<Shape>(), rd);
  EXPECT_EQ(b->getComponent<Component>(), rd);
  EXPECT_EQ(c->getComponent<Greets>(), static_cast<Greets*>(g));
  EXPECT_EQ(c->getComponent<Greets>()->hello(), 7);
  EXPECT_EQ(a->getComponent<Greets>(), nullptr);
  // several classes answer a base query: one list in creation order, as the objects were made
  EXPECT_EQ(w->findComponents<Shape>(), (std::vector<Shape*>{sq, rd, sq2}));
  EXPECT_EQ(w->findComponent<Shape>(), sq);
  EXPECT_EQ(w->findComponents<Greets>(), (std::vector<Greets*>{g}));
  int seen = 0;
  w->forEachComponent<Shape>([&seen](Shape&) { ++seen; });
  EXPECT_EQ(seen, 3);
}

TEST(ComponentLookup, CreationOrderHoldsForAComponentAddedLater) {
  TestWorld w;
  SceneObject* first = w->createObject("first");
  SceneObject* second = w->createObject("second");
  second->addComponent<Plain>();
  first->addComponent<Plain>();  // the older object's component comes first, as a scan of objects finds it
  EXPECT_EQ(ownersOf<Plain>(w.world()), (std::vector<const SceneObject*>{first, second}));
  EXPECT_EQ(&w->findComponent<Plain>()->object(), first);
}

TEST(ComponentLookup, AClassThatComesBackJoinsAnsweredBaseQueries) {
  TestWorld w;
  SceneObject* a = w->createObject("a");
  a->addComponent<Round>();
  ASSERT_EQ(w->findComponents<Shape>().size(), 1u);  // answered while no Square exists
  SceneObject* b = w->createObject("b");
  b->addComponent<Square>();
  EXPECT_EQ(w->findComponents<Shape>().size(), 2u);
  b->destroy();
  w.step();
  EXPECT_EQ(w->findComponents<Shape>().size(), 1u);
  SceneObject* c = w->createObject("c");
  c->addComponent<Square>();
  EXPECT_EQ(ownersOf<Shape>(w.world()), (std::vector<const SceneObject*>{a, c}));
}

TEST(ComponentLookup, InactiveObjectsOnlyWhenAsked) {
  TestWorld w;
  SceneObject* on = w->createObject("on");
  SceneObject* off = w->createObject("off");
  on->addComponent<Plain>();
  off->addComponent<Plain>();
  off->setActive(false);
  EXPECT_EQ(ownersOf<Plain>(w.world()), (std::vector<const SceneObject*>{on}));
  EXPECT_EQ(ownersOf<Plain>(w.world(), true), (std::vector<const SceneObject*>{on, off}));
  on->setActive(false);
  EXPECT_EQ(w->findComponent<Plain>(), nullptr);
  EXPECT_EQ(&w->findComponent<Plain>(true)->object(), on);
}

TEST(ComponentLookup, AddedAndRemovedInTheSameFrame) {
  TestWorld w;
  SceneObject* host = w->createObject("host");
  auto* hook = host->addComponent<Hook>();
  w.step();  // the hook starts
  size_t duringFrame = 99;
  Plain* found = nullptr;
  hook->fn = [&] {
    SceneObject* o = w->createObject("brief");
    Plain* p = o->addComponent<Plain>();
    found = w->findComponent<Plain>();
    w->destroy(p);
    duringFrame = w->findComponents<Plain>().size();
    EXPECT_EQ(o->getComponent<Plain>(), nullptr);
  };
  w.step();
  EXPECT_NE(found, nullptr);
  EXPECT_EQ(duringFrame, 0u);
  EXPECT_EQ(w->componentCountOfType(componentTypeId<Plain>()), 0u);
  EXPECT_TRUE(w->findComponents<Plain>(true).empty());
}

TEST(ComponentLookup, ADestroyedObjectLeavesTheLists) {
  TestWorld w;
  SceneObject* keep = w->createObject("keep");
  SceneObject* gone = w->createObject("gone");
  SceneObject* child = w->createObject("child", gone);
  keep->addComponent<Round>();
  gone->addComponent<Round>();
  child->addComponent<Square>();
  child->addComponent<Greeter>();
  ASSERT_EQ(w->findComponents<Shape>().size(), 3u);
  gone->destroy();
  EXPECT_EQ(w->findComponents<Shape>().size(), 3u);  // destruction waits for the end of the frame
  w.step();
  EXPECT_EQ(ownersOf<Shape>(w.world(), true), (std::vector<const SceneObject*>{keep}));
  EXPECT_EQ(w->componentCountOfType(componentTypeId<Round>()), 1u);
  EXPECT_EQ(w->componentCountOfType(componentTypeId<Square>()), 0u);
  EXPECT_EQ(w->componentCountOfType(componentTypeId<Greeter>()), 0u);
  EXPECT_TRUE(w->findComponents<Greets>(true).empty());
}

TEST(ComponentLookup, ARemovedComponentLeavesItsObjectAndTheList) {
  TestWorld w;
  SceneObject* o = w->createObject("o");
  auto* first = o->addComponent<Round>();
  auto* second = o->addComponent<Round>();
  w->destroy(first);
  EXPECT_EQ(o->getComponent<Round>(), second);  // at once, before the end of the frame
  w.step();
  EXPECT_EQ(w->findComponents<Round>(true), (std::vector<Round*>{second}));
  EXPECT_EQ(w->componentCountOfType(componentTypeId<Round>()), 1u);
}

}  // namespace
}  // namespace tp::test
