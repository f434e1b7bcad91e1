/*
 * Loads the game's authored files from a root folder: layer names at construction, the scene list
 * on first request, templates and data assets by name as they are looked up. A lookup tries the
 * stored map, then checks that the name stays in its folder, then reads and parses the file and
 * stores the result. Failed lookups come back as an empty result with a message the caller may ask
 * for, while problems in the layer and scene lists go to the log. Pointers returned by lookups
 * belong to the maps here.
 */
#include "platform/scene/assets.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/scene/load_context.h"

namespace tp {

namespace fs = std::filesystem;

Assets::Assets(fs::path root) : root_(std::move(root)) {
  loadLayers();
}

namespace {

struct TooDeep {
  std::string path;
};

// "file:line:column" of a byte offset in the text, for parse errors.
std::string placeOf(const std::string& label, std::string_view text, size_t byte) {
  // Both count from 1, and columns count bytes. For "{", a newline and "  x", offset 4 is the x
  // and gives 2:3.
  size_t line = 1, col = 1;
  for (size_t i = 0; i < text.size() && i < byte; ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return fmt::format("{}:{}:{}", label, line, col);
}

}  // namespace

std::optional<nlohmann::json> Assets::parseJson(std::string_view text, const std::string& label,
                                                std::string* error) {
  using Json = nlohmann::json;
  auto fail = [&](std::string message) -> std::optional<Json> {
    if (error) *error = printable(message, 2000);
    return std::nullopt;
  };
  // The parser stops at a NUL as if the text ended there: "{}\0anything" would read as "{}".
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
    return fail(fmt::format("{}: not valid JSON (a NUL byte; JSON has none outside \\u0000 escapes)",
                            placeOf(label, text, nul)));
  // Nesting is bounded while parsing: everything that walks a value (copies, messages, the loaders)
  // recurses, and a file of 100,000 opening brackets must be refused, not crash the reader.
  struct Frame {
    bool array;
    // Elements begun so far, so the current index is count - 1; it stays 0 for an object, which
    // uses key.
    size_t count;
    std::string key;
  };
  std::vector<Frame> open;
  auto pathOfOpen = [&] {
    std::string p;
    // In {"a":[1,[ the inner list is at /a/1. Each open list has counted at least one element by
    // the time this runs, so count - 1 does not wrap.
    for (const Frame& f : open) p += "/" + (f.array ? std::to_string(f.count - 1) : printable(f.key, 60));
    return p.empty() ? std::string("/") : p;
  };
  Json::parser_callback_t bound = [&](int, Json::parse_event_t event, Json& parsed) {
    auto element = [&] {
      if (!open.empty() && open.back().array) ++open.back().count;
    };
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        // Counted in the parent before the new container is pushed; afterwards back() would be the
        // container itself.
        element();
        // Tested before the push, so exactly kMaxJsonDepth levels are accepted.
        if (open.size() >= kMaxJsonDepth) throw TooDeep{pathOfOpen()};
        open.push_back({event == Json::parse_event_t::array_start, 0, {}});
        break;
      case Json::parse_event_t::key:
        if (!open.empty()) open.back().key = parsed.get<std::string>();
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        if (!open.empty()) open.pop_back();
        break;
      case Json::parse_event_t::value:
        element();
        break;
    }
    // Returning false would make the parser discard the value.
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), bound);
  } catch (const TooDeep& deep) {
    return fail(
        fmt::format("{}: {}: nested more than {} deep (lists and objects inside each other); no file "
                    "of the game needs that",
                    label, printable(deep.path, 300), kMaxJsonDepth));
  } catch (const Json::parse_error& e) {
    // Cuts the library's bracketed prefix off the message. This handler must stay before the one
    // for Json::exception, its base class, which has no byte position.
    std::string what = e.what();
    if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
    return fail(fmt::format("{}: not valid JSON ({})", placeOf(label, text, e.byte ? e.byte - 1 : 0),
                            printable(what, 300)));
  } catch (const Json::exception& e) {
    // well-formed but not representable, such as a number beyond the range of a double (1e999)
    return fail(fmt::format("{}: not valid JSON ({})", label, printable(e.what(), 300)));
  }
}

