#pragma once
// MemoryAnalytics: keeps every event sent, for tests and for runs with no analytics back end.

#include <vector>

#include "services/analytics_service.h"

namespace tp {

class MemoryAnalytics final : public AnalyticsService {
 public:
  const std::vector<AnalyticsEvent>& Events() const { return events_; }
  /// The events as analytics.jsonl lines.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& e : events_) out.push_back(analyticsLine(e));
    return out;
  }
  void Clear() { events_.clear(); }
  int Flushes() const { return flushes_; }
  void Flush() override { ++flushes_; }

 protected:
  void Deliver(AnalyticsEvent event) override { events_.push_back(std::move(event)); }

 private:
  std::vector<AnalyticsEvent> events_;
  int flushes_ = 0;
};

}  // namespace tp
