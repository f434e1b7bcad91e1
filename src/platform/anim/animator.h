#pragma once
// Animator: runs a state machine from assets/data/animators.json on its object. The controller
// file owns the states and transitions; this component owns the parameter values, each layer's
// current state and time, and the state behaviours' instances. AnimSystem updates it once per
// frame after the ticks (see anim_system.h).
//
// One layer's frame: the current state's time advances (state speed x animator speed x its speed
// parameter), the clip events it passes fire, then the first transition whose conditions hold
// fires ("Any" transitions first, then the current state's, in authored order); the triggers it
// tested are consumed. Otherwise the current state's behaviours get onStateUpdate. A transition
// exits the old state and enters the new one at once; its duration only cross-fades the poses.
//
// Clip tracks of all states are blended per property: within a layer by the cross-fade, then each
// layer over the ones below by its weight. A property that no playing state animates goes back to
// the value it had when the animator bound its controller.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/anim_properties.h"
#include "platform/anim/animator_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Animator : public Component {
 public:
  std::string controller;     ///< a name in animators.json; set before the first frame or via setController
  float speed = 1;            ///< multiplies every state's speed; 0 freezes, below 0 counts as 0
  bool unscaledTime = false;  ///< true: runs on real time, so it plays on while the game is paused

  static void describe(Schema<Animator>& s) {
    s.field("controller", &Animator::controller);
    s.field("speed", &Animator::speed);
    s.field("unscaledTime", &Animator::unscaledTime);
  }

  void setController(std::string name);
  const ControllerDef* definition();

  // ---- states ----
  /// Jumps to a state at once (no cross-fade), restarting it when it is current. Unknown names log.
  void play(std::string_view state, int layer = 0);
  void crossFade(std::string_view state, float seconds, int layer = 0);
  /// "" before the first frame or without a controller.
  const std::string& currentState(int layer = 0);
  bool isInState(std::string_view state, int layer = 0);
  /// Time in the current state over its length: 0 at entry, 1 after one cycle, growing when it loops.
  float normalizedTime(int layer = 0);
  /// Seconds of state time (speed-scaled) since the current state was entered.
  float stateTime(int layer = 0);
  bool inTransition(int layer = 0);

  // ---- parameters (unknown names log and read as 0 / false) ----
  void setFloat(std::string_view name, float v);
  void setInt(std::string_view name, int v);
  void setBool(std::string_view name, bool v);
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  float getFloat(std::string_view name);
  int getInt(std::string_view name);
  bool getBool(std::string_view name);  ///< a bool, or whether a trigger is set

  // ---- layers ----
  int layerCount();
  float layerWeight(int layer);
  void setLayerWeight(int layer, float w);  ///< 0..1; the base layer always counts fully

  // ---- what PoseRig reads; indices into definition() ----
  int paramIndex(std::string_view name);
  float floatAt(int param) const { return values_[param].f; }
  int stateIndex(int layer) const {
    return layer < static_cast<int>(layers_.size()) ? layers_[layer].state : -1;
  }
  int fadingStateIndex(int layer) const { return layers_[layer].prev; }
  /// The weight of the current state against the one fading out, 0..1 (1 when not fading).
  float fadeWeight(int layer) const;

  void onEnable() override;
  void onDisable() override;
  /// One frame; called by AnimSystem.
  void update(float dt);

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct BoundTrack {
    const ClipTrack* track;
    int channel;
  };
  struct StateRun {
    std::vector<BoundTrack> tracks;
    std::vector<std::unique_ptr<StateBehaviour>> behaviours;
  };
  struct Channel {
    BoundProperty prop;
    Vec4 rest{0}, out{0}, acc{0};
    float weight = 0;
  };
  struct LayerRun {
    int state = -1;
    double time = 0;
    bool fresh = true;  // the next advance includes time 0 (events at 0 fire)
    int prev = -1;      // the state fading out, -1 when none
    double prevTime = 0;
    float fade = 0, fadeLength = 0;
    float weight = 1;
    unsigned visit = 0;  // bumped on every state change, so hooks that switch state are noticed
    std::vector<StateRun> states;
  };

  bool bind();
  int paramOrLog(std::string_view name, const char* what);
  int layerOrLog(int layer, const char* what);
  float stateSpeed(const StateDef& s) const;
  void enter(int layer, int state, float fade);
  bool holds(const TransitionDef& t) const;
  void updateLayer(int layer, float dt);
  void accumulate(int layer, int state, double time, float weight);
  void applyChannels();
  int channelFor(const BoundProperty& p);

  const ControllerDef* def_ = nullptr;
  bool bound_ = false;
  bool registered_ = false;
  std::vector<Value> values_;
  std::vector<LayerRun> layers_;
  std::vector<Channel> channels_;
};

}  // namespace tp
