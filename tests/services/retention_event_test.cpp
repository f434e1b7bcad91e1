// The retention report: which day after installation the game is played, each day number sent at
// most once, days 0 to 4 only.

#include <memory>

#include "platform/prefs/pref_codecs.h"
#include "services/analytics_manager.h"
#include "services/memory_analytics.h"
#include "services/retention_event.h"
#include "services_fixture.h"

namespace tp {
namespace {

using test::ServicesTest;

class RetentionTest : public ServicesTest {
 protected:
  RetentionTest() { Services::useAnalytics(analytics); }
  /// A scene start at `now`.
  void startAt(const char* now) {
    WallClock::use(std::make_shared<ManualWallClock>(*LocalDateTime::parse(now)));
    SceneObject* o = tw->createObject("Retention");
    o->addComponent<RetentionEvent>();
    tw.step();
    tw->destroy(o);
    tw.step();
  }
  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    for (const auto& e : analytics->Events()) out.push_back(e.name);
    return out;
  }
  std::shared_ptr<MemoryAnalytics> analytics = std::make_shared<MemoryAnalytics>();
};

TEST_F(RetentionTest, EachDayAfterInstallationIsReportedOnce) {
  struct Case {
    std::vector<const char*> starts;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      // installed on day 0, played on day 2 and day 9
      {{"2026-03-10 09:00:00", "2026-03-12 10:00:00", "2026-03-19 10:00:00"},
       {"RetentionDay:0", "RetentionDay:2"}},
      // twice on day 1
      {{"2026-03-10 09:00:00", "2026-03-11 09:00:00", "2026-03-11 22:00:00"},
       {"RetentionDay:0", "RetentionDay:1"}},
      // the day boundary is 24 h after the first start, not midnight: 23:59 later is still day 0
      {{"2026-03-10 09:00:00", "2026-03-11 08:59:59", "2026-03-11 09:00:00"},
       {"RetentionDay:0", "RetentionDay:1"}},
      // day 4 is the last one reported, day 5 never
      {{"2026-03-10 09:00:00", "2026-03-14 09:00:00", "2026-03-15 09:00:00"},
       {"RetentionDay:0", "RetentionDay:4"}},
      // a clock moved back before the installation reports nothing
      {{"2026-03-10 09:00:00", "2026-03-08 09:00:00"}, {"RetentionDay:0"}},
  };
  for (const Case& c : cases) {
    tw.prefs().deleteAll();
    analytics->Clear();
    for (const char* s : c.starts) startAt(s);
    EXPECT_EQ(sent(), c.events) << c.starts.back();
  }
  EXPECT_EQ(getIntArray(tw.prefs(), "RetentionSent"), (std::vector<int>{0}));
  EXPECT_EQ(tw.prefs().getString("Retention_FirstDay"), "2026-03-10 09:00:00");
}

TEST_F(RetentionTest, AnUnreadableFirstDayIsLeftAloneAndSendsNothing) {
  tw.prefs().setString("Retention_FirstDay", "yesterday");
  startAt("2026-03-12 10:00:00");
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(tw.prefs().getString("Retention_FirstDay"), "yesterday") << "the installation day is never moved";
}

TEST_F(RetentionTest, ProgressionStatusesTheServiceDoesNotKnowGoAsUndefined) {
  using S = AnalyticsManager::ProgressionStatus;
  const std::pair<int, S> cases[] = {{0, S::Undefined}, {1, S::Start},     {2, S::Complete},
                                     {3, S::Fail},      {4, S::Undefined}, {-1, S::Undefined}};
  for (const auto& [in, out] : cases) EXPECT_EQ(AnalyticsManager::ConvertProgressionStatus(in), out) << in;
  AnalyticsManager::TrackProgressionEvent(static_cast<S>(7), "Ad", "IdleReward", 0);
  AnalyticsManager::TrackDesignEvent("Tip_Collect");
  ASSERT_EQ(analytics->Events().size(), 2u);
  EXPECT_EQ(analytics->Events()[0].status, 0);
  EXPECT_EQ(analytics->Events()[0].names, (std::vector<std::string>{"Ad", "IdleReward"}));
  EXPECT_EQ(analytics->Events()[1].value, 0.0f) << "design events carry 0 unless a value is given";
}

}  // namespace
}  // namespace tp
