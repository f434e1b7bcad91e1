#pragma once
// NavAgent: walks its object over the nav mesh to a destination, avoiding other agents. While it
// walks, the crowd (NavSystem) owns the position and writes it onto the object after each tick;
// moving the object from game code teleports the agent (so keep agents at the root or under still
// parents). It never rotates its object. Disabling it forgets its destination.
//
// Paths are planned by NavSystem after the ticks: a destination set during a tick has its path in
// that same frame, one set later in the frame (routines, late ticks) in the next.

#include <limits>

#include "platform/nav/nav_agent_params.h"
#include "platform/nav/nav_path.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

template <class T>
class Schema;
class NavSystem;

class NavAgent : public Component {
 public:
  float speed = 3.5f;         ///< metres per second, top walking speed; > 0
  float acceleration = 8.0f;  ///< metres per second squared; > 0
  float angularSpeed =
      120.0f;  ///< degrees per second; authored for turning code, the agent never turns its object
  float stoppingDistance =
      0.0f;                 ///< metres before the path end where the agent stops; >= 0 (see kArriveDistance)
  float radius = 0.4f;      ///< metres, how much room the agent keeps from other agents
  float height = 1.8f;      ///< metres
  bool autoBraking = true;  ///< slow down over the last two radii; false walks at full speed up to the stop
  bool isStopped = false;   ///< set to halt where it stands (the path is kept); clear to walk on

  /// Metres: an agent closer than this to its path end has arrived, whatever its stopping
  /// distance (the crowd's braking would otherwise creep toward the end for ever).
  static constexpr float kArriveDistance = 0.05f;

  static void describe(Schema<NavAgent>& s) {
    s.field("speed", &NavAgent::speed)
        .field("acceleration", &NavAgent::acceleration)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("radius", &NavAgent::radius)
        .field("height", &NavAgent::height)
        .field("autoBraking", &NavAgent::autoBraking)
        .field("isStopped", &NavAgent::isStopped);
    s.method("ResetPath", &NavAgent::resetPath);
  }

  /// Asks for a path to `target` (planned after this frame's ticks). False when the agent is
  /// disabled or inactive or there is no nav mesh; an unreachable target still gives a Partial path.
  bool setDestination(const Vec3& target);
  /// A path from where the object stands to `target` on the current mesh, into `out` (its storage
  /// reused): the same answer as Navigation::calculatePath, whether or not the agent walks, and
  /// without moving the object. Walkers that steer their own body plan with it and never let the
  /// crowd take their position.
  NavPathStatus calculatePath(const Vec3& target, NavPath& out) const;
  /// Forgets the destination and stops.
  void resetPath();
  /// Moves the agent to `position` snapped onto the mesh, keeping its destination. False (the
  /// agent stays) when there is no mesh near `position`.
  bool warp(const Vec3& position);

  /// True from setDestination until its path is planned (at most one frame; an agent off the
  /// mesh then has no path).
  bool pathPending() const { return pending_; }
  /// A planned path to walk (complete or partial) exists.
  bool hasPath() const { return hasPath_ && !pending_; }
  NavPathStatus pathStatus() const { return status_; }
  /// Metres along the path to its end; infinity while pending or without a path.
  float remainingDistance() const;
  /// The path's end (the nearest reachable point for a partial path); the requested point while pending.
  Vec3 destination() const { return hasPath_ && !pending_ ? pathEnd_ : destination_; }
  /// Metres per second; zero off the mesh or when disabled.
  Vec3 velocity() const;
  /// Stands on the mesh as a member of the crowd.
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class NavSystem;
  NavAgentParams params() const { return {radius, height, speed, acceleration}; }

  NavSystem* system_ = nullptr;
  int crowdIndex_ = -1;  // the crowd's slot; -1 while not on the mesh
  int slot_ = -1;        // place in NavSystem's agent list
  bool hasDestination_ = false;
  bool pending_ = false;
  bool hasPath_ = false;
  bool arrived_ = false;  // within the stopping distance: the crowd lets go
  bool driving_ = false;  // no auto-braking: the last stretch at full speed
  bool stoppedApplied_ = false;
  bool warnedOffMesh_ = false;
  NavPathStatus status_ = NavPathStatus::Invalid;
  Vec3 destination_{0};
  Vec3 pathEnd_{0};
  NavAgentParams applied_;
  uint64_t writtenVersion_ = 0;  // the object's transform version after the crowd last moved it
};

}  // namespace tp
