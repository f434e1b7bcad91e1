/*
 * Collects per-frame timings into histograms and reports them as JSON. Time gathered during a
 * frame in seconds is settled by frameDone(), which splits it into game, draw, swap and total,
 * adds each part in milliseconds to a histogram and to a ring of recent frames, and then zeroes
 * the accumulators. Percentiles of the whole run come from histogram bins and are approximate,
 * while recent() works on the stored samples themselves.
 */
#include "platform/scene/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace tp {

// ---- histogram ----
double DurationHistogram::upperMs(int bin) {
  return kFirstMs * std::pow(kGrowth, bin);
}

void DurationHistogram::add(double ms) {
  ms = std::max(ms, 0.0);
  int bin = 0;
  // Bin edges grow geometrically, so the logarithm finds the first bin whose upper edge reaches
  // ms. Anything up to kFirstMs stays in bin 0, and anything past the last edge lands in the extra
  // bin at index kBins.
  if (ms > kFirstMs)
    bin = std::min(static_cast<int>(std::ceil(std::log(ms / kFirstMs) / std::log(kGrowth))), kBins);
  ++bins_[static_cast<size_t>(bin)];
  ++count_;
  sumMs_ += ms;
  maxMs_ = std::max(maxMs_, ms);
}

double DurationHistogram::percentileMs(double p) const {
  if (count_ == 0) return 0;
  // The rank is the 1-based position of the wanted sample: with 10 samples, p = 0.5 gives 5 and p
  // = 0.99 gives 10. The floor of 1 makes p = 0 mean the first sample.
  const auto rank = std::max<uint64_t>(
      static_cast<uint64_t>(std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(count_))), 1);
  uint64_t seen = 0;
  for (int i = 0; i <= kBins; ++i) {
    seen += bins_[static_cast<size_t>(i)];
    // A bin knows only its upper edge, so the answer is rounded up to it but never beyond the
    // largest sample; the overflow bin has no edge and reports the maximum.
    if (seen >= rank) return i == kBins ? maxMs_ : std::min(upperMs(i), maxMs_);
  }
  return maxMs_;
}

nlohmann::json DurationHistogram::toJson(bool withBins) const {
  nlohmann::json j = {{"count", count_},
                      {"total_ms", sumMs_},
                      {"mean_ms", meanMs()},
                      {"p50_ms", percentileMs(0.5)},
                      {"p99_ms", percentileMs(0.99)},
                      {"max_ms", maxMs_}};
  if (withBins) {
    nlohmann::json bins = nlohmann::json::array();
    for (int i = 0; i < kBins; ++i)
      if (const uint32_t n = bins_[static_cast<size_t>(i)]) bins.push_back({upperMs(i), n});
    j["bins"] = std::move(bins);
    j["over"] = bins_[kBins];
  }
  return j;
}

// ---- frames ----
FrameStats::FrameStats() {
  names_[0] = "ticks";
  names_[kSlots - 1] = "other";
}

// Returns the existing slot for a known name or claims the next one. Once only the last slot is
// left, further new names share it as "other", so their times are merged.
int FrameStats::slot(std::string_view name) {
  for (int i = 0; i < used_; ++i)
    if (names_[static_cast<size_t>(i)] == name) return i;
  if (name == "other" || used_ >= kSlots - 1) {
    otherUsed_ = true;
    return kSlots - 1;
  }
  names_[static_cast<size_t>(used_)] = std::string(name);
  return used_++;
}

void FrameStats::frameDone(double swapSeconds) {
  double systems = 0;
  for (int i = 1; i < kSlots; ++i) systems += current_[static_cast<size_t>(i)];
  current_[0] = std::max(world_ - systems, 0.0);  // the game's own code: all that is not a system
  // A slot in use receives a sample even when it measured nothing this frame, so its mean and
  // percentiles include idle frames as zeros.
  for (size_t i = 0; i < static_cast<size_t>(kSlots); ++i)
    if (i < static_cast<size_t>(used_) || (i == kSlots - 1 && otherUsed_)) slots_[i].add(current_[i] * 1000);
  // the world's frame holds its own draw hooks; the window adds drawing of its own after it
  const double game = std::max(world_ - std::min(draw_, world_), 0.0);
  const double draw = draw_ + windowDraw_;
  const double values[kParts] = {game, draw, swapSeconds, game + draw + swapSeconds};
  for (int p = 0; p < kParts; ++p) {
    parts_[p].add(values[p] * 1000);
    recent_[p][static_cast<size_t>(recentNext_)] = static_cast<float>(values[p] * 1000);
  }
  recentNext_ = (recentNext_ + 1) % kRecent;
  recentCount_ = std::min(recentCount_ + 1, kRecent);
  ++frames_;
  // The next frame must start from zero, so this comes after every read of the accumulators.
  current_.fill(0);
  draw_ = windowDraw_ = world_ = 0;
}

FrameStats::Recent FrameStats::recent(Part part) const {
  if (recentCount_ == 0) return {};
  std::array<float, kRecent> v;
  // The ring is copied without restoring its time order, since percentiles do not depend on it,
  // and because nth_element rearranges what it works on.
  std::copy_n(recent_[part].begin(), recentCount_, v.begin());
  auto at = [&v, this](double p) {
    // Zero-based rank: 4 samples give index 1 for p = 0.5 and index 3 for p = 0.99. It cannot go
    // below 0, as the count is at least 1 and both values of p are positive.
    const auto k = static_cast<size_t>(std::min<double>(std::ceil(p * recentCount_), recentCount_) - 1);
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.begin() + recentCount_);
    return static_cast<double>(v[k]);
  };
  Recent r;
  r.p50Ms = at(0.5);
  r.p99Ms = at(0.99);
  return r;
}

nlohmann::json FrameStats::systemsJson() const {
  nlohmann::json j = nlohmann::json::object();
  for (int i = 0; i < kSlots; ++i) {
    const DurationHistogram& h = slots_[static_cast<size_t>(i)];
    // Slots without a sample are left out, so a reader must not expect every name to be present.
    if (h.count() == 0) continue;
    j[names_[static_cast<size_t>(i)]] = {
        {"total_ms", h.totalMs()}, {"mean_ms", h.meanMs()}, {"p99_ms", h.percentileMs(0.99)}};
  }
  return j;
}

nlohmann::json FrameStats::toJson() const {
  nlohmann::json systems = nlohmann::json::object();
  for (int i = 0; i < kSlots; ++i) {
    const DurationHistogram& h = slots_[static_cast<size_t>(i)];
    if (h.count() == 0) continue;
    systems[names_[static_cast<size_t>(i)]] = h.toJson(false);
  }
  return {{"frames", frames_},
          {"frame", parts_[Frame].toJson(true)},
          {"game", parts_[Game].toJson(true)},
          {"draw", parts_[Draw].toJson(true)},
          {"swap", parts_[Swap].toJson(true)},
          {"systems", std::move(systems)}};
}

bool FrameStats::writeFile(const std::filesystem::path& file, std::string* error) const {
  std::ofstream out(file, std::ios::trunc);
  // A failed open skips the write and is reported by the check below, which also sees a stream
  // error raised while writing.
  if (out) out << toJson().dump(1) << '\n';
  if (!out) {
    if (error) *error = file.string() + ": cannot write the file";
    return false;
  }
  return true;
}

}  // namespace tp
