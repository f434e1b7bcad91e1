#pragma once
// RenderPack: the turning 3-D model of a fish kind that the showcase panel shows. The models stand
// on a turntable set apart from the world (far below it), seen by an overlay camera (StageCamera)
// that draws them on top of the panel, inside this HUD object's rectangle. A kind with an authored
// entry in RenderTargets (by ItemType number) shows that; any other kind is made once from its
// fish template (the item table's), still and untouchable, and kept for the next showcase. An
// entry that is a HUD image shows the kind's icon instead, turned by the pack's clip (a world with
// no stage). It switches itself off at onCreate; the showcase switches it on with the one model of
// the kind just bought. One per scene (class-wide Instance).

#include <vector>

#include "core/item_type.h"
#include "platform/anim/clip_player.h"
#include "platform/render/camera.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class RenderPack : public Component {
 public:
  std::vector<Ref<SceneObject>> RenderTargets;  ///< RenderTargets[ItemType value]: that kind's model
  Ref<ClipPlayer> Anim;                         ///< its turn; found on this object when unset
  AssetRef ItemData;                            ///< icons and fish templates; the shared table when unset
  Ref<Camera> StageCamera;     ///< the overlay camera looking at the turntable; may be absent
  Ref<SceneObject> Turntable;  ///< where made models stand; turned by its own clip
  float ModelRadius = 0.5f;    ///< metres from a made model's centre to its farthest mesh corner, > 0

  static void describe(Schema<RenderPack>& s) {
    s.field("RenderTargets", &RenderPack::RenderTargets)
        .field("Anim", &RenderPack::Anim)
        .field("ItemData", &RenderPack::ItemData)
        .field("StageCamera", &RenderPack::StageCamera)
        .field("Turntable", &RenderPack::Turntable)
        .field("ModelRadius", &RenderPack::ModelRadius)
        .above(0);
  }

  static RenderPack* Instance() { return instance_.get(); }

  /// On: the object shows and its clip starts again; off: it hides.
  void Activate(bool Activate);
  /// Shows exactly the model of `Type` and hides every other present one.
  void SetRenderTarget(ItemType Type);

  /// The model made for `Type` from its fish template; null when none was made.
  SceneObject* MadeModel(ItemType Type) const;

  void onCreate() override;
  void lateTick() override;
  void onDestroy() override;

 private:
  SceneObject* makeModel(ItemType Type);
  void showStage(bool on);

  std::vector<Ref<SceneObject>> made_;  // by ItemType value
  static inline Ref<RenderPack> instance_;
};

}  // namespace tp
