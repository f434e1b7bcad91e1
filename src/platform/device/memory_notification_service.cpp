/*
 * Holds channels and scheduled notifications in two ordered maps keyed by id, so using an id again
 * overwrites its entry. A channel must be registered before schedule() accepts its id. Nothing
 * here compares fireAt with a clock: an entry stays until it is replaced or cancelAll() runs.
 */
#include "platform/device/memory_notification_service.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace tp {

void MemoryNotificationService::registerChannel(std::string id, std::string name,
                                                NotificationImportance importance) {
  // The id is copied here because it is needed again as the map key below.
  NotificationChannel c{id, std::move(name), importance};
  channels_.insert_or_assign(std::move(id), std::move(c));
}

bool MemoryNotificationService::schedule(int id, std::string title, std::string text, std::string icon,
                                         LocalDateTime fireAt, std::string channel) {
  if (!channels_.contains(channel)) {
    spdlog::warn(
        "notifications: \"{}\" (id {}) names channel \"{}\", which was never registered; register it "
        "first. Not scheduled.",
        title, id, channel);
    // An earlier notification with the same id stays as it was.
    return false;
  }
  scheduled_.insert_or_assign(id, ScheduledNotification{id, std::move(title), std::move(text),
                                                        std::move(icon), fireAt, std::move(channel)});
  return true;
}

std::vector<ScheduledNotification> MemoryNotificationService::list() const {
  std::vector<ScheduledNotification> out;
  // For example, id 1 at 10:00 and ids 2 and 3 at 09:00 come out as 2, 3, 1.
  for (const auto& [id, n] : scheduled_) out.push_back(n);
  // Ids are already in order, so a stable sort by time leaves ties by id.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.fireAt < b.fireAt; });
  return out;
}

std::vector<NotificationChannel> MemoryNotificationService::channels() const {
  std::vector<NotificationChannel> out;
  for (const auto& [id, c] : channels_) out.push_back(c);
  return out;
}

}  // namespace tp
