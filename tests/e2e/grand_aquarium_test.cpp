// Into the Grand Aquarium, end to end: the real binary headless, whose saved world is the hall
// (scene 5), from a prepared save — fishing level 5, 2500 cash, the Dolphin collected in an earlier
// world. The
// player taps the start menu away and walks onto the hall's door area; its 2000 are paid, the hall
// opens, the Dolphin's tank shows the collected kind, and the quit saves all of it: the door's key
// (the one Sunny Bay's road step waits on) at 0, the tank's fish, the cash left, the collection kept.
//
// And the autopilot's part, from Sunny Bay at fishing level 4 with the road step of its tutorial
// current: with no cash it goes out to the far sea for the Dolphin (past the nearer fish) and pours
// it into its tank; with the hall door's price it walks the road into the hall, pays the door, and
// comes back to Sunny Bay, whose road step then completes.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kHallDoorKey = "World_5e28bcb17-8742-49fa-8f86-0ac2309b8971Cash";
constexpr const char* kDolphinOnly = "ARQAAAA=";  // the int array {20}: the Dolphin

tp::test::RunResult runHall(const std::string& args) {
  return tp::test::runBinary(TP_BINARY, args, true);
}

TEST(GrandAquarium, PayingTheDoorOpensTheHallWithTheCollectedKindOnShow) {
  const fs::path data = fs::temp_directory_path() / ("tp_e2e_hall_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string dir = " --data-dir " + data.string();
  for (const std::string& set :
       {std::string("player_Level_ int 5"), std::string("Currency_Cash int 2500"),
        std::string("Collection string ") + kDolphinOnly, std::string("Level_ int 5")})
    ASSERT_EQ(runHall("prefs set " + set + dir).code, 0);

  const tp::test::RunResult run = runHall("--headless --seed 3 --frames 1500 --assets " TP_ASSETS_DIR
                                          " --input " TP_ROAD_INPUT_DIR "/hall_input.json" +
                                          dir);
  ASSERT_EQ(run.code, 0) << run.out;
  const nlohmann::json store = tp::test::savedStore(TP_BINARY, data);
  ASSERT_TRUE(store.is_object());
  auto intOf = [&](const std::string& key, int def) {
    return store.contains(key) ? store[key]["value"].get<int>() : def;
  };
  EXPECT_EQ(intOf(kHallDoorKey, -1), 0) << "the door is paid in full\n" << store.dump(1);
  EXPECT_EQ(intOf("Currency_Cash", -1), 500);
  EXPECT_EQ(intOf("World_5Legendary_Dolphin", -1), 1) << "the collected kind is on show and saved";
  EXPECT_EQ(intOf("World_5Legendary_HammerHead", -1), -1) << "a kind never collected is not shown";
  ASSERT_TRUE(store.contains("Collection"));
  EXPECT_EQ(store["Collection"]["value"].get<std::string>(), kDolphinOnly) << "nothing counted twice";
  // The item table's rows of kinds no world has yet are reported at every start; nothing else may be.
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("[error]") != std::string::npos) {
      EXPECT_NE(line.find("items.json"), std::string::npos) << line;
    }
  }
  fs::remove_all(data);
}

// A player of fishing level 4 in Sunny Bay, the tutorial's steps up to the road exit done (or as
// `sets` prepares the store), holding `cash`: the autopilot plays three minutes of game time (`extra`: more
// options) on a fresh folder. The run's output and the saved store.
struct AutopilotRun {
  tp::test::RunResult run;
  nlohmann::json store;
  int intOf(const std::string& key, int def) const {
    return store.contains(key) ? store[key]["value"].get<int>() : def;
  }
};
AutopilotRun playFromSunnyBayAtLevelFour(const std::string& name, int cash, const std::string& extra,
                                         std::vector<std::string> sets = {"World_1StepKey int 6"}) {
  const fs::path data = fs::temp_directory_path() / ("tp_e2e_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string dir = " --data-dir " + data.string();
  sets.insert(sets.end(),
              {"player_Level_ int 4", "Currency_Cash int " + std::to_string(cash), "Level_ int 1"});
  for (const std::string& set : sets) EXPECT_EQ(runHall("prefs set " + set + dir).code, 0) << set;
  AutopilotRun r;
  r.run = runHall("--headless --autoplay --seed 1 --dt 0.05 --frames 3600 --assets " TP_ASSETS_DIR " " +
                  extra + dir);
  r.store = tp::test::savedStore(TP_BINARY, data);
  fs::remove_all(data);
  return r;
}

constexpr const char* kRoadStep = "World_1StepKey";
constexpr int kRoadStepIndex = 6;  // Sunny Bay's seventh step: the road exit's

TEST(GrandAquariumAutopilot, GoesOutForTheDolphinAndPoursItIntoItsTank) {
  // no adverts: the advert zones would pay Sunny Bay's areas and keep the autopilot buying
  const AutopilotRun r = playFromSunnyBayAtLevelFour("dolphin", 0, "--ads none --log-level warn");
  ASSERT_EQ(r.run.code, 0) << r.run.out;
  ASSERT_TRUE(r.store.contains("Collection")) << "the Dolphin was never poured\n" << r.store.dump(1);
  EXPECT_EQ(r.store["Collection"]["value"].get<std::string>(), kDolphinOnly);
  EXPECT_EQ(r.intOf("World_1Legendary_Dolphin", -1), 1) << "one caught, one in the tank";
}

// Sunny Bay's last step points at the Dolphin's tank once a legendary fish is carried: the kind is
// on show already, yet the autopilot fetches a second one for the step, and the tutorial ends.
TEST(GrandAquariumAutopilot, BringsASecondDolphinForTheLastStepOfSunnyBaysTutorial) {
  const AutopilotRun r =
      playFromSunnyBayAtLevelFour("dropdolphin", 0, "--ads none --log-level warn",
                                  {"World_1StepKey int 7", "World_1Legendary_Dolphin int 1",
                                   std::string("Collection string ") + kDolphinOnly});
  ASSERT_EQ(r.run.code, 0) << r.run.out;
  EXPECT_EQ(r.intOf("World_1TutorialKey", 0), 1) << r.store.dump(1);
  EXPECT_EQ(r.intOf("World_1Legendary_Dolphin", 0), 2);
  EXPECT_EQ(r.store["Collection"]["value"].get<std::string>(), kDolphinOnly) << "collected once";
}

TEST(GrandAquariumAutopilot, PaysTheHallDoorAndComesBackToSunnyBayWhoseRoadStepCompletes) {
  const AutopilotRun r = playFromSunnyBayAtLevelFour("hall_trip", 2100, "--log-level info");
  ASSERT_EQ(r.run.code, 0) << r.run.out;
  EXPECT_EQ(r.intOf(kHallDoorKey, -1), 0) << "the door is paid in full\n" << r.store.dump(1);
  EXPECT_NE(r.run.out.find("scene 5 \"Grand Aquarium\" loaded"), std::string::npos);
  EXPECT_EQ(r.intOf("Level_", -1), 1) << "back in the world the visit began in";
  EXPECT_GT(r.intOf(kRoadStep, 0), kRoadStepIndex) << "the road step completes on the way back";
}

}  // namespace
