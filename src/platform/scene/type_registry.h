#pragma once
// The type registry knows every component type by name: how to make one, its execution order, its
// authored fields (name -> member, read from JSON) and its named methods (what buttons, triggers and
// animation events may call, with no argument or one). Each component describes itself in one place:
//
//   static void describe(Schema<Aquarium>& s) {
//     s.field("DepleteRate", &Aquarium::DepleteRate);
//     s.method("Open", &Aquarium::Open);
//   }
//
// and each module registers its types in one function (registerPhysicsTypes(TypeRegistry&), ...).

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "platform/scene/component.h"
#include "platform/scene/json_read.h"
#include "platform/scene/scene_object.h"

namespace tp {

/// The values a numeric field accepts, declared in its describe(): a value outside is refused at
/// load (and by `scene check`) with the file, the JSON path and this range. Lists, vectors and
/// curves have each of their numbers checked.
struct FieldRange {
  double lo = -std::numeric_limits<double>::infinity();
  double hi = std::numeric_limits<double>::infinity();
  bool loOpen = false;  ///< lo itself is refused (durations "> 0")
  bool whole = false;   ///< the field holds whole numbers: say so in the message

  bool contains(double v) const { return (loOpen ? v > lo : v >= lo) && v <= hi; }
  /// "a number > 0", "a whole number from 0 to 1000", ...
  std::string text() const;
};

struct FieldInfo {
  std::string name;
  std::function<void(void* target, const Json& value, LoadContext& ctx)> read;
  std::optional<FieldRange> range;
  /// Checks the field's value after a read against a range; null for a field with no numbers.
  std::function<void(void* target, const FieldRange& range, LoadContext& ctx)> checkRange;
  bool whole = false;  ///< its numbers are integers
  /// A scene must give it: a component built in a scene without it, from its own description or
  /// from a template instance and its overrides, is refused at load.
  bool required = false;
};

/// Refuses (through ctx) a number of `v` outside `r`; each element of a list, vector or curve is
/// named by its own path.
template <class V>
void checkInRange(const V& v, const FieldRange& r, LoadContext& ctx) {
  auto one = [&](double x) {
    if (!r.contains(x)) ctx.fail(fmt::format("expected {}, got {}", r.text(), x));
  };
  if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) {
    one(static_cast<double>(v));
  } else if constexpr (std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> || std::is_same_v<V, Vec4>) {
    for (int i = 0; i < V::length(); ++i) {
      PathGuard g(ctx, static_cast<size_t>(i));
      one(v[i]);
    }
  } else if constexpr (std::is_same_v<V, Curve>) {
    for (size_t i = 0; i < v.keys().size(); ++i) {
      PathGuard g(ctx, i);
      PathGuard value(ctx, size_t{1});
      one(v.keys()[i].value);
    }
  } else if constexpr (requires {
                         v.size();
                         v[0];
                         typename V::value_type;
                       }) {
    for (size_t i = 0; i < v.size(); ++i) {
      PathGuard g(ctx, i);
      checkInRange(v[i], r, ctx);
    }
  } else {
    static_assert(sizeof(V) == 0, "a range applies to numbers, vectors, curves and lists of them");
  }
}

template <class V>
inline constexpr bool kHasRange =
    (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) || std::is_same_v<V, Vec2> ||
    std::is_same_v<V, Vec3> || std::is_same_v<V, Vec4> || std::is_same_v<V, Curve>;
template <class V>
inline constexpr bool kHasRange<std::vector<V>> = kHasRange<V>;
template <class V>
inline constexpr bool kWhole = std::is_integral_v<V>;
template <class V>
inline constexpr bool kWhole<std::vector<V>> = kWhole<V>;

enum class ArgKind { None, Int, Float, Bool, Text, Collider };
using MethodArg = std::variant<std::monostate, int, float, bool, std::string, Collider*>;

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const MethodArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  ComponentTypeId id = 0;  ///< componentTypeId of the type
  std::function<std::unique_ptr<Component>()> create;
  int order = 0;
  uint8_t hooks = 0;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<const TypeInfo*> bases;  ///< registered base types whose fields and methods also apply
  /// Checks made once every field of a component has been read (values that must agree with each
  /// other); each throws LoadError through the context, which points at the component.
  std::vector<std::function<void(const Component&, LoadContext&)>> checks;

  /// Runs this type's checks and its bases' on `c`.
  void check(const Component& c, LoadContext& ctx) const;
  bool hasChecks() const;

  const FieldInfo* field(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const;
  bool isA(const TypeInfo* other) const;
  /// This type is called `typeName` or has a registered base of that name (a variant answers to
  /// the name of the type it varies).
  bool isA(std::string_view typeName) const;
};

