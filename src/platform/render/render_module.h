#pragma once
// The render module: cameras, lights, mesh and sprite renderers, lines, trails, particles, water,
// outlines and world-space labels and bars. Headless runs keep all their state; only a window draws.

namespace tp {

class TypeRegistry;
class World;

/// Registers every component type of the module (idempotent).
void registerRenderTypes(TypeRegistry& r);
/// Adds the RenderSystem (priority 100, after animation, before the UI).
void installRender(World& w);

}  // namespace tp
