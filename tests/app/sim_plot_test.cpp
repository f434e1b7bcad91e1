// The balance run's plot as a designer reads it: no label covers another however crowded the
// milestones, the level rises at the moment it did, and the spells without a purchase are shaded.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/sim_plot.h"

namespace tp {
namespace {

struct Box {
  std::string text;
  double left, top, right, bottom;
};

std::string unescape(std::string s) {
  for (const auto& [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
    for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, std::string(from).size(), to);
  return s;
}

// Every label of the document with the box its text takes (ascent 0.8 em, descent 0.25 em).
std::vector<Box> labels(const std::string& svg) {
  static const std::regex re(
      "<text class=\"label\" x=\"([0-9.]+)\" y=\"([0-9.]+)\" font-size=\"([0-9.]+)\" "
      "text-anchor=\"(start|middle)\"[^>]*>([^<]*)</text>");
  std::vector<Box> out;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it) {
    const double x = std::stod((*it)[1]), y = std::stod((*it)[2]), size = std::stod((*it)[3]);
    const std::string text = unescape((*it)[5]);
    const double w = textWidth(text, size);
    const double left = (*it)[4] == "middle" ? x - w / 2 : x;
    out.push_back({text, left, y - 0.8 * size, left + w, y + 0.25 * size});
  }
  return out;
}

bool overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A 60-minute run as today's world 1 plays it: eight milestones in the first six minutes, two
// pairs of them in the same second, then nothing to buy to the end.
SimReport crowdedRun() {
  SimReport r;
  r.elapsed = 3600;
  r.runs = 1;
  r.result = "done";
  r.milestones = {
      {.t = 4, .kind = "area_paid", .name = "Area_ClownFish", .value = 100},
      {.t = 5, .kind = "level", .name = "", .value = 1},
      {.t = 12, .kind = "first_catch", .name = "ClownFish", .value = 0},
      {.t = 70, .kind = "area_paid", .name = "Area_SeaHorse", .value = 300},
      {.t = 71, .kind = "level", .name = "", .value = 2},
      {.t = 179, .kind = "level", .name = "", .value = 3},
      {.t = 179, .kind = "area_paid", .name = "Area_Lobster", .value = 1000},
      {.t = 317, .kind = "area_paid", .name = "Area_Turtle_with_a_long_name_for_the_legend", .value = 950}};
  for (int m = 1; m <= 60; ++m)
    r.series.push_back({.t = m * 60.0,
                        .level = m < 2   ? 1
                                 : m < 3 ? 2
                                         : 3,
                        .cash = 300 * m,
                        .spent = 0,
                        .aquariums = 4,
                        .fishInTanks = 2,
                        .fishCaught = 4 * m,
                        .customersPaid = 2 * m,
                        .storages = {}});
  for (double t : {4.0, 70.0, 179.0, 317.0}) r.pace.gaps.purchase(t);
  return r;
}

TEST(SimPlot, NoTwoLabelsOverlapWithEightMilestonesInTheFirstSixMinutes) {
  const std::string svg = plotSvg(crowdedRun());
  const std::vector<Box> boxes = labels(svg);
  // a badge and a legend line for each milestone, and the name of the longest gap
  ASSERT_EQ(boxes.size(), 2 * 8 + 1u) << svg;
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(overlap(boxes[i], boxes[j]))
          << "\"" << boxes[i].text << "\" and \"" << boxes[j].text << "\"";
  for (const Box& b : boxes) {
    EXPECT_GE(b.left, 0) << b.text;
    EXPECT_LE(b.right, 960) << b.text;
  }
  EXPECT_NE(svg.find("no purchase for 54.7 min"), std::string::npos);
}

TEST(SimPlot, LevelsRiseAtTheirMilestonesAndGapsAreShaded) {
  const std::string svg = plotSvg(crowdedRun());
  // the level polyline (the second) steps at 71 s, x = 70 + 830 * 71 / 3600, not at minute 2
  const size_t second = svg.find("<polyline", svg.find("<polyline") + 1);
  ASSERT_NE(second, std::string::npos);
  const std::string level = svg.substr(second, svg.find("/>", second) - second);
  EXPECT_NE(level.find("86.4,"), std::string::npos) << level;
  // the series says level 3 at minute 6 although a level 4 never came: no step there
  EXPECT_EQ(level.find(" 153.0,"), std::string::npos) << level;
  // gaps of a minute or more: 4-70, 70-179, 179-317 and the open one to the end
  size_t shaded = 0;
  for (size_t at = 0; (at = svg.find("class=\"gap\"", at)) != std::string::npos; ++at) ++shaded;
  EXPECT_EQ(shaded, 4u);
}

TEST(SimPlot, ABatchDrawsEveryRunFaintBehindTheMedian) {
  const SimReport median = crowdedRun();
  const std::vector<SimReport> runs(4, crowdedRun());
  const std::string svg = plotSvg(median, runs, "Median of 4 runs");
  size_t faint = 0, bold = 0;
  for (size_t at = 0; (at = svg.find("<polyline", at)) != std::string::npos; ++at) {
    const std::string line = svg.substr(at, svg.find("/>", at) - at);
    faint += line.find("stroke-opacity=\"0.3\"") != std::string::npos;
    bold += line.find("stroke-opacity=\"1\"") != std::string::npos;
  }
  EXPECT_EQ(faint, 8u) << "cash and level of each run";
  EXPECT_EQ(bold, 2u);
  EXPECT_NE(svg.find("Median of 4 runs"), std::string::npos);
}

}  // namespace
}  // namespace tp
