#pragma once
// The World is one running game: it owns every object, runs the lifecycle and the frame loop, keeps
// the scheduled calls and routines, loads scenes and templates, and hosts the engine's systems.
// One World exists at a time (World::current()); class-wide game state lives beside it.

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/assets.h"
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
  float fixedStep = 0.02f;        ///< seconds per physics step
  float maxDelta = 1.0f / 3.0f;   ///< a frame longer than this counts as this long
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
  SceneObject* instantiate(const Template& t, SceneObject* parent, const Vec3& position, const Quat& rotation);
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
  template <class S>
  S* system() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    return nullptr;
  }

  // ---- queries ----
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  std::vector<SceneObject*> roots() const;
  /// The first active object with this name, in creation order.
  SceneObject* findObject(std::string_view name) const;
  SceneObject* findByGuid(std::string_view guid) const;
  template <class T>
  T* findComponent(bool includeInactive = false) const {
    for (auto& o : objects_)
      if (!o->dormant_ && (includeInactive || o->activeInHierarchy_))
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (!o->dormant_ && (includeInactive || o->activeInHierarchy_)) o->getComponents<T>(out);
    return out;
  }
  size_t tickingCount() const { return ticks_.size(); }

  // ---- used by the loader and by objects ----
  SceneObject* createDormant(std::string name, SceneObject* parent);
  /// Wakes a dormant tree built by the loader: onCreate/onEnable of the batch.
  void wake(SceneObject* root);
  void wake(const std::vector<SceneObject*>& roots);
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
  void destroyNow(const std::vector<SceneObject*>& roots);
  void activate(const std::vector<SceneObject*>& roots);
  void switchScene();
  bool installScene(std::vector<SceneObject*> roots, SceneInfo info);
  void insertTicking(Component* c);
  std::vector<Component*>& scratch();
  void releaseScratch() { --scratchDepth_; }
  void forEachLive(const std::function<void(Component&)>& fn);

  static inline World* current_ = nullptr;

  WorldConfig config_;
  TypeRegistry* types_;
  std::unique_ptr<Assets> assets_;
  std::shared_ptr<InputSource> input_;
  RoutineScheduler routines_;
  CallScheduler calls_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;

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
  std::vector<Component*> destroyComponentsWork_, deadComponents_;

  SceneInfo scene_;
  std::optional<int> pendingScene_;
  std::optional<std::filesystem::path> pendingSceneFile_;  // a loadSceneFile asked mid-frame
};



}  // namespace tp
