/*
 * Writes a count or the full text on a label and restarts a clip, both looked up once among the
 * children at creation.
 */
#include "ui/text_panel.h"

#include <fmt/format.h>

#include "platform/anim/clip_player.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"

namespace tp {

void TextPanel::onCreate() {
  anim_ = getComponentInChildren<ClipPlayer>(true);
  text_ = getComponentInChildren<Text>(true);
}

void TextPanel::SetNum(int Count, int Max) {
  // 7 of 20 gives "7/20"; 20 of 20, and also 0 of 0, give Maxed.
  if (Text* t = text_.get()) t->setText(Count < Max ? fmt::format("{}/{}", Count, Max) : std::string(Maxed));
  if (ClipPlayer* a = anim_.get()) {
    a->rewind();
    a->play();
  }
}

}  // namespace tp
