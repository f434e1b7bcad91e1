#pragma once
// The customers folder's entry point: customers, stand points, the customer registry, the spawner,
// entrance helpers and tips.

namespace tp {

class TypeRegistry;

/// Registers every component type of the folder, and those of the folders it builds on. Idempotent.
void registerCustomersTypes(TypeRegistry& r);

}  // namespace tp
