/*
 * Turns parsed JSON into colours, curves, layer masks and references to templates, data assets,
 * objects and components. A mismatch goes to the context's fail or expected, which throw, so the
 * code after such a call relies on the check having passed. Template, asset and layer names are
 * looked up through ctx.assets(), which can be null, while object and component references go
 * through ctx.resolveObject. List readers hold a PathGuard so that an error names the faulty
 * element.
 */
#include "platform/scene/json_read.h"

#include <fmt/format.h>

#include "platform/scene/assets.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace tp {

void JsonRead<Color>::read(const Json& j, Color& out, LoadContext& ctx) {
  if (j.is_string()) {
    // A string that does not parse falls through to the same error as a value of the wrong type.
    if (auto c = Color::parseHex(j.get_ref<const std::string&>())) {
      out = *c;
      return;
    }
  } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha starts at 1, so [1, 0.5, 0] reads as the opaque colour (1, 0.5, 0, 1).
    float ch[4] = {1, 1, 1, 1};
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number())
        ok = false;
      else
        ch[i] = j[i].get<float>();
      // Channels are fractions, so a list such as [255, 128, 0] is refused rather than clamped.
      if (ok && (ch[i] < 0 || ch[i] > 1)) ok = false;
    }
    if (ok) {
      out = {ch[0], ch[1], ch[2], ch[3]};
      return;
    }
  }
  ctx.expected("a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0-1", j);
}

void JsonRead<Curve>::read(const Json& j, Curve& out, LoadContext& ctx) {
  if (j.is_number()) {  // a constant
    float v = 0;
    // Going through the float reader also refuses a constant too large for a float.
    readJson(j, v, ctx);
    out = Curve::constant(v);
    return;
  }
  if (!j.is_array()) ctx.expected("a curve: a list of keys [time, value] or [time, value, in, out]", j);
  std::vector<Curve::Key> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    // Pushes the key's index until the end of this pass, so an error in the third key has a path
    // ending in /2.
    PathGuard g(ctx, i);
    const Json& k = j[i];
    if (!k.is_array() || (k.size() != 2 && k.size() != 4))
      ctx.expected("a key [time, value] or [time, value, in, out]", k);
    // A key of two numbers leaves the last two at zero: [0.5, 2] becomes {0.5, 2, 0, 0}.
    float v[4] = {0, 0, 0, 0};
    for (size_t n = 0; n < k.size(); ++n) {
      if (!k[n].is_number()) ctx.expected("a key of numbers", k);
      v[n] = k[n].get<float>();
      if (!std::isfinite(v[n])) ctx.expected("a key of finite numbers", k);
    }
    keys.push_back({v[0], v[1], v[2], v[3]});
  }
  out = Curve(std::move(keys));
}

// The returned view points into the string held by j, so it is valid only while j lives unchanged;
// callers copy it into out.name. A bare prefix gives an empty name, which is left to the lookup to
// judge.
static std::string_view afterPrefix(const Json& j, std::string_view prefix, LoadContext& ctx,
                                    const char* what) {
  if (!j.is_string()) ctx.expected(what, j);
  std::string_view s = j.get_ref<const std::string&>();
  if (s.substr(0, prefix.size()) != prefix) ctx.expected(what, j);
  return s.substr(prefix.size());
}

void JsonRead<TemplateRef>::read(const Json& j, TemplateRef& out, LoadContext& ctx) {
  if (j.is_null()) {
    out = {};
    return;
  }
  const std::string_view name = afterPrefix(j, "template:", ctx, "\"template:Name\"");
  std::string error;
  // With no assets the lookup is skipped and error stays empty, so the message below falls back to
  // "unknown template". Otherwise the text the lookup put in error is preferred.
  const Template* t = ctx.assets() ? ctx.assets()->findTemplate(name, &error) : nullptr;
  if (!t) ctx.fail(error.empty() ? fmt::format("unknown template \"{}\"", name) : error);
  out.target = t;
  out.name = std::string(name);
}

