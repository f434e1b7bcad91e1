/*
 * Counts carrier entries in memory and reports each at once, while the stored count changes only
 * when the save broadcast runs Save. Each visit switches the colliders off and schedules
 * EnableCols to restore them.
 */
#include "customers/entrance_event.h"

#include "core/level_load.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs_store.h"
#include "services/analytics_manager.h"

namespace tp {

void EntranceEvent::onCreate() {
  EntranceNum = Prefs::getInt(kSaveKey, 0);
}

void EntranceEvent::onStart() {
  save_ = LevelLoad::OnSaveData.subscribe(this, &EntranceEvent::Save);
}

void EntranceEvent::onDestroy() {
  save_.reset();
}

void EntranceEvent::Save() {
  Prefs::setInt(kSaveKey, EntranceNum);
}

void EntranceEvent::onTriggerEnter(Collider& other) {
  if (!other.compareTag("Carrier")) return;
  EntranceNum += 1;
  AnalyticsManager::TrackProgressionEvent(AnalyticsManager::ProgressionStatus::Complete, kEventName,
                                          EntranceNum);
  setCols(false);
  invoke(&EntranceEvent::EnableCols, Interval);
}

void EntranceEvent::EnableCols() {
  setCols(true);
}

void EntranceEvent::setCols(bool on) {
  // Entries whose collider is unset or gone are skipped, so one bad reference does not stop the
  // rest from switching.
  for (const Ref<Collider>& c : Cols)
    if (Collider* col = c.get()) col->setEnabled(on);
}

}  // namespace tp
