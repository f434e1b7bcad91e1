#pragma once
// GroundState: what lies under a walking figure, as the character's ground test finds it every
// physics step. The numbers are stable (listeners may store them).

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/json_read.h"

namespace tp {

enum class GroundState : int {
  Ground = 0,  ///< walkable ground (a collider tagged "Ground")
  Air = 1,     ///< nothing within reach below
  Water = 2,   ///< any other collider of the ground mask: the sea's surface
  Void = 3,    ///< hidden aboard the ship; never produced by the ground test
};

template <>
struct EnumNames<GroundState> {
  static const std::vector<std::pair<std::string, GroundState>>& entries() {
    static const std::vector<std::pair<std::string, GroundState>> e = {{"Ground", GroundState::Ground},
                                                                       {"Air", GroundState::Air},
                                                                       {"Water", GroundState::Water},
                                                                       {"Void", GroundState::Void}};
    return e;
  }
};

}  // namespace tp
