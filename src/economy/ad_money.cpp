#include "economy/ad_money.h"

#include <algorithm>
#include <string>

#include "core/level_load.h"
#include "core/player_link.h"
#include "core/purchase.h"
#include "core/tutorial_link.h"
#include "economy/ad_watch_request.h"
#include "economy/currency_manager.h"
#include "economy/money_pop_up.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "platform/time/random.h"
#include "services/ad_manager.h"

namespace tp {

namespace {

const char kAdMoneyReset = 0;  // owner of the class-wide scene-change reset
const Color kGreen{0.35f, 0.85f, 0.4f, 1};

bool isPlayerBody(const Collider& other) {
  if (!other.object().compareTag("Carrier")) return false;
  const SceneObject* player = PlayerLink::Body();
  for (const SceneObject* o = &other.object(); o; o = o->parent())
    if (o == player) return true;
  return false;
}

}  // namespace

void ADMoney::ResetForNewRun() {
  owedRead_ = false;
  sceneRecovered_ = false;
  owed_ = 0;
}

void ADMoney::storeOwed() {
  if (owed_ > 0)
    Prefs::setInt(OwedKey, owed_);
  else if (Prefs::hasKey(OwedKey))
    Prefs::deleteKey(OwedKey);
}

int ADMoney::Value() const {
  return BaseValue + PlayerLink::FishingLevel() * PerLvlValue;
}

void ADMoney::onCreate() {
  if (!TargetObject && object().childCount() > 0) TargetObject = object().child(0);
  if (!Zone) Zone = getComponentInChildren<TriggerZone>(true);
  if (TriggerZone* z = Zone.get()) {
    enter_ = z->OnEnter.subscribe(this, &ADMoney::onEnterZone);
    exit_ = z->OnExit.subscribe(this, &ADMoney::onExitZone);
  }
  save_ = LevelLoad::OnSaveData.subscribe(this, &ADMoney::save);
  LevelLoad::OnSceneChange.remove(&kAdMoneyReset);
  LevelLoad::OnSceneChange.add(&kAdMoneyReset, [] { sceneRecovered_ = false; });
}

void ADMoney::onStart() {
  if (!owedRead_) {
    owedRead_ = true;
    owed_ = std::max(0, Prefs::getInt(OwedKey, 0));
  }
  // Nothing is in flight when a scene begins: what is owed then was lost with a kill or a scene
  // change mid-payout, and the first cash offer of the scene pays it.
  if (!sceneRecovered_) {
    sceneRecovered_ = true;
    if (owed_ > 0) payout_ = startRoutine(payOut(owed_, false));
  }
}

void ADMoney::onDestroy() {
  enter_ = {};
  exit_ = {};
  save_ = {};
}

void ADMoney::save() {
  storeOwed();
}

void ADMoney::onEnterZone(Collider& other) {
  if (!isPlayerBody(other)) return;
  SceneObject* prop = TargetObject.get();
  if (prop && !prop->activeInHierarchy()) return;  // nothing on offer now
  ADWatchRequest* popup = ADWatchRequest::Instance(false);
  if (!popup) return;
  inside_ = true;
  popup->SetPosition(prop ? prop->position() : object().position());
  popup->SetIcon(Icon);
  popup->SetColor(kGreen);
  popup->SetText("+" + std::to_string(Value()), "");
  Ref<ADMoney> self(this);
  popup->Activate(
      true, ADName(), GemAmount,
      [self](bool ok) {
        if (ADMoney* m = self.get()) m->AddCallBack(ok);
      },
      false);
  OnEnter();
}

void ADMoney::onExitZone(Collider& other) {
  if (!inside_ || !isPlayerBody(other)) return;
  inside_ = false;
  if (ADWatchRequest* popup = ADWatchRequest::Instance(false);
      popup && popup->IsEventName(ADName()) && !popup->IsWaitingForAdvert())
    popup->Activate(false, "", 0, nullptr, false);
}

void ADMoney::AddCallBack(bool Succes) {
  if (!Succes) return;
  const int value = std::max(0, Value());
  // Owed from this frame on, and on disk with the reward's price at its end (the popup commits).
  owed_ += value;
  storeOwed();
  Purchase::Committed();
  AdManager::AddCashGained(value);
  if (SceneObject* prop = TargetObject.get()) prop->setActive(false);
  startRoutine(payOut(value, true));
}

TimedRoutine ADMoney::payOut(int amount, bool showPopup) {
  co_await endOfFrame();
  SceneObject* body = PlayerLink::Body();
  const Vec3 at = body ? body->position() : object().position();
  if (showPopup && Popup) MoneyPopUp::Create(Popup, at, amount, nullptr, 0.2f);
  const int step = std::max(1, amount / kPayments);
  int left = amount;
  while (left > 0) {
    CurrencyManager* money = CurrencyManager::Instance();
    if (!money) co_return;  // no counter: the rest stays owed
    const int pay = std::min(left, step);
    left -= pay;
    money->CollectCurrency(ItemType::Cash, at, pay, ADName(), [pay] { owed_ = std::max(0, owed_ - pay); });
    if (left > 0) co_await seconds(kPaymentGap);
  }
}

// ---- Chest ----

float Chest::SpawnDelay() const {
  const float lo = std::min(SpawnDelayRange.x, SpawnDelayRange.y);
  const float hi = std::max(SpawnDelayRange.x, SpawnDelayRange.y);
  // A fixed delay draws nothing from the game's random stream, so a seed's run keeps its path.
  return hi > lo ? Random::range(lo, hi) : lo;
}

bool Chest::Shown() const {
  const SceneObject* prop = TargetObject.get();
  return prop && prop->activeSelf();
}

void Chest::onStart() {
  ADMoney::onStart();
  if (SceneObject* prop = TargetObject.get()) prop->setActive(false);
  invoke(&Chest::Activate, SpawnDelay());
}

void Chest::Activate() {
  if (!TutorialLink::AdActivation()) {
    invoke(&Chest::Activate, SpawnDelay() * 0.5f);
    return;
  }
  if (SceneObject* prop = TargetObject.get()) prop->setActive(true);
}

void Chest::AddCallBack(bool Succes) {
  ADMoney::AddCallBack(Succes);
  cancelInvoke(&Chest::Activate);
  invoke(&Chest::Activate, SpawnDelay());  // also after a refused offer, while the chest still shows
}

}  // namespace tp
