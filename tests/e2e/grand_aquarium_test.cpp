// Into the Grand Aquarium, end to end: the real binary headless, whose saved world is the hall
// (scene 5), from a prepared save — fishing level 5, 2500 cash, the Dolphin collected in an earlier
// world. The
// player taps the start menu away and walks onto the hall's door area; its 2000 are paid, the hall
// opens, the Dolphin's tank shows the collected kind, and the quit saves all of it: the door's key
// (the one Sunny Bay's road step waits on) at 0, the tank's fish, the cash left, the collection kept.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>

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

}  // namespace
