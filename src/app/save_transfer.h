#pragma once
// Saves a player can carry to another machine: `tidepool save export FILE.json` writes every
// saved key with its type, the game's own tables (the notification channels and schedule) and a
// format version; `tidepool save import FILE.json` puts such a file in place of the store.
//
//   {"format": "tidepool-save", "version": 1,
//    "prefs": {"Currency_Cash": {"type": "int", "value": 1200},
//              "Collection": {"type": "string", "form": "int-array", "value": "AQIAAAA="},
//              "QuitTime_": {"type": "string", "form": "date-time", "value": "2026-12-26 07:00:00"}},
//    "tables": {"local_notification_channels": [["id", "name", "importance"], …], …}}
//
// Floats are written in their shortest exact form ("inf" and "-inf" as strings). A text that is
// an int array (Base64 of the marker 0x01 then 4 bytes a value) or a date-time as the game writes
// them says so in "form"; a string that is not UTF-8 travels as Base64 in "bytes" instead of
// "value". Import reads and checks the whole file before it touches anything — every type, every
// declared form, only known tables with rows of their shape — and refuses, naming the file, the
// key and what was expected, changing nothing. An accepted file replaces every key and table in
// one commit, after the store as it was has been copied beside it (prefs.sqlite3.before-import-
// YYYYMMDD-HHMMSS). Export, import, export gives the same file byte for byte.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/prefs/prefs_store.h"

namespace tp {

struct SaveFile {
  static constexpr const char* kFormat = "tidepool-save";
  static constexpr int kVersion = 1;

  std::vector<std::pair<std::string, PrefValue>> prefs;                     ///< in key order
  std::vector<std::pair<const LocalTable*, std::vector<TableRow>>> tables;  ///< every known table
};

/// The tables a save carries (the notification channels and schedule), in name order.
const std::vector<const LocalTable*>& savedTables();

/// The save document of `store`.
nlohmann::json exportSave(const PrefStore& store);
/// The document as the file holds it: two-space indents, keys in order, a final newline.
std::string saveText(const nlohmann::json& doc);
/// The checked contents of a save document; nullopt with `error` ("<label>: /prefs/Key: expected …").
std::optional<SaveFile> readSave(const nlohmann::json& doc, const std::string& label, std::string* error);
/// Replaces every key and every saved table of `store` by the file's (buffered until save()).
void applySave(PrefStore& store, const SaveFile& save);

/// The tools: exit 0, 2 for a refused file or folder (with why on stderr), 1 when writing failed.
int saveExport(const std::filesystem::path& dataDir, const std::filesystem::path& file);
int saveImport(const std::filesystem::path& dataDir, const std::filesystem::path& file);

}  // namespace tp
