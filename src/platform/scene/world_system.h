#pragma once
// A WorldSystem is an engine service that plugs into the frame loop at fixed places: physics steps
// after the fixedTicks, navigation and animation after the ticks, the renderer draws. Systems run
// in priority order (lower first) and never own game state.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace tp {

/// A small dense number per system class (or base class a system is asked for by), handed out
/// on first use, so that World::system<S>() reads a table instead of casting every system.
using SystemTypeId = uint32_t;
namespace world_system_detail {
SystemTypeId next();
}
template <class S>
SystemTypeId systemTypeId() {
  static const SystemTypeId id = world_system_detail::next();
  return id;
}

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
