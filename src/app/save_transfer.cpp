/*
 * Moves a saved game between the preference store and a JSON file. On export, exportSave builds
 * the document from a copy of the store and saveExport writes its text to disk. On import,
 * readSave checks the whole document and turns it into a SaveFile before applySave replaces the
 * store's contents, with saveImport holding the folder's lock and keeping a copy of the old store.
 * savedTables names the tables for both directions. The two commands return 0 on success, 2 when
 * the input or store cannot be used as it is, and 1 when something cannot be written.
 */
#include "app/save_transfer.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>

#include "app/app_session.h"
#include "app/tools.h"
#include "platform/prefs/pref_codecs.h"
#include "platform/prefs/sqlite_prefs_aside.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/scene/assets.h"
#include "platform/scene/load_context.h"
#include "services/stored_notification_service.h"

namespace tp {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIntArray = "int-array";
constexpr const char* kDateTime = "date-time";

// The double whose shortest decimal form is the float's shortest form, so 0.8f writes as 0.8.
nlohmann::json floatValue(float f) {
  // JSON has no number for infinity, so it goes out as a text that readSave accepts for a float.
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  char buf[32];
  const auto written = std::to_chars(buf, buf + sizeof buf, f);
  // Widening 0.8f directly gives about 0.800000011920929, which would be written with all those
  // digits; parsing the short text gives the double 0.8 instead.
  double d = f;
  std::from_chars(buf, written.ptr, d);
  return d;
}

// Building a json string does not check its encoding; dump() does, and throws on bytes that are
// not UTF-8.
bool isUtf8(const std::string& s) {
  try {
    (void)nlohmann::json(s).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

// The layout is a leading byte 1 and then 4 bytes per value, so the size leaves 1 when divided by
// 4: two values take 9 bytes, and an empty array is the single byte 1. The emptiness test must
// come before the first byte is read.
bool isIntArray(const std::string& s) {
  const auto bytes = decodeBase64(s);
  return bytes && !bytes->empty() && (*bytes)[0] == 1 && bytes->size() % 4 == 1;
}

// Parsing alone is not enough: the text must also be exactly what toText() writes, so another
// spelling of the same moment does not count as this form.
bool isDateTime(const std::string& s) {
  const auto t = LocalDateTime::parse(s);
  return t && t->toText() == s;
}

nlohmann::json cellJson(const TableCell& c) {
  if (const int64_t* i = std::get_if<int64_t>(&c)) return *i;
  if (const double* d = std::get_if<double>(&c)) return *d;
  if (const std::string* t = std::get_if<std::string>(&c)) return *t;
  return nullptr;
}

std::string typeWord(const nlohmann::json& j) {
  return printable(j.type_name(), 40);
}

}  // namespace

// A table added here is exported, is accepted by readSave, and is taken as empty when a file lacks
// it.
const std::vector<const LocalTable*>& savedTables() {
  static const std::vector<const LocalTable*> tables = {&StoredNotificationService::kChannelTable,
                                                        &StoredNotificationService::kScheduleTable};
  return tables;
}

// Each preference becomes an entry with its type and either a value or, for a string that is not
// UTF-8, bytes. The tables follow as lists of rows, and readSave expects this same shape.
nlohmann::json exportSave(const PrefStore& store) {
  nlohmann::json prefs = nlohmann::json::object();
  store.forEach([&](std::string_view key, const PrefValue& value) {
    nlohmann::json entry = {{"type", prefTypeName(prefTypeOf(value))}};
    if (const int64_t* i = std::get_if<int64_t>(&value)) {
      entry["value"] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      entry["value"] = floatValue(*f);
    } else {
      const std::string& s = std::get<std::string>(value);
      // JSON text must be valid Unicode, so other strings are carried as Base64 under "bytes",
      // which readSave decodes again.
      if (!isUtf8(s)) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
        entry["bytes"] = encodeBase64({bytes, s.size()});
      } else {
        // The form only labels the text; the value is written as it is stored. readSave checks the
        // label against the text, so both sides must use the same two tests.
        if (isIntArray(s))
          entry["form"] = kIntArray;
        else if (isDateTime(s))
          entry["form"] = kDateTime;
        entry["value"] = s;
      }
    }
    prefs[std::string(key)] = std::move(entry);
  });
  nlohmann::json tables = nlohmann::json::object();
  for (const LocalTable* t : savedTables()) {
    nlohmann::json rows = nlohmann::json::array();
    for (const TableRow& row : store.readTable(*t)) {
      // Cells are written by position without column names, so the order of the table's columns is
      // part of the format.
      nlohmann::json r = nlohmann::json::array();
      for (const TableCell& c : row) r.push_back(cellJson(c));
      rows.push_back(std::move(r));
    }
    tables[t->name] = std::move(rows);
  }
  return {{"format", SaveFile::kFormat},
          {"version", SaveFile::kVersion},
          {"prefs", std::move(prefs)},
          {"tables", std::move(tables)}};
}

std::string saveText(const nlohmann::json& doc) {
  return doc.dump(2) + "\n";
}

// Stops at the first problem and touches no store. The error reads as label, path in the document,
// then what was expected; a path such as /tables/NAME/2/0 means the first cell of the third row,
// as both count from 0.
std::optional<SaveFile> readSave(const nlohmann::json& doc, const std::string& label, std::string* error) {
  auto fail = [&](const std::string& where, const std::string& what) -> std::optional<SaveFile> {
    if (error) *error = printable(fmt::format("{}: {}: {}", label, where, what), 2000);
    return std::nullopt;
  };
  if (!doc.is_object()) return fail("/", "expected a save object {\"format\": \"tidepool-save\", …}");
  // contains() comes first here and below because operator[] on a const json object requires the
  // key to exist. The format is tested before the version, so some other JSON file is told that it
  // is not a save.
  if (!doc.contains("format") || doc["format"] != SaveFile::kFormat)
    return fail("/format", "expected \"tidepool-save\"; this is not a save of this game");
  if (!doc.contains("version") || !doc["version"].is_number_integer())
    return fail("/version", "expected the format version, a whole number");
  // Only the exact version passes. This comes before the search for unknown keys, so a file in
  // another version is refused for its version and not for a key that version may have added.
  if (doc["version"] != SaveFile::kVersion)
    return fail("/version",
                fmt::format("version {} is not one this game reads (it reads version {}); a newer "
                            "game wrote it",
                            printable(doc["version"].dump(), 40), SaveFile::kVersion));
  // An unknown key is refused instead of skipped, so a misspelt one cannot quietly lose part of a
  // save.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "format" && it.key() != "version" && it.key() != "prefs" && it.key() != "tables")
      return fail("/" + printable(it.key(), 100),
                  "unknown key; a save has format, version, prefs and tables");
  if (!doc.contains("prefs") || !doc["prefs"].is_object())
    return fail("/prefs", "expected an object of key -> {\"type\", \"value\"}");
  if (!doc.contains("tables") || !doc["tables"].is_object())
    return fail("/tables", "expected an object of table name -> list of rows");

  SaveFile out;
  for (auto it = doc["prefs"].begin(); it != doc["prefs"].end(); ++it) {
    const std::string where = "/prefs/" + printable(it.key(), 200);
    const nlohmann::json& e = it.value();
    if (it.key().empty()) return fail(where, "a key must not be empty");
    if (!e.is_object() || !e.contains("type") || !e["type"].is_string())
      return fail(where, "expected {\"type\": \"int\"|\"float\"|\"string\", \"value\": …}");
    const auto type = prefTypeFromName(e["type"].get_ref<const std::string&>());
    if (!type) return fail(where + "/type", "expected \"int\", \"float\" or \"string\"");
    for (auto f = e.begin(); f != e.end(); ++f)
      if (f.key() != "type" && f.key() != "value" && f.key() != "form" && f.key() != "bytes")
        return fail(where + "/" + printable(f.key(), 100),
                    "unknown key; an entry has type, value, form or bytes");
    const bool hasBytes = e.contains("bytes");
    // The two flags are equal when both keys are present or both are missing; exactly one must be
    // there.
    if (hasBytes == e.contains("value"))
      return fail(where, "expected a \"value\" (or, for a string, \"bytes\")");
    const nlohmann::json& v = hasBytes ? e["bytes"] : e["value"];
    PrefValue value;
    switch (*type) {
      case PrefType::Int:
        if (hasBytes || e.contains("form") || !v.is_number_integer())
          return fail(where + "/value",
                      fmt::format("expected a whole number for an int, got {}", typeWord(v)));
        // is_number_integer() is also true for unsigned numbers. 9223372036854775807 fits, but
        // 9223372036854775808 would turn negative in get<int64_t>(), so it is refused first.
        if (v.is_number_unsigned() &&
            v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
          return fail(where + "/value", "expected a whole number of at most 64 bits");
        value = v.get<int64_t>();
        break;
      case PrefType::Float: {
        if (hasBytes || e.contains("form")) return fail(where, "a float has only type and value");
        if (v == "inf" || v == "-inf") {
          value =
              v == "inf" ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
          break;
        }
        if (!v.is_number())
          return fail(where + "/value", "expected a number, \"inf\" or \"-inf\" for a float");
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
          return fail(where + "/value", "expected a number within the range of a float");
        value = static_cast<float>(d);
        break;
      }
      case PrefType::String: {
        if (!v.is_string())
          return fail(where + (hasBytes ? "/bytes" : "/value"),
                      fmt::format("expected a text, got {}", typeWord(v)));
        std::string s = v.get<std::string>();
        if (hasBytes) {
          const auto bytes = decodeBase64(s);
          if (!bytes) return fail(where + "/bytes", "expected Base64 text (standard alphabet, '=' padding)");
          s.assign(bytes->begin(), bytes->end());
        }
        // The form is a check on the text and is not kept in the SaveFile: an int array that has
        // lost a byte is refused here instead of reaching the store.
        if (e.contains("form")) {
          const nlohmann::json& form = e["form"];
          if (hasBytes) return fail(where + "/form", "a string given as bytes has no form");
          if (form == kIntArray) {
            if (!isIntArray(s))
              return fail(where + "/value",
                          "expected an int array: Base64 of the byte 1 followed by 4 bytes per value");
          } else if (form == kDateTime) {
            if (!isDateTime(s)) return fail(where + "/value", "expected a date-time \"YYYY-MM-DD HH:MM:SS\"");
          } else {
            return fail(where + "/form", "expected \"int-array\" or \"date-time\"");
          }
        }
        value = std::move(s);
        break;
      }
    }
    out.prefs.emplace_back(it.key(), std::move(value));
  }

  for (auto it = doc["tables"].begin(); it != doc["tables"].end(); ++it) {
    const std::string where = "/tables/" + printable(it.key(), 100);
    const LocalTable* table = nullptr;
    for (const LocalTable* t : savedTables())
      if (t->name == it.key()) table = t;
    if (!table) {
      std::string known;
      for (const LocalTable* t : savedTables()) known += (known.empty() ? "" : ", ") + t->name;
      return fail(where, "unknown table; a save has " + known);
    }
    if (!it.value().is_array()) return fail(where, "expected a list of rows");
    std::vector<TableRow> rows;
    for (size_t r = 0; r < it.value().size(); ++r) {
      const nlohmann::json& row = it.value()[r];
      const std::string rw = fmt::format("{}/{}", where, r);
      // Cells are matched to columns by index below, so a short row would read past its end and a
      // long one past the columns.
      if (!row.is_array() || row.size() != table->columns.size())
        return fail(rw, fmt::format("expected a row of {} cells", table->columns.size()));
      TableRow cells;
      for (size_t c = 0; c < row.size(); ++c) {
        const LocalColumn& col = table->columns[c];
        const nlohmann::json& cell = row[c];
        const std::string cw = fmt::format("{}/{}", rw, c);
        // The column decides which type is accepted, and a null cell fits none of the three.
        if (col.type == CellType::Int) {
          if (!cell.is_number_integer() ||
              (cell.is_number_unsigned() &&
               cell.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())))
            return fail(cw, fmt::format("expected a whole number for column {}", col.name));
          cells.emplace_back(cell.get<int64_t>());
        } else if (col.type == CellType::Float) {
          // Whole numbers pass too, so 3 in a float column is kept as the double 3.0.
          if (!cell.is_number()) return fail(cw, fmt::format("expected a number for column {}", col.name));
          cells.emplace_back(cell.get<double>());
        } else {
          if (!cell.is_string()) return fail(cw, fmt::format("expected a text for column {}", col.name));
          cells.emplace_back(cell.get<std::string>());
        }
      }
      rows.push_back(std::move(cells));
    }
    // Runs once each cell has the right type, since it takes the rows as a whole; any text it
    // returns refuses the file.
    if (std::string problem = localRowsProblem(*table, rows); !problem.empty()) return fail(where, problem);
    out.tables.emplace_back(table, std::move(rows));
  }
  // a table the file leaves out is empty after the import, as an export of an empty one says
  for (const LocalTable* t : savedTables()) {
    bool given = false;
    for (const auto& [table, rows] : out.tables) given = given || table == t;
    if (!given) out.tables.emplace_back(t, std::vector<TableRow>{});
  }
  return out;
}

// Replaces, never merges: a key that is not in the save is gone afterwards. readSave lists every
// saved table, adding an empty one where the file had none, so no old rows survive in those
// tables. The caller still has to call save() on the store.
void applySave(PrefStore& store, const SaveFile& save) {
  store.deleteAll();
  for (const auto& [key, value] : save.prefs) store.set(key, value);
  for (const auto& [table, rows] : save.tables) store.replaceTable(*table, rows);
}

// Reads from a copy of the store, and refuses a damaged one before any file is written.
int saveExport(const fs::path& dataDir, const fs::path& file) {
  std::string error;
  auto copy = openStoreCopy(dataDir, "save export", &error);
  if (!copy) {
    std::cerr << error << "\n";
    return 2;
  }
  if (copy->damaged) {
    std::cerr << fmt::format(
        "save export: the store in {} is damaged; the game will mend it or put it aside when it next "
        "starts. Start the game once, then export.\n",
        resolveDataDir(dataDir).string());
    return 2;
  }
  // The whole text is built before the output file is opened.
  const std::string text = saveText(exportSave(*copy->store));
  // written beside the target first, then moved over it: a full disk never leaves half a save
  const fs::path tmp = fs::path(file.string() + ".partial");
  {
    // Binary mode keeps the line ends as "\n" on Windows too.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes what is still buffered, so a full disk may show up only here; the stream
    // must be tested after close(), not before.
    out.close();
    if (!out) {
      std::error_code ec;
      fs::remove(tmp, ec);
      std::cerr << fmt::format("save export: cannot write {}; check the folder exists and has room\n",
                               file.string());
      return 1;
    }
  }
  std::error_code ec;
  // The temporary file is in the target's own folder, so this is a plain rename and not a copy
  // between disks. A file already there under that name is replaced.
  fs::rename(tmp, file, ec);
  if (ec) {
    fs::remove(tmp, ec);
    std::cerr << fmt::format("save export: cannot write {}: {}\n", file.string(), ec.message());
    return 1;
  }
  return 0;
}

// The order matters: check the file, lock the folder, open the store, copy it aside, and only then
// replace its contents. A failure in an early step returns before applySave has run.
int saveImport(const fs::path& dataDir, const fs::path& file) {
  // the whole file is read and checked before the folder is touched
  std::string error;
  auto doc = Assets::readJsonFile(file, &error);
  if (!doc) {
    std::cerr << "save import: " << error << "\n";
    return 2;
  }
  const auto save = readSave(*doc, file.string(), &error);
  if (!save) {
    std::cerr << "save import: " << error << "; nothing was changed\n";
    return 2;
  }
  const fs::path dir = resolveDataDir(dataDir);
  std::error_code ec;
  // The folder has to exist before the lock and the store are opened in it.
  fs::create_directories(dir, ec);
  // Held until the function returns, so it covers the copy as well as the write.
  const ToolLock lock(dir, "save import");
  if (lock.refused()) return 2;

  // the store as it was, copied beside it with its log, so the replaced game can be brought back
  const fs::path db = dir / SqlitePrefStore::kFileName;
  // Asked before open(), which can create the file; asked later, a new folder would seem to have
  // had a store and an empty one would be copied aside.
  const bool hadStore = fs::exists(db, ec);  // a new folder has nothing to keep
  std::string message;
  auto store = SqlitePrefStore::open(dir, &message);
  if (!message.empty()) spdlog::warn("{}", message);
  // open() hands back a store even when it cannot keep anything on disk, so without this test the
  // import would seem to work and then be lost.
  if (!store->isPersistent()) {
    std::cerr << fmt::format("save import: the store in {} cannot be written; nothing was changed\n",
                             dir.string());
    return 1;
  }
  if (hadStore) {
    std::string why;
    const auto backup = freeAsideName(db, "before-import", why);
    if (!backup) {
      std::cerr << "save import: no name for the copy of the store as it was: " << why
                << "; nothing was changed\n";
      return 1;
    }
    fs::copy_file(db, *backup, ec);
    // SQLite looks for these files under the database's name plus the suffix, so the copies take
    // the backup's name plus the same suffix. Changes that are still only in the "-wal" log would
    // be missing from a copy of the main file alone. Once ec is set the remaining copies are
    // skipped, which keeps the first error for the message.
    for (const char* suffix : {"-wal", "-journal"}) {
      const fs::path companion = fs::path(db.string() + suffix);
      if (!ec && fs::exists(companion)) fs::copy_file(companion, fs::path(backup->string() + suffix), ec);
    }
    if (ec) {
      std::cerr << fmt::format("save import: cannot copy the store aside ({}); nothing was changed\n",
                               ec.message());
      return 1;
    }
    // Printed before the contents are replaced, so the name of the copy is known even if the write
    // then fails.
    std::cout << "save import: the store as it was is kept as " << backup->string() << "\n";
  }
  applySave(*store, *save);
  if (!store->save()) {
    std::cerr << "save import: the store could not be written; it is as it was\n";
    return 1;
  }
  // The table count includes those readSave filled in as empty: a file with no tables listed still
  // reports 2.
  std::cout << fmt::format("save import: {} keys and {} tables from {}\n", save->prefs.size(),
                           save->tables.size(), file.string());
  return 0;
}

}  // namespace tp
