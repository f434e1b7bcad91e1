#pragma once
// The authored files under the assets folder: scenes (scenes/NN_name.json, addressed by number),
// templates (templates/Name.json, reusable object trees) and data assets (data/Name.json), plus
// the layer names (data/layers.json). Templates and data are read on first use and kept.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/asset_refs.h"

namespace tp {

struct Template {
  std::string name;
  std::string file;
  nlohmann::json spec;  ///< an object description, as in a scene file
};

struct DataAsset {
  std::string name;
  std::string file;
  nlohmann::json json;
};

class Assets {
 public:
  explicit Assets(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  /// Scene numbers come from the file names: "01_sunny_bay.json" is scene 1.
  const std::map<int, std::filesystem::path>& scenes() const;
  std::optional<std::filesystem::path> sceneFile(int number) const;
  /// The scene number a file name gives: the digits before the first '_' ("07_overworld.json" is
  /// 7); none when the name does not start that way (fixtures with free names).
  static std::optional<int> sceneNumberOf(const std::filesystem::path& file);

  /// Null, with a message naming the file, when missing or not valid JSON.
  const Template* findTemplate(std::string_view name, std::string* error = nullptr);
  const DataAsset* findData(std::string_view name, std::string* error = nullptr);
  /// A template made in code (tests, generated content); replaces one of the same name.
  const Template* addTemplate(std::string name, nlohmann::json spec);
  const DataAsset* addData(std::string name, nlohmann::json json);

  /// Layer number by name (-1 when unknown) and name by number.
  int layer(std::string_view name) const;
  const std::string& layerName(int layer) const;
  LayerMask mask(std::initializer_list<std::string_view> names) const;

  /// Checks of data files by asset name (e.g. "layers"), run by `scene check`; a check returns an
  /// empty text when the document is sound, else "/json/path: what was expected".
  using DataCheck = std::function<std::string(const nlohmann::json&)>;
  static void registerDataCheck(std::string name, DataCheck check);
  static std::string checkData(const std::string& name, const nlohmann::json& doc);

  /// Lists and objects nest at most this deep in any JSON the game reads (no file needs a tenth).
  static constexpr size_t kMaxJsonDepth = 256;
  /// The largest JSON file the game reads (the biggest it ships is under 100 kB).
  static constexpr size_t kMaxJsonFileBytes = size_t{32} << 20;

  /// Reads a whole file as JSON; on failure the message says file:line:column and what went wrong:
  /// not valid JSON, a NUL byte (the parser would stop there and ignore the rest), nested deeper
  /// than kMaxJsonDepth (with the JSON path), larger than kMaxJsonFileBytes, or a folder.
  static std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, std::string* error);
  /// The same checks for a JSON text already in memory; `label` names it in messages.
  static std::optional<nlohmann::json> parseJson(std::string_view text, const std::string& label,
                                                 std::string* error);

 private:
  void loadLayers();
  /// Why the asset `name` of `kind` may not be read from `file` (a path, not a name, or a link out
  /// of the folder), or nothing when it may.
  std::string outsideAssets(std::string_view kind, std::string_view name,
                            const std::filesystem::path& file) const;

  std::filesystem::path root_;
  mutable std::optional<std::map<int, std::filesystem::path>> scenes_;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
  std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> data_;
  std::vector<std::string> layers_;
};

}  // namespace tp
