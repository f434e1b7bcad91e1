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

  // aboard from about 15 s (the shore's few fish are soon caught), three fish in the backpack by the
  // last autosave, killed at 40 s still fishing
  const tp::test::RunResult killed = runShipGame(
      "--headless --autoplay --progress --ads watch --seed 5 --kill-after 2400 --assets " TP_ASSETS_DIR +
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

}  // namespace
