// A balance run with adverts that pay, end to end, for a player past the tutorial's advert step:
// the autopilot takes boosts and the advert zones beside the areas it cannot pay for yet, the report counts
// the adverts and the cash they brought, and every reward reaches the analytics log and the save.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(SimAdverts, AWatchingPlayerTakesABoostAndAnAdvertAreaAndTheReportCountsThem) {
  const fs::path d = fs::temp_directory_path() / ("tp_sim_adverts_" + std::to_string(::getpid()));
  fs::remove_all(d);
  const fs::path report = d / "report.json";
  fs::create_directories(d);
  // A player past the tutorial's advert step: offers and adverts are open from the start.
  ASSERT_EQ(
      tp::test::runBinary(TP_BINARY, "prefs set World_1StepKey int 2 --data-dir " + (d / "game").string())
          .code,
      0);
  const tp::test::RunResult r =
      tp::test::runBinary(TP_BINARY, "sim --minutes 6 --seed 1 --ads watch --data-dir " +
                                         (d / "game").string() + " --report " + report.string());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("adverts (watch):"), std::string::npos) << r.out;

  std::ifstream in(report);
  const json doc = json::parse(in);
  const json& ads = doc.at("adverts");
  EXPECT_EQ(ads.at("mode"), "watch");
  EXPECT_GE(ads.at("rewarded").get<int>(), 2);
  EXPECT_EQ(ads.at("rewarded"), ads.at("rewarded_shown")) << "every advert shown is watched to the end";
  EXPECT_GT(ads.at("cash_gained").get<int>(), 0);

  // Each reward was reported once as a completed advert of its placement.
  std::multiset<std::string> completed;
  std::ifstream log(d / "game" / "analytics.jsonl");
  for (std::string line; std::getline(log, line);) {
    const json e = json::parse(line);
    if (e.at("type") == "progression" && e.at("status") == 2)
      completed.insert(e.at("names")[1].get<std::string>());
  }
  EXPECT_GE(completed.count("Aquarium"), 1u) << "an advert zone granted an area";
  const size_t boosts = completed.count("Bike") + completed.count("Frenzy") + completed.count("DoubleMoney") +
                        completed.count("CustomerRush");
  EXPECT_GE(boosts, 1u) << "a boost was taken";
  EXPECT_EQ(static_cast<int>(completed.size() - completed.count("Interstitial")),
            ads.at("rewarded").get<int>());

  const json store = tp::test::savedStore(TP_BINARY, d / "game");
  EXPECT_TRUE(store.contains("PreADWatchTime")) << "the advert zones' cool-down is saved with the area";
  fs::remove_all(d);
}

}  // namespace
