#pragma once
// ADArea: an advert zone beside a pay-to-unlock area (the area is granted) or a countdown (the
// countdown is cut short), or a custom offer that only reports its event. Standing in it opens the
// mini offer popup; watching (or paying its gems) grants it. All advert zones share one cool-down:
// after one is used every zone hides for ADWatchInterval seconds, also across a restart (the moment
// is saved as "PreADWatchTime"), then they all return.
//
// A zone shows while the cool-down is over, the tutorial allows offers (TutorialLink), and — for
// an area's zone — while that area is on show and not yet paid.
//
// Saved: "PreADWatchTime" (global text, LocalDateTime::toText form): the local time of the last
// advert watched at a zone, written with the reward; the save that follows at the end of that
// frame holds the granted area and this moment together.

#include <string>

#include "core/timer.h"
#include "economy/cash_area.h"
#include "platform/physics/trigger_zone.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Collider;

class ADArea : public Component {
 public:
  // ---- authored ----
  Ref<CashArea> TargetArea;  ///< the pay-to-unlock area it grants; may be absent
  Ref<Timer> timer;          ///< the countdown it cuts short; may be absent
  AssetRef ItemData;         ///< icon source; default the shared item table
  int RequiredGem = 0;       ///< gems instead of the advert, >= 0 (0: free)
  bool Custom = false;       ///< icon and header below instead of the target's fish
  std::string CustomIcon;    ///< atlas icon name
  std::string CustomHeader;
  std::string CustomEvent;   ///< placement name; default "Aquarium"
  Ref<SceneObject> Graphic;  ///< what shows and hides; default the first child
  Ref<TriggerZone> Zone;     ///< default the first TriggerZone on the object or its children

  static constexpr float ADWatchInterval = 200;  ///< seconds every zone hides after one is used
  static constexpr const char* PreAdWatchDateKey = "PreADWatchTime";

  static void describe(Schema<ADArea>& s) {
    s.field("TargetArea", &ADArea::TargetArea)
        .field("timer", &ADArea::timer)
        .field("ItemData", &ADArea::ItemData)
        .field("RequiredGem", &ADArea::RequiredGem)
        .min(0)
        .field("Custom", &ADArea::Custom)
        .field("CustomIcon", &ADArea::CustomIcon)
        .field("CustomHeader", &ADArea::CustomHeader)
        .field("CustomEvent", &ADArea::CustomEvent)
        .field("Graphic", &ADArea::Graphic)
        .field("Zone", &ADArea::Zone);
    s.method("CallAdWatch", &ADArea::CallAdWatch);
  }

  /// The shared cool-down is over.
  static bool CanWatchAD();
  /// Seconds until the zones return; 0 when they are shown.
  static float CoolDownLeft();
  /// Ends the cool-down now: every zone shows again.
  static void EnableADWatch();
  /// Back to no cool-down and no scene connected (a new run: tests and tools).
  static void ResetForNewRun();
  /// Raised whenever the cool-down starts or ends. Emptied on every scene change.
  static inline Event<> OnADStateUpdate;

  /// CustomEvent if set, else "Aquarium".
  std::string EventName() const { return CustomEvent.empty() ? "Aquarium" : CustomEvent; }
  /// The zone is on show now (see above).
  bool Shown() const { return shown_; }

  /// Opens the mini popup for this zone.
  virtual void CallAdWatch();

  void onCreate() override;
  void onStart() override;
  void tick() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  bool wanted() const;
  void show(bool on);
  void onEnter(Collider& other);
  void onExit(Collider& other);
  void onResult(bool Succes);
  void refresh() { show(wanted()); }
  static void readSavedCoolDown();
  static void resetOnSceneChange();

  bool shown_ = true;
  bool inside_ = false;
  Subscription enter_, exit_;
  static inline double availableAt_ = 0;  // game time when the zones return
  static inline bool HasConnected = false;
};

}  // namespace tp
