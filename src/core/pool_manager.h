#pragma once
// PoolManager: the pool registry, one pool per template for the whole run. A pool makes instances
// with World::instantiate, hands out an available one if it has one and otherwise grows (there is
// no upper limit), and takes instances back when they are switched off. The pool owns the
// instances it made; it only ever refers to them by weak handle, so an instance destroyed by
// someone else (its new parent, a scene load) simply drops out of its pool.
//
// New instances sit under one holder object ("[Pools]") at the world origin with identity rotation
// and unit scale, so their local placement is their world placement until a caller re-parents
// them. The holder belongs to the current scene: when a scene loads, every pool starts over empty
// and is warmed again on its next use.

#include <string>
#include <string_view>

namespace tp {

struct Template;
class SceneObject;

class PoolManager {
 public:
  /// An instance of `tpl` taken from its pool (creating and warming the pool on first use), switched
  /// on when `enable`. Null, with a message, when `tpl` is null or has no PooledObject component.
  static SceneObject* Take(const Template* tpl, bool enable);
  /// Makes sure the pool exists: first creation makes `count` instances, or the template's
  /// InitialPoolSize when `count` < 0. An existing pool grows to at least `count`.
  static void Warm(const Template* tpl, int count);

  /// Instances the template's pool holds (handed out or available); 0 when it has no pool.
  static int Size(std::string_view templateName);
  /// Instances ready to be handed out.
  static int Available(std::string_view templateName);

  /// Forgets every pool (a new run: tests and tools). Instances already made stay where they are.
  static void ResetForNewRun();
};

}  // namespace tp
