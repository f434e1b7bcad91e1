/*
 * Queues a one-time demonstration; the key is written before the delayed call runs, so later
 * starts return early regardless.
 */
#include "worlds/vip_tutorial.h"

#include "customers/customer_spawner.h"
#include "platform/prefs/prefs_store.h"

namespace tp {

void VipTutorial::onStart() {
  if (Prefs::getInt(Key, 0) != 0) return;
  invoke(&VipTutorial::StartTutorial, kDelay);
  Prefs::setInt(Key, 1);
}

void VipTutorial::StartTutorial() {
  if (CustomerSpawner* s = CustomerSpawner::Instance()) s->VIPtutorial();
}

}  // namespace tp
