/*
 * Wraps an in-memory service, memory_, and mirrors it into two tables. Every public call goes
 * through load first, which fills memory_ once, from the tables or from the old JSON record. A
 * change is then made in memory_, and the affected table is written out again from it as a whole.
 * The getters are const yet may trigger that first load, which is why memory_ and loaded_ are
 * mutable. A bad table row costs only that row, while a bad old record is given up entirely.
 */
#include "services/stored_notification_service.h"

#include <climits>
#include <cstdint>
#include <set>
#include <stdexcept>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/prefs/prefs_store.h"
#include "platform/scene/assets.h"
#include "platform/scene/load_context.h"

namespace tp {

// The column order is a contract: load reads cells by index and storeChannels fills them in this
// same order, so a column moved here must move in both. The same holds for the schedule table and
// storeSchedule.
const LocalTable StoredNotificationService::kChannelTable{
    "local_notification_channels",
    {{"id", CellType::Text}, {"name", CellType::Text}, {"importance", CellType::Text}}};
const LocalTable StoredNotificationService::kScheduleTable{"local_notifications",
                                                           {{"id", CellType::Int},
                                                            {"title", CellType::Text},
                                                            {"text", CellType::Text},
                                                            {"icon", CellType::Text},
                                                            {"fire_at", CellType::Text},
                                                            {"channel", CellType::Text}}};

namespace {

// A notification's id in the old record: a whole number that fits an int. Read with get<int>, a
// real or a number beyond the range would be converted without a word (a real far out of range
// is even undefined), so anything else makes the record unreadable.
int legacyId(const nlohmann::json& v) {
  // True for signed and unsigned whole numbers, but not for reals, so 3.0 is refused as well as
  // 3.5.
  if (!v.is_number_integer())
    throw std::runtime_error(fmt::format("id {} is not a whole number", printable(v.dump(), 60)));
  // The unsigned case is compared as unsigned, since a value above the int64_t range could turn
  // negative in a signed read and pass. For example, 2147483647 fits and 2147483648 does not.
  const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                           : v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
  if (!fits) throw std::runtime_error(fmt::format("id {} is not a 32-bit integer", printable(v.dump(), 60)));
  return static_cast<int>(v.get<int64_t>());
}

std::string_view importanceName(NotificationImportance i) {
  switch (i) {
    case NotificationImportance::Low:
      return "low";
    case NotificationImportance::High:
      return "high";
    default:
      return "default";
  }
}

std::optional<NotificationImportance> importanceFrom(std::string_view s) {
  if (s == "low") return NotificationImportance::Low;
  if (s == "default") return NotificationImportance::Default;
  if (s == "high") return NotificationImportance::High;
  return std::nullopt;
}

// Column `c` of `row` as text, or null with `why` set.
const std::string* textAt(const LocalTable& table, const TableRow& row, size_t c, std::string& why) {
  const std::string* s = std::get_if<std::string>(&row[c]);
  // Only the first problem of a row is kept, so the warning names the leftmost bad column. The
  // result is null for a wrong cell even when an earlier reason is already set.
  if (!s && why.empty()) why = fmt::format("{} is {}, not text", table.columns[c].name, describeCell(row[c]));
  return s;
}

void warnSkipped(const LocalTable& table, size_t index, const TableRow& row, std::string_view why) {
  spdlog::warn(
      "notifications: table {}, row {} (id {}): {}; the row is skipped. The game schedules its "
      "notifications again the next time it goes to the background.",
      table.name, index + 1, describeCell(row[0]), why);
}

}  // namespace

void StoredNotificationService::load() const {
  if (loaded_) return;
  // Set before the work, so the tables are read at most once for each object.
  loaded_ = true;
  const std::vector<TableRow> channelRows = Prefs::readTable(kChannelTable);
  const std::vector<TableRow> scheduleRows = Prefs::readTable(kScheduleTable);
  if (Prefs::hasKey(kLegacyKey)) {
    // One row in either table is enough to count the tables as the current record; merging the old
    // one in could bring back cancelled notifications.
    if (channelRows.empty() && scheduleRows.empty()) {
      loadLegacy(Prefs::getString(kLegacyKey));
      storeChannels();
      storeSchedule();
    } else {
      spdlog::info(
          "notifications: the old \"{}\" record is dropped; the notification tables already hold the "
          "schedule.",
          kLegacyKey);
    }
    // Deleted last, after the tables have been written, and in both branches, so the old record is
    // considered only once. An unreadable one is deleted too.
    Prefs::deleteKey(kLegacyKey);
    // These row lists were read before the move, so they are still empty here, and memory_ already
    // holds whatever was moved.
    if (channelRows.empty() && scheduleRows.empty()) return;
  }

  for (size_t r = 0; r < channelRows.size(); ++r) {
    const TableRow& row = channelRows[r];
    std::string why;
    const std::string* id = textAt(kChannelTable, row, 0, why);
    const std::string* name = textAt(kChannelTable, row, 1, why);
    const std::string* importance = textAt(kChannelTable, row, 2, why);
    if (!why.empty()) {
      warnSkipped(kChannelTable, r, row, why);
      continue;
    }
    std::optional<NotificationImportance> level = importanceFrom(*importance);
    if (!level) {
      spdlog::warn(
          "notifications: table {}, row {} (id \"{}\"): importance \"{}\" is not low, default or high; "
          "the channel is kept with default importance.",
          kChannelTable.name, r + 1, *id, *importance);
    }
    memory_.registerChannel(*id, *name, level.value_or(NotificationImportance::Default));
  }

  // Built from the channels that were accepted, so the channel rows must be loaded first. A
  // skipped channel row also causes the notifications that name it to be skipped.
  std::set<std::string, std::less<>> known;
  for (const NotificationChannel& c : memory_.channels()) known.insert(c.id);
  for (size_t r = 0; r < scheduleRows.size(); ++r) {
    const TableRow& row = scheduleRows[r];
    std::string why;
    const int64_t* id = std::get_if<int64_t>(&row[0]);
    // The range is checked on the 64-bit cell, before the narrowing cast in the schedule call
    // below could change the id.
    if (!id || *id < INT_MIN || *id > INT_MAX)
      why = fmt::format("id is {}, not a 32-bit integer", describeCell(row[0]));
    const std::string* title = textAt(kScheduleTable, row, 1, why);
    const std::string* text = textAt(kScheduleTable, row, 2, why);
    const std::string* icon = textAt(kScheduleTable, row, 3, why);
    const std::string* fireAt = textAt(kScheduleTable, row, 4, why);
    const std::string* channel = textAt(kScheduleTable, row, 5, why);
    // When fireAt is null, why is already set, so the checks below dereference the cells only if
    // every one was read.
    std::optional<LocalDateTime> at = fireAt ? LocalDateTime::parse(*fireAt) : std::nullopt;
    if (why.empty() && !at) why = fmt::format("fire_at \"{}\" is not \"YYYY-MM-DD HH:MM:SS\"", *fireAt);
    if (why.empty() && !known.contains(*channel))
      why = fmt::format("channel \"{}\" is not in {}", *channel, kChannelTable.name);
    if (!why.empty()) {
      warnSkipped(kScheduleTable, r, row, why);
      continue;
    }
    memory_.schedule(static_cast<int>(*id), *title, *text, *icon, *at, *channel);
  }
}

// All or nothing: any missing key, wrong type or bad date throws, and the handler discards what
// was registered so far. load stores both tables afterwards in either case.
void StoredNotificationService::loadLegacy(const std::string& json) const {
  try {
    std::string error;
    const auto parsed = Assets::parseJson(json, std::string(kLegacyKey), &error);  // nesting bounded too
    if (!parsed) throw std::runtime_error(error);
    const nlohmann::json& doc = *parsed;
    for (const auto& c : doc.at("channels"))
      memory_.registerChannel(
          c.at("id").get<std::string>(), c.at("name").get<std::string>(),
          importanceFrom(c.value("importance", "default")).value_or(NotificationImportance::Default));
    for (const auto& n : doc.at("scheduled")) {
      auto at = LocalDateTime::parse(n.at("fireAt").get<std::string>());
      if (!at) throw std::runtime_error("fireAt is not \"YYYY-MM-DD HH:MM:SS\"");
      memory_.schedule(legacyId(n.at("id")), n.at("title").get<std::string>(),
                       n.at("text").get<std::string>(), n.value("icon", ""), *at,
                       n.at("channel").get<std::string>());
    }
    spdlog::info(
        "notifications: moved {} channel(s) and {} notification(s) from the old \"{}\" record into the "
        "tables {} and {}.",
        memory_.channels().size(), memory_.list().size(), kLegacyKey, kChannelTable.name,
        kScheduleTable.name);
  } catch (const std::exception& e) {
    spdlog::error(
        "prefs: \"{}\" is not a notification record ({}); the schedule starts empty and is rebuilt the "
        "next time the game goes to the background",
        kLegacyKey, printable(e.what(), 300));
    // Channels and notifications read before the failure are dropped here, so that no partial
    // schedule reaches the tables.
    memory_ = MemoryNotificationService{};
  }
}

void StoredNotificationService::storeChannels() const {
  std::vector<TableRow> rows;
  for (const auto& c : memory_.channels())
    rows.push_back({c.id, c.name, std::string(importanceName(c.importance))});
  Prefs::replaceTable(kChannelTable, std::move(rows));
}

void StoredNotificationService::storeSchedule() const {
  std::vector<TableRow> rows;
  // Int cells are held as int64_t, the type load asks for, hence the widening of the id.
  for (const auto& n : memory_.list())
    rows.push_back({int64_t{n.id}, n.title, n.text, n.icon, n.fireAt.toText(), n.channel});
  Prefs::replaceTable(kScheduleTable, std::move(rows));
}

void StoredNotificationService::registerChannel(std::string id, std::string name,
                                                NotificationImportance importance) {
  // Loading must come first: the table is replaced as a whole, so storing from an unloaded memory_
  // would wipe the channels saved earlier.
  load();
  memory_.registerChannel(std::move(id), std::move(name), importance);
  storeChannels();
}

bool StoredNotificationService::deleteChannel(const std::string& id) {
  load();
  // A refused deletion changes nothing, so the table is not rewritten.
  if (!memory_.deleteChannel(id)) return false;
  storeChannels();
  return true;
}

bool StoredNotificationService::schedule(int id, std::string title, std::string text, std::string icon,
                                         LocalDateTime fireAt, std::string channel) {
  load();
  // The in-memory service decides whether the notification is accepted; on refusal the stored
  // schedule stays as it was.
  if (!memory_.schedule(id, std::move(title), std::move(text), std::move(icon), fireAt, std::move(channel)))
    return false;
  storeSchedule();
  return true;
}

void StoredNotificationService::cancelAll() {
  load();
  memory_.cancelAll();
  // Only the schedule table is rewritten; the stored channels are left alone.
  storeSchedule();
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
