#pragma once
// CollectionElement: one legendary kind in the collection panel — the kind's icon drawn twice, as
// a dark silhouette (its authored look) and in colour on top, shown once the kind is collected.
// When a kind is newly collected its element pops: the colour icon appears, the pop clip plays on
// a sorting layer of its own above the rest of the panel (later pops above earlier ones), and at
// the clip's end (AnimFnish, an event of the clip) the callback runs once.

#include <functional>

#include "core/item_type.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace tp {

class ItemTypeData;
class SceneObject;

class CollectionElement : public Component {
 public:
  // ---- authored (on the element template) ----
  AssetRef ItemData;         ///< the item table for icons; the shared one when absent
  Ref<Image> Sillouete_Img;  ///< the dark silhouette
  Ref<Image> Icon_Img;       ///< the icon in colour, shown when collected
  Ref<ClipPlayer> Anim;      ///< plays the pop clip; may be absent (the pop then ends at once)
  Ref<Canvas> Layer;         ///< its own sorting layer while popping; default one on its object
  std::string PopClip = "CollectionElement_pop";

  static void describe(Schema<CollectionElement>& s) {
    s.field("ItemData", &CollectionElement::ItemData)
        .field("Sillouete_Img", &CollectionElement::Sillouete_Img)
        .field("Icon_Img", &CollectionElement::Icon_Img)
        .field("Anim", &CollectionElement::Anim)
        .field("Layer", &CollectionElement::Layer)
        .field("PopClip", &CollectionElement::PopClip);
    s.method("AnimFnish", &CollectionElement::AnimFnish);
  }

  /// Sort order of the last pop; every pop draws one above the one before. Starts at 10.
  static int LayerOrder() { return layerOrder_; }
  static void ResetForNewRun() { layerOrder_ = kFirstLayerOrder; }
  static constexpr int kFirstLayerOrder = 10;

  /// A copy of `tpl` under `Parent` for `Type`, its colour icon shown when `IsActive`. Null when the
  /// template holds no CollectionElement (logged).
  static CollectionElement* Create(const TemplateRef& tpl, SceneObject* Parent, ItemType Type, bool IsActive);

  /// The kind was just collected: shows the icon and pops; `callback` runs once when the pop ends.
  void Activate(std::function<void()> callback);
  /// End of the pop clip: the callback once, and the element back among the panel's layers.
  void AnimFnish();

  ItemType Kind() const { return kind_; }
  bool Collected() const;
  bool Popping() const { return static_cast<bool>(PopCallback); }

  // ---- run-time ----
  std::function<void()> PopCallback;

 private:
  void setUp(ItemType Type, bool IsActive);
  static inline int layerOrder_ = kFirstLayerOrder;
  ItemType kind_ = ItemType::Cash;
};

}  // namespace tp
