// The icon atlas drawn from assets/data/icons.json: every icon is there, visible and its own.
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/scene/assets.h"
#include "platform/ui/icon_atlas.h"

namespace tp {
namespace {

// The top byte of a pixel is its alpha, so this counts the pixels that are more than about half
// opaque.
int opaquePixels(const std::vector<uint32_t>& px) {
  int n = 0;
  for (uint32_t p : px) n += (p >> 24) > 128;
  return n;
}

// Uses the same alpha threshold as opaquePixels but keeps the position of each pixel and drops its
// colour, so two icons can be compared by silhouette alone.
std::vector<bool> mask(const std::vector<uint32_t>& px) {
  std::vector<bool> m;
  for (uint32_t p : px) m.push_back((p >> 24) > 128);
  return m;
}

TEST(IconAtlas, EveryAuthoredIconIsDrawnVisibleAndDistinct) {
  const auto file = std::filesystem::path(TP_ASSETS_DIR) / "data" / "icons.json";
  std::string error;
  const auto doc = Assets::readJsonFile(file, &error);
  ASSERT_TRUE(doc) << error;
  IconAtlas atlas;
  ASSERT_TRUE(atlas.build(*doc, file.string()));
  // build can succeed even when entries were left out, so only comparing the counts shows that an
  // authored icon failed.
  ASSERT_EQ(atlas.icons().size(), (*doc)["icons"].size()) << "an icon failed to draw (see the log)";

  const int area = atlas.iconSize() * atlas.iconSize();
  std::set<std::vector<uint32_t>> seen;
  for (const IconEntry& e : atlas.icons()) {
    const auto px = atlas.iconPixels(e);
    EXPECT_GT(opaquePixels(px), area / 20) << e.name << " is (nearly) empty";
    // The set holds whole pixel arrays, so insert reports false only when an earlier icon has
    // exactly the same pixels.
    EXPECT_TRUE(seen.insert(px).second) << e.name << " looks like another icon";
  }
  // These names are spelled out because the count above is taken from the file itself and would
  // not notice an icon removed from it.
  for (const char* name :
       {"fish",     "turtle",   "crab",  "lobster", "squid", "jellyfish", "dolphin",   "whale",
        "seahorse", "cash",     "gem",   "lock",    "star",  "arrow",     "tick",      "cross",
        "gear",     "hand",     "heart", "bag",     "clock", "speaker",   "vibration", "play",
        "coin",     "backpack", "net",   "ship",    "worker"})
    EXPECT_TRUE(atlas.find(name)) << name;

  // Fish kinds share the silhouette and differ only in colour.
  const auto clown = atlas.iconPixels(*atlas.find("fish_clown")),
             blue = atlas.iconPixels(*atlas.find("fish_blue"));
  EXPECT_EQ(mask(clown), mask(blue));
  EXPECT_NE(clown, blue);
  EXPECT_NE(mask(clown), mask(atlas.iconPixels(*atlas.find("dolphin"))));
}

TEST(IconAtlas, BrokenEntriesAreLeftOutAndTheRestLoad) {
  // Three entries are broken on purpose: badShape uses the base name blob as a shape, badBase
  // names a base that is not there, and unnamedColour never gives the skin colour its base asks
  // for.
  const auto doc = nlohmann::json::parse(R"({
    "size": 16,
    "bases": { "blob": [ { "shape": "circle", "c": [50, 50], "r": 40, "color": "skin" } ] },
    "icons": {
      "dot": [ { "shape": "circle", "c": [50, 50], "r": 30, "color": "#ff0000" } ],
      "hole": [ { "shape": "rect", "min": [0, 0], "max": [100, 100], "color": "#ffffff" },
                { "shape": "circle", "c": [50, 50], "r": 30, "erase": true } ],
      "badShape": [ { "shape": "blob", "c": [50, 50] } ],
      "badBase": { "base": "nope", "skin": "#00ff00" },
      "unnamedColour": { "base": "blob", "other": "#00ff00" },
      "green": { "base": "blob", "skin": "#00ff00" }
    } })");
  IconAtlas atlas;
  EXPECT_TRUE(atlas.build(doc, "test.json"));
  std::set<std::string> names;
  for (const auto& e : atlas.icons()) names.insert(e.name);
  EXPECT_EQ(names, (std::set<std::string>{"dot", "hole", "green"}));

  const auto dot = atlas.iconPixels(*atlas.find("dot"));
  // Row 8, column 8 of the 16-pixel icon is where (50, 50) lands in the 0-100 drawing space. The
  // radius of 30 is about 4.8 pixels, well short of the corner.
  EXPECT_EQ(dot[8 * 16 + 8], 0xff0000ffu);  // opaque red in the middle (R in the lowest byte)
  EXPECT_EQ(dot[0] >> 24, 0u);              // transparent in the corner
  const auto hole = atlas.iconPixels(*atlas.find("hole"));
  EXPECT_EQ(hole[8 * 16 + 8] >> 24, 0u);  // the erased middle
  EXPECT_EQ(hole[0] >> 24, 255u);
  EXPECT_EQ(atlas.iconPixels(*atlas.find("green"))[8 * 16 + 8], 0xff00ff00u);
}

}  // namespace
}  // namespace tp
