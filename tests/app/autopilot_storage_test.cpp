// The autopilot and the golden net, through the real binary: with golden fish waiting in Sunny
// Bay's net storage and nothing else to do, the autopilot's finger walks the player into the
// storage and the fish sell into the wallet; nobody touching the screen sells nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kNetStorage = "World_1c4a8f2d6-3e1b-4a97-8d5c-6f0b2e9a7d18";

// Cash the analytics log says was picked up as golden fish ("Cash_Picked:<level>:IdleFish").
int goldenCashPicked(const fs::path& data) {
  int cash = 0;
  std::ifstream log(data / "analytics.jsonl");
  for (std::string line; std::getline(log, line);) {
    if (line.empty()) continue;
    const nlohmann::json e = nlohmann::json::parse(line);
    if (e.value("name", "").ends_with(":IdleFish")) cash += static_cast<int>(e.value("value", 0.0));
  }
  return cash;
}

int goldenHeld(const nlohmann::json& store) {
  if (!store.contains(kNetStorage)) return -1;
  const nlohmann::json j = nlohmann::json::parse(store[kNetStorage]["value"].get<std::string>());
  int n = 0;
  for (size_t i = 0; i < j["m_keys"].size(); ++i)
    if (j["m_keys"][i] == 36) n += j["m_values"][i].get<int>();
  return n;
}

class AutopilotNet : public ::testing::TestWithParam<bool> {};

TEST_P(AutopilotNet, WalksIntoTheNetStorageAndSellsItsGoldenFish) {
  const bool autoplay = GetParam();
  const fs::path data = fs::temp_directory_path() /
                        ("tp_autopilot_net_" + std::to_string(autoplay) + "_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string dir = " --data-dir " + data.string();
  // the four tanks and the net bought, no cash, eight golden fish waiting
  for (const std::string& set :
       std::vector<std::string>{"World_1a36eb410-666b-48d4-8c4e-1c779cdee887Cash int 0",
                                "World_1f0a2590f-04f1-4469-a470-407c0ee3a894Cash int 0",
                                "World_139cb7c5b-1712-4f7a-9f8f-bc74dfc9b606Cash int 0",
                                "World_1e17d19bc-df6c-445d-8bf7-614c3cbe4130Cash int 0",
                                "World_17b3e9c41-5a2d-4f8e-b6c0-1d9a8e2f4c73Cash int 0",
                                "player_Level_ int 4", "World_1CashCheck int 0", "Currency_Cash int 0",
                                std::string(kNetStorage) + R"( string '{"m_keys":[36],"m_values":[8]}')"})
    ASSERT_EQ(tp::test::runBinary(TP_BINARY, "prefs set " + set + dir).code, 0) << set;

  // 90 simulated seconds: the start menu, the tutorial's catch and pour, the walk round the quay to
  // the storage (a briefcase on the way takes the autopilot off for a while)
  const auto game =
      tp::test::runBinary(TP_BINARY, std::string("--headless --seed 2 --frames 5400 --log-level warn") +
                                         (autoplay ? " --autoplay" : "") + " --assets " TP_ASSETS_DIR + dir);
  ASSERT_EQ(game.code, 0) << game.out;
  const nlohmann::json store = tp::test::savedStore(TP_BINARY, data);
  if (autoplay) {
    EXPECT_GE(goldenCashPicked(data), 8 * 100) << "eight golden fish at 100 each (then spent on upgrades)";
    EXPECT_EQ(goldenHeld(store), 0) << store.dump(1);
  } else {
    EXPECT_EQ(goldenCashPicked(data), 0) << "nobody touched the screen";
    EXPECT_EQ(goldenHeld(store), 8);
  }
  fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(World1, AutopilotNet, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "autopilot" : "nobody"); });

}  // namespace
