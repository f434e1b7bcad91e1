// BM_RawSeaStep: the scene of BM_SeaStep (sea_layout.h) on Bullet alone, set up as the engine sets
// Bullet up (its layer matrix from assets/data/physics.json, the deferred broadphase, the sphere-box
// pair test, a pair filter that keeps scenery from pairing with scenery, static scenery asleep,
// kinematic fish as bare spheres) and with the same trigger bookkeeping: the touching pairs read
// from the contact manifolds, sorted by id and compared with the step before into enter, stay and
// exit reports, each counted on both sides. What BM_SeaStep costs beyond this is the wrapper.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_settings.h"
#include "platform/scene/assets.h"
#include "sea_layout.h"
#include "support/alloc_counter.h"

namespace tp {
namespace {

// Steps the sea scene on Bullet and turns its contact manifolds into report counts. The RawSea
// constructor gives each object an id, stored as its Bullet user index, that indexes layerOf,
// isTrigger and reports alike. Each step() moves the fish and catch zones, runs Bullet, lets
// collectPairs() fill the current list of touching pairs, then has report() compare it with the
// previous list and swap the two. The comparison works only because both lists are sorted and free
// of duplicates.
btVector3 bt(const Vec3& v) {
  return {v.x, v.y, v.z};
}

/// Scenery (owner key 0) never pairs with scenery; layers by the matrix.
struct RawPairFilter : btOverlapFilterCallback {
  // Each side's mask must accept the other's group. Catch zones have key 0 too, so they pair with
  // neither rocks nor still zones. Fish i has key i + 1, so it can pair with key 0 and, if the
  // matrix allows, with other fish.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const int k0 = static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserIndex3();
    const int k1 = static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserIndex3();
    return k0 != k1;
  }
};

struct RawPair {
  int a = 0, b = 0;
  bool trigger = false;
  // Orders by the same three fields that == compares, so two pairs where neither is less are
  // equal; report() relies on that to recognise a stay.
  bool operator<(const RawPair& o) const {
    if (a != o.a) return a < o.a;
    if (b != o.b) return b < o.b;
    return trigger < o.trigger;
  }
  bool operator==(const RawPair& o) const = default;
};

struct RawSea {
  bench::SeaLayout layout;
  PhysicsSettings settings;
  RawPairFilter filter;
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Bullet keeps pointers to these parts, so they are declared, and therefore built, before the
  // world.
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> still;  // rocks and zones
  std::vector<std::unique_ptr<btRigidBody>> fish;
  std::vector<std::unique_ptr<btCollisionObject>> catchZones;
  std::vector<bool> isTrigger;  // by id
  std::vector<int> layerOf;     // by id
  std::vector<Vec3> fishLast, fishVelocity;
  std::vector<RawPair> previous, current;
  std::vector<int> reports;  // enter, stay and exit counts on each side, by id
  float t = 0;

  RawSea() {
    Assets assets(TP_ASSETS_DIR);
    settings = PhysicsSettings::load(assets, nullptr);
    const int ground = assets.layer("Ground"), fishLayer = assets.layer("Fish"),
              trigger = assets.layer("Trigger");
    dynamics.setGravity(bt(settings.gravity));
    // Bullet then refreshes the bounds of active objects only, which spares the sleeping scenery
    // but leaves moved catch zones to step().
    dynamics.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    broadphase.m_deferedcollide = true;
    // The algorithm wants the sphere first. The dispatcher looks up by ordered shape types, so the
    // box-first order needs its own entry with the roles swapped.
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);

