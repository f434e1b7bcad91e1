// A kill at the frame a rewarded advert pays, through the real binary. The autopilot watches
// adverts (--ads watch) for a player past the tutorial's advert step and takes an advert zone
// beside an area it cannot pay for yet. The reward is granted in the frame it arrives and saved at
// the end of that frame, together with the zones' cool-down; nothing of an advert in progress is
// saved. So a kill after the frame before the reward leaves neither the area nor the cool-down, a
// kill after the reward's frame leaves both, and the next start from there grants nothing again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

const std::string kAssets = std::string(TP_SOURCE_DIR) + "/assets";

fs::path scratch(const std::string& name) {
  return fs::temp_directory_path() / ("tp_offerkill_" + std::to_string(::getpid())) / name;
}

// A fresh save past Sunny Bay's advert step.
void prepare(const fs::path& data) {
  fs::remove_all(data);
  ASSERT_EQ(tp::test::runBinary(TP_BINARY, "prefs set World_1StepKey int 2 --data-dir " + data.string()).code,
            0);
}

std::string play(const fs::path& data) {
  return "--headless --autoplay --ads watch --seed 1 --log-level debug --assets " + kAssets + " --data-dir " +
         data.string();
}

// The frames in which an advert zone's reward was granted, as the log tells them.
std::vector<int> zoneRewards(const std::string& log) {
  static const std::regex granted("advert reward granted: Aquarium in frame ([0-9]+)");
  std::vector<int> out;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), granted); it != std::sregex_iterator(); ++it)
    out.push_back(std::stoi((*it)[1]));
  return out;
}

// Pay-to-unlock areas of the world paid in full (their remaining price saved as 0).
std::set<std::string> paidAreas(const nlohmann::json& store) {
  std::set<std::string> out;
  for (const auto& [key, entry] : store.items())
    if (key.rfind("World_1", 0) == 0 && key.size() > 40 && key.compare(key.size() - 4, 4, "Cash") == 0 &&
        entry["value"] == 0)
      out.insert(key);
  return out;
}

TEST(OfferKill, AKillAtTheRewardFrameKeepsTheRewardOnceAndNeverGrantsItAgain) {
  const fs::path find = scratch("find");
  prepare(find);
  const tp::test::RunResult whole = tp::test::runBinary(TP_BINARY, play(find) + " --frames 6000");
  ASSERT_EQ(whole.code, 0) << whole.out;
  const std::vector<int> rewards = zoneRewards(whole.out);
  ASSERT_FALSE(rewards.empty()) << "the autopilot takes an advert zone within 100 s:\n" << whole.out;
  const int reward = rewards.front();

  struct Kill {
    int after;
    bool rewarded;
  };
  nlohmann::json before, at;
  for (const Kill k : {Kill{reward - 1, false}, Kill{reward, true}}) {
    SCOPED_TRACE("killed after frame " + std::to_string(k.after));
    const fs::path data = scratch("kill_" + std::to_string(k.after));
    prepare(data);
    const tp::test::RunResult r =
        tp::test::runBinary(TP_BINARY, play(data) + " --kill-after " + std::to_string(k.after));
    EXPECT_TRUE(r.code == -1 || r.code == 128 + 9) << "the run died of the kill:\n" << r.out;
    EXPECT_EQ(zoneRewards(r.out).size(), k.rewarded ? 1u : 0u);
    const nlohmann::json store = tp::test::savedStore(TP_BINARY, data);
    ASSERT_TRUE(store.is_object());
    EXPECT_EQ(store.contains("PreADWatchTime"), k.rewarded) << "the cool-down is saved with the reward";
    (k.rewarded ? at : before) = store;
  }
  // The reward's frame saved exactly one more area paid than the frame before it: the granted one.
  std::set<std::string> granted;
  for (const std::string& key : paidAreas(at))
    if (!paidAreas(before).count(key)) granted.insert(key);
  EXPECT_EQ(granted.size(), 1u) << at.dump(1);

  // Playing on from the kill after the reward: the area stays paid, and no zone pays again while
  // the cool-down saved with it runs (200 s; the run plays 30 s).
  const fs::path data = scratch("kill_" + std::to_string(reward));
  const tp::test::RunResult on = tp::test::runBinary(TP_BINARY, play(data) + " --frames 1800");
  ASSERT_EQ(on.code, 0) << on.out;
  EXPECT_TRUE(zoneRewards(on.out).empty()) << on.out;
  const nlohmann::json after = tp::test::savedStore(TP_BINARY, data);
  for (const std::string& key : granted) EXPECT_TRUE(paidAreas(after).count(key)) << key;
  EXPECT_EQ(after["PreADWatchTime"], at["PreADWatchTime"]) << "the cool-down is the one saved";
  fs::remove_all(scratch(""));
}

}  // namespace
