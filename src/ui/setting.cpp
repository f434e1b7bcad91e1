/*
 * Keeps the gear menu's open flag and the class-wide vibration flag, which is loaded from the
 * preferences at creation and saved on each click. With a clip player present the gear only starts
 * a clip, and the screen itself switches when SettingScreenActivation is called.
 */
#include "ui/setting.h"

#include "platform/anim/clip_player.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tp {

void Setting::Vibrate(int ms) {
  if (IsVibrating) Device::vibrate(ms);
}

void Setting::onCreate() {
  IsOpen = false;
  // Only a stored 1 counts as on; another number reads as off.
  IsVibrating = Prefs::getInt(VibrationKey, 1) == 1;
  showIcon();
  if (Text* t = versionText.get()) t->setText("v" + std::string(Device::version()));
}

void Setting::OnGearClick() {
  // IsOpen flips at the click, not when the clip ends, so a second click during the opening plays
  // the closing clip.
  const bool wasOpen = IsOpen;
  IsOpen = !IsOpen;
  if (ClipPlayer* a = Anim.get()) {
    a->play(wasOpen ? "Setting_Close" : "Setting_Open");
  } else {
    SettingScreenActivation(IsOpen);  // no clips authored: switch the screen directly
  }
}

void Setting::OnVibrateClick() {
  IsVibrating = !IsVibrating;
  Prefs::setInt(VibrationKey, IsVibrating ? 1 : 0);
  showIcon();
}

void Setting::SettingScreenActivation(bool activation) {
  if (SceneObject* o = settingScreenObject.get()) o->setActive(activation);
}

void Setting::showIcon() {
  if (Image* i = VibrationIcon.get()) i->setIcon(IsVibrating ? VibrateOn : VibrateOff);
}

}  // namespace tp
