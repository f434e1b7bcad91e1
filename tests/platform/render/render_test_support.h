#pragma once
// A headless world with the render module, for the render tests.

#include <memory>

#include "platform/input/input.h"
#include "platform/render/render_module.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/time/random.h"

namespace tp::test {

inline std::unique_ptr<World> renderWorld() {
  registerRenderTypes(TypeRegistry::global());
  auto w = std::make_unique<World>(WorldConfig{.assetsDir = TP_ASSETS_DIR});
  installRender(*w);
  Random::seed(7);
  Input::setScreenSize({540, 960});
  return w;
}

}  // namespace tp::test
