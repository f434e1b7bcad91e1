// The first catch, end to end: the real binary headless on a fresh data folder. The script taps
// the start menu away at 2.5 s (Sunny Bay is up by then), then drags straight up the screen until
// 7.4 s: the player walks down the beach into the sea and stops in the cove by the shore, where the
// clown fish swim within reach of the net. At fishing level 1 they are hooked, worn down and land
// in the backpack (saved per world) with a catch event each; at level 0 the sea stays empty. Held
// down over the same seconds, the W key walks the same way: up the screen is where the camera faces.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

using Result = tp::test::RunResult;

Result run(const std::string& args, bool withStderr = true) {
  return tp::test::runBinary(TP_BINARY, args, withStderr);
}

int catchEvents(const fs::path& data, const std::string& name) {
  int n = 0;
  std::ifstream log(data / "analytics.jsonl");
  for (std::string line; std::getline(log, line);)
    if (!line.empty() && nlohmann::json::parse(line).value("name", "") == name) ++n;
  return n;
}

struct CatchCase {
  const char* name;
  int level;     // "player_Level_" before the run
  bool catches;  // fish land in the backpack
  const char* input = TP_CATCH_INPUT;
};
void PrintTo(const CatchCase& c, std::ostream* os) {
  *os << c.name;
}

class FirstCatch : public ::testing::TestWithParam<CatchCase> {};

TEST_P(FirstCatch, WalkingIntoTheCoveCatchesWhatTheLevelAllows) {
  const CatchCase& c = GetParam();
  const fs::path data =
      fs::temp_directory_path() / ("tp_e2e_catch_" + std::string(c.name) + "_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string dir = " --data-dir " + data.string();
  ASSERT_EQ(run("prefs set player_Level_ int " + std::to_string(c.level) + dir).code, 0);

  // 900 frames of 1/60 s: 15 s, time for the walk and a few catches.
  Result game = run("--headless --seed 7 --frames 900 --assets " TP_ASSETS_DIR " --input " +
                    std::string(c.input) + dir);
  ASSERT_EQ(game.code, 0) << game.out;
  ASSERT_NE(game.out.find("scene 1 \"Sunny Bay\" loaded"), std::string::npos) << game.out;

  Result dump = run("prefs dump" + dir + " 2>/dev/null");
  ASSERT_EQ(dump.code, 0) << dump.out;
  const auto prefs = nlohmann::json::parse(dump.out);
  const char* key = "World_1Player_Storage_ClownFish";
  const int events = catchEvents(data, "Fish_Catch:" + std::to_string(c.level) + ":ClownFish");
  if (c.catches) {
    ASSERT_TRUE(prefs.contains(key)) << dump.out;
    EXPECT_GE(prefs[key]["value"].get<int>(), 1);
    EXPECT_EQ(events, prefs[key]["value"].get<int>()) << "one event per fish in the backpack";
  } else {
    EXPECT_FALSE(prefs.contains(key) && prefs[key]["value"].get<int>() > 0) << dump.out;
    EXPECT_EQ(events, 0);
  }
  fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Levels, FirstCatch,
                         ::testing::Values(CatchCase{"level1", 1, true}, CatchCase{"level0", 0, false},
                                           CatchCase{"level1_W_key", 1, true, TP_CATCH_KEYS_INPUT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
