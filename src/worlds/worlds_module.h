#pragma once
// The worlds folder's entry point: world gates, the overworld and its buildings, the doors beside
// the gates, and the tutorial sequencer with its own small steps.

namespace tp {

class TypeRegistry;

/// Registers every component type of the folder, and those of the folders it builds on. Idempotent.
void registerWorldsTypes(TypeRegistry& r);

}  // namespace tp
