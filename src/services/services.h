#pragma once
// Services: where the game finds the publisher services — adverts, analytics, remote configuration
// and local notifications. The app hands over the local back ends at start-up (useLocalServices in
// services_module.h); tests hand over in-memory or scripted ones. Until something is handed over,
// each slot holds an in-memory one (simulated adverts that are watched, analytics kept in memory,
// no remote values, a schedule in memory), so early or test code never finds a slot empty.
//
// Handing over also links the shared model to these services: the balance table reads its remote
// values from remoteConfig(), the play-time counter sends through analytics(), and analytics is
// flushed after every save broadcast (LevelLoad::OnSaved).

#include <memory>

#include "platform/device/notification_service.h"
#include "services/ads_service.h"
#include "services/analytics_service.h"
#include "services/remote_config.h"

namespace tp {

class Services {
 public:
  static AdsService& ads();
  static AnalyticsService& analytics();
  static RemoteConfig& remoteConfig();
  static NotificationService& notifications();

  /// Null puts the in-memory default back.
  static void useAds(std::shared_ptr<AdsService> s);
  static void useAnalytics(std::shared_ptr<AnalyticsService> s);
  static void useRemoteConfig(std::shared_ptr<RemoteConfig> s);
  static void useNotifications(std::shared_ptr<NotificationService> s);
  /// Every slot back to its in-memory default (flushing the analytics being replaced).
  static void reset();
};

}  // namespace tp
