#pragma once
// A HUD the way the game builds one, out of the engine's own widgets, for the UI and render
// benchmarks: a top bar of counters, a progress bar, a settings button, a round timer, a side
// panel of fish icons, a bottom row of buttons, and then as many shop cards (button, icon, price)
// in a grid as it takes to reach the asked number of widgets. A widget is an object with a
// RectTransform and an Image, a Text or a Button; the canvas itself is not counted.

#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace tp::bench {

class HudBuilder {
 public:
  HudBuilder(World& w, int widgets) : world_(w), left_(widgets) {}

  /// Builds the HUD on a new screen canvas and returns the canvas object.
  SceneObject* build() {
    canvas_ = world_.createObject("HUD");
    canvas_->addComponent<Canvas>();
    // the top bar: a panel, three pills with an icon and a counter each
    if (SceneObject* bar = panel(canvas_, {540, 1830}, {1040, 150}, {0.1f, 0.2f, 0.3f, 0.85f}, 30)) {
      const char* icons[] = {"cash", "gem", "star"};
      const char* texts[] = {"12,450", "85", "Lv 7"};
      for (int i = 0; i < 3; ++i) {
        SceneObject* pill = panel(bar, {180.0f + 340 * i, 75}, {300, 100}, {1, 1, 1, 0.95f}, 50);
        icon(pill, {60, 50}, 70, icons[i]);
        text(pill, {180, 50}, {200, 80}, texts[i], 44, true);
      }
    }
    // the progress bar and its percentage
    if (SceneObject* back = panel(canvas_, {540, 1680}, {560, 56}, {0.2f, 0.25f, 0.3f, 0.9f}, 28)) {
      if (SceneObject* fill = panel(back, {280, 28}, {560, 56}, {1, 0.8f, 0.3f, 1}, 28)) {
        Image* im = fill->getComponent<Image>();
        im->fillMethod = FillMethod::Horizontal;
        im->fillAmount = 0.65f;
      }
      text(back, {280, 28}, {200, 50}, "65%", 30, false);
    }
    // the settings button and the round timer
    if (SceneObject* gear = button(canvas_, {990, 1680}, {120, 120}, ImageShape::Circle))
      icon(gear, {60, 60}, 80, "gear");
    if (SceneObject* timer = panel(canvas_, {970, 1100}, {150, 150}, {0.1f, 0.5f, 0.4f, 1}, 0)) {
      timer->getComponent<Image>()->shape = ImageShape::Circle;
      if (SceneObject* ring = panel(timer, {75, 75}, {150, 150}, {0.2f, 0.85f, 0.6f, 1}, 0)) {
        Image* im = ring->getComponent<Image>();
        im->shape = ImageShape::Circle;
        im->fillMethod = FillMethod::Radial360;
        im->fillAmount = 0.7f;
      }
      icon(timer, {75, 75}, 90, "clock");
    }
    // the side panel of fish kinds
    if (SceneObject* side = panel(canvas_, {140, 1100}, {240, 360}, {1, 1, 1, 0.7f}, 24)) {
      const char* fish[] = {"fish_clown", "fish_blue", "turtle", "crab", "jellyfish", "seahorse"};
      for (int i = 0; i < 6; ++i) icon(side, {60.0f + 120 * (i % 2), 300.0f - 110 * (i / 2)}, 90, fish[i]);
    }
    // the bottom row: upgrade, shop, hire (locked)
    if (SceneObject* dock = panel(canvas_, {540, 150}, {1040, 280}, {1, 1, 1, 0.9f}, 40)) {
      const char* icons[] = {"arrow", "bag", "worker"};
      const char* labels[] = {"Upgrade", "Shop", "Hire"};
      for (int i = 0; i < 3; ++i) {
        SceneObject* b = button(dock, {200.0f + 320 * i, 140}, {290, 230}, ImageShape::RoundedRect);
        icon(b, {145, 140}, 100, icons[i]);
        text(b, {145, 45}, {270, 60}, labels[i], 40, true);
        if (i == 2) icon(b, {250, 200}, 50, "lock");
      }
    }
    // shop cards fill up the rest, laid out by a grid
    if (left_ > 0) {
      // no backdrop: the cards stand over the bay like the side panel's icons do
      if (RectTransform* r = rect(canvas_, {540, 760}, {1000, 700})) {
        auto* grid = r->object().addComponent<GridLayoutGroup>();
        grid->cellSize = {150, 110};
        grid->spacing = {10, 10};
        grid->padding = {10, 10, 10, 10};
        const char* fish[] = {"fish_red", "fish_green", "fish_gold", "squid", "lobster", "dolphin"};
        for (int i = 0; left_ > 0; ++i) {
          SceneObject* card = button(&r->object(), {0, 0}, {150, 110}, ImageShape::RoundedRect);
          if (!card) break;
          icon(card, {50, 55}, 70, fish[i % 6]);
          prices_[1] = static_cast<char>('1' + i % 9);
          text(card, {110, 55}, {70, 50}, prices_, 28, false);
        }
      }
    }
    return canvas_;
  }

 private:
  RectTransform* rect(SceneObject* parent, Vec2 pos, Vec2 size) {
    if (left_ <= 0) return nullptr;
    --left_;
    SceneObject* o = world_.createObject("W", parent);
    auto* r = o->addComponent<RectTransform>();
    r->anchorMin = r->anchorMax = Vec2(0);
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return r;
  }
  SceneObject* panel(SceneObject* parent, Vec2 pos, Vec2 size, Color c, float radius) {
    RectTransform* r = rect(parent, pos, size);
    if (!r) return nullptr;
    auto* im = r->object().addComponent<Image>();
    im->shape = radius > 0 ? ImageShape::RoundedRect : ImageShape::Rect;
    im->cornerRadius = radius;
    im->color = c;
    return &r->object();
  }
  SceneObject* button(SceneObject* parent, Vec2 pos, Vec2 size, ImageShape shape) {
    SceneObject* o = panel(parent, pos, size, {0.9f, 0.3f, 0.4f, 1}, 30);
    if (!o) return nullptr;
    o->getComponent<Image>()->shape = shape;
    o->addComponent<Button>();
    return o;
  }
  void icon(SceneObject* parent, Vec2 pos, float size, const char* name) {
    if (RectTransform* r = rect(parent, pos, {size, size})) {
      auto* im = r->object().addComponent<Image>();
      im->setIcon(name);
      im->raycastTarget = false;
      im->preserveAspect = true;
    }
  }
  void text(SceneObject* parent, Vec2 pos, Vec2 size, const char* s, float fontSize, bool bold) {
    if (RectTransform* r = rect(parent, pos, size)) {
      auto* t = r->object().addComponent<Text>();
      t->text = s;
      t->fontSize = fontSize;
      t->bold = bold;
      t->color = {0.1f, 0.15f, 0.25f, 1};
      t->outlineWidth = bold ? 2.0f : 0.0f;
      t->outlineColor = {1, 1, 1, 1};
    }
  }

  World& world_;
  int left_;
  SceneObject* canvas_ = nullptr;
  char prices_[3] = "$9";
};

}  // namespace tp::bench
