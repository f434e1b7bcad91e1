#pragma once
// Setting: the gear menu of the HUD — it opens and closes the settings screen through its clips,
// holds the vibration switch and shows the game's version. The switch's truth is the global key
// "Vibrate" (int 1/0, default 1), read into IsVibrating when the menu is created and written on
// every change. Every vibration of the game goes through Setting::Vibrate, which drops requests
// while vibration is off.
//
// Clips: "Setting_Open" and "Setting_Close" on Anim; their events call SettingScreenActivation
// (true at the start of opening, false at the end of closing).

#include <string>
#include <string_view>

#include "platform/anim/clip_player.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tp {

class Setting : public Component {
 public:
  Ref<Image> VibrationIcon;                  ///< shows VibrateOn or VibrateOff
  std::string VibrateOff = "vibration_off";  ///< icon name (icons.json) while vibration is off
  std::string VibrateOn = "vibration";       ///< icon name while vibration is on
  Ref<ClipPlayer> Anim;                      ///< plays "Setting_Open" / "Setting_Close"
  Ref<SceneObject> settingScreenObject;      ///< the settings screen, shown while open
  Ref<Text> versionText;                     ///< "v" + the game's version, e.g. "v0.1.0"

  bool IsOpen = false;  ///< the screen is open (or opening)
  /// Vibration on; class-wide, so every part of the game can ask. Default on.
  static inline bool IsVibrating = true;
  static constexpr std::string_view VibrationKey = "Vibrate";

  static void describe(Schema<Setting>& s) {
    s.field("VibrationIcon", &Setting::VibrationIcon)
        .field("VibrateOff", &Setting::VibrateOff)
        .field("VibrateOn", &Setting::VibrateOn)
        .field("Anim", &Setting::Anim)
        .field("settingScreenObject", &Setting::settingScreenObject)
        .field("versionText", &Setting::versionText);
    s.method("OnGearClick", &Setting::OnGearClick)
        .method("OnVibrateClick", &Setting::OnVibrateClick)
        .method("SettingScreenActivation", &Setting::SettingScreenActivation);
  }

  /// A one-shot vibration of `ms` milliseconds (30 when a cash stack is taken); nothing while
  /// vibration is off.
  static void Vibrate(int ms);

  /// The gear: opens when closed, closes when open.
  void OnGearClick();
  /// The switch: flips vibration, stores "Vibrate" and shows the new icon.
  void OnVibrateClick();
  /// Shows or hides the settings screen (called from the clips).
  void SettingScreenActivation(bool activation);

  void onCreate() override;

 private:
  void showIcon();
};

}  // namespace tp
