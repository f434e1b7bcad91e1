#pragma once
// MoneyPopUp: the floating "$" amount above money in the world (cash landing on a stack, a tip).
// Pooled; it lives from Create until its "Score_Go" clip ends, whose closing event calls Deactive.
// More cash joining the same pop-up (AddMoney) bounces it and restarts the wait before it fades.
// Golden while the money multiplier is above 1 (the double-income boost).

#include <functional>

#include "core/pooled_object.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/color.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/text.h"

namespace tp {

/// How the amount is drawn: the game's stand-in for a font asset.
struct TextLook {
  Color color;  ///< default white
  bool bold = false;
  static void describe(Fields<TextLook>& f) {
    f.field("color", &TextLook::color);
    f.field("bold", &TextLook::bold);
  }
};

class MoneyPopUp : public PooledObject {
 public:
  MoneyPopUp() { initialPoolSize = 1; }

  // ---- authored ----
  Ref<Text> Amount_txt;  ///< world text showing "$" + Amount
  TextLook NormalFont;
  TextLook GoldenFont{Color{1.0f, 0.82f, 0.2f, 1.0f}, true};

  // ---- found when the instance is first made ----
  Ref<ClipPlayer> Anim;

  // ---- run-time ----
  int Amount = 0;                      ///< the shown amount
  float FadeDelay = 0;                 ///< seconds before fading, after the first 0.4 s
  std::function<void()> FadeCallBack;  ///< fired once when the fade starts

  /// Seconds between Create and the start of the fade wait.
  static constexpr float kFirstWait = 0.4f;

  static void describe(Schema<MoneyPopUp>& s) {
    s.base<PooledObject>();
    s.field("Amount_txt", &MoneyPopUp::Amount_txt);
    s.field("NormalFont", &MoneyPopUp::NormalFont);
    s.field("GoldenFont", &MoneyPopUp::GoldenFont);
    s.method("StartFade", &MoneyPopUp::StartFade);
    s.method("Fade", &MoneyPopUp::Fade);
    s.method("Deactive", &MoneyPopUp::Deactive);
  }

  /// A pop-up of `tpl` at world `Position` showing `Amount`; it fades FadeDelay seconds after the
  /// first 0.4 s (or after the last AddMoney). Null when the template cannot be pooled.
  static MoneyPopUp* Create(const TemplateRef& tpl, const Vec3& Position, int Amount,
                            std::function<void()> FadeCallBack, float FadeDelay);

  void StartFade();
  void Fade();
  void AddMoney(int AddAmount);
  /// Back to the pool; called by the end of the "Score_Go" clip.
  void Deactive();

  void ObjectInitiated() override;

 private:
  void showAmount();
  void checkColor();
};

}  // namespace tp
