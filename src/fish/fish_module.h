#pragma once
// The fish folder's entry point: fish, their tank volumes and the fish spawners.

namespace tp {

class TypeRegistry;

/// Registers Fish, TankCalculator_Cube, TankCalculator_Cylinder, FishSpawner, FishSpawner_Tutorial
/// and the "BlendShapeSet" animator state behaviour, with the item types they build on. Idempotent.
void registerFishTypes(TypeRegistry& r);

/// Forgets the class-wide spawner list (a new run: tests and tools). Never during play.
void resetFishForNewRun();

}  // namespace tp
