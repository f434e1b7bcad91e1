/*
 * Runs a pooled amount label through timed steps: Create fills it and waits, StartFade begins the
 * fade delay, and Fade fires the callback and plays the closing clip. AddMoney raises the amount
 * and restarts the delay.
 */
#include "economy/money_pop_up.h"

#include <string>

#include "economy/currency_manager.h"
#include "platform/scene/scene_object.h"
#include "ui/number_format.h"

namespace tp {

void MoneyPopUp::ObjectInitiated() {
  Anim = object().getComponentInChildren<ClipPlayer>(true);
}

MoneyPopUp* MoneyPopUp::Create(const TemplateRef& tpl, const Vec3& Position, int Amount,
                               std::function<void()> FadeCallBack, float FadeDelay) {
  auto* pop = PooledObject::Get<MoneyPopUp>(tpl, nullptr, Position, Quat(1, 0, 0, 0), true);
  if (!pop) return nullptr;
  pop->cancelInvoke();  // a wait left over from this instance's last life
  pop->Amount = Amount;
  pop->showAmount();
  if (ClipPlayer* a = pop->Anim.get()) a->play();
  pop->FadeDelay = FadeDelay;
  pop->FadeCallBack = std::move(FadeCallBack);
  // With FadeDelay 1 the fade comes at 1.4 s. An AddMoney at 0.2 s does not cancel this call,
  // which restarts the delay again at 0.4 s.
  pop->invoke(&MoneyPopUp::StartFade, kFirstWait);
  pop->checkColor();
  return pop;
}

void MoneyPopUp::StartFade() {
  // Drops the pending fade, so repeated additions leave one fade, timed from the latest.
  cancelInvoke(&MoneyPopUp::Fade);
  invoke(&MoneyPopUp::Fade, FadeDelay);
}

void MoneyPopUp::Fade() {
  if (FadeCallBack) {
    // Emptied before the call, so a later Fade cannot fire it twice.
    auto cb = std::move(FadeCallBack);
    FadeCallBack = nullptr;
    cb();
  }
  if (ClipPlayer* a = Anim.get()) a->play("Score_Go");
}

void MoneyPopUp::AddMoney(int AddAmount) {
  if (ClipPlayer* a = Anim.get()) {
    a->rewind();
    a->play("Score_Bounce");
  }
  StartFade();
  Amount += AddAmount;
  showAmount();
}

void MoneyPopUp::Deactive() {
  object().setActive(false);
}

void MoneyPopUp::showAmount() {
  if (Text* t = Amount_txt.get()) t->setText("$" + formatAmount(Amount));
}

// Runs only from Create, so a multiplier change leaves visible pop-ups as they are.
void MoneyPopUp::checkColor() {
  Text* t = Amount_txt.get();
  if (!t) return;
  const TextLook& look = CurrencyManager::MoneyMultiplier() > 1.0f ? GoldenFont : NormalFont;
  t->setColor(look.color);
  t->bold = look.bold;
}

}  // namespace tp
