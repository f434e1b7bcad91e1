#pragma once
// PooledObject: base of every component whose objects come and go often (customers, cash notes,
// tips, items and fish in flight, pop-ups, effects). Instances are never made or destroyed one by
// one during play: they are taken from their template's pool (PoolManager) and go back to it the
// moment they are switched off, by anyone, for any reason. The pool owns the instances; a handed
// out instance belongs to whoever took it until it is switched off.
//
// The hand-out operations are called for the template, never on an instance:
//   auto* note = PooledObject::Get<Cash>(CashTemplate, nullptr, pos, rot, true);
// In every form the instance is switched on before it is re-parented and placed, so its onEnable
// hooks still see its previous placement.

#include <functional>

#include "core/pool_manager.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_registry.h"

namespace tp {

class PooledObject : public Component {
 public:
  /// The most instances a file may ask a pool to make up front (each one is a whole object tree).
  static constexpr int kMaxPoolSize = 1000;
  /// How many instances the pool makes when it is first created for this template; 0 to kMaxPoolSize.
  int initialPoolSize = 1;
  int InitialPoolSize() const { return initialPoolSize; }

  /// Set by the pool on each instance it makes: firing it puts this instance back among the pool's
  /// available ones (firing it again before the next hand-out changes nothing).
  std::function<void()> OnDestroyEvent;

  static void describe(Schema<PooledObject>& s) {
    s.field("initialPoolSize", &PooledObject::initialPoolSize).between(0, kMaxPoolSize);
  }

  /// Called once on each new instance, before it is first switched off into its pool. Does nothing here.
  virtual void ObjectInitiated() {}
  /// Switches the whole object off (so disabling only this component returns the object too), then
  /// returns it to its pool. Overrides must call it unless they return the instance some other way.
  void onDisable() override;

  // ---- hand-out, called for the template ----
  /// An instance (component T on it), switched on when `enable`. Null when the template is missing
  /// or has no PooledObject; the pool logs why.
  template <class T = PooledObject>
  static T* Get(const TemplateRef& tpl, bool enable = true) {
    return component<T>(PoolManager::Take(tpl.target, enable));
  }
  /// Get(true), then under `parent` keeping its local values; with `resetTransform` the local
  /// position becomes zero and the local rotation identity.
  template <class T = PooledObject>
  static T* Get(const TemplateRef& tpl, SceneObject* parent, bool resetTransform) {
    SceneObject* o = PoolManager::Take(tpl.target, true);
    if (!o) return nullptr;
    o->setParent(parent, false);
    if (resetTransform) {
      o->setLocalPosition(Vec3(0));
      o->setLocalRotation(Quat(1, 0, 0, 0));
    }
    return component<T>(o);
  }
  /// Get(enable), then under `parent` (null: world space) at local position and rotation: with no
  /// parent, `position` and `rotation` are the world placement. The common form.
  template <class T = PooledObject>
  static T* Get(const TemplateRef& tpl, SceneObject* parent, const Vec3& position, const Quat& rotation,
                bool enable = true) {
    SceneObject* o = PoolManager::Take(tpl.target, enable);
    if (!o) return nullptr;
    o->setParent(parent, false);
    o->setLocalPosition(position);
    o->setLocalRotation(rotation);
    return component<T>(o);
  }
  /// Makes sure the template's pool exists, warmed with its InitialPoolSize instances.
  static void PreLoad(const TemplateRef& tpl) { PoolManager::Warm(tpl.target, -1); }
  /// The same with `Count` instances.
  static void PreLoad(const TemplateRef& tpl, int Count) { PoolManager::Warm(tpl.target, Count); }

 private:
  friend struct PoolAccess;
  bool inPool_ = false;  // on its pool's available list

  template <class T>
  static T* component(SceneObject* o) {
    return o ? o->getComponent<T>() : nullptr;
  }
};

}  // namespace tp
