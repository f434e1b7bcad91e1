/*
 * Offers a lump of cash through the shared mini popup and pays it when the popup reports success.
 * Entering the zone fills the popup and gives it a callback; AddCallBack then credits the wallet,
 * requests the save, counts the reward and hides the prop, leaving payout() to show the notes over
 * later frames. The hidden prop is itself the mark of a paid reward, since Shown() is checked on
 * entry and again before paying.
 */
#include "economy/ad_money.h"

#include <algorithm>
#include <map>

#include "core/player_link.h"
#include "core/purchase.h"
#include "economy/ad_watch_request.h"
#include "economy/currency_manager.h"
#include "economy/money_pop_up.h"
#include "items/carrier.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "services/ad_manager.h"

namespace tp {

namespace {

std::map<std::string, int>& takenByName() {
  static std::map<std::string, int> taken;
  return taken;
}

constexpr Color kRewardGreen{0.35f, 0.85f, 0.4f, 1};

}  // namespace

int ADMoney::Value() const {
  // With the default values, fishing level 4 gives 100 + 4 × 25 = 200.
  return BaseValue + PlayerLink::FishingLevel() * PerLvlValue;
}

bool ADMoney::Shown() const {
  const SceneObject* t = TargetObject.get();
  return t && t->activeInHierarchy();
}

int ADMoney::Taken(const std::string& name) {
  // Looked up with find, as operator[] would add a zero entry for a name merely asked about.
  auto it = takenByName().find(name);
  return it == takenByName().end() ? 0 : it->second;
}

void ADMoney::ResetTaken() {
  takenByName().clear();
}

void ADMoney::onCreate() {
  if (!TargetObject && object().childCount() > 0) TargetObject = object().child(0);
  if (!Zone) Zone = getComponentInChildren<TriggerZone>(true);
  if (TriggerZone* z = Zone.get()) {
    enter_ = z->OnEnter.subscribe(this, &ADMoney::onZoneEnter);
    exit_ = z->OnExit.subscribe(this, &ADMoney::onZoneExit);
  }
}

void ADMoney::onDisable() {
  if (inside_)
    if (ADWatchRequest* popup = ADWatchRequest::Instance(false)) popup->ForceDeactive(ADName());
  inside_ = false;
}

void ADMoney::onDestroy() {
  enter_ = {};
  exit_ = {};
}

void ADMoney::onZoneEnter(Collider& other) {
  if (!Shown() || !other.object().compareTag("Carrier")) return;
  const Carrier* carrier = other.object().getComponentInParent<Carrier>();
  // The tag does not tell whose carrier it is, so the component is asked as well.
  if (!carrier || !carrier->IsPlayer()) return;
  ADWatchRequest* popup = ADWatchRequest::Instance(false);
  if (!popup) return;
  inside_ = true;
  popup->SetPosition(TargetObject->position());
  popup->SetIcon(Icon);
  popup->SetColor(kRewardGreen);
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

void ADMoney::onZoneExit(Collider& other) {
  // Shown() is not asked here: after a payout the prop is hidden, yet inside_ must still be
  // cleared.
  if (!inside_ || !other.object().compareTag("Carrier")) return;
  const Carrier* carrier = other.object().getComponentInParent<Carrier>();
  if (!carrier || !carrier->IsPlayer()) return;
  inside_ = false;
  if (ADWatchRequest* popup = ADWatchRequest::Instance(false); popup && popup->IsEventName(ADName()))
    popup->Activate(false, "", 0, nullptr, false);
}

void ADMoney::AddCallBack(bool Succes) {
  if (!Succes || !Shown()) return;  // a hidden prop was paid already: a late answer pays nothing more
  // Computed once, so the wallet, the advert report and the notes agree even if the fishing level
  // rises meanwhile.
  const int value = Value();
  if (CurrencyManager* money = CurrencyManager::Instance()) money->Add(ItemType::Cash, value);
  Purchase::Committed();
  AdManager::AddCashGained(value);
  ++takenByName()[ADName()];
  if (SceneObject* t = TargetObject.get()) t->setActive(false);
  startRoutine(payout(value));
}

TimedRoutine ADMoney::payout(int value) {
  co_await endOfFrame();
  SceneObject* body = PlayerLink::Body();
  const Vec3 at = body ? body->position() : object().position();
  if (Popup) MoneyPopUp::Create(Popup, at, value, nullptr, kPopupFadeDelay);
  // A value of 200 gives 25 notes of 8; 110 gives steps of 4, so 27 notes of 4 and a last one of
  // 2. Below 25 the division yields 0, and without the minimum of 1 the loop would never end.
  const int step = std::max(1, value / kPaySteps);
  for (int left = value; left > 0; left -= step) {
    // Looked up again for every note, because the loop spans many frames and the manager may go
    // away between them.
    if (CurrencyManager* money = CurrencyManager::Instance())
      money->ShowCollected(ItemType::Cash, at, std::min(left, step), ADName());
    co_await seconds(kPayGap);
  }
}

}  // namespace tp
