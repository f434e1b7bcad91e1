#pragma once
// StoredNotificationService: the local notification back end. Channels and the schedule live in
// two local tables of the preference store, so they survive restarts and can be listed with plain
// SQL on prefs.sqlite3:
//   local_notification_channels(id TEXT PRIMARY KEY, name TEXT, importance TEXT)
//     importance: "low", "default" or "high"
//   local_notifications(id INTEGER PRIMARY KEY, title TEXT, text TEXT, icon TEXT, fire_at TEXT, channel TEXT)
//     fire_at: "YYYY-MM-DD HH:MM:SS" on the player's clock (LocalDateTime::toText)
// The store owns the truth; this class reads both tables on first use and rewrites the one that
// changed after every change (committed with the next save, together with the prefs).
//
// Earlier versions kept both in one JSON text under the pref key "Notifications"; a store that
// still has it and empty tables has it moved into the tables on first use, and the key is deleted.
// A damaged row (wrong kind of value, bad fire_at, unknown channel) is logged, naming the table
// and row, and skipped; the game schedules everything again the next time it goes to the background.

#include <string_view>

#include "platform/device/memory_notification_service.h"
#include "platform/prefs/local_table.h"

namespace tp {

class StoredNotificationService final : public NotificationService {
 public:
  static const LocalTable kChannelTable;                           ///< local_notification_channels
  static const LocalTable kScheduleTable;                          ///< local_notifications
  static constexpr std::string_view kLegacyKey = "Notifications";  ///< the old JSON record

  void registerChannel(std::string id, std::string name, NotificationImportance importance) override;
  bool deleteChannel(const std::string& id) override;
  bool schedule(int id, std::string title, std::string text, std::string icon, LocalDateTime fireAt,
                std::string channel) override;
  void cancelAll() override;
  std::vector<ScheduledNotification> list() const override;
  std::vector<NotificationChannel> channels() const override;

 private:
  void load() const;
  void loadLegacy(const std::string& json) const;
  void storeChannels() const;
  void storeSchedule() const;

  mutable MemoryNotificationService memory_;
  mutable bool loaded_ = false;
};

}  // namespace tp
