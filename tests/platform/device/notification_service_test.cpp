// The in-memory notification schedule: channels first, one entry per id, earliest first.

#include <gtest/gtest.h>

#include "platform/device/memory_notification_service.h"

namespace tp {
namespace {

LocalDateTime at(int day, int hour) {
  return {2027, 3, day, hour, 0, 0};
}

TEST(MemoryNotifications, ScheduleOnRegisteredChannelsByIdEarliestFirst) {
  MemoryNotificationService n;
  n.registerChannel("rewards", "Rewards", NotificationImportance::High);
  EXPECT_TRUE(n.schedule(2, "Tanks full", "Come back", "fish", at(5, 9), "rewards"));
  EXPECT_TRUE(n.schedule(1, "Daily gift", "Ready", "gift", at(6, 8), "rewards"));
  EXPECT_TRUE(n.schedule(3, "Bonus", "Ready", "", at(5, 9), "rewards"));
  EXPECT_FALSE(n.schedule(4, "Lost", "Nobody hears", "", at(1, 1), "reminders"));  // channel never registered

  auto list = n.list();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].id, 2);  // same time as 3: ties go by id
  EXPECT_EQ(list[1].id, 3);
  EXPECT_EQ(list[2].id, 1);

  EXPECT_TRUE(n.schedule(1, "Daily gift", "Ready now", "gift", at(4, 20), "rewards"));  // replaces id 1
  list = n.list();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].id, 1);
  EXPECT_EQ(list[0].text, "Ready now");
  EXPECT_EQ(list[0].fireAt, at(4, 20));

  n.registerChannel("rewards", "Gifts", NotificationImportance::Low);  // an update, not a second channel
  ASSERT_EQ(n.channels().size(), 1u);
  EXPECT_EQ(n.channels()[0].name, "Gifts");

  n.cancelAll();
  EXPECT_TRUE(n.list().empty());
  EXPECT_TRUE(n.schedule(5, "Again", "", "", at(7, 7), "rewards"));  // channels survive a cancel
}

}  // namespace
}  // namespace tp
