/*
 * Builds a stand point from a look direction or from an object's world pose, which is copied, so
 * later moves of that object do not shift it; also names the authored fields.
 */
#include "fish/stand_point.h"

#include "fish/aquarium.h"
#include "platform/scene/scene_object.h"

namespace tp {

StandPoint::StandPoint(const Vec3& position, const Vec3& forward, Aquarium* aquarium)
    : Position(position), Rotation(lookRotation(forward)), ConnectedAquarium(aquarium) {}

StandPoint::StandPoint(const SceneObject& point, Aquarium* aquarium)
    : Position(point.position()), Rotation(point.rotation()), ConnectedAquarium(aquarium) {}

void StandPoint::describe(Fields<StandPoint>& f) {
  f.field("Position", &StandPoint::Position);
  f.field("Rotation", &StandPoint::Rotation);
  f.field("ConnectedAquarium", &StandPoint::ConnectedAquarium);
}

}  // namespace tp
