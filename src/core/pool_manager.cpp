#include "core/pool_manager.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <memory>
#include <vector>

#include <spdlog/spdlog.h>

#include "core/pooled_object.h"
#include "platform/scene/assets.h"
#include "platform/scene/world.h"

namespace tp {

namespace {

struct Pool {
  std::string name;
  Ref<SceneObject> holder;             // the holder its instances were made under
  std::vector<Ref<PooledObject>> all;  // every instance made, handed out or not
  std::vector<Ref<PooledObject>> available;
  bool broken = false;         // its template cannot be pooled: said once, then quietly refused
  int objectsPerInstance = 1;  // objects one instance is made of, counted on the first one

  void giveBack(PooledObject* po);
};

struct Registry {
  std::map<std::string, std::shared_ptr<Pool>, std::less<>> pools;
  Ref<SceneObject> holder;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Warming makes at most this many objects for one pool (instances x objects in each): a template
// file asking for a thousand copies of a 20,000-object tree cannot take all memory at start. A pool
// still grows one instance at a time past it when play needs more.
constexpr int kMaxWarmObjects = 200000;

int objectsIn(const SceneObject& o) {
  int n = 1;
  for (const SceneObject* c : o.children()) n += objectsIn(*c);
  return n;
}

// `want` instances, or fewer when they would pass kMaxWarmObjects (said once per pool).
int warmTarget(const Pool& pool, const Template& tpl, int want) {
  const int cap = std::max(1, kMaxWarmObjects / std::max(1, pool.objectsPerInstance));
  if (want <= cap) return want;
  spdlog::warn(
      "{}: template \"{}\" asks for a pool of {} instances of {} objects each; warming {} (at most {} "
      "objects per pool), the pool grows when play needs more",
      tpl.file, tpl.name, want, pool.objectsPerInstance, cap, kMaxWarmObjects);
  return cap;
}

}  // namespace

// A friend of PooledObject: the only place that flips its inPool_ flag.
struct PoolAccess {
  static bool& inPool(PooledObject& po) { return po.inPool_; }
};

namespace {

// Destruction is deferred to the end of the frame and marks only the object asked for, so an
// instance is on its way out when any of its ancestors is.
bool dying(const SceneObject& o) {
  for (const SceneObject* x = &o; x; x = x->parent())
    if (x->isDestroying()) return true;
  return false;
}

void Pool::giveBack(PooledObject* po) {
  // An instance on its way out (destroyed with its parent or a scene) is not handed out again.
  if (!po || dying(po->object())) return;
  bool& in = PoolAccess::inPool(*po);
  if (in) return;
  in = true;
  available.emplace_back(po);
}

SceneObject* currentHolder(World& w) {
  Registry& r = registry();
  if (!r.holder) {
    SceneObject* h = w.createObject("[Pools]");
    r.holder = h;
  }
  return r.holder.get();
}

PooledObject* makeInstance(const std::shared_ptr<Pool>& pool, const Template& tpl) {
  World& w = *World::current();
  std::erase_if(pool->all, [](const Ref<PooledObject>& r) { return !r; });
  SceneObject* o = w.instantiate(tpl, pool->holder.get());
  if (!o) {  // the world said why
    pool->broken = true;
    return nullptr;
  }
  auto* po = o->getComponent<PooledObject>();
  if (!po) {
    spdlog::error(
        "{}: template \"{}\" is handed out from a pool but has no PooledObject component; add one (or a "
        "component derived from it) to its root object",
        tpl.file, tpl.name);
    pool->broken = true;
    w.destroy(o);
    return nullptr;
  }
  pool->all.emplace_back(po);
  po->OnDestroyEvent = [weak = std::weak_ptr<Pool>(pool), ref = Ref<PooledObject>(po)] {
    if (auto p = weak.lock()) p->giveBack(ref.get());
  };
  po->ObjectInitiated();
  o->setActive(false);  // for an ordinary instance its onDisable returns it here
  // An instance whose onDisable did not run (a template authored switched off, an override that
  // does not return) is still available from the start.
  if (po->OnDestroyEvent && !PoolAccess::inPool(*po)) pool->giveBack(po);
  return po;
}

int liveCount(const std::vector<Ref<PooledObject>>& list) {
  int n = 0;
  for (auto& r : list)
    if (r && !dying(r->object())) ++n;
  return n;
}

// The pool of `tpl`, created (and warmed with `count`, or the template's own size) when it has none
// or when its holder went with the last scene.
std::shared_ptr<Pool> poolFor(const Template& tpl, int count, bool& created) {
  World* w = World::current();
  assert(w && "pools need a running World");
  Registry& r = registry();
  SceneObject* holder = currentHolder(*w);
  auto& slot = r.pools[tpl.name];
  created = false;
  if (!slot || slot->holder.get() != holder) {
    slot = std::make_shared<Pool>();  // the old pool's instances no longer find their way back
    slot->name = tpl.name;
    slot->holder = holder;
    created = true;
    PooledObject* first = makeInstance(slot, tpl);
    if (!first) return slot;
    slot->objectsPerInstance = objectsIn(first->object());
    const int want = warmTarget(*slot, tpl, count >= 0 ? count : std::max(1, first->InitialPoolSize()));
    while (static_cast<int>(slot->all.size()) < want)
      if (!makeInstance(slot, tpl)) break;
  }
  return slot;
}

}  // namespace

SceneObject* PoolManager::Take(const Template* tpl, bool enable) {
  if (!tpl) {
    spdlog::error("pool: asked for an instance of a missing template; set the template field in the scene");
    return nullptr;
  }
  bool created = false;
  std::shared_ptr<Pool> pool = poolFor(*tpl, -1, created);
  if (pool->broken) return nullptr;  // already said why
  for (int attempt = 0; attempt < 2; ++attempt) {
    while (!pool->available.empty()) {
      PooledObject* po = pool->available.back().get();
      pool->available.pop_back();
      if (!po || dying(po->object())) continue;
      PoolAccess::inPool(*po) = false;
      // An instance returned by disabling only its component gets the component back, or it would
      // never return again.
      if (!po->enabled()) po->setEnabled(true);
      if (enable) po->object().setActive(true);
      return &po->object();
    }
    if (!makeInstance(pool, *tpl)) return nullptr;  // grow by one and take it
  }
  return nullptr;
}

void PoolManager::Warm(const Template* tpl, int count) {
  if (!tpl) {
    spdlog::error("pool: asked to preload a missing template; set the template in the preload list");
    return;
  }
  bool created = false;
  std::shared_ptr<Pool> pool = poolFor(*tpl, count, created);
  if (!created && !pool->broken && liveCount(pool->all) < count) count = warmTarget(*pool, *tpl, count);
  if (!created && !pool->broken)
    while (liveCount(pool->all) < count)
      if (!makeInstance(pool, *tpl)) break;
}

int PoolManager::Size(std::string_view templateName) {
  Registry& r = registry();
  auto it = r.pools.find(templateName);
  if (it == r.pools.end() || !it->second->holder) return 0;
  return liveCount(it->second->all);
}

int PoolManager::Available(std::string_view templateName) {
  Registry& r = registry();
  auto it = r.pools.find(templateName);
  if (it == r.pools.end() || !it->second->holder) return 0;
  return liveCount(it->second->available);
}

void PoolManager::ResetForNewRun() {
  Registry& r = registry();
  r.pools.clear();
  r.holder = nullptr;
}

}  // namespace tp
