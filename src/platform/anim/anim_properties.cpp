/*
 * Keeps one program-wide table from property names to accessors and ties an entry to a concrete
 * object. A caller looks a name up with find, hands the binding to bindProperty with a root and a
 * child path, and keeps the resulting BoundProperty, which reads and writes through the binding as
 * long as its weak target lives.
 */
#include "platform/anim/anim_properties.h"

#include <fmt/format.h>

namespace tp {

int channelCount(AnimValueKind kind) {
  switch (kind) {
    case AnimValueKind::Float:
      return 1;
    case AnimValueKind::Vec3:
      return 3;
    case AnimValueKind::Color:
      return 4;
  }
  return 1;
}

static SceneObject& asObject(Anchored& a) {
  // Valid only for anchors that came from the self resolver below, which returns the SceneObject
  // itself.
  return static_cast<SceneObject&>(a);
}

// The table is built on the first call, so modules may bind in whatever order they register.
std::map<std::string, std::unique_ptr<AnimBinding>, std::less<>>& AnimProperties::table() {
  // The object's own transform is always animatable; components bind theirs when registered.
  static std::map<std::string, std::unique_ptr<AnimBinding>, std::less<>> t = [] {
    std::map<std::string, std::unique_ptr<AnimBinding>, std::less<>> m;
    auto self = [](SceneObject& o) -> Anchored* { return &o; };
    auto put = [&](AnimBinding b) {
      std::string key = b.name;
      m[key] = std::make_unique<AnimBinding>(std::move(b));
    };
    put({"position", AnimValueKind::Vec3, self,
         [](Anchored& a) { return Vec4(asObject(a).localPosition(), 0); },
         [](Anchored& a, const Vec4& v) { asObject(a).setLocalPosition(Vec3(v)); }});
    put({"scale", AnimValueKind::Vec3, self, [](Anchored& a) { return Vec4(asObject(a).localScale(), 0); },
         [](Anchored& a, const Vec4& v) { asObject(a).setLocalScale(Vec3(v)); }});
    // Euler degrees, so a track can spin past 180 and blend component by component.
    put({"rotation", AnimValueKind::Vec3, self,
         [](Anchored& a) { return Vec4(asObject(a).localEulerAngles(), 0); },
         [](Anchored& a, const Vec4& v) { asObject(a).setLocalEulerAngles(Vec3(v)); }});
    return m;
  }();
  return t;
}

void AnimProperties::add(AnimBinding binding) {
  // The key is copied out before binding is moved from.
  std::string key = binding.name;
  auto& t = table();
  if (auto it = t.find(key); it != t.end())
    *it->second = std::move(binding);  // keep the address: bound tracks point at it
  else
    t[key] = std::make_unique<AnimBinding>(std::move(binding));
}

const AnimBinding* AnimProperties::find(std::string_view name) {
  auto& t = table();
  auto it = t.find(name);
  return it == t.end() ? nullptr : it->second.get();
}

std::string AnimProperties::names() {
  std::string s;
  for (auto& [name, b] : table()) s += (s.empty() ? "" : ", ") + name;
  return s;
}

// On false, out keeps its earlier value, so a default set by the caller survives.
bool BoundProperty::read(Vec4& out) const {
  Anchored* t = target.get();
  if (!t) return false;
  out = binding->get(*t);
  return true;
}

void BoundProperty::write(const Vec4& v) const {
  if (Anchored* t = target.get()) binding->set(*t, v);
}

// Fills out only on success. It stores the address of binding, so the binding must outlive out;
// table entries keep their address even when a name is bound again.
bool bindProperty(SceneObject& root, std::string_view path, const AnimBinding& binding, BoundProperty& out,
                  std::string* why) {
  SceneObject* o = path.empty() ? &root : root.find(path);
  if (!o) {
    if (why) *why = fmt::format("\"{}\" has no child \"{}\"", root.name(), path);
    return false;
  }
  Anchored* t = binding.resolve(*o);
  if (!t) {
    // The text before the dot names the component: for "Image.fillAmount" the message says there
    // is no Image component.
    const auto dot = binding.name.find('.');
    if (why)
      *why = fmt::format("\"{}\" has no {} component", o->name(),
                         dot == std::string::npos ? binding.name : binding.name.substr(0, dot));
    return false;
  }
  out.binding = &binding;
  out.target.reset(t);
  return true;
}

}  // namespace tp
