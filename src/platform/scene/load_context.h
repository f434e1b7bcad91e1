#pragma once
// What reading authored data needs: where we are (file and JSON path, for messages), how to resolve
// references ("@id/child:Type", "template:Name", "asset:Name") and which world to build in.
// Bad data throws LoadError; the loader catches it at the top, so a file loads whole or not at all.

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tp {

class World;
class SceneObject;
class Assets;

using Json = nlohmann::json;

/// A malformed file: the message names the file, the JSON path and what was expected.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Names used inside one file (a scene) or one template instance.
struct IdScope {
  std::map<std::string, SceneObject*, std::less<>> ids;
};

class LoadContext {
 public:
  LoadContext(World* world, std::string file) : world_(world), file_(std::move(file)) {}

  World* world() const { return world_; }
  Assets* assets() const;
  const std::string& file() const { return file_; }

  /// The current JSON path, e.g. "/objects/3/set/Aquarium/MaxCount".
  std::string where() const;
  void push(std::string_view key) { path_.emplace_back(key); }
  void push(size_t index) { path_.push_back(std::to_string(index)); }
  void pop() {
    if (!path_.empty()) path_.pop_back();
  }

  /// Throws LoadError "file: /path: message".
  [[noreturn]] void fail(std::string_view message) const;
  [[noreturn]] void expected(std::string_view what, const Json& got) const;

  /// "@id/child/..." (the "@" optional) in the current scope; throws when it does not resolve.
  SceneObject* resolveObject(std::string_view ref) const;

  const std::vector<std::string>& pathElements() const { return path_; }
  void setPathElements(std::vector<std::string> p) { path_ = std::move(p); }
  void setFile(std::string file) { file_ = std::move(file); }

  IdScope* scope() const { return scope_; }
  void setScope(IdScope* s) { scope_ = s; }

 private:
  World* world_;
  std::string file_;
  std::vector<std::string> path_;
  IdScope* scope_ = nullptr;
};

/// Keeps a path element pushed for the life of the guard.
class PathGuard {
 public:
  template <class K>
  PathGuard(LoadContext& ctx, K key) : ctx_(ctx) {
    ctx_.push(key);
  }
  ~PathGuard() { ctx_.pop(); }
  PathGuard(const PathGuard&) = delete;
  PathGuard& operator=(const PathGuard&) = delete;

 private:
  LoadContext& ctx_;
};

/// A short text of a JSON value for messages: "ten", 12, an object... (texts cut and escaped).
std::string describeJson(const Json& value);

/// `text` made fit for one line of a message: control characters (newlines, escape sequences,
/// NUL) written as \n, \t, \x1b..., and anything past `limit` bytes cut, saying how much was.
/// Every text that comes from a file goes through it before it reaches a log or the console.
std::string printable(std::string_view text, size_t limit = 200);

}  // namespace tp