/// Fields of a component or of a plain authored struct.
template <class T>
class Fields {
 public:
  explicit Fields(std::vector<FieldInfo>& out) : out_(out) {}

  template <class M>
  Fields& field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](void* t, const Json& j, LoadContext& ctx) { readJson(j, self(t)->*member, ctx); };
    f.whole = kWhole<M>;
    if constexpr (kHasRange<M>)
      f.checkRange = [member](void* t, const FieldRange& r, LoadContext& ctx) {
        checkInRange(self(t)->*member, r, ctx);
      };
    out_.push_back(std::move(f));
    return *this;
  }

  /// The range of the field declared just before: s.field("Price", &Shop::Price).min(0).
  Fields& range(FieldRange r) {
    FieldInfo& f = out_.back();
    if (!f.checkRange) throw std::logic_error("field " + f.name + " holds no numbers to give a range");
    f.range = r;
    f.read = [read = std::move(f.read), check = f.checkRange, r](void* t, const Json& j, LoadContext& ctx) {
      read(t, j, ctx);
      check(t, r, ctx);
    };
    return *this;
  }
  /// The field declared just before has no usable default: s.field("Target", &CashArea::Target).required().
  /// A template may leave it for each instance to set.
  Fields& required() {
    out_.back().required = true;
    return *this;
  }
  /// At least `lo` (prices, counts, delays that may be 0).
  Fields& min(double lo) { return range({.lo = lo, .whole = isWhole()}); }
  /// Above `lo` (durations, sizes, speeds that must not be 0).
  Fields& above(double lo) { return range({.lo = lo, .loOpen = true, .whole = isWhole()}); }
  /// From `lo` to `hi`, both included.
  Fields& between(double lo, double hi) { return range({.lo = lo, .hi = hi, .whole = isWhole()}); }
  /// Above `lo` and at most `hi`.
  Fields& aboveAtMost(double lo, double hi) {
    return range({.lo = lo, .hi = hi, .loOpen = true, .whole = isWhole()});
  }
  /// A field with its own reader, for values that need work (a setter, a conversion).
  Fields& custom(std::string name, std::function<void(T&, const Json&, LoadContext&)> read) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [read = std::move(read)](void* t, const Json& j, LoadContext& ctx) { read(*self(t), j, ctx); };
    out_.push_back(std::move(f));
    return *this;
  }

  bool isWhole() const { return !out_.empty() && out_.back().whole; }

  /// Components are handed over as Component*, so base-type fields land on the right subobject.
  static T* self(void* t) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(static_cast<Component*>(t));
    else
      return static_cast<T*>(t);
  }

 private:
  std::vector<FieldInfo>& out_;
};

template <class T>
class Schema : public Fields<T> {
 public:
  explicit Schema(TypeInfo& info) : Fields<T>(info.fields), info_(info) {}

  /// Lower runs earlier; managers that publish an Instance use negative orders.
  Schema& order(int o) {
    info_.order = o;
    return *this;
  }
  template <class Base>
  Schema& base();  ///< inherits the fields and methods a registered base type describes
  /// A check over the whole component once all its fields are read, scene overrides included;
  /// it reports bad data with ctx.fail (the message gets the file and the component's JSON path).
  Schema& check(std::function<void(const T&, LoadContext&)> fn) {
    info_.checks.push_back(
        [fn = std::move(fn)](const Component& c, LoadContext& ctx) { fn(static_cast<const T&>(c), ctx); });
    return *this;
  }

