#pragma once
// ShopSceneTest: a GameUiTest on a shipped world scene driven by taps, as a player meets a shop:
// the game's economy types registered, a queued input source, and the few moves every shop test
// makes (start the scene past its start menu, tap a point, find an object by its path from a root,
// the screen centre of a widget).

#include <memory>
#include <string_view>

#include "economy/economy_module.h"
#include "game_ui_fixture.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"

namespace tp::test {

class ShopSceneTest : public GameUiTest {
 protected:
  ShopSceneTest() {
    registerEconomyTypes(TypeRegistry::global());
    tw->setInputSource(input);
  }
  /// Loads scene `index` and taps its start menu away.
  void startScene(int index) {
    ASSERT_TRUE(tw->loadSceneNow(index));
    tw.step(2, 1.0f / 60);
    tap(Vec2(270, 480));  // the start menu
    tw.step(10, 1.0f / 60);
  }
  void tap(Vec2 at) {
    input->down(at);
    tw.step(1, 1.0f / 60);
    input->up();
    tw.step(1, 1.0f / 60);
  }
  /// The object at "Root/child/…", or null.
  SceneObject* at(std::string_view path) {
    const size_t slash = path.find('/');
    for (SceneObject* r : tw->roots())
      if (r->name() == path.substr(0, slash))
        return slash == std::string_view::npos ? r : r->find(path.substr(slash + 1));
    return nullptr;
  }
  Vec2 centre(std::string_view path) {
    return at(path)->getComponent<RectTransform>()->screenRect().center();
  }

  std::shared_ptr<QueuedInputSource> input = std::make_shared<QueuedInputSource>();
};

}  // namespace tp::test
