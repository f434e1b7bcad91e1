/*
 * Holds the registry of state behaviour types, builds instances from their authored JSON, and
 * implements EventCall, which calls a method and sets a trigger from a state's clock.
 */
#include "platform/anim/state_behaviour.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/anim/animator.h"
#include "platform/anim/clip.h"

namespace tp {

// A function-local static is built on first use, so types can register during static
// initialization in any order.
std::map<std::string, std::unique_ptr<StateBehaviourType>, std::less<>>& StateBehaviours::table() {
  static std::map<std::string, std::unique_ptr<StateBehaviourType>, std::less<>> t;
  return t;
}

const StateBehaviourType* StateBehaviours::find(std::string_view name) {
  auto& t = table();
  auto it = t.find(name);
  return it == t.end() ? nullptr : it->second.get();
}

std::string StateBehaviours::names() {
  std::string s;
  for (auto& [n, t] : table()) s += (s.empty() ? "" : ", ") + n;
  return s;
}

std::unique_ptr<StateBehaviour> StateBehaviours::make(const StateBehaviourType& type, const Json& spec,
                                                      LoadContext& ctx) {
  auto b = type.create();
  void* self = type.self(*b);
  for (auto it = spec.begin(); it != spec.end(); ++it) {
    if (it.key() == "type") continue;
    PathGuard g(ctx, it.key());
    const FieldInfo* f = nullptr;
    for (auto& fi : type.fields)
      if (fi.name == it.key()) f = &fi;
    // fail() has to throw, because f is dereferenced right after it.
    if (!f) ctx.fail(fmt::format("state behaviour \"{}\" has no field \"{}\"", type.name, it.key()));
    f->read(self, it.value(), ctx);
  }
  return b;
}

void EventCall::onStateEnter(Animator& a) {
  fired_ = false;
  start_ = 0;
  if (!Repeat && Duration <= 0) fire(a);
}

void EventCall::onStateUpdate(Animator& a) {
  const float t = a.stateTime(layer());
  if (Repeat) {
    if (t - start_ >= Duration) {
      // The next interval counts from this frame, not from the ideal moment: with Duration 2, a
      // call at 2.1 is followed by one at 4.1 or later.
      start_ = t;
      fire(a);
    }
    return;
  }
  if (!fired_ && t >= Duration) fire(a);
}

void EventCall::fire(Animator& a) {
  // Set even when no method matches, so without Repeat the warning comes once per visit. The
  // trigger below is set either way.
  fired_ = true;
  if (!Method.empty()) {
    ClipEvent e{0, Method, {}};
    if (!callClipEvent(e, a.object()))
      spdlog::warn("EventCall in state \"{}\" of \"{}\": no component of \"{}\" has a method \"{}\"",
                   a.currentState(layer()), a.controller, a.object().name(), Method);
  }
  if (!TriggerName.empty()) a.setTrigger(TriggerName);
}

}  // namespace tp
