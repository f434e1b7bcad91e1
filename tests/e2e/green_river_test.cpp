// Green River, end to end: the real binary headless on a data folder prepared as a player who has
// just finished Coral Reef (fishing level 12, 500 cash) and walked into world 3. The game resumes
// there from the loading scene, the autopilot walks to the cat fish tank's area and pays its 100:
// the area is saved as paid under its own GUID in world 3's keys, and the new tank raises the
// fishing level to the cat fish's 13. The run is 20 s of play; the purchase is made at about 16
// (the autopilot first follows the tutorial's line to the river bank and takes a briefcase).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

// The cat fish area's guid in Green River: its save key holds what is left to pay.
constexpr const char* kCatFishAreaKey = "World_38903e3c4-3948-51da-b4f2-0b89d96816dfCash";

tp::test::RunResult runGame(const std::string& args) {
  return tp::test::runBinary(TP_BINARY, args, true);
}

int intOf(const nlohmann::json& store, const std::string& key, int missing) {
  return store.contains(key) ? store[key]["value"].get<int>() : missing;
}

TEST(GreenRiver, ResumedThereTheFirstTankIsBoughtAndRaisesTheLevel) {
  const fs::path data = fs::temp_directory_path() / ("tp_e2e_green_river_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string dir = " --data-dir " + data.string();
  for (const char* set : {"Level_ int 3", "player_Level_ int 12", "Currency_Cash int 500"})
    ASSERT_EQ(runGame(std::string("prefs set ") + set + dir).code, 0);

  const tp::test::RunResult game =
      runGame("--headless --autoplay --seed 5 --frames 1200 --assets " TP_ASSETS_DIR + dir);
  ASSERT_EQ(game.code, 0) << game.out;
  EXPECT_NE(game.out.find("scene 3 \"Green River\" loaded"), std::string::npos) << game.out;
  EXPECT_EQ(game.out.find("[error]"), std::string::npos) << game.out;

  const nlohmann::json store = tp::test::savedStore(TP_BINARY, data);
  ASSERT_TRUE(store.is_object()) << "prefs dump failed for " << data;
  EXPECT_EQ(intOf(store, kCatFishAreaKey, -1), 0) << store.dump(1);
  EXPECT_EQ(intOf(store, "player_Level_", 0), 13);
  EXPECT_EQ(intOf(store, "Level_", 0), 3);  // still the world to resume
  fs::remove_all(data);
}

}  // namespace
