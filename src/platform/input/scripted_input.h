#pragma once
// Pointer input from a script file (--input FILE): a JSON array of timed actions, times in seconds
// since launch (Time::realtime), in any order of writing but played in time order:
//   [ {"t": 0.5, "down": [270, 300]}, {"t": 0.6, "move": [270, 420]}, {"t": 2.0, "up": true} ]
// Keys and a controller's left stick too (key names as keyName writes them):
//   [ {"t": 1, "key": "w", "down": true}, {"t": 4, "key": "w", "down": false}, {"t": 5, "stick": [0.5, -1]} ]

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/input.h"

namespace tp {

class ScriptedInputSource : public InputSource {
 public:
  struct Action {
    double t = 0;
    PointerEvent event;
  };

  explicit ScriptedInputSource(std::vector<Action> actions);
  /// Null with a message naming the file, the entry and what was expected for a bad script.
  static std::unique_ptr<ScriptedInputSource> fromFile(const std::filesystem::path& file, std::string* error);
  static std::unique_ptr<ScriptedInputSource> fromJson(const nlohmann::json& doc, const std::string& label,
                                                       std::string* error);

  void poll(double realtime, std::vector<PointerEvent>& out) override;
  bool finished() const { return next_ >= actions_.size(); }

 private:
  std::vector<Action> actions_;
  size_t next_ = 0;
};

}  // namespace tp
