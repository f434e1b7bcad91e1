/*
 * Holds the rules for reading gravity and ignored layer pairs from JSON. load() starts from the
 * defaults, applies the data file if there is one and then the scene's settings, so a scene's
 * gravity wins while its ignored pairs add to those of the file. apply() runs check() on each
 * document before reading it.
 */
#include "platform/physics/physics_settings.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/scene/assets.h"
#include "platform/scene/load_context.h"

namespace tp {

void PhysicsSettings::setLayersCollide(int a, int b, bool on) {
  // Layers outside 0..31 are ignored, since they would index past the table and shift by more than
  // the 32 bits of a row.
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (on) {
    // Both rows are kept in step so that the order of the layers doesn't matter: for 3 and 5, bit
    // 5 of row 3 and bit 3 of row 5 change together.
    collides[a] |= 1u << b;
    collides[b] |= 1u << a;
  } else {
    collides[a] &= ~(1u << b);
    collides[b] &= ~(1u << a);
  }
}

// Each problem starts with a path, empty for the document itself, then ": ". Callers put a file
// name before it or cut at that separator, so new messages must keep the form.
std::string PhysicsSettings::check(const nlohmann::json& doc) {
  if (!doc.is_object()) return ": expected an object";
  if (doc.contains("gravity")) {
    const auto& g = doc["gravity"];
    if (!g.is_array() || g.size() != 3 || !g[0].is_number() || !g[1].is_number() || !g[2].is_number())
      return "/gravity: expected [x, y, z]";
  }
  for (const char* key : {"ignore", "collisionMatrix"}) {
    if (!doc.contains(key)) continue;
    const auto& list = doc[key];
    if (!list.is_array()) return std::string("/") + key + ": expected a list of [layer, layer] pairs";
    for (size_t i = 0; i < list.size(); ++i) {
      const auto& p = list[i];
      if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
        return "/" + std::string(key) + "/" + std::to_string(i) + ": expected [\"LayerA\", \"LayerB\"]";
    }
  }
  return {};
}

void PhysicsSettings::apply(const nlohmann::json& doc, const Assets& assets, const std::string& where) {
  // One malformed entry rejects the whole document. The unguarded reads of g[0] and list[i][1]
  // below rely on this.
  if (std::string problem = check(doc); !problem.empty()) {
    spdlog::error("{}{}; physics settings there are ignored", where, problem);
    return;
  }
  if (doc.contains("gravity")) {
    const auto& g = doc["gravity"];
    const Vec3 v(g[0].get<float>(), g[1].get<float>(), g[2].get<float>());
    // A number such as 1e39 passes check() but doesn't fit in a float, so the converted vector is
    // tested again.
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
      gravity = v;
    else
      spdlog::error("{}/gravity: not a finite vector; keeping {} {} {}", where, gravity.x, gravity.y,
                    gravity.z);
  }
  for (const char* key : {"ignore", "collisionMatrix"}) {
    if (!doc.contains(key)) continue;
    const auto& list = doc[key];
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string& an = list[i][0].get_ref<const std::string&>();
      const std::string& bn = list[i][1].get_ref<const std::string&>();
      const int a = assets.layer(an), b = assets.layer(bn);
      if (a < 0 || b < 0) {
        spdlog::error("{}/{}/{}: unknown layer \"{}\"; add it to data/layers.json or fix the name", where,
                      key, i, printable(a < 0 ? an : bn, 100));
        // An unknown layer skips just its own pair; the rest of the list still applies.
        continue;
      }
      setLayersCollide(a, b, false);
    }
  }
}

PhysicsSettings PhysicsSettings::load(Assets& assets, const nlohmann::json* sceneSettings) {
  PhysicsSettings s;
  const auto file = assets.root() / "data" / "physics.json";
  std::error_code ec;
  // With the error code, a failed lookup counts as no file instead of throwing, and the defaults
  // stay.
  if (std::filesystem::exists(file, ec)) {
    if (const DataAsset* d = assets.findData("physics")) s.apply(d->json, assets, d->file);
  }
  if (sceneSettings && sceneSettings->is_object()) {
    // Only these two keys are copied, so an "ignore" list in scene settings has no effect.
    nlohmann::json part = nlohmann::json::object();
    if (sceneSettings->contains("gravity")) part["gravity"] = (*sceneSettings)["gravity"];
    if (sceneSettings->contains("collisionMatrix"))
      part["collisionMatrix"] = (*sceneSettings)["collisionMatrix"];
    if (!part.empty()) s.apply(part, assets, "scene settings");
  }
  return s;
}

}  // namespace tp
