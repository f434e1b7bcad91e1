/*
 * Turns an item type into what the HUD shows for it: an atlas icon name and a readable label.
 * ShowItemIcon takes the type's icon row from the item table, lets ItemIconName match it to an
 * atlas entry and sets the result on the image.
 */
#include "ui/item_icon.h"

#include "platform/scene/assets.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"

namespace tp {

namespace {

// A missing key matches only an unset colour; an entry that is not a string or does not parse
// matches no colour.
bool sameColour(const nlohmann::json& entry, const char* key, const std::optional<Color>& c) {
  if (!entry.contains(key)) return !c;
  if (!c || !entry[key].is_string()) return false;
  const auto parsed = Color::parseHex(entry[key].get<std::string>());
  return parsed && *parsed == *c;
}

}  // namespace

std::string ItemIconName(ItemType type, const ItemIcon& icon) {
  if (icon.base.empty() || (!icon.body && !icon.pattern)) return icon.base;
  std::string own = "item_" + std::string(itemTypeName(type));
  World* w = World::current();
  const DataAsset* doc = w ? w->assets().findData("icons") : nullptr;
  // Without a usable icon list nothing can be checked, so the type's own name is returned
  // untested.
  if (!doc || !doc->json.contains("icons") || !doc->json["icons"].is_object()) return own;
  const nlohmann::json& icons = doc->json["icons"];
  // The type's own icon wins over any other entry with the same silhouette and colours.
  if (icons.contains(own)) return own;
  for (const auto& [name, entry] : icons.items())
    if (entry.is_object() && entry.value("base", "") == icon.base && sameColour(entry, "body", icon.body) &&
        sameColour(entry, "pattern", icon.pattern))
      return name;
  return icon.base;
}

std::string ItemDisplayName(ItemType type) {
  const std::string_view raw = itemTypeName(type);
  std::string out;
  out.reserve(raw.size() + 4);
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '_') {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    const bool upper = c >= 'A' && c <= 'Z';
    // The test for a trailing space keeps "Sea_Horse" from getting two spaces, one for the
    // underscore and one for the capital.
    if (upper && i > 0 && !out.empty() && out.back() != ' ') out += ' ';
    out += c;
  }
  return out;
}

void ShowItemIcon(Image& image, ItemType type, ItemTypeData* data) {
  if (!data) data = ItemTypeData::Shared();
  if (!data) return;
  std::string name = ItemIconName(type, data->GetIcon(type));
  if (!name.empty()) image.setIcon(std::move(name));
}

}  // namespace tp
