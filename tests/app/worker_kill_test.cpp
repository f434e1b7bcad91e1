// Hiring Sunny Bay's fisher through the real binary, killed at the moment of the purchase: the
// autopilot, with the four tanks bought and the price of the worker in hand, walks onto the
// worker's pay-to-unlock area and pays. `--kill-after N` SIGKILLs the game right after frame N,
// with no quit path and no save of its own. A kill right after the frame in which the last note
// landed keeps the worker hired (and its price paid); a kill one frame earlier keeps neither.
// The next start then has the worker fishing on its own: with nobody touching the screen it
// fills its storage by the shore.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

const std::string kAssets = std::string(TP_SOURCE_DIR) + "/assets";
const std::string kWorkerArea = "World_15b8e2f64-1c3a-4d7e-9f20-6a4b3c8d1e57Cash";
const std::string kWorkerStorage = "World_1c4a1e9d2-7b3f-4e58-a6d0-91f2b8c7e3a4";
constexpr int kPrice = 1500;

fs::path scratch(const std::string& name) {
  return fs::temp_directory_path() / ("tp_workerkill_" + std::to_string(::getpid())) / name;
}

void set(const fs::path& data, const std::string& key, const std::string& type, const std::string& value) {
  const tp::test::RunResult r = tp::test::runBinary(
      TP_BINARY, "prefs set " + key + " " + type + " " + value + " --data-dir " + data.string());
  ASSERT_EQ(r.code, 0) << r.out;
}

// A save with Sunny Bay's four tanks and the golden net bought (fishing level 4), the upgrades on
// show maxed and the worker's price in cash.
void fourTanks(const fs::path& data) {
  fs::remove_all(data);
  fs::create_directories(data);
  for (const char* guid : {"a36eb410-666b-48d4-8c4e-1c779cdee887", "f0a2590f-04f1-4469-a470-407c0ee3a894",
                           "39cb7c5b-1712-4f7a-9f8f-bc74dfc9b606", "e17d19bc-df6c-445d-8bf7-614c3cbe4130"})
    set(data, std::string("World_1") + guid + "Cash", "int", "0");
  set(data, "player_Level_", "int", "4");
  set(data, "Currency_Cash", "int", std::to_string(kPrice + 20));
  set(data, "World_1CashCheck", "int", "0");
  // the golden net bought and every upgrade on show maxed (a saved level past the table is held at
  // its last): the cash goes to the worker
  set(data, "World_17b3e9c41-5a2d-4f8e-b6c0-1d9a8e2f4c73Cash", "int", "0");
  for (const auto& [key, level] : {std::pair{"PlayerCapacity_", "4"},
                                   {"PlayerSpeed_", "3"},
                                   {"DiveStyle_1", "1"},
                                   {"DiveStyle_2", "1"},
                                   {"NetSpeed_", "99"},
                                   {"NetStorageCap_", "99"}})
    set(data, key, "int", level);
}

struct Store {
  nlohmann::json all;
  bool hired() const { return all.contains(kWorkerArea) && all[kWorkerArea]["value"] == 0; }
  int cash() const { return all.contains("Currency_Cash") ? all["Currency_Cash"]["value"].get<int>() : -1; }
};

Store killedAfter(int frame) {
  const fs::path data = scratch("kill_" + std::to_string(frame));
  fourTanks(data);
  const std::string args =
      "--headless --autoplay --seed 3 --assets " + kAssets + " --data-dir " + data.string();
  tp::test::runBinary(TP_BINARY, args + " --kill-after " + std::to_string(frame));
  Store s{tp::test::savedStore(TP_BINARY, data)};
  return s;
}

TEST(WorkerKill, AWorkerBoughtInTheLastFrameBeforeAKillIsStillBought) {
  struct Cleanup {
    ~Cleanup() { fs::remove_all(scratch("")); }  // every run's folder, also when a check stops the test
  } cleanup;
  constexpr int kLast = 60 * 60;  // the autopilot hires within a minute
  ASSERT_TRUE(killedAfter(kLast).hired()) << "the autopilot pays for the worker within a minute";
  ASSERT_FALSE(killedAfter(1).hired());
  // the first frame whose kill leaves the worker hired: the frame the purchase completed in
  int lo = 1, hi = kLast;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    (killedAfter(mid).hired() ? hi : lo) = mid;
  }
  const Store bought = killedAfter(hi), before = killedAfter(hi - 1);
  EXPECT_TRUE(bought.hired());
  EXPECT_LE(bought.cash(), 20) << "hired and paid for, together";
  EXPECT_FALSE(before.hired()) << "one frame earlier the purchase is not on disk";
  EXPECT_GE(before.cash(), 0);

  // The next start: the worker is there and fishes by itself while nobody touches the screen.
  const fs::path data = scratch("kill_" + std::to_string(hi));
  const tp::test::RunResult on =
      tp::test::runBinary(TP_BINARY, "--headless --seed 3 --assets " + kAssets + " --data-dir " +
                                         data.string() + " --frames 7200");
  ASSERT_EQ(on.code, 0) << on.out;
  const nlohmann::json after = tp::test::savedStore(TP_BINARY, data);
  ASSERT_TRUE(after.contains(kWorkerStorage)) << after.dump(1);
  const nlohmann::json record = nlohmann::json::parse(after[kWorkerStorage]["value"].get<std::string>());
  int held = 0;
  for (const auto& n : record["m_values"]) held += n.get<int>();
  EXPECT_GT(held, 0) << "two minutes of the worker's own fishing reached its storage";
}

}  // namespace
