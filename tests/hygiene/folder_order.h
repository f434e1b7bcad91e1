#pragma once
// The folder-order checks behind the hygiene tests: an order of folders (lowest first, siblings of
// one step joined by commas: "platform core ui sea,worlds app"), and the includes and library
// links of src/ held against it. A folder may use its own files and those of folders of a lower
// step; the engine (platform, always the lowest) never uses the game.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tp::hygiene {

/// One broken rule: "file:line" and what is wrong there.
struct Finding {
  std::string where;
  std::string what;
};

class FolderOrder {
 public:
  /// Steps separated by spaces, sibling folders of one step by commas.
  static FolderOrder parse(std::string_view spec);

  bool empty() const { return steps_.empty(); }
  /// The step of `folder` (0 for the lowest); none for a folder not in the order.
  std::optional<int> rank(std::string_view folder) const;
  /// The order as written, for messages.
  const std::string& text() const { return text_; }

 private:
  std::vector<std::vector<std::string>> steps_;
  std::string text_;
};

/// The `#include "…"` lines of `text`, the file `file` (a path relative to src/, "fish/fish.h"),
/// that point up the order, sideways to a sibling, into the game from the engine, or to a folder
/// the order does not know. Includes without a folder ("x.h", next to the file) are not checked.
std::vector<Finding> checkIncludes(const FolderOrder& order, const std::string& file,
                                   const std::string& text);

/// A CMakeLists.txt under src/: its path relative to src/ and its text.
struct CMakeFile {
  std::string path;
  std::string text;
};

/// The libraries (tp_library calls) whose DEPS, directly or through a variable set in the same
/// file, name a library of a higher or sibling folder, or a game library from the engine.
std::vector<Finding> checkLibraries(const FolderOrder& order, const std::vector<CMakeFile>& files);

}  // namespace tp::hygiene
