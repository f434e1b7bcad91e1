/*
 * Both delivery paths append whole lines to one string buffer, which Flush empties only when the
 * write and the close both succeed.
 */
#include "services/file_analytics.h"

#include <cstdio>

#include <spdlog/spdlog.h>

namespace tp {

FileAnalytics::FileAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

FileAnalytics::~FileAnalytics() {
  Flush();
}

void FileAnalytics::Deliver(AnalyticsEvent event) {
  buffer_ += analyticsLine(event);
  buffer_ += '\n';
  if (buffer_.size() >= kFlushAt) Flush();
}

void FileAnalytics::DeliverDesign(double t, std::string_view name, std::optional<float> value) {
  appendDesignLine(buffer_, t, name, value);
  if (buffer_.size() >= kFlushAt) Flush();
}

void FileAnalytics::Flush() {
  if (buffer_.empty()) return;
  bool ok = false;
  if (std::FILE* f = std::fopen(file_.string().c_str(), "ab")) {
    ok = std::fwrite(buffer_.data(), 1, buffer_.size(), f) == buffer_.size();
    // fclose stands first so that it runs even after a short write; bytes still held by stdio may
    // fail only here.
    ok = std::fclose(f) == 0 && ok;
  }
  if (ok) {
    buffer_.clear();
    return;
  }
  if (!reported_) {
    reported_ = true;
    spdlog::error(
        "{}: analytics events could not be written; they are kept in memory and tried again at the next "
        "save. Check that the data folder exists and is writable",
        file_.string());
  }
  // A failed append may have written part of the buffer; a torn line is the reader's to skip.
  if (buffer_.size() > kKeepAtMost) {
    // Cuts at a line end: with 100 bytes over the limit and the next newline at offset 130, 131
    // bytes go and a whole line leads.
    const size_t cut = buffer_.find('\n', buffer_.size() - kKeepAtMost);
    buffer_.erase(0, cut == std::string::npos ? buffer_.size() : cut + 1);
  }
}

}  // namespace tp
