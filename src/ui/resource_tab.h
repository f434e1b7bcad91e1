#pragma once
// Resource_Tab: a pooled HUD tab, an item's icon with an amount label — a currency counter, an
// inventory tab, a price line of a pay-to-unlock area. Whoever took the tab owns the number it
// shows; the tab only draws it. A tickable tab shows a tick mark instead of a zero (a price paid).
// HUD pills look alike: every pill of a row is at least MinWidth wide and grows with its label
// (FitWidth), and a pill for a count of zero can fold away (HideAtZero) so a row never lists
// "0" pills; the tab itself stays, so its owner still finds it.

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
  AssetRef ItemData;        ///< the item table the icons come from; the shared table when unset
  Ref<Image> Icon_img;      ///< the icon
  Ref<Text> Amount_txt;     ///< the amount label
  std::string NumPrefix;    ///< written before the number ("x", "$"); default none
  bool Tickable = false;    ///< a zero amount shows Tick instead of the number
  Ref<SceneObject> Tick;    ///< the tick mark
  bool HideAtZero = false;  ///< a zero amount folds the pill away (invisible, out of its row's layout)
  bool FitWidth = false;    ///< the pill's width follows its label: MinWidth, or wider for a long label
  float MinWidth = 200;     ///< canvas units: the width of every short pill (FitWidth)
  float LabelStart = 96;    ///< canvas units from the pill's left edge to its label (the icon's room)
  float CharWidth = 30;     ///< canvas units a character of the label takes (FitWidth)
  float EndPadding = 22;    ///< canvas units after the label (FitWidth)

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
    s.field("HideAtZero", &Resource_Tab::HideAtZero);
    s.field("FitWidth", &Resource_Tab::FitWidth);
    s.field("MinWidth", &Resource_Tab::MinWidth).min(0);
    s.field("LabelStart", &Resource_Tab::LabelStart).min(0);
    s.field("CharWidth", &Resource_Tab::CharWidth).min(0);
    s.field("EndPadding", &Resource_Tab::EndPadding).min(0);
    s.method("Pop", &Resource_Tab::Pop);
  }

  /// A tab of `tpl` under `parent` (keeping its authored local placement) showing `Type`'s icon;
  /// a tickable one starts with its label shown. Null when the template cannot be pooled.
  static Resource_Tab* Create(const TemplateRef& tpl, SceneObject* parent, ItemType Type);

  /// 0 on a tickable tab shows the tick and hides the label; anything else only writes the label
  /// (its visibility is left as it is).
  void UpdateNum(int64_t Amount);
  /// The width a FitWidth pill takes for a label of `chars` characters.
  float PillWidth(size_t chars) const;
  /// Folded away by HideAtZero: invisible and out of its row's layout.
  bool IsFolded() const { return folded_; }
  /// Rewinds and plays the default clip.
  void Pop();
  void SetIcon(ItemType Type);
  /// The HUD point flying icons aim at: the icon's centre (the tab's own when it has no icon).
  Vec3 CollectPoint() const;

  void ObjectInitiated() override;
  /// The tab follows the number form: switching to full digits rewrites its label at once, or
  /// when it is next shown.
  void onEnable() override;
  void onDisable() override;

 private:
  /// Writes the last amount again in the current number form.
  void Reformat();
  /// Applies HideAtZero and FitWidth after the label changed.
  void shapePill(int64_t Amount);
  bool folded_ = false;
  int64_t amount_ = 0;        // the amount last shown
  bool hasAmount_ = false;    // UpdateNum has run
  bool writtenFull_ = false;  // the label was written in full digits
};

}  // namespace tp
