#pragma once
// Customer: what every walking customer shares. A pooled character that walks with the NavAgent on
// its object to a point and calls back once on arrival, turns its body (Graphic) smoothly towards
// DesiredRot, and tells the body's animator whether it walks. A walker jammed among other
// customers (the crowd's avoidance can hold two of them nose to nose, or one against somebody
// standing on its spot) that gains less than kJamProgress metres on its path for kJamSeconds is
// set down at its destination, so a queue or a tank never waits on it for good. The kinds (buyers, watchers,
// special customers) decide where to go and what to do on arrival; the agent owns the position.
//
// Hand-out: Customer::Spawn (or a kind's Spawn) takes an instance from the template's pool and
// runs the virtual Create on it — this is how "Create on a template" is written here.
//
// Animation events: the body's animator reaches the customer through AnimEventManager on the
// body, which looks for a host registered as "Customer". The kinds register under their own names,
// so every customer template also carries a CustomerEventHost (registered as "Customer") on the
// root, which forwards "WatchFinished" to the customer kind next to it.

#include <functional>

#include "core/pooled_object.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Animator;
class NavAgent;

class Customer : public PooledObject {
 public:
  // ---- authored ----
  Ref<SceneObject> Graphic;  ///< the visible body; it is turned, the whole object is moved
  float RotationSpeed = 8;   ///< turning rate factor, 1/s (nlerp factor per second, clamped to 1 per frame)

  // ---- run-time ----
  Quat DesiredRot{1, 0, 0, 0};          ///< local rotation Graphic turns towards
  bool IsMoving = false;                ///< a destination is set and not yet reached
  Ref<NavAgent> Agent;                  ///< on the same object, found at ObjectInitiated
  Ref<Animator> Anim;                   ///< on Graphic, found at ObjectInitiated; may be absent
  std::function<void()> ReackCallBack;  ///< called once on arrival

  /// Animator parameter names and the carrying layer.
  static constexpr const char* kIsRunning = "IsRunning";
  static constexpr int kCarryLayer = 1;
  /// Squared agent speed (m²/s²) above which the body plays its walk.
  static constexpr float kRunningSpeedSq = 0.1f;
  /// A walk that gains less than kJamProgress metres in kJamSeconds is jammed (see above).
  static constexpr float kJamSeconds = 8.0f;
  static constexpr float kJamProgress = 0.5f;

  /// An instance of `tpl` taken from its pool at `Pos`, with the kind's Create run on it. Null
  /// when the template is missing or holds no Customer (the pool or this says why).
  static Customer* Spawn(const TemplateRef& tpl, const Vec3& Pos, const TemplateRef& CashTemplate,
                         bool LookOnce, bool Persistant);

  /// Run on a fresh hand-out (Spawn does it): places this instance at `Pos` (the agent too),
  /// drops the carrying layer, forgets any earlier walk, returns this. The other arguments are
  /// the kinds'.
  virtual Customer* Create(const Vec3& Pos, const TemplateRef& CashTemplate, bool LookOnce, bool Persistant);
  /// Walks to `destination`; `ReachCallBack` (may be empty) is called once on arrival and may set
  /// a new destination. Replaces an earlier walk and its callback.
  void SetDestination(const Vec3& destination, std::function<void()> ReachCallBack);
  /// The local rotation the body turns to.
  void SetDesiredRot(const Quat& q);
  /// The body's watch animation has run its time; each kind decides what comes next.
  virtual void WatchFinished() = 0;

  void ObjectInitiated() override;
  void tick() override;

  /// Registers the authored "Graphic" and "RotationSpeed" (and the pool size) on a kind's schema.
  template <class T>
  static void describeBase(Schema<T>& s) {
    s.template base<PooledObject>();
    s.field("Graphic", static_cast<Ref<SceneObject> T::*>(&Customer::Graphic));
    s.field("RotationSpeed", static_cast<float T::*>(&Customer::RotationSpeed));
    s.method("WatchFinished", static_cast<void (T::*)()>(&Customer::WatchFinished));
  }

 protected:
  /// Sets the weight of the carrying layer (no animator: nothing).
  void SetCarryWeight(float w);
  /// Sets the animator's "IsRunning" (no animator: nothing).
  void SetRunning(bool running);
  /// Starts one of the body's two watch animations ("Watch" trigger, "WatchNum" 0 or 1, drawn from
  /// the game's random stream); their end calls WatchFinished through the animation's event. False,
  /// with nothing drawn, when the body has no watch animation: the kind then times the look itself.
  bool PlayWatch();

 private:
  void watchForJam(NavAgent& agent);

  bool hasRunning_ = false;  // the controller has "IsRunning"
  float jamBest_ = 0;        // metres left at the walk's best progress since it last gained kJamProgress
  float jamTime_ = 0;        // seconds since then
};

/// The "Customer" that AnimEventManager on a customer body looks for: forwards WatchFinished to
/// the customer kind on the same object. Holds no state.
class CustomerEventHost : public Component {
 public:
  static void describe(Schema<CustomerEventHost>& s) {
    s.method("WatchFinished", &CustomerEventHost::WatchFinished);
  }
  void WatchFinished();
};

}  // namespace tp
