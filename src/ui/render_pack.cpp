#include "ui/render_pack.h"

#include "core/item_type_data.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "ui/item_icon.h"

namespace tp {

void RenderPack::onCreate() {
  instance_ = this;
  if (!Anim) Anim = getComponent<ClipPlayer>();
  object().setActive(false);
}

void RenderPack::onDestroy() {
  if (instance_ == this) instance_.reset();
}

void RenderPack::Activate(bool on) {
  object().setActive(on);
  if (!on) return;
  if (ClipPlayer* a = Anim.get()) {
    a->rewind();
    a->play();
  }
}

void RenderPack::SetRenderTarget(ItemType Type) {
  const size_t want = static_cast<size_t>(Type);
  for (size_t i = 0; i < RenderTargets.size(); ++i)
    if (SceneObject* o = RenderTargets[i].get()) {
      o->setActive(i == want);
      if (Image* img = o->getComponent<Image>(); img && i == want)
        ShowItemIcon(*img, Type, ItemTypeData::For(ItemData));
    }
}

}  // namespace tp
