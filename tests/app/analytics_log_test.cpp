// The analytics log of a balance run: every line is one JSON event, every design event's name is
// one the game's event table lists, and what the run did is reported — the installation day, the
// minutes played, the catches, the tanks bought (with the level completed and started), the cash
// picked up and spent, the swim time.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

// The design events of the game's table, as patterns of their names; a fish kind is a word.
const std::vector<std::pair<std::string, std::regex>>& table() {
  static const std::vector<std::pair<std::string, std::regex>> t = {
      {"TutorialStep", std::regex(R"(TutorialStep:\d+_\w+)")},
      {"Rewarded:Suggested", std::regex(R"(Rewarded:Suggested:\w+)")},
      {"Rewarded:Taken", std::regex(R"(Rewarded:Taken:\w+)")},
      {"Interstitial", std::regex(R"(Interstitial:(First|Second):(Start|End))")},
      {"RetentionDay", std::regex(R"(RetentionDay:[0-4])")},
      {"PlaytimeMinutes", std::regex(R"(PlaytimeMinutes:\d+)")},
      {"Swim_Time", std::regex(R"(Swim_Time:\d+:\d+)")},
      {"Fish_Catch", std::regex(R"(Fish_Catch:\d+:[A-Za-z]+)")},
      {"Catch_Rare_Fish", std::regex(R"(Catch_Rare_Fish:[A-Za-z]+)")},
      {"Aquarium_Open", std::regex(R"(Aquarium_Open:\d+)")},
      {"Tip_Collect", std::regex(R"(Tip_Collect)")},
      {"Quest_Complete", std::regex(R"(Quest_Complete:\d+)")},
      {"Money_Spent", std::regex(R"(Money_Spent:\d+:\w+)")},
      {"Cash_Picked", std::regex(R"(Cash_Picked:\d+:\w+)")},
  };
  return t;
}

TEST(AnalyticsLog, ABalanceRunReportsWhatHappenedWithTheTablesNames) {
  const fs::path data = fs::temp_directory_path() / ("tp_analytics_log_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const tp::test::RunResult r = tp::test::runBinary(TP_BINARY,
                                                    "sim --minutes 15 --seed 1 --data-dir " + data.string() +
                                                        " --assets " TP_ASSETS_DIR " --log-level warn",
                                                    true);
  ASSERT_EQ(r.code, 0) << r.out;

  std::set<std::string> kinds;  // the table rows seen, plus "level_start" etc.
  std::vector<std::string> unknown;
  int lines = 0, levelStarts = 0, levelCompletes = 0;
  std::ifstream log(data / "analytics.jsonl");
  for (std::string line; std::getline(log, line);) {
    ++lines;
    nlohmann::json e;
    ASSERT_NO_THROW(e = nlohmann::json::parse(line)) << "line " << lines << ": " << line;
    ASSERT_TRUE(e.contains("t") && e.contains("type")) << line;
    const std::string type = e["type"];
    if (type == "design") {
      const std::string name = e["name"];
      bool known = false;
      for (const auto& [row, pattern] : table())
        if (std::regex_match(name, pattern)) {
          kinds.insert(row);
          known = true;
        }
      if (!known) unknown.push_back(name);
    } else if (type == "progression") {
      const int status = e["status"];
      EXPECT_TRUE(status >= 0 && status <= 3) << line;
      kinds.insert("progression:" + e["names"][0].get<std::string>());
    } else {
      levelStarts += type == "level_start";
      levelCompletes += type == "level_complete";
      EXPECT_TRUE(type == "level_start" || type == "level_complete") << line;
    }
  }
  EXPECT_TRUE(unknown.empty()) << "names the table does not list, e.g. "
                               << (unknown.empty() ? "" : unknown[0]);
  for (const char* row : {"RetentionDay", "PlaytimeMinutes", "Fish_Catch", "Aquarium_Open", "Cash_Picked",
                          "Money_Spent", "Swim_Time"})
    EXPECT_TRUE(kinds.contains(row)) << row << " never sent in " << lines << " lines";
  // Four tanks: four level starts, and a completion for every level above 0.
  EXPECT_EQ(levelStarts, 4);
  EXPECT_EQ(levelCompletes, 3);
  fs::remove_all(data);
}

}  // namespace
