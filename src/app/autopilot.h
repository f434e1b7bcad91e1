#pragma once
// Autopilot: plays the game through the pointer, as a person's finger would — a press, a drag from
// the press point towards the target as it looks on screen, a release to stand still. It is the
// world's input source; each frame it reads the game (never changing it), re-plans a few times a
// second (AutopilotPlanner) and pushes pointer events. The game owns everything it reads; the
// autopilot owns only its finger.
//
// A person may take over: events from `person` (the window's mouse, touches, keys and controllers)
// pass through, and while the person's finger is down or a key or the stick is pushed, and for
// ResumeAfter seconds after, the autopilot lifts its own finger and stays out of the way. Time is
// the frame's realtime, so a headless run with a fixed frame time is exactly repeatable.

#include <memory>
#include <string>
#include <vector>

#include "app/autopilot_plan.h"
#include "app/autopilot_sidestep.h"
#include "platform/input/input.h"

namespace tp {

class World;

struct AutopilotSettings {
  float ReplanEvery = 0.25f;  ///< seconds between two plans
  float ResumeAfter = 4;      ///< seconds without a person's touch before the autopilot plays again
  Vec2 PressAt{0.5f, 0.3f};   ///< where the finger goes down, fraction of the screen from bottom-left
  float StuckAfter = 1.5f;    ///< seconds walking without getting 0.3 m nearer before stepping aside
  float SidestepFor = 1.0f;   ///< seconds of the first step aside (each next one is twice as long)
};

class Autopilot : public InputSource {
 public:
  explicit Autopilot(World& world, std::shared_ptr<InputSource> person = nullptr,
                     AutopilotSettings settings = {});

  void poll(double realtime, std::vector<PointerEvent>& out) override;
  /// The person's input (the window's mouse and touches, or a script); null for none.
  void setPerson(std::shared_ptr<InputSource> person) { person_ = std::move(person); }
  bool hasPerson() const { return person_ != nullptr; }

  const Goal& goal() const { return goal_; }
  /// What it is trying to do, in words (for progress lines and the stuck report).
  std::string doing() const;
  /// A person touched the screen recently: the autopilot waits.
  bool personInControl() const {
    return personHeld_ || personKeys_ > 0 || personStick_ || personUntil_ > now_;
  }
  /// Pointer events the autopilot itself has produced (presses, moves, releases).
  long eventsProduced() const { return produced_; }

 private:
  void steer(std::vector<PointerEvent>& out);
  void walk(const Vec3& direction, std::vector<PointerEvent>& out);
  void release(std::vector<PointerEvent>& out);
  void emit(std::vector<PointerEvent>& out, PointerEvent::Kind kind, Vec2 at);
  void passPerson(std::vector<PointerEvent>& out);
  float dragRadius() const;

  World& world_;
  std::shared_ptr<InputSource> person_;
  AutopilotSettings settings_;
  AutopilotPlanner planner_;
  Goal goal_;
  PlayerView player_;
  std::vector<PointerEvent> personEvents_;

  double now_ = 0, nextPlan_ = 0;
  bool personHeld_ = false;
  int personKeys_ = 0;        // keys the person holds down
  bool personStick_ = false;  // the person's stick is tilted
  double personUntil_ = -1;
  // the finger
  bool fingerDown_ = false, fingerMoved_ = false;
  Vec2 pressPoint_{0}, fingerAt_{0};
  double untakenSince_ = -1;  // since when the joystick has not taken the dragging finger as a touch
  bool standing_ = false;
  double tapReleaseAt_ = -1, nextTapAt_ = 0;
  AutopilotSidestep sidestep_;  // getting round obstacles
  long produced_ = 0;
};

}  // namespace tp
