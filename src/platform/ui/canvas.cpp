/*
 * Works out a canvas's scale, size and sorting order from its settings, its ancestors and the
 * screen. Nested canvases take their scale from the root, found by climbing from canvas to canvas,
 * while sorting climbs only until a canvas overrides it. Enabling and disabling maintain the
 * shared list of live canvases.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/scene/type_registry.h"

namespace tp {

const std::vector<std::pair<std::string, CanvasMode>>& EnumNames<CanvasMode>::entries() {
  static const std::vector<std::pair<std::string, CanvasMode>> e{{"Screen", CanvasMode::Screen},
                                                                 {"World", CanvasMode::World}};
  return e;
}

const std::vector<std::pair<std::string, CanvasScaling>>& EnumNames<CanvasScaling>::entries() {
  static const std::vector<std::pair<std::string, CanvasScaling>> e{
      {"Fit", CanvasScaling::Fit}, {"MatchWidthOrHeight", CanvasScaling::MatchWidthOrHeight}};
  return e;
}

void Canvas::onEnable() {
  live_.push_back(this);
}

void Canvas::onDisable() {
  std::erase(live_, this);
}

bool Canvas::isRoot() const {
  const SceneObject* p = object().parent();
  return !p || !p->getComponentInParent<Canvas>(true);
}

const Canvas& Canvas::root() const {
  const Canvas* c = this;
  while (!c->isRoot()) c = c->object().parent()->getComponentInParent<Canvas>(true);
  return *c;
}

int Canvas::effectiveSortingOrder() const {
  if (isRoot() || overrideSorting) return sortingOrder;
  return object().parent()->getComponentInParent<Canvas>(true)->effectiveSortingOrder();
}

float Canvas::scaleFactor() const {
  const Canvas& r = root();
  if (r.mode == CanvasMode::World) return 1.0f;
  const Vec2 screen = Input::screenSize();
  // At least 1 on each axis, so the ratios below never divide by zero.
  const Vec2 ref = glm::max(r.referenceResolution, Vec2(1));
  if (screen.x <= 0 || screen.y <= 0) return 1.0f;
  if (r.scaling == CanvasScaling::Fit) return fitScale(screen, ref);
  // Blending in log space keeps a half-width, half-height screen at exactly half scale.
  const float m = std::clamp(r.matchWidthOrHeight, 0.0f, 1.0f);
  // At 540x1920 against 1080x1920 the logs are -1 and 0; a match of 0.5 gives 2^-0.5, about 0.71.
  const float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
  return std::exp2(logW + (logH - logW) * m);
}

float Canvas::fitScale(Vec2 screen, Vec2 reference) {
  reference = glm::max(reference, Vec2(1));
  // A 1920x1080 screen against 1080x1920 gives min(1.78, 0.5625), so height decides.
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

Vec2 Canvas::size() const {
  if (mode == CanvasMode::World) {
    const Vec3 s = object().lossyScale();
    // A 2x1 board at scale 1 and 100 units per metre measures 200x100. The floor keeps a zero or
    // negative unitsPerMetre from collapsing or flipping it.
    return worldSize * Vec2(s.x, s.y) * std::max(unitsPerMetre, 1e-3f);
  }
  return Input::screenSize() / scaleFactor();
}

}  // namespace tp
