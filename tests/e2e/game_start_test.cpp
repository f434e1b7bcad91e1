// The game from a fresh data folder: the loading scene hands over to Sunny Bay, a quit leaves the
// quit time and the play time in the store and a play-time event in the analytics log, and the
// next run reads the quit time back.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

using Result = tp::test::RunResult;

Result run(const std::string& args, bool withStderr = true) {
  return tp::test::runBinary(TP_BINARY, args, withStderr);
}

TEST(GameStart, FreshFolderLoadsSunnyBayAndQuitSavesTheTimes) {
  const fs::path data = fs::temp_directory_path() / ("tp_e2e_game_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string common = " --headless --assets " TP_ASSETS_DIR " --data-dir " + data.string();

  // 3700 frames of 1/60 s: 61.67 s of play, just past one minute.
  Result first = run("--frames 3700 --clock 2026-03-01T09:00:00" + common);
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_NE(first.out.find("scene 0 \"Loading\" loaded"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("scene 1 \"Sunny Bay\" loaded"), std::string::npos) << first.out;
  EXPECT_EQ(first.out.find("welcome back"), std::string::npos) << "a first run has no quit time";

  Result dump = run("prefs dump --data-dir " + data.string(), false);
  ASSERT_EQ(dump.code, 0);
  const auto prefs = nlohmann::json::parse(dump.out);
  EXPECT_EQ(prefs["QuitTime_"], (nlohmann::json{{"type", "string"}, {"value", "2026-03-01 09:01:01"}}));
  EXPECT_EQ(prefs["PlayTime_Min_"], (nlohmann::json{{"type", "int"}, {"value", 1}}));
  ASSERT_EQ(prefs["PlayTime_Sec_"]["type"], "float");
  EXPECT_NEAR(prefs["PlayTime_Sec_"]["value"].get<double>(), 1.67, 0.05);
  EXPECT_FALSE(prefs.contains("Level_")) << "the hand-over to world 1 writes no level";

  std::vector<nlohmann::json> events;
  std::ifstream log(data / "analytics.jsonl");
  for (std::string line; std::getline(log, line);)
    if (!line.empty()) events.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["name"], "RetentionDay:0") << "the installation day, at the first start";
  EXPECT_EQ(events[1]["type"], "design");
  EXPECT_EQ(events[1]["name"], "PlaytimeMinutes:1");
  EXPECT_NEAR(events[1]["t"].get<double>(), 60.0, 0.1);

  // The next day: the quit time is read back and play time counts on.
  Result second = run("--frames 120 --clock 2026-03-02T08:00:00" + common);
  ASSERT_EQ(second.code, 0) << second.out;
  EXPECT_NE(second.out.find("the game last quit at 2026-03-01 09:01:01"), std::string::npos) << second.out;
  const auto after = nlohmann::json::parse(run("prefs dump --data-dir " + data.string(), false).out);
  EXPECT_EQ(after["QuitTime_"]["value"], "2026-03-02 08:00:02");
  EXPECT_NEAR(after["PlayTime_Sec_"]["value"].get<double>(), 3.67, 0.05);
  fs::remove_all(data);
}

}  // namespace
