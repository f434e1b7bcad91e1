/*
 * One function-local Slots object holds the current service of each kind, and access goes through
 * slots(), which also connects the shared model on first use. The callbacks registered there look
 * the service up on each call, so a replacement needs no new connection. A null handed over
 * becomes a default, so the accessors can dereference unchecked.
 */
#include "services/services.h"

#include "core/level_load.h"
#include "core/publisher_link.h"
#include "platform/device/memory_notification_service.h"
#include "services/memory_analytics.h"
#include "services/memory_remote_config.h"
#include "services/simulated_ads.h"

namespace tp {

namespace {

struct Slots {
  std::shared_ptr<AdsService> ads = std::make_shared<SimulatedAds>();
  std::shared_ptr<AnalyticsService> analytics = std::make_shared<MemoryAnalytics>();
  std::shared_ptr<RemoteConfig> remote = std::make_shared<MemoryRemoteConfig>();
  std::shared_ptr<NotificationService> notifications = std::make_shared<MemoryNotificationService>();
};

void link();

Slots& slots() {
  static Slots s;
  link();
  return s;
}

// Once per process: the shared model reaches whatever service is in the slot at the time.
void link() {
  static bool linked = false;
  if (linked) return;
  // Set before connecting, so a call back into slots() during the setup does not repeat it.
  linked = true;
  PublisherLink::setRemoteLookup([](std::string_view key) { return Services::remoteConfig().Find(key); });
  PublisherLink::setDesignEventSink([](std::string_view name, std::optional<float> value) {
    if (value)
      Services::analytics().DesignEvent(name, *value);
    else
      Services::analytics().DesignEvent(name);
  });
  // Only the address matters: it identifies the subscription and, being static, lasts as long as
  // the process.
  static const char owner = 0;
  LevelLoad::OnSaved.add(&owner, [] { Services::analytics().Flush(); });
}

}  // namespace

AdsService& Services::ads() {
  // The reference may dangle once the slot is replaced, so fetch it again rather than keeping it.
  return *slots().ads;
}
AnalyticsService& Services::analytics() {
  return *slots().analytics;
}
RemoteConfig& Services::remoteConfig() {
  return *slots().remote;
}
NotificationService& Services::notifications() {
  return *slots().notifications;
}

void Services::useAds(std::shared_ptr<AdsService> s) {
  slots().ads = s ? std::move(s) : std::make_shared<SimulatedAds>();
}

void Services::useAnalytics(std::shared_ptr<AnalyticsService> s) {
  auto& slot = slots().analytics;
  // Flushed explicitly because another owner may keep the outgoing service alive, delaying what
  // its destructor would write.
  slot->Flush();
  slot = s ? std::move(s) : std::make_shared<MemoryAnalytics>();
}

void Services::useRemoteConfig(std::shared_ptr<RemoteConfig> s) {
  slots().remote = s ? std::move(s) : std::make_shared<MemoryRemoteConfig>();
}

void Services::useNotifications(std::shared_ptr<NotificationService> s) {
  slots().notifications = s ? std::move(s) : std::make_shared<MemoryNotificationService>();
}

void Services::reset() {
  useAds(nullptr);
  useAnalytics(nullptr);
  useRemoteConfig(nullptr);
  useNotifications(nullptr);
}

}  // namespace tp
