#include "customers/customers_module.h"

#include "economy/economy_module.h"
#include "fish/fish_module.h"
#include "platform/nav/nav_module.h"
#include "platform/scene/type_registry.h"

namespace tp {

void registerCustomersTypes(TypeRegistry& r) {
  registerFishTypes(r);
  registerEconomyTypes(r);
  registerNavTypes(r);
  // one line per component type of the folder:
}

}  // namespace tp
