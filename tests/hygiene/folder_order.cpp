/*
 * Turns a folder order into step numbers and judges a dependency by comparing the numbers of its
 * two ends: a lower target passes, an equal or higher one in another folder becomes a finding.
 * Both checks take a folder from the first part of a path and look it up with rank. checkIncludes
 * works on one file alone, since an include names its folder itself. checkLibraries needs the
 * whole set of CMake files, because a link names only a library, whose folder is known once the
 * file that makes it has been read.
 */
#include "hygiene/folder_order.h"

#include <cctype>
#include <map>
#include <regex>
#include <sstream>

namespace tp::hygiene {

namespace {

// "platform/scene/a.cpp" gives "platform". A path without a slash gives an empty string, which the
// callers take as having no folder.
std::string firstPart(std::string_view path) {
  const size_t slash = path.find('/');
  return std::string(slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash));
}

std::string at(const std::string& file, int line) {
  return file + ":" + std::to_string(line);
}

// Counts the newlines before the offset, starting from 1. An offset past the end gives the last
// line.
int lineOf(const std::string& text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
  return line;
}

/// `text` with every comment (# to the end of the line) blanked, offsets kept.
std::string withoutComments(std::string text) {
  bool comment = false;
  for (char& c : text) {
    if (c == '\n')
      comment = false;
    else if (c == '#')
      comment = true;
    // One space replaces one character, the # included, so an offset found in the blanked text
    // fits the original too. The newline has already cleared the flag and survives, which keeps
    // line numbers right.
    if (comment) c = ' ';
  }
  return text;
}

struct Token {
  std::string word;
  size_t offset;
};

/// The words of the call `name(…)` starting at `open` (the offset of its '('), with their offsets.
std::vector<Token> argsOf(const std::string& text, size_t open, size_t* end) {
  std::vector<Token> out;
  size_t i = open + 1;
  while (i < text.size() && text[i] != ')') {
    // The cast matters: std::isspace is undefined for a negative char, which a non-ASCII byte can
    // be.
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < text.size() && text[i] != ')' && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    out.push_back({text.substr(start, i - start), start});
  }
  *end = i;
  return out;
}

// A tp_library call as read in the first pass of checkLibraries, kept until the folders of all
// libraries are known.
struct Library {
  std::string name;
  std::string folder;
  std::string file;
  std::vector<Token> deps;  // offsets into the file's text
  // Points at the caller's original text, not a copy, so the files must outlive this record.
  const std::string* text;
};

}  // namespace

// "platform core sea,worlds" becomes {platform}, {core}, {sea, worlds}, with ranks 0, 1 and 2
// taken from the position.
FolderOrder FolderOrder::parse(std::string_view spec) {
  FolderOrder order;
  order.text_ = std::string(spec);
  std::istringstream in{std::string(spec)};
  std::string step;
  while (in >> step) {
    std::vector<std::string> folders;
    std::istringstream siblings(step);
    std::string folder;
    while (std::getline(siblings, folder, ','))
      if (!folder.empty()) folders.push_back(folder);
    // A step made of commas alone is dropped, so it does not push up the ranks after it.
    if (!folders.empty()) order.steps_.push_back(std::move(folders));
  }
  return order;
}

std::optional<int> FolderOrder::rank(std::string_view folder) const {
  for (size_t i = 0; i < steps_.size(); ++i)
    for (const std::string& f : steps_[i])
      if (f == folder) return static_cast<int>(i);
  return std::nullopt;
}

std::vector<Finding> checkIncludes(const FolderOrder& order, const std::string& file,
                                   const std::string& text) {
  std::vector<Finding> out;
  const std::string own = firstPart(file);
  const std::optional<int> ownRank = order.rank(own);
  if (!ownRank) {
    out.push_back({at(file, 1), "the folder \"" + own + "\" is not in the folder order (" + order.text() +
                                    "); give it its place in src/CMakeLists.txt"});
    return out;
  }
  // Anchored at the start of the line, so an include behind // does not match, while spaces around
  // the # do. Angle-bracket includes are ignored.
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::istringstream lines(text);
  std::string line;
  for (int n = 1; std::getline(lines, line); ++n) {
    std::smatch m;
    if (!std::regex_search(line, m, include)) continue;
    const std::string target = m[1].str();
    const std::string folder = firstPart(target);
    if (folder.empty() || folder == own) continue;
    // The order of the branches picks the message: an unknown folder has no rank to compare, and
    // the engine's case comes before the general one, which would also match it. With "platform
    // core items fish", items (2) including fish (3) is reported, and items including core (1)
    // matches no branch.
    const std::optional<int> r = order.rank(folder);
    if (!r)
      out.push_back({at(file, n), "includes \"" + target + "\": \"" + folder +
                                      "\" is not a folder of the order (" + order.text() + ")"});
    else if (*ownRank == 0)
      out.push_back({at(file, n), "includes \"" + target + "\": the engine never includes the game"});
    else if (*r == *ownRank)
      out.push_back({at(file, n), "includes \"" + target + "\": " + own + " and " + folder +
                                      " are siblings of one step and never include each other"});
    else if (*r > *ownRank)
      out.push_back({at(file, n), "includes \"" + target + "\": " + folder + " sits above " + own +
                                      " in the folder order (" + order.text() + ")"});
  }
  return out;
}

