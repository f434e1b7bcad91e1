#pragma once
// An animator controller as authored in assets/data/animators.json: parameters, layers of states
// and the transitions between them. Read-only shared data; each Animator keeps its own parameter
// values, current states and behaviour instances.
//
//   { "animators": { "Keeper": {
//       "parameters": [ {"name": "Speed", "type": "float"}, {"name": "Wave", "type": "trigger"} ],
//       "layers": [ { "name": "Base", "default": "Idle",
//         "states": [ {"name": "Idle", "pose": "idle"},
//                     {"name": "Walk", "pose": "walk", "speedParam": "Speed"},
//                     {"name": "Wave", "clip": "Wave", "behaviours": [{"type": "EventCall", "Method":
//                     "Waved"}]} ],
//         "transitions": [ {"from": "Idle", "to": "Walk", "conditions": [{"param": "Speed", "op": "greater",
//         "value": 0.1}], "duration": 0.2},
//                          {"from": "Any", "to": "Wave", "conditions": [{"param": "Wave", "op": "if"}]},
//                          {"from": "Wave", "to": "Idle", "exitTime": 1} ] } ] } } }

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/clip.h"
#include "platform/anim/state_behaviour.h"

namespace tp {

enum class ParamType { Float, Int, Bool, Trigger };

struct ParamDef {
  std::string name;
  ParamType type = ParamType::Float;
  float f = 0;     ///< default of a float
  int i = 0;       ///< default of an int
  bool b = false;  ///< default of a bool (triggers start unset)
};

enum class CondOp { If, IfNot, Greater, Less, Equals, NotEqual };

struct ConditionDef {
  int param = 0;  ///< index into ControllerDef::params
  CondOp op = CondOp::If;
  float value = 0;  ///< compared with a float or an int parameter
};

struct TransitionDef {
  int from = -1;  ///< state index, or -1 for "Any"
  int to = 0;
  std::vector<ConditionDef> conditions;  ///< all must hold
  std::optional<float> exitTime;         ///< normalised time of `from` the transition waits for
  float duration = 0;                    ///< seconds of cross-fade
  bool toSelf = false;                   ///< an "Any" transition may restart the current state
};

struct BehaviourSpec {
  const StateBehaviourType* type = nullptr;
  Json fields;        ///< the authored object, read into a new instance per Animator
  std::string where;  ///< "file: /json/path", for messages when an instance is made
};

struct StateDef {
  std::string name;
  std::string clipName;        ///< "" for a procedural state
  const Clip* clip = nullptr;  ///< resolved from clips.json; null when procedural or unknown
  std::string pose;            ///< procedural pose tag ("idle", "walk" ...); "" when none
  float speed = 1;             ///< multiplies the animator's speed
  int speedParam = -1;         ///< a float parameter that also multiplies the speed, -1 for none
  float length = 1;            ///< seconds of one cycle (the clip's length for clip states)
  bool loop = true;
  std::vector<BehaviourSpec> behaviours;
};

struct LayerDef {
  std::string name;
  float weight = 1;  ///< 0..1; the base layer always counts fully
  int defaultState = 0;
  std::vector<StateDef> states;
  std::vector<TransitionDef> transitions;  ///< "Any" ones first, then in authored order

  int state(std::string_view name) const;
};

struct ControllerDef {
  std::string name;
  std::vector<ParamDef> params;
  std::vector<LayerDef> layers;

  int param(std::string_view name) const;
};

class ControllerLibrary {
 public:
  /// Reads an animators document. A malformed controller is left out; a state naming an unknown
  /// clip plays nothing. Problems go to `problems` as "file: /json/path: what was expected". Clip
  /// names are checked only when `clips` is given.
  void load(const Json& doc, const std::string& file, const ClipLibrary* clips,
            std::vector<std::string>& problems);
  const ControllerDef* find(std::string_view name) const;

 private:
  std::map<std::string, ControllerDef, std::less<>> controllers_;
};

}  // namespace tp
