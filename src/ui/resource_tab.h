#pragma once
// Resource_Tab: a pooled HUD tab, an item's icon with an amount label — a currency counter, an
// inventory tab, a price line of a pay-to-unlock area. Whoever took the tab owns the number it
// shows; the tab only draws it. A tickable tab shows a tick mark instead of a zero (a price paid).

#include <cstdint>
#include <string>

#include "core/item_type.h"
#include "core/pooled_object.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tp {

class Resource_Tab : public PooledObject {
 public:
  // ---- authored ----
  AssetRef ItemData;      ///< the item table the icons come from; the shared table when unset
  Ref<Image> Icon_img;    ///< the icon
  Ref<Text> Amount_txt;   ///< the amount label
  std::string NumPrefix;  ///< written before the number ("x", "$"); default none
  bool Tickable = false;  ///< a zero amount shows Tick instead of the number
  Ref<SceneObject> Tick;  ///< the tick mark

  // ---- found when the instance is first made ----
  Ref<ClipPlayer> Anim;  ///< plays the tab's default clip on Pop

  static void describe(Schema<Resource_Tab>& s) {
    s.base<PooledObject>();
    s.field("ItemData", &Resource_Tab::ItemData);
    s.field("Icon_img", &Resource_Tab::Icon_img);
    s.field("Amount_txt", &Resource_Tab::Amount_txt);
    s.field("NumPrefix", &Resource_Tab::NumPrefix);
    s.field("Tickable", &Resource_Tab::Tickable);
    s.field("Tick", &Resource_Tab::Tick);
    s.method("Pop", &Resource_Tab::Pop);
  }

  /// A tab of `tpl` under `parent` (keeping its authored local placement) showing `Type`'s icon;
  /// a tickable one starts with its label shown. Null when the template cannot be pooled.
  static Resource_Tab* Create(const TemplateRef& tpl, SceneObject* parent, ItemType Type);

  /// 0 on a tickable tab shows the tick and hides the label; anything else only writes the label
  /// (its visibility is left as it is).
  void UpdateNum(int64_t Amount);
  /// Rewinds and plays the default clip.
  void Pop();
  void SetIcon(ItemType Type);
  /// The HUD point flying icons aim at: the icon's centre (the tab's own when it has no icon).
  Vec3 CollectPoint() const;

  void ObjectInitiated() override;
};

}  // namespace tp
