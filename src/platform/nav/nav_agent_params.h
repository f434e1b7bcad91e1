#pragma once
// The numbers the crowd moves an agent by; NavAgent fills them from its authored fields.

namespace tp {

struct NavAgentParams {
  float radius = 0.4f;        ///< metres
  float height = 1.8f;        ///< metres
  float speed = 3.5f;         ///< metres per second
  float acceleration = 8.0f;  ///< metres per second squared
  bool operator==(const NavAgentParams&) const = default;
};

}  // namespace tp
