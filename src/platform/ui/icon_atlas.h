#pragma once
// The icon atlas: every icon of assets/data/icons.json rasterised once into one RGBA image
// (a grid of square cells) that the window uploads as a texture. An icon is a list of shapes,
// or {"base": "fish", "body": "#ff8800", "pattern": "#ffffff"}: a shared silhouette whose named
// colours the entry fills in. The atlas owns the pixels; images look icons up by name.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/math.h"
#include "platform/ui/icon_raster.h"

namespace tp {

struct IconEntry {
  std::string name;
  int x = 0, y = 0;  ///< pixel position of the cell's top-left corner in the atlas
  Vec2 uvMin{0};     ///< texture coordinates of the icon's top-left corner
  Vec2 uvMax{1};     ///< and of its bottom-right corner
};

class IconAtlas {
 public:
  /// Rasterises every icon of an icons.json document. Broken entries are logged naming `file`,
  /// the icon and the fix, and left out; the rest still load. False when nothing usable was found.
  bool build(const nlohmann::json& doc, const std::string& file);
  bool buildFromFile(const std::filesystem::path& file);

  const IconEntry* find(std::string_view name) const;
  const std::vector<IconEntry>& icons() const { return icons_; }
  int iconSize() const { return iconSize_; }  ///< pixels per icon side
  int width() const { return width_; }        ///< atlas pixels
  int height() const { return height_; }
  const std::vector<uint32_t>& pixels() const {
    return pixels_;
  }  ///< RGBA, R in the lowest byte, rows top-down
  /// One icon's pixels, iconSize() squared.
  std::vector<uint32_t> iconPixels(const IconEntry& e) const;
  /// Bumped by every build, so a texture knows when to upload again.
  int version() const { return version_; }

 private:
  std::vector<IconEntry> icons_;
  std::map<std::string, size_t, std::less<>> byName_;
  std::vector<uint32_t> pixels_;
  int iconSize_ = 64, width_ = 0, height_ = 0, version_ = 0;
};

/// Reads one authored shape ({"shape": "circle", "c": [50, 50], "r": 20, "color": "#fff"});
/// a colour may name an entry of `palette`. Throws std::runtime_error naming the problem.
IconShape parseIconShape(const nlohmann::json& j, const std::map<std::string, Color, std::less<>>& palette);

}  // namespace tp
