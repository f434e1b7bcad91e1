#pragma once
// MeshRenderer: draws one generated mesh (box, sphere, fish body, ...) at its object, scaled to
// `size`, in the colours of its material. The component owns the look; game code changes colours
// and material properties at any time (headless runs keep them too), the window reads them each frame.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/live_list.h"
#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

/// The generated shapes. Every one fits the unit cube centred on the object (before `size`):
/// a capsule keeps its round caps in the top and bottom quarter; a fish looks along +Z.
enum class MeshKind { Box, Sphere, Cylinder, Capsule, Plane, Cone, Ring, FishBody, Water };
inline constexpr int kMeshKindCount = 9;

template <>
struct EnumNames<MeshKind> {
  static const std::vector<std::pair<std::string, MeshKind>>& entries();
};

/// One named material value. Colours and floats share the slot: a float sits in value.x, a
/// texture offset in value.xy.
struct MaterialProperty {
  std::string name;
  Vec4 value{0};
};

/// The main colour plus a few named properties the game sets by name:
/// "_Color" (the main colour), "_SpecColor" (highlight colour), "_GrayHeight" (float: a fragment
/// is drawn grey while its world height above the object's origin is below _GrayHeight + 13) and
/// "_MainTex" (texture offset; dashed lines scroll through it).
struct Material {
  Color color{1, 1, 1, 1};
  std::vector<MaterialProperty> properties;

  void setColor(std::string_view name, const Color& c);
  Color getColor(std::string_view name) const;  ///< white when never set
  void setFloat(std::string_view name, float f);
  float getFloat(std::string_view name) const;  ///< 0 when never set
  void setTextureOffset(std::string_view name, const Vec2& offset);
  Vec2 getTextureOffset(std::string_view name) const;
  bool has(std::string_view name) const { return find(name) != nullptr; }

  const MaterialProperty* find(std::string_view name) const;
  MaterialProperty& slot(std::string_view name);
};

/// Reads a "Properties" object of a scene file: {"_GrayHeight": 2, "_SpecColor": "#ffffff",
/// "_MainTex": [0, 0.5]}; a number is a float, two numbers an offset, a colour a colour.
void readMaterialProperties(Material& m, const Json& j, LoadContext& ctx);

class MeshRenderer : public Component, public LiveList<MeshRenderer> {
 public:
  MeshKind mesh = MeshKind::Box;
  Vec3 size{1};    ///< metres along the object's x, y, z (before the object's scale)
  Vec3 offset{0};  ///< metres, the mesh centre in the object's local space
  Material material;
  bool visible = true;
  bool castShadow = false;  ///< a soft dark disc on the ground under the object
  float emission = 0;       ///< 0-1: how much the colour glows regardless of light
  float blendWeight = 0;    ///< 0-100, fish body only: squashes the face into a frightened look

  static void describe(Schema<MeshRenderer>& s) {
    s.field("Mesh", &MeshRenderer::mesh)
        .field("Size", &MeshRenderer::size)
        .between(0, 10000)
        .field("Offset", &MeshRenderer::offset)
        .field("Visible", &MeshRenderer::visible)
        .field("CastShadow", &MeshRenderer::castShadow)
        .field("Emission", &MeshRenderer::emission)
        .between(0, 1)
        .field("BlendWeight", &MeshRenderer::blendWeight)
        .between(0, 100);
    s.custom("Color",
             [](MeshRenderer& r, const Json& j, LoadContext& ctx) { readJson(j, r.material.color, ctx); });
    s.custom("Properties", [](MeshRenderer& r, const Json& j, LoadContext& ctx) {
      readMaterialProperties(r.material, j, ctx);
    });
  }

  void setColor(std::string_view name, const Color& c) { material.setColor(name, c); }
  void setColor(const Color& c) { material.color = c; }
  const Color& color() const { return material.color; }
  void setFloat(std::string_view name, float f) { material.setFloat(name, f); }
  float getFloat(std::string_view name) const { return material.getFloat(name); }
  void setTextureOffset(std::string_view name, const Vec2& v) { material.setTextureOffset(name, v); }
  Vec2 getTextureOffset(std::string_view name) const { return material.getTextureOffset(name); }

  /// The mesh's box in world space: centre and the local-to-world matrix of the unit mesh.
  Mat4 meshToWorld() const;

  void onEnable() override { join(this); }
  void onDisable() override { leave(this); }
};

}  // namespace tp
