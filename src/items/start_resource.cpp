/*
 * Lays out a pile once on top of what the grid restores. Activate sizes the grid, restores it,
 * then fills the free cells unless the pile was laid out before. That fact lives in spawned_ until
 * a save broadcast writes it.
 */
#include "items/start_resource.h"

#include "core/level_load.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"

namespace tp {

std::string StartResource::StartKey() const {
  const std::string& guid = object().guid();
  return guid.empty() ? std::string() : guid + KeySuffix;
}

bool StartResource::HasSpawned() const {
  if (spawned_) return true;
  const std::string key = StartKey();
  return !key.empty() && Prefs::getInt(key, 0) != 0;
}

void StartResource::onCreate() {
  saveFlag_ = LevelLoad::OnSaveData.subscribe(this, &StartResource::saveSpawned);
}

void StartResource::onDestroy() {
  saveFlag_.reset();
  ItemSpawner_grid::onDestroy();
}

void StartResource::onStart() {
  if (Debug) Activate();
}

void StartResource::Activate() {
  // Goes before Initiate so that the restored items find these cells. With SpawnCount 6 and 4
  // saved, Initiate fills cells 0 to 3.
  SetMaxIndex(SpawnCount);
  Initiate();
  if (HasSpawned() && !Debug) return;
  spawned_ = true;
  for (int i = 0; i < SpawnCount; ++i) {
    Item* item = Spawn(false);
    // With Debug, restored items already hold cells, so the pile may fill up before SpawnCount is
    // reached.
    if (!item) break;
    if (Rigidbody* rb = item->rb.get()) rb->setKinematic(true);
  }
}

void StartResource::saveSpawned() {
  const std::string key = StartKey();
  if (spawned_ && !key.empty()) Prefs::setInt(key, 1);
}

void StartResource::ItemPicked(Item& item) {
  // The base goes first, so the cell is already free when the listeners run.
  ItemSpawner_grid::ItemPicked(item);
  onTutorialComplete_();
}

Vec2 StartResource::PointerAreaSize() const {
  return {Size.x * static_cast<float>(Cells.x) + 1, Size.z * static_cast<float>(Cells.z) + 1};
}

void StartResource::OnTutorialTargeted() {
  // Center is set before the event, so a listener that reads BasePoint gets the new point. Four
  // cells 0.5 m wide put it 1 m along the right axis.
  const SceneObject& o = object();
  Center = o.position() + o.right() * (Size.x * static_cast<float>(Cells.x) * 0.5f) -
           o.forward() * (Size.z * static_cast<float>(Cells.z) * 0.5f);
  onTutorialStart_();
}

}  // namespace tp
