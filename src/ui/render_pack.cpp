#include "ui/render_pack.h"

#include <algorithm>

#include "core/item_type_data.h"
#include "platform/anim/animator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "ui/item_icon.h"

namespace tp {

void RenderPack::onCreate() {
  instance_ = this;
  if (!Anim) Anim = getComponent<ClipPlayer>();
  showStage(false);
  object().setActive(false);
}

void RenderPack::onDestroy() {
  if (instance_ == this) instance_.reset();
}

void RenderPack::showStage(bool on) {
  Camera* cam = StageCamera.get();
  if (!cam) return;
  cam->overlay = true;
  if (!on) cam->viewport = Vec4(0);
  cam->object().setActive(on);
  if (SceneObject* t = Turntable.get()) t->setActive(on);
}

void RenderPack::Activate(bool on) {
  object().setActive(on);
  showStage(on);
  if (!on) return;
  // With a stage the turntable turns the model; the pack's own clip turns only a HUD icon.
  if (ClipPlayer* a = Anim.get(); a && !StageCamera) {
    a->rewind();
    a->play();
  }
  lateTick();  // the rectangle from the first frame on
}

void RenderPack::lateTick() {
  // The overlay camera draws into this object's rectangle on the screen, wherever the panel's
  // layout and clips put it this frame.
  Camera* cam = StageCamera.get();
  const RectTransform* rt = getComponent<RectTransform>();
  if (!cam || !rt) return;
  const UiRect r = rt->screenRect();
  cam->viewport = Vec4(r.min.x, r.min.y, r.size().x, r.size().y);
}

SceneObject* RenderPack::MadeModel(ItemType Type) const {
  const size_t i = static_cast<size_t>(Type);
  return i < made_.size() ? made_[i].get() : nullptr;
}

SceneObject* RenderPack::makeModel(ItemType Type) {
  if (SceneObject* m = MadeModel(Type)) return m;
  SceneObject* table = Turntable.get();
  ItemTypeData* data = ItemTypeData::For(ItemData);
  if (!data) data = ItemTypeData::Shared();
  const Template* tpl = data ? data->GetTemplate(Type) : nullptr;
  if (!table || !tpl) return nullptr;
  SceneObject* m = world().instantiate(*tpl, table, table->position(), table->rotation());
  if (!m) return nullptr;
  // A still model: no body, no collider, nothing that moves it or lets it be caught.
  // Only its meshes and its pose stay on.
  for (Component* c : m->getComponentsInChildren<Component>(true))
    if (!dynamic_cast<const MeshRenderer*>(c) && !dynamic_cast<const Animator*>(c)) c->setEnabled(false);
  // Every kind fills the same part of the view, whatever its size: its meshes' farthest corner from
  // the model's centre comes to ModelRadius.
  const Vec3 centre = m->position();
  float reach = 0;
  for (const MeshRenderer* r : m->getComponentsInChildren<MeshRenderer>(true)) {
    const Mat4 box = r->meshToWorld();
    for (int c = 0; c < 8; ++c) {
      const Vec4 corner(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f, 1);
      reach = std::max(reach, glm::length(Vec3(box * corner) - centre));
    }
  }
  if (reach > 0) m->setLocalScale(m->localScale() * (ModelRadius / reach));
  const size_t i = static_cast<size_t>(Type);
  if (made_.size() <= i) made_.resize(i + 1);
  made_[i] = m;
  return m;
}

void RenderPack::SetRenderTarget(ItemType Type) {
  const size_t want = static_cast<size_t>(Type);
  const bool authored = want < RenderTargets.size() && RenderTargets[want];
  for (size_t i = 0; i < RenderTargets.size(); ++i)
    if (SceneObject* o = RenderTargets[i].get()) {
      o->setActive(i == want);
      if (Image* img = o->getComponent<Image>(); img && i == want)
        ShowItemIcon(*img, Type, ItemTypeData::For(ItemData));
    }
  SceneObject* made = authored ? nullptr : makeModel(Type);
  for (const Ref<SceneObject>& m : made_)
    if (SceneObject* o = m.get()) o->setActive(o == made);
}

}  // namespace tp
