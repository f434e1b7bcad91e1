/*
 * Shows the prop's object and plays its optional clip when new.
 */
#include "items/tile_prop.h"

#include "platform/scene/scene_object.h"

namespace tp {

void TileProp::Activate(bool New) {
  object().setActive(true);
  if (ClipPlayer* a = AppearAnim.get(); a && New) a->play();
}

}  // namespace tp
