// A toast the game shows (a ToastHelper on a button, or Device::showToast from code) is the one
// the HUD painter draws: the painter reads Toasts::current() and Toasts::opacity().

#include <gtest/gtest.h>

#include "platform/device/device.h"
#include "platform/scene/world.h"
#include "platform/ui/toasts.h"
#include "platform/ui/ui_module.h"
#include "ui/toast_helper.h"

namespace tp {
namespace {

TEST(ToastHud, ToastsFromTheGameAreWhatTheHudDraws) {
  Device::reset();
  registerUiTypes(TypeRegistry::global());
  World w(WorldConfig{.assetsDir = TP_ASSETS_DIR});
  installUi(w);
  auto* helper = w.createObject("BuyButton")->addComponent<ToastHelper>();

  helper->TryShow("Not enough cash!");
  Device::showToast("Tank full", 1.0f);
  helper->TryShow("");  // an empty message from scene data shows nothing
  for (int i = 0; i < 30; ++i) w.frame(1.0f / 60);

  ASSERT_NE(Toasts::current(), nullptr);
  EXPECT_EQ(Toasts::current()->text, "Not enough cash!");
  EXPECT_EQ(Toasts::opacity(), 1);
  EXPECT_EQ(Device::currentToast(), Toasts::current());  // one queue, not a copy
  ASSERT_EQ(Toasts::queued().size(), 2u);
  EXPECT_EQ(Toasts::queued()[1].text, "Tank full");

  for (int i = 0; i < 150; ++i) w.frame(1.0f / 60);  // past the first toast's 2.5 s
  ASSERT_NE(Toasts::current(), nullptr);
  EXPECT_EQ(Toasts::current()->text, "Tank full");
  EXPECT_EQ(Device::toastLog(), (std::vector<std::string>{"Not enough cash!", "Tank full"}));
  Device::reset();
  EXPECT_EQ(Toasts::current(), nullptr);
}

}  // namespace
}  // namespace tp
