// The showcase's turning model: made once per kind from its fish template, still and of one size
// whatever the kind, alone on the turntable, and seen by the overlay camera inside the pack's
// rectangle only while the pack is shown.

#include <glm/glm.hpp>

#include "fish/fish.h"
#include "game_ui_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui/render_pack.h"

namespace tp::test {
namespace {

// Builds a small stage with a camera and a turntable, and a HUD rectangle holding the pack, then
// picks kinds and shows or hides the pack. One test measures the made models with reach() and
// checks which of them is active; the other compares the camera's viewport and lens with the
// rectangle on the screen. In both, a kind is chosen before the pack is first activated.
class RenderPackTest : public GameUiTest {
 protected:
  RenderPack& make() {
    SceneObject* stage = tw->createObject("Stage");
    stage->setPosition(Vec3(0, -300, 0));
    camera = tw->createObject("Camera", stage)->addComponent<Camera>();
    camera->isMain = false;
    turntable = tw->createObject("Turntable", stage);
    SceneObject* hud = tw->createObject("HUD");
    hud->addComponent<Canvas>();
    SceneObject* o = tw->createObject("Models", hud);
    auto* rt = o->addComponent<RectTransform>();
    // Wider than tall, so a viewport or lens with its two axes swapped would fail the checks.
    rt->sizeDelta = Vec2(320, 200);
    auto* pack = o->addComponent<RenderPack>();
    pack->StageCamera = camera;
    pack->Turntable = turntable;
    tw.step();
    return *pack;
  }
  /// The farthest mesh corner of `model` from its centre, in metres.
  static float reach(const SceneObject& model) {
    // Takes each mesh as a unit box and carries its eight corners into the world, so scale and
    // rotation of the parts count. The bits of `c` pick the side on each axis: c = 5 is binary 101
    // and gives (0.5, -0.5, 0.5).
    float r = 0;
    for (const MeshRenderer* m : model.getComponentsInChildren<MeshRenderer>(true)) {
      const Mat4 box = m->meshToWorld();
      for (int c = 0; c < 8; ++c) {
        const Vec4 corner(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f, 1);
        r = std::max(r, glm::length(Vec3(box * corner) - model.position()));
      }
    }
    return r;
  }

  Camera* camera = nullptr;
  SceneObject* turntable = nullptr;
};

TEST_F(RenderPackTest, MakesEachKindOnceStillAndOfOneSizeAloneOnTheTurntable) {
  RenderPack& pack = make();
  pack.SetRenderTarget(ItemType::ClownFish);
  pack.Activate(true);
  tw.step();
  SceneObject* clown = pack.MadeModel(ItemType::ClownFish);
  ASSERT_NE(clown, nullptr);
  EXPECT_EQ(clown->parent(), turntable);
  EXPECT_TRUE(clown->activeInHierarchy());
  const Fish* fish = clown->getComponent<Fish>();
  ASSERT_NE(fish, nullptr);
  EXPECT_FALSE(fish->enabled()) << "a still model: it swims nowhere and cannot be caught";
  EXPECT_NEAR(reach(*clown), pack.ModelRadius, 1e-3);

  // The pack is already shown here, and no step follows before the checks: the call itself makes
  // the new model and swaps it in.
  pack.SetRenderTarget(ItemType::Turtle);
  SceneObject* turtle = pack.MadeModel(ItemType::Turtle);
  ASSERT_NE(turtle, nullptr);
  EXPECT_NEAR(reach(*turtle), pack.ModelRadius, 1e-3) << "a big kind fills the same view";
  EXPECT_FALSE(clown->activeSelf()) << "one model at a time";
  EXPECT_TRUE(turtle->activeSelf());

  // Counted once both models exist, so a second clown fish made by the next call would show as one
  // child more.
  const size_t children = turntable->childCount();
  pack.SetRenderTarget(ItemType::ClownFish);
  EXPECT_EQ(pack.MadeModel(ItemType::ClownFish), clown) << "made once, kept for the next showcase";
  EXPECT_EQ(turntable->childCount(), children);
  EXPECT_TRUE(clown->activeSelf());
  EXPECT_FALSE(turtle->activeSelf());
}

TEST_F(RenderPackTest, TheOverlayCameraDrawsInThePacksRectangleOnlyWhileItIsShown) {
  RenderPack& pack = make();
  EXPECT_FALSE(camera->drawsOverlay()) << "hidden at the start";
  EXPECT_NE(Camera::main(), camera);
  pack.SetRenderTarget(ItemType::ClownFish);
  pack.Activate(true);
  tw.step();
  ASSERT_TRUE(camera->drawsOverlay());
  const UiRect r = pack.getComponent<RectTransform>()->screenRect();
  EXPECT_FLOAT_EQ(camera->viewport.x, r.min.x);
  EXPECT_FLOAT_EQ(camera->viewport.y, r.min.y);
  // The viewport holds a corner and a size, so z and w are width and height, not the far corner.
  EXPECT_FLOAT_EQ(camera->viewport.z, r.size().x);
  EXPECT_FLOAT_EQ(camera->viewport.w, r.size().y);
  // The lens takes the rectangle's shape, not the screen's.
  const Mat4 p = camera->projectionMatrix();
  // In a perspective matrix the x scale is the y scale divided by the aspect, so this quotient is
  // width over height: 1.6 for a rectangle of 320 by 200.
  EXPECT_NEAR(p[1][1] / p[0][0], r.size().x / r.size().y, 1e-4);
  EXPECT_NE(Camera::main(), camera) << "an overlay camera is never the main one";

  pack.Activate(false);
  EXPECT_FALSE(camera->drawsOverlay());
  EXPECT_FALSE(camera->object().activeSelf());
  // Asks the whole hierarchy, because a model's own flag may stay on while something above it is
  // switched off.
  EXPECT_FALSE(pack.MadeModel(ItemType::ClownFish)->activeInHierarchy());
}

}  // namespace
}  // namespace tp::test
