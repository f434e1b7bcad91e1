#pragma once
// NavCrowd: the Detour crowd that moves every NavAgent of a scene along its path with local
// avoidance. The crowd owns the agents' positions while they walk; NavSystem copies them onto the
// objects. Implementation header of the nav module (Detour types inside); game code never sees it.

#include <memory>
#include <vector>

#include "platform/nav/nav_agent_params.h"
#include "platform/nav/nav_path.h"
#include "platform/scene/math.h"

class dtCrowd;

namespace tp {

class NavMesh;

class NavCrowd {
 public:
  NavCrowd();
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  /// A crowd of at most `maxAgents` on `mesh` (which must outlive it).
  bool init(const NavMesh& mesh, int maxAgents, float maxAgentRadius);

  /// Adds an agent at `position` snapped onto the mesh; -1 when it is off the mesh or the crowd is full.
  int add(const Vec3& position, const NavAgentParams& params);
  void remove(int index);
  void setParams(int index, const NavAgentParams& params);

  /// Plans the whole way from where the agent stands to `target` at once and sets it walking.
  /// `end` is where the path ends (the nearest reachable point when the status is Partial).
  NavPathStatus setPath(int index, const Vec3& target, Vec3& end);
  /// Lets go of the path target: the agent stops at once (its corridor is kept for a restart).
  void stop(int index);
  /// Drives the agent at `velocity` (metres per second) instead of steering along its path.
  void drive(int index, const Vec3& velocity);

  void update(float dt);

  Vec3 position(int index) const;
  Vec3 velocity(int index) const;
  /// Metres along the steering corners to the path end, or a negative number when the end lies
  /// beyond them (cheap: reads what the last update computed).
  /// `direct` tells whether the end is the very next corner (a straight line away).
  float nearEndDistance(int index, const Vec3& end, bool* direct = nullptr) const;
  /// Metres along the whole remaining path (plans the corners again: for queries, not per frame).
  float remaining(int index) const;
  /// The corners from the agent to its path end, for the debug view.
  void corners(int index, std::vector<Vec3>& out) const;

 private:
  const NavMesh* mesh_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  int maxPath_ = 256;
};

}  // namespace tp
