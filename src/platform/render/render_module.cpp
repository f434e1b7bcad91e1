/*
 * Wires the render module into the engine in two separate steps. One fills a type registry, names
 * the properties that animation tracks may drive and installs the check for the groundHeight scene
 * setting; the other gives a world its RenderSystem. The setting is checked here but stored by
 * RenderSystem::afterSceneLoad, so both places must agree on its name.
 */
#include "platform/render/render_module.h"

#include "platform/anim/anim_properties.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/water_surface.h"
#include "platform/render/world_bar.h"
#include "platform/render/world_label.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"

namespace tp {

void registerRenderTypes(TypeRegistry& r) {
  // Checks the value and then drops it. The range test is written as a negation so that NaN, which
  // fails both comparisons, is reported as well.
  registerSceneSetting("groundHeight", [](const Json& value, LoadContext& ctx) {
    float metres = 0;
    readJson(value, metres, ctx);
    if (!(metres >= -1000 && metres <= 1000)) ctx.expected("a height in metres from -1000 to 1000", value);
  });
  r.add<Camera>("Camera");
  r.add<Light>("Light");
  r.add<MeshRenderer>("MeshRenderer");
  r.add<Outline>("Outline");
  r.add<SpriteRenderer>("SpriteRenderer");
  r.add<LineRenderer>("LineRenderer");
  r.add<TrailRenderer>("TrailRenderer");
  r.add<ParticleSystem>("ParticleSystem");
  r.add<WaterSurface>("WaterSurface");
  r.add<WorldLabel>("WorldLabel");
  r.add<WorldBar>("WorldBar");
  // What clip tracks may animate: a mesh's colour (hit flashes), a sprite's fade, a bar's fill.
  AnimProperties::bindColor<MeshRenderer>(
      "MeshRenderer.color", [](MeshRenderer& m, const Color& c) { m.material.color = c; },
      [](MeshRenderer& m) { return m.material.color; });
  AnimProperties::bindFloat<SpriteRenderer>(
      "SpriteRenderer.alpha", [](SpriteRenderer& s, float a) { s.alpha = a; },
      [](SpriteRenderer& s) { return s.alpha; });
  AnimProperties::bindFloat<WorldBar>(
      "WorldBar.fill", [](WorldBar& b, float f) { b.fill = f; }, [](WorldBar& b) { return b.fill; });
}

void installRender(World& w) {
  // A second call keeps the system already there, with its attached backend and settings.
  if (!w.system<RenderSystem>()) w.addSystem<RenderSystem>();
}

}  // namespace tp
