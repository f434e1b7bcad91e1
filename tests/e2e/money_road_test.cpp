// The road from the backpack to the bank, end to end: the real binary headless on one data folder,
// in three sessions, each restarted from what the previous one saved. The store is prepared with
// fishing level 1, the clown fish tank bought, five clown fish in the backpack and Sunny Bay's
// tutorial done (its cash pile step would otherwise keep the pile shut until the step comes).
//   1. The player walks into the tank's zone: the five fish are poured in and the tank is saved.
//   2. After a restart (the tank restores its fish) the player walks by the tank to the till and stays:
//   buyers
//      come, buy the fish, queue and pay; their notes fly onto the stack, which is saved on quit.
//   3. After a restart (the stack comes back as notes) the player walks onto the stack: cash
//      rises by exactly what the stack held, and the analytics log has the matching pick-up.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

// The clown fish area's guid in Sunny Bay: its save key says it is paid.
constexpr const char* kClownAreaKey = "World_1a36eb410-666b-48d4-8c4e-1c779cdee887Cash";

tp::test::RunResult runGame(const std::string& args) {
  return tp::test::runBinary(TP_BINARY, args, true);
}

nlohmann::json storeOf(const fs::path& data) {
  nlohmann::json store = tp::test::savedStore(TP_BINARY, data);
  EXPECT_TRUE(store.is_object()) << "prefs dump failed for " << data;
  return store;
}

int intOf(const nlohmann::json& store, const std::string& key) {
  return store.contains(key) ? store[key]["value"].get<int>() : 0;
}

int pickedCash(const fs::path& data) {
  int total = 0;
  std::ifstream log(data / "analytics.jsonl");
  for (std::string line; std::getline(log, line);) {
    if (line.empty()) continue;
    const auto e = nlohmann::json::parse(line);
    if (e.value("name", "").rfind("Cash_Picked:", 0) == 0) total += e.value("value", 0);
  }
  return total;
}

TEST(MoneyRoad, FishPouredSoldPaidAndCollectedAcrossRestarts) {
  const fs::path data = fs::temp_directory_path() / ("tp_e2e_money_road_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string dir = " --data-dir " + data.string();
  for (const std::string& set :
       {std::string("player_Level_ int 1"), std::string("World_1Player_Storage_ClownFish int 5"),
        std::string(kClownAreaKey) + " int 0", std::string("World_1TutorialKey int 1")})
    ASSERT_EQ(runGame("prefs set " + set + dir).code, 0);
  const std::string game = "--headless --seed 7 --assets " TP_ASSETS_DIR + dir;

  // 1. pouring: 10 s
  tp::test::RunResult pour =
      runGame(game + " --frames 600 --input " TP_ROAD_INPUT_DIR "/road_pour_input.json");
  ASSERT_EQ(pour.code, 0) << pour.out;
  nlohmann::json store = storeOf(data);
  EXPECT_EQ(intOf(store, "World_1Aquarium_ClownFish"), 5) << store.dump(1);
  EXPECT_EQ(intOf(store, "World_1Player_Storage_ClownFish"), 0);
  const int cashBefore = intOf(store, "Currency_Cash");

  // 2. serving at the till: 75 s, time for buyers to walk in, look, buy and queue
  tp::test::RunResult serve =
      runGame(game + " --frames 4500 --input " TP_ROAD_INPUT_DIR "/road_till_input.json");
  ASSERT_EQ(serve.code, 0) << serve.out;
  store = storeOf(data);
  const int sold = 5 - intOf(store, "World_1Aquarium_ClownFish");
  const int onStack = intOf(store, "World_1SavedCash");
  EXPECT_GE(sold, 1) << "buyers bought from the restored tank";
  EXPECT_GT(onStack, 0) << "buyers paid at the till onto the stack";
  EXPECT_EQ(intOf(store, "Currency_Cash"), cashBefore) << "nothing is credited before the stack is collected";
  EXPECT_EQ(pickedCash(data), 0);

  // 3. collecting: the stack restores as notes (none of its value lost), then every one is picked up
  tp::test::RunResult collect =
      runGame(game + " --frames 720 --input " TP_ROAD_INPUT_DIR "/road_stack_input.json");
  ASSERT_EQ(collect.code, 0) << collect.out;
  store = storeOf(data);
  const int restored = onStack;
  EXPECT_EQ(intOf(store, "Currency_Cash"), cashBefore + restored) << store.dump(1);
  EXPECT_EQ(pickedCash(data), restored);
  EXPECT_EQ(intOf(store, "World_1SavedCash"), 0) << "the stack is empty after collecting";
  fs::remove_all(data);
}

}  // namespace
