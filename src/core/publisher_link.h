#pragma once
// PublisherLink: what the shared model needs of the publisher services layer — a remote value by
// key (for the balance table), a design event (for the play-time counter) and the one-time start of
// analytics (LevelLoad, as the game starts) — reached
// without core depending on services/. The services locator (services/services.h) fills both in
// whenever a service is handed over; until then there are no remote values and design events go
// nowhere, which is also what a run without any publisher back end does.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace tp {

class PublisherLink {
 public:
  /// The remote value for a key, or nullopt when the service has none (yet).
  using RemoteLookup = std::function<std::optional<int64_t>(std::string_view key)>;
  /// A design event: a colon-separated name and an optional value.
  using DesignEventSink = std::function<void(std::string_view name, std::optional<float> value)>;

  static void setRemoteLookup(RemoteLookup lookup) { remote() = std::move(lookup); }
  static void setAnalyticsStart(std::function<void()> start) { analyticsStart() = std::move(start); }
  static void setDesignEventSink(DesignEventSink sink) { design() = std::move(sink); }

  static std::optional<int64_t> remoteValue(std::string_view key) {
    return remote() ? remote()(key) : std::nullopt;
  }
  static void designEvent(std::string_view name, std::optional<float> value) {
    if (design()) design()(name, value);
  }
  /// Starts the analytics service; nothing when no service is linked.
  static void startAnalytics() {
    if (analyticsStart()) analyticsStart()();
  }

 private:
  static RemoteLookup& remote() {
    static RemoteLookup f;
    return f;
  }
  static DesignEventSink& design() {
    static DesignEventSink f;
    return f;
  }
  static std::function<void()>& analyticsStart() {
    static std::function<void()> f;
    return f;
  }
};

}  // namespace tp
