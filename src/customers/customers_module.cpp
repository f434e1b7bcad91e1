/*
 * Makes the customer components known to the type registry, each under a string name. The fish,
 * economy and nav types go in first through their own functions, so one call covers this folder
 * and what it builds on; MenuBtn_CustomerRush, for instance, derives from the economy folder's
 * MenuBtn.
 */
#include "customers/customers_module.h"

#include "customers/cashier.h"
#include "customers/collection_view.h"
#include "customers/customer.h"
#include "customers/customer_buyer.h"
#include "customers/customer_look.h"
#include "customers/customer_manager.h"
#include "customers/customer_spawner.h"
#include "customers/customer_special.h"
#include "customers/customer_stand_point_watch.h"
#include "customers/customer_watcher.h"
#include "customers/entrance_event.h"
#include "customers/entrance_zone.h"
#include "customers/menu_btn_customer_rush.h"
#include "customers/tip.h"
#include "customers/watch_queue.h"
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
  r.add<CustomerEventHost>("Customer");  // what AnimEventManager on a customer body looks for
  // From here on each string equals the class name; only CustomerEventHost above goes by a
  // different one.
  r.add<Customer_Buyer>("Customer_Buyer");
  r.add<CustomerLook>("CustomerLook");
  r.add<CustomerStandPoint_Watch>("CustomerStandPoint_Watch");
  r.add<CustomerManager>("CustomerManager");
  r.add<CustomerSpawner>("CustomerSpawner");
  r.add<Customer_Special>("Customer_Special");
  r.add<Tip>("Tip");
  r.add<EntranceZone>("EntranceZone");
  r.add<EntranceEvent>("EntranceEvent");
  r.add<Cashier>("Cashier");
  r.add<MenuBtn_CustomerRush>("MenuBtn_CustomerRush");
  r.add<Customer_Watcher>("Customer_Watcher");
  r.add<WatchQueue>("WatchQueue");
  r.add<CollectionView>("CollectionView");
  // Static, so it needs no CustomerManager instance. It runs on every call of this function and
  // must therefore bear repetition.
  CustomerManager::FollowAquariums();
}

}  // namespace tp
