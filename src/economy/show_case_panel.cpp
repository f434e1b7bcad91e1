/*
 * Runs the aquarium celebration from a delayed opening to an optional bonus paid out after
 * closing. Activate fills the texts, picks the buttons and schedules ShowUp; from there WatchAD,
 * CloseAnim or Dismiss lead to ClosePanel, directly or through the close clip. Grant does not
 * spawn the bonus itself: it stores it in EndAction, which ClosePanel runs once the panel is
 * hidden. The flags shown_, closing_ and adOnScreen_ keep repeated presses and late advert answers
 * from paying twice.
 */
#include "economy/show_case_panel.h"

#include <cctype>

#include "core/player_link.h"
#include "core/purchase.h"
#include "core/tutorial_link.h"
#include "economy/currency_manager.h"
#include "fish/aquarium.h"
#include "platform/prefs/pref_codecs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "services/ad_manager.h"
#include "ui/render_pack.h"
#include "ui/ui_manager.h"

namespace tp {

namespace {

void showIf(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* s = o.get()) s->setActive(on);
}

}  // namespace

std::string ShowCasePanel::DisplayName(ItemType type) {
  const std::string_view raw = itemTypeName(type);
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    // A space goes in only where a capital follows a lowercase letter, so a run of capitals stays
    // together. The unsigned char casts matter because std::isupper and std::islower are undefined
    // for negative char values.
    if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(raw[i - 1]))) out += ' ';
    out += static_cast<char>(c);
  }
  return out;
}

bool ShowCasePanel::FreeBonus() {
  return getBool(Prefs::current(), Key, true);
}

void ShowCasePanel::onCreate() {
  Anim = panel().getComponent<ClipPlayer>();
  panel().setActive(false);
}

bool ShowCasePanel::Shown() const {
  return shown_;
}

Aquarium* ShowCasePanel::Target() const {
  return static_cast<Aquarium*>(target_.get());
}

void ShowCasePanel::Activate(ItemType Type, float Delay, SceneObject* TargetAquarium) {
  if (Text* t = PlayerLevel.get()) t->setNumber(PlayerLink::FishingLevel() + 1);
  if (Text* t = ShowCasePanel_txt.get()) t->setText(DisplayName(Type));
  if (Text* t = GemCount_txt.get()) t->setText("x " + std::to_string(GemCount));
  if (RenderPack* r = RenderPack::Instance()) r->SetRenderTarget(Type);
  target_ = TargetAquarium ? static_cast<Component*>(TargetAquarium->getComponent<Aquarium>()) : nullptr;
  SetButtons();
  closing_ = false;
  shown_ = true;  // from now on the panel holds the player, even while it waits its delay
  invoke(&ShowCasePanel::ShowUp, Delay);
}

// With adverts allowed and the free bonus unused, OkBtn is hidden. Once it is used both buttons
// show, and with GemCount 10 a player holding 12 gems sees AD_Gem, one holding 9 sees AD_Watch.
// Without adverts, OkBtn alone remains.
void ShowCasePanel::SetButtons() {
  const bool a = TutorialLink::AdActivation(), f = FreeBonus();
  showIf(OkBtn, !(a && f));
  showIf(OKBtn_Notnx, a);
  showIf(OKBtn_Tut, !a);
  showIf(ADBtn, a);
  showIf(ADBtn_Free, f);
  showIf(ADBtn_Ad, !f);
  if (a && !f) {
    const CurrencyManager* money = CurrencyManager::Instance();
    const bool gems = money && money->Has(ItemType::Gem, GemCount);
    showIf(AD_Gem, gems);
    showIf(AD_Watch, !gems);
  }
}

void ShowCasePanel::ShowUp() {
  if (RenderPack* r = RenderPack::Instance()) r->Activate(true);
  panel().setActive(true);
  LevelUp_sfx.PlayClip();
  if (ClipPlayer* a = Anim.get()) {
    a->rewind();
    a->play();  // its event calls AnimateButtons
  } else {
    AnimateButtons();
  }
}

void ShowCasePanel::AnimateButtons() {
  // Looks at ADBtn alone, so the "both" clip also plays when the free bonus has hidden OkBtn.
  const bool both = ADBtn && ADBtn->activeSelf();
  if (ClipPlayer* a = Anim.get()) a->play(both ? "LevelUp_BothOpen" : "LevelUp_OKOpen");
}

void ShowCasePanel::WatchAD() {
  // Closing (a bonus taken, or the close clip playing) or the advert up: a second press pays nothing.
  if (!shown_ || closing_ || adOnScreen_) return;
  if (FreeBonus()) {
    setBool(Prefs::current(), Key, false);
    Grant();
    return;
  }
  if (CurrencyManager* money = CurrencyManager::Instance();
      money && money->Spend(ItemType::Gem, GemCount, "")) {
    Grant();
    return;
  }
  // Set before the request, since an answer may arrive during the call. The reward clears it, so
  // an early-close answer coming after it does nothing.
  adOnScreen_ = true;
  Ref<ShowCasePanel> self(this);
  AdManager::ShowRewardedVideoAd(
      Placement,
      [self] {
        if (ShowCasePanel* p = self.get(); p && p->adOnScreen_) {
          p->adOnScreen_ = false;
          p->Grant();
        }
      },
      [self] {
        if (ShowCasePanel* p = self.get(); p && p->adOnScreen_) {
          p->adOnScreen_ = false;
          p->CloseAnim();  // closed early: the panel goes without a reward
        }
      },
      [self] {
        if (ShowCasePanel* p = self.get()) {
          p->adOnScreen_ = false;
          p->ClosePanel();  // no advert at all: the panel goes at once
        }
      });
}

void ShowCasePanel::Grant() {
  Ref<Component> tank = target_;
  // Stored before CloseAnim, which may reach ClosePanel at once. The lambda holds its own handle,
  // so a tank destroyed meanwhile gets no fish.
  EndAction = [tank] {
    if (auto* a = static_cast<Aquarium*>(tank.get())) a->SpawnADFish(BonusFish);
  };
  CloseAnim();
}

bool ShowCasePanel::Dismiss() {
  const SceneObject* ok = OkBtn.get();
  if (!shown_ || !panel().activeInHierarchy() || !ok || !ok->activeInHierarchy()) return false;
  CloseAnim();
  return true;
}

void ShowCasePanel::CloseAnim() {
  if (closing_) return;
  closing_ = true;
  Close_sfx.PlayClip();
  if (ClipPlayer* a = Anim.get(); a && panel().activeInHierarchy()) {
    a->play("LevelUP_Close");  // its end calls ClosePanel
  } else {
    ClosePanel();
  }
}

void ShowCasePanel::ClosePanel() {
  if (!shown_) return;
  shown_ = false;
  // If the panel is closed during its delay, the pending ShowUp would otherwise still pop it up
  // with shown_ already false.
  cancelInvoke(&ShowCasePanel::ShowUp);
  panel().setActive(false);
  if (RenderPack* r = RenderPack::Instance()) r->Activate(false);
  if (UIManager* ui = UIManager::Instance()) ui->CloseShowCasePanel();
  adOnScreen_ = false;
  if (EndAction) {
    // Moved out and cleared first, so that a call back into ClosePanel from done() cannot run the
    // bonus again; a moved-from std::function is not guaranteed to be empty.
    std::function<void()> done = std::move(EndAction);
    EndAction = nullptr;
    done();
    Purchase::Committed();  // the bonus fish and what paid for them reach the disk together
  }
}

}  // namespace tp
