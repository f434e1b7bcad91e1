/*
 * Warming is one PooledObject::PreLoad call per list entry, duplicates included.
 */
#include "core/asset_preload.h"

#include "core/pooled_object.h"

namespace tp {

void AssetPreload::onStart() {
  for (const TemplateRef& t : PreloadTargets) PooledObject::PreLoad(t);
}

}  // namespace tp
