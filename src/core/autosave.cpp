/*
 * Restarts its count whenever LevelLoad's save counter differs from the last value seen.
 */
#include "core/autosave.h"

#include "core/level_load.h"
#include "core/purchase.h"

namespace tp {

bool Autosave::afterFrame(float dt) {
  if (LevelLoad::SavesDone() != savesSeen_) {  // saved meanwhile (focus, pause, a scene change)
    savesSeen_ = LevelLoad::SavesDone();
    sinceSave_ = 0;
  }
  if (dt > 0) sinceSave_ += dt;
  const bool purchased = Purchase::TakeSaveRequest();
  if (!purchased && sinceSave_ < Period) return false;
  LevelLoad::CallSave(false, !background_);
  // Without this, a counter moved by CallSave would look like someone else's save next frame.
  savesSeen_ = LevelLoad::SavesDone();
  sinceSave_ = 0;
  return true;
}

}  // namespace tp
