#include "platform/scene/assets.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

namespace tp {

namespace fs = std::filesystem;

Assets::Assets(fs::path root) : root_(std::move(root)) { loadLayers(); }

std::optional<nlohmann::json> Assets::readJsonFile(const fs::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = fmt::format("{}: cannot open the file", file.string());
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < text.size() && i + 1 < e.byte; ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    if (error) {
      std::string what = e.what();
      if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
      *error = fmt::format("{}:{}:{}: not valid JSON ({})", file.string(), line, col, what);
    }
    return std::nullopt;
  } catch (const nlohmann::json::exception& e) {
    // well-formed but not representable, such as a number beyond the range of a double (1e999)
    if (error) *error = fmt::format("{}: not valid JSON ({})", file.string(), e.what());
    return std::nullopt;
  }
}

const std::map<int, fs::path>& Assets::scenes() const {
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

const Template* Assets::findTemplate(std::string_view name, std::string* error) {
  if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
  const fs::path file = root_ / "templates" / (std::string(name) + ".json");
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

const DataAsset* Assets::findData(std::string_view name, std::string* error) {
  if (auto it = data_.find(name); it != data_.end()) return it->second.get();
  const fs::path file = root_ / "data" / (std::string(name) + ".json");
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

static std::map<std::string, Assets::DataCheck>& dataChecks() {
  static std::map<std::string, Assets::DataCheck> checks = {
      {"layers", [](const nlohmann::json& doc) -> std::string {
         const auto& list = doc.is_object() && doc.contains("layers") ? doc["layers"] : doc;
         if (!list.is_array() || list.size() > 32) return "/layers: expected a list of at most 32 layer names";
         for (size_t i = 0; i < list.size(); ++i)
           if (!list[i].is_string()) return fmt::format("/layers/{}: expected a layer name", i);
         return {};
       }}};
  return checks;
}

void Assets::registerDataCheck(std::string name, DataCheck check) { dataChecks()[std::move(name)] = std::move(check); }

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
    spdlog::error("{}: /layers: expected a list of at most 32 layer names; using \"Default\" only", file.string());
    return;
  }
  layers_.clear();
  for (auto& n : list) layers_.push_back(n.is_string() ? n.get<std::string>() : std::string());
}

int Assets::layer(std::string_view name) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& Assets::layerName(int layer) const {
  static const std::string none;
  return layer >= 0 && static_cast<size_t>(layer) < layers_.size() ? layers_[layer] : none;
}

LayerMask Assets::mask(std::initializer_list<std::string_view> names) const {
  LayerMask m = LayerMask::nothing();
  for (auto n : names)
    if (int l = layer(n); l >= 0) m.bits |= 1u << l;
  return m;
}

}  // namespace tp
