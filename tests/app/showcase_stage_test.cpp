// Every world where a new tank can be bought celebrates it with the kind's turning 3-D model: in
// each shipped scene with a showcase, the pack has its stage (an overlay camera and a turntable,
// out of the world's sight), and every kind of the scene's tanks gets a model made of meshes on
// that turntable, which the stage's camera sees.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/app_session.h"
#include "core/item_type.h"
#include "fish/aquarium.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "ui/render_pack.h"

namespace {

namespace fs = std::filesystem;

struct StageCase {
  int scene;
  int tanks;  ///< the kinds of tanks the world sells
};

class ShowcaseStage : public ::testing::TestWithParam<StageCase> {};

TEST_P(ShowcaseStage, EveryTankKindTurnsAsAModelOnTheStage) {
  const StageCase c = GetParam();
  const fs::path data = fs::temp_directory_path() /
                        ("tp_showcase_stage_" + std::to_string(c.scene) + "_" + std::to_string(::getpid()));
  fs::remove_all(data);
  tp::RunOptions o;
  o.headless = true;
  o.seed = 1;
  o.scene = c.scene;
  o.dataDir = data;
  o.assetsDir = TP_ASSETS_DIR;
  o.ads = "none";
  {
    tp::AppSession session(o);
    std::string error;
    ASSERT_TRUE(session.start(&error)) << error;
    for (int i = 0; i < 5; ++i) session.frame(1.0f / 60);
    tp::World& w = session.world();
    tp::RenderPack* pack = w.findComponent<tp::RenderPack>(/*includeInactive=*/true);
    ASSERT_NE(pack, nullptr);
    tp::Camera* camera = pack->StageCamera.get();
    tp::SceneObject* turntable = pack->Turntable.get();
    ASSERT_NE(camera, nullptr) << "a stage camera";
    ASSERT_NE(turntable, nullptr) << "a turntable";
    const tp::Camera* main = tp::Camera::main();
    ASSERT_NE(main, nullptr);
    {
      const tp::Vec4 seen = main->viewProjection() * tp::Vec4(turntable->position(), 1);
      const bool inView = seen.w > 0 && std::abs(seen.x) <= seen.w && std::abs(seen.y) <= seen.w &&
                          std::abs(seen.z) <= seen.w;
      EXPECT_FALSE(inView) << "the stage stands out of the world camera's sight";
    }

    const auto tanks = w.findComponents<tp::Aquarium>(/*includeInactive=*/true);
    EXPECT_EQ(static_cast<int>(tanks.size()), c.tanks);
    pack->Activate(true);
    for (const tp::Aquarium* tank : tanks) {
      SCOPED_TRACE(tp::itemTypeName(tank->FishType));
      pack->SetRenderTarget(tank->FishType);
      session.frame(1.0f / 60);
      const tp::SceneObject* model = pack->MadeModel(tank->FishType);
      ASSERT_NE(model, nullptr) << "a model, not the icon";
      EXPECT_EQ(model->parent(), turntable);
      EXPECT_TRUE(model->activeInHierarchy());
      EXPECT_FALSE(model->getComponentsInChildren<tp::MeshRenderer>().empty());
      // the camera looks at the model: its centre falls inside the view
      const tp::Vec4 clip = camera->viewProjection() * tp::Vec4(model->position(), 1);
      ASSERT_GT(clip.w, 0);
      EXPECT_LE(std::abs(clip.x / clip.w), 1.0f);
      EXPECT_LE(std::abs(clip.y / clip.w), 1.0f);
    }
    pack->Activate(false);
    session.quit();
  }
  fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(ShippedWorlds, ShowcaseStage,
                         ::testing::Values(StageCase{1, 4}, StageCase{2, 8}, StageCase{3, 8},
                                           StageCase{4, 8}),
                         [](const auto& info) { return "Scene" + std::to_string(info.param.scene); });

}  // namespace
