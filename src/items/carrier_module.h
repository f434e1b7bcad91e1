#pragma once
// The carriers' half of the items folder: the packs and the backpack model. Carrier itself is
// abstract; the player, workers and the ship register themselves in their own folders.

namespace tp {

class TypeRegistry;

/// CarrierPack_Bag, CarrierPack_Ship, CarrierPack_tong and BackPack. Idempotent.
void registerCarrierTypes(TypeRegistry& r);

}  // namespace tp
