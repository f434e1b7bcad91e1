/*
 * Keeps Device's requests and settings in static members shared by the whole process. Requests are
 * recorded and passed to a hook or the log. The store address is built on each call from the
 * current template and identifier, so a change to either shows in the next request.
 */
#include "platform/device/device.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/device/version.h"
#include "platform/time/time.h"

namespace tp {

void Device::reset() {
  vibrateHandler_ = nullptr;
  vibrations_.clear();
  Toasts::reset();
  appIdentifier_ = kDefaultIdentifier;
  storeTemplate_ = kDefaultStoreTemplate;
  storeRequests_.clear();
  targetFrameRate_ = 0;
}

void Device::vibrate(int ms) {
  ms = std::clamp(ms, 1, 5000);
  if (vibrations_.size() >= kMaxRecords) vibrations_.erase(vibrations_.begin());
  vibrations_.push_back({ms, Time::time});
  // The record goes in first, so a handler that reads vibrations() finds this request as the last
  // entry.
  if (vibrateHandler_) vibrateHandler_(ms);
}

std::string_view Device::version() {
  return kVersion;
}

void Device::setAppIdentifier(std::string id) {
  if (id.empty()) {
    spdlog::warn("device: an empty app identifier was set; keeping \"{}\" (set a reverse-domain name)",
                 appIdentifier_);
    return;
  }
  appIdentifier_ = std::move(id);
}

bool Device::setStorePageTemplate(std::string text) {
  if (text.find("{id}") == std::string::npos) {
    // The doubled braces are the formatter's escape and print as {id}.
    spdlog::warn(
        "device: store page template \"{}\" has no \"{{id}}\" for the app identifier; keeping \"{}\"", text,
        storeTemplate_);
    return false;
  }
  storeTemplate_ = std::move(text);
  return true;
}

std::string Device::storePageAddress() {
  const std::string id = percentEncode(appIdentifier_);
  std::string out;
  std::string_view t = storeTemplate_;
  // Each round copies the text before a placeholder, then the identifier, and skips the 4
  // characters of "{id}". With template "a/{id}/b" and identifier "x y", at is 2, out becomes
  // "a/x%20y" and "/b" is left for the final append.
  for (size_t at; (at = t.find("{id}")) != std::string_view::npos; t.remove_prefix(at + 4)) {
    out.append(t.substr(0, at));
    out.append(id);
  }
  out.append(t);
  return out;
}

void Device::openStorePage() {
  std::string address = storePageAddress();
  spdlog::info("device: store page {}", address);
  storeRequests_.push_back(std::move(address));
}

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // The bytes must be unsigned: a negative char would shift to a negative index into kHex. Byte
  // 0xC3 gives 12 and 3, so "%C3".
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace tp
