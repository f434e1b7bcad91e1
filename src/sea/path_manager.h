#pragma once
// PathManager: a scene's route, the paths in travel order that a PathFollower walks one after the
// other. One per scene publishes Instance() at onCreate; a follower may also name its own manager,
// so two routes (a sailboat's and a ferry's) can share a scene. The manager owns only the order.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "sea/path.h"

namespace tp {

class PathManager : public Component {
 public:
  std::vector<Ref<Path>> LevelPaths;  ///< the paths in travel order
  bool Main = true;                   ///< publishes itself as the scene's Instance()

  static void describe(Schema<PathManager>& s) {
    s.order(-50);  // published before the followers look for it
    s.field("LevelPaths", &PathManager::LevelPaths).field("Main", &PathManager::Main);
  }

  /// The scene's main route, null when it has none.
  static PathManager* Instance() { return instance_.get(); }

  /// LevelPaths[Index], or null past the end, below 0 or where the path is gone.
  Path* GetPath(int Index) const;
  int Count() const { return static_cast<int>(LevelPaths.size()); }

  void onCreate() override;
  void onDestroy() override;

 private:
  static inline Ref<PathManager> instance_;
};

}  // namespace tp
