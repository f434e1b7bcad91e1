/*
 * Turns a JSON document of shape lists into one packed RGBA image plus a name lookup. build()
 * parses each icon with parseIconShape(), draws it with rasterIcon(), and only then lays out the
 * grid, because the grid size depends on how many icons succeeded. The parsing helpers report
 * problems by throwing; build() catches them per icon, adds the file, icon and shape index, and
 * carries on. Entries and lookups refer to the latest build, so a new build makes earlier entry
 * pointers stale.
 */
#include "platform/ui/icon_atlas.h"

#include <cmath>
#include <stdexcept>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/scene/assets.h"

namespace tp {

namespace {

using Palette = std::map<std::string, Color, std::less<>>;

Vec2 vec2(const nlohmann::json& j, const char* key) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    throw std::runtime_error(fmt::format("\"{}\" must be [x, y]", key));
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// An absent key gives the fallback, but a key of the wrong type throws, so a mistyped value is
// reported instead of being replaced by the default.
float number(const nlohmann::json& j, const char* key, float fallback) {
  const auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number()) throw std::runtime_error(fmt::format("\"{}\" must be a number", key));
  return it->get<float>();
}

Color colour(const nlohmann::json& j, const Palette& palette) {
  const auto it = j.find("color");
  if (it == j.end()) return Color{};
  if (!it->is_string())
    throw std::runtime_error("\"color\" must be \"#RRGGBB\", \"#RRGGBBAA\" or a palette name");
  const std::string& s = it->get_ref<const std::string&>();
  // Hex is tried before the palette, so a palette name is looked up only when the string does not
  // parse as a colour itself.
  if (auto c = Color::parseHex(s)) return *c;
  if (auto p = palette.find(s); p != palette.end()) return p->second;
  throw std::runtime_error(
      fmt::format("colour \"{}\" is neither \"#RRGGBB\" nor a colour this icon names", s));
}

std::vector<Vec2> points(const nlohmann::json& j) {
  const auto it = j.find("points");
  if (it == j.end() || !it->is_array() || it->size() < 3)
    throw std::runtime_error("\"points\" must be a list of at least three [x, y]");
  std::vector<Vec2> out;
  for (const auto& p : *it) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
      throw std::runtime_error("each point must be [x, y]");
    out.push_back({p[0].get<float>(), p[1].get<float>()});
  }
  return out;
}

}  // namespace

// Positions and point lists are required and throw when absent, while sizes such as "r" and
// "width" fall back to defaults. "angle" is read for every kind, but iconShapeDistance() uses it
// only for ellipses and stars.
IconShape parseIconShape(const nlohmann::json& j, const Palette& palette) {
  if (!j.is_object() || !j.contains("shape") || !j["shape"].is_string())
    throw std::runtime_error(
        "a shape is an object with \"shape\": circle, ellipse, rect, roundrect, "
        "triangle, polygon, star, ring or line");
  const std::string kind = j["shape"].get<std::string>();
  IconShape s;
  s.color = colour(j, palette);
  s.erase = j.value("erase", false);
  s.angle = number(j, "angle", 0);
  if (kind == "circle") {
    s.kind = IconShapeKind::Circle;
    s.a = vec2(j, "c");
    s.radius = number(j, "r", 10);
  } else if (kind == "ellipse") {
    s.kind = IconShapeKind::Ellipse;
    s.a = vec2(j, "c");
    s.b = vec2(j, "r");
  } else if (kind == "rect" || kind == "roundrect") {
    s.kind = kind == "rect" ? IconShapeKind::Rect : IconShapeKind::RoundRect;
    s.a = vec2(j, "min");
    s.b = vec2(j, "max");
    // The corner radius is read for a plain rect too, where the distance function replaces it with
    // 0.
    s.radius = number(j, "r", 8);
  } else if (kind == "triangle" || kind == "polygon") {
    s.kind = IconShapeKind::Polygon;
    s.points = points(j);
    // points() has already refused fewer than three, so this catches extra corners: four are fine
    // for a polygon but not for a triangle.
    if (kind == "triangle" && s.points.size() != 3) throw std::runtime_error("a triangle has three points");
  } else if (kind == "star") {
    s.kind = IconShapeKind::Star;
    s.a = vec2(j, "c");
    s.radius = number(j, "r", 40);
    s.inner = number(j, "inner", 0.5f);
    s.count = static_cast<int>(number(j, "count", 5));
    // The cast above drops fractions, so 5.9 becomes 5. The upper limit matches starDistance(),
    // whose fixed array holds 64 corners, two for each of 32 points; raise both together.
    if (s.count < 2 || s.count > 32) throw std::runtime_error("a star has 2-32 points (\"count\")");
  } else if (kind == "ring") {
    s.kind = IconShapeKind::Ring;
    s.a = vec2(j, "c");
    s.radius = number(j, "r", 30);
    s.width = number(j, "width", 8);
  } else if (kind == "line") {
    s.kind = IconShapeKind::Line;
    s.a = vec2(j, "from");
    s.b = vec2(j, "to");
    s.width = number(j, "width", 6);
  } else {
    throw std::runtime_error(fmt::format("unknown shape \"{}\"", kind));
  }
  return s;
}

