#include "player/touch_indicator_manager.h"

#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "player/touch_indicator.h"

namespace tp {

void TouchIndicatorManager::tick() {
  // 1. the touch points as fractions of the screen
  points_.clear();
  const Vec2 screen = glm::max(Input::screenSize(), Vec2(1));
  if (useTouch) {
    for (const Touch& t : Input::touches())
      if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
        points_.push_back(t.position / screen);
  } else if (Input::pointerHeld()) {
    points_.push_back(Input::pointerPosition() / screen);
  }

  // 2. enough usable markers for them
  std::erase_if(touchIndicators, [](const Ref<TouchIndicator>& m) { return !m; });
  size_t usable = 0;
  for (auto& m : touchIndicators)
    if (m->IsUsable()) ++usable;
  for (; usable < points_.size() && Template; ++usable) {
    SceneObject* o = world().instantiate(*Template.target, &object());
    TouchIndicator* m = o ? o->getComponent<TouchIndicator>() : nullptr;
    if (!m) break;  // the template has no marker; the instantiate call logged what is wrong
    o->setActive(false);
    touchIndicators.push_back(m);
  }

  // 3. usable markers show at the next point or hide; one still hiding moves to the end
  size_t b = 0, i = 0;
  for (size_t walked = 0, n = touchIndicators.size(); walked < n; ++walked) {
    TouchIndicator* m = touchIndicators[i].get();
    if (!m->IsUsable()) {
      touchIndicators.erase(touchIndicators.begin() + static_cast<long>(i));
      touchIndicators.emplace_back(m);
      continue;
    }
    if (b < points_.size())
      m->Show(points_[b]);
    else
      m->Hide();
    ++b;
    ++i;
  }
}

}  // namespace tp
