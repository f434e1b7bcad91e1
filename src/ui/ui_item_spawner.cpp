/*
 * Converts a world point to a HUD point on the root canvas and starts a flying icon from there.
 */
#include "ui/ui_item_spawner.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace tp {

namespace {

Canvas* rootCanvas(const SceneObject& o) {
  auto* c = o.getComponentInParent<Canvas>(true);
  // A nested canvas resolves to its root, so the icon's parent and the converted point belong to
  // the same canvas.
  return c ? const_cast<Canvas*>(&c->root()) : nullptr;
}

}  // namespace

Vec3 WorldToHudPoint(const SceneObject& canvasObject, const Vec3& Pos) {
  Canvas* canvas = rootCanvas(canvasObject);
  UiSystem* ui = canvasObject.world().system<UiSystem>();
  if (!canvas || !ui) return Vec3(0);
  const auto p = ui->worldToCanvasPoint(*canvas, Pos);
  if (!p) return Vec3(0);
  // Subtracting half the size moves the origin to the centre: on a 1000 x 600 canvas the point
  // (750, 300) becomes (250, 0).
  return Vec3(*p - canvas->size() * 0.5f, 0);
}

Collectible_UI* SpawnUIItem(SceneObject& canvasObject, const TemplateRef& Source, const Vec3& Pos,
                            const Vec3& CollectPos, Collectible_UI::Callback CallBack, ItemType Type,
                            int value) {
  Canvas* canvas = rootCanvas(canvasObject);
  // Without a canvas the icon hangs under canvasObject itself and starts at zero.
  SceneObject* parent = canvas ? &canvas->object() : &canvasObject;
  return Collectible_UI::Create(Source, parent, WorldToHudPoint(canvasObject, Pos), CollectPos, value,
                                std::move(CallBack), Type, 0);
}

}  // namespace tp
