// Options that cannot take effect in the way tidepool runs are refused, never quietly ignored:
// the rule table on its own, then a few rows of it through the real binary (exit 2 and why).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <stb_image.h>
#include <unistd.h>

#include "app/option_modes.h"
#include "support/run_binary.h"

namespace tp {
namespace {

// One row of the rule table. An accepted row leaves both refused and saying empty; a refused row
// names one option and a piece of the reason given for it.
struct ModeCase {
  const char* name;
  RunMode mode;
  // Option names only, without their values: the rules look at which options are present together,
  // so --frames stands here without a count.
  std::vector<std::string> given;
  // Changes the reason expected for --window in a headless run: "there is no display" when true,
  // "no window" when false.
  bool noDisplay;
  const char* refused;  // the option refused; "" when the run may go ahead
  const char* saying;   // part of the reason
};

// Several rows differ in one option or in the mode, to pin down what decides. Headless with
// --screenshot is refused with "add --frames N", and adding --frames makes it acceptable. --window
// alone is refused headless, yet passes beside a counted screenshot, whose size it sets.
const ModeCase kCases[] = {
    {"a screenshot of a counted headless run, sized",
     RunMode::Headless,
     {"--headless", "--frames", "--screenshot", "--window"},
     false,
     "",
     ""},
    {"a screenshot of a headless run with no frame count",
     RunMode::Headless,
     {"--headless", "--screenshot"},
     false,
     "--screenshot",
     "add --frames N"},
    {"a screenshot from a window run with no frame count",
     RunMode::Window,
     {"--screenshot"},
     false,
     "--screenshot",
     "add --frames N"},
    {"a window size when no display sent the run headless",
     RunMode::Headless,
     {"--window"},
     true,
     "--window",
     "there is no display"},
    {"a screenshot from a counted window run", RunMode::Window, {"--frames", "--screenshot"}, false, "", ""},
    {"a frame time in the window", RunMode::Window, {"--dt"}, false, "--dt", "real clock"},
    {"progress lines in the window", RunMode::Window, {"--progress"}, false, "--progress", "headless"},
    {"a window size headless", RunMode::Headless, {"--window"}, false, "--window", "no window"},
    {"a frame count for the balance run", RunMode::Sim, {"--frames"}, false, "--frames", "--minutes"},
    {"scripted input for the balance run", RunMode::Sim, {"--input"}, false, "--input", "autopilot"},
    {"a screenshot from the balance run", RunMode::Sim, {"--screenshot"}, false, "--screenshot", "--plot"},
    {"the balance run's own options",
     RunMode::Sim,
     {"--headless", "--autoplay", "--clock", "--ads", "--remote-config"},
     false,
     "",
     ""},
    {"a headless run with everything it uses",
     RunMode::Headless,
     {"--headless", "--frames", "--dt", "--seed", "--input", "--progress", "--clock"},
     false,
     "",
     ""},
    {"a game option before a prefs tool", RunMode::Prefs, {"--frames"}, false, "--frames", "tool"},
    {"the game's data folder before a prefs tool",
     RunMode::Prefs,
     {"--data-dir"},
     false,
     "--data-dir",
     "after \"prefs <command>\""},
    {"the assets folder for scene check", RunMode::SceneCheck, {"--assets"}, false, "", ""},
};

TEST(OptionModes, EachOptionIsRefusedWhereItCannotTakeEffect) {
  for (const ModeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto refused = refusedOption(c.mode, c.given, c.noDisplay);
    // The empty marker is compared as a std::string, since comparing the char pointers would not
    // compare the text. The message after EXPECT_FALSE reads through refused only when the check
    // fails, which is when there is a value to read.
    if (std::string(c.refused).empty()) {
      EXPECT_FALSE(refused) << refused->option << ": " << refused->why;
      continue;
    }
    // Has to be an ASSERT: the next lines read through refused, which must hold a value. A failure
    // here also ends the loop, so later rows are not tried.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->option, c.refused);
    EXPECT_NE(refused->why.find(c.saying), std::string::npos) << refused->why;
  }
}

TEST(OptionModes, TheBinaryExitsTwoAndSaysWhy) {
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("tp_modes_" + std::to_string(::getpid()));
  // Starts with a space because it is appended straight to each row's arguments.
  const std::string game = " --assets " TP_ASSETS_DIR " --data-dir " + data.string();
  struct Row {
    std::string args;
    const char* says;
  };
  // Each expected text joins the option and its reason as "--option: why". In the last row
  // --data-dir comes after the prefs command, because before it that option would be refused as
  // well.
  const Row rows[] = {
      {"--headless --screenshot " + (data / "shot.png").string() + game,
       "--screenshot: the last frame of a counted run"},
      {"sim --minutes 1 --frames 5" + game, "--frames: the balance run lasts --minutes"},
      {"sim --minutes 1 --progress" + game, "--progress: the balance run prints its own line"},
      {"--headless --frames 1 --window 300x300" + game, "--window: a headless run has no window"},
      {"--frames 3 prefs dump --data-dir " + data.string(), "--frames: a tool does not start the game"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.args);
    const auto result = test::runBinary(TP_BINARY, r.args, true);
    EXPECT_EQ(result.code, 2) << result.out;
    EXPECT_NE(result.out.find(r.says), std::string::npos) << result.out;
  }
  // Checked once after the loop, as the rows share one data folder: a file left by any of them
  // would show here.
  EXPECT_FALSE(fs::exists(data / "shot.png"));
  EXPECT_FALSE(fs::exists(data / "prefs.sqlite3")) << "a refused run starts nothing";
  fs::remove_all(data);
}

// --headless --screenshot draws the last frame through SDL's offscreen driver on software OpenGL:
// no display needed, the picture the window would have shown, at the --window size.
TEST(OptionModes, AHeadlessRunDrawsItsLastFrameOffscreen) {
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("tp_shot_" + std::to_string(::getpid()));
  const fs::path png = data / "shot.png";
  // the GL driver keeps a few allocations until exit (outside our code): no leak check on it
  const auto r = test::runBinary(
      "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 " + std::string(TP_BINARY),
      "--headless --scene 99 --frames 30 --window 360x640 --screenshot " + png.string() +
          " --assets " TP_ASSETS_DIR " --data-dir " + (data / "game").string());
  ASSERT_EQ(r.code, 0) << r.out;
  int w = 0, h = 0, n = 0;
  // The final 3 asks for three bytes a pixel whatever the file holds. n receives the file's own
  // channel count, so the loop below steps by 3 and not by n.
  unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr) << r.out;
  std::unique_ptr<unsigned char, void (*)(void*)> keep(px, stbi_image_free);
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 640);
  std::set<uint32_t> colours;
  // Packs each pixel into one number, so 255, 128, 0 becomes 0xFF8000, and the set keeps each
  // colour once. A screen cleared to a single colour would leave a set of size 1.
  for (int i = 0; i < w * h; ++i) colours.insert(px[i * 3] << 16 | px[i * 3 + 1] << 8 | px[i * 3 + 2]);
  EXPECT_GE(colours.size(), 50u) << "the showcase's scene and HUD, not a cleared screen";
  fs::remove_all(data);
}

}  // namespace
}  // namespace tp
