/*
 * Passes the end of the fill on and keeps no state.
 */
#include "ui/loading_bar.h"

#include "core/level_load.h"

namespace tp {

void LoadingBar::Finished() {
  LevelLoad::LoadingFninished();
}

}  // namespace tp
