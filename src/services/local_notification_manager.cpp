/*
 * PlanNotifications works out times from its arguments alone; ScheduleAll feeds it the clock, the
 * random minute and the authored list, then passes the result to the notification service. Pausing
 * and quitting lead there, while starting and resuming clear what is pending. The instance_
 * handle, claimed in onCreate, decides which object may act, and the other callbacks test it
 * first.
 */
#include "services/local_notification_manager.h"

#include <spdlog/spdlog.h>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/random.h"
#include "platform/time/wall_clock.h"
#include "services/services.h"

namespace tp {

std::vector<NotificationPlan> PlanNotifications(const std::vector<LocalNotificationData>& list,
                                                const LocalDateTime& now, int startClock, int r,
                                                int startDiff_tillClock, bool testMode) {
  std::vector<NotificationPlan> out;
  // Today at startClock:r with the current seconds; it may lie in the past.
  const LocalDateTime base = now.plusSeconds(3600.0 * (startClock - now.hour) + 60.0 * (r - now.minute));
  for (size_t i = 0; i < list.size(); ++i) {
    const int delay = list[i].delayInHour;
    if (testMode) {
      out.push_back({static_cast<int>(i), now.plusSeconds(delay + 30.0)});
      continue;
    }
    const LocalDateTime fire = base.plusSeconds(3600.0 * delay);
    const int64_t remaining = fire.toSeconds() - now.toSeconds();
    // The hours part of the remaining time: whole days taken off, truncated towards zero.
    const int64_t hours = remaining % 86400 / 3600;
    // At 17:00 with a start of 18:00 and a minimum of 2, a 24-hour delay is 25 hours off, leaving
    // 1, and is skipped; at 20:00 it is 22 hours off and is kept.
    if (hours >= startDiff_tillClock) out.push_back({static_cast<int>(i), fire});
  }
  return out;
}

void LocalNotificationManager::onCreate() {
  if (instance_ && instance_.get() != this) {
    world().destroy(&object());
    return;
  }
  instance_ = this;
  if (!object().parent())
    object().setSurvivesSceneLoad(true);
  else
    spdlog::warn("LocalNotificationManager on \"{}\": only a root object survives scene loads",
                 object().name());
}

void LocalNotificationManager::onStart() {
  if (instance_.get() != this) return;
  NotificationService& n = Services::notifications();
  n.deleteChannel(ChannelId());  // a channel that does not exist yet is fine
  n.registerChannel(ChannelId(), channelName + " Channel", NotificationImportance::Default);
  n.cancelAll();
}

void LocalNotificationManager::onPause(bool paused) {
  if (instance_.get() != this) return;
  if (paused)
    ScheduleAll();
  else
    Services::notifications().cancelAll();
}

void LocalNotificationManager::onQuit() {
  if (instance_.get() == this) ScheduleAll();
}

void LocalNotificationManager::onDestroy() {
  // A duplicate being destroyed must not clear the handle of the manager that stays.
  if (instance_.get() == this) instance_.reset();
}

void LocalNotificationManager::ScheduleAll() {
  NotificationService& n = Services::notifications();
  // Clearing first lets a quit after a pause replace the plan instead of adding to it.
  n.cancelAll();
  // Drawn once, so the entries of one plan share the same start minute.
  const int r = Random::range(0, minuteRange + 1);  // both ends included
  for (const NotificationPlan& p : PlanNotifications(localNotifications, WallClock::localNow(), startClock, r,
                                                     startDiff_tillClock, testMode)) {
    const LocalNotificationData& d = localNotifications[static_cast<size_t>(p.index)];
    // The id follows the authored position: if entry 0 is skipped, entry 1 still gets id 2.
    n.schedule(p.index + 1, d.title, d.content, std::string(SmallIcon), p.fireAt, ChannelId());
  }
}

}  // namespace tp