bool IconAtlas::build(const nlohmann::json& doc, const std::string& file) {
  icons_.clear();
  byName_.clear();
  // Bumped before the document is checked, so a rejected document also counts as a new version.
  ++version_;
  if (!doc.is_object() || !doc.contains("icons") || !doc["icons"].is_object()) {
    spdlog::error(
        "{}: expected {{\"size\": 64, \"bases\": {{…}}, \"icons\": {{\"name\": [shapes…]}}}}; "
        "no icons are drawn",
        file);
    return false;
  }
  iconSize_ = std::clamp(doc.value("size", 64), 8, 256);
  // This copy lives until the end of build(), which matters because `list` below may point into
  // it.
  const nlohmann::json bases = doc.value("bases", nlohmann::json::object());

  struct Built {
    std::string name;
    std::vector<uint32_t> px;
  };
  std::vector<Built> built;
  std::vector<IconShape> shapes;
  for (auto it = doc["icons"].begin(); it != doc["icons"].end(); ++it) {
    const std::string& name = it.key();
    try {
      shapes.clear();
      Palette palette;
      const nlohmann::json* list = &it.value();
      // Every key except "base" defines a colour name for the shared shapes. With "body":
      // "#ff8800", a base shape whose "color" is "body" is drawn in that orange. The palette is
      // made anew for each icon, so names do not carry over to the next one.
      if (it->is_object()) {  // a shared silhouette with this icon's colours
        const std::string base = it->value("base", "");
        if (!bases.contains(base) || !bases[base].is_array())
          throw std::runtime_error(fmt::format("base \"{}\" is not listed under \"bases\"", base));
        for (auto c = it->begin(); c != it->end(); ++c) {
          if (c.key() == "base") continue;
          auto parsed = c->is_string() ? Color::parseHex(c->get<std::string>()) : std::nullopt;
          if (!parsed) throw std::runtime_error(fmt::format("colour \"{}\" must be \"#RRGGBB\"", c.key()));
          palette[c.key()] = *parsed;
        }
        list = &bases[base];
      }
      if (!list->is_array() || list->empty())
        throw std::runtime_error("expected a list of shapes or {\"base\": …}");
      for (size_t i = 0; i < list->size(); ++i) {
        try {
          shapes.push_back(parseIconShape((*list)[i], palette));
        } catch (const std::exception& e) {
          // Adds the zero-based position, so the log reads like "/icons/fish: shape 2: …". One bad
          // shape drops the whole icon rather than drawing it incomplete.
          throw std::runtime_error(fmt::format("shape {}: {}", i, e.what()));
        }
      }
      Built b{name, {}};
      rasterIcon(shapes, iconSize_, b.px);
      // Reached only when every shape parsed and drew, so a failed icon takes up no cell in the
      // grid.
      built.push_back(std::move(b));
    } catch (const std::exception& e) {
      spdlog::error("{}: /icons/{}: {}; fix the entry (the icon is left out)", file, name, e.what());
    }
  }

  // A square-ish grid of cells, each icon with a transparent border so filtering never mixes two.
  const int n = static_cast<int>(built.size());
  const int cell = iconSize_ + 2;
  // Five icons at size 64 give cells of 66, ceil(sqrt(5)) = 3 columns and (5 + 2) / 3 = 2 rows, an
  // atlas of 198x132. With no icons, both maxima keep one empty cell, so the image and the
  // divisions by its size stay valid.
  const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
  const int rows = std::max(1, (n + cols - 1) / cols);
  width_ = cols * cell;
  height_ = rows * cell;
  pixels_.assign(static_cast<size_t>(width_) * height_, 0u);
  for (int i = 0; i < n; ++i) {
    IconEntry e;
    e.name = built[i].name;
    // The +1 steps over the cell's border, so x and y are the icon's own first pixel and
    // neighbouring icons lie two pixels apart. In the five-icon example, icon 4 sits in column 1,
    // row 1, at (67, 67).
    e.x = (i % cols) * cell + 1;
    e.y = (i / cols) * cell + 1;
    e.uvMin = {static_cast<float>(e.x) / width_, static_cast<float>(e.y) / height_};
    e.uvMax = {static_cast<float>(e.x + iconSize_) / width_, static_cast<float>(e.y + iconSize_) / height_};
    for (int y = 0; y < iconSize_; ++y)
      std::copy_n(built[i].px.begin() + static_cast<ptrdiff_t>(y) * iconSize_, iconSize_,
                  pixels_.begin() + static_cast<ptrdiff_t>(e.y + y) * width_ + e.x);
    // The size before the push is the index the entry is about to get, so this line must come
    // first. An index is stored because the vector may move its entries as it grows.
    byName_[e.name] = icons_.size();
    icons_.push_back(std::move(e));
  }
  return n > 0;
}

bool IconAtlas::buildFromFile(const std::filesystem::path& file) {
  std::string error;
  auto doc = Assets::readJsonFile(file, &error);
  if (!doc) {
    spdlog::error("{}; icons are drawn as plain squares", error);
    // Building an empty document clears the old icons, leaves a transparent one-cell image and
    // bumps the version, so users of the atlas see a consistent empty state.
    build(nlohmann::json::object({{"icons", nlohmann::json::object()}}), file.string());
    return false;
  }
  return build(*doc, file.string());
}

// Null for an unknown name. The pointer refers into icons_, so look it up again after a rebuild
// instead of keeping it.
const IconEntry* IconAtlas::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &icons_[it->second];
}

// The reverse of the copy in build(): rows are gathered from the wide atlas into a tight square.
// The entry must come from the current build, since its position is used without a check.
std::vector<uint32_t> IconAtlas::iconPixels(const IconEntry& e) const {
  std::vector<uint32_t> out(static_cast<size_t>(iconSize_) * iconSize_);
  for (int y = 0; y < iconSize_; ++y)
    std::copy_n(pixels_.begin() + static_cast<ptrdiff_t>(e.y + y) * width_ + e.x, iconSize_,
                out.begin() + static_cast<ptrdiff_t>(y) * iconSize_);
  return out;
}

}  // namespace tp
