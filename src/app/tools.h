#pragma once
// The small tools around the game: `tidepool prefs dump|set|delete`, `tidepool notifications list`
// and `tidepool scene check`.
// Each returns the process exit code: 0 success, 2 bad arguments or bad files, 1 internal failure.

#include <filesystem>
#include <string>
#include <vector>

namespace tp {

int prefsDump(const std::filesystem::path& dataDir);
int prefsSet(const std::filesystem::path& dataDir, const std::string& key, const std::string& type,
             const std::string& value);
/// Every notification channel and every scheduled notification of the saved game, earliest first.
int notificationsList(const std::filesystem::path& dataDir);
int prefsDelete(const std::filesystem::path& dataDir, const std::string& key);
int sceneCheck(const std::vector<std::filesystem::path>& files, const std::filesystem::path& assetsDir);

}  // namespace tp
