#pragma once
// A headless world with the UI installed, a scripted pointer and helpers that build widgets in
// code. The screen is the portrait 540x960, so screen canvases run at half the reference scale.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_area.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/ui_system.h"

namespace tp::test {

class UiTest : public ::testing::Test {
 public:  // the case tables reach in
  UiTest() {
    registerUiTypes(TypeRegistry::global());
    Input::reset();
    Input::setScreenSize({540, 960});
    world = std::make_unique<World>(WorldConfig{.assetsDir = TP_ASSETS_DIR});
    installUi(*world);
    ui = world->system<UiSystem>();
    world->setInputSource(input);
  }
  ~UiTest() override {
    world.reset();
    Input::reset();
    Input::setScreenSize({540, 960});
  }

  SceneObject* canvas(int sortingOrder = 0, std::string name = "Canvas") {
    SceneObject* o = world->createObject(std::move(name));
    o->addComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
  }
  /// A point-anchored widget: centre `pos` (canvas units from the parent's bottom-left), `size`.
  RectTransform* rect(SceneObject* parent, std::string name, Vec2 pos, Vec2 size) {
    SceneObject* o = world->createObject(std::move(name), parent);
    auto* r = o->addComponent<RectTransform>();
    r->anchorMin = r->anchorMax = Vec2(0);
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return r;
  }
  Button* button(SceneObject* parent, std::string name, Vec2 pos, Vec2 size) {
    RectTransform* r = rect(parent, std::move(name), pos, size);
    r->object().addComponent<Image>();
    return r->object().addComponent<Button>();
  }
  TouchArea* touchArea(SceneObject* parent) {
    SceneObject* o = world->createObject("Touch", parent);
    o->addComponent<RectTransform>()->stretch();
    return o->addComponent<TouchArea>();
  }

  void frame() { world->frame(1.0f / 60); }
  /// A whole tap: press, then release on the next frame.
  void tap(Vec2 px) {
    input->down(px);
    frame();
    input->up();
    frame();
  }

  std::shared_ptr<QueuedInputSource> input = std::make_shared<QueuedInputSource>();
  std::unique_ptr<World> world;
  UiSystem* ui = nullptr;
};

}  // namespace tp::test
