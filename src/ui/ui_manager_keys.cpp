// The UI manager's keys: which panel is on top, and Esc, Enter and the arrows on it.
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "ui/ui_manager.h"

namespace tp {

SceneObject* UIManager::TopPanel() {
  // a pop-up is up while it has a button to press; the rest say so themselves
  for (Component* c : {RateUs.get(), SCPanel.get(), IdleRewardPanel.get()})
    if (c && focus_.any(c->object())) return &c->object();
  if (collectionOpen_)
    if (Component* c = CollectionPanel.get()) return &c->object();
  if (openShop_ >= 0 && openShop_ < static_cast<int>(ShopPanels.size()))
    if (Component* c = ShopPanels[static_cast<size_t>(openShop_)].get()) return &c->object();
  return nullptr;
}

bool UIManager::CloseTopPanel() {
  SceneObject* top = TopPanel();
  if (!top) return false;
  if (Component* c = RateUs.get(); c && top == &c->object())
    if (auto* p = dynamic_cast<IRateUsPanel*>(c)) return p->Dismiss();
  if (Component* c = SCPanel.get(); c && top == &c->object())
    if (auto* p = dynamic_cast<IShowCasePanel*>(c)) return p->Dismiss();
  if (Component* c = IdleRewardPanel.get(); c && top == &c->object())
    if (auto* p = dynamic_cast<IIdleRewardPanel*>(c)) return p->Dismiss();
  if (collectionOpen_) {
    CloseCollectionPanel();
    return true;
  }
  if (openShop_ >= 0) {
    CloseUpgradeMenu(openShop_);
    return true;
  }
  return false;
}

Button* UIManager::FocusedButton() {
  SceneObject* top = TopPanel();
  return top ? focus_.current(*top) : nullptr;
}

void UIManager::tick() {
  const bool back = Input::keyPressed(Key::Up) || Input::keyPressed(Key::W) || Input::keyPressed(Key::Left) ||
                    Input::keyPressed(Key::A);
  const bool on = Input::keyPressed(Key::Down) || Input::keyPressed(Key::S) ||
                  Input::keyPressed(Key::Right) || Input::keyPressed(Key::D);
  const bool enter = Input::keyPressed(Key::Enter), escape = Input::keyPressed(Key::Escape);
  if (back || on || enter || escape) {
    keysInUse_ = true;
  } else if (Input::pointerDown()) {
    keysInUse_ = false;  // a finger or the mouse took over: no ring
  }
  if (!keysInUse_ && !ringed_) return;  // a mouse player's frame costs nothing here
  SceneObject* top = TopPanel();
  if (top && (back || on)) {
    if (ringed_) focus_.move(*top, back ? -1 : 1);  // the first key only shows the ring
    for (Key k : {Key::Up, Key::W, Key::Left, Key::A, Key::Down, Key::S, Key::Right, Key::D})
      Input::useKey(k);
  }
  if (top && enter && focus_.confirm(*top)) Input::useKey(Key::Enter);
  if (escape && CloseTopPanel()) Input::useKey(Key::Escape);
  if (enter || escape) top = TopPanel();  // the press may have closed the panel or opened another
  Button* ring = keysInUse_ && top ? focus_.current(*top) : nullptr;
  ringed_ = ring != nullptr;
  if (UiSystem* ui = world().system<UiSystem>()) ui->setKeyFocus(ring);
}

}  // namespace tp
