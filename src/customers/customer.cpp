/*
 * Moves a pooled character from one destination to the next and reports each arrival through a
 * callback. Create clears what an earlier use left behind, SetDestination starts a walk, and tick
 * decides when it has ended, whether by reaching the spot, finding no path or being set down after
 * a jam. All of these endings clear IsMoving and take the callback out before running it, because
 * the callback may start the next walk. Turning the body is independent of walking and goes on in
 * every tick.
 */
#include "customers/customer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "platform/anim/animator.h"
#include "platform/nav/nav_agent.h"
#include "platform/scene/scene_object.h"
#include "platform/time/random.h"
#include "platform/time/time.h"

namespace tp {

Customer* Customer::Spawn(const TemplateRef& tpl, const Vec3& Pos, const TemplateRef& CashTemplate,
                          bool LookOnce, bool Persistant) {
  SceneObject* o = PoolManager::Take(tpl.target, true);
  if (!o) return nullptr;
  Customer* c = o->getComponent<Customer>();
  if (!c) {
    spdlog::error(
        "Customer::Spawn: template \"{}\" has no customer component (add Customer_Buyer or another kind)",
        tpl.name);
    o->setActive(false);
    return nullptr;
  }
  o->setParent(nullptr, false);
  return c->Create(Pos, CashTemplate, LookOnce, Persistant);
}

void Customer::ObjectInitiated() {
  Agent = getComponent<NavAgent>();
  SceneObject* g = Graphic.get();
  Anim = g ? g->getComponent<Animator>() : nullptr;
  if (!Agent)
    spdlog::warn(
        "Customer \"{}\": no NavAgent on the object; it will jump to its destinations (add a NavAgent)",
        object().name());
  // The agent never turns its object anyway; the body is turned here, towards DesiredRot.
  hasRunning_ = false;
  // Looked up once here, so that SetRunning can run every tick without searching the parameters or
  // setting one the controller lacks.
  if (Animator* a = Anim.get()) hasRunning_ = a->definition() && a->paramIndex(kIsRunning) >= 0;
}

Customer* Customer::Create(const Vec3& Pos, const TemplateRef&, bool, bool) {
  IsMoving = false;
  ReackCallBack = nullptr;
  // The old path is dropped before the move, so the agent does not carry on with an earlier walk
  // from the new spot.
  if (NavAgent* a = Agent.get()) a->resetPath();
  // The root never turns (the body does), so DesiredRot in world terms is the body's local rotation.
  object().setPositionAndRotation(Pos, Quat(1, 0, 0, 0));
  // The agent owns the position, so it has to be moved along with the object.
  if (NavAgent* a = Agent.get()) a->warp(Pos);
  // Starting from the body's present rotation keeps it from turning towards a heading left by its
  // last use.
  if (SceneObject* g = Graphic.get()) DesiredRot = g->localRotation();
  SetCarryWeight(0);
  return this;
}

void Customer::SetDestination(const Vec3& destination, std::function<void()> ReachCallBack) {
  IsMoving = true;
  ReackCallBack = std::move(ReachCallBack);
  // Infinity makes the first finite distance count as progress, so an earlier walk's record cannot
  // make this one look jammed.
  jamBest_ = std::numeric_limits<float>::infinity();
  jamTime_ = 0;
  NavAgent* a = Agent.get();
  if (!a || !a->setDestination(destination)) {
    // Nowhere to walk (no agent, or the agent is off): arrive at once rather than stand for ever.
    spdlog::warn(
        "Customer \"{}\": cannot walk to ({:.1f}, {:.1f}, {:.1f}); placed there instead (check the nav "
        "mesh and the agent)",
        object().name(), destination.x, destination.y, destination.z);
    object().setPosition(destination);
    if (a) a->resetPath();
    IsMoving = false;
    // The callback may run inside this very call, so a caller must have its own state ready before
    // it calls SetDestination.
    auto cb = std::move(ReackCallBack);
    ReackCallBack = nullptr;
    if (cb) cb();
  }
}

void Customer::watchForJam(NavAgent& agent) {
  const float left = agent.remainingDistance();
  // With jamBest_ at 10 m, 9.6 m left is not yet progress but 9.4 m is, and it restarts the clock.
  // Small gains add up against the same mark, so a slow walker is left alone as long as it makes
  // more than half a metre within the 8 seconds.
  if (agent.isStopped || left < jamBest_ - kJamProgress) {  // halted on purpose, or getting on
    jamBest_ = left;
    jamTime_ = 0;
    return;
  }
  jamTime_ += Time::delta;
  if (jamTime_ < kJamSeconds) return;
  const Vec3 target = agent.destination();
  spdlog::debug("Customer \"{}\": jammed {:.1f} m short of ({:.1f}, {:.1f}, {:.1f}); set down there",
                object().name(), left, target.x, target.y, target.z);
  if (!agent.warp(target)) object().setPosition(target);
  agent.resetPath();  // arrives below, this very tick
}

void Customer::SetDesiredRot(const Quat& q) {
  DesiredRot = q;
}

void Customer::SetCarryWeight(float w) {
  if (Animator* a = Anim.get(); a && a->layerCount() > kCarryLayer) a->setLayerWeight(kCarryLayer, w);
}

void Customer::SetRunning(bool running) {
  if (!hasRunning_) return;
  if (Animator* a = Anim.get()) a->setBool(kIsRunning, running);
}

bool Customer::PlayWatch() {
  Animator* a = Anim.get();
  if (!a || a->paramIndex("Watch") < 0) return false;
  a->setInt("WatchNum", Random::range(0, 2));
  a->setTrigger("Watch");
  return true;
}

void Customer::tick() {
  NavAgent* agent = Agent.get();
  const Vec3 v = agent ? agent->velocity() : Vec3(0);
  // The limit is on the squared speed, so the walk plays above roughly 0.32 m/s.
  SetRunning(glm::dot(v, v) > kRunningSpeedSq);

  // While the planner is still working there may be no path yet, which must not be taken for a
  // failed search.
  if (IsMoving && agent && !agent->pathPending()) {
    if (!agent->hasPath()) {
      // The planner found no path (off the mesh): go there directly, so nobody waits for ever.
      const Vec3 target = agent->destination();
      spdlog::warn(
          "Customer \"{}\": no path to ({:.1f}, {:.1f}, {:.1f}); placed there instead (check the nav mesh)",
          object().name(), target.x, target.y, target.z);
      object().setPosition(target);
      agent->resetPath();
    } else {
      Vec3 flat(v.x, 0, v.z);
      // A nearly still agent gives no usable direction, so the last heading is kept.
      if (glm::dot(flat, flat) > 1e-8f) DesiredRot = lookRotation(flat);
      watchForJam(*agent);
    }
    // The agent stops within max(stopping distance, its arrive distance); arriving means the same here.
    const float stopAt = std::max(agent->stoppingDistance, NavAgent::kArriveDistance) + 1e-3f;
    // The path is asked for again because the branches above may have just reset it; a missing
    // path now means the walk is over.
    if (!agent->hasPath() || agent->remainingDistance() <= stopAt) {
      IsMoving = false;
      auto cb = std::move(ReackCallBack);
      ReackCallBack = nullptr;
      if (cb) cb();
    }
  }

  if (SceneObject* g = Graphic.get()) {
    // At 60 frames per second and speed 8 the body covers about 13% of the remaining turn per
    // frame; from 0.125 s per frame on it snaps round.
    const float t = std::clamp(RotationSpeed * Time::delta, 0.0f, 1.0f);
    Quat from = g->localRotation();
    // nlerp along the short way round
    Quat to = glm::dot(from, DesiredRot) < 0 ? -DesiredRot : DesiredRot;
    g->setLocalRotation(glm::normalize(from * (1.0f - t) + to * t));
  }
}

void CustomerEventHost::WatchFinished() {
  if (Customer* c = getComponent<Customer>())
    c->WatchFinished();
  else
    spdlog::warn("CustomerEventHost on \"{}\": no customer on the object to tell its watch is over",
                 object().name());
}

}  // namespace tp
