/*
 * Connects the widgets to the rest of the engine: registerUiTypes gives the type registry their
 * names and tells the animation system which widget values it can drive, while installUi gives a
 * world its UiSystem. The registrations are not tied to a world; the system is added per world.
 */
#include "platform/ui/ui_module.h"

#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/hud_band.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_area.h"
#include "platform/ui/ui_system.h"

#include "platform/anim/anim_properties.h"

namespace tp {

void registerUiTypes(TypeRegistry& r) {
  r.add<Canvas>("Canvas");
  r.add<RectTransform>("RectTransform");
  r.add<CanvasGroup>("CanvasGroup");
  r.add<Image>("Image");
  r.add<Text>("Text");
  r.add<Button>("Button");
  r.add<TouchArea>("TouchArea");
  r.add<HudBand>("HudBand");
  // The LayoutGroup base is abstract and is not added; each concrete group describes the shared
  // fields itself.
  r.add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  r.add<VerticalLayoutGroup>("VerticalLayoutGroup");
  r.add<GridLayoutGroup>("GridLayoutGroup");
  // What clip tracks may animate: fades, fill bars and colours.
  AnimProperties::bindFloat<CanvasGroup>(
      "CanvasGroup.alpha", [](CanvasGroup& g, float v) { g.setAlpha(v); },
      [](CanvasGroup& g) { return g.getAlpha(); });
  AnimProperties::bindFloat<Image>(
      "Image.fillAmount", [](Image& i, float v) { i.setFillAmount(v); },
      [](Image& i) { return i.getFillAmount(); });
  AnimProperties::bindColor<Image>(
      "Image.color", [](Image& i, const Color& c) { i.setColor(c); }, [](Image& i) { return i.getColor(); });
  // The track writes the whole colour, alpha included, so it replaces whatever setAlpha last set
  // on the text.
  AnimProperties::bindColor<Text>(
      "Text.color", [](Text& t, const Color& c) { t.setColor(c); }, [](Text& t) { return t.getColor(); });
}

void installUi(World& w) {
  // The lookup keeps a repeated call from adding a second system.
  if (!w.system<UiSystem>()) w.addSystem<UiSystem>(w);
}

}  // namespace tp
