#pragma once
// Autosave: the save broadcast at least every Period seconds of play, and at the end of every frame
// in which a purchase completed (Purchase::Committed). Besides it the game saves on focus loss,
// pause, quit and scene change; any of those restarts the count. A kill, a crash or a power cut
// therefore loses at most the last Period seconds of play and never a finished purchase.
//
// A save writes only the keys that changed since the last one (SqlitePrefStore), in one
// transaction; the session runs this after each frame, between frames, where no component is
// halfway through a change. The store commits on its own writer thread (PrefStore::saveSoon), so
// the disk's fsync never lands on a frame; a headless run killed at a chosen frame waits for that
// thread first (PrefStore::waitForSaves), so what it leaves on disk is exactly repeatable.

#include <cstdint>

namespace tp {

class Autosave {
 public:
  static constexpr float Period = 10.0f;  ///< seconds of play between two saves, at most

  /// After a frame of `dt` seconds of play: saves (LevelLoad::CallSave(false)) when a purchase
  /// asked for it or Period seconds have passed since the last save of any kind. True when it saved.
  bool afterFrame(float dt);
  /// Seconds of play since the last save.
  float sinceSave() const { return sinceSave_; }
  /// Commit on the store's writer thread instead of waiting for the disk (the game's way; off, a
  /// save waits for its commit on the frame).
  void setBackground(bool background) { background_ = background; }

 private:
  float sinceSave_ = 0;
  bool background_ = false;
  uint64_t savesSeen_ = 0;
};

}  // namespace tp
