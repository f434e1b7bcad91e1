/*
 * Takes a tip from throw to payout. Both Create overloads draw an instance from the pool, fill in
 * its amount and source, and call launch, which runs throwTo with the collider off. Landing turns
 * the collider on, and a carrier's touch then pays through CurrencyManager and switches the object
 * off. The first-tip analytics flag is static, so all tips share it.
 */
#include "customers/tip.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "core/item_type.h"
#include "core/money.h"
#include "economy/currency_manager.h"
#include "economy/money_pop_up.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs_store.h"
#include "platform/time/time.h"
#include "services/services.h"

namespace tp {

namespace {

// Quadratic curve from a to c that is pulled towards b without reaching it: heights 1, 3 and 0 at
// s = 0.5 give 0.25 × 1 + 0.5 × 3 + 0.25 × 0 = 1.75.
Vec3 bezier(const Vec3& a, const Vec3& b, const Vec3& c, float s) {
  const float u = 1 - s;
  return u * u * a + 2 * u * s * b + s * s * c;
}

}  // namespace

void Tip::ObjectInitiated() {
  // The stored flag is read once per run, by the first tip initiated; later tips use the shared
  // value.
  if (!Checked) {
    SendEvent = Prefs::getInt(kEventKey, 1) == 1;
    Checked = true;
  }
  if (!col) col = object().getComponent<Collider>();
  if (!col)
    spdlog::warn(
        "Tip '{}': no pick-up collider; add a trigger collider to the tip's object (or set \"col\"), "
        "otherwise the tip can never be collected",
        object().name());
  if (Curve.keys().empty())
    spdlog::warn(
        "Tip '{}': \"Curve\" has no keys; the throw moves at an even pace. Author a 0..1 easing curve",
        object().name());
}

Tip* Tip::Create(const TemplateRef& tpl, const Vec3& Position, int Value, std::string_view EventName) {
  Tip* t = PooledObject::Get<Tip>(tpl, nullptr, Position, Quat(1, 0, 0, 0), true);
  if (!t) return nullptr;
  t->Value = Value;
  t->EventName = std::string(EventName);
  t->launch(Vec3(Position.x, 0, Position.z), kArcHeight);
  return t;
}

Tip* Tip::Create(const TemplateRef& tpl, const Vec3& Position, const Vec3& targetPos, int value,
                 std::string_view EventName) {
  Tip* t = PooledObject::Get<Tip>(tpl, nullptr, Position, Quat(1, 0, 0, 0), true);
  if (!t) return nullptr;
  t->Value = value;
  t->EventName = std::string(EventName);
  t->launch(targetPos, kTargetArcHeight);
  return t;
}

// A value of 15 at multiplier 1.5 makes 22.5 and pays 22.
int Tip::Payout(int value, float multiplier) {
  return moneyAsInt(scaleMoney(value, multiplier));
}

bool Tip::Collectable() const {
  return object().activeInHierarchy() && col && col->enabled() && !routineRunning(Throwing);
}

void Tip::launch(const Vec3& target, float arcHeight) {
  if (Collider* c = col.get()) c->setEnabled(false);
  stopRoutine(Throwing);  // a throw left from this instance's previous life
  Throwing = startRoutine(throwTo(target, arcHeight));
}

TimedRoutine Tip::throwTo(Vec3 target, float arcHeight) {
  const Vec3 start = object().position();
  const Vec3 middle(start.x, arcHeight, start.z);
  float t = 0;
  while (true) {
    // Capping t at the flight time makes the last step use f = 1 exactly, so an even throw ends on
    // the target however long the frame was. An authored curve must end at 1 to land there too.
    t = std::min(t + Time::delta, kFlightSeconds);
    const float f = t / kFlightSeconds;
    const float s = Curve.keys().empty() ? f : std::clamp(Curve.evaluate(f), 0.0f, 1.0f);
    object().setPosition(bezier(start, middle, target, s));
    co_await endOfFrame();
    // Tested after the wait, so the landed position lasts to the end of its frame before the
    // collider comes on.
    if (t >= kFlightSeconds) break;
  }
  if (Collider* c = col.get()) c->setEnabled(true);
}

void Tip::onTriggerEnter(Collider& other) {
  if (!other.compareTag("Carrier") || !Collectable()) return;
  const Vec3 pos = object().position();
  const int amount = Payout(Value, CurrencyManager::MoneyMultiplier());
  MoneyPopUp::Create(Popup_pref, pos + Vec3(0, kPopupHeight, 0), amount, {}, kPopupFadeDelay);
  // A tip collected at z of 0 or below leaves the event pending for a later one. Once sent, the
  // flag is cleared in memory and in the store.
  if (SendEvent && pos.z > 0) {
    Services::analytics().DesignEvent(kCollectEvent, 0);
    SendEvent = false;
    Prefs::setInt(kEventKey, 0);
  }
  if (CurrencyManager* m = CurrencyManager::Instance())
    m->CollectCurrency(ItemType::Cash, pos, amount, EventName);
  else
    spdlog::warn("Tip '{}': collected {} with no CurrencyManager in the scene; add one to the HUD",
                 object().name(), amount);
  stopRoutine(Throwing);
  // Being inactive makes Collectable false, so a second touch pays nothing. This also happens
  // without a CurrencyManager, when the amount is only logged.
  object().setActive(false);  // back to the pool
}

}  // namespace tp
