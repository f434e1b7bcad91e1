#pragma once
// A WorldSystem is an engine service that plugs into the frame loop at fixed places: physics steps
// after the fixedTicks, navigation and animation after the ticks, the renderer draws. Systems run
// in priority order (lower first) and never own game state.

#include <string>

#include <nlohmann/json.hpp>

namespace tp {

/// What a loaded scene file says about itself.
struct SceneInfo {
  int number = -1;
  std::string name;
  std::string file;
  nlohmann::json settings = nlohmann::json::object();  ///< the file's "settings" object, for systems
};

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual int priority() const { return 0; }
  /// The name its time is counted under in the frame statistics (FrameStats).
  virtual const char* statsName() const { return "other"; }

  /// Right after the frame's input was read, before any game code: UI routes the pointer here.
  virtual void afterInput() {}
  virtual void afterFixedTick(float /*step*/) {}
  virtual void afterTick(float /*dt*/) {}
  virtual void afterLateTick(float /*dt*/) {}
  virtual void draw() {}
  virtual void endOfFrame() {}
  /// The old scene's objects are about to go.
  virtual void beforeSceneUnload() {}
  /// The new scene's objects exist and have run onCreate/onEnable.
  virtual void afterSceneLoad(const SceneInfo& /*scene*/) {}
};

}  // namespace tp
