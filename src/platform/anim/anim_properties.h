#pragma once
// What a clip track may animate, by name: "position", "scale" and "rotation" (local, Euler degrees)
// of an object, and component properties such as "CanvasGroup.alpha" that other modules own and bind
// here when they register their types. The registry only holds accessors; the components own the
// values. Every value travels as a Vec4 (a float in x, a Vec3 in xyz, a colour as rgba).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/color.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/scene_object.h"

namespace tp {

enum class AnimValueKind { Float, Vec3, Color };

/// How many of a Vec4's channels a kind uses (1, 3 or 4).
int channelCount(AnimValueKind kind);

struct AnimBinding {
  std::string name;  ///< "position", "Image.fillAmount", ...
  AnimValueKind kind = AnimValueKind::Float;
  /// The thing on `o` that holds the value (the object itself or one of its components); null if none.
  std::function<Anchored*(SceneObject& o)> resolve;
  std::function<Vec4(Anchored& target)> get;
  std::function<void(Anchored& target, const Vec4& value)> set;
};

class AnimProperties {
 public:
  /// A float property of component T. Binding a name again replaces the binding.
  template <class T>
  static void bindFloat(std::string name, std::function<void(T&, float)> set, std::function<float(T&)> get) {
    add({std::move(name), AnimValueKind::Float, resolver<T>(),
         [get = std::move(get)](Anchored& a) { return Vec4(get(static_cast<T&>(a)), 0, 0, 0); },
         [set = std::move(set)](Anchored& a, const Vec4& v) { set(static_cast<T&>(a), v.x); }});
  }
  template <class T>
  static void bindVec3(std::string name, std::function<void(T&, const Vec3&)> set,
                       std::function<Vec3(T&)> get) {
    add({std::move(name), AnimValueKind::Vec3, resolver<T>(),
         [get = std::move(get)](Anchored& a) { return Vec4(get(static_cast<T&>(a)), 0); },
         [set = std::move(set)](Anchored& a, const Vec4& v) { set(static_cast<T&>(a), Vec3(v)); }});
  }
  template <class T>
  static void bindColor(std::string name, std::function<void(T&, const Color&)> set,
                        std::function<Color(T&)> get) {
    add({std::move(name), AnimValueKind::Color, resolver<T>(),
         [get = std::move(get)](Anchored& a) {
           const Color c = get(static_cast<T&>(a));
           return Vec4(c.r, c.g, c.b, c.a);
         },
         [set = std::move(set)](Anchored& a, const Vec4& v) {
           set(static_cast<T&>(a), Color{v.x, v.y, v.z, v.w});
         }});
  }

  /// Null for a name nobody bound. The object properties are always there.
  static const AnimBinding* find(std::string_view name);
  /// "position, scale, rotation, CanvasGroup.alpha, ..." for messages.
  static std::string names();

 private:
  template <class T>
  static std::function<Anchored*(SceneObject&)> resolver() {
    return [](SceneObject& o) -> Anchored* { return o.getComponent<T>(); };
  }
  static void add(AnimBinding binding);
  static std::map<std::string, std::unique_ptr<AnimBinding>, std::less<>>& table();
};

/// A binding resolved on one object: what a track writes to, checked by weak handle every time.
struct BoundProperty {
  const AnimBinding* binding = nullptr;
  Ref<Anchored> target;

  bool sameAs(const BoundProperty& o) const { return binding == o.binding && target.get() == o.target.get(); }
  /// False when the target is gone.
  bool read(Vec4& out) const;
  void write(const Vec4& v) const;
};

/// Resolves `path` ("" for the object itself, or "Body/Hand") and `binding` on `root`; false (and
/// `why` says what is missing) when the child or the component is not there.
bool bindProperty(SceneObject& root, std::string_view path, const AnimBinding& binding, BoundProperty& out,
                  std::string* why);

}  // namespace tp
