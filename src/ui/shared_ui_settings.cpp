/*
 * Stores two on/off preferences as ints and draws a button icon for each. Nothing is cached: a
 * click reads the key, writes its opposite, and refresh reads it again for the icon.
 */
#include "ui/shared_ui_settings.h"

#include "platform/prefs/prefs_store.h"
#include "platform/ui/image.h"

namespace tp::SharedUI {

bool Settings::read(std::string_view key) {
  // A key that was never written reads as on, so the first click turns it off.
  return Prefs::getInt(key, 1) == 1;
}
void Settings::write(std::string_view key, bool on) {
  Prefs::setInt(key, on ? 1 : 0);
}

void SFXSettingBtn::OnClick() {
  Settings::SetSFXOn(!Settings::IsSFXOn());
  refresh();
}

void SFXSettingBtn::refresh() {
  if (Image* i = image.get()) i->setIcon(Settings::IsSFXOn() ? sfxOnSprite : sfxOffSprite);
}

void VibrationSettingBtn::OnClick() {
  Settings::SetVibrationOn(!Settings::IsVibrationOn());
  refresh();
}

void VibrationSettingBtn::refresh() {
  if (Image* i = image.get()) i->setIcon(Settings::IsVibrationOn() ? vibrateOnSprite : vibrateOffSprite);
}

}  // namespace tp::SharedUI
