/*
 * Decides each frame whether an advert zone shows, opens the shared mini popup when a collider
 * tagged Carrier enters, and hands over the reward when the popup answers. Visibility flows from
 * wanted() into show(), driven by tick() and by OnADStateUpdate, which onResult raises so that
 * listening zones react at once. The cool-down is a single static game time, availableAt_, kept
 * across scene changes, while the listeners and HasConnected are reset on each. The first zone
 * created in a scene reads the saved wall-clock moment back.
 */
#include "economy/ad_area.h"

#include <algorithm>

#include "core/item_type_data.h"
#include "core/level_load.h"
#include "core/timer.h"
#include "core/tutorial_link.h"
#include "economy/ad_watch_request.h"
#include "economy/cash_area.h"
#include "fish/aquarium.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "platform/time/date_time.h"
#include "platform/time/time.h"
#include "platform/time/wall_clock.h"
#include "services/ad_manager.h"

namespace tp {

namespace {
// Its address alone serves as the key for remove and add; the value is not read.
const char kAdAreaReset = 0;  // owner of the class-wide scene-change reset
}

bool ADArea::CanWatchAD() {
  return Time::time >= availableAt_;
}

float ADArea::CoolDownLeft() {
  return static_cast<float>(std::max(0.0, availableAt_ - Time::time));
}

void ADArea::EnableADWatch() {
  // CanWatchAD compares with >=, so the present moment already counts as over.
  availableAt_ = Time::time;
  if (!OnADStateUpdate.empty()) OnADStateUpdate();
}

void ADArea::ResetForNewRun() {
  availableAt_ = 0;
  resetOnSceneChange();
}

void ADArea::resetOnSceneChange() {
  OnADStateUpdate.clear();
  HasConnected = false;
}

void ADArea::readSavedCoolDown() {
  const std::string text = Prefs::getString(PreAdWatchDateKey);
  if (text.empty()) return;
  const std::optional<LocalDateTime> at = LocalDateTime::parse(text);
  if (!at) return;  // unreadable: no cool-down rather than a zone hidden for good
  // Game time starts afresh with the program, so the wait is rebuilt from wall-clock time: used 50
  // s ago leaves 200 - 50 = 150 s, used 300 s ago gives -100, held at 0.
  const double since = static_cast<double>(WallClock::localNow().toSeconds() - at->toSeconds());
  // A clock set back makes `since` negative: the wait is still at most one interval.
  const double left = std::clamp(ADWatchInterval - since, 0.0, static_cast<double>(ADWatchInterval));
  // Taking the later moment means that reading the text again in a new scene cannot shorten a wait
  // already running.
  availableAt_ = std::max(availableAt_, Time::time + left);
}

void ADArea::onCreate() {
  if (!HasConnected) {
    HasConnected = true;
    // Removed first so that connecting again in a later scene leaves a single entry under this
    // key.
    LevelLoad::OnSceneChange.remove(&kAdAreaReset);
    LevelLoad::OnSceneChange.add(&kAdAreaReset, [] { resetOnSceneChange(); });
    readSavedCoolDown();
  }
  if (!Graphic && object().childCount() > 0) Graphic = object().child(0);
  if (!Zone) Zone = getComponentInChildren<TriggerZone>(true);
  if (TriggerZone* z = Zone.get()) {
    enter_ = z->OnEnter.subscribe(this, &ADArea::onEnter);
    exit_ = z->OnExit.subscribe(this, &ADArea::onExit);
  }
}

void ADArea::onStart() {
  OnADStateUpdate.add(this, &ADArea::refresh);
  // shown_ starts true, so this first call acts only if the zone has to hide.
  refresh();
}

void ADArea::onDestroy() {
  OnADStateUpdate.remove(this, &ADArea::refresh);
  enter_ = {};
  exit_ = {};
}

bool ADArea::wanted() const {
  if (!CanWatchAD() || !TutorialLink::AdActivation()) return false;
  // The area takes precedence: when both are set the timer is not asked. With neither, the
  // cool-down and the tutorial alone decide.
  if (const CashArea* a = TargetArea.get())
    return a->object().activeInHierarchy() && !a->IsClosed() && a->GetCalculateAmount() > 0;
  if (const Timer* t = timer.get()) return t->Running();
  return true;
}

void ADArea::show(bool on) {
  if (on == shown_) return;
  shown_ = on;
  if (SceneObject* g = Graphic.get()) g->setActive(on);
  // Hiding under a standing player must also close the offer, or it could still be accepted;
  // ForceDeactive leaves a popup with another event name alone.
  if (!on && inside_)
    if (ADWatchRequest* popup = ADWatchRequest::Instance(false)) popup->ForceDeactive(EventName());
}

void ADArea::tick() {
  // The area being paid, revealed or the tutorial moving on tells no one: read them each frame.
  if (wanted() != shown_) refresh();
}

void ADArea::onDisable() {
  if (ADWatchRequest* popup = ADWatchRequest::Instance(false); popup && popup->IsActive())
    popup->ForceDeactive(EventName());
  inside_ = false;
}

void ADArea::onEnter(Collider& other) {
  if (!other.object().compareTag("Carrier") || !shown_) return;
  inside_ = true;
  CallAdWatch();
}

void ADArea::onExit(Collider& other) {
  // Tests inside_ rather than shown_, so the flag is still cleared when the zone hid while the
  // player stood in it.
  if (!other.object().compareTag("Carrier") || !inside_) return;
  inside_ = false;
  if (ADWatchRequest* popup = ADWatchRequest::Instance(false); popup && popup->IsEventName(EventName()))
    popup->Activate(false, "", 0, nullptr, false);
}

void ADArea::CallAdWatch() {
  ADWatchRequest* popup = ADWatchRequest::Instance(false);
  if (!popup) return;
  popup->SetPosition(object().position());
  if (Custom) {
    popup->SetIcon(CustomIcon);
    popup->SetText(CustomHeader, "");
  } else {
    // The lock and default tint remain when the target is no aquarium, the table is absent or the
    // kind has no base icon.
    std::string icon = "lock";
    Color tint{};
    if (const CashArea* a = TargetArea.get())
      if (const Component* target = a->Target.get()) {
        // The aquarium the area unlocks names its fish kind through the item table.
        ItemTypeData* table = ItemTypeData::For(ItemData);
        if (const auto* tank = dynamic_cast<const Aquarium*>(target); tank && table) {
          const ItemIcon& i = table->GetIcon(tank->FishType);
          if (!i.base.empty()) icon = i.base;
          if (i.body) tint = *i.body;
        }
      }
    popup->SetIcon(icon, tint);
    popup->SetText("NEW", "");
  }
  // The popup is shared and ADMoney colours its header green, so the colour is set back here.
  popup->SetColor(Color{});
  // The answer can come after an advert, when this zone may be gone; the reference is checked
  // before use.
  Ref<ADArea> self(this);
  popup->Activate(
      true, EventName(), RequiredGem,
      [self](bool ok) {
        if (ADArea* a = self.get()) a->onResult(ok);
      },
      false);
}

void ADArea::onResult(bool Succes) {
  if (!Succes) return;
  if (CashArea* a = TargetArea.get()) {
    // The amount is read before WatchedAD, while the area still counts as unpaid.
    AdManager::AddCashGained(a->GetCalculateAmount());
    a->WatchedAD();
  } else if (Timer* t = timer.get()) {
    t->ADWatch();
  }
  // The text carries the cool-down over a restart; availableAt_ runs it in this session.
  Prefs::setString(PreAdWatchDateKey, WallClock::localNow().toText());
  availableAt_ = Time::time + ADWatchInterval;
  if (!OnADStateUpdate.empty()) OnADStateUpdate();
}

}  // namespace tp
