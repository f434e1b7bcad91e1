#include "platform/scene/load_context.h"

#include <fmt/format.h>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace tp {

Assets* LoadContext::assets() const { return world_ ? &world_->assets() : nullptr; }

std::string LoadContext::where() const {
  if (path_.empty()) return "/";
  std::string s;
  for (auto& p : path_) s += "/" + p;
  return s;
}

void LoadContext::fail(std::string_view message) const {
  throw LoadError(fmt::format("{}: {}: {}", file_, where(), message));
}

void LoadContext::expected(std::string_view what, const Json& got) const {
  fail(fmt::format("expected {}, got {}", what, describeJson(got)));
}

std::string describeJson(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return fmt::format("a list of {}", v.size());
    case Json::value_t::string: {
      std::string s = v.dump();
      if (s.size() > 60) s = s.substr(0, 57) + "...\"";
      return s;
    }
    default: return v.dump();
  }
}

SceneObject* LoadContext::resolveObject(std::string_view ref) const {
  std::string_view r = ref;
  if (!r.empty() && r[0] == '@') r.remove_prefix(1);
  const size_t slash = r.find('/');
  const std::string_view id = r.substr(0, slash);
  if (!scope_) fail(fmt::format("reference \"{}\" cannot be resolved here", ref));
  auto it = scope_->ids.find(id);
  if (it == scope_->ids.end()) fail(fmt::format("no object with id \"{}\" in this file", id));
  SceneObject* o = it->second;
  if (slash != std::string_view::npos) {
    const std::string_view rest = r.substr(slash + 1);
    SceneObject* child = o->find(rest);
    if (!child) fail(fmt::format("object \"{}\" has no child \"{}\"", id, rest));
    o = child;
  }
  return o;
}

}  // namespace tp
