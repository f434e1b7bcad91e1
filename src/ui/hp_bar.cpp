/*
 * Shows a fraction as the fill of an Image, looked up once at creation if none was authored.
 */
#include "ui/hp_bar.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"

namespace tp {

void HPBar::onCreate() {
  if (FillBar) return;
  // Starting from the children keeps an Image on the bar's own object from being taken.
  for (SceneObject* c : object().children())
    if (auto* i = c->getComponentInChildren<Image>(true)) {
      FillBar = i;
      break;
    }
}

void HPBar::Activate(bool Active) {
  object().setActive(Active);
}

void HPBar::SetValue(float Amount) {
  if (Image* f = FillBar.get()) f->setFillAmount(std::clamp(Amount, 0.0f, 1.0f));
}

}  // namespace tp
