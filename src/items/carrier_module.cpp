/*
 * Enters three pack classes and the backpack model in the registry passed in, each under a string
 * equal to its class name.
 */
#include "items/carrier_module.h"

#include "items/back_pack.h"
#include "items/carrier_pack.h"
#include "items/carrier_pack_tong.h"
#include "platform/scene/type_registry.h"

namespace tp {

void registerCarrierTypes(TypeRegistry& r) {
  r.add<CarrierPack_Bag>("CarrierPack_Bag");
  r.add<CarrierPack_Ship>("CarrierPack_Ship");
  r.add<CarrierPack_tong>("CarrierPack_tong");
  r.add<BackPack>("BackPack");
}

}  // namespace tp
