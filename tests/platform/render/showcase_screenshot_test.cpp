// Draws the showcase scene in a real window (under xvfb-run when it is installed) through the
// window runner and checks the picture: colourful, and the price label's text really on it.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/render/camera.h"
#include "render_test_support.h"

namespace tp {
namespace {

namespace fs = std::filesystem;

const nlohmann::json* findObject(const nlohmann::json& list, const std::string& id) {
  for (const auto& o : list) {
    if (o.value("id", "") == id) return &o;
    if (o.contains("children"))
      if (const auto* c = findObject(o["children"], id)) return c;
  }
  return nullptr;
}

Vec3 vec3(const nlohmann::json& o, const char* key) {
  if (!o.contains(key)) return Vec3(0);
  return {o[key][0].get<float>(), o[key][1].get<float>(), o[key][2].get<float>()};
}

TEST(RenderScreenshot, ShowcaseIsColourfulAndShowsItsPriceLabel) {
  const fs::path dir = fs::temp_directory_path() / "tidepool-render-screenshot";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path png = dir / "showcase.png";
  // The GL driver and D-Bus keep a few allocations until exit (outside our code), so the sanitizer
  // build checks the driver for memory errors but not for leaks; the unit tests still check ours.
  const std::string driver = "env ASAN_OPTIONS=detect_leaks=0 " + std::string(TP_TIDEPOOL_BINARY) + " --assets " + TP_ASSETS_DIR + " --scene 99 --frames 60 --screenshot " +
                             png.string() + " --data-dir " + (dir / "data").string();
  const bool xvfb = fs::exists("/usr/bin/xvfb-run");
  const std::string cmd = (xvfb ? "xvfb-run -a " : "") + driver + " > " + (dir / "log.txt").string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  const int rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (rc == 2) GTEST_SKIP() << "no display for an OpenGL 3.3 window";
  ASSERT_EQ(rc, 0) << "see " << (dir / "log.txt");
  ASSERT_TRUE(fs::exists(png));

  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  std::unique_ptr<unsigned char, void (*)(void*)> keep(px, stbi_image_free);
  ASSERT_EQ(w, 540);
  ASSERT_EQ(h, 960);

  std::set<uint32_t> colours;
  for (int i = 0; i < w * h; ++i) colours.insert(px[i * 3] << 16 | px[i * 3 + 1] << 8 | px[i * 3 + 2]);
  EXPECT_GE(colours.size(), 50u);

  // Where the price label should be, from the scene file's camera and label objects.
  std::ifstream in(TP_ASSETS_DIR "/scenes/99_showcase.json");
  const auto doc = nlohmann::json::parse(in);
  const auto* camJson = findObject(doc["objects"], "MainCamera");
  const auto* labelJson = findObject(doc["objects"], "PriceLabel");
  ASSERT_TRUE(camJson && labelJson);
  auto world = test::renderWorld();
  SceneObject* camObj = world->createObject("Cam");
  camObj->setPosition(vec3(*camJson, "position"));
  camObj->setEulerAngles(vec3(*camJson, "rotation"));
  auto* cam = camObj->addComponent<Camera>();
  cam->fieldOfView = (*camJson)["components"][0]["FieldOfView"].get<float>();
  const Vec3 at = cam->worldToScreenPoint(vec3(*labelJson, "position"));
  const int cx = static_cast<int>(at.x), cy = h - static_cast<int>(at.y);

  // White letters with a dark rim: both must be there, which the sand and the sprite under it are not.
  int bright = 0, dark = 0;
  for (int y = cy - 15; y <= cy + 15; ++y)
    for (int x = cx - 40; x <= cx + 40; ++x) {
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      const unsigned char* p = px + (y * w + x) * 3;
      const float lum = (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255;
      bright += lum > 0.92f;
      dark += lum < 0.35f;
    }
  EXPECT_GE(bright, 20) << "label at " << cx << "," << cy;
  EXPECT_GE(dark, 20) << "label at " << cx << "," << cy;
}

}  // namespace
}  // namespace tp
