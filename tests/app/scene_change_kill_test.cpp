// Kills across a scene change, through the real binary, from a prepared save: a player at fishing
// level 4 with 2,500 cash starts in the overworld (`--scene 7`, no world left behind). The autopilot
// pays the 2,000 of world 2's door and walks through its gate into Coral Reef, all within about 700
// frames. A first run finds the frame of the door's save and of the scene change's save; the game is
// then killed on the frames either side of each and a little into Coral Reef, and resumed from the
// loading scene. Whatever the frame:
// - the door is saved under the overworld's own keys (World_7…) and nowhere else, and the overworld
//   is never the world to resume;
// - the money agrees with the door: the cash saved plus what the door has taken is the 2,500;
// - a save that holds Coral Reef as the world to resume holds the door paid, and from the scene
//   change's save on, a kill resumes in Coral Reef (before it, the world to resume is world 1);
// - the resumed game loads that world and changes none of it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <future>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

const std::string kAssets = std::string(TP_SOURCE_DIR) + "/assets";
// World 2's door in the overworld (Area_World2Door): its key holds what is left to pay.
constexpr const char* kDoorGuid = "6b0f3c52-2d7e-4a8b-9c31-5e4f2a7d1c08";
constexpr int kDoorPrice = 2000;
constexpr int kStartCash = 2500;

fs::path scratch(const std::string& name) {
  return fs::temp_directory_path() / ("tp_scenekill_" + std::to_string(::getpid())) / name;
}

// The prepared save: level 4 (world 2's door shows), cash for the door and a little more, the Grand
// Aquarium's door paid long ago (else the autopilot takes the cash there first).
void prepare(const fs::path& data) {
  fs::remove_all(data);
  for (const char* set : {"player_Level_ int 4", "Currency_Cash int 2500",
                          "World_5e28bcb17-8742-49fa-8f86-0ac2309b8971Cash int 0"})
    ASSERT_EQ(
        tp::test::runBinary(TP_BINARY, std::string("prefs set ") + set + " --data-dir " + data.string()).code,
        0);
}

std::string fromTheOverworld(const fs::path& data) {
  return "--headless --autoplay --seed 3 --scene 7 --log-level debug --assets " + kAssets + " --data-dir " +
         data.string();
}

std::optional<int> intOf(const nlohmann::json& store, const std::string& key) {
  if (!store.is_object() || !store.contains(key)) return std::nullopt;
  return store[key]["value"].get<int>();
}

// Every saved key that holds the door's progress.
std::vector<std::string> doorKeys(const nlohmann::json& store) {
  std::vector<std::string> out;
  for (const auto& [key, entry] : store.items())
    if (key.find(kDoorGuid) != std::string::npos) out.push_back(key);
  return out;
}

struct Frames {
  int door = -1;    // the frame of the first save (the door's purchase)
  int change = -1;  // the frame whose save is the scene change's
};

// One whole run: the saves it made, in order, and where Coral Reef came in between them.
Frames findFrames(const std::string& log) {
  Frames f;
  static const std::regex saved("saved after frame ([0-9]+)");
  const size_t reef = log.find("scene 2 \"Coral Reef\" loaded");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), saved); it != std::sregex_iterator(); ++it) {
    const int frame = std::stoi((*it)[1]);
    if (static_cast<size_t>(it->position()) < reef) {
      if (f.door < 0) f.door = frame;
    } else if (f.change < 0) {
      f.change = frame;
    }
  }
  return f;
}

struct Outcome {
  int frame = 0;
  bool killed = false;
  nlohmann::json killedStore, resumedStore;
  std::string resumeLog;
};

Outcome killAndResume(int frame) {
  Outcome o;
  o.frame = frame;
  const fs::path data = scratch("kill_" + std::to_string(frame));
  prepare(data);
  const tp::test::RunResult r =
      tp::test::runBinary(TP_BINARY, fromTheOverworld(data) + " --kill-after " + std::to_string(frame));
  o.killed = r.code == -1 || r.code == 128 + 9;
  o.killedStore = tp::test::savedStore(TP_BINARY, data);
  // the restart a player makes: the loading scene hands over to the saved world; nobody plays
  const tp::test::RunResult resumed =
      tp::test::runBinary(TP_BINARY, "--headless --frames 100 --log-level info --assets " + kAssets +
                                         " --data-dir " + data.string());
  o.resumeLog = resumed.out;
  o.resumedStore = tp::test::savedStore(TP_BINARY, data);
  fs::remove_all(data);
  return o;
}

