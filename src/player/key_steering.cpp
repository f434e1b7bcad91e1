/*
 * Merges held keys and the controller's stick into one push of length 1 at most.
 */
#include "player/key_steering.h"

#include <cmath>

#include "platform/input/input.h"

namespace tp {

Vec2 keyStick(bool up, bool down, bool left, bool right, Vec2 stick) {
  const Vec2 keys(static_cast<float>(right) - static_cast<float>(left),
                  static_cast<float>(up) - static_cast<float>(down));
  // Up with right gives (1, 1), normalized to about (0.71, 0.71), so a diagonal pushes no harder.
  // Opposite keys sum to zero and leave the stick in charge.
  if (keys != Vec2(0)) return glm::normalize(keys);
  if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) return Vec2(0);
  const float len = glm::length(stick);
  return len > 1 ? stick / len : stick;
}

Vec2 keyStickFromInput() {
  return keyStick(Input::keyHeld(Key::W) || Input::keyHeld(Key::Up),
                  Input::keyHeld(Key::S) || Input::keyHeld(Key::Down),
                  Input::keyHeld(Key::A) || Input::keyHeld(Key::Left),
                  Input::keyHeld(Key::D) || Input::keyHeld(Key::Right), Input::stick());
}

}  // namespace tp
