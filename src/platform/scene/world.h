#pragma once
// The World is one running game: it owns every object, runs the lifecycle and the frame loop, keeps
// the scheduled calls and routines, loads scenes and templates, and hosts the engine's systems.
// One World exists at a time (World::current()); class-wide game state lives beside it.

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/assets.h"
#include "platform/scene/event.h"
#include "platform/scene/frame_stats.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world_system.h"
#include "platform/time/call_scheduler.h"
#include "platform/time/routine_scheduler.h"

namespace tp {

class TypeRegistry;
class InputSource;

struct WorldConfig {
  std::filesystem::path assetsDir = "assets";
  float fixedStep = 0.02f;       ///< seconds per physics step
  float maxDelta = 1.0f / 3.0f;  ///< a frame longer than this counts as this long
};

class World {
 public:
  explicit World(WorldConfig config = {}, TypeRegistry* types = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current() { return current_; }

  // ---- objects ----
  /// A new, active, empty object (a root when parent is null).
  SceneObject* createObject(std::string name = "Object", SceneObject* parent = nullptr);
  /// Copies a template with every setting and runs the hooks as for a loaded object.
  /// Null (and a log line naming the template) when the template is missing or broken.
  SceneObject* instantiate(std::string_view templateName, SceneObject* parent = nullptr);
  SceneObject* instantiate(std::string_view templateName, SceneObject* parent, const Vec3& position,
                           const Quat& rotation);
  SceneObject* instantiate(const Template& t, SceneObject* parent = nullptr);
  SceneObject* instantiate(const Template& t, SceneObject* parent, const Vec3& position,
                           const Quat& rotation);
  void destroy(SceneObject* object);
  void destroy(Component* component);

  // ---- the frame ----
  /// One iteration of the loop, `dt` seconds of real time long.
  void frame(float dt);
  void setInputSource(std::shared_ptr<InputSource> source) { input_ = std::move(source); }
  InputSource* inputSource() const { return input_.get(); }

  // ---- application events ----
  void broadcastPause(bool paused);
  void broadcastFocus(bool focused);
  /// Runs every live component's onQuit (the runner saves afterwards).
  void broadcastQuit();
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- scenes ----
  /// Takes effect at the end of the frame.
  void loadScene(int number);
  /// Loads at once (start-up and tests). False, with the message in `error`, when the file is
  /// missing or malformed; the current scene is then left as it was.
  bool loadSceneNow(int number, std::string* error = nullptr);
  /// Loads a scene from a file path at once (fixtures, tools). Asked inside a frame (from a hook),
  /// it waits for the end of the frame like loadScene and returns whether the file exists; a
  /// malformed file is then logged and the current scene stays.
  bool loadSceneFile(const std::filesystem::path& file, std::string* error = nullptr);
  /// Raised when a scene asked for could not be read or built, with its number (-1 for a file asked
  /// for by path) and the reason; the scene that was showing carries on as it was. Raised from the
  /// end-of-frame switch for a deferred load, at once otherwise.
  Event<int, const std::string&> sceneFailed;
  const SceneInfo& scene() const { return scene_; }
  int sceneNumber() const { return scene_.number; }
  std::optional<int> pendingScene() const { return pendingScene_; }

  // ---- services ----
  Assets& assets() { return *assets_; }
  TypeRegistry& types() { return *types_; }
  RoutineScheduler& routines() { return routines_; }
  CallScheduler& calls() { return calls_; }
  const WorldConfig& config() const { return config_; }

  template <class S, class... A>
  S& addSystem(A&&... args) {
    auto s = std::make_unique<S>(std::forward<A>(args)...);
    S& ref = *s;
    addSystem(std::unique_ptr<WorldSystem>(std::move(s)));
    return ref;
  }
  void addSystem(std::unique_ptr<WorldSystem> system);
  /// Times every frame into `stats` from now on (null stops): each system's hooks under its
  /// statsName, drawing apart, the rest as the game's. The runner ends each frame (frameDone).
  void setStats(FrameStats* stats);
  FrameStats* stats() const { return stats_; }
  /// The first installed system that is an S (in priority order), or null. The answer for each
  /// S is kept until the next addSystem: after the first call it is one table read.
  template <class S>
  S* system() const {
    const SystemTypeId id = systemTypeId<S>();
    if (id < systemOf_.size() && systemOf_[id].known) return static_cast<S*>(systemOf_[id].system);
    return static_cast<S*>(
        findSystem(id, [](const WorldSystem* s) { return dynamic_cast<const S*>(s) != nullptr; }));
  }

  // ---- queries ----
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  std::vector<SceneObject*> roots() const;
  /// The first active object with this name, in creation order.
  SceneObject* findObject(std::string_view name) const;
  SceneObject* findByGuid(std::string_view guid) const;
  /// The first component that is a T on an active object (any woken one when includeInactive),
  /// in creation order. Reads the per-type lists: costs the number of such components.
  template <class T>
  T* findComponent(bool includeInactive = false) const {
    Component* c = firstOfType(componentTypeId<std::remove_cv_t<T>>(), &component_type_detail::probe<T>,
                               includeInactive);
    return c ? c->template as<T>() : nullptr;
  }
  /// Every component that is a T, in creation order (objects, then attach order).
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    findComponents<T>(out, includeInactive);
    return out;
  }
  /// The same into `out` (cleared first): no allocation once `out` has room.
  template <class T>
  void findComponents(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    forEachOfType(componentTypeId<std::remove_cv_t<T>>(), &component_type_detail::probe<T>, includeInactive,
                  [&out](Component* c) { out.push_back(c->template as<T>()); });
  }
  /// Calls fn(T&) for every component that is a T, in creation order. Destroying or adding
  /// components of the same type from fn is allowed; ones added during the walk are not visited.
  template <class T, class F>
  void forEachComponent(F&& fn, bool includeInactive = false) {
    auto& batch = scratch();
    forEachOfType(componentTypeId<std::remove_cv_t<T>>(), &component_type_detail::probe<T>, includeInactive,
                  [&batch](Component* c) { batch.push_back(c); });
    for (size_t i = 0; i < batch.size(); ++i)
      if (!batch[i]->destroying_) fn(*batch[i]->template as<T>());
    releaseScratch();
  }
  /// How many components of exactly this class are attached (woken or not, active or not).
  size_t componentCountOfType(ComponentTypeId id) const {
    return id < byType_.size() ? byType_[id].size() : 0;
  }
  size_t tickingCount() const { return ticks_.size(); }

