#pragma once
// Collectible_UI: a pooled HUD icon that flies across the screen canvas to a tab (a currency's
// counter, an inventory tab) and hands its amount over on arrival. The icon owns its flight; the
// receiver owns the amount (money is credited only when the icon lands).
//
// Positions are HUD points: canvas units with the origin at the canvas centre (x right, y up),
// applied as the RectTransform's anchoredPosition, so the icon's parent must be centred on the
// canvas (the canvas itself, or a full-screen child). HudPoint gives any widget's point in that space.

#include <functional>

#include "core/item_type.h"
#include "core/pooled_object.h"
#include "platform/scene/curve.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"
#include "ui/ui_panels.h"  // IFlyingIcon only: the UI manager drives these icons through it

namespace tp {

class Collectible_UI : public PooledObject, public IFlyingIcon {
 public:
  using Callback = std::function<void(ItemType type, int amount)>;

  Collectible_UI();

  // ---- authored ----
  Ref<Image> Icon;             ///< the picture; the caller sets it to the carried type's icon
  float StartDelay = 0;        ///< seconds before the flight starts, icon hidden meanwhile
  float MoveTime = 0.6f;       ///< seconds of flight (template value)
  Vec2 CurveRange{-150, 150};  ///< canvas units: range of the sideways bend (min, max), both included
  Curve MoveCurve;             ///< flight progress 0..1 -> path parameter (may overshoot); default linear

  // ---- this flight ----
  float MoveTime_ = 0;                     ///< MoveTime + the delay given to Create, seconds
  Vec3 StartPos{0}, MidPos{0}, EndPos{0};  ///< quadratic path, HUD points
  Callback CallBack;                       ///< fired on arrival
  float time = 0;                          ///< seconds flown
  int Amount = 0;                          ///< amount carried
  ItemType type = ItemType::Cash;
  bool Move = false;  ///< the flight is running

  static void describe(Schema<Collectible_UI>& s) {
    s.base<PooledObject>();
    s.field("Icon", &Collectible_UI::Icon);
    s.field("StartDelay", &Collectible_UI::StartDelay);
    s.field("MoveTime", &Collectible_UI::MoveTime);
    s.field("CurveRange", &Collectible_UI::CurveRange);
    s.field("MoveCurve", &Collectible_UI::MoveCurve);
    s.method("EnableIcon", &Collectible_UI::EnableIcon);
  }

  /// An icon from `tpl` under `parent` at StartPos, flying to EndPos with a random sideways bend.
  static Collectible_UI* Create(const TemplateRef& tpl, SceneObject* parent, const Vec3& StartPos,
                                const Vec3& EndPos, int Amount, Callback CallBack, ItemType Type,
                                float Delay);
  /// The same with the middle control point given (no bend drawn).
  static Collectible_UI* Create(const TemplateRef& tpl, SceneObject* parent, const Vec3& StartPos,
                                const Vec3& MidPos, const Vec3& EndPos, int Amount, Callback CallBack,
                                ItemType Type, float Delay);

  /// The UI manager's hand-out: this instance, already placed at `from`, flies as Create would.
  void Fly(Vec3 from, Vec3 to, int value, Arrived callBack, ItemType Type, float delay) override;

  void StartMove();
  void EnableIcon();
  void SetIcon(const std::string& picture);

  void tick() override;

 private:
  static Collectible_UI* take(const TemplateRef& tpl, SceneObject* parent, const Vec3& StartPos,
                              const Vec3& EndPos, int Amount, Callback CallBack, ItemType Type, float Delay);
  void setPoint(const Vec3& p);
  void begin(const Vec3& start, const Vec3& end, int amount, Callback cb, ItemType t, float delay);
  void bend();
};

/// Where a widget's centre lies as a HUD point (canvas units from the canvas centre); (0,0,0) for an
/// object on no canvas.
Vec3 HudPoint(const SceneObject& widget);

}  // namespace tp
