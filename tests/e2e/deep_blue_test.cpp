// Deep Blue end to end: the real binary headless with the autopilot, from prepared saves.
//
// Its road pieces: with the first four tanks and the staff bought, the fourth tank has shown the
// first piece of new ground east of the promenade, priced by the balance table (10000 for world 4's
// first piece); 12000 cash pay it.
//
// The last world to fish in, complete: a player who has bought everything Deep Blue sells (fishing
// level 28) and the overworld's door, with 3000 cash. With the Grand Aquarium's door still to pay, it walks
// out through the overworld into the hall, walks from the hall's entrance onto the door area (the first
// steering after arriving through a gate) and pays it, then goes back to Deep Blue; with the door paid, there
// is nothing further to go to and it plays on in Deep Blue.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kHallDoorKey = "World_5e28bcb17-8742-49fa-8f86-0ac2309b8971Cash";

tp::test::RunResult runDeepBlue(const std::string& args) {
  return tp::test::runBinary(TP_BINARY, args, true);
}

// Every upgrade bought but the ship's, and the given areas of Deep Blue paid.
std::vector<std::string> deepBlueSave(int level, int cash, const std::vector<const char*>& paid) {
  std::vector<std::string> sets = {"Level_ int 4", "player_Level_ int " + std::to_string(level),
                                   "Currency_Cash int " + std::to_string(cash)};
  for (const char* set : {"PlayerCapacity_ int 4", "PlayerSpeed_ int 3", "DiveStyle_1 int 1",
                          "DiveStyle_2 int 1", "NetSpeed_ int 5", "NetStorageCap_ int 4",
                          "WorkerCapcity_ int 5", "WorkerSpeed int 4", "WorkerStorageCap_ int 5"})
    sets.emplace_back(set);
  for (const char* guid : paid) sets.push_back(std::string("World_4") + guid + "Cash int 0");
  return sets;
}

constexpr const char* kFirstPiece = "a2f1ca05-f90a-5fcb-9164-fac29dd65c1a";
constexpr const char* kSecondPiece = "0d72ddb8-9683-51d0-b10b-5986987a84a5";

TEST(DeepBlueRoad, TheFourthTankShowsTheFirstPieceAtItsTablePrice) {
  const fs::path data = fs::temp_directory_path() / ("tp_e2e_deep_blue_road_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string dir = " --data-dir " + data.string();
  // Tuna, Pseudochromis, Moorish, Angler, the net and the fisher; the Grand Aquarium's door paid long
  // ago (else the autopilot takes the cash there first)
  std::vector<std::string> sets =
      deepBlueSave(24, 12000,
                   {"5eb980bc-c55c-5e5b-8a1e-0d8c194f7fae", "0e30ab0e-ff4b-5eff-aa1b-a1a5dbae265e",
                    "9b765462-4c7d-56df-9e2d-1a73b7ecc621", "0eaade30-7692-5cb5-944b-4474b87250c8",
                    "76c24d0a-95d7-577d-a40b-ae44d6e1ea8d", "fb8efb79-ab8b-589a-978b-cb18b53c57b5"});
  sets.push_back(std::string(kHallDoorKey) + " int 0");
  for (const std::string& set : sets) ASSERT_EQ(runDeepBlue("prefs set " + set + dir).code, 0) << set;

  const tp::test::RunResult game = runDeepBlue(
      "--headless --autoplay --progress --ads none --seed 3 --frames 1500 --assets " TP_ASSETS_DIR + dir);
  ASSERT_EQ(game.code, 0) << game.out;
  EXPECT_NE(game.out.find("pay area Area_Segment (10000 left)"), std::string::npos) << game.out;
  const nlohmann::json store = tp::test::savedStore(TP_BINARY, data);
  ASSERT_TRUE(store.is_object());
  const std::string first = std::string("World_4") + kFirstPiece + "Cash";
  ASSERT_TRUE(store.contains(first)) << store.dump(1);
  EXPECT_EQ(store[first]["value"].get<int>(), 0) << "the first piece is bought";
  EXPECT_EQ(store["Currency_Cash"]["value"].get<int>(), 2000);
  EXPECT_FALSE(store.contains(std::string("World_4") + kSecondPiece + "Cash"))
      << "nothing paid into the second";
  fs::remove_all(data);
}

struct LastWorldCase {
  const char* name;
  bool doorPaid;
};

class LastWorld : public ::testing::TestWithParam<LastWorldCase> {};

TEST_P(LastWorld, TheAutopilotVisitsTheHallOnlyForItsDoorAndOtherwisePlaysOn) {
  const LastWorldCase& c = GetParam();
  const fs::path data = fs::temp_directory_path() /
                        ("tp_e2e_deep_blue_last_" + std::string(c.name) + "_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string dir = " --data-dir " + data.string();
  // the eight tanks, the net, the fisher and the two road pieces of Deep Blue, the overworld's door
  std::vector<std::string> sets =
      deepBlueSave(28, 3000,
                   {"5eb980bc-c55c-5e5b-8a1e-0d8c194f7fae", "0e30ab0e-ff4b-5eff-aa1b-a1a5dbae265e",
                    "9b765462-4c7d-56df-9e2d-1a73b7ecc621", "0eaade30-7692-5cb5-944b-4474b87250c8",
                    "b9fb586e-c87e-533f-b02c-384166194350", "6d3a7a75-0ddf-5c51-9e38-0504742235d8",
                    "c27d511d-51f2-5f3e-8f7a-2e3d31fed278", "8f93e3a0-8f8b-57df-b9e4-a918e05597f3",
                    "76c24d0a-95d7-577d-a40b-ae44d6e1ea8d", "fb8efb79-ab8b-589a-978b-cb18b53c57b5",
                    kFirstPiece, kSecondPiece});
  sets.emplace_back("World_76b0f3c52-2d7e-4a8b-9c31-5e4f2a7d1c08Cash int 0");
  if (c.doorPaid) sets.push_back(std::string(kHallDoorKey) + " int 0");
  for (const std::string& set : sets) ASSERT_EQ(runDeepBlue("prefs set " + set + dir).code, 0) << set;

  // 60 s: out through the road, across the overworld, the hall's door, and back
  const tp::test::RunResult game = runDeepBlue(
      "--headless --autoplay --progress --ads none --seed 3 --frames 3600 --assets " TP_ASSETS_DIR + dir);
  ASSERT_EQ(game.code, 0) << game.out;
  EXPECT_EQ(game.out.find("[error]"), std::string::npos) << game.out;
  const nlohmann::json store = tp::test::savedStore(TP_BINARY, data);
  ASSERT_TRUE(store.is_object());
  ASSERT_TRUE(store.contains(kHallDoorKey)) << store.dump(1);
  EXPECT_EQ(store[kHallDoorKey]["value"].get<int>(), 0) << "the hall's door is paid in full";
  EXPECT_EQ(store["Level_"]["value"].get<int>(), 4) << "back in Deep Blue, the world to earn in";

  const size_t hall = game.out.find("scene 5 \"Grand Aquarium\" loaded");
  if (c.doorPaid) {
    EXPECT_EQ(game.out.find("walk through RoadExit"), std::string::npos) << game.out;
    EXPECT_EQ(hall, std::string::npos) << game.out;
  } else {
    ASSERT_NE(hall, std::string::npos) << game.out;
    EXPECT_NE(game.out.find("scene 4 \"Deep Blue\" loaded", hall), std::string::npos) << game.out;
  }
  fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(DeepBlue, LastWorld,
                         ::testing::Values(LastWorldCase{"hall_door_to_pay", false},
                                           LastWorldCase{"hall_door_paid", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
