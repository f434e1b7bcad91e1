#pragma once
// AnalyticsService: where the game reports its progress — design events (a colon-separated name,
// optionally with a number), progression events (a status with one to three names and a score) and
// level start / complete. The service owns delivery; the game only sends and never waits. Every
// event is stamped with the game time it was sent at.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

/// One event as sent, whatever the back end does with it.
struct AnalyticsEvent {
  enum class Kind { Design, Progression, LevelStart, LevelComplete };
  Kind kind = Kind::Design;
  double t = 0;                    ///< game time (Time::time) when sent, seconds
  std::string name;                ///< design
  std::optional<float> value;      ///< design; absent for events sent without a value
  int status = 0;                  ///< progression: 1 start, 2 complete, 3 fail (0 undefined)
  std::vector<std::string> names;  ///< progression, one to three
  std::optional<int> score;        ///< progression
  int level = 0;                   ///< level start / complete
};

/// The event as one JSON line (no newline), the form of analytics.jsonl:
///   {"t":12.5,"type":"design","name":"PlaytimeMinutes:1","value":0}
///   {"t":3,"type":"progression","status":2,"names":["Ad","Booster"],"score":0}
///   {"t":7.25,"type":"level_start","level":3}
std::string analyticsLine(const AnalyticsEvent& e);
/// A design event's line (as analyticsLine writes it) appended to `out`, with a newline. Written
/// in place, with no allocation once `out` has room, when the name is plain printable ASCII
/// without quotes or backslashes, as the game's names are; any other name goes through the JSON
/// writer for its escapes.
void appendDesignLine(std::string& out, double t, std::string_view name, std::optional<float> value);

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  /// Once at start; sending before it is allowed and nothing is lost.
  virtual void Initialise() {}
  void DesignEvent(std::string_view name);
  void DesignEvent(std::string_view name, float value);
  /// `names` holds one to three names; more are cut to three; none sends nothing.
  void ProgressionEvent(int status, std::vector<std::string> names, std::optional<int> score);
  void LevelStart(int level);
  void LevelComplete(int level);
  /// Delivers what is buffered. Called after every save and on quit.
  virtual void Flush() {}

 protected:
  /// Every event, stamped, in the order sent.
  virtual void Deliver(AnalyticsEvent event) = 0;
  /// A design event, stamped. By default it is made into an AnalyticsEvent for Deliver; a back end
  /// that can take it as it is (the file's) spares the game a copy of the name every event.
  virtual void DeliverDesign(double t, std::string_view name, std::optional<float> value);
};

}  // namespace tp
