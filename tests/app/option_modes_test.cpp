// Options that cannot take effect in the way tidepool runs are refused, never quietly ignored:
// the rule table on its own, then a few rows of it through the real binary (exit 2 and why).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/option_modes.h"
#include "support/run_binary.h"

namespace tp {
namespace {

struct ModeCase {
  const char* name;
  RunMode mode;
  std::vector<std::string> given;
  bool noDisplay;
  const char* refused;  // the option refused; "" when the run may go ahead
  const char* saying;   // part of the reason
};

const ModeCase kCases[] = {
    {"a screenshot from a headless run", RunMode::Headless, {"--headless", "--frames", "--screenshot"}, false,
     "--screenshot", "xvfb-run"},
    {"a screenshot when no display sent the run headless", RunMode::Headless, {"--frames", "--screenshot"}, true,
     "--screenshot", "there is no display"},
    {"a screenshot from a window run with no frame count", RunMode::Window, {"--screenshot"}, false, "--screenshot",
     "add --frames N"},
    {"a screenshot from a counted window run", RunMode::Window, {"--frames", "--screenshot"}, false, "", ""},
    {"a frame time in the window", RunMode::Window, {"--dt"}, false, "--dt", "real clock"},
    {"progress lines in the window", RunMode::Window, {"--progress"}, false, "--progress", "headless"},
    {"a window size headless", RunMode::Headless, {"--window"}, false, "--window", "no window"},
    {"a frame count for the balance run", RunMode::Sim, {"--frames"}, false, "--frames", "--minutes"},
    {"scripted input for the balance run", RunMode::Sim, {"--input"}, false, "--input", "autopilot"},
    {"a screenshot from the balance run", RunMode::Sim, {"--screenshot"}, false, "--screenshot", "--plot"},
    {"the balance run's own options", RunMode::Sim, {"--headless", "--autoplay", "--clock", "--ads", "--remote-config"},
     false, "", ""},
    {"a headless run with everything it uses", RunMode::Headless,
     {"--headless", "--frames", "--dt", "--seed", "--input", "--progress", "--clock"}, false, "", ""},
    {"a game option before a prefs tool", RunMode::Prefs, {"--frames"}, false, "--frames", "tool"},
    {"the game's data folder before a prefs tool", RunMode::Prefs, {"--data-dir"}, false, "--data-dir",
     "after \"prefs <command>\""},
    {"the assets folder for scene check", RunMode::SceneCheck, {"--assets"}, false, "", ""},
};

TEST(OptionModes, EachOptionIsRefusedWhereItCannotTakeEffect) {
  for (const ModeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto refused = refusedOption(c.mode, c.given, c.noDisplay);
    if (std::string(c.refused).empty()) {
      EXPECT_FALSE(refused) << refused->option << ": " << refused->why;
      continue;
    }
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->option, c.refused);
    EXPECT_NE(refused->why.find(c.saying), std::string::npos) << refused->why;
  }
}

TEST(OptionModes, TheBinaryExitsTwoAndSaysWhy) {
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("tp_modes_" + std::to_string(::getpid()));
  const std::string game = " --assets " TP_ASSETS_DIR " --data-dir " + data.string();
  struct Row {
    std::string args;
    const char* says;
  };
  const Row rows[] = {
      {"--headless --frames 1 --screenshot " + (data / "shot.png").string() + game, "--screenshot: a headless run draws nothing"},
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
  EXPECT_FALSE(fs::exists(data / "shot.png"));
  EXPECT_FALSE(fs::exists(data / "prefs.sqlite3")) << "a refused run starts nothing";
  fs::remove_all(data);
}

}  // namespace
}  // namespace tp
