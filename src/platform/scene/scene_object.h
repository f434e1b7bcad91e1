#pragma once
// SceneObject: a node of the world with a name, a tag, a layer, an active flag, a place in the
// hierarchy, a local transform and its components in the order they were attached. The World owns
// every object; the hierarchy links them. The world transform (matrix, rotation and scale) is
// derived on demand from the local one and cached until something above changes. A system that
// follows objects (physics) watches the ones it cares about: each puts itself on the system's
// TransformWatchList when its world transform or layer may have changed, so the system visits
// only those instead of polling every object.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/time/routine_scheduler.h"

namespace tp {

class World;
class SceneObject;

enum class Space { Self, World };

/// The objects, among those watching into this list, whose world transform or layer may have
/// changed since the list was last drained; each appears once. Owned by the system that drains it,
/// which undoes its watches before the list goes.
struct TransformWatchList {
  std::vector<SceneObject*> objects;
};

class SceneObject : public Anchored {
 public:
  ~SceneObject() override;

  World& world() const { return *world_; }
  uint64_t creationSeq() const { return seq_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);  ///< 0-31; a watched object goes on its list when it changes
  const std::string& guid() const { return guid_; }
  void setGuid(std::string guid) { guid_ = std::move(guid); }

  // ---- activation ----
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Runs the onDisable hooks of the whole subtree inside the call (or onCreate/onEnable when switched on).
  void setActive(bool active);
  /// Destroyed at the end of the frame, with its subtree.
  void destroy();
  bool isDestroying() const { return destroying_; }
  /// Root objects only: kept when another scene loads.
  void setSurvivesSceneLoad(bool survive) { survives_ = survive; }
  bool survivesSceneLoad() const { return survives_; }

  // ---- hierarchy ----
  SceneObject* parent() const { return parent_; }
  /// Re-parents; keepWorld keeps the world transform, otherwise the local one. Null makes a root.
  void setParent(SceneObject* parent, bool keepWorld = true);
  const std::vector<SceneObject*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling() { setSiblingIndex(1 << 30); }
  /// A descendant by a path of names, "Body/Hand"; null when missing.
  SceneObject* find(std::string_view path) const;
  SceneObject* root();
  bool isChildOf(const SceneObject* ancestor) const;

  // ---- transform ----
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

  Vec3 position() const { return Vec3(localToWorld()[3]); }
  void setPosition(const Vec3& p);
  /// The world rotation: the parent's times the local one, normalised (cached with the matrix).
  const Quat& rotation() const {
    if (dirty_) refresh();
    return world_rotation_;
  }
  void setRotation(const Quat& q);
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
  /// The product of the local scales up to the root (cached with the matrix).
  const Vec3& lossyScale() const {
    if (dirty_) refresh();
    return world_scale_;
  }
  void setPositionAndRotation(const Vec3& p, const Quat& q);

  const Mat4& localToWorld() const {
    if (dirty_) refresh();
    return world_matrix_;
  }
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
  Vec3 inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }
  Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  void translate(const Vec3& d, Space space = Space::Self);
  void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void lookAt(const Vec3& target, const Vec3& up = kUp);
  /// Bumped whenever this object's world transform may have changed (the nav agents poll it).
  /// Reading it brings the cached world transform up to date, so the next change bumps it again.
  uint64_t transformVersion() const {
    if (dirty_) refresh();
    return version_;
  }

  /// Puts this object on `list` whenever its world transform or layer may have changed, and once
  /// now. Counted: one call per thing the watcher follows here, each undone by unwatchTransform().
  /// All watches of an object go to one list.
  void watchTransform(TransformWatchList& list);
  /// Undoes one watchTransform(); the last one takes the object off its list.
  void unwatchTransform();
  uint32_t watchCount() const { return watchCount_; }
  /// The watcher's own index for this object (for finding what it follows here).
  uint32_t watchKey() const { return watchKey_; }
  void setWatchKey(uint32_t key) { watchKey_ = key; }
  /// Takes the object off the list it is on (the list is being drained) and brings its world
  /// transform up to date, so its next change puts it on again.
  void takeFromWatchList() const {
    queued_ = false;
    if (dirty_) refresh();
  }

  // ---- components ----
  /// Attaches a new component; on an active object its onCreate and onEnable run at once.
  template <class T>
  T* addComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    T* raw = c.get();
    attachTyped(std::move(c), typeid(T), componentTypeId<T>(), Component::hooksOf<T>());
    return raw;
  }
  /// By registered type name; null (and a log line) for an unknown type.
  Component* addComponent(std::string_view typeName);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// The first component that is a T, in attach order (an id compare per component; see
  /// component_type.h).
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->destroying_)
        if (T* t = c->template as<T>()) return t;
    return nullptr;
  }
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (!c->destroying_)
        if (T* t = c->template as<T>()) out.push_back(t);
  }
  /// This object first, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    getComponents<T>(out);
    for (auto* ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    getComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  /// This object first, then its ancestors.
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (includeInactive || o->activeInHierarchy_)
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }

  RoutineOwnerLink& routineLink() { return routines_; }

 private:
  friend class World;
  explicit SceneObject(World& world, std::string name, uint64_t seq);
  Component* attach(std::unique_ptr<Component> c, const TypeInfo* type, ComponentTypeId id, int order,
                    uint8_t hooks);
  /// Attaches with the registration of `type` in the global registry (none for a test-only type).
  Component* attachTyped(std::unique_ptr<Component> c, std::type_index type, ComponentTypeId id,
                         uint8_t hooks);
  void markDirty() const;
  /// Recomputes the cached world matrix, rotation and scale from the parent's and the local ones.
  void refresh() const;
  void queueForWatch() const {
    if (watch_ && !queued_) {
      queued_ = true;
      watch_->objects.push_back(const_cast<SceneObject*>(this));
    }
  }

  World* world_;
  uint64_t seq_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::string guid_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // false until the World wakes the object
  bool dormant_ = true;             // built but not yet woken (loader batches); no hooks run
  bool destroying_ = false;
  bool gone_ = false;  // its destruction hooks have run
  bool survives_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  uint32_t nextAttach_ = 0;
  RoutineOwnerLink routines_;

  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable Mat4 world_matrix_{1};
  mutable Quat world_rotation_{1, 0, 0, 0};
  mutable Vec3 world_scale_{1};
  mutable bool dirty_ = true;
  mutable bool queued_ = false;  // on watch_'s list
  mutable uint64_t version_ = 0;
  TransformWatchList* watch_ = nullptr;
  uint32_t watchCount_ = 0;
  uint32_t watchKey_ = 0;
};

// Component's shortcuts to its object, defined here where SceneObject is complete.
template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return object_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent(bool includeInactive) const {
  return object_->getComponentInParent<T>(includeInactive);
}

}  // namespace tp
