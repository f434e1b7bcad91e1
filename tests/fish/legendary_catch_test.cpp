// Every legendary kind a world puts in its sea can be caught by a player without a single upgrade.
// A hooked fish is caught only after MaxHealth seconds in the catch zone at the player's fishing
// power of 1 (which no upgrade raises), and a fish that swims out of the zone starts afresh: a
// legendary fish that flees faster than the player swims is never caught (the first balance runs
// chased the Dolphin for minutes and never landed it).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

using nlohmann::json;

json readAsset(const std::string& relative) {
  std::ifstream in(std::string(TP_ASSETS_DIR) + "/" + relative);
  EXPECT_TRUE(in.good()) << relative;
  return in.good() ? json::parse(in) : json::object();
}

// The first component of `type` in a template file.
json component(const json& tpl, const std::string& type) {
  for (const json& c : tpl.value("components", json::array()))
    if (c.value("type", "") == type) return c;
  ADD_FAILURE() << "no " << type << " in " << tpl.value("name", "?");
  return json::object();
}

// The legendary kinds of the worlds' seas, from Sunny Bay to Deep Blue.
class LegendaryCatch : public ::testing::TestWithParam<const char*> {};

TEST_P(LegendaryCatch, FleesSlowerThanThePlayerSwimsWithoutUpgrades) {
  const json player = component(readAsset("templates/Player.json"), "Character");
  const float swim = player.value("_MoveSpeed", 0.0f) * player.value("SwimSpeedMultiplier", 0.0f);
  ASSERT_GT(swim, 0);

  const json fish = component(readAsset(std::string("templates/Fish_") + GetParam() + ".json"), "Fish");
  const float flee = fish.value("MoveSpeed", 0.0f) * fish.value("FleeSpeedMultiplier", 0.0f);
  EXPECT_GT(flee, 0) << "a fish that stands still when frightened is no chase";
  // a margin of a tenth, so a player steering round the fish's turns still closes in
  EXPECT_LE(flee, 0.95f * swim) << GetParam() << " flees at " << flee << " m/s, the player swims at " << swim;
  // a catch is a held chase, not an endurance test
  EXPECT_LE(fish.value("MaxHealth", 0.0f), 15.0f) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Roster, LegendaryCatch,
                         ::testing::Values("Dolphin", "HammerHead", "Stingray", "RiverDolphin", "Beluga",
                                           "Whale", "Narwhale", "Orca"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
