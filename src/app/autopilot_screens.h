#pragma once
// What the autopilot reads of the screens that come up over play by themselves — the idle reward,
// a new tank's showcase, the collection a new legendary kind opens, the rating prompt — as a finger
// sees them: whether one is up and where to
// tap to take what it offers and get back to play. Read only, like autopilot_world.h.

#include "app/autopilot_shop.h"

namespace tp::autopilot_screens {

/// The screen that holds the touches now; `up` false when none. The idle reward is collected as
/// it is (no advert), a free showcase bonus is taken (else the showcase is closed), the rating is
/// three stars, the collection is closed once its new kinds have popped.
autopilot_shop::PanelView openScreen();

}  // namespace tp::autopilot_screens
