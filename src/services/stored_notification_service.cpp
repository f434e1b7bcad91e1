#include "services/stored_notification_service.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "platform/prefs/prefs_store.h"

namespace tp {

namespace {

std::string_view importanceName(NotificationImportance i) {
  switch (i) {
    case NotificationImportance::Low: return "low";
    case NotificationImportance::High: return "high";
    default: return "default";
  }
}

NotificationImportance importanceFrom(std::string_view s) {
  if (s == "low") return NotificationImportance::Low;
  if (s == "high") return NotificationImportance::High;
  return NotificationImportance::Default;
}

}  // namespace

void StoredNotificationService::load() const {
  if (loaded_) return;
  loaded_ = true;
  const std::string text = Prefs::getString(kKey);
  if (text.empty()) return;
  try {
    const auto doc = nlohmann::json::parse(text);
    for (const auto& c : doc.at("channels"))
      memory_.registerChannel(c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                              importanceFrom(c.value("importance", "default")));
    for (const auto& n : doc.at("scheduled")) {
      auto at = LocalDateTime::parse(n.at("fireAt").get<std::string>());
      if (!at) throw std::runtime_error("fireAt is not \"YYYY-MM-DD HH:MM:SS\"");
      memory_.schedule(n.at("id").get<int>(), n.at("title").get<std::string>(), n.at("text").get<std::string>(),
                       n.value("icon", ""), *at, n.at("channel").get<std::string>());
    }
  } catch (const std::exception& e) {
    spdlog::error("prefs: \"{}\" is not a notification record ({}); the schedule starts empty and is rebuilt the "
                  "next time the game goes to the background",
                  kKey, e.what());
    memory_ = MemoryNotificationService{};
  }
}

void StoredNotificationService::store() const {
  nlohmann::ordered_json doc;
  doc["channels"] = nlohmann::ordered_json::array();
  for (const auto& c : memory_.channels())
    doc["channels"].push_back({{"id", c.id}, {"name", c.name}, {"importance", importanceName(c.importance)}});
  doc["scheduled"] = nlohmann::ordered_json::array();
  for (const auto& n : memory_.list())
    doc["scheduled"].push_back({{"id", n.id},
                                {"title", n.title},
                                {"text", n.text},
                                {"icon", n.icon},
                                {"fireAt", n.fireAt.toText()},
                                {"channel", n.channel}});
  Prefs::setString(kKey, doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void StoredNotificationService::registerChannel(std::string id, std::string name, NotificationImportance importance) {
  load();
  memory_.registerChannel(std::move(id), std::move(name), importance);
  store();
}

bool StoredNotificationService::schedule(int id, std::string title, std::string text, std::string icon,
                                         LocalDateTime fireAt, std::string channel) {
  load();
  if (!memory_.schedule(id, std::move(title), std::move(text), std::move(icon), fireAt, std::move(channel)))
    return false;
  store();
  return true;
}

void StoredNotificationService::cancelAll() {
  load();
  memory_.cancelAll();
  store();
}

std::vector<ScheduledNotification> StoredNotificationService::list() const {
  load();
  return memory_.list();
}

std::vector<NotificationChannel> StoredNotificationService::channels() const {
  load();
  return memory_.channels();
}

}  // namespace tp
