#pragma once
// RateUsScreen: asks once for a star rating, after the player has twice brought home a river
// dolphin. "RateUsCount" (int, default 2) counts the catches still needed; at 0 or less the panel
// never asks again, on this installation. A rating of minStarCount stars or more opens the game's
// store page; any rating closes the panel. Owned by the UI manager as RateUs, which initialises it
// shortly after the scene starts and opens it (OpenRateUs).

#include <functional>
#include <string_view>
#include <vector>

#include "core/item_type.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "ui/rate_star.h"
#include "ui/ui_panels.h"

namespace tp {

class RateUsScreen : public Component, public IRateUsPanel {
 public:
  static constexpr std::string_view SaveKey = "RateUsCount";
  static constexpr ItemType TriggerFish = ItemType::RiverDolphin;
  static constexpr float StarStep = 0.05f;  ///< seconds between two stars filling

  // ---- authored ----
  Ref<SceneObject> content;             ///< the visible panel
  Ref<SceneObject> sumbitBtn;           ///< the submit button, shown once a star is chosen
  std::vector<Ref<RateStar>> starsImg;  ///< the stars, in order
  int minStarCount = 4;                 ///< stars from which the store page opens, 1–5

  static void describe(Schema<RateUsScreen>& s) {
    s.field("content", &RateUsScreen::content)
        .required()
        .field("sumbitBtn", &RateUsScreen::sumbitBtn)
        .field("starsImg", &RateUsScreen::starsImg)
        .field("minStarCount", &RateUsScreen::minStarCount)
        .between(1, 10);
    s.method("OnSelectStar", &RateUsScreen::OnSelectStar)
        .method("SubmitBtn", &RateUsScreen::SubmitBtn)
        .method("Hide", &RateUsScreen::Hide);
  }

  // ---- IRateUsPanel ----
  void Initiate() override;
  void Show(std::function<void()> onHide) override;
  /// While the panel is up: Hide, as "Later" does.
  bool Dismiss() override;

  void Show() { Show(nullptr); }
  /// A star button: `starNumber` stars (1-based) fill one after the other.
  void OnSelectStar(int starNumber);
  void SubmitBtn();
  void Hide();

  int CatchCount() const { return catchCount_; }
  int SelectedStars() const { return selectedStars_; }

  void onCreate() override;
  void onDestroy() override;

 private:
  void OnCatchReach(ItemType type);
  void listen(bool on);
  TimedRoutine FillStars(int count);

  int catchCount_ = 0;
  int selectedStars_ = 0;
  bool listening_ = false;
  std::function<void()> onHide_;
  RoutineHandle stars_;
};

}  // namespace tp
