// Pier: the offer on the pier, boarding, the docking countdown and stepping off.

#include "sea/pier.h"

#include <functional>

#include "core/level_load.h"
#include "economy/ad_watch_request.h"
#include "platform/physics/collider.h"
#include "platform/physics/trigger_zone.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "player/player_controller.h"
#include "sea/ship.h"
#include "services/analytics_manager.h"
#include "ui/camera_controller.h"
#include "ui/panel_scaler.h"
#include "ui/ui_manager.h"

namespace tp {

Ship* Pier::ship() const {
  if (Ship* s = TargetShip.get()) return s;
  return Ship::Instance();
}

// Needs both the tag and the PlayerController on the collider's own object; a collider on a child
// object does not count.
bool Pier::isPlayer(const Collider& other) {
  // workers are carriers too: only the player's own body boards
  return other.object().compareTag("Carrier") && other.object().getComponent<PlayerController>() != nullptr;
}

// Zone carries the player's events and DockZone the ship's. The subscriptions are held in members,
// which onDestroy empties.
void Pier::onCreate() {
  if (!Zone) Zone = getComponent<TriggerZone>();
  if (TriggerZone* z = Zone.get()) {
    zoneEnter_ = z->OnEnter.subscribe(this, &Pier::playerEnter);
    zoneExit_ = z->OnExit.subscribe(this, &Pier::playerExit);
  }
  if (TriggerZone* d = DockZone.get()) {
    dockEnter_ = d->OnEnter.subscribe(this, &Pier::OnShipEnter);
    dockExit_ = d->OnExit.subscribe(this, &Pier::OnShipExit);
  }
}

void Pier::onStart() {
  BoardCount_ = Prefs::getInt(BoardCountKey, 0);
  LevelLoad::OnSaveData.add(this, &Pier::SaveData);
  UIManager::OnBoostChange.add(this, &Pier::CheckBoost);
  // Only the boarding count is loaded from the prefs; each start begins ashore, with the board
  // object shown and the unboard object hidden.
  IsBoarded_ = false;
  CanInteract_ = true;
  // Puts the last step-off one full interval in the past, so the first boarding passes the
  // interval test in Board as soon as game time is above zero.
  PreTime = -static_cast<double>(EventInterval);
  if (Text* t = level_txt.get()) t->setText(std::to_string(NeededLevel));
  if (SceneObject* o = BoardObject.get()) o->setActive(true);
  if (SceneObject* o = UnboardObject.get()) o->setActive(false);
  if (Image* fill = BoardFill.get()) fill->object().setActive(false);
}

void Pier::onDestroy() {
  LevelLoad::OnSaveData.remove(this, &Pier::SaveData);
  UIManager::OnBoostChange.remove(this, &Pier::CheckBoost);
  zoneEnter_ = {};
  zoneExit_ = {};
  dockEnter_ = {};
  dockExit_ = {};
}

void Pier::SaveData() {
  Prefs::setInt(BoardCountKey, BoardCount_);
}

// ---- the player on the pier ----

void Pier::playerEnter(Collider& other) {
  if (!isPlayer(other) || IsBoarded_ || !CanInteract_ || UIManager::IsInBoost()) return;
  // Coming back before LockHideDelay has run out must not let the earlier exit close the lock sign
  // under the player.
  cancelInvoke(&Pier::CloseLevelLock);
  const PlayerController* p = PlayerController::Instance();
  if (!p || p->FishingLevel < NeededLevel) {
    if (AnimationPlayer* lock = LockAnim.get(); lock && !lock->IsActive()) lock->Activate(true);
    return;
  }
  ADWatchRequest* popup = ADWatchRequest::Instance(false);
  if (!popup) return;
  popup->SetPosition(BoardFill ? BoardFill->object().position() : object().position());
  popup->SetIcon(Icon);
  popup->SetText(EventName, "");
  popup->SetColor(Color{});
  // The popup may answer after this pier is gone, so the callback holds a Ref and checks it
  // instead of capturing this.
  Ref<Pier> self(this);
  popup->Activate(
      true, EventName, RequiredGem,
      [self](bool ok) {
        if (Pier* pier = self.get()) pier->OnAdwatch(ok);
      },
      false);
}

void Pier::playerExit(Collider& other) {
  if (!isPlayer(other)) return;
  // An open lock sign means the level was too low, so there is no offer to close; the sign stays
  // up for LockHideDelay first.
  if (AnimationPlayer* lock = LockAnim.get(); lock && lock->IsActive()) {
    invoke(&Pier::CloseLevelLock, LockHideDelay);
    return;
  }
  if (CountingDown_) {
    // Leaving the zone during the docking countdown cancels it, and the player stays aboard.
    CountingDown_ = false;
    if (Image* fill = BoardFill.get()) fill->object().setActive(false);
    return;
  }
  closeOffer();
}

void Pier::closeOffer() {
  ADWatchRequest* popup = ADWatchRequest::Instance(false);
  // The popup is a shared instance, so it is closed only while it shows this pier's event; another
  // offer stays open.
  if (popup && popup->IsEventName(EventName)) popup->Activate(false, EventName, RequiredGem, nullptr, false);
}

void Pier::CloseLevelLock() {
  if (AnimationPlayer* lock = LockAnim.get(); lock && lock->IsActive()) lock->Activate(false);
}

void Pier::OnAdwatch(bool Success) {
  if (Success) invoke(&Pier::BoardOnShip, 0);
}

void Pier::BoardOnShip() {
  if (IsBoarded_) return;  // a second success for the same offer boards once
  // playerEnter and OnShipEnter both test this flag, so a ship touching the dock zone right after
  // boarding cannot start the countdown to step off.
  CanInteract_ = false;
  IsBoarding = false;
  IsBoarded_ = true;
  Board(true);
  invoke(&Pier::Interactable, InteractDelay);
}

// ---- docking ----

void Pier::OnShipEnter(Collider& other) {
  // The countdown needs a player aboard and the interaction delay to be over; a ship entering at
  // other times is ignored.
  if (!other.object().compareTag("Ship") || !IsBoarded_ || !CanInteract_) return;
  CountingDown_ = true;
  IsBoarding = false;
  CountDown_ = 0;
  if (Image* fill = BoardFill.get()) {
    fill->setFillAmount(0);
    fill->object().setActive(true);
  }
}

void Pier::OnShipExit(Collider& other) {
  if (!other.object().compareTag("Ship") || !CountingDown_) return;
  CountingDown_ = false;
  if (Image* fill = BoardFill.get()) fill->object().setActive(false);
}

// Runs the docking countdown. The fill shows the elapsed share, so 1 s of a 4 s BoardDuration
// gives 0.25, and reaching the full duration switches the boarding state once.
void Pier::tick() {
  if (!CountingDown_) return;
  CountDown_ += Time::delta;
  if (Image* fill = BoardFill.get()) fill->setFillAmount(CountDown_ / BoardDuration);
  if (CountDown_ < BoardDuration) return;
  CountingDown_ = false;
  CanInteract_ = false;
  // OnShipEnter cleared IsBoarding, so unless it was set since, this ends in Board(false) and the
  // player steps off.
  IsBoarded_ = IsBoarding;
  if (Image* fill = BoardFill.get()) fill->object().setActive(false);
  Board(IsBoarding);
  invoke(&Pier::Interactable, InteractDelay);
}

// The one switch for both directions, called by BoardOnShip and by the finished countdown. It
// updates the pier's objects, the ship, the player and the camera together; the callers set
// IsBoarded_ themselves.
void Pier::Board(bool Active) {
  if (Active) {
    // A quick return trip is not counted again: with an interval of 60 s, stepping off at 100 s
    // and boarding at 130 s leaves BoardCount_ as it was and sends no event.
    if (Time::time - PreTime > EventInterval) {
      ++BoardCount_;
      AnalyticsManager::TrackProgressionEvent(AnalyticsManager::ProgressionStatus::Complete, "Boardship",
                                              BoardCount_);
    }
  } else {
    PreTime = Time::time;
  }
  if (SceneObject* o = BoardObject.get()) o->setActive(!Active);
  if (SceneObject* o = UnboardObject.get()) o->setActive(Active);

  PlayerController* player = PlayerController::Instance();
  Ship* s = ship();
  // Copied before OnBoard, so the ship already has the player's current level when it handles the
  // boarding.
  if (s && player) s->FishingLevel = player->FishingLevel;
  if (s) s->OnBoard(Active);
  if (player) player->BoardShip(Active);

  if (CameraController* cam = CameraController::Instance()) {
    if (Active && s) {
      // The camera keeps this callback, so it holds a Ref and reports zero velocity once the ship
      // is gone.
      Ref<Ship> followed(s);
      cam->SetTarget(&s->object(), false, [followed] {
        const Ship* sh = followed.get();
        return sh ? sh->Velocity() : Vec3(0);
      });
    } else if (player) {
      cam->SetTarget(&player->object(), false, {});
    }
  }
  if (Active) Board_sfx.PlayClip();
}

void Pier::CheckBoost(bool Active) {
  if (PanelScaler* sc = scaler.get()) {
    // The size is reset while the scaler is still enabled, before a boost switches it off; the end
    // of the boost enables it again.
    if (sc->enabled()) sc->ResetSize();
    sc->setEnabled(!Active);
  }
}

}  // namespace tp
