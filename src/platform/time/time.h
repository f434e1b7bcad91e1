#pragma once
// Frame time as the game reads it. The frame loop owns these values and sets them at the start of
// every frame (and of every fixed step); components only read them.

#include <cstdint>

namespace tp {

struct Time {
  static inline float delta =
      0;  ///< seconds, scaled frame time capped at maxDelta; the fixed step inside fixedTick
  static inline float unscaledDelta = 0;   ///< seconds, real frame time (capped at maxDelta)
  static inline float fixedDelta = 0.02f;  ///< seconds per physics step
  static inline float maxDelta = 1.0f / 3.0f;
  static inline float timeScale = 1;      ///< 0 pauses game time; routines waiting seconds wait longer
  static inline double time = 0;          ///< seconds of game time since launch
  static inline double fixedTime = 0;     ///< game time of the current fixed step
  static inline double realtime = 0;      ///< real seconds since launch: unscaled and not capped
  static inline uint64_t frameCount = 0;  ///< frames run since launch
  static inline bool inFixedStep = false;

  static void reset() {
    delta = unscaledDelta = 0;
    fixedDelta = 0.02f;
    maxDelta = 1.0f / 3.0f;
    timeScale = 1;
    time = fixedTime = realtime = 0;
    frameCount = 0;
    inFixedStep = false;
  }
};

}  // namespace tp
