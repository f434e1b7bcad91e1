// Stored notifications: the schedule lives in the store under "Notifications" and survives a restart.

#include <nlohmann/json.hpp>

#include "services/stored_notification_service.h"
#include "services_fixture.h"

namespace tp {
namespace {

using test::ServicesTest;

TEST_F(ServicesTest, NotificationScheduleIsKeptInTheStore) {
  {
    StoredNotificationService n;
    n.registerChannel("rewards", "Rewards", NotificationImportance::High);
    EXPECT_TRUE(n.schedule(2, "Tanks full", "Come back", "fish", {2026, 1, 2, 9, 0, 0}, "rewards"));
    EXPECT_TRUE(n.schedule(1, "Gift", "Ready", "", {2026, 1, 1, 20, 0, 0}, "rewards"));
    EXPECT_FALSE(n.schedule(3, "Lost", "", "", {2026, 1, 1, 1, 0, 0}, "nowhere"));
  }
  const auto doc = nlohmann::json::parse(tw.prefs().getString("Notifications"));
  EXPECT_EQ(doc["channels"][0]["importance"], "high");
  EXPECT_EQ(doc["scheduled"][0]["fireAt"], "2026-01-01 20:00:00");

  StoredNotificationService after;  // the next run
  auto list = after.list();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, 1);
  EXPECT_EQ(list[1].title, "Tanks full");
  EXPECT_EQ(list[1].fireAt, (LocalDateTime{2026, 1, 2, 9, 0, 0}));
  after.cancelAll();
  EXPECT_TRUE(StoredNotificationService{}.list().empty());
  EXPECT_EQ(StoredNotificationService{}.channels().size(), 1u);  // channels survive a cancel
}

TEST_F(ServicesTest, DamagedNotificationRecordStartsEmpty) {
  tw.prefs().setString("Notifications", "{\"channels\": 3}");
  StoredNotificationService n;
  EXPECT_TRUE(n.list().empty());
  EXPECT_NE(logged().find("\"Notifications\" is not a notification record"), std::string::npos);
  n.registerChannel("c", "C", NotificationImportance::Low);
  EXPECT_TRUE(n.schedule(1, "t", "x", "", {2026, 1, 1, 1, 0, 0}, "c"));
  EXPECT_EQ(StoredNotificationService{}.list().size(), 1u);
}

}  // namespace
}  // namespace tp
