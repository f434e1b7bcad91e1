#pragma once
// The fish behind a carried item, for IItemContainer::GetItems, which hands buildings a Ref<Fish>.
// Fish sit in the fish folder, above this one, so the carrier never calls into them: it recognises
// a fish by its registered type ("Fish", or a type that declares Fish as its base) and only needs
// the class itself to be complete. Until the fish folder has its Fish, no item is a fish and
// GetItems hands out the count without an object.

#include "items/item.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

#if __has_include("fish/fish.h")
#include "fish/fish.h"

namespace tp {
// The type test is the registry's, so the sanitizer's own check of the cast (which would need the
// fish folder's type information at link time) is left out here.
__attribute__((no_sanitize("vptr"))) inline Ref<Fish> fishOf(Item* item) {
  if (!item) return {};
  static const TypeInfo* fishType = nullptr;
  if (!fishType) fishType = TypeRegistry::global().find("Fish");
  if (fishType && item->type() && item->type()->isA(fishType)) return Ref<Fish>(static_cast<Fish*>(item));
  return {};
}
}  // namespace tp

#else

namespace tp {
inline Ref<Fish> fishOf(Item*) { return {}; }
}  // namespace tp

#endif
