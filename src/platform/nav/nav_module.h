#pragma once
// The navigation module's entry points: its component types for the registry, and its system.

namespace tp {

class TypeRegistry;
class World;
class NavSystem;
struct NavSystemConfig;

/// Registers NavAgent, NavSurface and NavObstacle (idempotent).
void registerNavTypes(TypeRegistry& r);
/// Adds the NavSystem to `w` (with colliders as nav geometry when the physics module is linked).
NavSystem& installNav(World& w);
NavSystem& installNav(World& w, const NavSystemConfig& config);

}  // namespace tp
