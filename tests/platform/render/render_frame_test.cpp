// The frame the window would draw, gathered headless from a small authored scene.
#include "platform/render/render_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/world_label.h"
#include "render_test_support.h"

namespace tp {
namespace {

class RenderFrameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    w = test::renderWorld();
    std::string error;
    ASSERT_TRUE(w->loadSceneFile(TP_FIXTURES_DIR "/render/tank_corner.json", &error)) << error;
    w->frame(1.0f / 60);
    cam = Camera::main();
    ASSERT_NE(cam, nullptr);
  }
  RenderFrame build() {
    RenderFrame f;
    buildFrame(*cam, w->system<RenderSystem>()->settings(), 0, f);
    return f;
  }
  std::unique_ptr<World> w;
  Camera* cam = nullptr;
};

TEST_F(RenderFrameFixture, SceneFieldsReachTheComponents) {
  auto* tank = w->findObject("Tank")->getComponent<MeshRenderer>();
  EXPECT_EQ(tank->mesh, MeshKind::Box);
  EXPECT_FLOAT_EQ(tank->getFloat("_GrayHeight"), -12.5f);
  EXPECT_EQ(tank->getTextureOffset("_MainTex"), Vec2(0.25f, 0.5f));
  EXPECT_NEAR(tank->material.getColor("_SpecColor").a, 0.5f, 0.01f);
  EXPECT_NEAR(tank->color().b, 0xF5 / 255.0f, 1e-3f);
  tank->setColor("_Color", {1, 0, 0, 1});
  EXPECT_EQ(tank->color(), (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(tank->getFloat("_Missing"), 0);
  EXPECT_FLOAT_EQ(w->system<RenderSystem>()->settings().groundHeight, 0.05f);
}

TEST_F(RenderFrameFixture, GroupsMeshesByKindAndLeavesOutWhatCannotBeSeen) {
  RenderFrame f = build();
  EXPECT_EQ(f.meshes[static_cast<int>(MeshKind::Box)].size(), 1u);
  EXPECT_EQ(f.meshes[static_cast<int>(MeshKind::FishBody)].size(), 1u);
  EXPECT_TRUE(f.meshes[static_cast<int>(MeshKind::Sphere)].empty())
      << "the sphere behind the camera is culled";
  EXPECT_EQ(f.water.size(), 1u);
  EXPECT_EQ(f.outlines[static_cast<int>(MeshKind::Box)].size(), 1u);

  const MeshInstance& box = f.meshes[static_cast<int>(MeshKind::Box)][0];
  EXPECT_NEAR(box.model[0][0], 2.0f, 1e-5f);            // size scales the unit mesh
  EXPECT_NEAR(box.params.y, 1 + (-12.5f) + 13, 1e-4f);  // grey below origin + _GrayHeight + 13
  EXPECT_NEAR(f.meshes[static_cast<int>(MeshKind::FishBody)][0].params.z, 0.5f, 1e-6f);
  // the highlight keeps _SpecColor's colour, times its alpha (#FFFFFF80: half-strength white)
  EXPECT_NEAR(unpackHighlight(box.params.w).g, 128 / 255.0f, 1e-6f);
  const Vec3 plain = unpackHighlight(f.meshes[static_cast<int>(MeshKind::FishBody)][0].params.w);
  EXPECT_NEAR(plain.r, 0.3f, 1.0f / 255);  // no _SpecColor: the soft white default
  w->findObject("Tank")->getComponent<MeshRenderer>()->setColor("_SpecColor", {1, 0.5f, 0, 1});
  const Vec3 orange = unpackHighlight(build().meshes[static_cast<int>(MeshKind::Box)][0].params.w);
  EXPECT_NEAR(orange.r, 1, 1e-6f);
  EXPECT_NEAR(orange.g, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(orange.b, 0);

  ASSERT_EQ(f.shadows.size(), 1u);  // only the tank casts one, on the scene's ground height
  EXPECT_FLOAT_EQ(f.shadows[0].centre.y, 0.05f);

  w->findObject("Tank")->getComponent<MeshRenderer>()->visible = false;
  w->findObject("Fish")->setActive(false);
  f = build();
  EXPECT_EQ(f.meshCount(), 0u);
  EXPECT_TRUE(f.outlines[static_cast<int>(MeshKind::Box)].empty());
}

// The window draws what is small on screen with coarser meshes: the full one, the coarse one
// under farPixels across, the tiny one under tinyPixels.
TEST_F(RenderFrameFixture, SmallerOnScreenMeansACoarserMesh) {
  w->findObject("Tank")->setActive(false);
  w->findObject("Fish")->setActive(false);
  auto* ball = w->createObject("Ball")->addComponent<MeshRenderer>();
  ball->mesh = MeshKind::Sphere;
  const float across = 2 * 0.5f * std::sqrt(3.0f);  // the unit mesh's bounding sphere, metres
  const float pxPerMetreAt1 = cam->projectionMatrix()[1][1] * 960 * 0.5f;
  const SceneObject& eye = cam->object();
  auto listAt = [&](float pixels) -> const char* {
    ball->object().setPosition(eye.position() + eye.forward() * (across * pxPerMetreAt1 / pixels));
    const RenderFrame f = build();
    const auto k = static_cast<size_t>(MeshKind::Sphere);
    if (f.meshCount() != 1) return "culled";
    return !f.meshes[k].empty() ? "full" : !f.farMeshes[k].empty() ? "coarse" : "tiny";
  };
  const struct {
    float pixels;
    const char* list;
  } cases[] = {{200, "full"}, {50, "full"}, {40, "coarse"}, {22, "coarse"}, {18, "tiny"}, {4, "tiny"}};
  for (const auto& c : cases) EXPECT_STREQ(listAt(c.pixels), c.list) << c.pixels << " pixels across";
  w->system<RenderSystem>()->settings().tinyPixels = 0;  // no tiny level: the coarse mesh down to a dot
  EXPECT_STREQ(listAt(4), "coarse");
}

// The fine meshes of a kind are lit per pixel: the small ones come first and the largest (a
// ground slab) last, whatever order they were made in or turned, so the depth test keeps the
// ground's pixels under them from being shaded.
TEST_F(RenderFrameFixture, FineMeshesOfAKindGoFromTheSmallestToTheGround) {
  w->findObject("Tank")->setActive(false);
  const SceneObject& eye = cam->object();
  const Vec3 ahead = eye.position() + eye.forward() * 6.0f;
  const struct {
    const char* name;
    Vec3 size;
    float turn;  ///< degrees about y
  } boxes[] = {{"Crate", {1, 1, 1}, 0},        {"Ground", {80, 1, 40}, 0}, {"Post", {0.1f, 2.5f, 0.1f}, 30},
               {"Plank", {6, 0.1f, 0.4f}, 90}, {"Slab", {4, 0.3f, 4}, 45}, {"Pebble", {0.5f, 0.5f, 0.5f}, 0}};
  for (const auto& b : boxes) {
    auto* mr = w->createObject(b.name)->addComponent<MeshRenderer>();
    mr->mesh = MeshKind::Box;
    mr->size = b.size;
    mr->object().setPosition(ahead);
    mr->object().setEulerAngles({0, b.turn, 0});
  }
  const RenderFrame f = build();
  const auto& list = f.meshes[static_cast<int>(MeshKind::Box)];
  ASSERT_EQ(list.size(), std::size(boxes));
  std::vector<float> diagonals;
  for (const MeshInstance& m : list)
    diagonals.push_back(glm::length(Vec3(m.model[0])) * glm::length(Vec3(m.model[0])) +
                        glm::length(Vec3(m.model[1])) * glm::length(Vec3(m.model[1])) +
                        glm::length(Vec3(m.model[2])) * glm::length(Vec3(m.model[2])));
  EXPECT_TRUE(std::is_sorted(diagonals.begin(), diagonals.end()));
  EXPECT_NEAR(glm::length(Vec3(list.back().model[0])), 80, 1e-3f) << "the ground slab comes last";
  EXPECT_NEAR(glm::length(Vec3(list.front().model[0])), 0.5f, 1e-3f) << "the pebble first";
}

TEST_F(RenderFrameFixture, LabelsSitOverTheirObjectAndShrinkWithDistance) {
  RenderFrame f = build();
  ASSERT_EQ(f.labels.size(), 1u);
  ASSERT_EQ(f.bars.size(), 1u);
  const Vec3 px = cam->worldToScreenPoint(w->findObject("Price")->position());
  EXPECT_NEAR(f.labels[0].centre.x, px.x, 0.5f);
  EXPECT_NEAR(f.labels[0].centre.y, 960 - px.y, 0.5f);  // ImGui counts from the top
  EXPECT_EQ(*f.labels[0].text, "$25");
  const float near = f.labels[0].pixelHeight;
  SceneObject* price = w->findObject("Price");
  price->setPosition(price->position() + cam->object().forward() * 10.0f);  // twice as far, same spot
  f = build();
  ASSERT_EQ(f.labels.size(), 1u);
  EXPECT_LT(f.labels[0].pixelHeight, near * 0.6f);
  EXPECT_NEAR(f.bars[0].fill, 0.4f, 1e-6f);
}

TEST_F(RenderFrameFixture, DashesScrollWithTheTextureOffset) {
  auto* line = w->findObject("Path")->getComponent<LineRenderer>();
  RenderFrame f = build();
  ASSERT_EQ(f.ribbons.size(), 12u);  // two segments, two triangles each
  EXPECT_FLOAT_EQ(f.ribbons[0].dashed, 1);
  const size_t lastEnd = f.ribbons.size() - 2;  // the far corner of the last band
  EXPECT_FLOAT_EQ(f.ribbons[lastEnd].u, 8.0f);  // 4 m of line in 0.5 m dashes
  line->setTextureOffset("_MainTex", {0.3f, 0});
  f = build();
  EXPECT_FLOAT_EQ(f.ribbons[0].u, 0.3f);
  EXPECT_FLOAT_EQ(f.ribbons[lastEnd].u, 8.3f);
}

// Glass is drawn after everything solid, farthest layer first: a see-through fish swimming in a
// glass tank comes after the tank's far wall and before its near wall, and a solid fish in it is
// drawn with the solid meshes (before any glass), so the glass in front tints it.
TEST_F(RenderFrameFixture, SeeThroughLayersSortFarthestFirstWithWhatIsInsideBetweenTheWalls) {
  auto addMesh = [&](const char* name, MeshKind kind, Vec3 at, Vec3 size, Color c) {
    SceneObject* o = w->createObject(name);
    o->setPosition(at);
    auto* mr = o->addComponent<MeshRenderer>();
    mr->mesh = kind;
    mr->size = size;
    mr->setColor(c);
    return mr;
  };
  const Vec3 tankAt = cam->object().position() + cam->object().forward() * 12.0f;
  const Vec3 nearTankAt = cam->object().position() + cam->object().forward() * 6.0f + Vec3(0.5f, 0, 0);
  addMesh("Glass", MeshKind::Box, tankAt, {3.4f, 2.2f, 2.4f}, {0.8f, 0.95f, 1, 0.25f});
  addMesh("Jelly", MeshKind::FishBody, tankAt + Vec3(0.4f, 0.1f, -0.3f), {0.5f, 0.5f, 0.5f},
          {1, 0.6f, 0.9f, 0.5f});
  addMesh("Clown", MeshKind::FishBody, tankAt + Vec3(-0.5f, 0, 0.2f), {0.6f, 0.6f, 0.6f}, {1, 0.5f, 0.1f, 1});
  addMesh("NearGlass", MeshKind::Box, nearTankAt, {1, 1, 1}, {0.8f, 0.95f, 1, 0.3f});
  const RenderFrame f = build();

  // expected order by colour: far tank's back, the jelly's back and front, far tank's front,
  // then the near tank's two layers
  auto colourOf = [](const SeeThroughDraw& d) { return d.instance.color.a; };
  ASSERT_EQ(f.seeThrough.size(), 6u);
  const struct {
    float alpha;
    SeeThroughSide side;
  } order[] = {{0.25f, SeeThroughSide::Back},  {0.5f, SeeThroughSide::Back}, {0.5f, SeeThroughSide::Front},
               {0.25f, SeeThroughSide::Front}, {0.3f, SeeThroughSide::Back}, {0.3f, SeeThroughSide::Front}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(colourOf(f.seeThrough[i]), order[i].alpha, 1e-3f) << "layer " << i;
    EXPECT_EQ(f.seeThrough[i].side, order[i].side) << "layer " << i;
    if (i > 0) {
      EXPECT_GE(f.seeThrough[i - 1].depth, f.seeThrough[i].depth);
    }
  }
  // the solid fish is a solid mesh, never a layer; the see-through ones are not solid meshes
  const auto& fishes = f.meshes[static_cast<int>(MeshKind::FishBody)];
  const size_t solidFish =
      std::count_if(fishes.begin(), fishes.end(), [](auto& m) { return m.color.a == 1; });
  EXPECT_EQ(solidFish, fishes.size());
  EXPECT_EQ(fishes.size(), 2u) << "the fixture's fish and the clown fish";
}

TEST_F(RenderFrameFixture, RebuildingAFrameKeepsItsBuffers) {
  RenderFrame f = build();
  const MeshInstance* boxes = f.meshes[static_cast<int>(MeshKind::Box)].data();
  const RibbonVertex* ribbons = f.ribbons.data();
  buildFrame(*cam, {}, 0.5f, f);
  EXPECT_EQ(f.meshes[static_cast<int>(MeshKind::Box)].data(), boxes);
  EXPECT_EQ(f.ribbons.data(), ribbons);
}

struct RecordingBackend : RenderBackend {
  int frames = 0;
  size_t meshes = 0;
  void render(const RenderFrame& f) override {
    ++frames;
    meshes = f.meshCount();
  }
};

TEST_F(RenderFrameFixture, TheSystemDrawsOnlyWithABackendAttached) {
  auto* rs = w->system<RenderSystem>();
  w->frame(1.0f / 60);
  EXPECT_FALSE(rs->lastFrame().hasCamera) << "headless: nothing gathered";
  auto rec = std::make_unique<RecordingBackend>();
  RecordingBackend* r = rec.get();
  rs->attach(std::move(rec));
  w->frame(1.0f / 60);
  w->frame(1.0f / 60);
  EXPECT_EQ(r->frames, 2);
  EXPECT_EQ(r->meshes, 2u);
  rs->detach();
}

TEST(RenderSystem, ShakeMovesTheViewThenSettles) {
  auto w = test::renderWorld();
  auto* rs = w->system<RenderSystem>();
  struct Null : RenderBackend {
    void render(const RenderFrame&) override {}
  };
  rs->attach(std::make_unique<Null>());
  w->createObject("Cam")->addComponent<Camera>();
  rs->shake(0.3f, 0.2f);
  float biggest = 0;
  for (int i = 0; i < 10; ++i) {
    w->frame(1.0f / 60);
    biggest = std::max(biggest, glm::length(rs->settings().shakeOffset));
  }
  EXPECT_GT(biggest, 0.01f);
  EXPECT_LE(biggest, 0.2f * 1.2f);
  for (int i = 0; i < 30; ++i) w->frame(1.0f / 60);
  EXPECT_EQ(rs->shakeOffset(), Vec3(0));
}

}  // namespace
}  // namespace tp
