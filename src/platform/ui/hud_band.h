#pragma once
// HudBand: marks a HUD widget that boards in the world keep out from under (the money and fish
// pills, the load counter). A world canvas with `clearOfHud` set (a price pad's label) that would
// be drawn under a shown band is drawn just below it instead, so a price is never hidden behind a
// pill; it goes back to its place once it is clear. A band that is faded out (a folded pill)
// covers nothing. The UI system applies it each frame; the band has no settings of its own.

#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace tp {

class HudBand : public Component {
 public:
  static void describe(Schema<HudBand>&) {}
};

}  // namespace tp
