#pragma once
// PoseRig: procedural motion for characters that have no skeletal art. It moves named child parts
// ("Body", "Head", "ArmL", "ArmR", "LegL", "LegR", "Bag", found anywhere below the object) away
// from the rest transforms they had when the rig bound, by a pose chosen from the object's Animator:
// each layer's current state's "pose" tag (or its name, lower-cased, when that is a pose). Without
// an Animator it plays `Pose`. Poses of the base layer move the whole figure; a pose on a higher
// layer (e.g. "carry" while walking) replaces only the parts it moves, by the layer's weight.
// Cross-fades blend the offsets. AnimSystem updates rigs after all animators.

#include <array>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Animator;
struct ControllerDef;

enum class PoseKind { None, Idle, Walk, Swim, Dive, Nap, Ride, Carry, Look, Cheer };
/// "idle", "walk", ... to a kind; None for anything else.
PoseKind poseKindOf(std::string_view name);

class PoseRig : public Component {
 public:
  std::string Pose = "idle";         ///< used when the object has no Animator
  std::string SpeedParam = "Speed";  ///< animator float that scales walk/swim/ride cycles; 1 when absent
  float StepRate = 1.6f;             ///< walk cycles per second at speed 1
  float SwingDegrees = 28;           ///< leg swing of a walk; arms swing 0.7 of it
  float BobHeight = 0.04f;           ///< metres the body rises per step
  float Breath = 0.025f;             ///< fraction of body height a breath adds
  float BreathRate = 0.3f;           ///< breaths per second
  float LookDegrees = 50;            ///< head turn of "look", either way
  float CarryDegrees = 75;           ///< arms raised forward by "carry"
  float CheerDegrees = 160;          ///< arms raised by "cheer"
  float SwimDegrees = 75;            ///< body pitch of "swim"

  static void describe(Schema<PoseRig>& s) {
    s.field("Pose", &PoseRig::Pose);
    s.field("SpeedParam", &PoseRig::SpeedParam);
    s.field("StepRate", &PoseRig::StepRate);
    s.field("SwingDegrees", &PoseRig::SwingDegrees);
    s.field("BobHeight", &PoseRig::BobHeight);
    s.field("Breath", &PoseRig::Breath);
    s.field("BreathRate", &PoseRig::BreathRate);
    s.field("LookDegrees", &PoseRig::LookDegrees);
    s.field("CarryDegrees", &PoseRig::CarryDegrees);
    s.field("CheerDegrees", &PoseRig::CheerDegrees);
    s.field("SwimDegrees", &PoseRig::SwimDegrees);
    s.method("SetPose", &PoseRig::setPose);
  }

  void setPose(std::string pose) { Pose = std::move(pose); }

  void onEnable() override;
  void onDisable() override;
  /// One frame; called by AnimSystem.
  void update(float dt);

  enum Part { Body, Head, ArmL, ArmR, LegL, LegR, Bag, kPartCount };
  struct Offset {
    Vec3 position{0};  ///< metres, added to the rest position
    Vec3 euler{0};     ///< degrees, applied after the rest rotation
    Vec3 scale{1};     ///< multiplies the rest scale
  };
  using Offsets = std::array<Offset, kPartCount>;
  /// The offsets of one pose at time `t` (seconds) and cycle phase `cycles`; `moved` marks the parts it
  /// drives.
  void evaluate(PoseKind pose, float t, float cycles, Offsets& out,
                std::array<bool, kPartCount>& moved) const;

 private:
  struct PartRun {
    Ref<SceneObject> object;
    Vec3 position{0}, scale{1};
    Quat rotation{1, 0, 0, 0};
  };
  void bind();
  PoseKind poseOf(int layer, int state) const;

  bool bound_ = false;
  bool registered_ = false;
  std::array<PartRun, kPartCount> parts_;
  Ref<Animator> animator_;
  const ControllerDef* boundController_ = nullptr;  // the controller the pose table was made for
  std::vector<std::vector<PoseKind>> statePoses_;   // [layer][state]
  int speedParam_ = -1;
  PoseKind ownPose_ = PoseKind::Idle;
  std::string ownPoseName_;
  float time_ = 0;    // seconds since the rig started
  float cycles_ = 0;  // step cycles, advanced by the speed parameter
};

}  // namespace tp
