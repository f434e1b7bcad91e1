// Analytics: one JSON object per line in analytics.jsonl, buffered until a save or quit, and a
// write failure that is reported once and loses nothing that can still be kept.

#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "core/level_load.h"
#include "core/publisher_link.h"
#include "platform/time/time.h"
#include "services/file_analytics.h"
#include "services_fixture.h"

namespace tp {
namespace {

using test::ServicesTest;

// A file that can't be opened yields an empty string, so a missing log makes the text checks below
// fail instead of throwing.
std::string readAll(const std::filesystem::path& f) {
  std::ifstream in(f);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Events written at two clock times are compared with the file as one whole string, so field
// order, number form and line order all count, and an extra or missing line fails too.
TEST_F(ServicesTest, AnalyticsLinesHaveTheirExactForm) {
  auto file = std::make_shared<FileAnalytics>(dir / "analytics.jsonl");
  Services::useAnalytics(file);
  AnalyticsService& a = Services::analytics();
  // The clock is set by hand and no frame is stepped, so the times in the expected text are exact.
  Time::time = 12.5;
  // An explicit zero is still a value: this line carries "value":0, while the next call passes
  // none and its line has no value field.
  a.DesignEvent("PlaytimeMinutes:1", 0.0f);
  a.DesignEvent("Catch_Rare_Fish:Orca");
  a.DesignEvent("Money_Spent:3:Aquarium", 250.0f);
  // 13.3333... must come out as 13.333, three decimals. The 0.1f below must print as 0.1, not as
  // the longer number it becomes when widened to double.
  Time::time = 13.0 + 1.0 / 3;
  a.DesignEvent("Cash_Picked:3:Stack", 0.1f);
  a.ProgressionEvent(2, {"Ad", "Booster"}, 0);
  a.ProgressionEvent(1, {"A", "B", "C", "D"}, 4);  // at most three names
  a.ProgressionEvent(2, {}, 1);                    // no names: not sent
  a.LevelStart(3);
  a.LevelComplete(2);
  EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));  // buffered until a save

  // The save goes through the core's own call, not Flush, so this also proves that saving reaches
  // the analytics service.
  LevelLoad::CallSave(false);
  EXPECT_EQ(
      readAll(dir / "analytics.jsonl"),
      "{\"t\":12.5,\"type\":\"design\",\"name\":\"PlaytimeMinutes:1\",\"value\":0}\n"
      "{\"t\":12.5,\"type\":\"design\",\"name\":\"Catch_Rare_Fish:Orca\"}\n"
      "{\"t\":12.5,\"type\":\"design\",\"name\":\"Money_Spent:3:Aquarium\",\"value\":250}\n"
      "{\"t\":13.333,\"type\":\"design\",\"name\":\"Cash_Picked:3:Stack\",\"value\":0.1}\n"
      "{\"t\":13.333,\"type\":\"progression\",\"status\":2,\"names\":[\"Ad\",\"Booster\"],\"score\":0}\n"
      "{\"t\":13.333,\"type\":\"progression\",\"status\":1,\"names\":[\"A\",\"B\",\"C\"],\"score\":4}\n"
      "{\"t\":13.333,\"type\":\"level_start\",\"level\":3}\n"
      "{\"t\":13.333,\"type\":\"level_complete\",\"level\":2}\n");

  // Logged after the save, so only the flush at quit can bring it into the file.
  a.DesignEvent("Tip_Collect", 0.0f);
  flushServices();  // quit
  EXPECT_NE(readAll(dir / "analytics.jsonl").find("Tip_Collect"), std::string::npos);
}

// The file writes design events in place; every line must be the JSON writer's, byte for byte.
TEST(AnalyticsLine, ADesignLineWrittenInPlaceIsTheJsonWritersLine) {
  struct Case {
    double t;
    const char* name;
    std::optional<float> value;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Both sides are computed, so the cases pick input where two writers could differ: times that
  // need rounding, such as 12.3456 and 0.0004, very large and tiny values, negative zero, NaN, and
  // names that need escaping.
  const Case cases[] = {
      {0, "PlaytimeMinutes:1", 0.0f},
      {12.3456, "Fish_Catch:2:ClownFish", std::nullopt},
      {1e7 + 0.25, "Money_Spent:3:Aquarium", 250.0f},
      {13.0 + 1.0 / 3, "Cash_Picked:3:Stack", 0.1f},
      {0.0004, "v", 1e-5f},
      {5, "big", 3.4e38f},
      {5, "negative", -2.75f},
      {5, "not a number", nan},
      {-0.0, "", -0.0f},
      {1, "quote\"and\\slash", 1.5f},  // escaped by the JSON writer
      {1, "tab\there", std::nullopt},
      {1, "caf\xc3\xa9 \xff", 2.0f},  // UTF-8 and a broken byte (replaced)
  };
  for (const Case& c : cases) {
    AnalyticsEvent e;
    e.t = c.t;
    e.name = c.name;
    e.value = c.value;
    // Text already in the buffer must stay, because the line is appended. The in-place writer adds
    // its own newline; analyticsLine does not, so the check adds one.
    std::string line = "before\n";
    appendDesignLine(line, c.t, c.name, c.value);
    EXPECT_EQ(line, "before\n" + analyticsLine(e) + "\n") << c.name;
  }
}

TEST_F(ServicesTest, PlayTimeAndOtherCoreEventsReachTheServiceInTheSlot) {
  auto file = std::make_shared<FileAnalytics>(dir / "analytics.jsonl");
  Services::useAnalytics(file);
  // Sent through the link the core uses, not through the service, to prove that the link forwards
  // to whichever service is installed.
  PublisherLink::designEvent("PlaytimeMinutes:2", 0.0f);
  file->Flush();
  EXPECT_NE(readAll(dir / "analytics.jsonl").find("\"name\":\"PlaytimeMinutes:2\""), std::string::npos);
}

TEST_F(ServicesTest, AnalyticsWriteFailureIsReportedOnceAndRetried) {
  // The folder is left uncreated, so both flushes fail to open the file.
  const auto folder = dir / "not_yet";
  auto file = std::make_shared<FileAnalytics>(folder / "analytics.jsonl");
  file->DesignEvent("First", 1.0f);
  file->Flush();
  file->DesignEvent("Second", 2.0f);
  file->Flush();
  const std::string log = logged();
  EXPECT_NE(log.find((folder / "analytics.jsonl").string()), std::string::npos);
  // Equal first and last positions mean the message does not occur a second time, although two
  // flushes failed.
  EXPECT_EQ(log.find("could not be written"), log.rfind("could not be written"));  // once

  // With the folder in place the same object must write both events it kept, then hold nothing, or
  // a later flush would write them twice.
  std::filesystem::create_directories(folder);
  file->Flush();
  const std::string text = readAll(folder / "analytics.jsonl");
  EXPECT_NE(text.find("First"), std::string::npos);
  EXPECT_NE(text.find("Second"), std::string::npos);
  EXPECT_EQ(file->Buffered(), 0u);
}

}  // namespace
}  // namespace tp
