/*
 * Moves an SQLite database out of the way under a timestamped name, together with the log and
 * journal files beside it, so that a fresh file can take its place. freeAsideName picks the name
 * and moveSqliteFileAside renames to it, the database first and its companions after;
 * putOrphanLogAside uses the same move for a log whose database is missing or empty. No state is
 * kept between calls, so the caller has to list the companions before SQLite opens the database,
 * which may create such files itself.
 */
#include "platform/prefs/sqlite_prefs_aside.h"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spdlog/spdlog.h>

#include "platform/time/date_time.h"

namespace tp {
namespace fs = std::filesystem;

namespace {

// A broken database is moved with these, since a stale log or journal left next to the fresh
// file would be replayed into it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
  fs::path out = path;
  out += std::string(suffix);
  return out;
}

}  // namespace

std::vector<std::string> sqliteCompanionsOf(const fs::path& db) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const char* c : kCompanions) {
    // symlink_status does not follow links, so a dangling link still counts as present; a
    // companion whose status cannot be read counts as absent.
    if (fs::exists(fs::symlink_status(withSuffix(db, c), ec))) found.emplace_back(c);
  }
  return found;
}

std::optional<fs::path> freeAsideName(const fs::path& db, std::string_view tag, std::string& why) {
  const LocalDateTime now = LocalDateTime::nowLocal();
  const std::string stamp = fmt::format(".{}-{:04}{:02}{:02}-{:02}{:02}{:02}", tag, now.year, now.month,
                                        now.day, now.hour, now.minute, now.second);
  // A leftover companion alone also blocks a name, or the file moved there would end up beside
  // another database's log.
  auto taken = [](const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec)) || !sqliteCompanionsOf(p).empty();
  };
  fs::path target = withSuffix(db, stamp);
  // The first candidate has no number, then come -2 to -100. When -100 is taken too, n is 101 and
  // the search gives up.
  for (int n = 2; taken(target); ++n) {
    if (n > 100) {
      why = fmt::format("too many files named {}*", target.string());
      return std::nullopt;
    }
    target = withSuffix(db, fmt::format("{}-{}", stamp, n));
  }
  return target;
}

std::optional<fs::path> moveSqliteFileAside(const fs::path& db, const std::vector<std::string>& original,
                                            std::string& why) {
  const std::optional<fs::path> free = freeAsideName(db, "corrupt", why);
  if (!free) return std::nullopt;
  const fs::path& target = *free;
  std::error_code ec;
  // A log or journal can outlive its database (the file was deleted or restored without it);
  // it is then moved alone, since SQLite would silently delete it beside a fresh database.
  std::error_code missing;
  if (fs::exists(fs::symlink_status(db, missing))) fs::rename(db, target, ec);
  if (ec) {
    why = fmt::format("cannot rename it to {}: {}", target.string(), ec.message());
    return std::nullopt;
  }
  // Listed afresh from the disk, so companions that appeared since `original` was taken are found
  // as well.
  for (const std::string& c : sqliteCompanionsOf(db)) {
    const fs::path from = withSuffix(db, c);
    const bool wasThere = std::find(original.begin(), original.end(), c) != original.end();
    if (wasThere) {
      fs::rename(from, withSuffix(target, c), ec);
    } else {
      fs::remove(from, ec);
    }
    // Nothing is rolled back here: the database may already bear its new name, which is why the
    // message says where it went.
    if (ec) {
      why = fmt::format("moved it to {} but cannot {} {}: {}", target.string(), wasThere ? "move" : "remove",
                        from.string(), ec.message());
      return std::nullopt;
    }
  }
  // If the database was missing, no file has this name; it is then only the base of the moved
  // companions' names.
  return target;
}

bool putOrphanLogAside(const fs::path& db, const std::vector<std::string>& companions, std::string& note,
                       std::string& why) {
  std::error_code ec;
  const bool dbMissing = !fs::exists(db, ec);
  const bool dbEmpty = !dbMissing && fs::is_regular_file(db, ec) && fs::file_size(db, ec) == 0 && !ec;
  // A -shm file alone does not count, as it only indexes the -wal and holds no rows of its own.
  const bool hasLog = std::any_of(companions.begin(), companions.end(),
                                  [](const std::string& c) { return c == "-wal" || c == "-journal"; });
  if (!(dbMissing || dbEmpty) || !hasLog) return true;
  auto names = [&](const fs::path& base) {
    std::vector<std::string> out;
    for (const std::string& c : companions) out.push_back(base.string() + c);
    return fmt::format("{}", fmt::join(out, ", "));
  };
  std::string moveWhy;
  const std::optional<fs::path> movedTo = moveSqliteFileAside(db, companions, moveWhy);
  if (!movedTo) {
    why = fmt::format("found {} without its database and could not move it aside: {}", names(db), moveWhy);
    return false;
  }
  note = fmt::format(
      "found {} without its database {} ({}): the log of a database that is gone. It was kept as "
      "{} and the game starts with fresh preferences; restore the database beside it if you "
      "still have it.",
      names(db), db.string(), dbMissing ? "missing" : "empty", names(*movedTo));
  spdlog::error("prefs: {}", note);
  return true;
}

}  // namespace tp
