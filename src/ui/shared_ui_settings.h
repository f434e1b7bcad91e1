#pragma once
// SharedUI: a second, shared pair of settings buttons (effect sounds, vibration) with preferences of
// their own, the global keys "sfx" and "vibration" (bools stored as int 1/0, default true). The keys
// own the truth; Settings reads and writes them. These preferences are shown and stored only: the
// game's sound and vibration paths follow the audio manager and "Vibrate" (Setting).

#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"

namespace tp {

namespace SharedUI {

struct Settings {
  static constexpr std::string_view SfxKey = "sfx";
  static constexpr std::string_view VibrationKey = "vibration";
  static bool IsSFXOn() { return read(SfxKey); }
  static void SetSFXOn(bool on) { write(SfxKey, on); }
  static bool IsVibrationOn() { return read(VibrationKey); }
  static void SetVibrationOn(bool on) { write(VibrationKey, on); }

 private:
  static bool read(std::string_view key);
  static void write(std::string_view key, bool on);
};

/// The effect-sound button: shows sfxOnSprite or sfxOffSprite; a click flips "sfx".
class SFXSettingBtn : public Component {
 public:
  Ref<Image> image;
  std::string sfxOnSprite = "speaker";       ///< icon name
  std::string sfxOffSprite = "speaker_off";  ///< icon name

  static void describe(Schema<SFXSettingBtn>& s) {
    s.field("image", &SFXSettingBtn::image)
        .field("sfxOnSprite", &SFXSettingBtn::sfxOnSprite)
        .field("sfxOffSprite", &SFXSettingBtn::sfxOffSprite);
    s.method("OnClick", &SFXSettingBtn::OnClick);
  }
  void onStart() override { refresh(); }
  void OnClick();

 private:
  void refresh();
};

/// The vibration button: shows vibrateOnSprite or vibrateOffSprite; a click flips "vibration".
class VibrationSettingBtn : public Component {
 public:
  Ref<Image> image;
  std::string vibrateOnSprite = "vibration";       ///< icon name
  std::string vibrateOffSprite = "vibration_off";  ///< icon name

  static void describe(Schema<VibrationSettingBtn>& s) {
    s.field("image", &VibrationSettingBtn::image)
        .field("vibrateOnSprite", &VibrationSettingBtn::vibrateOnSprite)
        .field("vibrateOffSprite", &VibrationSettingBtn::vibrateOffSprite);
    s.method("OnClick", &VibrationSettingBtn::OnClick);
  }
  void onStart() override { refresh(); }
  void OnClick();

 private:
  void refresh();
};

}  // namespace SharedUI
}  // namespace tp
