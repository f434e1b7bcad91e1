#include "economy/cash.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/item_type.h"
#include "core/money.h"
#include "core/particle_pool.h"
#include "economy/currency_manager.h"
#include "platform/scene/assets.h"
#include "platform/scene/world.h"
#include "platform/time/random.h"
#include "platform/time/time.h"

namespace tp {

namespace {

constexpr float kSamePointSq = 1e-10f;  // below this squared distance a note does not fly
constexpr int kDefaultValue = 10;       // Cash's own default, when a template does not set Value

// A field set on the Cash component of a template: its "set" overrides first, then its own
// components, then the template it is made from.
const Json* cashFieldInTemplate(const Json& spec, const char* field, int depth) {
  if (depth > 8 || !spec.is_object()) return nullptr;  // a template loop: give up
  if (auto set = spec.find("set"); set != spec.end() && set->is_object())
    if (auto c = set->find("Cash"); c != set->end() && c->is_object())
      if (auto f = c->find(field); f != c->end()) return &*f;
  if (auto comps = spec.find("components"); comps != spec.end() && comps->is_array())
    for (const Json& c : *comps) {
      auto type = c.find("type");
      if (type == c.end() || !type->is_string() || type->get_ref<const std::string&>() != "Cash") continue;
      if (auto f = c.find(field); f != c.end()) return &*f;
    }
  if (auto base = spec.find("template"); base != spec.end() && base->is_string())
    if (World* w = World::current())
      if (const Template* t = w->assets().findTemplate(base->get<std::string>()))
        return cashFieldInTemplate(t->spec, field, depth + 1);
  return nullptr;
}

// The rotation a template's root is authored with (Euler degrees), identity when unset.
Quat templateRotation(const TemplateRef& tpl) {
  if (!tpl.target) return Quat(1, 0, 0, 0);
  const Json& spec = tpl.target->spec;
  auto r = spec.find("rotation");
  if (r == spec.end() || !r->is_array() || r->size() != 3) return Quat(1, 0, 0, 0);
  Vec3 e(0);
  for (int i = 0; i < 3; ++i) e[i] = (*r)[i].is_number() ? (*r)[i].get<float>() : 0.0f;
  return quatFromEuler(e);
}

Vec3 bezier(const Vec3& a, const Vec3& m, const Vec3& b, float u) {
  const Vec3 p = glm::mix(a, m, u);
  const Vec3 q = glm::mix(m, b, u);
  return glm::mix(p, q, u);
}

Quat nlerp(const Quat& from, Quat to, float t) {
  if (glm::dot(from, to) < 0) to = -to;  // the short way round
  return glm::normalize(Quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                             from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}

}  // namespace

Cash::Cash() {
  initialPoolSize = 60;
  DropCurve = Curve::linear(0, 0, 1, 1);
}

Cash* Cash::Create(const TemplateRef& tpl, const Vec3& Pos, const Vec3& TargetPoint, int Value,
                   std::function<void(Cash&)> CallBack) {
  Cash* note = PooledObject::Get<Cash>(tpl, nullptr, Pos, templateRotation(tpl), true);
  if (!note) return nullptr;
  // A flight left over from the instance's last life is gone with its switch-off; make sure.
  note->stopRoutine(note->CurrentMove);
  note->callback_ = nullptr;
  note->Value = Value;
  const Vec3 d = TargetPoint - Pos;
  if (glm::dot(d, d) >= kSamePointSq) note->Goto(TargetPoint, std::move(CallBack));
  return note;
}

int Cash::TemplateValue(const TemplateRef& tpl) {
  if (!tpl.target) return 0;
  const Json* v = cashFieldInTemplate(tpl.target->spec, "Value", 0);
  if (!v) return kDefaultValue;
  if (!v->is_number_integer() || v->get<long long>() < 1) {
    spdlog::warn("template '{}' ({}): Cash Value {} is not a whole number of 1 or more; using {}",
                 tpl.target->name, tpl.target->file, v->dump(), kDefaultValue);
    return kDefaultValue;
  }
  return static_cast<int>(std::min<long long>(v->get<long long>(), 1 << 30));
}

void Cash::Goto(const Vec3& Target, std::function<void(Cash&)> Callback) {
  stopRoutine(CurrentMove);
  object().setRotation(quatFromEuler(Vec3(0, static_cast<float>(Random::range(0, 360)), 0)));
  callback_ = std::move(Callback);
  CurrentMove = startRoutine(Flight(Target));
}

TimedRoutine Cash::Flight(Vec3 TargetPoint) {
  SceneObject& o = object();
  const Quat startRot = o.rotation();
  const Quat targetRot = quatFromEuler(Vec3(0, Random::range(-8.0f, 8.0f), 0));
  TargetPoint += Vec3(0, Random::range(-0.05f, 0.05f), 0);  // notes never lie perfectly flat
  const Vec3 startPos = o.position();
  const Vec3 midPos = (startPos + TargetPoint) * 0.5f + Vec3(0, CurveAmount, 0);
  const float duration = TrasnferDuration;
  float time = 0;
  do {
    time = duration > 0 ? std::min(time + Time::delta, duration) : duration;
    const float p = duration > 0 ? time / duration : 1.0f;
    const float u = std::clamp(DropCurve.empty() ? p : DropCurve.evaluate(p), 0.0f, 1.0f);
    o.setPositionAndRotation(bezier(startPos, midPos, TargetPoint, u), nlerp(startRot, targetRot, p));
    co_await endOfFrame();
  } while (time < duration);
  // Resumed here at the end of the frame after the last step: the note has lain still for a frame.
  // Taken out first: the receiver may switch this note off, or hand it out again, from inside.
  auto cb = std::exchange(callback_, nullptr);
  if (cb) cb(*this);
}

void Cash::Collect() {
  stopRoutine(CurrentMove);
  callback_ = nullptr;
  const Vec3 pos = object().position();
  if (Collect_ps) ParticlePool::Play(Collect_ps, pos, 1, true);
  const int amount = moneyAsInt(scaleMoney(Value, CurrencyManager::MoneyMultiplier()));
  object().setActive(false);  // back to the pool
  if (CurrencyManager* m = CurrencyManager::Instance())
    m->CollectCurrency(ItemType::Cash, pos, amount, "Cashier");
  else
    spdlog::warn(
        "cash note '{}': collected {} with no CurrencyManager in the scene; add one to the HUD so "
        "collected cash is credited",
        object().name(), amount);
}

void Cash::onDisable() {
  callback_ = nullptr;  // whatever it held belongs to a flight that is over
  PooledObject::onDisable();
}

}  // namespace tp
