// The saved game's key set: twenty-five minutes of a fixed-seed balance run (long enough to buy all four
// tanks, upgrades on both tabs of the player's upgrade panel, the golden net with its upgrades and
// the hired fisher with its upgrades, and short of the road to the overworld) on a fresh data folder save
// exactly these keys with these types. A renamed member, folder or component must not rename a key;
// a new key is a deliberate change to this list (and to every player's saves).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

TEST(SaveKeys, AFixedSeedRunSavesTheKnownKeysWithTheirTypes) {
  const fs::path data = fs::temp_directory_path() / ("tp_save_keys_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const tp::test::RunResult r = tp::test::runBinary(TP_BINARY,
                                                    "sim --minutes 25 --seed 1 --data-dir " + data.string() +
                                                        " --assets " TP_ASSETS_DIR " --log-level warn",
                                                    true);
  ASSERT_EQ(r.code, 0) << r.out;
  const nlohmann::json store = tp::test::savedStore(TP_BINARY, data);
  ASSERT_TRUE(store.is_object()) << "prefs dump failed for " << data;

  // The cash piles are keyed by their scene object's id, as authored in 01_sunny_bay.json.
  const std::map<std::string, std::string> expected = {
      {"Catch_ClownFish", "int"},  // the catch step of Sunny Bay's tutorial
      {"Collection", "string"},    // the Dolphin, caught and poured once the level allows it
      {"Currency_Cash", "int"},
      {"Currency_Gem", "int"},
      {"DiveStyle_1", "int"},
      {"DiveStyle_2", "int"},
      {"NetSpeed_", "int"},  // the fixed-seed run buys a net upgrade once the tutorial has passed the till
      {"NetStorageCap_", "int"},
      {"PlayTime_Min_", "int"},
      {"PlayTime_Sec_", "float"},
      {"PlayerCapacity_", "int"},
      {"PlayerSpeed_", "int"},
      {"QuitTime_", "string"},
      {"RetentionSent", "string"},
      {"Retention_FirstDay", "string"},
      {"SWimTime_Min", "int"},
      {"ShownInter", "int"},  // the interstitial schedule's first occasion
      {"SeenMermaid", "int"},
      {"ShowCaseAD", "int"},             // the showcase's free bonus, taken once the tutorial allows adverts
      {"SpecialCustomer", "int"},        // the first quest has been fulfilled
      {"SpecialCustomer_Timer", "int"},  // so the next special customer comes after the long countdown
      {"SwimTime_Sec", "float"},
      {"TotalShopOpenNum", "int"},
      {"WorkerCapcity_", "int"},  // the fishers' panel
      {"WorkerSpeed", "int"},
      {"WorkerStorageCap_", "int"},
      {"World_139cb7c5b-1712-4f7a-9f8f-bc74dfc9b606Cash", "int"},
      {"World_15b8e2f64-1c3a-4d7e-9f20-6a4b3c8d1e57Cash", "int"},  // the fisher's area
      {"World_17b3e9c41-5a2d-4f8e-b6c0-1d9a8e2f4c73Cash", "int"},
      {"World_1Aquarium_ClownFish", "int"},
      {"World_1Aquarium_Lobster", "int"},
      {"World_1Aquarium_SeaHorse", "int"},
      {"World_1Aquarium_Turtle", "int"},
      {"World_1CashCheck", "int"},
      {"World_1GatheredFish", "string"},
      {"World_1Legendary_Dolphin", "int"},  // the legendary tank's fish
      {"World_1Player_Storage_ClownFish", "int"},
      {"World_1Player_Storage_Dolphin", "int"},  // carried from the sea to its tank
      {"World_1Player_Storage_Lobster", "int"},
      {"World_1Player_Storage_SeaHorse", "int"},
      {"World_1Player_Storage_Turtle", "int"},
      {"World_1SavedCash", "int"},
      {"World_1StepKey", "int"},            // the tutorial's finished steps
      {"World_1Timer_SpecialC", "string"},  // the countdown to the next special customer
      {"World_1a36eb410-666b-48d4-8c4e-1c779cdee887Cash", "int"},
      {"World_1c4a1e9d2-7b3f-4e58-a6d0-91f2b8c7e3a4", "string"},  // the fisher's storage
      {"World_1c4a8f2d6-3e1b-4a97-8d5c-6f0b2e9a7d18", "string"},
      {"World_1e17d19bc-df6c-445d-8bf7-614c3cbe4130Cash", "int"},
      {"World_1f0a2590f-04f1-4469-a470-407c0ee3a894Cash", "int"},
      {"exitTime", "string"},
      {"player_Level_", "int"},
  };
  std::map<std::string, std::string> saved;
  for (const auto& [key, entry] : store.items()) saved[key] = entry.value("type", "?");
  EXPECT_EQ(saved, expected) << store.dump(1);
  fs::remove_all(data);
}

}  // namespace
