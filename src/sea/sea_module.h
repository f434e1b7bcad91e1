#pragma once
// The sea folder's entry point: the fishing ship with its pier, and the path kit that moves boats,
// birds and ferries along authored routes.

namespace tp {

class TypeRegistry;

/// Registers every component type of the folder, and those of the folders it builds on. Idempotent.
void registerSeaTypes(TypeRegistry& r);

}  // namespace tp
