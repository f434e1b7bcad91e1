#pragma once
// Hoarded: gathers amounts of one kind under one name for analytics, so a run of spendings or
// pick-ups under the same name goes out as one event — released when a different name arrives or
// after MaxInterval seconds of game time without a new amount. It owns only the running batch;
// whoever owns it calls CheckRelease every frame.

#include <functional>
#include <string>
#include <string_view>

namespace tp {

class Hoarded {
 public:
  using Release = std::function<void(int amount, const std::string& name)>;

  Hoarded() = default;
  Hoarded(float MaxInterval, Release OnRelease) : MaxInterval(MaxInterval), OnRelease(std::move(OnRelease)) {}

  float MaxInterval = 0;     ///< seconds of quiet before a batch is released; >= 0
  double PreUpdateTime = 0;  ///< game time (Time::time) of the last Add, seconds
  int TotalAmount = 0;       ///< gathered under CurrentName
  std::string CurrentName;   ///< the name being gathered; "" when nothing is
  Release OnRelease;         ///< receives each released batch

  /// A different name releases the batch gathered so far first.
  void Add(int Amount, std::string_view name);
  /// Releases the batch once MaxInterval has passed since its last Add.
  void CheckRelease();
  /// Releases whatever is gathered at once (the owner is going away).
  void ReleaseNow();

 private:
  void release();
};

}  // namespace tp
