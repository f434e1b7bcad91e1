#pragma once
// LegendaryCollection: the collection panel — one element per legendary kind of the item table, the
// collected ones in colour, the rest as silhouettes. The saved collection (CollectionBook, the
// global "Collection" key) owns which kinds are collected; the panel keeps its own list in step with
// the tanks' OnFishCollect and pops each newly collected kind's element the next time it opens.
//
// Flow: the UI manager's late start calls Initiate (elements made once). A pouring that brought a
// new kind opens the panel (OnFullDeplete) with the close button hidden; the open clip's end
// (OnAnimFinish) pops the new kinds, and the last pop's end shows the close button. The close button
// plays the close clip, whose end (Close) tells the UI manager the panel is gone. Opened from the HUD
// or the collection view with nothing new, it shows the close button at once.

#include <map>
#include <vector>

#include "core/item_type.h"
#include "fish/collection_element.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "ui/ui_panels.h"

namespace tp {

class ItemTypeData;
class Text;
class SceneObject;

class LegendaryCollection : public Component, public ICollectionPanel {
 public:
  // ---- authored ----
  TemplateRef Element_pref;         ///< the element template (not pooled)
  AssetRef ItemData;                ///< the item table; its LegendaryTypes give the elements' order
  Ref<SceneObject> ElementsParent;  ///< the grid the elements are laid out in
  Ref<SceneObject> CloseBtn;        ///< the close button
  Ref<ClipPlayer> Anim;             ///< plays the open and close clips; may be absent
  Ref<Text> Count_txt;              ///< "collected / all"; may be absent

  static constexpr const char* kOpenClip = "CollectionPanel_open";
  static constexpr const char* kCloseClip = "CollectionPanel_close";

  static void describe(Schema<LegendaryCollection>& s) {
    s.field("Element_pref", &LegendaryCollection::Element_pref)
        .field("ItemData", &LegendaryCollection::ItemData)
        .field("ElementsParent", &LegendaryCollection::ElementsParent)
        .field("CloseBtn", &LegendaryCollection::CloseBtn)
        .field("Anim", &LegendaryCollection::Anim)
        .field("Count_txt", &LegendaryCollection::Count_txt);
    s.method("OnAnimFinish", &LegendaryCollection::OnAnimFinish)
        .method("CloseBtn_press", &LegendaryCollection::CloseBtn_press)
        .method("Close", &LegendaryCollection::Close)
        .method("SaveData", &LegendaryCollection::SaveData);
  }

  // ---- ICollectionPanel ----
  void Initiate() override;
  void OnOpen() override;

  /// End of the open clip: pops the kinds collected since the panel last showed them.
  void OnAnimFinish();
  void CloseBtn_press();
  /// End of the close clip.
  void Close();
  /// Writes CollectedTypes as the "Collection" array.
  void SaveData();

  /// A legendary fish went into a tank: a kind not collected yet joins the collection and waits to pop.
  void CheckFish(ItemType kind);
  /// A pouring ended: opens the panel when kinds wait to pop.
  void OnDeplete();

  const std::vector<ItemType>& CollectedTypes() const { return collected_; }
  const std::vector<ItemType>& PopTargets() const { return popTargets_; }
  CollectionElement* ElementOf(ItemType kind) const;
  int ElementCount() const { return static_cast<int>(elements_.size()); }

  void onDestroy() override;

 private:
  ItemTypeData* table() const;
  void showCount();
  void OnButtonAnimFinish();

  std::vector<ItemType> collected_;  // in collection order
  std::vector<ItemType> popTargets_;
  std::map<ItemType, Ref<CollectionElement>> elements_;
  int popsRunning_ = 0;
  bool initiated_ = false;
  Subscription save_, fishCollect_, fullDeplete_;
};

}  // namespace tp