std::optional<nlohmann::json> Assets::readJsonFile(const fs::path& file, std::string* error) {
  auto fail = [&](std::string message) -> std::optional<nlohmann::json> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  const std::string label = printable(file.string(), 400);
  std::error_code ec;
  if (fs::is_directory(file, ec)) return fail(fmt::format("{}: is a folder; expected a JSON file", label));
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(fmt::format("{}: cannot open the file", label));
  // Read at most one byte past the limit: a device that never ends (/dev/zero) is refused too.
  std::string text;
  char buf[1 << 16];
  // The last chunk is usually short and sets the stream's fail state, yet gcount still holds its
  // bytes; testing the stream instead would lose them.
  while (text.size() <= kMaxJsonFileBytes && in.read(buf, sizeof buf).gcount() > 0)
    text.append(buf, static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxJsonFileBytes)
    return fail(fmt::format("{}: larger than {} MB; no file of the game is near that", label,
                            kMaxJsonFileBytes >> 20));
  if (in.bad()) return fail(fmt::format("{}: cannot read the file", label));
  return parseJson(text, label, error);
}

const std::map<int, fs::path>& Assets::scenes() const {
  // Created before the scan, so a missing folder gives an empty map that is kept, and later calls
  // do not scan again while it is set.
  if (!scenes_) {
    scenes_.emplace();
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(root_ / "scenes", ec)) {
      if (entry.path().extension() != ".json") continue;
      const auto number = sceneNumberOf(entry.path());
      if (!number) continue;
      const int n = *number;
      if (scenes_->count(n))
        spdlog::warn("{}: scene number {} is used twice; keeping {}", entry.path().string(), n,
                     (*scenes_)[n].filename().string());
      else
        (*scenes_)[n] = entry.path();
    }
  }
  return *scenes_;
}

// Reads the digits before the first underscore: "12_beach.json" gives 12 and "007_x.json" gives 7.
// "12.json", "-3_x.json" and a number too large for int give nothing.
std::optional<int> Assets::sceneNumberOf(const fs::path& file) {
  const std::string fname = file.filename().string();
  const char* begin = fname.data();
  const char* end = fname.data() + fname.size();
  if (begin == end || !std::isdigit(static_cast<unsigned char>(*begin))) return std::nullopt;  // no sign
  int n = -1;
  auto [ptr, err] = std::from_chars(begin, end, n);
  if (err != std::errc() || ptr == end || *ptr != '_') return std::nullopt;
  return n;
}

std::optional<fs::path> Assets::sceneFile(int number) const {
  auto& s = scenes();
  auto it = s.find(number);
  if (it == s.end()) return std::nullopt;
  return it->second;
}

// Returns an empty string when the name may be used, otherwise the full message for the caller.
std::string Assets::outsideAssets(std::string_view kind, std::string_view name, const fs::path& file) const {
  // A name is a file name in its folder, never a path: "../../elsewhere/x" or "/etc/x" would read
  // any file on the machine. A link inside the folder that leads out of it is refused the same way.
  auto refuse = [&](std::string_view why) {
    return fmt::format("{} name \"{}\" {}; expected the name of a file in {}/ without '/', '\\' or \"..\"",
                       kind, printable(name, 100), why, printable(file.parent_path().string(), 300));
  };
  if (name.empty()) return refuse("is empty");
  if (name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..")
    return refuse("is a path, not a name");
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return refuse("holds a control character");
  std::error_code ec;
  const fs::path dir = fs::weakly_canonical(file.parent_path(), ec);
  const fs::path resolved = fs::weakly_canonical(file, ec);
  if (ec) return {};  // nothing there: reported as a missing file
  // Compared part by part: if the folder's path runs out first, the file lies below it. With the
  // folder /g/data, /g/data/x.json passes, while a link resolving to /g/other/x.json stops at
  // "data" and is refused.
  const auto [d, r] = std::mismatch(dir.begin(), dir.end(), resolved.begin(), resolved.end());
  if (d != dir.end()) return refuse("leads out of the assets folder (a link)");
  return {};
}

// The map is asked first, so a template given to addTemplate is found without a file and hides a
// file of the same name. Failed lookups are not stored, so the next call tries the disk again.
const Template* Assets::findTemplate(std::string_view name, std::string* error) {
  if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
  const fs::path file = root_ / "templates" / (std::string(name) + ".json");
  if (std::string bad = outsideAssets("template", name, file); !bad.empty()) {
    if (error) *error = std::move(bad);
    return nullptr;
  }
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    if (error) *error = fmt::format("unknown template \"{}\" (no file {})", name, file.string());
    return nullptr;
  }
  auto json = readJsonFile(file, error);
  if (!json) return nullptr;
  auto t = std::make_unique<Template>(Template{std::string(name), file.string(), std::move(*json)});
  const Template* raw = t.get();
  templates_.emplace(std::string(name), std::move(t));
  return raw;
}

