#pragma once
// TouchIndicatorManager: draws a TouchIndicator under every finger on the screen, independently of
// steering. Markers are made from the template as they are needed and reused afterwards (a marker
// still hiding waits at the end of the list). The manager owns the markers; they sit under it.

#include <vector>

#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class TouchIndicator;

class TouchIndicatorManager : public Component {
 public:
  TemplateRef Template;   ///< the marker (a TouchIndicator with a rect under a screen canvas)
  bool useTouch = false;  ///< read every touch; otherwise the pointer while its button is held
  std::vector<Ref<TouchIndicator>> touchIndicators;  ///< created markers, in walk order

  static void describe(Schema<TouchIndicatorManager>& s) {
    s.field("Template", &TouchIndicatorManager::Template);
    s.field("useTouch", &TouchIndicatorManager::useTouch);
  }
  void tick() override;

 private:
  std::vector<Vec2> points_;  // this frame's touch points, kept to avoid reallocating each frame
};

}  // namespace tp
