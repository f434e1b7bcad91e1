#pragma once
// LocalNotificationManager: the reminders that invite the player back while the game is in the
// background or closed. One for the whole run (it sits in the loading scene and survives every
// scene load; a second one destroys itself at once). Start-up and every return to the foreground
// cancel everything pending; going to the background and quitting schedule the authored list
// again, relative to today's `startClock`:r (r random in [0, minuteRange]) with the current
// seconds. The schedule itself belongs to the notification service (Services::notifications(),
// in the store's two notification tables), which `tidepool notifications list` prints.
//
// Every notification: big-text style, the entry's title and text, small icon "icon_0", large
// icon "icon_1", the accent colour, on the channel `channelName` + "_channel" (named
// `channelName` + " Channel", "Local notifications", default importance, no do-not-disturb
// bypass, badge, lights or vibration, private on the lock screen). The local back end keeps the
// channel's id, name and importance and each notification's title, text, small icon and time;
// the rest is the look a phone gives it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/time/date_time.h"

namespace tp {

/// One authored reminder.
struct LocalNotificationData {
  std::string title;
  std::string content;
  int delayInHour = 0;  ///< hours after the day's start clock, >= 0

  static void describe(Fields<LocalNotificationData>& f) {
    f.field("title", &LocalNotificationData::title)
        .field("content", &LocalNotificationData::content)
        .field("delayInHour", &LocalNotificationData::delayInHour)
        .between(0, 24 * 365);
  }
};

/// When each entry of `list` fires if the game goes away at `now` with the start minute `r`; an
/// entry that is skipped has no time. Test mode: `now` + (delay + 30) seconds.
struct NotificationPlan {
  int index = 0;  ///< position in the authored list
  LocalDateTime fireAt;
};
std::vector<NotificationPlan> PlanNotifications(const std::vector<LocalNotificationData>& list,
                                                const LocalDateTime& now, int startClock, int r,
                                                int startDiff_tillClock, bool testMode);

class LocalNotificationManager : public Component {
 public:
  static constexpr std::string_view SmallIcon = "icon_0";
  static constexpr std::string_view LargeIcon = "icon_1";
  static constexpr std::string_view ChannelDescription = "Local notifications";

  // ---- authored ----
  bool testMode = false;  ///< schedule after seconds instead of hours
  std::string channelName = "Tidepool";
  std::vector<LocalNotificationData> localNotifications;
  int startClock = 18;          ///< hour of the day (0–23) from which delays count
  int minuteRange = 0;          ///< the start minute is random in [0, minuteRange], 0–59
  int startDiff_tillClock = 2;  ///< the least hours part of the remaining time to schedule one
  Color accentColor{0.12f, 0.65f, 0.85f, 1};

  static void describe(Schema<LocalNotificationManager>& s) {
    s.field("testMode", &LocalNotificationManager::testMode)
        .field("channelName", &LocalNotificationManager::channelName)
        .field("localNotifications", &LocalNotificationManager::localNotifications)
        .field("startClock", &LocalNotificationManager::startClock)
        .between(0, 23)
        .field("minuteRange", &LocalNotificationManager::minuteRange)
        .between(0, 59)
        .field("startDiff_tillClock", &LocalNotificationManager::startDiff_tillClock)
        .between(0, 23)
        .field("accentColor", &LocalNotificationManager::accentColor);
  }

  static LocalNotificationManager* Instance() { return instance_.get(); }
  std::string ChannelId() const { return channelName + "_channel"; }

  /// Cancels everything pending, then schedules the list from now.
  void ScheduleAll();

  void onCreate() override;
  void onStart() override;
  void onPause(bool paused) override;
  void onQuit() override;
  void onDestroy() override;

 private:
  static inline Ref<LocalNotificationManager> instance_;
};

}  // namespace tp
