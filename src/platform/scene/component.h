#pragma once
// Component: one behaviour attached to a SceneObject, driven by the frame loop through its hooks.
//
// The lifecycle, in one place (the World runs it; tests/platform/scene/lifecycle_test.cpp pins it):
//  - onCreate   once, the first time the object is active in the hierarchy (at once for an active
//               object that is loaded or instantiated, later for one that starts inactive), even when
//               the component is disabled. In a batch (a scene load, an instantiate, an activation)
//               every onCreate runs before any onEnable, both sorted by the type's execution order,
//               then objects in creation order, then components in attach order.
//  - onEnable   whenever the component is enabled and its object active in the hierarchy.
//  - onStart    once, before the component's first tick and only while enabled; the onStarts of a
//               frame run at the top of the next frame, so a scene's onCreate/onEnable all come first.
//  - fixedTick, tick, lateTick and the trigger/contact hooks reach only enabled, started components
//               of active objects, in the same deterministic order.
//  - onDisable  when either condition ends, and before destruction (of a live component).
//  - onDestroy  once, at the end of the frame in which destruction was asked for (created ones only).
//  - onPause, onFocus, onQuit  application events, sent to live components.

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/scene/component_type.h"
#include "platform/scene/handle.h"
#include "platform/time/call_scheduler.h"
#include "platform/time/routine.h"

namespace tp {

class SceneObject;
class World;
class Collider;
struct TypeInfo;

class Component : public Anchored {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& object() const { return *object_; }
  World& world() const;
  const TypeInfo* type() const { return type_; }
  std::string_view typeName() const;
  /// The id of this component's own class (see component_type.h); 0 before it is attached.
  ComponentTypeId typeId() const { return typeId_; }
  /// This component is a T: its own class is T or derives from it.
  template <class T>
  bool is() const;
  /// This component as a T, or null: dynamic_cast without the cast for component classes; an
  /// interface a component implements (not a Component itself) is cast once it is known to match.
  template <class T>
  T* as() {
    if (!is<T>()) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(this);
    else
      return dynamic_cast<T*>(this);
  }
  template <class T>
  const T* as() const {
    return const_cast<Component*>(this)->as<T>();
  }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Enabled, object active in the hierarchy, and not being destroyed.
  bool isActiveAndEnabled() const { return live_; }
  bool started() const { return started_; }

  // ---- hooks ----
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void fixedTick() {}
  virtual void tick() {}
  virtual void lateTick() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(Collider&) {}
  virtual void onCollisionExit(Collider&) {}
  virtual void onPause(bool /*paused*/) {}
  virtual void onFocus(bool /*focused*/) {}
  virtual void onQuit() {}

  // ---- scheduled calls (see CallScheduler) ----
  template <class T>
  void invoke(void (T::*method)(), float delay) {
    scheduleCall(MethodKey::of(method), &callThunk<T>, delay, -1);
  }
  template <class T>
  void invokeRepeating(void (T::*method)(), float delay, float period) {
    scheduleCall(MethodKey::of(method), &callThunk<T>, delay, period < 0 ? 0 : period);
  }
  void cancelInvoke();
  template <class T>
  void cancelInvoke(void (T::*method)()) {
    cancelCall(MethodKey::of(method));
  }
  bool isInvoking() const;
  template <class T>
  bool isInvoking(void (T::*method)()) const {
    return callPending(MethodKey::of(method));
  }

  // ---- routines (see TimedRoutine) ----
  /// Runs `routine` at once up to its first pause. Refused (invalid handle) when the object is not
  /// active in the hierarchy.
  RoutineHandle startRoutine(TimedRoutine routine);
  void stopRoutine(RoutineHandle& handle);
  /// Stops the routines this component started.
  void stopAllRoutines();
  bool routineRunning(RoutineHandle handle) const;

  // ---- shortcuts to the object ----
  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const;

  /// Which hooks a type overrides: the loop only keeps overriders in its tick lists.
  /// kReports: any of the trigger and contact hooks, so the physics world skips the others.
  enum Hook : uint8_t { kFixedTick = 1, kTick = 2, kLateTick = 4, kReports = 8 };
  template <class T>
  static constexpr uint8_t hooksOf() {
    using Report = void (Component::*)(Collider&);
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::fixedTick), void (Component::*)()>) m |= kFixedTick;
    if constexpr (!std::is_same_v<decltype(&T::tick), void (Component::*)()>) m |= kTick;
    if constexpr (!std::is_same_v<decltype(&T::lateTick), void (Component::*)()>) m |= kLateTick;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), Report> ||
                  !std::is_same_v<decltype(&T::onTriggerStay), Report> ||
                  !std::is_same_v<decltype(&T::onTriggerExit), Report> ||
                  !std::is_same_v<decltype(&T::onCollisionEnter), Report> ||
                  !std::is_same_v<decltype(&T::onCollisionExit), Report>)
      m |= kReports;
    return m;
  }
  /// The type overrides a trigger or contact hook.
  bool hearsReports() const { return hooks_ & kReports; }

 private:
  friend class SceneObject;
  friend class World;

  template <class T>
  static void callThunk(Component* c, const MethodKey& k) {
    (static_cast<T*>(c)->*k.as<void (T::*)()>())();
  }
  void scheduleCall(const MethodKey& key, CallScheduler::Thunk thunk, float delay, float period);
  void cancelCall(const MethodKey& key);
  bool callPending(const MethodKey& key) const;

  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  ComponentTypeId typeId_ = 0;
  uint64_t seq_ = 0;       // creation order of the object, then attach order
  int order_ = 0;          // execution order of the type
  bool hadCalls_ = false;  // ever scheduled a call, so destruction skips the scan when not
  uint8_t hooks_ = 0;      // Hook mask
  bool enabled_ = true;
  bool created_ = false;  // onCreate has run
  bool live_ = false;     // onEnable has run without a matching onDisable
  bool started_ = false;  // onStart has run
  bool startQueued_ = false;
  bool destroying_ = false;
};

template <class T>
bool Component::is() const {
  if constexpr (std::is_same_v<T, Component>) {
    return true;
  } else {
    const ComponentTypeId want = componentTypeId<std::remove_cv_t<T>>();
    if (typeId_ == want) return true;
    if constexpr (std::is_final_v<T>) {
      if (typeId_ != 0) return false;
    }
    return component_type_detail::derives(typeId_, want, &component_type_detail::probe<T>, this);
  }
}

}  // namespace tp
