/*
 * Finds the sun by lowest creationSeq, since leaving lights reshuffle the live list; null when it
 * is empty.
 */
#include "platform/render/light.h"

#include "platform/scene/scene_object.h"

namespace tp {

Light* Light::sun() {
  Light* best = nullptr;
  for (Light* l : live())
    if (!best || l->object().creationSeq() < best->object().creationSeq()) best = l;
  return best;
}

}  // namespace tp
