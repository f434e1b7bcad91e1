#pragma once
// AnimSystem samples every animation once per frame, right after the ticks (so parameters and
// play() calls made in tick show in the same frame's pose): first the Animators, then the
// ClipPlayers, then the PoseRigs (which read the animators' fresh states), each in the order they
// were enabled. It also owns this world's parsed clips.json and animators.json, read on first use.

#include <optional>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/clip.h"
#include "platform/scene/world_system.h"

namespace tp {

class World;
class Animator;
class ClipPlayer;
class PoseRig;

class AnimSystem : public WorldSystem {
 public:
  explicit AnimSystem(World& world) : world_(world) {}
  int priority() const override { return 50; }  ///< after navigation has moved the agents
  const char* statsName() const override { return "anim"; }
  void afterTick(float dt) override;

  /// The world's clips and controllers; problems in the files are logged once, when first read.
  const ClipLibrary& clips();
  const ControllerLibrary& controllers();
  /// Forgets the parsed files (tools and tests that change the data); bound players keep theirs.
  void reloadData();

  void add(Animator* a) { animators_.push_back(a); }
  void add(ClipPlayer* p) { players_.push_back(p); }
  void add(PoseRig* r) { rigs_.push_back(r); }
  void remove(Animator* a) { drop(animators_, a); }
  void remove(ClipPlayer* p) { drop(players_, p); }
  void remove(PoseRig* r) { drop(rigs_, r); }
  size_t animatedCount() const { return animators_.size() + players_.size() + rigs_.size(); }

 private:
  // Removal during the walk (an event disabled an object) leaves a hole, swept after the walk.
  template <class T>
  void drop(std::vector<T*>& list, T* item) {
    for (auto& p : list)
      if (p == item) {
        p = nullptr;
        holes_ = true;
        break;
      }
    if (!walking_) sweep();
  }
  void sweep();

  World& world_;
  std::optional<ClipLibrary> clips_;
  std::optional<ControllerLibrary> controllers_;
  std::vector<ClipLibrary> retiredClips_;
  std::vector<ControllerLibrary> retiredControllers_;
  std::vector<Animator*> animators_;
  std::vector<ClipPlayer*> players_;
  std::vector<PoseRig*> rigs_;
  bool walking_ = false;
  bool holes_ = false;
};

/// The world's AnimSystem, or null (with one log line per world) when installAnim was not called.
AnimSystem* animSystemOf(World& world);

}  // namespace tp
