/*
 * Stores and looks up material values by name, reads them from scene JSON and places the mesh in
 * the world. Setters go through slot, which adds a missing property, while getters go through find
 * and fall back to a default. The main colour lives outside the property list, and only setColor
 * and getColor redirect "_Color" to it.
 */
#include "platform/render/mesh_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/scene_object.h"

namespace tp {

const std::vector<std::pair<std::string, MeshKind>>& EnumNames<MeshKind>::entries() {
  static const std::vector<std::pair<std::string, MeshKind>> e{
      {"Box", MeshKind::Box},         {"Sphere", MeshKind::Sphere},     {"Cylinder", MeshKind::Cylinder},
      {"Capsule", MeshKind::Capsule}, {"Plane", MeshKind::Plane},       {"Cone", MeshKind::Cone},
      {"Ring", MeshKind::Ring},       {"FishBody", MeshKind::FishBody}, {"Water", MeshKind::Water}};
  return e;
}

const MaterialProperty* Material::find(std::string_view name) const {
  for (auto& p : properties)
    if (p.name == name) return &p;
  return nullptr;
}

// A new property starts at zero. Adding one can move the vector's storage, so do not keep the
// reference across another slot call.
MaterialProperty& Material::slot(std::string_view name) {
  for (auto& p : properties)
    if (p.name == name) return p;
  return properties.emplace_back(MaterialProperty{std::string(name), Vec4(0)});
}

void Material::setColor(std::string_view name, const Color& c) {
  if (name == "_Color") {
    color = c;
    return;
  }
  slot(name).value = Vec4(c.r, c.g, c.b, c.a);
}

Color Material::getColor(std::string_view name) const {
  if (name == "_Color") return color;
  const MaterialProperty* p = find(name);
  return p ? Color{p->value.x, p->value.y, p->value.z, p->value.w} : Color{};
}

void Material::setFloat(std::string_view name, float f) {
  slot(name).value.x = f;
}

float Material::getFloat(std::string_view name) const {
  const MaterialProperty* p = find(name);
  return p ? p->value.x : 0.0f;
}

void Material::setTextureOffset(std::string_view name, const Vec2& offset) {
  auto& v = slot(name).value;
  v.x = offset.x;
  v.y = offset.y;
}

Vec2 Material::getTextureOffset(std::string_view name) const {
  const MaterialProperty* p = find(name);
  return p ? Vec2(p->value.x, p->value.y) : Vec2(0);
}

void readMaterialProperties(Material& m, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.expected("an object of named properties, e.g. {\"_GrayHeight\": 2}", j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    PathGuard g(ctx, it.key());
    const Json& v = it.value();
    // The shape of the value decides its type: 2 is a float, [0, 0.5] an offset, and the rest is
    // read as a colour.
    if (v.is_number()) {
      m.setFloat(it.key(), v.get<float>());
    } else if (v.is_array() && v.size() == 2) {
      Vec2 o;
      readJson(v, o, ctx);
      m.setTextureOffset(it.key(), o);
    } else {
      Color c;
      readJson(v, c, ctx);
      m.setColor(it.key(), c);
    }
  }
}

// The size applies first, then the offset, then the object's transform, so size does not stretch
// the offset: with size 2 and offset 1, a vertex at 0.5 lands at 2 in object space.
Mat4 MeshRenderer::meshToWorld() const {
  Mat4 m = glm::translate(object().localToWorld(), offset);
  return glm::scale(m, size);
}

}  // namespace tp