TEST(SceneChangeKill, TheWorldTheDoorAndTheMoneyAgreeWhereverTheGameDies) {
  const fs::path whole = scratch("whole");
  prepare(whole);
  const tp::test::RunResult run = tp::test::runBinary(TP_BINARY, fromTheOverworld(whole) + " --frames 800");
  ASSERT_EQ(run.code, 0) << run.out;
  const Frames f = findFrames(run.out);
  ASSERT_GT(f.door, 0) << "the door was never paid\n" << run.out;
  ASSERT_GT(f.change, f.door) << "the gate into Coral Reef was never taken\n" << run.out;
  const nlohmann::json end = tp::test::savedStore(TP_BINARY, whole);
  EXPECT_EQ(intOf(end, "Level_"), 2) << "a quit in Coral Reef resumes there";
  fs::remove_all(whole);

  const std::vector<int> frames = {f.door - 1, f.door,       f.door + 1,   f.change - 1,
                                   f.change,   f.change + 1, f.change + 30};
  std::vector<std::future<Outcome>> runs;
  for (int frame : frames) runs.push_back(std::async(std::launch::async, killAndResume, frame));
  for (auto& future : runs) {
    const Outcome o = future.get();
    SCOPED_TRACE("killed after frame " + std::to_string(o.frame) + " (door saved at " +
                 std::to_string(f.door) + ", scene change at " + std::to_string(f.change) + ")");
    ASSERT_TRUE(o.killed);
    const nlohmann::json& s = o.killedStore;
    ASSERT_TRUE(s.is_object());

    const std::string doorKey = std::string("World_7") + kDoorGuid + "Cash";
    for (const std::string& key : doorKeys(s))
      EXPECT_EQ(key, doorKey) << "the door under another world's key";
    const int doorLeft = intOf(s, doorKey).value_or(kDoorPrice);
    const int cash = intOf(s, "Currency_Cash").value_or(-1);
    EXPECT_EQ(cash + (kDoorPrice - doorLeft), kStartCash) << "cash " << cash << ", door left " << doorLeft;
    if (o.frame < f.door) {
      EXPECT_EQ(doorLeft, kDoorPrice) << "nothing saved before the first save";
    }
    if (o.frame >= f.change) {
      EXPECT_EQ(doorLeft, 0) << "the gate opens only once the door is paid";
    }

    const std::optional<int> level = intOf(s, "Level_");
    EXPECT_NE(level, 7) << "the overworld is never the world to resume";
    if (o.frame >= f.change) {
      EXPECT_EQ(level, 2) << "from the scene change's save on, the world to resume is Coral Reef";
    } else {
      EXPECT_EQ(level, std::nullopt) << "before it, nothing has been played but the overworld";
    }
    if (level == 2) {
      EXPECT_EQ(doorLeft, 0) << "in Coral Reef only through its paid door";
    }

    const int world = level.value_or(1);
    EXPECT_NE(o.resumeLog.find("scene " + std::to_string(world) + " \""), std::string::npos) << o.resumeLog;
    EXPECT_EQ(o.resumeLog.find("scene 7 \""), std::string::npos) << "never resumed in the overworld";
    const nlohmann::json& r = o.resumedStore;
    EXPECT_EQ(intOf(r, "Level_"), level);
    EXPECT_EQ(intOf(r, doorKey), intOf(s, doorKey));
    EXPECT_EQ(intOf(r, "Currency_Cash"), cash) << "the resumed game has the money the kill left";
    EXPECT_EQ(doorKeys(r).size(), doorKeys(s).size());
  }
  fs::remove_all(scratch(""));
}

}  // namespace
