/*
 * Forwards design and progression events to the analytics service, where the progression overloads
 * differ only in how many names, one to three, they pack into the list after the status has passed
 * ConvertProgressionStatus.
 */
#include "services/analytics_manager.h"

#include <vector>

#include "services/services.h"

namespace tp {

void AnalyticsManager::TrackDesignEvent(std::string_view eventName) {
  // The explicit 0 picks the service overload that carries a value, so the event goes out with
  // value 0 instead of none.
  Services::analytics().DesignEvent(eventName, 0);
}

void AnalyticsManager::TrackDesignEvent(std::string_view eventName, float value) {
  Services::analytics().DesignEvent(eventName, value);
}

AnalyticsManager::ProgressionStatus AnalyticsManager::ConvertProgressionStatus(int s) {
  // The range is checked before the cast because an enum class can hold any int: 2 becomes
  // Complete, 7 becomes Undefined.
  return s >= 1 && s <= 3 ? static_cast<ProgressionStatus>(s) : ProgressionStatus::Undefined;
}

void AnalyticsManager::TrackProgressionEvent(ProgressionStatus status, std::string_view p1, int score) {
  Services::analytics().ProgressionEvent(static_cast<int>(ConvertProgressionStatus(status)),
                                         {std::string(p1)}, score);
}

void AnalyticsManager::TrackProgressionEvent(ProgressionStatus status, std::string_view p1,
                                             std::string_view p2, int score) {
  Services::analytics().ProgressionEvent(static_cast<int>(ConvertProgressionStatus(status)),
                                         {std::string(p1), std::string(p2)}, score);
}

void AnalyticsManager::TrackProgressionEvent(ProgressionStatus status, std::string_view p1,
                                             std::string_view p2, std::string_view p3, int score) {
  Services::analytics().ProgressionEvent(static_cast<int>(ConvertProgressionStatus(status)),
                                         {std::string(p1), std::string(p2), std::string(p3)}, score);
}

}  // namespace tp
