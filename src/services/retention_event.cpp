/*
 * Check compares the stored first date with the local clock and records the day numbers already
 * sent in the preference store, so repeated scene starts on one day send nothing more.
 */
#include "services/retention_event.h"

#include <algorithm>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/prefs/pref_codecs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/time/wall_clock.h"
#include "services/analytics_manager.h"

namespace tp {

int64_t RetentionEvent::WholeDaysBetween(const LocalDateTime& firstDay, const LocalDateTime& now) {
  // Counts elapsed time, not calendar dates: 47 hours after the first start is still day 1.
  return (now.toSeconds() - firstDay.toSeconds()) / 86400;
}

void RetentionEvent::Check() {
  PrefStore& store = Prefs::current();
  const LocalDateTime now = WallClock::localNow();
  if (!Prefs::hasKey(Key)) {
    setDateTime(store, Key, now);
    AnalyticsManager::TrackDesignEvent(EventPreName + "0");
    const int first[] = {0};
    setIntArray(store, SentDaysKey, first);
    return;
  }
  const auto firstDay = getDateTime(store, Key);  // unreadable: warned by the codec, nothing sent
  if (!firstDay) return;
  const int64_t d = WholeDaysBetween(*firstDay, now);
  std::vector<int> sent = getIntArray(store, SentDaysKey);
  // A clock set back gives zero or less and sends nothing; a day that was not played is not made
  // up later.
  if (d <= 0 || d > 4 || std::find(sent.begin(), sent.end(), static_cast<int>(d)) != sent.end()) return;
  AnalyticsManager::TrackDesignEvent(EventPreName + std::to_string(d));
  sent.push_back(static_cast<int>(d));
  setIntArray(store, SentDaysKey, sent);
}

}  // namespace tp
