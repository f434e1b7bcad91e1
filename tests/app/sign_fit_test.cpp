// Every word on a board in the world fits its board: each text on a world canvas (tank labels,
// the till's sign, price pads, the beach and world signs, shop titles, load counters, the bag-full
// sign) of every shipped scene, measured in the game's own bold or regular face at its size with
// its outline, stays inside its own rectangle, and that rectangle inside the board. Boards and
// texts switched off at load (a shop's title before its area is bought, a counter shown only while
// carrying) are measured too, as the scene authors them. A name written on a board at run time (a
// tank's kind) is measured as the scene shows it after its first second, and on a tank not bought
// yet as it will show.

#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/app_session.h"
#include "fish/aquarium.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/fonts.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/item_icon.h"

namespace {

namespace fs = std::filesystem;

// The text's ink as the painter draws it: the widest line, the lines' height, the outline around.
tp::Vec2 inkSize(const tp::Text& t) {
  ImFont* font = t.bold && tp::ui::boldFont() ? tp::ui::boldFont() : tp::ui::regularFont();
  if (!font) font = ImGui::GetFont();
  float width = 0;
  int lines = 0;
  for (size_t at = 0; at <= t.text.size();) {
    size_t stop = t.text.find('\n', at);
    if (stop == std::string::npos) stop = t.text.size();
    width = std::max(width,
                     font->CalcTextSizeA(t.fontSize, FLT_MAX, 0, t.text.data() + at, t.text.data() + stop).x);
    ++lines;
    at = stop + 1;
  }
  return {width + 2 * t.outlineWidth, t.fontSize * static_cast<float>(lines)};
}

// The object's rectangle in its canvas's units (axis-aligned bounds of its corners).
tp::UiRect onCanvas(const tp::SceneObject& o) {
  const tp::UiFrame f = tp::computeFrame(o);
  tp::Vec2 lo(FLT_MAX), hi(-FLT_MAX);
  for (tp::Vec2 c :
       {f.rect.min, f.rect.max, tp::Vec2(f.rect.min.x, f.rect.max.y), tp::Vec2(f.rect.max.x, f.rect.min.y)}) {
    const tp::Vec2 p = tp::apply(f.toCanvas, c);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi};
}

class SignFit : public ::testing::Test {
 protected:
  SignFit() {
    ImGui::CreateContext();
    tp::ui::loadFonts();
    ImGui::GetIO().Fonts->Build();
  }
  ~SignFit() override { ImGui::DestroyContext(); }
};

TEST_F(SignFit, EveryTextOnABoardOfEveryShippedSceneFitsIt) {
  const fs::path scenes = fs::path(TP_ASSETS_DIR) / "scenes";
  int boards = 0, texts = 0, scenesSeen = 0;
  for (const auto& entry : fs::directory_iterator(scenes)) {
    const std::string file = entry.path().filename().string();
    if (entry.path().extension() != ".json" || file.size() < 3 || !isdigit(file[0]) || !isdigit(file[1]))
      continue;
    SCOPED_TRACE(file);
    const fs::path data = fs::temp_directory_path() / ("tp_signs_" + file + "_" + std::to_string(::getpid()));
    fs::remove_all(data);
    tp::RunOptions o;
    o.headless = true;
    o.seed = 1;
    o.scene = std::stoi(file.substr(0, 2));
    o.dataDir = data;
    o.assetsDir = TP_ASSETS_DIR;
    o.ads = "none";
    {
      tp::AppSession session(o);
      std::string error;
      ASSERT_TRUE(session.start(&error)) << error;
      for (int i = 0; i < 60; ++i) session.frame(1.0f / 60);
      ++scenesSeen;
      // a tank not bought yet has not written its kind on its label: write it as it will
      for (tp::Aquarium* tank : session.world().findComponents<tp::Aquarium>(/*includeInactive=*/true))
        if (tp::Text* name = tank->Name_txt.get()) name->setText(tp::ItemDisplayName(tank->FishType));
      for (const tp::Canvas* canvas : session.world().findComponents<tp::Canvas>(/*includeInactive=*/true)) {
        if (canvas->mode != tp::CanvasMode::World || !canvas->isRoot()) continue;
        ++boards;
        // a widget switched off at load takes its authored edges when it first shows
        for (tp::RectTransform* rt : canvas->object().getComponentsInChildren<tp::RectTransform>(true))
          rt->settleAuthoredEdges();
        const tp::Vec2 board = canvas->size();
        for (const tp::Text* t :
             canvas->object().getComponentsInChildren<tp::Text>(/*includeInactive=*/true)) {
          if (t->text.empty()) continue;
          ++texts;
          const tp::UiRect r = onCanvas(t->object());
          const tp::Vec2 ink = inkSize(*t);
          const std::string where =
              canvas->object().name() + "/" + t->object().name() + " \"" + t->text + "\"";
          EXPECT_LE(ink.x, r.size().x + 0.5f)
              << where << ": " << ink.x << " wide, its rectangle " << r.size().x;
          EXPECT_LE(ink.y, r.size().y + 0.5f)
              << where << ": " << ink.y << " high, its rectangle " << r.size().y;
          EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= board.x + 0.5f &&
                      r.max.y <= board.y + 0.5f)
              << where << ": its rectangle (" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", "
              << r.max.y << ") leaves the board " << board.x << " x " << board.y;
        }
      }
      session.quit();
    }
    fs::remove_all(data);
  }
  EXPECT_GE(scenesSeen, 3);
  EXPECT_GT(boards, 5) << "the scenes' boards were found";
  EXPECT_GT(texts, 5);
}

}  // namespace
