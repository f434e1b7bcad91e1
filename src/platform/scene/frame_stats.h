#pragma once
// FrameStats: where the frame time goes. The World adds the time of every system hook under the
// system's stats name (physics, nav, anim, ui, render, …; WorldSystem::statsName) and its own
// frame's length; whatever is not a system is the game's own code ("ticks": starts, fixed ticks,
// ticks, routines, scheduled calls, late ticks, destruction). Drawing (every system's draw hook,
// plus what the window adds) and the buffer swap are counted apart, so a frame reads as
//   game work = world frame - drawing;   frame = world frame + window drawing + swap.
// The whole run goes into fixed-bin histograms (percentiles of every part and system; JSON via
// toJson for --stats); the last few seconds stay in a ring for the on-screen overlay. Nothing
// allocates per frame; a frame is recorded when the runner calls frameDone.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tp {

/// Durations in milliseconds in bins 2 % wide from 1 microsecond up to 1 second (a headless frame
/// of 50 microseconds and a window frame of 16 ms both read to 2 %), then one overflow bin.
class DurationHistogram {
 public:
  static constexpr double kFirstMs = 0.001;  ///< the upper edge of bin 0
  static constexpr double kGrowth = 1.02;    ///< each bin's edge over the last
  static constexpr int kBins = 700;          ///< up to 1e-3 * 1.02^700 ms, about a second
  /// The upper edge of bin i, in milliseconds.
  static double upperMs(int bin);

  void add(double ms);
  uint64_t count() const { return count_; }
  double totalMs() const { return sumMs_; }
  double meanMs() const { return count_ ? sumMs_ / static_cast<double>(count_) : 0; }
  double maxMs() const { return maxMs_; }
  /// The upper edge of the bin holding the p-th fraction (0-1) of the samples; 0 when empty.
  double percentileMs(double p) const;
  /// {"count", "mean_ms", "p50_ms", "p99_ms", "max_ms", "total_ms"} and, with bins, every bin
  /// that holds samples as [upper edge ms, count] ("over" counts the overflow).
  nlohmann::json toJson(bool withBins) const;

 private:
  std::array<uint32_t, kBins + 1> bins_{};  // the last one: longer than upperMs(kBins - 1)
  uint64_t count_ = 0;
  double sumMs_ = 0, maxMs_ = 0;
};

class FrameStats {
 public:
  static constexpr int kSlots = 10;
  static constexpr int kRecent = 240;  ///< frames the overlay looks back (4 s at 60 frames a second)
  enum Part { Game, Draw, Swap, Frame, kParts };

  FrameStats();
  /// The slot of a stats name ("ticks", the game's own code, is slot 0); names past the last slot
  /// share "other".
  int slot(std::string_view name);
  const std::string& slotName(int slot) const { return names_[static_cast<size_t>(slot)]; }

  // ---- one frame (the World and the runner) ----
  void addSystem(int slot, double seconds) { current_[static_cast<size_t>(slot)] += seconds; }
  /// Drawing inside the world's frame (its systems' draw hooks).
  void addDraw(double seconds) { draw_ += seconds; }
  /// Drawing the window does after the world's frame (its own UI, submitting the frame).
  void addWindowDraw(double seconds) { windowDraw_ += seconds; }
  void addWorldFrame(double seconds) { world_ += seconds; }
  /// Ends the frame: records every part and slot, and the swap (0 without a window).
  void frameDone(double swapSeconds = 0);

  // ---- reading ----
  uint64_t frames() const { return frames_; }
  struct Recent {
    double p50Ms = 0, p99Ms = 0;
  };
  /// Over the last kRecent frames (fewer at the start).
  Recent recent(Part part) const;
  const DurationHistogram& part(Part p) const { return parts_[p]; }
  const DurationHistogram& system(int slot) const { return slots_[static_cast<size_t>(slot)]; }
  /// {"frames", "frame"/"game"/"draw"/"swap": histogram with bins, "systems": {name: summary}}.
  nlohmann::json toJson() const;
  /// Per system only: {name: {"total_ms", "mean_ms", "p99_ms"}} (the balance run's report).
  nlohmann::json systemsJson() const;
  /// Writes toJson(); false with a message when the file cannot be written.
  bool writeFile(const std::filesystem::path& file, std::string* error) const;

 private:
  std::array<std::string, kSlots> names_;
  int used_ = 1;
  bool otherUsed_ = false;  // some system is counted as "other"
  std::array<double, kSlots> current_{};
  double draw_ = 0, windowDraw_ = 0, world_ = 0;
  std::array<DurationHistogram, kSlots> slots_;
  std::array<DurationHistogram, kParts> parts_;
  std::array<std::array<float, kRecent>, kParts> recent_{};
  int recentNext_ = 0, recentCount_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace tp