void JsonRead<AssetRef>::read(const Json& j, AssetRef& out, LoadContext& ctx) {
  if (j.is_null()) {
    out = {};
    return;
  }
  const std::string_view name = afterPrefix(j, "asset:", ctx, "\"asset:Name\"");
  std::string error;
  const DataAsset* a = ctx.assets() ? ctx.assets()->findData(name, &error) : nullptr;
  // Throws before out is touched, so a failed lookup leaves the previous reference in place.
  if (!a) ctx.fail(error.empty() ? fmt::format("unknown data asset \"{}\"", name) : error);
  out.target = a;
  out.name = std::string(name);
}

void JsonRead<LayerMask>::read(const Json& j, LayerMask& out, LoadContext& ctx) {
  if (j.is_number_unsigned() || j.is_number_integer()) {  // the bits themselves: 2^32 must not wrap to 0
    if (j.is_number_integer() && !j.is_number_unsigned() && j.get<long long>() < 0)
      ctx.expected("a mask of 32 bits (0 to 4294967295)", j);
    // The range is tested on the 64-bit value, before the narrowing cast: 4294967296 would
    // otherwise become 0, a mask with no layers.
    if (j.get<unsigned long long>() > 0xFFFFFFFFull) ctx.expected("a mask of 32 bits (0 to 4294967295)", j);
    out.bits = static_cast<uint32_t>(j.get<unsigned long long>());
    return;
  }
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "Everything") {
      out = LayerMask::everything();
      return;
    }
    if (s == "Nothing") {
      out = LayerMask::nothing();
      return;
    }
  }
  if (j.is_array()) {
    // Names are OR-ed into an empty mask, so an empty list gives 0 and a repeated name changes
    // nothing. Layers 0 and 3 give 1 | 8 = 9.
    out.bits = 0;
    for (size_t i = 0; i < j.size(); ++i) {
      PathGuard g(ctx, i);
      if (!j[i].is_string()) ctx.expected("a layer name", j[i]);
      // Without assets every name counts as unknown, through the same -1 path.
      const int layer = ctx.assets() ? ctx.assets()->layer(j[i].get_ref<const std::string&>()) : -1;
      if (layer < 0)
        ctx.fail(fmt::format("unknown layer {} (layers are named in data/layers.json)", describeJson(j[i])));
      out.bits |= 1u << layer;
    }
    return;
  }
  ctx.expected("a list of layer names, \"Everything\", \"Nothing\" or a number", j);
}

SceneObject* readObjectRef(const Json& j, LoadContext& ctx) {
  if (j.is_null()) return nullptr;
  // The order of the tests matters: get_ref needs a string, and the first character may be read
  // only once the text is known not to be empty.
  if (!j.is_string() || j.get_ref<const std::string&>().empty() || j.get_ref<const std::string&>()[0] != '@')
    ctx.expected("an object reference \"@id\" or \"@id/child\"", j);
  const auto& s = j.get_ref<const std::string&>();
  // resolveObject gives ':' no meaning, so "@crab:Hinge" would be reported as a missing id instead
  // of a reference of the wrong kind.
  if (s.find(':') != std::string::npos) ctx.expected("an object reference without \":Type\"", j);
  return ctx.resolveObject(s);
}

Component* readComponentRef(const Json& j, LoadContext& ctx, const char*,
                            Component* (*pick)(SceneObject&, std::string_view)) {
  if (j.is_null()) return nullptr;
  if (!j.is_string() || j.get_ref<const std::string&>().empty() || j.get_ref<const std::string&>()[0] != '@')
    ctx.expected("a component reference \"@id:Type\"", j);
  const std::string& s = j.get_ref<const std::string&>();
  const size_t colon = s.find(':');
  // Without a colon, substr takes the whole text. "@crab/claw:Hinge" splits into "@crab/claw" and
  // "Hinge"; "@crab" and "@crab:" both leave the type empty, and pick then chooses by the expected
  // type alone.
  SceneObject* o = ctx.resolveObject(std::string_view(s).substr(0, colon));
  const std::string_view type =
      colon == std::string::npos ? std::string_view{} : std::string_view(s).substr(colon + 1);
  Component* c = pick(*o, type);
  if (!c)
    ctx.fail(fmt::format("object \"{}\" has no component {}", o->name(),
                         type.empty() ? std::string("of the expected type")
                                      : "\"" + std::string(type) + "\" of the expected type"));
  return c;
}

}  // namespace tp
