#pragma once
// NotificationService: local notifications the game schedules for later ("your tanks are full!"),
// shown by the system at a wall-clock time on the player's clock. The service owns the schedule;
// the game rebuilds it whenever it goes to the background. A store-backed implementation keeps it
// in a table of the preference store; MemoryNotificationService keeps it in memory for tests.

#include <string>
#include <vector>

#include "platform/time/date_time.h"

namespace tp {

enum class NotificationImportance { Low, Default, High };

/// A group of notifications the player can silence as a whole (e.g. "Rewards", "Reminders").
struct NotificationChannel {
  std::string id;
  std::string name;  ///< shown to the player
  NotificationImportance importance = NotificationImportance::Default;
};

struct ScheduledNotification {
  int id = 0;  ///< the game's own number; scheduling the same id again replaces the old one
  std::string title;
  std::string text;
  std::string icon;  ///< an icon name the platform knows, may be empty
  LocalDateTime fireAt;
  std::string channel;  ///< a registered channel id
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;

  /// Registering an id again updates its name and importance.
  virtual void registerChannel(std::string id, std::string name, NotificationImportance importance) = 0;
  /// Removes a channel; false when there was none (nothing else happens then). What is scheduled
  /// on it stays scheduled.
  virtual bool deleteChannel(const std::string& id) = 0;
  /// False (with a warning naming the channel) when the channel was never registered; nothing is
  /// scheduled then.
  virtual bool schedule(int id, std::string title, std::string text, std::string icon, LocalDateTime fireAt,
                        std::string channel) = 0;
  virtual void cancelAll() = 0;
  /// Everything scheduled, earliest first (ties by id).
  virtual std::vector<ScheduledNotification> list() const = 0;
  virtual std::vector<NotificationChannel> channels() const = 0;
};

}  // namespace tp
