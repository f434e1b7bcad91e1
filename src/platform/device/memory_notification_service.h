#pragma once
// MemoryNotificationService: the notification schedule kept in memory, for tests and for runs
// without a store. Nothing is ever shown; list() is what the system would show, and when.

#include <map>

#include "platform/device/notification_service.h"

namespace tp {

class MemoryNotificationService final : public NotificationService {
 public:
  void registerChannel(std::string id, std::string name, NotificationImportance importance) override;
  bool deleteChannel(const std::string& id) override { return channels_.erase(id) > 0; }
  bool schedule(int id, std::string title, std::string text, std::string icon, LocalDateTime fireAt,
                std::string channel) override;
  void cancelAll() override { scheduled_.clear(); }
  std::vector<ScheduledNotification> list() const override;
  std::vector<NotificationChannel> channels() const override;

 private:
  std::map<std::string, NotificationChannel> channels_;
  std::map<int, ScheduledNotification> scheduled_;
};

}  // namespace tp
