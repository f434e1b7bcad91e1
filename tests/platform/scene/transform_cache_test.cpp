// An object's world transform is cached: the matrix, rotation and scale read from the cache are
// exactly what composing the chain of local transforms gives, after any change anywhere above.
// Watched objects put themselves on their list once per change, a parent's change included, and
// leave it when unwatched or destroyed.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <vector>

#include "platform/time/random.h"
#include "support/test_world.h"

namespace tp::test {
namespace {

Mat4 composed(const SceneObject& o) {
  const Mat4 local = glm::translate(Mat4(1), o.localPosition()) * glm::mat4_cast(o.localRotation()) *
                     glm::scale(Mat4(1), o.localScale());
  return o.parent() ? composed(*o.parent()) * local : local;
}
Quat composedRotation(const SceneObject& o) {
  return o.parent() ? glm::normalize(composedRotation(*o.parent()) * o.localRotation()) : o.localRotation();
}
Vec3 composedScale(const SceneObject& o) {
  return o.parent() ? composedScale(*o.parent()) * o.localScale() : o.localScale();
}

Vec3 anywhere() {
  return {Random::range(-50.0f, 50.0f), Random::range(-5.0f, 5.0f), Random::range(-50.0f, 50.0f)};
}

TEST(TransformCache, MatchesTheComposedChainAfterEveryChange) {
  TestWorld tw;
  Random::seed(5);
  std::vector<SceneObject*> chain;  // a root and four generations below it
  for (int i = 0; i < 5; ++i) chain.push_back(tw->createObject("link", i ? chain.back() : nullptr));
  for (int round = 0; round < 200; ++round) {
    SceneObject* o = chain[static_cast<size_t>(Random::range(0, 5))];
    switch (round % 3) {
      case 0:
        o->setLocalPosition(anywhere());
        break;
      case 1:
        o->setLocalEulerAngles(anywhere() * 7.0f);
        break;
      case 2:
        o->setLocalScale(
            Vec3(Random::range(-2.0f, 3.0f), Random::range(0.1f, 3.0f), Random::range(0.5f, 1.5f)));
        break;
    }
    // read from the bottom or from the top: the cache must not depend on the order
    SceneObject* first = round % 2 ? chain.back() : chain.front();
    (void)first->localToWorld();
    for (const SceneObject* c : chain) {
      EXPECT_EQ(c->localToWorld(), composed(*c)) << "round " << round;
      EXPECT_EQ(c->rotation(), composedRotation(*c)) << "round " << round;
      EXPECT_EQ(c->lossyScale(), composedScale(*c)) << "round " << round;
      EXPECT_EQ(c->position(), Vec3(composed(*c)[3])) << "round " << round;
    }
  }
}

TEST(TransformCache, AReparentedObjectKeepsItsWorldPlaceAndFollowsItsNewParent) {
  TestWorld tw;
  SceneObject* a = tw->createObject("a");
  SceneObject* b = tw->createObject("b");
  SceneObject* c = tw->createObject("c", a);
  a->setPosition({1, 2, 3});
  b->setPosition({-4, 0, 0});
  b->setEulerAngles({0, 90, 0});
  c->setLocalPosition({1, 0, 0});
  const Vec3 was = c->position();
  c->setParent(b);
  EXPECT_NEAR(glm::distance(c->position(), was), 0, 1e-5f);
  b->setPosition({0, 0, 0});
  EXPECT_EQ(c->localToWorld(), composed(*c));
  EXPECT_EQ(c->rotation(), composedRotation(*c));
}

TEST(TransformWatch, AnObjectIsListedOncePerChangeItsParentsIncluded) {
  TransformWatchList list;  // outlives the objects on it
  TestWorld tw;
  SceneObject* root = tw->createObject("root");
  SceneObject* child = tw->createObject("child", root);
  SceneObject* grandchild = tw->createObject("grandchild", child);
  child->watchTransform(list);
  grandchild->watchTransform(list);
  grandchild->watchTransform(list);  // a second thing followed there: still listed once
  auto drain = [&] {
    std::vector<std::string> names;
    for (SceneObject* o : list.objects) {
      names.push_back(o->name());
      o->takeFromWatchList();
    }
    list.objects.clear();
    return names;
  };
  EXPECT_EQ(drain(), (std::vector<std::string>{"child", "grandchild"})) << "listed when first watched";
  EXPECT_TRUE(drain().empty());

  root->setPosition({1, 0, 0});
  root->setPosition({2, 0, 0});
  root->setLocalScale(Vec3(2));
  EXPECT_EQ(drain(), (std::vector<std::string>{"child", "grandchild"}));
  grandchild->setLocalRotation(quatFromEuler({0, 30, 0}));
  grandchild->setLayer(3);
  EXPECT_EQ(drain(), (std::vector<std::string>{"grandchild"}));
  child->setLayer(0);  // the layer it has: no change
  EXPECT_TRUE(drain().empty());

  grandchild->unwatchTransform();
  root->setPosition({3, 0, 0});
  EXPECT_EQ(drain(), (std::vector<std::string>{"child", "grandchild"})) << "one watch of two undone";
  root->setPosition({4, 0, 0});
  grandchild->unwatchTransform();
  ASSERT_EQ(list.objects.size(), 1u) << "the last watch undone takes it off the list at once";
  EXPECT_EQ(list.objects[0], child);
  child->unwatchTransform();
  EXPECT_TRUE(list.objects.empty());
}

TEST(TransformWatch, ADestroyedObjectLeavesItsList) {
  TransformWatchList list;
  TestWorld tw;
  SceneObject* a = tw->createObject("a");
  SceneObject* b = tw->createObject("b");
  a->watchTransform(list);
  b->watchTransform(list);
  a->destroy();
  tw.step();
  ASSERT_EQ(list.objects.size(), 1u);
  EXPECT_EQ(list.objects[0], b);
  b->unwatchTransform();
}

}  // namespace
}  // namespace tp::test