    auto box = [&](const Vec3& size) {
      const Vec3 h = size * 0.5f;
      auto s = std::make_unique<btBoxShape>(bt(h));
      // The margin is at most half the smallest half extent: a box 0.1 thick has h = 0.05 and gets
      // 0.025. Rocks are at least 0.5 thick, so they keep 0.04.
      s->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.5f));
      shapes.push_back(std::move(s));
      return shapes.back().get();
    };
    auto stillObject = [&](btCollisionShape* shape, const Vec3& at, int layer, bool isZone) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shape);
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(at)));
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           (isZone ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
      o->forceActivationState(ISLAND_SLEEPING);
      // The id is the next free index, so it must be read before layerOf grows below. Rocks get
      // 0-999, zones 1000-1059, catch zones 1060-1065 and fish 1066-1365.
      o->setUserIndex(static_cast<int>(layerOf.size()));
      o->setUserIndex3(0);
      dynamics.addCollisionObject(o.get(), 1 << layer, static_cast<int>(settings.collides[layer]));
      layerOf.push_back(layer);
      isTrigger.push_back(isZone);
      return o;
    };
    for (const auto& r : layout.rocks) still.push_back(stillObject(box(r.size), r.position, ground, false));
    btCollisionShape* zoneBox = box(bench::SeaLayout::kZoneSize);
    for (const Vec3& at : layout.zones) still.push_back(stillObject(zoneBox, at, trigger, true));
    shapes.push_back(std::make_unique<btSphereShape>(bench::SeaLayout::kCatchRadius));
    btCollisionShape* catchBall = shapes.back().get();
    for (int i = 0; i < layout.catchCount; ++i)
      catchZones.push_back(stillObject(catchBall, layout.catchZone(i, 0), trigger, true));
    shapes.push_back(std::make_unique<btSphereShape>(bench::SeaLayout::kFishRadius));
    btCollisionShape* fishBall = shapes.back().get();
    for (int i = 0; i < layout.fishCount; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, fishBall);
      info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), bt(layout.fish(i, 0)));
      auto b = std::make_unique<btRigidBody>(info);
      b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // Keeps the fish active, since Bullet skips a pair when both objects sleep. It is set before
      // addRigidBody, which puts static bodies to sleep unless they are in this state; mass 0
      // makes the fish static as well as kinematic.
      b->forceActivationState(DISABLE_DEACTIVATION);
      b->setUserIndex(static_cast<int>(layerOf.size()));
      b->setUserIndex3(i + 1);
      dynamics.addRigidBody(b.get(), 1 << fishLayer, static_cast<int>(settings.collides[fishLayer]));
      layerOf.push_back(fishLayer);
      isTrigger.push_back(false);
      fish.push_back(std::move(b));
      fishLast.push_back(layout.fish(i, 0));
    }
    fishVelocity.resize(fish.size());
    reports.resize(layerOf.size());
    previous.reserve(256);
    current.reserve(256);
    for (int i = 0; i < 3; ++i) step();
  }

  void step() {
    t += bench::SeaLayout::kStep;
    for (size_t i = 0; i < fish.size(); ++i) {
      const Vec3 p = layout.fish(static_cast<int>(i), t);
      fish[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(p)));
      fishVelocity[i] = (p - fishLast[i]) / bench::SeaLayout::kStep;
      fishLast[i] = p;
    }
    for (size_t i = 0; i < catchZones.size(); ++i) {
      catchZones[i]->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), bt(layout.catchZone(static_cast<int>(i), t))));
      // Catch zones are asleep, so without this call their bounds would stay at the old place and
      // new pairs would be missed.
      dynamics.updateSingleAabb(catchZones[i].get());
    }
    // With 0 substeps Bullet takes exactly one step of the given length, with no interpolation or
    // carried-over time.
    dynamics.stepSimulation(bench::SeaLayout::kStep, 0);
    collectPairs();
    report();
  }

  void collectPairs() {
    current.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(i);
      int a = mf->getBody0()->getUserIndex(), b = mf->getBody1()->getUserIndex();
      const bool trigger = isTrigger[a] || isTrigger[b];
      bool touching = false;
      // A manifold can exist while its shapes are still apart, so the distance decides. A gap of
      // 0.003 counts as touching for a solid pair but not for a trigger pair, which needs contact
      // or overlap.
      for (int k = 0; k < mf->getNumContacts() && !touching; ++k)
        touching = mf->getContactPoint(k).getDistance() <= (trigger ? 0.0f : 0.005f);
      if (!touching || !settings.layersCollide(layerOf[a], layerOf[b])) continue;
      // The smaller id goes first, so a pair compares equal whichever body Bullet lists first.
      if (a > b) std::swap(a, b);
      current.push_back({a, b, trigger});
    }
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());
  }

  void report() {
    auto both = [&](const RawPair& p) {
      ++reports[p.a];
      ++reports[p.b];
    };
    size_t i = 0, j = 0;
    // Walks both sorted lists at once. With previous (1000,1066), (1001,1067) and current
    // (1001,1067), (1002,1068) it reports an exit, a stay and an enter. The end-of-list checks
    // come first in each condition, so neither list is read past its end.
    while (i < previous.size() || j < current.size()) {
      if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
        both(previous[i++]);  // exit
      } else if (i == previous.size() || current[j] < previous[i]) {
        both(current[j++]);  // enter
      } else {
        // A solid pair that goes on touching adds nothing; it counts only on enter and exit.
        if (current[j].trigger) both(current[j]);  // stay
        ++i, ++j;
      }
    }
    // Swapping keeps both buffers' capacity; collectPairs() clears the old list before filling it
    // again.
    previous.swap(current);
  }
};

void BM_RawSeaStep(benchmark::State& state) {
  RawSea sea;
  const uint64_t before = bench::allocationCount();
  for (auto _ : state) sea.step();
  state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(bench::allocationCount() - before) /
                                                     static_cast<double>(state.iterations()));
  // After report() swaps the lists, the last step's pairs are in previous.
  state.counters["pairs"] = static_cast<double>(sea.previous.size());
}
BENCHMARK(BM_RawSeaStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tp
