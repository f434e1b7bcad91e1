#include "platform/prefs/sqlite_prefs_aside.h"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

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
    if (fs::exists(fs::symlink_status(withSuffix(db, c), ec))) found.emplace_back(c);
  }
  return found;
}

std::optional<fs::path> moveSqliteFileAside(const fs::path& db, const std::vector<std::string>& original,
                                            std::string& why) {
  const LocalDateTime now = LocalDateTime::nowLocal();
  const std::string stamp = fmt::format(".corrupt-{:04}{:02}{:02}-{:02}{:02}{:02}", now.year, now.month,
                                        now.day, now.hour, now.minute, now.second);
  auto taken = [](const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec)) || !sqliteCompanionsOf(p).empty();
  };
  fs::path target = withSuffix(db, stamp);
  for (int n = 2; taken(target); ++n) {
    if (n > 100) {
      why = fmt::format("too many files named {}*", target.string());
      return std::nullopt;
    }
    target = withSuffix(db, fmt::format("{}-{}", stamp, n));
  }
  std::error_code ec;
  fs::rename(db, target, ec);
  if (ec) {
    why = fmt::format("cannot rename it to {}: {}", target.string(), ec.message());
    return std::nullopt;
  }
  for (const std::string& c : sqliteCompanionsOf(db)) {
    const fs::path from = withSuffix(db, c);
    const bool wasThere = std::find(original.begin(), original.end(), c) != original.end();
    if (wasThere) {
      fs::rename(from, withSuffix(target, c), ec);
    } else {
      fs::remove(from, ec);
    }
    if (ec) {
      why = fmt::format("moved it to {} but cannot {} {}: {}", target.string(), wasThere ? "move" : "remove",
                        from.string(), ec.message());
      return std::nullopt;
    }
  }
  return target;
}

}  // namespace tp
