// Bad content reaching physics (sizes that are not positive, positions or centres that are not
// numbers, a body inside a body, a mass of zero): one message naming the object and the fix, and
// the world runs on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "physics_test_support.h"
#include "platform/physics/physics.h"

namespace tp::test {
namespace {

const float kNaN = std::nanf("");

struct BadInputCase {
  const char* name;
  std::function<void(PhysicsScene&)> build;
  const char* message;  ///< the one line expected, or a distinctive part of it
};

// gtest prints the case by its name (not its bytes) in the test list and in failures
inline void PrintTo(const BadInputCase& c, std::ostream* os) {
  *os << c.name;
}
class BadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, IsReportedOnceNamingTheObject) {
  LogCapture log;
  PhysicsScene s;
  s.box("floor", {0, -0.5f, 0}, {20, 1, 20}, false, false);
  GetParam().build(s);
  s.step(10);
  EXPECT_EQ(log.lines(GetParam().message), 1) << log.text();
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadInput,
    ::testing::Values(
        BadInputCase{"ZeroBoxSize",
                     [](PhysicsScene& s) {
                       s.box("bad", {0, 1, 0}, {0, 1, 1});
                     },
                     "BoxCollider on object 'bad': size.x = 0 must be a positive size; using 0.001 m"},
        BadInputCase{"NegativeSphereRadius",
                     [](PhysicsScene& s) {
                       s.ball("bad", {0, 1, 0}, -1);
                     },
                     "SphereCollider on object 'bad': radius = -1 must be a positive size"},
        BadInputCase{"ZeroCapsuleHeight",
                     [](PhysicsScene& s) {
                       s.object("bad", {0, 1, 0})->addComponent<CapsuleCollider>()->setHeight(0);
                     },
                     "CapsuleCollider on object 'bad': height = 0 must be a positive size"},
        BadInputCase{"SceneryAtNaN",
                     [](PhysicsScene& s) {
                       s.box("bad", {kNaN, 1, 0}, Vec3(1));
                     },
                     "BoxCollider on object 'bad': the object's position or rotation is not a number"},
        BadInputCase{"BodyAtNaN",
                     [](PhysicsScene& s) {
                       PhysicsScene::body(s.ball("bad", {0, kNaN, 0}, 0.5f), false);
                     },
                     "Rigidbody on object 'bad': the object's position or rotation is not a number"},
        BadInputCase{
            "PartOfABodyAtNaN",
            [](PhysicsScene& s) {
              SceneObject* crate = s.object("crate", {0, 0.5f, 0});
              PhysicsScene::body(crate->addComponent<BoxCollider>(), false);
              s.object("bad", {kNaN, 0, 0}, crate)->addComponent<BoxCollider>();
            },
            "BoxCollider on object 'bad': the object's position or rotation is not a number; it is left "
            "out of the Rigidbody of 'crate'"},
        BadInputCase{
            "NaNCentreOfScenery",
            [](PhysicsScene& s) {
              s.box("bad", {0, 1, 0}, Vec3(1))->setCenter(Vec3(0, kNaN, 0));
            },
            "BoxCollider on object 'bad': center = (0, nan, 0) must be finite; using the object's origin"},
        BadInputCase{
            "NaNCentreOnABody",
            [](PhysicsScene& s) {
              BoxCollider* b = s.box("bad", {0, 1, 0}, Vec3(1));
              b->setCenter(Vec3(kNaN));
              PhysicsScene::body(b, false);
            },
            "BoxCollider on object 'bad': center = (nan, nan, nan) must be finite; using the object's "
            "origin"},
        BadInputCase{
            "BodyInsideABody",
            [](PhysicsScene& s) {
              SceneObject* crate = s.object("crate", {0, 3, 0});
              PhysicsScene::body(crate->addComponent<BoxCollider>(), false);
              SceneObject* lid = s.object("lid", {0, 4, 0}, crate);
              PhysicsScene::body(lid->addComponent<BoxCollider>(), false);
            },
            "Rigidbody on object 'lid' is under the Rigidbody of 'crate'; it moves as part of that body"},
        BadInputCase{"MassOfZero",
                     [](PhysicsScene& s) {
                       PhysicsScene::body(s.ball("bad", {0, 1, 0}, 0.5f), false)->setMass(0);
                     },
                     "Rigidbody on object 'bad': mass = 0 must be positive; using 1 kg"}),
    [](const auto& info) { return std::string(info.param.name); });

// A centre that is not a number must not cost a dynamic body its shape: it would fall for ever.
TEST(BadInputFallback, ABodyWithANaNCentreStillLandsOnTheFloor) {
  LogCapture log;  // keeps the expected message out of the test output
  PhysicsScene s;
  s.box("floor", {0, -0.5f, 0}, {20, 1, 20});
  BoxCollider* crate = s.box("crate", {0, 2, 0}, Vec3(1));
  crate->setCenter(Vec3(kNaN, 0, 0));
  PhysicsScene::body(crate, false);
  s.step(100);
  EXPECT_NEAR(crate->object().position().y, 0.5f, 0.03f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, crate);
  EXPECT_NEAR(glm::length(crate->bounds().center() - crate->object().position()), 0, 1e-3f)
      << "its bounds (and the nav mesh's box) sit at the origin too";
}

}  // namespace
}  // namespace tp::test
