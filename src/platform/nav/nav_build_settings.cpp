/*
 * Ties the build settings to their names in a scene file, applies a scene's overrides to a copy
 * and forces the numbers into range. overridden reads first and sanitizes afterwards, so its
 * caller gets either the adjusted copy or the starting settings. The limits stand in both describe
 * and sanitize, and a change to one needs the same change in the other.
 */
#include "platform/nav/nav_build_settings.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/scene/type_registry.h"

namespace tp {

template <>
struct EnumNames<NavPartition> {
  static const std::vector<std::pair<std::string, NavPartition>>& entries() {
    static const std::vector<std::pair<std::string, NavPartition>> e = {
        {"Watershed", NavPartition::Watershed},
        {"Monotone", NavPartition::Monotone},
        {"Layers", NavPartition::Layers}};
    return e;
  }
};

void NavBuildSettings::describe(Fields<NavBuildSettings>& f) {
  // the ranges sanitize() clamps to: a scene file outside them is refused by `scene check`
  f.field("cellSize", &NavBuildSettings::cellSize)
      .between(0.02, 2)
      .field("cellHeight", &NavBuildSettings::cellHeight)
      .between(0.02, 2)
      .field("agentRadius", &NavBuildSettings::agentRadius)
      .between(0, 10)
      .field("agentHeight", &NavBuildSettings::agentHeight)
      .between(0.1, 20)
      .field("maxClimb", &NavBuildSettings::maxClimb)
      .between(0, 10)
      .field("maxSlope", &NavBuildSettings::maxSlope)
      .between(0, 89)
      .field("tileSize", &NavBuildSettings::tileSize)
      .between(0, 1000)
      .field("maxEdgeLength", &NavBuildSettings::maxEdgeLength)
      .between(0, 1000)
      .field("minRegionArea", &NavBuildSettings::minRegionArea)
      .between(0, 10000)
      .field("partition", &NavBuildSettings::partition);
}

NavBuildSettings NavBuildSettings::overridden(const nlohmann::json& overrides,
                                              const std::string& file) const {
  NavBuildSettings out = *this;
  LoadContext ctx(nullptr, file);
  // Both guards are named locals so that they live through readJson and an error in it can be
  // placed under /settings/nav.
  PathGuard settings(ctx, "settings");
  PathGuard nav(ctx, "nav");
  try {
    readJson(overrides, out, ctx);
  } catch (const LoadError& e) {
    spdlog::error("{}; the nav mesh is built with the default settings instead: fix or remove that key",
                  e.what());
    // readJson may have filled part of out before it threw. Returning *this drops those values
    // too, so a bad key never leaves a half-applied mix.
    return *this;
  }
  out.sanitize(file + ": /settings/nav");
  return out;
}

void NavBuildSettings::sanitize(const std::string& origin) {
  auto clampField = [&](float& v, float lo, float hi, const char* name) {
    // A NaN passes through std::clamp because its comparisons are false, and the c != c test below
    // then picks lo. A cellSize of 5 becomes 2, while a NaN becomes 0.02.
    const float c = std::clamp(v, lo, hi);
    if (c != v) {  // also catches NaN, which compares unequal to everything
      spdlog::warn("{}: nav setting {} = {} is outside [{}, {}]; using {}", origin, name, v, lo, hi,
                   c != c ? lo : c);
      v = c != c ? lo : c;
    }
  };
  clampField(cellSize, 0.02f, 2.0f, "cellSize");
  clampField(cellHeight, 0.02f, 2.0f, "cellHeight");
  clampField(agentRadius, 0.0f, 10.0f, "agentRadius");
  clampField(agentHeight, 0.1f, 20.0f, "agentHeight");
  clampField(maxClimb, 0.0f, 10.0f, "maxClimb");
  clampField(maxSlope, 0.0f, 89.0f, "maxSlope");
  clampField(tileSize, 0.0f, 1000.0f, "tileSize");
  clampField(maxEdgeLength, 0.0f, 1000.0f, "maxEdgeLength");
  clampField(minRegionArea, 0.0f, 10000.0f, "minRegionArea");
}

}  // namespace tp
