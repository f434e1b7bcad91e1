#pragma once
// State behaviours: small scripts attached to animator states in animators.json
// ("behaviours": [{"type": "EventCall", "Duration": 2.0, "Method": "Finish"}]). Each Animator makes
// its own instances when it binds its controller, so a behaviour may keep per-visit state.
//
// Hook order on one layer: onStateEnter when the state becomes current; onStateUpdate once per frame
// the layer stays in it (after its time advanced); onStateExit when the layer leaves it, always
// before the next state's onStateEnter. A blend-out does not update the state it leaves.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/type_registry.h"

namespace tp {

class Animator;

class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void onStateEnter(Animator&) {}
  virtual void onStateUpdate(Animator&) {}
  virtual void onStateExit(Animator&) {}

  /// The animator layer whose state this behaviour belongs to.
  int layer() const { return layer_; }

 private:
  friend class Animator;
  int layer_ = 0;
};

struct StateBehaviourType {
  std::string name;
  std::function<std::unique_ptr<StateBehaviour>()> create;
  std::vector<FieldInfo> fields;
  std::function<void*(StateBehaviour&)> self;  ///< the concrete object, as the field readers expect it
};

class StateBehaviours {
 public:
  /// Registers T under `name`, with the fields of `static void describe(Fields<T>&)` when T has one.
  /// Registering a name again keeps the first registration.
  template <class T>
  static void add(std::string name) {
    static_assert(std::is_base_of_v<StateBehaviour, T>);
    auto& t = table();
    if (t.count(name)) return;
    auto info = std::make_unique<StateBehaviourType>();
    info->name = name;
    info->create = [] { return std::unique_ptr<StateBehaviour>(std::make_unique<T>()); };
    info->self = [](StateBehaviour& b) -> void* { return &static_cast<T&>(b); };
    if constexpr (requires(Fields<T> & f) { T::describe(f); }) {
      Fields<T> f(info->fields);
      T::describe(f);
    }
    t[std::move(name)] = std::move(info);
  }

  static const StateBehaviourType* find(std::string_view name);
  static std::string names();
  /// A new behaviour with the authored fields of `spec` (every member but "type"); throws LoadError.
  static std::unique_ptr<StateBehaviour> make(const StateBehaviourType& type, const Json& spec,
                                              LoadContext& ctx);

 private:
  static std::map<std::string, std::unique_ptr<StateBehaviourType>, std::less<>>& table();
};

/// Calls `Method` on the animated object's components once per visit, `Duration` seconds of state
/// time after the state was entered (at once when 0), then sets the trigger `TriggerName` if one is
/// named. With `Repeat` it calls again every `Duration` seconds while the state stays current; the
/// first call then comes on an update, never on entry (Duration 0: the first update, and every one
/// after it).
class EventCall : public StateBehaviour {
 public:
  float Duration = 0;       ///< seconds of state time; 0 calls on enter (on the first update with Repeat)
  std::string Method;       ///< a registered method of a component on the animator's object; "" none
  std::string TriggerName;  ///< an animator trigger set after each call; "" none
  bool Repeat = false;      ///< call every Duration seconds while in the state, not once per visit

  static void describe(Fields<EventCall>& f) {
    f.field("Duration", &EventCall::Duration);
    f.field("Method", &EventCall::Method);
    f.field("TriggerName", &EventCall::TriggerName);
    f.field("Repeat", &EventCall::Repeat);
  }
  void onStateEnter(Animator& a) override;
  void onStateUpdate(Animator& a) override;

 private:
  void fire(Animator& a);
  bool fired_ = false;
  float start_ = 0;  // state time of the last call (Repeat)
};

}  // namespace tp
