#pragma once
// PhysicsSettings: gravity and which layers may meet, read from assets/data/physics.json
//   { "gravity": [0, -9.81, 0], "ignore": [["Fish", "Ground"], ...] }
// and from a scene file's settings, which may add "gravity" and "collisionMatrix" (a list of
// ignored pairs, as "ignore"). Unknown layer names are reported and skipped.

#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/math.h"

namespace tp {

class Assets;

struct PhysicsSettings {
  Vec3 gravity{0, -9.81f, 0};         ///< m/s^2
  std::array<uint32_t, 32> collides;  ///< bit b of row a: layers a and b may meet

  PhysicsSettings() { collides.fill(0xFFFFFFFFu); }
  bool layersCollide(int a, int b) const { return (collides[a & 31] >> (b & 31)) & 1u; }
  void setLayersCollide(int a, int b, bool on);

  /// Applies {"gravity", "ignore"} (or "collisionMatrix") from `doc`; `where` names it in messages.
  void apply(const nlohmann::json& doc, const Assets& assets, const std::string& where);
  /// physics.json when present, then the scene's settings.
  static PhysicsSettings load(Assets& assets, const nlohmann::json* sceneSettings);
  /// Empty when `doc` is a sound physics.json, else "/path: what was expected".
  static std::string check(const nlohmann::json& doc);
};

}  // namespace tp
