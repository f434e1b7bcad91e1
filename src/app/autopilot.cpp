#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot_sea.h"
#include "app/autopilot_steer.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/input_manager.h"
#include "player/joy_pad.h"

namespace tp {

namespace {

constexpr float kLeaveFactor = 1.8f;    // standing ends only past this many arrive radii (hysteresis)
constexpr double kTapHold = 0.05;       // seconds a tap stays down: at least one frame
constexpr double kTapGap = 0.5;         // seconds between two taps on the start menu
constexpr double kUntakenPress = 0.25;  // seconds a drag may go untaken by the joystick before a new press

Quat cameraView() {
  if (const Camera* c = Camera::main()) return c->object().rotation();
  return Quat(1, 0, 0, 0);
}

bool sameTarget(const Goal& a, const Goal& b) {
  return a.kind == b.kind && a.target.object.get() == b.target.object.get();
}

}  // namespace

Autopilot::Autopilot(World& world, std::shared_ptr<InputSource> person, AutopilotSettings settings)
    : world_(world),
      person_(std::move(person)),
      settings_(settings),
      sidestep_(settings.StuckAfter, settings.SidestepFor) {
  personEvents_.reserve(16);
}

std::string Autopilot::doing() const {
  if (personInControl()) return "waiting: a person is playing";
  std::string s = describeGoal(goal_, player_);
  // a player that takes no steering (a panel holds it, it is aboard) cannot follow any plan
  if (player_.present && !player_.canSteer && goal_.kind != GoalKind::Idle &&
      goal_.kind != GoalKind::DismissMenu)
    s += " — but the player takes no input (unplugged: a panel open, or aboard)";
  return s;
}

void Autopilot::poll(double realtime, std::vector<PointerEvent>& out) {
  now_ = realtime;
  passPerson(out);
  if (personInControl()) return;

  player_ = autopilot_world::player();
  autopilot_sea::seeAboard(player_);  // aboard, the ship goes where the player would
  if (now_ + 1e-9 >= nextPlan_) {
    Goal next = planner_.plan(world_, player_, goal_);
    if (!sameTarget(next, goal_)) {
      standing_ = false;
      sidestep_.restart(now_);
    }
    goal_ = std::move(next);
    nextPlan_ = now_ + settings_.ReplanEvery;
  } else if (goal_.kind == GoalKind::Catch) {
    // fish swim: follow the one chosen (or the hooked one) between plans
    if (const SceneObject* f = goal_.target.object.get())
      goal_.target.position = f->position();
    else if (player_.hooking)
      goal_.target.position = player_.hookedAt;
  }
  steer(out);
}

void Autopilot::passPerson(std::vector<PointerEvent>& out) {
  if (!person_) return;
  personEvents_.clear();
  person_->poll(now_, personEvents_);
  for (const PointerEvent& e : personEvents_) {
    if (e.kind == PointerEvent::Kind::KeyDown || e.kind == PointerEvent::Kind::KeyUp ||
        e.kind == PointerEvent::Kind::Stick) {
      // a key press or a tilted stick takes over like a touch; letting go starts the wait to resume
      const bool pushing = e.kind == PointerEvent::Kind::KeyDown ||
                           (e.kind == PointerEvent::Kind::Stick && e.position != Vec2(0));
      if (pushing && !personInControl()) release(out);
      if (e.kind == PointerEvent::Kind::KeyDown) ++personKeys_;
      if (e.kind == PointerEvent::Kind::KeyUp && personKeys_ > 0) --personKeys_;
      if (e.kind == PointerEvent::Kind::Stick) personStick_ = pushing;
      personUntil_ = now_ + settings_.ResumeAfter;
      out.push_back(e);
      continue;
    }
    if (e.finger == 0 && e.kind == PointerEvent::Kind::Down && !personHeld_) {
      release(out);  // the person's touch takes over: the autopilot's finger lifts first
      personHeld_ = true;
    } else if (e.finger == 0 && e.kind == PointerEvent::Kind::Up && personHeld_) {
      personHeld_ = false;
      personUntil_ = now_ + settings_.ResumeAfter;
      out.push_back(e);
      continue;
    }
    // a hovering mouse would move the autopilot's finger: only the person's own touches pass
    if (personInControl()) out.push_back(e);
  }
}

void Autopilot::steer(std::vector<PointerEvent>& out) {
  switch (goal_.kind) {
    case GoalKind::DismissMenu:
      if (fingerDown_ && now_ >= tapReleaseAt_) {
        release(out);
        nextTapAt_ = now_ + kTapGap;
      } else if (!fingerDown_ && now_ >= nextTapAt_) {
        pressPoint_ = settings_.PressAt * Input::screenSize();
        emit(out, PointerEvent::Kind::Down, pressPoint_);
        fingerDown_ = true;
        fingerMoved_ = false;
        tapReleaseAt_ = now_ + kTapHold;
      }
      return;
    case GoalKind::Panel:
      // a tap where the plan says, then a pause so the next plan sees what it did
      if (fingerDown_ && now_ >= tapReleaseAt_) {
        release(out);
        nextTapAt_ = now_ + kTapGap;
      } else if (!fingerDown_ && goal_.tapNow && now_ >= nextTapAt_) {
        emit(out, PointerEvent::Kind::Down, goal_.tap);
        fingerDown_ = true;
        fingerMoved_ = false;
        tapReleaseAt_ = now_ + kTapHold;
      }
      return;
    case GoalKind::Idle:
      release(out);
      return;
    default:
      break;
  }
  if (!player_.canSteer) {
    release(out);
    return;
  }
  const float d = groundDistance(goal_.target.position, player_.position);
  const float arrive = goal_.target.arrive;
  if (standing_ && d <= arrive * kLeaveFactor) {
    release(out);
    return;
  }
  standing_ = d <= arrive;
  if (standing_) {
    release(out);
    return;
  }

  Vec3 dir = goal_.target.position - player_.position;
  dir.y = 0;
  // walls, the quay and the river's banks stop a straight walk (AutopilotSidestep)
  if (const int side = sidestep_.update(now_, d, fingerMoved_); side != 0)
    dir = Vec3(-dir.z, 0, dir.x) * static_cast<float>(side);
  walk(dir, out);
}

void Autopilot::walk(const Vec3& direction, std::vector<PointerEvent>& out) {
  const Vec2 drag = dragForGroundDirection(cameraView(), direction);
  if (drag == Vec2(0)) return;
  if (!fingerDown_) {
    // the press places the joystick; the drag follows on the next frame, as a finger's would
    pressPoint_ = settings_.PressAt * Input::screenSize();
    emit(out, PointerEvent::Kind::Down, pressPoint_);
    fingerDown_ = true;
    fingerMoved_ = false;
    return;
  }
  const InputManager* im = InputManager::Instance();
  // A press the game never took as a touch (it went down as a scene came up, before the joystick
  // listened) steers nothing however far it drags: the finger lifts, and the next walk presses again.
  if (fingerMoved_ && im && !im->Touched) {
    if (untakenSince_ < 0) untakenSince_ = now_;
    if (now_ - untakenSince_ >= kUntakenPress) {
      release(out);
      return;
    }
  } else {
    untakenSince_ = -1;
  }
  Vec2 centre = pressPoint_;
  if (im)
    if (const JoyPad* pad = im->Pad.get()) centre = Vec2(pad->Pos());
  const Vec2 at = centre + drag * dragRadius();
  if (!fingerMoved_ || glm::length(at - fingerAt_) > 0.5f) emit(out, PointerEvent::Kind::Move, at);
  fingerMoved_ = true;
}

void Autopilot::release(std::vector<PointerEvent>& out) {
  if (!fingerDown_) return;
  emit(out, PointerEvent::Kind::Up, fingerAt_);
  fingerDown_ = false;
  fingerMoved_ = false;
  untakenSince_ = -1;
}

void Autopilot::emit(std::vector<PointerEvent>& out, PointerEvent::Kind kind, Vec2 at) {
  out.push_back({kind, at, 0});
  if (kind != PointerEvent::Kind::Up) fingerAt_ = at;
  ++produced_;
}

float Autopilot::dragRadius() const {
  // Inside the joystick's rim (so its base stays put) and past the drag threshold.
  float threshold = 0, rim = 0;
  if (const InputManager* im = InputManager::Instance()) {
    threshold = std::sqrt(std::max(0.0f, im->DragMinDelta)) * im->ScreenMultiplier;
    if (const JoyPad* pad = im->Pad.get()) rim = pad->HandleRange;
  }
  const float r = rim > 0 ? 0.7f * rim : 60.0f;
  return std::max(r, 1.5f * threshold + 2.0f);
}

}  // namespace tp
