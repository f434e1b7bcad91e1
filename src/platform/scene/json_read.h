#pragma once
// Reading authored values out of JSON into typed fields. Each supported type has a JsonRead
// specialisation; a mismatch throws LoadError through the context with the JSON path and what was
// expected. Supported: bools, integers, floats, texts, enums by name (EnumNames<E>) or number,
// Vec2/3/4, Quat (Euler degrees), Color, Curve, std::vector<T>, Ref<SceneObject>, Ref<Component
// type>, TemplateRef, AssetRef, LayerMask, and plain structs that describe their fields.

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/scene/asset_refs.h"
#include "platform/scene/color.h"
#include "platform/scene/curve.h"
#include "platform/scene/handle.h"
#include "platform/scene/load_context.h"
#include "platform/scene/math.h"

namespace tp {

class SceneObject;
class Component;

/// Specialise for an enum to read it by name:
///   template <> struct EnumNames<Mode> { static const std::vector<std::pair<std::string, Mode>>& entries();
///   };
template <class E>
struct EnumNames;

template <class T, class = void>
struct JsonRead;  // no conversion for this type: add a specialisation

/// The component of type T (or the one named `typeName` when given) on `o`; defined with the registry.
template <class T>
T* pickComponent(SceneObject& o, std::string_view typeName);

template <class T>
void readJson(const Json& j, T& out, LoadContext& ctx) {
  JsonRead<T>::read(j, out, ctx);
}

template <>
struct JsonRead<bool> {
  static void read(const Json& j, bool& out, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.expected("true or false", j);
    out = j.get<bool>();
  }
};

template <class T>
struct JsonRead<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void read(const Json& j, T& out, LoadContext& ctx) {
    if (j.is_number_unsigned()) {  // kept apart: above 2^63 it would wrap to a negative long long
      const auto u = j.get<unsigned long long>();
      if (u > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
        ctx.expected("an integer in range", j);
      out = static_cast<T>(u);
      return;
    }
    if (j.is_number_integer()) {
      const auto v = j.get<long long>();
      if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
          (v > 0 && static_cast<unsigned long long>(v) > std::numeric_limits<T>::max()))
        ctx.expected("an integer in range", j);
      out = static_cast<T>(v);
      return;
    }
    if (j.is_number_float()) {  // 3.0 is fine, 3.5 is not
      const double d = j.get<double>();
      if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
          d <= static_cast<double>(std::numeric_limits<T>::max())) {
        out = static_cast<T>(d);
        return;
      }
    }
    ctx.expected("an integer", j);
  }
};

template <class T>
struct JsonRead<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void read(const Json& j, T& out, LoadContext& ctx) {
    if (!j.is_number()) ctx.expected("a number", j);
    const T v = j.get<T>();
    if (!std::isfinite(v)) ctx.expected("a number that fits a float", j);  // 1e300 is no float
    out = v;
  }
};

template <>
struct JsonRead<std::string> {
  static void read(const Json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) ctx.expected("a text", j);
    out = j.get<std::string>();
  }
};

/// "Box, Sphere, ..." (with numbers: "Box (0), Sphere (1), ...") for messages, cut at a few names.
template <class E>
std::string enumNameList(bool withNumbers) {
  std::string names;
  for (const auto& [n, v] : EnumNames<E>::entries()) {
    if (names.size() > 200) {
      names += ", ...";
      break;
    }
    names += (names.empty() ? "" : ", ") + n;
    if (withNumbers) names += fmt::format(" ({})", static_cast<long long>(v));
  }
  return names;
}

