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

  // The frame hooks. The base versions do nothing and say so: the World calls a hook a system
  // leaves as it is once, then neither calls nor times it again (the frame statistics would
  // otherwise read the clock around every empty call of every frame).
  /// Right after the frame's input was read, before any game code: UI routes the pointer here.
  virtual void afterInput() { idleHooks_ |= kAfterInput; }
  virtual void afterFixedTick(float /*step*/) { idleHooks_ |= kAfterFixedTick; }
  virtual void afterTick(float /*dt*/) { idleHooks_ |= kAfterTick; }
  virtual void afterLateTick(float /*dt*/) { idleHooks_ |= kAfterLateTick; }
  virtual void draw() { idleHooks_ |= kDraw; }
  virtual void endOfFrame() { idleHooks_ |= kEndOfFrame; }
  /// The old scene's objects are about to go.
  virtual void beforeSceneUnload() {}
  /// The new scene's objects exist and have run onCreate/onEnable.
  virtual void afterSceneLoad(const SceneInfo& /*scene*/) {}

  /// One bit per frame hook, for idleHooks().
  enum Hook : uint8_t {
    kAfterInput = 1,
    kAfterFixedTick = 2,
    kAfterTick = 4,
    kAfterLateTick = 8,
    kDraw = 16,
    kEndOfFrame = 32
  };
  /// The frame hooks found to be the base's empty ones (known once each has been called).
  uint8_t idleHooks() const { return idleHooks_; }

 private:
  uint8_t idleHooks_ = 0;
};

}  // namespace tp