  // ---- used by the loader and by objects ----
  SceneObject* createDormant(std::string name, SceneObject* parent);
  /// Wakes a dormant tree built by the loader: onCreate/onEnable of the batch.
  void wake(SceneObject* root);
  void wake(std::span<SceneObject* const> roots);
  void wake(std::initializer_list<SceneObject*> roots) {
    wake(std::span<SceneObject* const>(roots.begin(), roots.size()));
  }
  /// Frees a dormant tree whose build failed; no hooks ever ran on it.
  void discardDormant(SceneObject* root);
  /// Frees every dormant object made since `seq` (a build that failed part-way).
  void discardDormantSince(uint64_t seq);
  uint64_t nextSeq() const { return nextSeq_; }
  void refreshActivation(SceneObject* object);
  void refreshLive(Component* c);
  void componentAttached(Component* c);

 private:
  static bool runsBefore(const Component* a, const Component* b);
  void runStarts();
  void runFixedStep();
  void tickList(std::vector<Component*>& list, void (Component::*hook)());
  void runDestruction();
  void destroyNow(SceneObject* root);
  void destroyNow(std::span<SceneObject* const> roots);
  void activate(std::span<SceneObject* const> roots);
  void switchScene();
  bool installScene(std::vector<SceneObject*> roots, SceneInfo info);
  void insertTicking(Component* c);
  std::vector<Component*>& scratch();
  void releaseScratch() { --scratchDepth_; }
  void forEachLive(const std::function<void(Component&)>& fn);

