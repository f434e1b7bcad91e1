// The order of the game's folders (src/CMakeLists.txt, TP_FOLDER_ORDER) held against the tree:
// every `#include "…"` under src/ and every library a src/ CMakeLists.txt links must point down
// that order. A failure names the file, the line and the rule it breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hygiene/folder_order.h"

namespace fs = std::filesystem;
using namespace tp::hygiene;

namespace {

// Root of the scanned tree. Paths are made relative to it so that their first part is the folder
// to rank.
const fs::path kSrc = fs::path(TP_SOURCE_DIR) / "src";

// One line for each finding, so a failed test lists all the broken rules at once.
std::string report(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) out += f.where + ": " + f.what + "\n";
  return out;
}

}  // namespace

TEST(FolderOrder, TheOrderIsReadable) {
  const FolderOrder order = FolderOrder::parse(TP_FOLDER_ORDER);
  // Stops here on an empty order, since none of the ranks below would exist.
  ASSERT_FALSE(order.empty()) << "TP_FOLDER_ORDER is empty";
  EXPECT_EQ(order.rank("platform"), 0) << "the engine sits below every game folder";
  EXPECT_LT(order.rank("core"), order.rank("app"));
  EXPECT_EQ(order.rank("sea"), order.rank("worlds")) << "sea and worlds share one step";
}

TEST(FolderOrder, EveryIncludePointsDown) {
  const FolderOrder order = FolderOrder::parse(TP_FOLDER_ORDER);
  std::vector<Finding> findings;
  // Walks subfolders too; a file in platform/ui is still judged as part of platform.
  for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    // generic_string writes forward slashes on each platform, and the checks split paths at '/'
    // only. Native separators on Windows would leave a file with no folder.
    const std::string rel = fs::relative(entry.path(), kSrc).generic_string();
    // Findings are gathered over the whole tree and asserted once, so the first bad file does not
    // hide the rest.
    for (Finding& f : checkIncludes(order, rel, text.str())) findings.push_back(std::move(f));
  }
  EXPECT_TRUE(findings.empty()) << report(findings);
}

TEST(FolderOrder, EveryLibraryLinksDown) {
  const FolderOrder order = FolderOrder::parse(TP_FOLDER_ORDER);
  std::vector<CMakeFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
    if (!entry.is_regular_file() || entry.path().filename() != "CMakeLists.txt") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    // All the files are collected before the check runs, because it has to know where each library
    // is made before it can judge a link to it.
    files.push_back({fs::relative(entry.path(), kSrc).generic_string(), text.str()});
  }
  const std::vector<Finding> findings = checkLibraries(order, files);
  EXPECT_TRUE(findings.empty()) << report(findings);
}

// The checks themselves, on small made-up trees, so a check that never fires cannot pass unseen.

TEST(FolderOrderCheck, IncludesUpTheOrderOrIntoTheGameFromTheEngineAreNamed) {
  // Ranks run from platform 0 to app 5, with sea and worlds sharing 4.
  const FolderOrder order = FolderOrder::parse("platform core items fish sea,worlds app");
  struct Case {
    const char* file;
    const char* text;
    std::vector<std::string> where;  // file:line of each finding
  };
  const Case cases[] = {
      {"fish/a.cpp", "#include \"items/b.h\"\n#include \"core/c.h\"\n#include \"fish/d.h\"\n", {}},
      {"items/a.h", "#pragma once\n#include \"fish/fish.h\"\n", {"items/a.h:2"}},
      {"core/a.cpp", "  #  include \"app/x.h\"  // indented\n", {"core/a.cpp:1"}},
      {"platform/scene/a.cpp",
       "#include \"platform/ui/b.h\"\n#include \"core/c.h\"\n",
       {"platform/scene/a.cpp:2"}},
      {"sea/a.cpp", "#include \"worlds/w.h\"\n", {"sea/a.cpp:1"}},
      {"app/a.cpp", "#include \"sea/s.h\"\n#include \"worlds/w.h\"\n#include <vector>\n", {}},
      {"fish/a.cpp", "#include \"nowhere/x.h\"\n", {"fish/a.cpp:1"}},
      {"lost/a.cpp", "#include \"core/x.h\"\n", {"lost/a.cpp:1"}},
      {"fish/a.cpp", "// #include \"app/x.h\" is only a comment\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.text);
    std::vector<std::string> where;
    for (const Finding& f : checkIncludes(order, c.file, c.text)) where.push_back(f.where);
    // Comparing whole lists catches an extra finding as well as a missing one. The message wording
    // is not checked.
    EXPECT_EQ(where, c.where);
  }
}

TEST(FolderOrderCheck, LibrariesLinkingUpTheOrderAreNamed) {
  const FolderOrder order = FolderOrder::parse("platform core items fish app");
  // Three links are wrong: tp_ui to tp_core, tp_items to tp_fish, and tp_fish to tp_app through
  // FISH_DEPS. The rest must pass, among them glm::glm, which no file here makes, and tp_core to
  // tp_ui, which points down from 1 to 0 although tp_ui sits in a subfolder.
  const std::vector<CMakeFile> files = {
      {"platform/CMakeLists.txt", "tp_library(tp_engine SOURCES a.cpp DEPS glm::glm)\n"},
      {"platform/ui/CMakeLists.txt", "tp_library(tp_ui SOURCES a.cpp\n  DEPS tp_engine tp_core)\n"},
      {"core/CMakeLists.txt", "tp_library(tp_core SOURCES a.cpp DEPS tp_engine tp_ui)\n"},
      {"items/CMakeLists.txt", "# items\ntp_library(tp_items SOURCES a.cpp\n  DEPS tp_core tp_fish)\n"},
      {"fish/CMakeLists.txt",
       "set(FISH_DEPS tp_items)\nlist(APPEND FISH_DEPS tp_app)\n"
       "tp_library(tp_fish SOURCES a.cpp DEPS ${FISH_DEPS})\n"},
      {"app/CMakeLists.txt", "tp_library(tp_app SOURCES a.cpp DEPS tp_fish tp_items tp_core tp_engine)\n"},
  };
  std::vector<std::string> found;
  for (const Finding& f : checkLibraries(order, files)) found.push_back(f.where + " " + f.what);
  // An assertion rather than an expectation, because the lines below index three entries.
  ASSERT_EQ(found.size(), 3u) << ::testing::PrintToString(found);
  // Findings come in the order of the files. The link stands on the second line of its call, so
  // this also shows that the line is that of the dependency, not of tp_library.
  EXPECT_NE(found[0].find("platform/ui/CMakeLists.txt:2"), std::string::npos) << found[0];
  EXPECT_NE(found[0].find("tp_core"), std::string::npos) << found[0];
  EXPECT_NE(found[1].find("items/CMakeLists.txt:3"), std::string::npos) << found[1];
  EXPECT_NE(found[1].find("tp_fish"), std::string::npos) << found[1];
  EXPECT_NE(found[2].find("fish/CMakeLists.txt"), std::string::npos) << found[2];
  // tp_app appears only in the list(APPEND) call, so naming it proves that the variable was
  // expanded.
  EXPECT_NE(found[2].find("tp_app"), std::string::npos) << found[2];
}
