#include "platform/nav/nav_crowd.h"

#include <algorithm>
#include <cassert>

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include "platform/nav/nav_mesh_impl.h"

namespace tp {
namespace {

// Every corridor the crowd keeps holds this many polygons (Detour's own choice); longer paths are
// cut, and the crowd plans the rest when the agent nears the cut.
constexpr int kCrowdCorridor = 256;

dtCrowdAgentParams detourParams(const NavAgentParams& p) {
  dtCrowdAgentParams d{};
  d.radius = p.radius;
  d.height = p.height;
  d.maxAcceleration = p.acceleration;
  d.maxSpeed = p.speed;
  d.collisionQueryRange = p.radius * 12.0f;
  d.pathOptimizationRange = p.radius * 30.0f;
  // No separation: Detour pushes apart every pair within the whole query range, so customers
  // sent to spots a metre or two apart would never settle on them. Avoidance and the crowd's
  // collision pass already keep them from overlapping.
  d.separationWeight = 0.0f;
  d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS |
                  DT_CROWD_OPTIMIZE_TOPO;
  d.obstacleAvoidanceType = 0;
  d.queryFilterType = 0;
  d.userData = nullptr;
  return d;
}

Vec3 vec(const float* f) {
  return Vec3(f[0], f[1], f[2]);
}

}  // namespace

NavCrowd::NavCrowd() = default;
NavCrowd::~NavCrowd() {
  dtFreeCrowd(crowd_);
}

bool NavCrowd::init(const NavMesh& mesh, int maxAgents, float maxAgentRadius) {
  assert(!mesh.empty());
  mesh_ = &mesh;
  dtFreeCrowd(crowd_);
  crowd_ = dtAllocCrowd();
  if (!crowd_ || !crowd_->init(maxAgents, maxAgentRadius, mesh.impl()->mesh)) return false;
  crowd_->getEditableFilter(0)->setIncludeFlags(kNavWalkFlag);
  // One avoidance quality for everyone: a few dozen customers in a shop, not an army.
  dtObstacleAvoidanceParams av = *crowd_->getObstacleAvoidanceParams(0);
  av.velBias = 0.5f;
  av.adaptiveDivs = 5;
  av.adaptiveRings = 2;
  av.adaptiveDepth = 2;
  crowd_->setObstacleAvoidanceParams(0, &av);
  maxPath_ = kCrowdCorridor - 1;
  return true;
}

int NavCrowd::add(const Vec3& position, const NavAgentParams& params) {
  Vec3 snapped;
  if (!mesh_->closestPoint(position, snapped)) return -1;
  const dtCrowdAgentParams d = detourParams(params);
  return crowd_->addAgent(ptr(snapped), &d);
}

void NavCrowd::remove(int index) {
  crowd_->removeAgent(index);
}

void NavCrowd::setParams(int index, const NavAgentParams& params) {
  const dtCrowdAgentParams d = detourParams(params);
  crowd_->updateAgentParameters(index, &d);
}

NavPathStatus NavCrowd::setPath(int index, const Vec3& target, Vec3& end) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(index);
  const NavMesh::Impl& m = *mesh_->impl();
  const dtPolyRef startRef = ag->corridor.getFirstPoly();
  int n = 0;
  bool partial = false;
  if (!startRef || !m.plan(startRef, vec(ag->npos), target, mesh_->searchExtents, n, end, partial)) {
    stop(index);
    return NavPathStatus::Invalid;
  }
  // This is what the crowd does itself when a move request finishes planning, but with the whole
  // path at once, so the agent knows its way (and its remaining distance) in the frame it asked.
  const dtPolyRef endRef = m.polys[n - 1];
  Vec3 corridorEnd = end;
  if (n > maxPath_) {
    n = maxPath_;
    m.query->closestPointOnPoly(m.polys[n - 1], ptr(end), ptr(corridorEnd), nullptr);
  }
  ag->corridor.setCorridor(ptr(corridorEnd), m.polys.data(), n);
  ag->boundary.reset();
  ag->partial = partial;
  ag->targetRef = endRef;
  dtVcopy(ag->targetPos, ptr(end));
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0;
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

void NavCrowd::stop(int index) {
  crowd_->resetMoveTarget(index);
  dtCrowdAgent* ag = crowd_->getEditableAgent(index);
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
}

void NavCrowd::drive(int index, const Vec3& velocity) {
  crowd_->requestMoveVelocity(index, ptr(velocity));
}

void NavCrowd::update(float dt) {
  crowd_->update(dt, nullptr);
}

Vec3 NavCrowd::position(int index) const {
  return vec(crowd_->getAgent(index)->npos);
}
Vec3 NavCrowd::velocity(int index) const {
  return vec(crowd_->getAgent(index)->vel);
}

float NavCrowd::nearEndDistance(int index, const Vec3& end, bool* direct) const {
  const dtCrowdAgent* ag = crowd_->getAgent(index);
  if (direct) *direct = ag->ncorners == 1;
  if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) return -1.0f;
  Vec3 at = vec(ag->npos);
  float d = 0;
  for (int i = 0; i < ag->ncorners - 1; ++i) {
    const Vec3 c = vec(&ag->cornerVerts[i * 3]);
    d += glm::distance(at, c);
    at = c;
  }
  return d + glm::distance(at, end);
}

float NavCrowd::remaining(int index) const {
  const dtCrowdAgent* ag = crowd_->getAgent(index);
  const NavMesh::Impl& m = *mesh_->impl();
  int n = 0;
  m.query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                            ag->corridor.getPathCount(), m.corners.data(), nullptr, nullptr, &n,
                            kNavMaxCorners);
  float d = 0;
  for (int i = 1; i < n; ++i) d += dtVdist(&m.corners[(i - 1) * 3], &m.corners[i * 3]);
  // A path cut at the corridor's length continues from the cut to the target.
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getLastPoly() != ag->targetRef)
    d += dtVdist(ag->corridor.getTarget(), ag->targetPos);
  return d;
}

void NavCrowd::corners(int index, std::vector<Vec3>& out) const {
  const dtCrowdAgent* ag = crowd_->getAgent(index);
  const NavMesh::Impl& m = *mesh_->impl();
  int n = 0;
  m.query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                            ag->corridor.getPathCount(), m.corners.data(), nullptr, nullptr, &n,
                            kNavMaxCorners);
  for (int i = 0; i < n; ++i) out.push_back(vec(&m.corners[i * 3]));
}

}  // namespace tp
