// The reminders: when each authored entry fires for a given quit time, and the manager's life —
// the channel made again and everything cancelled at start, the list scheduled on pause and quit,
// one manager for the whole run.

#include <memory>

#include "services/local_notification_manager.h"
#include "services/stored_notification_service.h"
#include "services_fixture.h"

namespace tp {
namespace {

using test::ServicesTest;

LocalDateTime at(const char* text) {
  return *LocalDateTime::parse(text);
}

TEST(NotificationPlan, EachEntryFiresFromTodaysStartClockWhenEnoughOfTheDayIsLeft) {
  const std::vector<LocalNotificationData> list = {{"A", "a", 0}, {"B", "b", 24}, {"C", "c", 48}};
  struct Case {
    const char* now;
    int r;                           // the start minute drawn
    int diff;                        // startDiff_tillClock
    std::vector<const char*> fires;  // one per scheduled entry, in order; the rest are skipped
  };
  const Case cases[] = {
      // 18:00 start; at 10:40 the hours part of what is left is 7 for each entry: all scheduled
      {"2026-03-10 10:40:00", 0, 2, {"2026-03-10 18:00:00", "2026-03-11 18:00:00", "2026-03-12 18:00:00"}},
      // at 17:30 every entry has 0 h 30 min (plus whole days) left: all skipped
      {"2026-03-10 17:30:00", 0, 2, {}},
      // the minute drawn and the current seconds carry into every time
      {"2026-03-10 09:05:42", 15, 2, {"2026-03-10 18:15:42", "2026-03-11 18:15:42", "2026-03-12 18:15:42"}},
      // after the start clock the base lies in the past: today's entry has a negative time left and
      // is dropped; 18:00 tomorrow is 22 h 30 min away
      {"2026-03-10 19:30:00", 0, 2, {"2026-03-11 18:00:00", "2026-03-12 18:00:00"}},
      // just before midnight, crossing into a new month
      {"2026-03-31 23:59:00", 0, 2, {"2026-04-01 18:00:00", "2026-04-02 18:00:00"}},
      // no least gap: a start clock 30 minutes away still counts
      {"2026-03-10 17:30:00", 0, 0, {"2026-03-10 18:00:00", "2026-03-11 18:00:00", "2026-03-12 18:00:00"}},
  };
  for (const Case& c : cases) {
    const auto plan = PlanNotifications(list, at(c.now), 18, c.r, c.diff, false);
    ASSERT_EQ(plan.size(), c.fires.size()) << c.now;
    for (size_t i = 0; i < plan.size(); ++i) EXPECT_EQ(plan[i].fireAt, at(c.fires[i])) << c.now << " #" << i;
    if (c.fires.size() == 2) {
      EXPECT_EQ(plan[0].index, 1) << "the skipped entry keeps the others' places";
    }
  }
}

TEST(NotificationPlan, TestModeFiresSecondsAfterThePause) {
  const auto plan =
      PlanNotifications({{"A", "a", 2}, {"B", "b", 0}}, at("2026-03-10 17:30:00"), 18, 0, 2, true);
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_EQ(plan[0].fireAt, at("2026-03-10 17:30:32"));
  EXPECT_EQ(plan[1].fireAt, at("2026-03-10 17:30:30"));
}

class NotificationManagerTest : public ServicesTest {
 protected:
  NotificationManagerTest() {
    Services::useNotifications(service);
    WallClock::use(std::make_shared<ManualWallClock>(at("2026-03-10 10:40:00")));
  }
  LocalNotificationManager& make() {
    SceneObject* o = tw->createObject("Notifications");
    auto* m = o->addComponent<LocalNotificationManager>();
    m->channelName = "Bay";
    m->localNotifications = {{"Come back", "The fish miss you", 0}, {"Cash", "It piles up", 24}};
    tw.step();  // onStart
    return *m;
  }
  std::shared_ptr<StoredNotificationService> service = std::make_shared<StoredNotificationService>();
};

TEST_F(NotificationManagerTest, StartClearsWhatWasScheduledAndQuittingSchedulesTheList) {
  service->registerChannel("Bay_channel", "old name", NotificationImportance::High);
  service->schedule(7, "Delivered", "", "icon_0", at("2026-03-09 18:00:00"), "Bay_channel");
  LocalNotificationManager& m = make();
  EXPECT_TRUE(service->list().empty()) << "a start cancels everything pending";
  ASSERT_EQ(service->channels().size(), 1u);
  EXPECT_EQ(service->channels()[0].name, "Bay Channel");
  EXPECT_EQ(service->channels()[0].importance, NotificationImportance::Default);

  m.onQuit();
  auto list = service->list();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].title, "Come back");
  EXPECT_EQ(list[0].icon, "icon_0");
  EXPECT_EQ(list[0].channel, "Bay_channel");
  EXPECT_EQ(list[0].fireAt, at("2026-03-10 18:00:00"));
  EXPECT_EQ(list[1].fireAt, at("2026-03-11 18:00:00"));
  // The schedule is in the store's table, which the next run (and the list tool) reads.
  EXPECT_EQ(StoredNotificationService{}.list().size(), 2u);

  m.onPause(false);  // back in the foreground
  EXPECT_TRUE(service->list().empty());
  m.onPause(true);  // to the background again
  EXPECT_EQ(service->list().size(), 2u);
}

TEST_F(NotificationManagerTest, OneManagerForTheWholeRun) {
  LocalNotificationManager& first = make();
  SceneObject* second = tw->createObject("AnotherScenesCopy");
  second->addComponent<LocalNotificationManager>();
  tw.step();
  EXPECT_EQ(LocalNotificationManager::Instance(), &first);
  EXPECT_TRUE(first.object().survivesSceneLoad());
  EXPECT_EQ(tw->findComponents<LocalNotificationManager>().size(), 1u) << "the copy destroyed itself";
}

}  // namespace
}  // namespace tp
