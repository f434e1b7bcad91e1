#pragma once
// Pier: where the player boards the fishing ship and steps off it again. Walking onto the pier at
// NeededLevel or above opens the small offer popup — board for a rewarded advert, or for
// RequiredGem gems when the player holds them (ADWatchRequest decides which and says why when
// neither can be had). Once paid the player boards: the joystick steers the ship, the camera follows
// it and the ship's catch goes into the player's backpack. Sailing back into the docking zone runs a
// BoardDuration countdown on BoardFill; when it completes the player is back on the pier with the
// joystick. Leaving the zone before that stops the countdown; coming back starts it from 0.
//
// Below NeededLevel the pier shows LockAnim instead, and hides it 1 s after the player leaves (a
// return within that second keeps it up). After boarding and after leaving the pier ignores the
// player and the ship for InteractDelay seconds.
//
// Saved: "BoardCount" (global int, on the save broadcast): boardings ever, counting two within
// EventInterval seconds of the last leaving as one. Nothing else is kept: every scene starts ashore,
// so a game killed at sea starts again with the player on land, the catch in the backpack.

#include <string>

#include "platform/physics/trigger_zone.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "sea/ship.h"
#include "ui/animation_player.h"
#include "ui/hyper_audio_event.h"
#include "ui/panel_scaler.h"

namespace tp {

class Collider;

class Pier : public Component {
 public:
  // ---- authored ----
  Ref<Ship> TargetShip;            ///< the ship boarded here; default the scene's Ship::Instance()
  float BoardDuration = 2;         ///< seconds in the docking zone before the player steps off, > 0
  Ref<Image> BoardFill;            ///< the countdown ring (fill 0-1), shown while it runs
  Ref<SceneObject> BoardObject;    ///< pier decoration shown while ashore
  Ref<SceneObject> UnboardObject;  ///< pier decoration shown while aboard
  int NeededLevel = 0;             ///< fishing level needed to board, >= 0
  int RequiredGem = 0;             ///< gems instead of the advert, >= 0
  Ref<AnimationPlayer> LockAnim;   ///< "level too low" notice
  Ref<Text> level_txt;             ///< shows NeededLevel
  HyperAudioEvent Board_sfx;       ///< played on boarding
  Ref<PanelScaler> scaler;         ///< scales the pier's world panel; off while a boost runs
  std::string Icon = "ship";       ///< atlas icon of the boarding offer
  float EventInterval = 60;        ///< seconds ashore before another boarding counts, >= 0
  Ref<TriggerZone> DockZone;       ///< the docking zone; its reports reach OnShipEnter/OnShipExit
  Ref<TriggerZone> Zone;           ///< where the player stands to board; default the one on this object

  static constexpr const char* BoardCountKey = "BoardCount";
  static constexpr const char* EventName = "Boat";  ///< the offer's header and placement
  static constexpr float InteractDelay = 0.5f;      ///< seconds the pier ignores everything after a change
  static constexpr float LockHideDelay = 1.0f;      ///< seconds the lock notice stays after leaving

  static void describe(Schema<Pier>& s) {
    s.field("TargetShip", &Pier::TargetShip)
        .field("BoardDuration", &Pier::BoardDuration)
        .above(0)
        .field("BoardFill", &Pier::BoardFill)
        .field("BoardObject", &Pier::BoardObject)
        .field("UnboardObject", &Pier::UnboardObject)
        .field("NeededLevel", &Pier::NeededLevel)
        .min(0)
        .field("RequiredGem", &Pier::RequiredGem)
        .min(0)
        .field("LockAnim", &Pier::LockAnim)
        .field("level_txt", &Pier::level_txt)
        .field("Board_sfx", &Pier::Board_sfx)
        .field("scaler", &Pier::scaler)
        .field("Icon", &Pier::Icon)
        .field("EventInterval", &Pier::EventInterval)
        .min(0)
        .field("DockZone", &Pier::DockZone)
        .field("Zone", &Pier::Zone);
    s.method("Board", &Pier::Board)
        .method("BoardOnShip", &Pier::BoardOnShip)
        .method("OnAdwatch", &Pier::OnAdwatch)
        .method("Interactable", &Pier::Interactable)
        .method("CloseLevelLock", &Pier::CloseLevelLock)
        .method("CheckBoost", &Pier::CheckBoost)
        .method("OnShipEnter", &Pier::OnShipEnter)
        .method("OnShipExit", &Pier::OnShipExit)
        .method("SaveData", &Pier::SaveData);
  }

  // ---- reads ----
  bool IsBoarded() const { return IsBoarded_; }
  bool CountingDown() const { return CountingDown_; }
  bool CanInteract() const { return CanInteract_; }
  float CountDown() const { return CountDown_; }
  int BoardCount() const { return BoardCount_; }
  Ship* ship() const;

  // ---- operations ----
  /// Boards (true) or steps off the ship: counts, decorations, the ship, the player and the camera.
  void Board(bool Active);
  /// The offer was paid: the player boards on the next frame.
  void BoardOnShip();
  void OnAdwatch(bool Success);
  void Interactable() { CanInteract_ = true; }
  void CloseLevelLock();
  void CheckBoost(bool Active);
  /// The docking zone's reports; only a body tagged "Ship" counts.
  void OnShipEnter(Collider& other);
  void OnShipExit(Collider& other);
  /// Writes BoardCount.
  void SaveData();

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
  void tick() override;

 private:
  static bool isPlayer(const Collider& other);
  void playerEnter(Collider& other);
  void playerExit(Collider& other);
  void closeOffer();

  bool CountingDown_ = false;
  bool IsBoarding = false;
  bool IsBoarded_ = false;
  bool CanInteract_ = true;
  float CountDown_ = 0;
  double PreTime = 0;
  int BoardCount_ = 0;
  Subscription zoneEnter_, zoneExit_, dockEnter_, dockExit_;
};

}  // namespace tp
