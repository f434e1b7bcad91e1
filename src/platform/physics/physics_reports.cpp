// Trigger and contact reports: which collider pairs touch after a step (from Bullet's contact
// manifolds), compared with the step before, delivered in id order.
#include <algorithm>

#include "platform/physics/bullet_world.h"
#include "platform/scene/scene_object.h"

namespace tp {
namespace {

// A solid pair counts as touching up to this gap (metres): resting contacts hover around zero.
constexpr float kContactGap = 0.005f;

void deliverTo(Collider& self, Collider& other, void (Component::*hook)(Collider&), PhysicsWorld::Impl& m,
               const TouchPair& p) {
  SceneObject& o = self.object();
  // index loop: a handler may add components to the object
  for (size_t i = 0; i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    if (!c->hearsReports() || !c->isActiveAndEnabled() || !c->started()) continue;
    (c->*hook)(other);
    if (!m.alive(p.slotA, p.genA) || !m.alive(p.slotB, p.genB)) return;  // a handler switched one off
  }
}

}  // namespace

ColliderRec* PhysicsWorld::Impl::recOf(const btCollisionObject* o, int part) const {
  if (const int s = o->getUserIndex(); s >= 0)
    return s < static_cast<int>(colliders.size()) ? colliders[s].get() : nullptr;
  const int bs = o->getUserIndex2();
  if (bs < 0 || bs >= static_cast<int>(bodies.size()) || !bodies[bs]) return nullptr;
  const auto& ch = bodies[bs]->children;
  if (ch.empty()) return nullptr;
  const int s = part >= 0 && part < static_cast<int>(ch.size()) ? ch[part] : ch[0];
  return colliders[s].get();
}

void PhysicsWorld::Impl::collectPairs() {
  current.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(i);
    const int k = mf->getNumContacts();
    if (k == 0) continue;
    const btCollisionObject* o0 = mf->getBody0();
    const btCollisionObject* o1 = mf->getBody1();
    const bool compound = o0->getUserIndex() < 0 || o1->getUserIndex() < 0;
    for (int j = 0; j < k; ++j) {
      const btManifoldPoint& pt = mf->getContactPoint(j);
      ColliderRec* a = recOf(o0, pt.m_index0);
      ColliderRec* b = recOf(o1, pt.m_index1);
      if (!a || !b || a == b) continue;
      const bool trigger = a->builtTrigger || b->builtTrigger;
      if (pt.getDistance() > (trigger ? 0.0f : kContactGap)) continue;
      if (!settings.layersCollide(a->builtLayer, b->builtLayer)) continue;  // parts of a body on other layers
      if (a->id > b->id) std::swap(a, b);
      current.push_back({a->id, b->id, a->collider->slot_, b->collider->slot_, a->gen, b->gen, trigger});
      if (!compound) break;  // one point is enough for a pair of single shapes
    }
  }
  std::sort(current.begin(), current.end());
  current.erase(std::unique(current.begin(), current.end(),
                            [](const TouchPair& x, const TouchPair& y) { return x.sameAs(y); }),
                current.end());
}

void PhysicsWorld::Impl::deliverReports() {
  // pairs of colliders switched off, deactivated or destroyed since the last step end silently
  std::erase_if(previous,
                [&](const TouchPair& p) { return !alive(p.slotA, p.genA) || !alive(p.slotB, p.genB); });
  reports.clear();
  size_t i = 0, j = 0;
  while (i < previous.size() || j < current.size()) {
    if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
      const TouchPair& p = previous[i++];
      reports.push_back({p.trigger ? Report::TriggerExit : Report::ContactExit, p});
    } else if (i == previous.size() || current[j] < previous[i]) {
      const TouchPair& p = current[j++];
      reports.push_back({p.trigger ? Report::TriggerEnter : Report::ContactEnter, p});
    } else {
      const TouchPair& p = current[j++];
      ++i;
      if (p.trigger) reports.push_back({Report::TriggerStay, p});
    }
  }
  previous.swap(current);

  for (const Report& r : reports) {
    const TouchPair& p = r.pair;
    if (!alive(p.slotA, p.genA) || !alive(p.slotB, p.genB)) continue;
    void (Component::*hook)(Collider&) = nullptr;
    switch (r.kind) {
      case Report::TriggerEnter:
        hook = &Component::onTriggerEnter;
        break;
      case Report::TriggerStay:
        hook = &Component::onTriggerStay;
        break;
      case Report::TriggerExit:
        hook = &Component::onTriggerExit;
        break;
      case Report::ContactEnter:
        hook = &Component::onCollisionEnter;
        break;
      case Report::ContactExit:
        hook = &Component::onCollisionExit;
        break;
    }
    Collider& a = *colliders[p.slotA]->collider;
    Collider& b = *colliders[p.slotB]->collider;
    deliverTo(a, b, hook, *this, p);
    if (alive(p.slotA, p.genA) && alive(p.slotB, p.genB)) deliverTo(b, a, hook, *this, p);
  }
}

}  // namespace tp
