/*
 * Turns time spent in a trigger zone into an opened shop panel, with a ring showing the progress.
 * The zone relays set a direction, tick moves a timer by it between 0 and OpenDuration, and a full
 * timer calls OpenPanel and holds. The UI manager's panel event then empties the timer through
 * OnPanelOpen. A separate tutorial path shows the glow once enough cash is held, waiting on cash
 * updates if needed.
 */
#include "economy/shop_station.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "core/item_type.h"
#include "economy/currency_manager.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/world_bar.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "ui/ui_manager.h"

namespace tp {

const std::vector<std::pair<std::string, ShopType>>& EnumNames<ShopType>::entries() {
  static const std::vector<std::pair<std::string, ShopType>> e{{"Player", ShopType::Player},
                                                               {"VIP", ShopType::VIP},
                                                               {"Worker", ShopType::Worker},
                                                               {"Net", ShopType::Net}};
  return e;
}

void ShopStation::onCreate() {
  // Written as a negated comparison so that NaN is caught too; a negative duration would also
  // break std::clamp in tick, which needs its lower bound not above its upper one.
  if (!(OpenDuration > 0)) {
    spdlog::error("ShopStation \"{}\": OpenDuration {} must be above 0 seconds; using 1.5", object().name(),
                  OpenDuration);
    OpenDuration = 1.5f;
  }
}

void ShopStation::onStart() {
  TotalOpenNum = Prefs::getInt(OpenNumKey, 0);
  showFill();
}

void ShopStation::TriggerEnter(Collider&) {
  TimeScale = 1;
}
void ShopStation::TriggerExit(Collider&) {
  TimeScale = -1;
}

void ShopStation::tick() {
  if (TimeScale == 0 && FillTimer <= 0) return;
  // With OpenDuration 1.5, standing for 0.9 s gives a fill of 0.6; 0.3 s off the spot then brings
  // the timer to 0.6 s, a fill of 0.4.
  FillTimer = std::clamp(FillTimer + Time::delta * static_cast<float>(TimeScale), 0.0f, OpenDuration);
  showFill();
  if (FillTimer >= OpenDuration && TimeScale != 0) {
    // Zero holds the ring full and keeps the check above from opening the panel again next frame.
    // It is set before OpenPanel because OnPanelOpen may run inside that call, and its -1 must
    // survive.
    TimeScale = 0;
    OpenPanel();
    ++TotalOpenNum;
    Prefs::setInt(OpenNumKey, TotalOpenNum);
  }
}

void ShopStation::showFill() {
  Component* bar = FillBar.get();
  if (!bar) return;
  if (auto* img = dynamic_cast<Image*>(bar))
    img->setFillAmount(Fill());
  else if (auto* wb = dynamic_cast<WorldBar*>(bar))
    wb->setFill(Fill());
}

void ShopStation::OpenPanel() {
  Open_sfx.PlayClip();
  UIManager* ui = UIManager::Instance();
  if (!ui) {
    // Nobody to show a panel: the ring empties again instead of staying full for good.
    spdlog::warn("ShopStation \"{}\": no UI manager in the scene to open the shop", object().name());
    OnPanelOpen(false);
    return;
  }
  // Registered before the menu opens so that an event raised during that call is heard.
  listenPanel(true);
  ui->OpenUpgradeMenu(static_cast<int>(ShopType_));
  onTutorialComplete_();
}

void ShopStation::OnPanelOpen(bool Open) {
  if (Open) return;
  FillTimer = 0;
  // Not 1, even if the player still stands here: refilling takes a new TriggerEnter.
  TimeScale = -1;
  showFill();
  listenPanel(false);
}

void ShopStation::listenPanel(bool on) {
  if (on == panelListening_) return;
  UIManager* ui = UIManager::Instance();
  if (!ui) {
    panelListening_ = false;
    return;
  }
  if (on)
    ui->OnOpenPanel.add(this, &ShopStation::OnPanelOpen);
  else
    ui->OnOpenPanel.remove(this, &ShopStation::OnPanelOpen);
  panelListening_ = on;
}

// ---- tutorial ----

Vec3 ShopStation::BasePoint() const {
  const SceneObject* glow = GlowObject.get();
  return glow ? glow->position() : object().position();
}

void ShopStation::activateZone(bool on) {
  if (Component* zone = GlowZone.get()) TypeRegistry::call(*zone, "Activate", MethodArg(on));
}

void ShopStation::TutorialPrepare() {
  if (SceneObject* glow = GlowObject.get()) glow->setActive(false);
  activateZone(false);
}

void ShopStation::OnTutorialTargeted() {
  const CurrencyManager* money = CurrencyManager::Instance();
  if (money && money->GetAmount(ItemType::Cash) >= TutorialCashAmount)
    StartTutorial();
  else
    listenCash(true);
}

void ShopStation::CheckCash() {
  const CurrencyManager* money = CurrencyManager::Instance();
  if (!money || money->GetAmount(ItemType::Cash) < TutorialCashAmount) return;
  StartTutorial();
  listenCash(false);
}

void ShopStation::listenCash(bool on) {
  if (on == cashListening_) return;
  CurrencyManager* money = CurrencyManager::Instance();
  // The flag stays as it was here, so a later call can still register.
  if (!money || !money->find(ItemType::Cash)) return;
  if (on)
    money->AddForUpdate(ItemType::Cash, this, &ShopStation::CheckCash);
  else
    money->RemoveFromUpdate(ItemType::Cash, this, &ShopStation::CheckCash);
  cashListening_ = on;
}

void ShopStation::StartTutorial() {
  if (SceneObject* glow = GlowObject.get()) glow->setActive(true);
  activateZone(true);
  onTutorialStart_();
}

void ShopStation::onDestroy() {
  listenPanel(false);
  listenCash(false);
}

}  // namespace tp
