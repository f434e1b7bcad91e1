#pragma once
// InterstitialManager: decides when a full-screen interstitial advert comes. One is considered at
// the natural pauses of play — the player walks into the manager's zone, a cash pile has been
// emptied, a road piece was bought — and, failing those, every frame once MaxTimeLimit seconds have
// passed since the last advert. It comes only once the tutorial allows adverts (or has run for
// TutorialMaxDuration seconds), only when more than IS_TIMER seconds (the balance table) have
// passed since the last advert of any kind (AdManager's advert clock, which every rewarded advert
// restarts, so none follows right after one), never while a panel or an advert is up, never twice
// at once, and a few seconds after the decision. The first occasion of an installation shows
// nothing and only restarts the interval; the first two interstitials are reported to analytics
// with a start and, a minute later, an end event.
//
// Saved: "ShownInter" (global int, default -1): -1 before the first occasion, 0 after it, 1 and 2
// after the first and second interstitial; written when it changes.
//
// The money parts and the tutorial reach it through the class-wide CheckInterstitial() and
// ResetTimer(); with no manager in the scene the first does nothing.

#include "platform/physics/trigger_zone.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Collider;

class InterstitialManager : public Component {
 public:
  // ---- authored ----
  Vec2 RandomDelayRange{0, 2};  ///< seconds: random part of the wait between decision and advert
  float MaxTimeLimit = 240;     ///< seconds since the last advert after which every frame considers one
  /// The zone whose entry is a natural pause; default the first TriggerZone on the object.
  Ref<TriggerZone> Zone;

  static constexpr float TutorialMaxDuration = 800;  ///< seconds of tutorial after which adverts may come
  static constexpr float EventStartDelay = 3;        ///< seconds added to the random delay
  static constexpr float EventEndDelay = 60;         ///< seconds between the start and end events
  static constexpr const char* ShownKey = "ShownInter";

  static void describe(Schema<InterstitialManager>& s) {
    s.field("RandomDelayRange", &InterstitialManager::RandomDelayRange)
        .field("MaxTimeLimit", &InterstitialManager::MaxTimeLimit)
        .min(0)
        .field("Zone", &InterstitialManager::Zone);
    s.method("Consider", &InterstitialManager::Consider);
  }

  /// The scene's manager; null when the scene has none.
  static InterstitialManager* Instance() { return instance_.get(); }
  /// A natural pause: the scene's manager considers an interstitial now (nothing without one).
  static void CheckInterstitial();
  /// Natural pauses reported through CheckInterstitial since the start of the run.
  static int Requests() { return requests_; }
  /// The advert clock restarts now (a rewarded advert, the tutorial opening adverts).
  static void ResetTimer();
  /// "ShownInter": -1, 0, 1 or 2.
  static int ShowCount();
  static void SetShowCount(int count);

  /// Considers showing an interstitial now (the decision above).
  void Consider();
  /// An interstitial is scheduled or on screen.
  bool IsInAD() const { return isInAD_; }
  /// A panel over play is up (the UI manager said so last).
  bool PanelUp() const { return panelUp_; }

  void onCreate() override;
  void onStart() override;
  void tick() override;
  void onDestroy() override;

 private:
  bool allowedNow() const;
  void Display();
  void EndEvent();
  void onPanel(bool open) { panelUp_ = open; }
  void onZone(Collider& other);
  void finished();

  bool isInAD_ = false;
  bool panelUp_ = false;
  bool panelSubscribed_ = false;
  int startEventOf_ = 0;  // the ShowCount the pending end event reports
  Subscription zone_;
  static inline Ref<InterstitialManager> instance_;
  static inline int requests_ = 0;
};

}  // namespace tp
