// The reminders through the real binary: a quit at 10:40 schedules the four of Sunny Bay's
// loading scene from today's 18:MM on, `tidepool notifications list` prints them with their times,
// and the next start clears them (a kill right after it leaves none scheduled).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

TEST(NotificationsTool, AQuitSchedulesTheRemindersAndTheNextStartClearsThem) {
  const fs::path data = fs::temp_directory_path() / ("tp_notifications_" + std::to_string(::getpid()));
  fs::remove_all(data);
  const std::string game =
      "--headless --seed 1 --assets " TP_ASSETS_DIR " --log-level warn --data-dir " + data.string();
  ASSERT_EQ(tp::test::runBinary(TP_BINARY, game + " --frames 120 --clock 2026-03-01T10:40:00").code, 0);

  const tp::test::RunResult list =
      tp::test::runBinary(TP_BINARY, "notifications list --data-dir " + data.string());
  ASSERT_EQ(list.code, 0) << list.out;
  EXPECT_NE(list.out.find("channel Tidepool_channel \"Tidepool Channel\""), std::string::npos) << list.out;
  // Today's 18:00 plus the minute drawn (0 to 20), then a day apart, with the seconds of the quit.
  for (const char* day : {"2026-03-01", "2026-03-02", "2026-03-03", "2026-03-04"})
    EXPECT_TRUE(std::regex_search(list.out, std::regex(std::string(day) + R"( 18:[0-2]\d:0[0-9]  #\d  )")))
        << day << " in\n"
        << list.out;

  // The next start cancels everything pending; killed before any quit, nothing is scheduled again.
  tp::test::runBinary(TP_BINARY, game + " --kill-after 30 --clock 2026-03-01T19:00:00");
  const tp::test::RunResult after =
      tp::test::runBinary(TP_BINARY, "notifications list --data-dir " + data.string());
  EXPECT_NE(after.out.find("nothing scheduled"), std::string::npos) << after.out;

  EXPECT_EQ(tp::test::runBinary(TP_BINARY, "notifications list --data-dir " + (data / "none").string()).code,
            2)
      << "a folder with no saved game is said so";
  fs::remove_all(data);
}

}  // namespace
