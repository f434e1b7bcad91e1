/*
 * Turns time spent in a zone into one opening of the collection panel. The zone's relays only set
 * TimeScale, and tick integrates it into FillTimer, so standing 0.9 s and stepping out for 0.4 s
 * leaves 0.5 s on the bar. Two subscriptions exist only while needed: one until the level is
 * reached, one until the panel closes.
 */
#include "customers/collection_view.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "player/player_controller.h"
#include "ui/ui_manager.h"

namespace tp {

void CollectionView::onStart() {
  if (!Zone) Zone = object().getComponentInChildren<EntranceZone>(true);
  PlayerController* player = PlayerController::Instance();
  // Without a player the level counts as 0, so a zone with MinLevel 0 still switches on.
  const int level = player ? player->FishingLevel : 0;
  if (level >= MinLevel) {
    if (EntranceZone* z = Zone.get()) z->Activate(true);
    return;
  }
  if (EntranceZone* z = Zone.get()) z->Activate(false);
  if (player) level_ = player->OnFishingLevelIncrease.subscribe(this, &CollectionView::levelUp);
}

void CollectionView::onDestroy() {
  level_.reset();
  panel_.reset();
}

void CollectionView::levelUp(int level) {
  if (level < MinLevel) return;
  if (EntranceZone* z = Zone.get()) z->Activate(true);
  level_.reset();
}

void CollectionView::OnEnter(Collider& other) {
  if (other.object().tag() == EntranceZone::kCarrierTag) TimeScale = 1;
}

void CollectionView::OnExit(Collider& other) {
  if (other.object().tag() == EntranceZone::kCarrierTag) TimeScale = -1;
}

void CollectionView::tick() {
  FillTimer = std::clamp(FillTimer + Time::delta * TimeScale, 0.0f, OpenDuration);
  if (Image* bar = FillBar.get()) bar->setFillAmount(FillTimer / OpenDuration);
  if (FillTimer >= OpenDuration && TimeScale != 0) {
    // Zero keeps the full bar from opening the panel again on the next tick.
    TimeScale = 0;
    Open_sfx.PlayClip();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    panel_ = ui->OnOpenPanel.subscribe(this, &CollectionView::panelChanged);
    ui->OpenCollectionPanel();
  }
}

void CollectionView::panelChanged(bool opening) {
  if (opening) return;
  // Filling resumes only when OnEnter sets 1 again, so a carrier who never left does not reopen
  // the panel.
  TimeScale = -1;
  FillTimer = 0;
  panel_.reset();
}

}  // namespace tp
