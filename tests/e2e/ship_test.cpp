// The fishing ship, end to end: the real binary headless with the autopilot and watched adverts,
// on a data folder prepared as a player who has just walked into Deep Blue (fishing level 20, 500
// cash). It buys the first tank, walks onto the pier, watches the boarding advert, sails out and
// fills the backpack from the ship, sails back into the docking zone, waits out the countdown and
// pours the catch ashore. The run is 60 s of play; the round trip takes about 50.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

tp::test::RunResult runShipGame(const std::string& args) {
  return tp::test::runBinary(TP_BINARY, args, true);
}

// The offset of the first progress line at or after `from` that contains `text`; npos when none.
size_t lineWith(const std::string& out, const std::string& text, size_t from = 0) {
  return out.find(text, from);
}

TEST(Ship, TheAutopilotBoardsFillsTheBackpackAtSeaDocksAndPoursTheCatch) {
  const fs::path data = fs::temp_directory_path() / ("tp_e2e_ship_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string dir = " --data-dir " + data.string();
  for (const char* set : {"Level_ int 4", "player_Level_ int 20", "Currency_Cash int 500"})
    ASSERT_EQ(runShipGame(std::string("prefs set ") + set + dir).code, 0);

  const tp::test::RunResult game = runShipGame(
      "--headless --autoplay --progress --ads watch --seed 5 --frames 7200 --assets " TP_ASSETS_DIR + dir);
  ASSERT_EQ(game.code, 0) << game.out;
  EXPECT_NE(game.out.find("scene 4 \"Deep Blue\" loaded"), std::string::npos) << game.out;
  EXPECT_EQ(game.out.find("[error]"), std::string::npos) << game.out;

  // the round trip, in order, as the progress lines tell it
  const size_t walk = lineWith(game.out, "to board the ship");
  const size_t home = lineWith(game.out, "sail 5 fish back to Dock", walk);
  const size_t docking = lineWith(game.out, "docking: waiting for the countdown", home);
  const size_t poured = lineWith(game.out, "pour 5 fish", docking);
  EXPECT_NE(walk, std::string::npos) << game.out;
  EXPECT_NE(home, std::string::npos) << "a full backpack from the ship's catch\n" << game.out;
  EXPECT_NE(docking, std::string::npos) << game.out;
  EXPECT_NE(poured, std::string::npos) << "ashore again with the catch\n" << game.out;

  const nlohmann::json store = tp::test::savedStore(TP_BINARY, data);
  ASSERT_TRUE(store.is_object()) << "prefs dump failed for " << data;
  ASSERT_TRUE(store.contains("BoardCount")) << store.dump(1);
  EXPECT_EQ(store["BoardCount"]["value"].get<int>(), 1);

  // the boarding is reported once, with its count
  std::ifstream log(data / "analytics.jsonl");
  int boardings = 0;
  for (std::string line; std::getline(log, line);) {
    const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
    if (e.is_object() && e.value("type", "") == "progression" && e.contains("names") &&
        e["names"].size() == 1 && e["names"][0] == "Boardship") {
      ++boardings;
      EXPECT_EQ(e.value("status", 0), 2);
      EXPECT_EQ(e.value("score", 0), 1);
    }
  }
  EXPECT_EQ(boardings, 1);
  fs::remove_all(data);
}

// Killed at sea (SIGKILL, no quit path) with fish in the backpack: the next start is ashore, with
// the catch of the last save still carried, and the boarding that was counted stays counted.
TEST(Ship, AKillAtSeaStartsAgainAshoreWithTheCatchKept) {
  const fs::path data = fs::temp_directory_path() / ("tp_e2e_ship_kill_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string dir = " --data-dir " + data.string();
  for (const char* set : {"Level_ int 4", "player_Level_ int 20", "Currency_Cash int 500"})
    ASSERT_EQ(runShipGame(std::string("prefs set ") + set + dir).code, 0);

  // the beach step, a briefcase and the first tank first, then aboard from about 27 s, three fish in
  // the backpack by the autosave at 46 s, killed at 48 s (the dock comes at 53 s)
  const tp::test::RunResult killed = runShipGame(
      "--headless --autoplay --progress --ads watch --seed 5 --kill-after 2900 --assets " TP_ASSETS_DIR +
      dir);
  ASSERT_NE(killed.code, 0);
  const size_t aboard = killed.out.rfind("catch");
  ASSERT_NE(aboard, std::string::npos) << killed.out;
  ASSERT_NE(killed.out.find("to board the ship"), std::string::npos) << killed.out;
  ASSERT_EQ(killed.out.find("docking"), std::string::npos) << "still at sea when killed\n" << killed.out;

  nlohmann::json store = tp::test::savedStore(TP_BINARY, data);
  ASSERT_TRUE(store.is_object());
  ASSERT_TRUE(store.contains("World_4Player_Storage_Tuna")) << store.dump(1);
  const int carried = store["World_4Player_Storage_Tuna"]["value"].get<int>();
  EXPECT_GT(carried, 0) << "the ship's catch is the backpack's, saved with it";
  EXPECT_EQ(store["BoardCount"]["value"].get<int>(), 1);

  // the next start: ashore (the pier ignores a player it never saw board), the load as saved
  const tp::test::RunResult again = runShipGame(
      "--headless --autoplay --progress --ads close --seed 5 --frames 240 --assets " TP_ASSETS_DIR + dir);
  ASSERT_EQ(again.code, 0) << again.out;
  EXPECT_EQ(again.out.find("[error]"), std::string::npos) << again.out;
  EXPECT_EQ(again.out.find("sail "), std::string::npos) << again.out;
  EXPECT_EQ(again.out.find("docking"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("(load " + std::to_string(carried) + "/"), std::string::npos) << again.out;
  store = tp::test::savedStore(TP_BINARY, data);
  EXPECT_EQ(store["World_4Player_Storage_Tuna"]["value"].get<int>(), carried);
  EXPECT_EQ(store["BoardCount"]["value"].get<int>(), 1);
  fs::remove_all(data);
}

// Deep Blue with its first four tanks, the staff and both road pieces bought and every upgrade but
// the ship's at its top, 25000 cash: short of the next tank (30000), the ship's first speed upgrade
// (18000) is the one thing the cash covers. It is worth buying only to a player who can board the
// ship: with adverts that pay, or the pier's 5 gems. A player who can do neither saves for the tank.
struct ShipUpgradeCase {
  const char* name;
  const char* ads;
  int gems;
  bool bought;
};

class ShipUpgrade : public ::testing::TestWithParam<ShipUpgradeCase> {};

TEST_P(ShipUpgrade, IsBoughtOnlyWhenTheShipCanBeBoarded) {
  const ShipUpgradeCase& c = GetParam();
  const fs::path data = fs::temp_directory_path() /
                        ("tp_e2e_ship_upgrade_" + std::string(c.name) + "_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string dir = " --data-dir " + data.string();
  // the Grand Aquarium's door paid long ago (else the autopilot takes the cash there first)
  std::vector<std::string> sets = {"Level_ int 4",
                                   "player_Level_ int 24",
                                   "Currency_Cash int 25000",
                                   "World_5e28bcb17-8742-49fa-8f86-0ac2309b8971Cash int 0",
                                   "Currency_Gem int " + std::to_string(c.gems),
                                   "PlayerCapacity_ int 4",
                                   "PlayerSpeed_ int 3",
                                   "DiveStyle_1 int 1",
                                   "DiveStyle_2 int 1",
                                   "NetSpeed_ int 5",
                                   "NetStorageCap_ int 4",
                                   "WorkerCapcity_ int 5",
                                   "WorkerSpeed int 4",
                                   "WorkerStorageCap_ int 5"};
  // Tuna, Pseudochromis, Moorish, Angler, the net, the fisher and the two road pieces
  for (const char* guid : {"5eb980bc-c55c-5e5b-8a1e-0d8c194f7fae", "0e30ab0e-ff4b-5eff-aa1b-a1a5dbae265e",
                           "9b765462-4c7d-56df-9e2d-1a73b7ecc621", "0eaade30-7692-5cb5-944b-4474b87250c8",
                           "76c24d0a-95d7-577d-a40b-ae44d6e1ea8d", "fb8efb79-ab8b-589a-978b-cb18b53c57b5",
                           "a2f1ca05-f90a-5fcb-9164-fac29dd65c1a", "0d72ddb8-9683-51d0-b10b-5986987a84a5"})
    sets.push_back(std::string("World_4") + guid + "Cash int 0");
  for (const std::string& set : sets) ASSERT_EQ(runShipGame("prefs set " + set + dir).code, 0) << set;

  const tp::test::RunResult game =
      runShipGame(std::string("--headless --autoplay --progress --seed 3 --frames 2400 --ads ") + c.ads +
                  " --assets " TP_ASSETS_DIR + dir);
  ASSERT_EQ(game.code, 0) << game.out;
  const nlohmann::json store = tp::test::savedStore(TP_BINARY, data);
  ASSERT_TRUE(store.is_object());
  const int speed = store.contains("ShipSpeed_") ? store["ShipSpeed_"]["value"].get<int>() : 0;
  EXPECT_EQ(speed, c.bought ? 1 : 0) << store.dump(1);
  if (!c.bought) {
    EXPECT_EQ(game.out.find("ShipSpeed"), std::string::npos) << game.out;
    EXPECT_GE(store["Currency_Cash"]["value"].get<int>(), 25000) << "kept for the next tank";
  }
  fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(DeepBlue, ShipUpgrade,
                         ::testing::Values(ShipUpgradeCase{"no_way_aboard", "none", 0, false},
                                           ShipUpgradeCase{"adverts_closed_no_gems", "close", 0, false},
                                           ShipUpgradeCase{"gems", "none", 5, true},
                                           ShipUpgradeCase{"adverts", "watch", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
