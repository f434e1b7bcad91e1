#pragma once
// RemoteConfig: balance values tuned from outside the build, by text key, as 64-bit integers. The
// service owns the values; the game asks by key with a default and never writes. It also says when
// it has finished initialising, with a flag and an event, both on the game thread: the price
// experiments wait for that event before they first read the balance table.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/scene/event.h"

namespace tp {

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;

  /// The value for `key`, or nullopt when the service has none.
  virtual std::optional<int64_t> Find(std::string_view key) const = 0;
  /// The value for `key`, or `def`.
  int64_t GetLong(std::string_view key, int64_t def) const { return Find(key).value_or(def); }

  bool IsInitialised() const { return initialised_; }
  /// Fired once, when the service finishes initialising.
  Event<> OnInitialised;

  /// Called once per frame by ServicesSystem. A local service has its values from the start and
  /// becomes initialised on the first frame; a networked one would poll its fetch here.
  virtual void Update() { MarkInitialised(); }

  /// Marks the service initialised and fires OnInitialised, the first time only.
  void MarkInitialised() {
    if (initialised_) return;
    initialised_ = true;
    OnInitialised();
  }

 private:
  bool initialised_ = false;
};

}  // namespace tp
