/*
 * Turns JSON from the animation files into checked values and registers the checks for those
 * files. The readers report through the LoadContext, while each data check loads the document into
 * a throwaway library and returns only its first problem, or an empty text when there is none.
 */
#include "platform/anim/anim_parse.h"

#include <fmt/format.h>

#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/clip.h"
#include "platform/scene/assets.h"

namespace tp {

void requireObject(const Json& j, LoadContext& ctx, std::initializer_list<std::string_view> allowed) {
  if (!j.is_object()) ctx.expected("an object", j);
  // An empty object passes, since the loop looks only for fields that are not allowed.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (auto a : allowed) ok = ok || a == it.key();
    if (ok) continue;
    std::string names;
    for (auto a : allowed) names += fmt::format("{}\"{}\"", names.empty() ? "" : ", ", a);
    PathGuard g(ctx, it.key());
    ctx.fail(fmt::format("unknown field \"{}\"; expected one of {}", it.key(), names));
  }
}

MethodArg readArg(const Json& j, LoadContext& ctx) {
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number_integer() || j.is_number_unsigned()) return static_cast<int>(j.get<long long>());
  if (j.is_number_float()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  ctx.expected("an int, a float, a bool or a text", j);
}

MethodArg convertArg(const MethodArg& a, ArgKind to) {
  if (to == ArgKind::Float)
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  if (to == ArgKind::Int)
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
  return a;
}

// The check reports the first problem without the file name: `scene check` adds it.
static std::string firstProblem(const std::vector<std::string>& problems) {
  if (problems.empty()) return {};
  const std::string& p = problems.front();
  constexpr std::string_view prefix = "<check>: ";
  return p.starts_with(prefix) ? p.substr(prefix.size()) : p;
}

void registerAnimDataChecks() {
  static bool done = false;
  if (done) return;
  done = true;
  Assets::registerDataCheck("clips", [](const Json& doc) {
    std::vector<std::string> problems;
    ClipLibrary lib;
    lib.load(doc, "<check>", problems);
    return firstProblem(problems);
  });
  Assets::registerDataCheck("animators", [](const Json& doc) {
    std::vector<std::string> problems;
    ControllerLibrary lib;
    // No clip library is passed here, unlike in AnimSystem, which loads the clips first.
    lib.load(doc, "<check>", nullptr, problems);
    return firstProblem(problems);
  });
}

}  // namespace tp