  Schema& method(std::string name, void (T::*m)()) {
    info_.methods.push_back(
        {std::move(name), ArgKind::None, [m](Component& c, const MethodArg&) { (static_cast<T&>(c).*m)(); }});
    return *this;
  }
  Schema& method(std::string name, void (T::*m)(int)) { return add(std::move(name), ArgKind::Int, m); }
  Schema& method(std::string name, void (T::*m)(float)) { return add(std::move(name), ArgKind::Float, m); }
  Schema& method(std::string name, void (T::*m)(bool)) { return add(std::move(name), ArgKind::Bool, m); }
  Schema& method(std::string name, void (T::*m)(std::string)) {
    return add(std::move(name), ArgKind::Text, m);
  }
  Schema& method(std::string name, void (T::*m)(Collider&)) {
    info_.methods.push_back({std::move(name), ArgKind::Collider, [m](Component& c, const MethodArg& a) {
                               if (auto* col = std::get_if<Collider*>(&a); col && *col)
                                 (static_cast<T&>(c).*m)(**col);
                             }});
    return *this;
  }

 private:
  template <class A>
  Schema& add(std::string name, ArgKind kind, void (T::*m)(A)) {
    info_.methods.push_back({std::move(name), kind, [m](Component& c, const MethodArg& a) {
                               if (auto* v = std::get_if<A>(&a))
                                 (static_cast<T&>(c).*m)(*v);
                               else
                                 (static_cast<T&>(c).*m)(A{});
                             }});
    return *this;
  }
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  /// The registry the game uses; tests may make their own.
  static TypeRegistry& global();

  /// Registers T under `name`, calling T::describe(Schema<T>&) when T has one. Registering the
  /// same type twice returns the first registration.
  template <class T>
  TypeInfo& add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    if (auto it = byType_.find(typeid(T)); it != byType_.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    info->id = componentTypeId<T>();
    info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info->hooks = Component::hooksOf<T>();
    TypeInfo& ref = *info;
    byName_[ref.name] = &ref;
    byType_[ref.type] = &ref;
    types_.push_back(std::move(info));
    if constexpr (requires(Schema<T> & s) { T::describe(s); }) {
      Schema<T> s(ref);
      T::describe(s);
    }
    return ref;
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  template <class T>
  const TypeInfo* find() const {
    return find(typeid(T));
  }
  const std::vector<std::unique_ptr<TypeInfo>>& all() const { return types_; }

  /// Calls a named method on a component; false when the type has no such method.
  static bool call(Component& c, std::string_view method, const MethodArg& arg = {});

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class T>
template <class Base>
Schema<T>& Schema<T>::base() {
  static_assert(std::is_base_of_v<Base, T>);
  if (const TypeInfo* b = TypeRegistry::global().find<Base>()) info_.bases.push_back(b);
  return *this;
}

/// The registration of T in the global registry, or null for an unregistered type.
template <class T>
const TypeInfo* typeInfoOf() {
  return TypeRegistry::global().find<T>();
}
template <class T>
int orderOf() {
  const TypeInfo* t = typeInfoOf<T>();
  return t ? t->order : 0;
}

template <class T>
T* pickComponent(SceneObject& o, std::string_view typeName) {
  if (typeName.empty()) return o.getComponent<T>();
  for (auto& c : o.components())
    if (c->type() && c->type()->name == typeName)
      if (auto* t = c->template as<T>()) return t;
  // "@Tank:Aquarium" also finds an Aquarium_Tutorial: a variant answers to its base's name.
  for (auto& c : o.components())
    if (c->type() && c->type()->isA(typeName))
      if (auto* t = c->template as<T>()) return t;
  return nullptr;
}

/// Plain structs that describe their fields read from JSON objects.
template <class T>
    struct JsonRead < T,
    std::enable_if_t < std::is_class_v<T>&& requires(Fields<T>& f) {
  T::describe(f);
} >> {static const std::vector<FieldInfo> & fields(){static const std::vector<FieldInfo> list = [] {
        std::vector<FieldInfo> out;
        Fields<T> f(out);
        T::describe(f);
        return out;
      }();
return list;
}  // namespace tp
static void read(const Json& j, T& out, LoadContext& ctx) {
  if (!j.is_object()) ctx.expected("an object", j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    PathGuard g(ctx, it.key());
    const FieldInfo* f = nullptr;
    for (auto& fi : fields())
      if (fi.name == it.key()) f = &fi;
    if (!f) ctx.fail("unknown field \"" + it.key() + "\"");
    f->read(&out, it.value(), ctx);
  }
}
}
;

}  // namespace tp
