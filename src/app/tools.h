#pragma once
// The small tools around the game: `tidepool prefs dump|set|delete`, `tidepool notifications list`
// and `tidepool scene check`.
// Each returns the process exit code: 0 success, 2 bad arguments or bad files, 1 internal failure.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tp {

class SqlitePrefStore;

/// A private copy of a data folder's store, opened: reading it never changes the folder (what the
/// opening mends or puts aside happens to the copy). The copy is removed with this object.
struct StoreCopy {
  std::unique_ptr<SqlitePrefStore> store;
  std::filesystem::path dir;  ///< the private folder
  bool damaged = false;       ///< the game would mend the store or put it aside
  std::string notes;          ///< what the opening said, naming the data folder's files
  ~StoreCopy();
};
/// Null with `error` ("<tool>: …") when there is no folder or its store cannot be copied.
std::unique_ptr<StoreCopy> openStoreCopy(const std::filesystem::path& dataDir, const char* tool,
                                         std::string* error);
/// The one-game-per-folder lock, held by a tool that writes: a change made while a game runs on
/// the folder would be lost (the game never reads it and may write the key again).
class ToolLock {
 public:
  /// Says why on stderr ("<tool>: …") when a game runs on the folder.
  ToolLock(const std::filesystem::path& dataDir, const char* tool);
  ~ToolLock();
  ToolLock(const ToolLock&) = delete;
  ToolLock& operator=(const ToolLock&) = delete;
  bool refused() const { return fd_ == -1; }

 private:
  int fd_ = -1;
};

int prefsDump(const std::filesystem::path& dataDir);
int prefsSet(const std::filesystem::path& dataDir, const std::string& key, const std::string& type,
             const std::string& value);
/// Every notification channel and every scheduled notification of the saved game, earliest first.
int notificationsList(const std::filesystem::path& dataDir);
int prefsDelete(const std::filesystem::path& dataDir, const std::string& key);
int sceneCheck(const std::vector<std::filesystem::path>& files, const std::filesystem::path& assetsDir);

}  // namespace tp
