#pragma once
// CollectionView: a stand zone in the world that opens the collection panel. A carrier standing
// in it fills the bar over OpenDuration seconds (stepping out drains it at the same rate); a full
// bar opens the panel once. When that panel closes the bar empties: the player must step out and
// back in to open it again. Below MinLevel the zone is off, and switches on at the first level
// event that reaches it.

#include "customers/entrance_zone.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"
#include "ui/hyper_audio_event.h"

namespace tp {

class Collider;

class CollectionView : public Component {
 public:
  // ---- authored ----
  float OpenDuration = 1.5f;  ///< seconds of standing that open the panel, > 0
  HyperAudioEvent Open_sfx;   ///< played when the panel opens
  int MinLevel = 0;           ///< the player's fishing level from which the zone is on
  Ref<Image> FillBar;         ///< fill shows the progress; may be absent
  Ref<EntranceZone> Zone;     ///< the stand zone; default the first one in the children

  static void describe(Schema<CollectionView>& s) {
    s.field("OpenDuration", &CollectionView::OpenDuration)
        .above(0)
        .field("Open_sfx", &CollectionView::Open_sfx)
        .field("MinLevel", &CollectionView::MinLevel)
        .min(0)
        .field("FillBar", &CollectionView::FillBar)
        .field("Zone", &CollectionView::Zone);
    s.method("OnEnter", &CollectionView::OnEnter).method("OnExit", &CollectionView::OnExit);
  }

  // ---- run-time ----
  float TimeScale = 0;  ///< 1 filling, -1 emptying, 0 still
  float FillTimer = 0;  ///< seconds filled, 0..OpenDuration

  void OnEnter(Collider& other);
  void OnExit(Collider& other);

  void onStart() override;
  void tick() override;
  void onDestroy() override;

 private:
  void levelUp(int level);
  void panelChanged(bool opening);

  Subscription level_;  // the player's OnFishingLevelIncrease, while below MinLevel
  Subscription panel_;  // the UI manager's OnOpenPanel, from opening until the panel closes
};

}  // namespace tp
