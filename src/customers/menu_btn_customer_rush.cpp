/*
 * Starts the spawner's rush on activation; deactivation or a missing spawner does nothing.
 */
#include "customers/menu_btn_customer_rush.h"

#include "customers/customer_spawner.h"

namespace tp {

void MenuBtn_CustomerRush::ActivateEffect(bool Activate) {
  if (!Activate) return;
  if (CustomerSpawner* s = CustomerSpawner::Instance()) s->CustomerRush();
}

}  // namespace tp
