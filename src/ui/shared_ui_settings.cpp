#include "ui/shared_ui_settings.h"

#include "platform/prefs/prefs_store.h"
#include "platform/ui/image.h"

namespace tp::SharedUI {

bool Settings::read(std::string_view key) { return Prefs::getInt(key, 1) == 1; }
void Settings::write(std::string_view key, bool on) { Prefs::setInt(key, on ? 1 : 0); }

void SFXSettingBtn::describe(Schema<SFXSettingBtn>& s) {
  s.field("image", &SFXSettingBtn::image)
      .field("sfxOnSprite", &SFXSettingBtn::sfxOnSprite)
      .field("sfxOffSprite", &SFXSettingBtn::sfxOffSprite);
  s.method("OnClick", &SFXSettingBtn::OnClick);
}

void SFXSettingBtn::OnClick() {
  Settings::SetSFXOn(!Settings::IsSFXOn());
  refresh();
}

void SFXSettingBtn::refresh() {
  if (Image* i = image.get()) i->setIcon(Settings::IsSFXOn() ? sfxOnSprite : sfxOffSprite);
}

void VibrationSettingBtn::describe(Schema<VibrationSettingBtn>& s) {
  s.field("image", &VibrationSettingBtn::image)
      .field("vibrateOnSprite", &VibrationSettingBtn::vibrateOnSprite)
      .field("vibrateOffSprite", &VibrationSettingBtn::vibrateOffSprite);
  s.method("OnClick", &VibrationSettingBtn::OnClick);
}

void VibrationSettingBtn::OnClick() {
  Settings::SetVibrationOn(!Settings::IsVibrationOn());
  refresh();
}

void VibrationSettingBtn::refresh() {
  if (Image* i = image.get()) i->setIcon(Settings::IsVibrationOn() ? vibrateOnSprite : vibrateOffSprite);
}

}  // namespace tp::SharedUI
