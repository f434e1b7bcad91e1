#pragma once
// How a HUD image shows an item's icon: the item table gives a silhouette name with optional
// colours; the icon atlas (assets/data/icons.json) holds one cell per drawn icon. A plain silhouette
// ("cash", "turtle") is its own cell; a coloured one is the atlas icon drawn with the same
// silhouette and colours — "item_" + the type's name, or an older icon that already has them
// ("fish_clown"). icons.json carries one for every coloured row of the item table.

#include <string>

#include "core/item_type.h"
#include "core/item_type_data.h"

namespace tp {

class Image;

/// The atlas icon for `type` drawn as `icon`; the bare silhouette when icons.json has none.
std::string ItemIconName(ItemType type, const ItemIcon& icon);
/// The name a player reads on labels: the type's name with a space before each inner capital
/// ("SeaHorse" -> "Sea Horse", "ArowAna" -> "Arow Ana"); digits and underscores become a space
/// before a number ("Koi_2" -> "Koi 2").
std::string ItemDisplayName(ItemType type);
/// Shows the type's icon from `data` (the shared item table when null) on `image`; a type without
/// an icon leaves the image as it is.
void ShowItemIcon(Image& image, ItemType type, ItemTypeData* data);

}  // namespace tp
