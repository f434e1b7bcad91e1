/*
 * Runs the offer as a cycle: sign up, tank carried, pause, sign up again. offered_ and tankOn_
 * hold the state, and setOffered keeps the sign in step with offered_. Entering the zone
 * subscribes to the player's deplete event, whose still flag opens or closes the shared popup; an
 * accepted result starts the timer for EndTank, which in turn starts the one for ShowAgain.
 */
#include "economy/tong_rv.h"

#include "economy/ad_watch_request.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "player/player_controller.h"

namespace tp {

void Tong_RV::onCreate() {
  if (!Graphic && object().childCount() > 0) Graphic = object().child(0);
  if (!Zone) Zone = getComponentInChildren<TriggerZone>(true);
  if (TriggerZone* z = Zone.get()) {
    enter_ = z->OnEnter.subscribe(this, &Tong_RV::onEnter);
    exit_ = z->OnExit.subscribe(this, &Tong_RV::onExit);
  }
}

void Tong_RV::onStart() {
  PlayerController* p = PlayerController::Instance();
  if (p && p->FishingLevel >= Minlevel) {
    setOffered(true);
    return;
  }
  setOffered(false);
  // Below Minlevel the sign waits for a level event; levelListening_ records that onDestroy still
  // has a handler to remove.
  if (p) {
    p->OnFishingLevelIncrease.add(this, &Tong_RV::onLevel);
    levelListening_ = true;
  }
}

void Tong_RV::onDestroy() {
  listenDeplete(false);
  if (levelListening_)
    if (PlayerController* p = PlayerController::Instance())
      p->OnFishingLevelIncrease.remove(this, &Tong_RV::onLevel);
  enter_ = {};
  exit_ = {};
}

void Tong_RV::setOffered(bool on) {
  offered_ = on;
  if (SceneObject* g = Graphic.get()) g->setActive(on);
}

void Tong_RV::onLevel(int level) {
  if (level < Minlevel) return;
  if (PlayerController* p = PlayerController::Instance())
    p->OnFishingLevelIncrease.remove(this, &Tong_RV::onLevel);
  levelListening_ = false;
  if (!tankOn_) setOffered(true);
}

void Tong_RV::listenDeplete(bool on) {
  // listening_ makes repeated calls harmless: a second entry adds no second handler.
  if (on == listening_) return;
  PlayerController* p = PlayerController::Instance();
  if (!p) {
    listening_ = false;
    return;
  }
  listening_ = on;
  if (on)
    p->OnDeplete().add(this, &Tong_RV::onDeplete);
  else
    p->OnDeplete().remove(this, &Tong_RV::onDeplete);
}

void Tong_RV::onEnter(Collider& other) {
  if (!offered_ || !other.object().compareTag("Carrier")) return;
  listenDeplete(true);
}

void Tong_RV::onExit(Collider& other) {
  if (!other.object().compareTag("Carrier")) return;
  listenDeplete(false);
  // The popup is shared, so it is closed only while it shows this offer's event.
  if (ADWatchRequest* popup = ADWatchRequest::Instance(true); popup && popup->IsEventName(EventName))
    popup->Activate(false, "", 0, nullptr, true);
}

void Tong_RV::onDeplete(IItemContainer*, bool still) {
  ADWatchRequest* popup = ADWatchRequest::Instance(true);
  if (!popup || !offered_) return;
  if (!still) {
    // Moving closes the offer, except while an advert is awaited and its result is still due.
    if (popup->IsEventName(EventName) && !popup->IsWaitingForAdvert())
      popup->Activate(false, "", 0, nullptr, true);
    return;
  }
  if (popup->IsActive()) return;
  popup->SetColor(Color{});
  popup->SetIcon(Icon);
  popup->SetText(Header, Prompt);
  // The answer may come after this component is gone, so the callback holds a handle and looks it
  // up.
  Ref<Tong_RV> self(this);
  popup->Activate(
      true, EventName, RequiredGem,
      [self](bool ok) {
        if (Tong_RV* t = self.get()) t->onResult(ok);
      },
      false);
}

void Tong_RV::onResult(bool ok) {
  if (!ok || tankOn_) return;
  listenDeplete(false);
  if (PlayerController* p = PlayerController::Instance()) p->ActivateTong(true);
  tankOn_ = true;
  setOffered(false);
  // With the default 60 and 120, the tank goes 60 s after acceptance and the sign returns at 180
  // s.
  invoke(&Tong_RV::EndTank, Duration);
}

void Tong_RV::EndTank() {
  if (!tankOn_) return;
  tankOn_ = false;
  if (PlayerController* p = PlayerController::Instance()) p->ActivateTong(false);
  invoke(&Tong_RV::ShowAgain, RespawnDuration);
}

void Tong_RV::ShowAgain() {
  if (!tankOn_) setOffered(true);
}

}  // namespace tp
