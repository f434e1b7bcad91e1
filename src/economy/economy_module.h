#pragma once
// The money module: currencies and their HUD displays (CurrencyManager, ResourcePanel, MoneyPopUp),
// cash notes and stacks, and the pay-to-unlock areas.

namespace tp {

class TypeRegistry;

/// Registers every component type of the module, and those of the modules it builds on. Idempotent.
void registerEconomyTypes(TypeRegistry& r);

}  // namespace tp
