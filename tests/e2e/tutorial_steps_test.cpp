// Sunny Bay's tutorial through the real binary: a newcomer (the autopilot, through the same touch
// input) is led step by step from the first tank's area through the first catch, the first pour,
// the till and the cash pile to the second tank, each step reported once and in order. A save made
// before some of those steps existed (the first tank bought, a count of steps done as that game
// counted them) resumes at the step of the same number and goes on without stalling: a step whose
// purchase has already happened is done at once, one done then comes once more and finishes at
// the next catch, pour or payment.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

const std::string kFirstTankArea = "World_1a36eb410-666b-48d4-8c4e-1c779cdee887Cash";

fs::path folder(const std::string& name) {
  return fs::temp_directory_path() / ("tp_e2e_tutorial_" + std::to_string(::getpid())) / name;
}

std::vector<std::string> steps(const fs::path& data) {
  std::vector<std::string> out;
  std::ifstream log(data / "analytics.jsonl");
  for (std::string line; std::getline(log, line);) {
    if (line.empty()) continue;
    const auto e = nlohmann::json::parse(line);
    const std::string name = e.value("name", "");
    if (name.starts_with("TutorialStep:")) out.push_back(name);
  }
  return out;
}

void set(const fs::path& data, const std::string& key, const std::string& value) {
  ASSERT_EQ(
      tp::test::runBinary(TP_BINARY, "prefs set " + key + " int " + value + " --data-dir " + data.string())
          .code,
      0);
}

struct Cleanup {
  ~Cleanup() { fs::remove_all(folder("")); }
};

TEST(TutorialSteps, ANewcomerIsLedFromTheFirstTankToTheSecondInOrder) {
  Cleanup cleanup;
  const fs::path data = folder("fresh");
  const tp::test::RunResult r = tp::test::runBinary(
      TP_BINARY,
      "--headless --autoplay --seed 1 --frames 12000 --assets " TP_ASSETS_DIR " --data-dir " + data.string());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(steps(data), (std::vector<std::string>{"TutorialStep:1_BuyFirstTank", "TutorialStep:2_Catch1",
                                                   "TutorialStep:3_PourFish1", "TutorialStep:4_Cashier1",
                                                   "TutorialStep:5_Money1", "TutorialStep:6_BuySecondTank"}));
}

TEST(TutorialSteps, AnEarlierSaveCarriesOnWhereItStood) {
  Cleanup cleanup;
  struct Case {
    const char* name;
    int stepsDone;      // as the earlier game counted them: the catch, then the till
    const char* first;  // the first step the resumed game reports
  };
  const Case cases[] = {
      {"nothing_done", 0, "TutorialStep:1_BuyFirstTank"},  // its purchase has happened: done at once
      {"caught", 1, "TutorialStep:2_Catch1"},
      {"caught_and_paid_at_the_till", 2, "TutorialStep:3_PourFish1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = folder(c.name);
    fs::create_directories(data);
    set(data, kFirstTankArea, "0");
    set(data, "player_Level_", "1");
    set(data, "World_1CashCheck", "0");
    set(data, "World_1StepKey", std::to_string(c.stepsDone));
    const tp::test::RunResult r = tp::test::runBinary(
        TP_BINARY, "--headless --autoplay --seed 1 --frames 9000 --assets " TP_ASSETS_DIR " --data-dir " +
                       data.string());
    ASSERT_EQ(r.code, 0) << r.out;
    const std::vector<std::string> got = steps(data);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), c.first);
    for (const std::string& s : got)
      EXPECT_EQ(std::count(got.begin(), got.end(), s), 1) << s << " reported twice";
    EXPECT_NE(std::find(got.begin(), got.end(), "TutorialStep:4_Cashier1"), got.end())
        << "the tutorial goes on";
  }
}

}  // namespace
