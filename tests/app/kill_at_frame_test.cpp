// Kills at chosen frames through the real binary: `--kill-after N` makes the game SIGKILL itself
// right after frame N, with no quit path and no save, as a crash or a power cut would. The runs are
// exactly repeatable, so what a killed run left on disk can be compared with a run that reached the
// same frame and quit normally.
//
// - Every frame of the last second of one purchase (Sunny Bay's second tank, bought by the
//   autopilot): after each kill the saved money, areas and fishing level are exactly those of the
//   game at its last save, the level agrees with the tanks bought, and playing on from there ends
//   with the purchase made and its level gained, as a run without the kill does. A normal quit at
//   each of those frames (a save with the last notes in the air) saves the level with the tank.
// - Random moments of a 10-minute autoplay: the save lost at most the last 10 s of play, and the
//   play time and cash saved are exactly what the run had at the moment saved.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/time/random.h"
#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

const std::string kAssets = std::string(TP_SOURCE_DIR) + "/assets";
constexpr int kFps = 60;  // the headless frame time is 1/60 s
// Under the sanitizers every run is several times slower: there every fourth frame is killed.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kStride = 4;
#else
constexpr int kStride = 1;
#endif

fs::path scratch(const std::string& name) {
  return fs::temp_directory_path() / ("tp_killframe_" + std::to_string(::getpid())) / name;
}

std::string autoplay(const fs::path& data) {
  return "--headless --autoplay --seed 7 --assets " + kAssets + " --data-dir " + data.string();
}

// The game keys that make up the player's progress, as saved: cash, play time, fishing level,
// every area's remaining price and every tank's stock.
std::map<std::string, std::string> progress(const nlohmann::json& store) {
  std::map<std::string, std::string> out;
  if (!store.is_object()) return out;
  for (const auto& [key, entry] : store.items()) {
    const bool area =
        key.rfind("World_", 0) == 0 && key.size() > 4 && key.compare(key.size() - 4, 4, "Cash") == 0;
    if (key == "Currency_Cash" || key == "player_Level_" || key.rfind("PlayTime_", 0) == 0 || area ||
        key.find("Aquarium_") != std::string::npos)
      out[key] = entry["value"].dump();
  }
  return out;
}

double playSeconds(const nlohmann::json& store) {
  const auto num = [&](const char* key) {
    return store.contains(key) ? store[key]["value"].get<double>() : 0.0;
  };
  return num("PlayTime_Min_") * 60 + num("PlayTime_Sec_");
}

// Every pay-to-unlock area of Sunny Bay whose target is a tank, by save key. Each tank bought
// raises the fishing level by one from 0.
std::vector<std::string> tankAreaKeys() {
  std::vector<std::string> out;
  std::ifstream in(kAssets + "/scenes/01_sunny_bay.json");
  const nlohmann::json scene = nlohmann::json::parse(in);
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    if (o.contains("guid") && o.contains("set") && o["set"].contains("CashArea") &&
        o["set"]["CashArea"].value("Target", "").find(":Aquarium") != std::string::npos)
      out.push_back("World_1" + o["guid"].get<std::string>() + "Cash");
    for (const auto& c : o.value("children", nlohmann::json::array())) walk(c);
  };
  for (const auto& o : scene["objects"]) walk(o);
  return out;
}

int tanksBought(const nlohmann::json& store) {
  int n = 0;
  for (const std::string& key : tankAreaKeys()) n += store.contains(key) && store[key]["value"] == 0;
  return n;
}

int level(const nlohmann::json& store) {
  return store.contains("player_Level_") ? store["player_Level_"]["value"].get<int>() : 0;
}

struct Killed {
  bool killed = false;  // the run died of the kill (it did not quit)
  int savedAfter = -1;  // the frame whose state the last save holds; -1: none
  nlohmann::json store;
  std::string log;
};

// Runs to `frame` and kills the game there.
Killed killAfter(const fs::path& data, int frame) {
  fs::remove_all(data);
  const tp::test::RunResult r = tp::test::runBinary(
      TP_BINARY, autoplay(data) + " --log-level debug --kill-after " + std::to_string(frame));
  Killed k;
  k.killed = r.code == -1 || r.code == 128 + 9;  // the signal, or the shell's report of it
  k.log = r.out;
  static const std::regex saved("saved after frame ([0-9]+)");
  for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), saved); it != std::sregex_iterator(); ++it)
    k.savedAfter = std::stoi((*it)[1]);
  k.store = tp::test::savedStore(TP_BINARY, data);
  return k;
}

// What a run that reaches `frame` and quits normally saves (one run per frame, shared by threads).
class Reference {
 public:
  nlohmann::json at(int frame) {
    std::shared_future<nlohmann::json> run;
    {
      std::lock_guard lock(mutex_);
      auto it = cache_.find(frame);
      if (it == cache_.end())
        it = cache_
                 .emplace(frame,
                          std::async(std::launch::deferred, [frame] { return quitAfter(frame); }).share())
                 .first;
      run = it->second;
    }
    return run.get();
  }

 private:
  static nlohmann::json quitAfter(int frame) {
    const fs::path data = scratch("ref_" + std::to_string(frame));
    fs::remove_all(data);
    const tp::test::RunResult r =
        tp::test::runBinary(TP_BINARY, autoplay(data) + " --frames " + std::to_string(frame));
    EXPECT_EQ(r.code, 0) << r.out;
    nlohmann::json store = tp::test::savedStore(TP_BINARY, data);
    fs::remove_all(data);
    return store;
  }
  std::mutex mutex_;
  std::map<int, std::shared_future<nlohmann::json>> cache_;
};

