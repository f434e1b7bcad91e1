#include "app/autopilot_screens.h"

#include <string_view>
#include <vector>

#include "app/autopilot_offers.h"
#include "economy/idle_reward_screen.h"
#include "economy/show_case_panel.h"
#include "fish/legendary_collection.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "services/ad_manager.h"
#include "ui/rate_us_screen.h"

namespace tp::autopilot_screens {

namespace {

/// The shown button under `root` whose click calls `method`, or null.
const Button* buttonCalling(const SceneObject& root, std::string_view method) {
  static std::vector<Button*> buttons;  // kept between looks
  World::current()->findComponents(buttons);
  for (const Button* b : buttons)
    if (b->object().activeInHierarchy() && b->object().isChildOf(&root))
      for (const UiCall& call : b->onClick)
        if (call.method == method) return b;
  return nullptr;
}

}  // namespace

autopilot_shop::PanelView openScreen() {
  autopilot_shop::PanelView v;
  // the lists are kept between looks: the autopilot looks every frame
  static std::vector<IdleRewardScreen*> idle;
  static std::vector<ShowCasePanel*> showcases;
  static std::vector<RateUsScreen*> ratings;
  World& w = *World::current();
  w.findComponents(idle);
  for (const IdleRewardScreen* s : idle) {
    const SceneObject* content = s->content.get();
    if (!content || !content->activeInHierarchy()) continue;
    v.up = true;
    // With adverts that pay, the doubling first; while its advert plays or loads, nothing.
    if (s->IsTryingToLoadAd() || AdManager::IsShowing()) return v;
    const Button* tap = autopilot_offers::advertsPay() ? buttonCalling(*content, "OnConfirm_Ad") : nullptr;
    if (!tap) tap = buttonCalling(*content, "OnConfirm");
    if (tap) {
      v.open = true;
      v.tapAt = autopilot_shop::centreOf(tap->object());
      v.name = "the idle reward";
    }
    return v;
  }
  // The showcase of a new tank: take the bonus when it is free, else close it (no adverts, no gems).
  w.findComponents(showcases, true);
  for (const ShowCasePanel* p : showcases) {
    if (!p->Shown()) continue;
    v.up = true;
    const SceneObject& root = p->object();
    const ClipPlayer* clip = root.getComponent<ClipPlayer>();
    if (!root.activeInHierarchy() || (clip && clip->isPlaying())) return v;  // still on its way in or out
    const Button* tap = ShowCasePanel::FreeBonus() ? buttonCalling(root, "WatchAD") : nullptr;
    if (!tap) tap = buttonCalling(root, "CloseAnim");
    if (tap) {
      v.open = true;
      v.tapAt = autopilot_shop::centreOf(tap->object());
      v.name = "the new tank's showcase";
    }
    return v;
  }
  // The collection panel a pouring opened for a new kind: closed once the new kinds have popped
  // (its close button shows only then).
  static std::vector<LegendaryCollection*> collections;
  w.findComponents(collections);
  for (const LegendaryCollection* c : collections) {
    const SceneObject& root = c->object();
    if (!root.activeInHierarchy()) continue;
    v.up = true;
    const ClipPlayer* clip = c->Anim.get();
    const SceneObject* close = c->CloseBtn.get();
    if ((clip && clip->isPlaying()) || !close || !close->activeInHierarchy()) return v;
    if (const Button* tap = buttonCalling(root, "CloseBtn_press")) {
      v.open = true;
      v.tapAt = autopilot_shop::centreOf(tap->object());
      v.name = "the collection";
    }
    return v;
  }
  // The rating prompt: three stars (no store page), then submit.
  w.findComponents(ratings);
  for (const RateUsScreen* r : ratings) {
    const SceneObject* content = r->content.get();
    if (!content || !content->activeInHierarchy()) continue;
    v.up = true;
    const Button* tap = r->SelectedStars() > 0 ? buttonCalling(*content, "SubmitBtn") : nullptr;
    if (!tap && r->starsImg.size() >= 3)
      if (const RateStar* third = r->starsImg[2].get()) tap = third->getComponent<Button>();
    if (tap) {
      v.open = true;
      v.tapAt = autopilot_shop::centreOf(tap->object());
      v.name = "the rating";
    }
    return v;
  }
  return v;
}

}  // namespace tp::autopilot_screens
