#pragma once
// What the renderer draws for navigation: the nav mesh's polygon outlines and every walking
// agent's remaining path, as world-space line segments. NavSystem::debugView fills it.

#include <vector>

#include "platform/nav/nav_path.h"

namespace tp {

struct NavDebugView {
  std::vector<NavLine> outlines;  ///< polygon edges, 5 cm above the floor
  std::vector<NavLine> paths;     ///< each agent's corners from where it stands to its path end

  void clear() {
    outlines.clear();
    paths.clear();
  }
};

}  // namespace tp
