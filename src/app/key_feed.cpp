/*
 * Translates SDL events into key changes and stick positions on the queue the game reads. handle()
 * takes each event: device events keep the list of open controllers, axis events update the
 * remembered stick, and the rest go through keyOf() and push(). held_ records what the queue was
 * last told about each key, so only changes are sent, while stick_ follows the hardware even when
 * blocked.
 */
#include "app/key_feed.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace tp {

namespace {
constexpr float kDeadZone = 0.2f;  // of the axis: a resting stick never drifts the player
}

float stickAxis(int raw) {
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  if (std::fabs(v) < kDeadZone) return 0;
  // Stretches what lies beyond the dead zone so the result grows from 0 at its edge instead of
  // jumping to 0.2: 0.6 of the axis gives (0.6 - 0.2) / 0.8 = 0.5, and full tilt still gives 1.
  return std::copysign((std::fabs(v) - kDeadZone) / (1 - kDeadZone), v);
}

KeyFeed::~KeyFeed() {
  for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
}

void KeyFeed::openControllers() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) {
      SDL_Event e{};
      e.cdevice.type = SDL_CONTROLLERDEVICEADDED;
      e.cdevice.which = i;
      handle(e);
    }
}

Key KeyFeed::keyOf(const SDL_Event& e, bool* down) {
  if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
    if (e.key.repeat) return Key::Count;
    *down = e.type == SDL_KEYDOWN;
    switch (e.key.keysym.sym) {
      case SDLK_w:
        return Key::W;
      case SDLK_a:
        return Key::A;
      case SDLK_s:
        return Key::S;
      case SDLK_d:
        return Key::D;
      case SDLK_UP:
        return Key::Up;
      case SDLK_DOWN:
        return Key::Down;
      case SDLK_LEFT:
        return Key::Left;
      case SDLK_RIGHT:
        return Key::Right;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        return Key::Enter;
      case SDLK_ESCAPE:
        return Key::Escape;
      case SDLK_p:
        return Key::P;
      default:
        return Key::Count;
    }
  }
  if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) {
    *down = e.type == SDL_CONTROLLERBUTTONDOWN;
    switch (e.cbutton.button) {
      case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Key::Up;
      case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Key::Down;
      case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Key::Left;
      case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Key::Right;
      case SDL_CONTROLLER_BUTTON_A:
        return Key::Enter;
      case SDL_CONTROLLER_BUTTON_B:
        return Key::Escape;
      case SDL_CONTROLLER_BUTTON_START:
        return Key::P;
      default:
        return Key::Count;
    }
  }
  return Key::Count;
}

void KeyFeed::push(Key k, bool down) {
  // There is one flag per game key, not per device: with Enter and a controller's A both down, the
  // second press sends nothing and the first release lets go.
  bool& held = held_[static_cast<int>(k)];
  if (held == down) return;
  held = down;
  queue_->key(k, down);
}

bool KeyFeed::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which)) {
        if (std::find(pads_.begin(), pads_.end(), p) == pads_.end()) {
          pads_.push_back(p);
          spdlog::info("window: controller \"{}\" ready",
                       SDL_GameControllerName(p) ? SDL_GameControllerName(p) : "?");
        } else {
          // For a controller already open SDL returns the same pointer with its reference count
          // raised, so this close only gives back the extra reference.
          SDL_GameControllerClose(p);  // announced twice (at start and by the event): keep one
        }
      }
      return false;
    case SDL_CONTROLLERDEVICEREMOVED: {
      // On removal `which` is an instance id, not the device index it is on arrival.
      SDL_GameController* p = SDL_GameControllerFromInstanceID(e.cdevice.which);
      if (auto it = std::find(pads_.begin(), pads_.end(), p); p && it != pads_.end()) {
        SDL_GameControllerClose(p);
        pads_.erase(it);
        if (!blocked_ && stick_ != Vec2(0)) queue_->stick(Vec2(0));  // a pulled plug lets go
        stick_ = Vec2(0);
      }
      return false;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
        return false;
      Vec2 s = stick_;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        s.x = stickAxis(e.caxis.value);
      else
        s.y = -stickAxis(e.caxis.value);  // SDL's y points down
      if (s == stick_) return false;
      stick_ = s;
      if (!blocked_) queue_->stick(s);
      return true;
    }
    default:
      break;
  }
  bool down = false;
  const Key k = keyOf(e, &down);
  if (k == Key::Count) return false;
  // A blocked key still counts as input for the caller, but held_ stays as it was, so the game
  // never hears of a press made while blocked.
  if (!blocked_) push(k, down);
  return true;
}

void KeyFeed::setBlocked(bool blocked) {
  if (blocked && !blocked_) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
      if (held_[i]) push(static_cast<Key>(i), false);
    // stick_ keeps its value here, so that unblocking can send the position the player still
    // holds. Keys get no such replay and must be pressed again.
    if (stick_ != Vec2(0)) queue_->stick(Vec2(0));
  }
  if (!blocked && blocked_ && stick_ != Vec2(0)) queue_->stick(stick_);
  blocked_ = blocked;
}

}  // namespace tp