  // ---- the per-type lists: every attached component by the id of its own class, by seq ----
  void listComponent(Component* c);
  /// Drops the freed components (destroying ones) from the lists of the classes marked stale.
  void unlistDestroyed();
  void markListStale(const Component* c);
  /// Marks a dormant object that is freed unwoken (its components leave the lists).
  void forgetDiscarded(SceneObject* o);
  /// The classes whose components are a `want` (its own and derived ones that have components).
  const std::vector<ComponentTypeId>& classesOf(ComponentTypeId want,
                                                component_type_detail::Probe probe) const;
  static bool findable(const Component* c, bool includeInactive) {
    const SceneObject& o = *c->object_;
    return !c->destroying_ && !o.dormant_ && (includeInactive || o.activeInHierarchy_);
  }
  Component* firstOfType(ComponentTypeId want, component_type_detail::Probe probe,
                         bool includeInactive) const;
  template <class F>
  void forEachOfType(ComponentTypeId want, component_type_detail::Probe probe, bool includeInactive,
                     F&& fn) const {
    const auto& classes = classesOf(want, probe);
    if (classes.size() == 1) {  // the usual case: one class, already in creation order
      for (Component* c : byType_[classes[0]])
        if (findable(c, includeInactive)) fn(c);
      return;
    }
    auto& merged = mergeScratch_;
    merged.clear();
    for (ComponentTypeId id : classes)
      for (Component* c : byType_[id])
        if (findable(c, includeInactive)) merged.push_back(c);
    std::sort(merged.begin(), merged.end(),
              [](const Component* a, const Component* b) { return a->seq_ < b->seq_; });
    for (Component* c : merged) fn(c);
  }

  static inline World* current_ = nullptr;

  WorldConfig config_;
  TypeRegistry* types_;
  std::unique_ptr<Assets> assets_;
  std::shared_ptr<InputSource> input_;
  RoutineScheduler routines_;
  CallScheduler calls_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  struct SystemOf {
    WorldSystem* system = nullptr;
    bool known = false;  // false: not asked since the last addSystem
  };
  mutable std::vector<SystemOf> systemOf_;  // index: SystemTypeId
  WorldSystem* findSystem(SystemTypeId id, bool (*is)(const WorldSystem*)) const;
  FrameStats* stats_ = nullptr;
  std::vector<int> systemSlots_;  // the stats slot of each system, in systems_ order
  /// Runs hook(system) for every system in priority order, timing each when stats are on.
  template <class F>
  void eachSystem(WorldSystem::Hook which, F&& hook, bool drawing = false);

  std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
  std::vector<Component*> fixedTicks_, ticks_, lateTicks_;
  std::vector<Component*> startQueue_, startWork_;
  std::vector<SceneObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  std::deque<std::vector<Component*>> scratch_;  // a deque: nested batches keep their vectors
  int scratchDepth_ = 0;
  uint64_t nextSeq_ = 1;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  bool needsCompaction_ = false;
  bool inFrame_ = false;
  std::vector<SceneObject*> destroyObjectsWork_;
  // Kept between calls so waking and destroying allocate nothing once grown; a nested call (from
  // a hook) finds them taken and uses a vector of its own.
  std::vector<SceneObject*> spareWalk_, spareObjects_;
  std::vector<std::vector<Component*>> byType_;  // index: ComponentTypeId
  std::vector<uint8_t> staleType_;               // index: ComponentTypeId; 1 while in staleTypes_
  std::vector<ComponentTypeId> staleTypes_;
  struct Classes {
    std::vector<ComponentTypeId> ids;  // classes that are the queried one, among those with components
    component_type_detail::Probe probe = nullptr;  // null: never queried
  };
  mutable std::vector<Classes> classesOf_;        // index: the queried ComponentTypeId
  mutable std::vector<ComponentTypeId> queried_;  // the ids classesOf_ holds answers for
  mutable std::vector<Component*> mergeScratch_;
  std::vector<Component*> destroyComponentsWork_, deadComponents_;

  SceneInfo scene_;
  std::optional<int> pendingScene_;
  std::optional<std::filesystem::path> pendingSceneFile_;  // a loadSceneFile asked mid-frame
  int requestedScene_ = -1;  // the number of the scene loadSceneNow is reading, for sceneFailed
};

}  // namespace tp
