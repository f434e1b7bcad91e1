// From world 1 through the overworld into world 2 and back, end to end: the real binary headless
// with the autopilot, from a prepared save — every area of Sunny Bay and Coral Reef paid, both
// tutorials done, fishing level 4, 4,500 cash, the Grand Aquarium's door already paid (so the hall
// does not call). With nothing left to buy, the autopilot walks out of Sunny Bay's road exit into
// the overworld, pays world 2's door (2,000), walks into Coral Reef, finds nothing to buy there
// either, walks back out to the overworld — arriving at world 2's building and walking out of it —
// and goes on through the next building's gate (Coral Reef's eight tanks make the player level 12,
// which opens Green River). About 65 s of play.
//
// What must hold: the scenes come in that order and no other; every scene change saves the world
// to resume, never the overworld; the door is saved paid under the overworld's key alone; the gate
// the player arrives through is not used until the walk-out has ended (a second later at least).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDoorKey = "World_76b0f3c52-2d7e-4a8b-9c31-5e4f2a7d1c08Cash";
constexpr const char* kHallDoorKey = "World_5e28bcb17-8742-49fa-8f86-0ac2309b8971Cash";

tp::test::RunResult runGame(const std::string& args) {
  return tp::test::runBinary(TP_BINARY, args, true);
}

// The save key of every pay-to-unlock area of a world's scene file.
std::vector<std::string> areaKeys(const std::string& file, int world) {
  std::vector<std::string> out;
  std::ifstream in(std::string(TP_ASSETS_DIR) + "/scenes/" + file);
  const nlohmann::json scene = nlohmann::json::parse(in);
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    const bool area =
        o.value("template", "") == "CashArea" || (o.contains("set") && o["set"].contains("CashArea"));
    if (o.contains("guid") && area)
      out.push_back("World_" + std::to_string(world) + o["guid"].get<std::string>() + "Cash");
    for (const auto& c : o.value("children", nlohmann::json::array())) walk(c);
  };
  for (const auto& o : scene["objects"]) walk(o);
  return out;
}

// The scenes loaded, in order.
std::vector<int> scenesLoaded(const std::string& out) {
  static const std::regex loaded("scene ([0-9]+) \"[^\"]*\" loaded");
  std::vector<int> scenes;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), loaded); it != std::sregex_iterator(); ++it)
    scenes.push_back(std::stoi((*it)[1]));
  return scenes;
}

TEST(WorldsRoundTrip, FromSunnyBayThroughTheOverworldIntoCoralReefAndBack) {
  const fs::path data = fs::temp_directory_path() / ("tp_e2e_round_trip_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string dir = " --data-dir " + data.string();
  std::vector<std::string> sets = {"Level_ int 1",
                                   "player_Level_ int 4",
                                   "Currency_Cash int 4500",
                                   "World_1TutorialKey int 1",
                                   "World_2TutorialKey int 1",
                                   std::string(kHallDoorKey) + " int 0"};
  const std::vector<std::string> sunny = areaKeys("01_sunny_bay.json", 1);
  const std::vector<std::string> reef = areaKeys("02_coral_reef.json", 2);
  ASSERT_GT(sunny.size(), 4u);
  ASSERT_GT(reef.size(), 8u);
  for (const auto* keys : {&sunny, &reef})
    for (const std::string& k : *keys) sets.push_back(k + " int 0");
  for (const std::string& set : sets) ASSERT_EQ(runGame("prefs set " + set + dir).code, 0) << set;

  const tp::test::RunResult run =
      runGame("--headless --autoplay --seed 2 --frames 4200 --log-level debug --assets " TP_ASSETS_DIR + dir);
  ASSERT_EQ(run.code, 0) << run.out;

  // The scenes loaded, in order, each with the frame of the save its change made.
  static const std::regex loaded("scene ([0-9]+) \"[^\"]*\" loaded");
  static const std::regex saved("saved after frame ([0-9]+)");
  std::vector<int> scenes, changes;
  std::istringstream lines(run.out);
  int lastSave = -1;
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, saved)) lastSave = std::stoi(m[1]);
    if (std::regex_search(line, m, loaded)) {
      scenes.push_back(std::stoi(m[1]));
      changes.push_back(lastSave);
    }
    if (line.find("[error]") != std::string::npos) {
      // the item table's rows of kinds no world has yet are reported at every start
      EXPECT_NE(line.find("items.json"), std::string::npos) << line;
    }
  }
  ASSERT_EQ(scenes, (std::vector<int>{0, 1, 7, 2, 7, 3})) << run.out;
  // the second stay in the overworld: arrival at world 2's building, its walk-out, the next gate
  EXPECT_GE(changes[5] - changes[4], 60) << "the gate arrived through was used before the walk-out ended";

  const nlohmann::json store = tp::test::savedStore(TP_BINARY, data);
  ASSERT_TRUE(store.is_object());
  auto intOf = [&](const std::string& key, int def) {
    return store.contains(key) ? store[key]["value"].get<int>() : def;
  };
  EXPECT_EQ(intOf("Level_", -1), 3) << "the world to resume is the one entered last, never the overworld";
  EXPECT_EQ(intOf(kDoorKey, -1), 0) << "world 2's door saved paid";
  for (const auto& [key, entry] : store.items()) {
    if (key.rfind("World_7", 0) == 0) {
      EXPECT_EQ(key, kDoorKey) << "the overworld saves its door and nothing else";
    }
    if (key.find("6b0f3c52-2d7e-4a8b-9c31-5e4f2a7d1c08") != std::string::npos) {
      EXPECT_EQ(key, kDoorKey) << "the door under another world's key";
    }
  }
  for (const auto* keys : {&sunny, &reef})
    for (const std::string& k : *keys)
      EXPECT_EQ(intOf(k, -1), 0) << k << " is still paid, under its own world";
  fs::remove_all(data);
}

// Coral Reef complete at fishing level 12: out through the overworld, arriving at world 2's
// building, and on into Green River. The first step from the walk-out towards the next building
// must not brush the gate just walked out of (it once sent the player back into Coral Reef, again
// and again).
TEST(WorldsRoundTrip, FromCoralReefCompleteTheOverworldLeadsOnToGreenRiver) {
  const fs::path data = fs::temp_directory_path() / ("tp_e2e_onwards_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string dir = " --data-dir " + data.string();
  std::vector<std::string> sets = {"Level_ int 2",
                                   "player_Level_ int 12",
                                   "Currency_Cash int 2500",
                                   "World_2TutorialKey int 1",
                                   std::string(kHallDoorKey) + " int 0",
                                   std::string(kDoorKey) + " int 0"};
  for (const std::string& k : areaKeys("02_coral_reef.json", 2)) sets.push_back(k + " int 0");
  for (const std::string& set : sets) ASSERT_EQ(runGame("prefs set " + set + dir).code, 0) << set;

  const tp::test::RunResult run =
      runGame("--headless --autoplay --seed 2 --frames 3600 --log-level info --assets " TP_ASSETS_DIR + dir);
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(scenesLoaded(run.out), (std::vector<int>{0, 2, 7, 3})) << run.out;
  const nlohmann::json store = tp::test::savedStore(TP_BINARY, data);
  ASSERT_TRUE(store.is_object());
  EXPECT_EQ(store["Level_"]["value"].get<int>(), 3);
  fs::remove_all(data);
}

}  // namespace
