#pragma once
// AnalyticsManager: the game's one way of reporting to the analytics service. Design events carry
// value 0 unless a value is given; progression events pass their status through
// ConvertProgressionStatus, so a status the service does not know goes as Undefined.

#include <string>
#include <string_view>

namespace tp {

class AnalyticsManager {
 public:
  enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

  static void TrackDesignEvent(std::string_view eventName);
  static void TrackDesignEvent(std::string_view eventName, float value);
  static void TrackProgressionEvent(ProgressionStatus progressionStatus, std::string_view progression1,
                                    int score);
  static void TrackProgressionEvent(ProgressionStatus progressionStatus, std::string_view progression1,
                                    std::string_view progression2, int score);
  static void TrackProgressionEvent(ProgressionStatus progressionStatus, std::string_view progression1,
                                    std::string_view progression2, std::string_view progression3, int score);
  /// 1, 2 and 3 pass unchanged; any other value is Undefined (0).
  static ProgressionStatus ConvertProgressionStatus(int progressionStatus);
  static ProgressionStatus ConvertProgressionStatus(ProgressionStatus s) {
    return ConvertProgressionStatus(static_cast<int>(s));
  }
};

}  // namespace tp
