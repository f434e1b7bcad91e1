// A save whose tanks are paid but whose fishing level is short of what buying them gave: an older
// version could quit between a tank's last payment and its raise of the level, and the level then
// stayed short for good (turtles need level 4, so Sunny Bay could never be finished). At load each
// tank found paid raises the level to its kind's level, says so once, and the raise is saved; a
// sound save is left exactly as it was. The real binary on a prepared data folder, 2.5 s of play.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

// Sunny Bay's tank areas in buying order (clown fish 1, sea horse 2, lobster 3, turtle 4): what is
// left to pay of each, keyed by world 1 and the area's GUID.
const char* const kTankAreas[] = {
    "World_1a36eb410-666b-48d4-8c4e-1c779cdee887Cash",
    "World_1f0a2590f-04f1-4469-a470-407c0ee3a894Cash",
    "World_139cb7c5b-1712-4f7a-9f8f-bc74dfc9b606Cash",
    "World_1e17d19bc-df6c-445d-8bf7-614c3cbe4130Cash",
};

struct LostLevelCase {
  const char* name;
  int tanksPaid;  // the first n tank areas saved as paid
  int levelSaved;
  int levelAfter;
  std::vector<std::string> warned;  // the tanks named by the repair, once each
};

void PrintTo(const LostLevelCase& c, std::ostream* os) {
  *os << c.name;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

tp::test::RunResult play(const fs::path& data) {
  return tp::test::runBinary(
      TP_BINARY, "--headless --seed 3 --frames 150 --assets " TP_ASSETS_DIR " --data-dir " + data.string());
}

class LostLevel : public testing::TestWithParam<LostLevelCase> {};

TEST_P(LostLevel, PaidTanksGiveTheirLevelAndASoundSaveIsLeftAlone) {
  const LostLevelCase& c = GetParam();
  const fs::path data =
      fs::temp_directory_path() / ("tp_lost_level_" + std::string(c.name) + "_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string dir = " --data-dir " + data.string();
  // 40 cash, and world 1's first-visit top-up already given
  std::vector<std::string> sets = {"player_Level_ int " + std::to_string(c.levelSaved),
                                   "Currency_Cash int 40", "World_1CashCheck int 0"};
  for (int i = 0; i < c.tanksPaid; ++i) sets.push_back(std::string(kTankAreas[i]) + " int 0");
  for (const std::string& set : sets)
    ASSERT_EQ(tp::test::runBinary(TP_BINARY, "prefs set " + set + dir).code, 0) << set;

  const tp::test::RunResult first = play(data);
  ASSERT_EQ(first.code, 0) << first.out;
  ASSERT_NE(first.out.find("scene 1 \"Sunny Bay\" loaded"), std::string::npos) << first.out;
  EXPECT_EQ(count(first.out, "is saved as bought but the fishing level is"), c.warned.size()) << first.out;
  for (const std::string& kind : c.warned)
    EXPECT_EQ(count(first.out, "the " + kind + " tank is saved as bought"), 1u) << first.out;
  nlohmann::json store = tp::test::savedStore(TP_BINARY, data);
  ASSERT_TRUE(store.is_object());
  EXPECT_EQ(store["player_Level_"]["value"], c.levelAfter) << store.dump(1);
  for (int i = 0; i < c.tanksPaid; ++i) EXPECT_EQ(store[kTankAreas[i]]["value"], 0) << "still paid";
  EXPECT_EQ(store["Currency_Cash"]["value"], 40) << "the repair costs nothing and pays nothing";

  // mended once: the next start finds the level sound and says nothing
  const tp::test::RunResult second = play(data);
  ASSERT_EQ(second.code, 0) << second.out;
  EXPECT_EQ(count(second.out, "is saved as bought but the fishing level is"), 0u) << second.out;
  store = tp::test::savedStore(TP_BINARY, data);
  EXPECT_EQ(store["player_Level_"]["value"], c.levelAfter);
  fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Table, LostLevel,
                         testing::Values(LostLevelCase{"FourTanksAtLevelThree", 4, 3, 4, {"Turtle"}},
                                         LostLevelCase{
                                             "TwoTanksAtLevelZero", 2, 0, 2, {"ClownFish", "SeaHorse"}},
                                         LostLevelCase{"FourTanksAtLevelFour", 4, 4, 4, {}},
                                         LostLevelCase{"FourTanksAndLaterWorlds", 4, 12, 12, {}},
                                         LostLevelCase{"NoTankYet", 0, 0, 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
