#pragma once
// StandPoint: a place where a customer stands, the way it faces there, and the tank it looks at.
// A plain value; the stand-point components (CustomerStandPoint and kinds) and the customer
// registry hand copies out, nobody owns a particular one.

#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Aquarium;
class SceneObject;

struct StandPoint {
  Vec3 Position{0.0f};              ///< world metres
  Quat Rotation{1, 0, 0, 0};        ///< the way a customer standing here faces (world)
  Ref<Aquarium> ConnectedAquarium;  ///< the tank looked at; null for watch points

  StandPoint() = default;
  /// Faces `forward` (flattened look rotation with world up); a zero forward keeps identity.
  StandPoint(const Vec3& position, const Vec3& forward, Aquarium* aquarium);
  /// The object's world position and rotation.
  StandPoint(const SceneObject& point, Aquarium* aquarium);

  /// Authored as { "Position": [x,y,z], "Rotation": [pitch,yaw,roll], "ConnectedAquarium": ref }.
  static void describe(Fields<StandPoint>& f);
};

}  // namespace tp
