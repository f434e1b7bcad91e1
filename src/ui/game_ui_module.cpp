/*
 * Registers the UI component types under string names and returns the UI's static state to its
 * launch values. The two functions do not depend on each other: registration fills the given
 * registry and adds one data check to Assets, while the reset touches class-wide values, which no
 * scene's end clears by itself.
 */
#include "ui/game_ui_module.h"
#include "ui/camera_anim_manager.h"
#include "ui/camera_controller.h"
#include "ui/camera_focus_manager.h"
#include "ui/rate_star.h"
#include "ui/rate_us_screen.h"
#include "ui/render_pack.h"

#include "platform/scene/assets.h"
#include "platform/scene/type_registry.h"
#include "ui/alpha_setter.h"
#include "ui/anim_effect.h"
#include "ui/animation_player.h"
#include "ui/collectible_ui.h"
#include "ui/expand_controller.h"
#include "ui/hp_bar.h"
#include "ui/hyper_audio_manager.h"
#include "ui/interstitial_manager.h"
#include "ui/loading_bar.h"
#include "ui/panel_scaler.h"
#include "ui/resource_tab.h"
#include "ui/scene_music.h"
#include "ui/setting.h"
#include "ui/sfx_player.h"
#include "ui/shared_ui_settings.h"
#include "ui/sound_player.h"
#include "ui/text_panel.h"
#include "ui/toast_helper.h"
#include "ui/ui_manager.h"

namespace tp {

void registerGameUiTypes(TypeRegistry& r) {
  r.add<UIManager>("UIManager");
  r.add<AnimationPlayer>("AnimationPlayer");
  r.add<TextPanel>("TextPanel");
  r.add<HPBar>("HPBar");
  r.add<AlphaSetter>("AlphaSetter");
  r.add<PanelScaler>("PanelScaler");
  r.add<ExpandController>("ExpandController");
  r.add<AnimEffect>("AnimEffect");
  r.add<ToastHelper>("ToastHelper");
  r.add<HyperAudioManager>("HyperAudioManager");
  r.add<SFXPlayer>("SFXPlayer");
  r.add<SceneMusic>("SceneMusic");
  r.add<SoundPlayer>("SoundPlayer");
  r.add<Setting>("Setting");
  // The string is the key in the registry and need not match the C++ spelling: here a dot replaces
  // the scope operator. Data that names a type by its key stops matching if the string changes.
  r.add<SharedUI::SFXSettingBtn>("SharedUI.SFXSettingBtn");
  r.add<SharedUI::VibrationSettingBtn>("SharedUI.VibrationSettingBtn");
  r.add<LoadingBar>("LoadingBar");
  r.add<Resource_Tab>("Resource_Tab");
  r.add<Collectible_UI>("Collectible_UI");
  r.add<InterstitialManager>("InterstitialManager");
  r.add<CameraController>("CameraController");
  r.add<CameraFocusManager>("CameraFocusManager");
  r.add<CameraAnimManager>("CameraAnimManager");
  r.add<RateStar>("RateStar");
  r.add<RateUsScreen>("RateUsScreen");
  r.add<RenderPack>("RenderPack");
  // This goes to Assets, not to the registry: the check belongs to a data table. It returns an
  // empty text for a valid document and the first error otherwise.
  Assets::registerDataCheck("sound_events", &HyperAudioEvent::checkTable);
}

void resetGameUiForNewRun() {
  // Cleared before the flag is set, so no listener left from an earlier run can react to the
  // reset.
  UIManager::OnBoostChange.clear();
  UIManager::SetIsInBoost(false);
  UIManager::PlayerFishingLevel = nullptr;
  Setting::IsVibrating = true;
  CameraAnimManager::OnAnimateEnd.clear();
}

}  // namespace tp
