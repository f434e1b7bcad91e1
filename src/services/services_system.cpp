/*
 * Each frame updates remote configuration first, then the adverts, which get unscaled time.
 */
#include "services/services_system.h"

#include "platform/time/time.h"
#include "services/services.h"

namespace tp {

void ServicesSystem::afterTick(float) {
  Services::remoteConfig().Update();
  Services::ads().Update(Time::realtime);
}

}  // namespace tp
