#pragma once
// The carrying-and-items module: items in flight and the HUD's inventory displays (and, as they
// land, the carriers and their packs).

namespace tp {

class TypeRegistry;

/// Registers every component type of the module, and those of the modules it builds on. Idempotent.
void registerItemsTypes(TypeRegistry& r);

}  // namespace tp
