#pragma once
// StoredNotificationService: the local notification back end. Channels and the schedule live in the
// preference store under one key, "Notifications", as a JSON record, so they survive restarts and
// `tidepool prefs dump` lists them:
//   {"channels": [{"id": "rewards", "name": "Rewards", "importance": "high"}],
//    "scheduled": [{"id": 1, "title": "...", "text": "...", "icon": "fish",
//                   "fireAt": "2026-01-02 09:00:00", "channel": "rewards"}]}
// The store owns the truth; this class reads it on first use and writes it back after every
// change (committed with the next save). A damaged record is logged and starts empty.

#include <string_view>

#include "platform/device/memory_notification_service.h"

namespace tp {

class StoredNotificationService final : public NotificationService {
 public:
  static constexpr std::string_view kKey = "Notifications";

  void registerChannel(std::string id, std::string name, NotificationImportance importance) override;
  bool schedule(int id, std::string title, std::string text, std::string icon, LocalDateTime fireAt,
                std::string channel) override;
  void cancelAll() override;
  std::vector<ScheduledNotification> list() const override;
  std::vector<NotificationChannel> channels() const override;

 private:
  void load() const;
  void store() const;

  mutable MemoryNotificationService memory_;
  mutable bool loaded_ = false;
};

}  // namespace tp