// Works as findTemplate does, on the data folder and its own map.
const DataAsset* Assets::findData(std::string_view name, std::string* error) {
  if (auto it = data_.find(name); it != data_.end()) return it->second.get();
  const fs::path file = root_ / "data" / (std::string(name) + ".json");
  if (std::string bad = outsideAssets("data asset", name, file); !bad.empty()) {
    if (error) *error = std::move(bad);
    return nullptr;
  }
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    if (error) *error = fmt::format("unknown data asset \"{}\" (no file {})", name, file.string());
    return nullptr;
  }
  auto json = readJsonFile(file, error);
  if (!json) return nullptr;
  auto a = std::make_unique<DataAsset>(DataAsset{std::string(name), file.string(), std::move(*json)});
  const DataAsset* raw = a.get();
  data_.emplace(std::string(name), std::move(a));
  return raw;
}

// Replaces a template already held under the name and destroys it, so pointers to the old one must
// not be used after this call. The bracketed text stands where a file path would be.
const Template* Assets::addTemplate(std::string name, nlohmann::json spec) {
  auto t = std::make_unique<Template>(Template{name, "<template " + name + ">", std::move(spec)});
  const Template* raw = t.get();
  templates_[name] = std::move(t);
  return raw;
}

const DataAsset* Assets::addData(std::string name, nlohmann::json json) {
  auto a = std::make_unique<DataAsset>(DataAsset{name, "<data " + name + ">", std::move(json)});
  const DataAsset* raw = a.get();
  data_[name] = std::move(a);
  return raw;
}

// A local static is built on the first call, so checks can be registered during static
// initialisation without depending on the order of source files.
static std::map<std::string, Assets::DataCheck>& dataChecks() {
  static std::map<std::string, Assets::DataCheck> checks = {
      {"layers", [](const nlohmann::json& doc) -> std::string {
         // Accepts either an object with "layers" or the bare list, as loadLayers does; 32 is the
         // number of bits in a LayerMask.
         const auto& list = doc.is_object() && doc.contains("layers") ? doc["layers"] : doc;
         if (!list.is_array() || list.size() > 32)
           return "/layers: expected a list of at most 32 layer names";
         for (size_t i = 0; i < list.size(); ++i)
           if (!list[i].is_string()) return fmt::format("/layers/{}: expected a layer name", i);
         return {};
       }}};
  return checks;
}

void Assets::registerDataCheck(std::string name, DataCheck check) {
  dataChecks()[std::move(name)] = std::move(check);
}

// An empty string means accepted, which is also the answer for a name without a check.
std::string Assets::checkData(const std::string& name, const nlohmann::json& doc) {
  auto& checks = dataChecks();
  auto it = checks.find(name);
  return it == checks.end() ? std::string() : it->second(doc);
}

void Assets::loadLayers() {
  // Layer 0 is "Default" unless the file says otherwise; the file names the layers in order.
  layers_ = {"Default"};
  const fs::path file = root_ / "data" / "layers.json";
  std::error_code ec;
  if (!fs::exists(file, ec)) return;
  std::string error;
  auto json = readJsonFile(file, &error);
  if (!json) {
    spdlog::error("{}; using the single layer \"Default\"", error);
    return;
  }
  const auto& list = json->is_object() && json->contains("layers") ? (*json)["layers"] : *json;
  if (!list.is_array() || list.size() > 32) {
    spdlog::error("{}: /layers: expected a list of at most 32 layer names; using \"Default\" only",
                  file.string());
    return;
  }
  // Cleared only once the list has passed, so the exits above leave "Default" in place.
  layers_.clear();
  // An entry that is not a string keeps its place as an empty name, so later layers hold their
  // numbers: in ["Default", 5, "Water"], Water is still 2.
  for (auto& n : list) layers_.push_back(n.is_string() ? n.get<std::string>() : std::string());
}

int Assets::layer(std::string_view name) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i] == name) return static_cast<int>(i);
  return -1;
}

// The shared empty string gives a number out of range something to refer to, since a reference is
// returned.
const std::string& Assets::layerName(int layer) const {
  static const std::string none;
  return layer >= 0 && static_cast<size_t>(layer) < layers_.size() ? layers_[layer] : none;
}

// Unknown names add nothing. Layers 0 and 3 give bits 1 + 8 = 9. The shift stays below 32 because
// loadLayers limits the length of the list.
LayerMask Assets::mask(std::initializer_list<std::string_view> names) const {
  LayerMask m = LayerMask::nothing();
  for (auto n : names)
    if (int l = layer(n); l >= 0) m.bits |= 1u << l;
  return m;
}

}  // namespace tp