/// An enum is read by name or by number, and only as one of its named values: any other number
/// would index past the tables the code keeps per value.
template <class E>
struct JsonRead<E, std::enable_if_t<std::is_enum_v<E>>> {
  static_assert(
      requires { EnumNames<E>::entries(); }, "an enum read from JSON needs EnumNames<E>");
  static void read(const Json& j, E& out, LoadContext& ctx) {
    if (j.is_string()) {
      const auto& name = j.get_ref<const std::string&>();
      for (const auto& [n, v] : EnumNames<E>::entries())
        if (n == name) {
          out = v;
          return;
        }
      ctx.fail("unknown name " + describeJson(j) + "; expected one of " + enumNameList<E>(false));
    }
    if (j.is_number_integer() && !(j.is_number_unsigned() && j.get<unsigned long long>() > (1ull << 62))) {
      const long long n = j.get<long long>();
      for (const auto& [name, v] : EnumNames<E>::entries())
        if (static_cast<long long>(v) == n) {
          out = v;
          return;
        }
    }
    if (j.is_number()) ctx.expected("one of " + enumNameList<E>(true), j);
    ctx.expected("a name or a number", j);
  }
};

template <int N>
inline void readFloats(const Json& j, float* out, LoadContext& ctx, const char* what) {
  if (!j.is_array() || j.size() != N) ctx.expected(what, j);
  for (int i = 0; i < N; ++i) {  // a bad element is named by its own path, not by the list's
    PathGuard g(ctx, static_cast<size_t>(i));
    if (!j[i].is_number()) ctx.expected("a number", j[i]);
    out[i] = j[i].get<float>();
    if (!std::isfinite(out[i])) ctx.expected("a number that fits a float", j[i]);
  }
}

template <>
struct JsonRead<Vec2> {
  static void read(const Json& j, Vec2& out, LoadContext& ctx) { readFloats<2>(j, &out.x, ctx, "[x, y]"); }
};
template <>
struct JsonRead<Vec3> {
  static void read(const Json& j, Vec3& out, LoadContext& ctx) { readFloats<3>(j, &out.x, ctx, "[x, y, z]"); }
};
template <>
struct JsonRead<Vec4> {
  static void read(const Json& j, Vec4& out, LoadContext& ctx) {
    readFloats<4>(j, &out.x, ctx, "[x, y, z, w]");
  }
};
/// Rotations are written as Euler degrees [x, y, z].
template <>
struct JsonRead<Quat> {
  static void read(const Json& j, Quat& out, LoadContext& ctx) {
    Vec3 e;
    readFloats<3>(j, &e.x, ctx, "Euler degrees [x, y, z]");
    out = quatFromEuler(e);
  }
};

template <>
struct JsonRead<Color> {
  static void read(const Json& j, Color& out, LoadContext& ctx);
};
template <>
struct JsonRead<Curve> {
  static void read(const Json& j, Curve& out, LoadContext& ctx);
};
template <>
struct JsonRead<TemplateRef> {
  static void read(const Json& j, TemplateRef& out, LoadContext& ctx);
};
template <>
struct JsonRead<AssetRef> {
  static void read(const Json& j, AssetRef& out, LoadContext& ctx);
};
template <>
struct JsonRead<LayerMask> {
  static void read(const Json& j, LayerMask& out, LoadContext& ctx);
};

template <class T>
struct JsonRead<std::vector<T>> {
  static void read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
    if (!j.is_array()) ctx.expected("a list", j);
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      PathGuard g(ctx, i);
      readJson(j[i], out[i], ctx);
    }
  }
};

/// Resolves "@id/child" to an object, null for JSON null.
SceneObject* readObjectRef(const Json& j, LoadContext& ctx);
/// Resolves "@id/child:Type" (or "@id", taking the first component that fits) with `pick` choosing.
Component* readComponentRef(const Json& j, LoadContext& ctx, const char* typeName,
                            Component* (*pick)(SceneObject&, std::string_view typeName));

template <>
struct JsonRead<Ref<SceneObject>> {
  static void read(const Json& j, Ref<SceneObject>& out, LoadContext& ctx) { out = readObjectRef(j, ctx); }
};

template <class T>
struct JsonRead<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void read(const Json& j, Ref<T>& out, LoadContext& ctx) {
    Component* c = readComponentRef(j, ctx, typeid(T).name(), [](SceneObject& o, std::string_view name) {
      return static_cast<Component*>(pickComponent<T>(o, name));
    });
    out = dynamic_cast<T*>(c);
  }
};

}  // namespace tp