std::vector<Finding> checkLibraries(const FolderOrder& order, const std::vector<CMakeFile>& files) {
  std::vector<std::string> clean;
  clean.reserve(files.size());
  // Blanked copies are used for searching only; line numbers are counted in the originals.
  for (const CMakeFile& f : files) clean.push_back(withoutComments(f.text));

  std::vector<Library> libraries;
  // Filled completely before any link is judged, so a library may link one whose file comes later
  // in the list.
  std::map<std::string, std::string> folderOf;  // library -> folder
  for (size_t k = 0; k < files.size(); ++k) {
    const std::string& text = clean[k];
    const std::string folder = firstPart(files[k].path);
    if (folder.empty()) continue;
    // the variables of the file: set(VAR …) and list(APPEND VAR …)
    std::map<std::string, std::vector<Token>> vars;
    // The word boundary keeps names that merely end in "set" or "list" from matching.
    static const std::regex setCall(R"(\b(set|list)\s*\()");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), setCall); it != std::sregex_iterator();
         ++it) {
      size_t end = 0;
      // The match ends with the opening bracket, so its last character is the offset argsOf
      // expects.
      std::vector<Token> args = argsOf(text, static_cast<size_t>(it->position(0) + it->length(0) - 1), &end);
      const bool isList = (*it)[1].str() == "list";
      if (isList && (args.empty() || args[0].word != "APPEND")) continue;
      // Dropping APPEND puts the variable's name first, as it is in a set call.
      if (isList) args.erase(args.begin());
      if (args.empty()) continue;
      auto& values = vars[args[0].word];
      // The tokens keep their own offsets, so a bad link that comes through a variable is reported
      // at the line that put it there, not at the tp_library call.
      values.insert(values.end(), args.begin() + 1, args.end());
    }
    static const std::regex libCall(R"(\btp_library\s*\()");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), libCall); it != std::sregex_iterator();
         ++it) {
      size_t end = 0;
      const std::vector<Token> args =
          argsOf(text, static_cast<size_t>(it->position(0) + it->length(0) - 1), &end);
      if (args.empty()) continue;
      Library lib{args[0].word, folder, files[k].path, {}, &files[k].text};
      // Only words after DEPS count; SOURCES switches collecting off again, so the two sections
      // may come in either order.
      bool inDeps = false;
      for (size_t i = 1; i < args.size(); ++i) {
        if (args[i].word == "DEPS" || args[i].word == "SOURCES") {
          inDeps = args[i].word == "DEPS";
          continue;
        }
        if (!inDeps) continue;
        static const std::regex var(R"(^\$\{(\w+)\}$)");
        std::smatch m;
        if (std::regex_match(args[i].word, m, var)) {
          // A variable this file never set gives an empty list and adds no links.
          for (const Token& t : vars[m[1].str()]) lib.deps.push_back(t);
        } else {
          lib.deps.push_back(args[i]);
        }
      }
      // The name has to be read before the next line moves the library away.
      folderOf[lib.name] = folder;
      libraries.push_back(std::move(lib));
    }
  }

  std::vector<Finding> out;
  for (const Library& lib : libraries) {
    const std::optional<int> own = order.rank(lib.folder);
    if (!own) {
      out.push_back({lib.file, lib.name + ": the folder \"" + lib.folder + "\" is not in the folder order (" +
                                   order.text() + ")"});
      continue;
    }
    for (const Token& dep : lib.deps) {
      auto found = folderOf.find(dep.word);
      if (found == folderOf.end()) continue;  // a system library, or one made outside src/
      const std::optional<int> r = order.rank(found->second);
      const std::string where = at(lib.file, lineOf(*lib.text, dep.offset));
      if (!r) continue;  // reported with its own library
      // Equal ranks are fine within one folder, as when a library in platform/ui links one in
      // platform; only a different folder of the same step is a sibling.
      if (*own == 0 && *r != 0)
        out.push_back({where, lib.name + " links " + dep.word + ": the engine never links the game"});
      else if (*r == *own && found->second != lib.folder)
        out.push_back({where, lib.name + " links " + dep.word + ": " + lib.folder + " and " + found->second +
                                  " are siblings of one step and never link each other"});
      else if (*r > *own)
        out.push_back({where, lib.name + " links " + dep.word + " of " + found->second +
                                  ", which sits above " + lib.folder + " in the folder order (" +
                                  order.text() + ")"});
    }
  }
  return out;
}

}  // namespace tp::hygiene
