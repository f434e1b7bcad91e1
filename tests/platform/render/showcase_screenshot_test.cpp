// Draws the showcase scene in a real window (under xvfb-run when it is installed, as CI does)
// through the window runner and checks the picture: colourful, the price label's text really on
// it, and a HUD text of the screen canvas drawn over the bar behind it.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <algorithm>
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

/// The directory of `name` on PATH, or empty.
fs::path onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0, end; start <= dirs.size(); start = end + 1) {
    end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    std::error_code ec;
    if (!candidate.parent_path().empty() && fs::exists(candidate, ec)) return candidate;
  }
  return {};
}

const nlohmann::json& component(const nlohmann::json& object, const std::string& type) {
  for (const auto& c : object["components"])
    if (c.value("type", "") == type) return c;
  ADD_FAILURE() << "no " << type << " on " << object.value("id", "?");
  static const nlohmann::json none = nlohmann::json::object();
  return none;
}

Vec2 vec2(const nlohmann::json& o, const char* key, Vec2 fallback) {
  if (!o.contains(key)) return fallback;
  return {o[key][0].get<float>(), o[key][1].get<float>()};
}

Vec3 vec3(const nlohmann::json& o, const char* key) {
  if (!o.contains(key)) return Vec3(0);
  return {o[key][0].get<float>(), o[key][1].get<float>(), o[key][2].get<float>()};
}

TEST(RenderScreenshot, ShowcaseIsColourfulAndShowsItsLabelsAndHudText) {
  const fs::path dir = fs::temp_directory_path() / "tidepool-render-screenshot";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path png = dir / "showcase.png";
  // The GL driver and D-Bus keep a few allocations until exit (outside our code), so the sanitizer
  // build checks the driver for memory errors but not for leaks; the unit tests still check ours.
  const std::string driver = "env ASAN_OPTIONS=detect_leaks=0 " + std::string(TP_TIDEPOOL_BINARY) +
                             " --assets " + TP_ASSETS_DIR + " --scene 99 --frames 60 --screenshot " +
                             png.string() + " --data-dir " + (dir / "data").string();
  // CI installs xvfb (scripts/install-deps.sh), so there a missing display is a failure; only a
  // machine without xvfb-run and without a display of its own skips.
  const fs::path xvfb = onPath("xvfb-run");
  const std::string cmd = (xvfb.empty() ? "" : xvfb.string() + " -a -s \"-screen 0 1280x1024x24\" ") +
                          driver + " > " + (dir / "log.txt").string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  const int rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (rc == 2 && xvfb.empty())
    GTEST_SKIP() << "no display for an OpenGL 3.3 window, and no xvfb-run to make one";
  ASSERT_NE(rc, 2) << "xvfb-run could not open an OpenGL 3.3 window; see " << (dir / "log.txt");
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

  // The level bar's "65%" on the screen canvas: the bar is anchored to the top centre and the
  // text fills it, so its rect follows from the scene data and the canvas scale (the whole
  // 1080x1920 reference fits: half scale at 540x960).
  const auto* uiJson = findObject(doc["objects"], "UI");
  const auto* barJson = findObject(doc["objects"], "LevelBar");
  const auto* fillJson = findObject(doc["objects"], "Fill");
  ASSERT_TRUE(uiJson && barJson && fillJson && findObject(doc["objects"], "Percent"));
  const Vec2 ref = vec2(component(*uiJson, "Canvas"), "referenceResolution", {1080, 1920});
  const float scale = std::min(w / ref.x, h / ref.y);
  const auto& bar = component(*barJson, "RectTransform");
  ASSERT_EQ(vec2(bar, "anchorMin", {}), Vec2(0.5f, 1));
  ASSERT_EQ(vec2(bar, "pivot", {}), Vec2(0.5f, 1));
  const Vec2 barPos = vec2(bar, "anchoredPosition", {}), barSize = vec2(bar, "sizeDelta", {});
  const int left = static_cast<int>(w / 2 + (barPos.x - barSize.x / 2) * scale);
  const int top = static_cast<int>(-barPos.y * scale);  // image rows run down from the top
  const int bottom = static_cast<int>((-barPos.y + barSize.y) * scale);
  const int mid = (top + bottom) / 2;

  // Behind the text: the bar's fill, sampled left of the centred text.
  const std::string fillHex = component(*fillJson, "Image")["color"].get<std::string>();
  const int fr = std::stoi(fillHex.substr(1, 2), nullptr, 16),
            fg = std::stoi(fillHex.substr(3, 2), nullptr, 16),
            fb = std::stoi(fillHex.substr(5, 2), nullptr, 16);
  auto far = [&](const unsigned char* p, int r, int g, int b) {
    return std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) > 120;
  };
  int behind = 0;
  for (int x = left + 12; x < left + 52; ++x) behind += !far(px + (mid * w + x) * 3, fr, fg, fb);
  EXPECT_GE(behind, 30) << "the bar's fill is not where the scene puts it (row " << mid << ", from x " << left
                        << ")";
  int differs = 0, textBright = 0, textDark = 0;
  for (int y = top + 4; y < bottom - 4; ++y)
    for (int x = w / 2 - 30; x <= w / 2 + 30; ++x) {
      const unsigned char* p = px + (y * w + x) * 3;
      const float lum = (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255;
      differs += far(p, fr, fg, fb);
      textBright += lum > 0.92f;
      textDark += lum < 0.35f;
    }
  EXPECT_GE(differs, 60) << "no text over the level bar at rows " << top << "-" << bottom;
  EXPECT_GE(textBright, 25) << "white letters";
  EXPECT_GE(textDark, 15) << "their dark outline";
}

}  // namespace
}  // namespace tp