// Runs `check(i)` for i in [0, n) on a few threads (each case is a separate game process).
void forEachInParallel(int n, const std::function<void(int)>& check) {
  std::vector<std::future<void>> workers;
  std::atomic<int> next{0};
  for (int w = 0; w < 4; ++w)
    workers.push_back(std::async(std::launch::async, [&] {
      for (int i = next++; i < n; i = next++) check(i);
    }));
  for (auto& w : workers) w.get();
}

// The frame at which the autopilot's run completes its second tank: the store holds the area paid
// from that frame's save on.
int secondTankFrame(Reference& ref) {
  const nlohmann::json end = ref.at(9000);
  EXPECT_GE(tanksBought(end), 2) << "the autopilot buys two tanks in 150 s:\n" << end.dump(1);
  const fs::path data = scratch("find");
  const Killed k = killAfter(data, 9000);
  static const std::regex saved("saved after frame ([0-9]+)");
  for (auto it = std::sregex_iterator(k.log.begin(), k.log.end(), saved); it != std::sregex_iterator();
       ++it) {
    const int frame = std::stoi((*it)[1]);
    if (tanksBought(ref.at(frame)) >= 2) return frame;
  }
  ADD_FAILURE() << "no save holds the second tank bought:\n" << k.log;
  return 0;
}

TEST(KillAtFrame, EveryFrameOfAPurchasesLastSecondKeepsMoneyProgressAndEffectsTogether) {
  Reference ref;
  const int bought = secondTankFrame(ref);
  ASSERT_GT(bought, kFps);
  const nlohmann::json noKill = ref.at(bought + 3000);

  // the last second of the payment (the notes leave, fly and land), and a few frames after it
  const int first = bought - kFps, count = (kFps + 5) / kStride;
  forEachInParallel(count, [&](int i) {
    const int frame = first + i * kStride;
    const fs::path data = scratch("kill_" + std::to_string(frame));
    const Killed k = killAfter(data, frame);
    SCOPED_TRACE("killed after frame " + std::to_string(frame));
    ASSERT_TRUE(k.killed) << k.log;
    ASSERT_TRUE(k.store.is_object()) << "the store reads after the kill";
    ASSERT_GE(k.savedAfter, 0) << k.log;
    EXPECT_LE(frame - k.savedAfter, 10 * kFps) << "at most 10 s of play lost";
    EXPECT_EQ(progress(k.store), progress(ref.at(k.savedAfter)))
        << "the save holds the game exactly as it was after frame " << k.savedAfter;
    EXPECT_EQ(level(k.store), tanksBought(k.store)) << "every tank bought gave its level, none more";
    // A quit at the same frame saves with the last notes in the air: the purchase is saved whole.
    const nlohmann::json quit = ref.at(frame);
    EXPECT_EQ(level(quit), tanksBought(quit)) << "quit after frame " << frame;

    // Playing on from what the kill left ends where a run without the kill ends.
    const tp::test::RunResult on = tp::test::runBinary(TP_BINARY, autoplay(data) + " --frames 3000");
    EXPECT_EQ(on.code, 0) << on.out;
    const nlohmann::json after = tp::test::savedStore(TP_BINARY, data);
    EXPECT_EQ(level(after), tanksBought(after));
    EXPECT_GE(tanksBought(after), tanksBought(ref.at(bought)));
    EXPECT_GE(level(after), level(ref.at(bought)));
    fs::remove_all(data);
  });
  EXPECT_EQ(level(noKill), tanksBought(noKill));
  fs::remove_all(scratch(""));
}

TEST(KillAtFrame, ARandomKillInTenMinutesOfPlayLosesAtMostTenSeconds) {
  Reference ref;
  tp::Random::seed(11);
  std::vector<int> frames;
  for (int i = 0; i < (kStride == 1 ? 3 : 1); ++i) frames.push_back(tp::Random::range(kFps, 10 * 60 * kFps));
  frames.push_back(10 * 60 * kFps - 1);  // the very end of the ten minutes
  forEachInParallel(static_cast<int>(frames.size()), [&](int i) {
    const int frame = frames[static_cast<size_t>(i)];
    const Killed k = killAfter(scratch("random_" + std::to_string(frame)), frame);
    const nlohmann::json reached = ref.at(frame);
    SCOPED_TRACE("killed after frame " + std::to_string(frame));
    ASSERT_TRUE(k.killed) << k.log;
    ASSERT_GE(k.savedAfter, 0) << k.log;
    const double lost = playSeconds(reached) - playSeconds(k.store);
    EXPECT_GE(lost, 0);
    EXPECT_LE(lost, 10.0) << "seconds of play lost";
    const nlohmann::json atSave = ref.at(k.savedAfter);
    EXPECT_EQ(k.store["Currency_Cash"], atSave["Currency_Cash"]) << "the cash the run had when it saved";
    EXPECT_NEAR(playSeconds(k.store), playSeconds(atSave), 1e-3);
    EXPECT_EQ(progress(k.store), progress(atSave));
    fs::remove_all(scratch("random_" + std::to_string(frame)));
  });
  fs::remove_all(scratch(""));
}

}  // namespace
