#pragma once
// Device: the phone-like services the game asks of the machine it runs on — a vibration, a toast
// message over the HUD, the app's version and identifier, and its store page. Nothing here reaches
// outside the process: a vibration becomes a screen shake through a hook the window runner sets,
// and the store page is only logged. Every request is recorded so tests and headless runs see it.

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/toasts.h"

namespace tp {

struct VibrationRecord {
  int milliseconds = 0;
  double time = 0;  ///< game seconds (Time::time) when asked for
};

class Device {
 public:
  /// Back to defaults with empty records: no handler, the default identifier and store template.
  static void reset();

  // ---- vibration ----
  /// `ms` is clamped to 1..5000; the handler (if any) runs at once with the clamped value.
  static void vibrate(int ms);
  static void setVibrateHandler(std::function<void(int ms)> handler) { vibrateHandler_ = std::move(handler); }
  /// The most recent requests (at most kMaxRecords), oldest first, for tests and tools.
  static const std::vector<VibrationRecord>& vibrations() { return vibrations_; }
  /// Records kept by vibrations(): a long session never grows them without end.
  static constexpr size_t kMaxRecords = 256;

  // ---- toasts ----
  // The queue is the UI module's Toasts (the one the HUD painter draws); these are the game's
  // names for it.
  /// Queues a short message. Toasts come up one after another, each for `seconds` of game time;
  /// the same text as the last one queued only keeps that one up longer instead of stacking.
  static void showToast(std::string text, float seconds = kToastSeconds) {
    Toasts::show(std::move(text), seconds);
  }
  /// The toasts not yet expired at the current game time, the one to draw first (its shownAt has
  /// come); the rest are waiting their turn. Reading drops the expired ones.
  static const std::deque<Toast>& toasts() { return Toasts::queued(); }
  /// The toast to draw now, or null.
  static const Toast* currentToast() { return Toasts::current(); }
  /// The latest texts shown (at most Toasts::kMaxLog), for tests.
  static const std::vector<std::string>& toastLog() { return Toasts::log(); }
  static constexpr float kToastSeconds = Toasts::kSeconds;
  static constexpr size_t kMaxQueuedToasts = Toasts::kMaxQueued;

  // ---- application ----
  /// The version the game was built as ("0.1.0"), from the build's project version.
  static std::string_view version();
  /// Reverse-domain identifier, default "com.tidepool.game" (a settings value).
  static const std::string& appIdentifier() { return appIdentifier_; }
  static void setAppIdentifier(std::string id);

  // ---- frame rate ----
  /// The frame rate the game asks the window to hold (frames per second); 0 (the default) leaves
  /// the runner's own choice. Headless runs ignore it: their frame time is fixed.
  static void setTargetFrameRate(int fps) { targetFrameRate_ = std::max(fps, 0); }
  static int targetFrameRate() { return targetFrameRate_; }
  // ---- store page ----
  /// A template with "{id}" where the percent-encoded identifier goes. One without "{id}" is
  /// refused with a warning and the previous one kept.
  static bool setStorePageTemplate(std::string text);
  static const std::string& storePageTemplate() { return storeTemplate_; }
  static std::string storePageAddress();
  /// Logs the store page's address at info level and records it. It never starts a program or a
  /// browser: the address is text only.
  static void openStorePage();
  static const std::vector<std::string>& storePageRequests() { return storeRequests_; }

  static constexpr std::string_view kDefaultIdentifier = "com.tidepool.game";
  static constexpr std::string_view kDefaultStoreTemplate = "https://store.example/app/{id}";

 private:
  static inline std::function<void(int)> vibrateHandler_;
  static inline std::vector<VibrationRecord> vibrations_;
  static inline std::string appIdentifier_{kDefaultIdentifier};
  static inline std::string storeTemplate_{kDefaultStoreTemplate};
  static inline std::vector<std::string> storeRequests_;
  static inline int targetFrameRate_ = 0;
};

/// RFC 3986 percent-encoding: every byte but A-Z a-z 0-9 - . _ ~ becomes %XX.
std::string percentEncode(std::string_view text);

}  // namespace tp
