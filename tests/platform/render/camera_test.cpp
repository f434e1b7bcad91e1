#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "render_test_support.h"

namespace tp {
namespace {

struct View {
  const char* name;
  Vec3 position, euler;
  float fov;
  Vec2 screen;
};

// gtest prints the case by its name (not its bytes) in the test list and in failures
inline void PrintTo(const View& c, std::ostream* os) {
  *os << c.name;
}
class CameraViews : public ::testing::TestWithParam<View> {};

TEST_P(CameraViews, LookAtPointIsTheViewportCentreAndRaysRoundTrip) {
  const View& v = GetParam();
  auto w = test::renderWorld();
  Input::setScreenSize(v.screen);
  SceneObject* o = w->createObject("Cam");
  o->setPosition(v.position);
  o->setEulerAngles(v.euler);
  auto* cam = o->addComponent<Camera>();
  cam->fieldOfView = v.fov;

  const Vec3 target = o->position() + o->forward() * 12.0f;
  const Vec3 c = cam->worldToViewportPoint(target);
  EXPECT_NEAR(c.x, 0.5f, 1e-4f);
  EXPECT_NEAR(c.y, 0.5f, 1e-4f);
  EXPECT_NEAR(c.z, 12.0f, 1e-3f);

  // the object's right and up land right of and above the centre
  EXPECT_GT(cam->worldToViewportPoint(target + o->right()).x, 0.5f);
  EXPECT_GT(cam->worldToViewportPoint(target + o->up()).y, 0.5f);

  // a ray through a viewport point passes through every world point that projects there
  for (Vec3 vp : {Vec3(0.1f, 0.2f, 0), Vec3(0.9f, 0.75f, 0), Vec3(0.5f, 0.5f, 0), Vec3(0, 1, 0)}) {
    const Ray r = cam->viewportPointToRay(vp);
    EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
    const Vec3 back = cam->worldToViewportPoint(r.point(7.5f));
    EXPECT_NEAR(back.x, vp.x, 1e-4f) << vp.x << "," << vp.y;
    EXPECT_NEAR(back.y, vp.y, 1e-4f) << vp.x << "," << vp.y;
  }
  // screen pixels are the viewport scaled by the screen size
  const Vec3 px = cam->worldToScreenPoint(target);
  EXPECT_NEAR(px.x, v.screen.x * 0.5f, 1e-2f);
  EXPECT_NEAR(px.y, v.screen.y * 0.5f, 1e-2f);
  const Ray r = cam->screenPointToRay({v.screen.x * 0.25f, v.screen.y * 0.8f, 0});
  const Vec3 back = cam->worldToScreenPoint(r.point(3));
  EXPECT_NEAR(back.x, v.screen.x * 0.25f, 0.05f);
  EXPECT_NEAR(back.y, v.screen.y * 0.8f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Render, CameraViews,
                         ::testing::Values(View{"Portrait", {0, 10, -10}, {45, 0, 0}, 60, {540, 960}},
                                           View{"Turned", {5, 3, 2}, {20, 135, 0}, 40, {540, 960}},
                                           View{"Landscape", {-2, 14, 6}, {70, -30, 5}, 75, {1280, 720}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, MainIsTheFirstLiveMainCamera) {
  auto w = test::renderWorld();
  EXPECT_EQ(Camera::main(), nullptr);
  auto* a = w->createObject("A")->addComponent<Camera>();
  auto* b = w->createObject("B")->addComponent<Camera>();
  auto* overlay = w->createObject("C")->addComponent<Camera>();
  overlay->isMain = false;
  EXPECT_EQ(Camera::main(), a);
  a->object().setActive(false);
  EXPECT_EQ(Camera::main(), b);
  a->object().setActive(true);
  EXPECT_EQ(Camera::main(), a);  // creation order, not the order they came back in
  w->destroy(&a->object());
  w->destroy(&b->object());
  w->frame(1.0f / 60);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace tp
