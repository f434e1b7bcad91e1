// Putting a broken prefs file out of the way: it is renamed, never deleted or overwritten, so
// the player (or we, from a bug report) can still look at it. Used by SqlitePrefStore::open;
// the file system owns the truth here, these helpers only rename.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tp {

// Suffixes ("-wal", "-shm", "-journal") of the files SQLite keeps beside `db` that exist now.
std::vector<std::string> sqliteCompanionsOf(const std::filesystem::path& db);

// Renames `db` to `<db>.corrupt-YYYYMMDD-HHMMSS` (local time; "-2", "-3"… appended when that
// name is taken) and each companion listed in `original` alongside it. Companions that exist
// now but are not in `original` were made by our own failed open: empty by-products, removed
// so they cannot be mistaken for the broken file's. Returns the new name of `db`, or nullopt
// with `why` set.
std::optional<std::filesystem::path> moveSqliteFileAside(const std::filesystem::path& db,
                                                        const std::vector<std::string>& original,
                                                        std::string& why);

}  // namespace tp
