#pragma once
// RenderPack: the turning 3-D models the showcase panel shows, one per fish kind, indexed by the
// kind's ItemType number (entries may be absent). It switches itself off at onCreate; the showcase
// switches it on with the one model of the kind just bought. A model may be a HUD image: it then
// shows the kind's icon, turned by the pack's clip. One per scene (class-wide Instance).

#include <vector>

#include "core/item_type.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class RenderPack : public Component {
 public:
  std::vector<Ref<SceneObject>> RenderTargets;  ///< RenderTargets[ItemType value]: that kind's model
  Ref<ClipPlayer> Anim;                         ///< its turn; found on this object when unset
  AssetRef
      ItemData;  ///< a model that is a HUD image wears its kind's icon from here; the shared table when unset

  static void describe(Schema<RenderPack>& s) {
    s.field("RenderTargets", &RenderPack::RenderTargets)
        .field("Anim", &RenderPack::Anim)
        .field("ItemData", &RenderPack::ItemData);
  }

  static RenderPack* Instance() { return instance_.get(); }

  /// On: the object shows and its clip starts again; off: it hides.
  void Activate(bool Activate);
  /// Shows exactly the model of `Type` and hides every other present one.
  void SetRenderTarget(ItemType Type);

  void onCreate() override;
  void onDestroy() override;

 private:
  static inline Ref<RenderPack> instance_;
};

}  // namespace tp
