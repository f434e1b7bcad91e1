// ADWatchRequest: opening, the gem or advert payment and the result.

#include "economy/ad_watch_request.h"

#include <algorithm>

#include "core/item_type.h"
#include "core/purchase.h"
#include "economy/currency_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "services/ad_manager.h"
#include "services/analytics_service.h"
#include "services/services.h"
#include "ui/ui_manager.h"

namespace tp {

void ADWatchRequest::onCreate() {
  (IsMini ? miniMode_ : fullMode_) = this;
  rect_ = getComponent<RectTransform>();
  if (!Anim) Anim = getComponent<ClipPlayer>();
  if (Button* b = WatchBtn.get()) b->OnClick.add(this, &ADWatchRequest::Watch);
  if (Button* b = CloseButton.get()) b->OnClick.add(this, &ADWatchRequest::CloseBtn);
  // Room for the prefix and the longest suffix, \"_ForceClose\" (11 characters), so playClip can
  // build names without growing the string.
  clipName_.reserve(AnimPrefix.size() + 16);
  // The popup starts hidden unless it has already been marked open.
  if (!isActive_) object().setActive(false);
}

void ADWatchRequest::onStart() {
  if (!gemsSubscribed_)
    if (CurrencyManager* money = CurrencyManager::Instance(); money && money->find(ItemType::Gem)) {
      money->AddForUpdate(ItemType::Gem, this, &ADWatchRequest::refreshButtons);
      // Remembers which manager was subscribed to, so onDestroy unsubscribes from that one and not
      // from whatever Instance() returns by then.
      gemSource_ = money;
      gemsSubscribed_ = true;
    }
  refreshButtons();
}

void ADWatchRequest::onDestroy() {
  if (gemsSubscribed_)
    if (CurrencyManager* money = gemSource_.get())
      money->RemoveFromUpdate(ItemType::Gem, this, &ADWatchRequest::refreshButtons);
  if (Button* b = WatchBtn.get()) b->OnClick.remove(this, &ADWatchRequest::Watch);
  if (Button* b = CloseButton.get()) b->OnClick.remove(this, &ADWatchRequest::CloseBtn);
  if (miniMode_ == this) miniMode_.reset();
  if (fullMode_ == this) fullMode_.reset();
}

bool ADWatchRequest::CanWatch() const {
  const CurrencyManager* money = CurrencyManager::Instance();
  const bool gems =
      RequiredGem <= 0 || (money && money->find(ItemType::Gem) && money->Has(ItemType::Gem, RequiredGem));
  // With a price of 10 and 4 gems in hand an advert must be available; with 10 gems, or a price of
  // 0, none is needed. A running advert blocks both ways.
  return !waiting_ && (gems || AdManager::IsRewardedVideoAdAvailable());
}

void ADWatchRequest::refreshButtons() {
  const CurrencyManager* money = CurrencyManager::Instance();
  const bool gems =
      RequiredGem <= 0 || (money && money->find(ItemType::Gem) && money->Has(ItemType::Gem, RequiredGem));
  // Gems win over the advert whenever they cover the price, matching Watch, which tries to spend
  // them first.
  if (SceneObject* g = GemIcon.get()) g->setActive(gems);
  if (SceneObject* a = AdIcon.get()) a->setActive(!gems);
  const bool can = CanWatch();
  if (Button* b = WatchBtn.get()) b->setInteractable(can);
  if (Text* t = Status_txt.get()) {
    const char* why = waiting_ ? AdvertOnText : can ? "" : NoAdvertText;
    // This runs every frame while the popup is open, so the text is set only when it differs.
    if (t->text != why) t->setText(why);
  }
}

void ADWatchRequest::lateTick() {
  // The availability of adverts changes without telling anyone: read it while open.
  if (!isActive_) return;
  refreshButtons();
  // The popup is pinned to a world point, so its canvas position is worked out again each frame as
  // the view moves.
  if (IsMini) placeOverWorld();
}

void ADWatchRequest::SetPosition(const Vec3& pos) {
  worldPos_ = pos;
  if (IsMini) placeOverWorld();
}

void ADWatchRequest::placeOverWorld() {
  RectTransform* rt = rect_.get();
  const UIManager* ui = UIManager::Instance();
  if (!rt || !ui) return;
  const Vec3 p = ui->WorldToCanvas(worldPos_);
  rt->anchoredPosition = Vec2(p.x, p.y);
}

void ADWatchRequest::SetIcon(const std::string& icon, const Color& tint) {
  if (Image* i = Icon.get()) {
    i->shape = ImageShape::Icon;
    i->icon = icon;
    i->color = tint;
  }
}

void ADWatchRequest::SetText(const std::string& Header, const std::string& prompt) {
  if (Text* t = Header_txt.get()) t->setText(Header);
  if (Text* t = Prompt_txt.get()) t->setText(prompt);
}

void ADWatchRequest::SetColor(const Color& col) {
  if (Text* t = Header_txt.get()) t->setColor(col);
}

bool ADWatchRequest::hasClip(const char* suffix) const {
  const ClipPlayer* a = Anim.get();
  if (!a) return false;
  const std::string name = AnimPrefix + suffix;
  return std::find(a->clips.begin(), a->clips.end(), name) != a->clips.end();
}

void ADWatchRequest::playClip(const char* suffix) {
  ClipPlayer* a = Anim.get();
  if (!a) return;
  clipName_.assign(AnimPrefix).append(suffix);
  a->rewind();
  a->play(clipName_);
}

void ADWatchRequest::Activate(bool activate, const std::string& EventName_, int RequiredGem_,
                              Result CallBack_, bool PlugOut) {
  // isActive_ stays true while a closing clip plays, so a request to open during that time is
  // dropped and the caller's callback is not kept.
  if (activate == isActive_) return;  // open cannot reopen; closed or closing cannot close again
  if (activate) {
    object().setActive(true);
    isActive_ = true;
    Services::analytics().DesignEvent("Rewarded:Suggested:" + EventName_);
  }
  if (PlugOut)
    if (UIManager* ui = UIManager::Instance()) ui->OnOpenPanel(activate);
  // A close passes through here too and leaves an empty name, a price of 0 and no callback, so
  // anything needed afterwards must be copied beforehand.
  EventName = EventName_;
  // A negative price is held at 0 and so counts as free.
  RequiredGem = std::max(0, RequiredGem_);
  CallBack = std::move(CallBack_);
  if (Text* t = RequiredGem_txt.get()) t->setText("x" + std::to_string(RequiredGem));
  // The flag serves one close: it is read and cleared here so that a later ordinary close does not
  // play the forced clip.
  const bool force = ForceClose;
  ForceClose = false;
  if (activate) {
    refreshButtons();
    if (IsMini) placeOverWorld();
    if (hasClip("_Open"))
      playClip("_Open");
    else
      AnimFinish();
    return;
  }
  const char* close = force ? "_ForceClose" : "_Close";
  if (hasClip(close))
    playClip(close);  // IsActive stays until the clip's end calls Deactive
  else
    Deactive();
}

void ADWatchRequest::ForceDeactive(const std::string& EventName_) {
  // The name check lets an owner close its own offer but not one opened since under another name.
  // Once a close has begun the name is empty, so a repeated call with the owner's name does
  // nothing.
  if (!isActive_ || EventName != EventName_) return;
  ForceClose = true;
  Activate(false, "", 0, nullptr, false);
}

void ADWatchRequest::AnimFinish() {
  if (ClipPlayer* p = ButtonPop.get()) {
    p->rewind();
    p->play();
  }
}

void ADWatchRequest::Deactive() {
  // The one place where the popup stops counting as open; until it runs, Activate refuses a new
  // offer.
  isActive_ = false;
  object().setActive(false);
}

void ADWatchRequest::CloseBtn() {
  Activate(false, "", 0, nullptr, true);
}

void ADWatchRequest::Watch() {
  if (!isActive_ || waiting_) return;
  CurrencyManager* money = CurrencyManager::Instance();
  // A price of 0 gems always succeeds: such an offer is granted without an advert.
  if (RequiredGem <= 0 ||
      (money && money->find(ItemType::Gem) && money->Spend(ItemType::Gem, RequiredGem, EventName))) {
    report(true);
    return;
  }
  if (!AdManager::IsRewardedVideoAdAvailable()) {
    refreshButtons();  // says why
    return;
  }
  // A closing clip ends in Deactive, which would hide the popup while the advert runs, so it is
  // stopped first.
  if (ClipPlayer* a = Anim.get();
      a && (a->isPlaying(AnimPrefix + "_Close") || a->isPlaying(AnimPrefix + "_ForceClose")))
    a->stop();
  waiting_ = true;
  // Walking out of the zone during the advert closes the popup and clears CallBack; this copy
  // still delivers the reward. It is set before the advert is requested, so an immediate answer
  // would find it too.
  pending_ = CallBack;
  const std::string event = EventName;
  Ref<ADWatchRequest> self(this);
  AdManager::ShowRewardedVideoAd(
      event,
      [self] {
        if (ADWatchRequest* p = self.get()) p->report(true);
      },
      [self] {
        if (ADWatchRequest* p = self.get()) p->report(false);
      },
      [self] {
        // This callback ends the wait without reporting a result to the offer's owner; if the
        // popup is still open, lateTick brings the button back.
        if (ADWatchRequest* p = self.get()) {
          p->waiting_ = false;
          p->pending_ = nullptr;
        }
      });
  refreshButtons();
}

void ADWatchRequest::report(bool Succes) {
  // The reward is granted in the frame it arrived (its save follows at the end of it); the popup
  // closes at the end of the frame, as its buttons may still be handling this touch.
  Result cb = waiting_ ? std::move(pending_) : CallBack;
  // Copied before the callback runs: a granted ADArea hides its zone, which closes this popup
  // through ForceDeactive and empties EventName before the analytics event is sent.
  const std::string event = EventName;
  // The wait is ended before the callback, so code called from it sees a popup that is no longer
  // busy.
  waiting_ = false;
  pending_ = nullptr;
  if (cb) cb(Succes);
  if (Succes) {
    Services::analytics().DesignEvent("Rewarded:Taken:" + event);
    // Comes after the callback, so that the save it requests includes what the callback granted.
    Purchase::Committed();
  }
  // The closing routine is started only on an active object; a popup already hidden has nothing
  // left to close.
  if (object().activeInHierarchy())
    startRoutine(reportAtEndOfFrame(Succes));
  else
    refreshButtons();
}

TimedRoutine ADWatchRequest::reportAtEndOfFrame(bool Succes) {
  co_await endOfFrame();
  if (IsMini) {
    // The mini popup closes on failure as well as success, using the forced clip if there is one;
    // the full popup closes only on success.
    ForceClose = true;
    Activate(false, "", 0, nullptr, true);
  } else if (Succes) {
    Activate(false, "", 0, nullptr, true);
  } else {
    refreshButtons();  // stays open: a second try works
  }
}

}  // namespace tp
