// The dressing of a world (palms, willows, grass, rocks: everything under its "Decor" object)
// stands clear of its tanks: no dressing mesh reaches into the footprint of any tank of any
// shipped scene, bought or not yet, so no tree grows through a glass tank once it is bought.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/app_session.h"
#include "fish/aquarium.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace {

namespace fs = std::filesystem;

struct Footprint {
  tp::Vec3 lo{FLT_MAX}, hi{-FLT_MAX};
  void add(const tp::Vec3& p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bool overlapsOnTheGround(const Footprint& o) const {
    return lo.x < o.hi.x && o.lo.x < hi.x && lo.z < o.hi.z && o.lo.z < hi.z;
  }
};

// The world-space bounds of one mesh.
Footprint boundsOf(const tp::MeshRenderer& m) {
  Footprint f;
  const tp::Mat4 box = m.meshToWorld();
  for (int c = 0; c < 8; ++c)
    f.add(tp::Vec3(box * tp::Vec4(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f, 1)));
  return f;
}

// The world-space bounds of every mesh under `root`, switched off or not.
Footprint boundsOf(const tp::SceneObject& root) {
  Footprint f;
  for (const tp::MeshRenderer* m : root.getComponentsInChildren<tp::MeshRenderer>(/*includeInactive=*/true)) {
    const Footprint one = boundsOf(*m);
    f.add(one.lo);
    f.add(one.hi);
  }
  return f;
}

TEST(SceneDressing, NoDressingStandsInsideATankOfAnyShippedScene) {
  const fs::path scenes = fs::path(TP_ASSETS_DIR) / "scenes";
  int tanksSeen = 0;
  size_t dressingSeen = 0;
  for (const auto& entry : fs::directory_iterator(scenes)) {
    const std::string file = entry.path().filename().string();
    if (entry.path().extension() != ".json" || file.size() < 3 || !isdigit(file[0]) || !isdigit(file[1]))
      continue;
    SCOPED_TRACE(file);
    const fs::path data =
        fs::temp_directory_path() / ("tp_dressing_" + file + "_" + std::to_string(::getpid()));
    fs::remove_all(data);
    tp::RunOptions o;
    o.headless = true;
    o.scene = std::stoi(file.substr(0, 2));
    o.dataDir = data;
    o.assetsDir = TP_ASSETS_DIR;
    o.ads = "none";
    {
      tp::AppSession session(o);
      std::string error;
      ASSERT_TRUE(session.start(&error)) << error;
      session.frame(1.0f / 60);
      tp::World& w = session.world();
      std::vector<tp::MeshRenderer*> dressing;
      for (const auto& obj : w.objects())
        if (!obj->parent() && obj->name() == "Decor")
          obj->getComponentsInChildren<tp::MeshRenderer>(dressing, /*includeInactive=*/true);
      dressingSeen += dressing.size();
      for (const tp::Aquarium* tank : w.findComponents<tp::Aquarium>(/*includeInactive=*/true)) {
        ++tanksSeen;
        const Footprint t = boundsOf(tank->object());
        for (const tp::MeshRenderer* d : dressing)
          EXPECT_FALSE(boundsOf(*d).overlapsOnTheGround(t))
              << d->object().parent()->name() << "/" << d->object().name() << " stands inside the tank "
              << tank->object().name() << " at (" << tank->object().position().x << ", "
              << tank->object().position().z << ")";
      }
      session.quit();
    }
    fs::remove_all(data);
  }
  EXPECT_GT(tanksSeen, 20) << "the scenes' tanks were found";
  EXPECT_GT(dressingSeen, 100u) << "the scenes' dressing was found";
}

}  // namespace
