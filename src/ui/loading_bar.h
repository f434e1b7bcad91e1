#pragma once
// LoadingBar: the bar of the loading scene. Its clip (FillUp in clips.json) fills the bar's "Fill"
// image over 1.5 s and ends with an event calling Finished, which hands over to LevelLoad to load
// the saved world.

#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace tp {

class LoadingBar : public Component {
 public:
  static void describe(Schema<LoadingBar>& s) { s.method("Finished", &LoadingBar::Finished); }
  /// The fill is complete: LevelLoad::LoadingFninished.
  void Finished();
};

}  // namespace tp
