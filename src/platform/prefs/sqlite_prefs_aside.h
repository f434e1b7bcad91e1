// Putting a broken prefs file out of the way: it is renamed, never deleted or overwritten, so
// the player (or we, from a bug report) can still look at it. Used by SqlitePrefStore::open;
// the file system owns the truth here, these helpers only rename.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

// Suffixes ("-wal", "-shm", "-journal") of the files SQLite keeps beside `db` that exist now.
std::vector<std::string> sqliteCompanionsOf(const std::filesystem::path& db);

// `<db>.<tag>-YYYYMMDD-HHMMSS` (local time; "-2", "-3"… appended while that name, or a companion
// of it, is taken): a name for a copy or a file put aside. Nullopt with `why` when none is free.
std::optional<std::filesystem::path> freeAsideName(const std::filesystem::path& db, std::string_view tag,
                                                   std::string& why);

// Renames `db` to `<db>.corrupt-YYYYMMDD-HHMMSS` (local time; "-2", "-3"… appended when that
// name is taken) and each companion listed in `original` alongside it. Companions that exist
// now but are not in `original` were made by our own failed open: empty by-products, removed
// so they cannot be mistaken for the broken file's. When `db` itself is missing, only the
// companions in `original` move. Returns the new name of `db`, or nullopt with `why` set.
std::optional<std::filesystem::path> moveSqliteFileAside(const std::filesystem::path& db,
                                                         const std::vector<std::string>& original,
                                                         std::string& why);

// A -wal or -journal file beside a database that is missing or empty belongs to a database that
// is gone; SQLite would delete it on open, with whatever progress it still holds, so it is moved
// aside first, as above. `companions` are those found beside `db` (sqliteCompanionsOf). Returns
// false (with `why`) when there is such a file and it could not be moved: the store must then
// stay off the disk. `note` receives what was done, for the log, or stays empty.
bool putOrphanLogAside(const std::filesystem::path& db, const std::vector<std::string>& companions,
                       std::string& note, std::string& why);

}  // namespace tp
