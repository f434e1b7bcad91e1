#pragma once
// FileAnalytics: the local analytics back end. Every event becomes one JSON line appended to
// analytics.jsonl in the data folder (see analyticsLine for the form). Lines are buffered and
// written on Flush — after every save broadcast (LevelLoad::OnSaved), on quit, and whenever the
// buffer passes 64 KiB — so a frame never touches the disk. A failed write is logged once and the
// lines are kept for the next try, up to 1 MiB; past that the oldest are dropped.

#include <filesystem>
#include <string>

#include "services/analytics_service.h"

namespace tp {

class FileAnalytics final : public AnalyticsService {
 public:
  explicit FileAnalytics(std::filesystem::path file);
  ~FileAnalytics() override;

  void Flush() override;
  const std::filesystem::path& File() const { return file_; }
  size_t Buffered() const { return buffer_.size(); }

  static constexpr size_t kFlushAt = 64 * 1024;   ///< bytes buffered before a flush of its own
  static constexpr size_t kKeepAtMost = 1 << 20;  ///< bytes kept while writes keep failing

 protected:
  void Deliver(AnalyticsEvent event) override;
  void DeliverDesign(double t, std::string_view name, std::optional<float> value) override;

 private:
  std::filesystem::path file_;
  std::string buffer_;
  bool reported_ = false;
};

}  // namespace tp
