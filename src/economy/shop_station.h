#pragma once
// ShopStation: a spot in the world that opens an upgrade panel. Standing on it fills its ring over
// OpenDuration seconds; stepping off drains it at the same rate (coming back continues from what
// is left). A full ring opens the panel of the station's ShopType through the UI manager and stays
// full while it is open; once the panel closes the ring is empty and the player has to step off
// and on again to reopen it.
//
// It is also a tutorial step: its glow and zone are hidden until the step is reached and the
// player has TutorialCashAmount cash; opening the panel completes the step.
//
// Saved: "TotalShopOpenNum" (int, global): how many times any station ever opened a panel,
// written each time one does.

#include <string>

#include "core/i_tutorial_target.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "ui/hyper_audio_event.h"

namespace tp {

class Collider;

/// The panel a station opens, by its index in the UI manager's ShopPanels. Net (the golden-fish
/// net's speed and its storage) has a panel of its own beside the three kinds every world knows.
enum class ShopType : int { Player = 0, VIP = 1, Worker = 2, Net = 3 };
template <>
struct EnumNames<ShopType> {
  static const std::vector<std::pair<std::string, ShopType>>& entries();
};

class ShopStation : public Component, public ITutorialTarget {
 public:
  // ---- authored ----
  ShopType ShopType_ = ShopType::Player;
  Ref<SceneObject> GlowObject;  ///< tutorial glow, and where the tutorial pointer points
  Ref<Component> GlowZone;      ///< the station's EntranceZone, switched with the glow
  float OpenDuration = 1.5f;    ///< seconds of standing that open the panel, > 0
  /// The ring: a UI Image (its fill amount) or a WorldBar (its fill); may be unset.
  Ref<Component> FillBar;
  int TutorialCashAmount = 0;  ///< cash the player needs before the tutorial step starts, >= 0
  HyperAudioEvent Open_sfx;    ///< played when the panel opens

  static inline int TotalOpenNum = 0;
  static constexpr const char* OpenNumKey = "TotalShopOpenNum";

  static void describe(Schema<ShopStation>& s) {
    s.field("_ShopType", &ShopStation::ShopType_)
        .field("GlowObject", &ShopStation::GlowObject)
        .field("GlowZone", &ShopStation::GlowZone)
        .field("OpenDuration", &ShopStation::OpenDuration)
        .above(0)
        .field("FillBar", &ShopStation::FillBar)
        .field("TutorialCashAmount", &ShopStation::TutorialCashAmount)
        .min(0)
        .field("Open_sfx", &ShopStation::Open_sfx);
    s.method("TriggerEnter", &ShopStation::TriggerEnter)
        .method("TriggerExit", &ShopStation::TriggerExit)
        .method("OpenPanel", &ShopStation::OpenPanel)
        .method("StartTutorial", &ShopStation::StartTutorial);
  }

  // ---- reads ----
  float Fill() const { return OpenDuration > 0 ? FillTimer / OpenDuration : 0; }
  int Direction() const { return TimeScale; }

  // ---- operations ----
  /// The zone's relays: someone stepped on (+1) or off (−1).
  void TriggerEnter(Collider& other);
  void TriggerExit(Collider& other);
  void OpenPanel();
  /// The UI manager's panel event: a closed panel empties the ring.
  void OnPanelOpen(bool Open);
  void CheckCash();
  void StartTutorial();

  // ---- ITutorialTarget ----
  TutorialType Type() const override { return TutorialType::LineArrow; }
  Vec3 BasePoint() const override;
  std::string EventName() const override { return "Upgradeopen"; }
  Vec2 PointerAreaSize() const override { return Vec2(3, 3); }
  Event<>& OnTutorialStart() override { return onTutorialStart_; }
  Event<>& OnTutorialComplete() override { return onTutorialComplete_; }
  void OnTutorialTargeted() override;
  void TutorialPrepare() override;

  void onCreate() override;
  void onStart() override;
  void tick() override;
  void onDestroy() override;

 private:
  void showFill();
  void listenPanel(bool on);
  void listenCash(bool on);
  void activateZone(bool on);

  float FillTimer = 0;
  int TimeScale = 0;
  bool panelListening_ = false;
  bool cashListening_ = false;
  Event<> onTutorialStart_;
  Event<> onTutorialComplete_;
};

}  // namespace tp
