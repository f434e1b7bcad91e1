/*
 * Looks up route entries by index and publishes the main route.
 */
#include "sea/path_manager.h"

namespace tp {

Path* PathManager::GetPath(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return LevelPaths[static_cast<size_t>(Index)].get();
}

void PathManager::onCreate() {
  if (Main) instance_ = Ref<PathManager>(this);
}

void PathManager::onDestroy() {
  // A manager that published itself later stays registered.
  if (instance_.get() == this) instance_ = {};
}

}  // namespace tp
