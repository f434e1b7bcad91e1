/*
 * Turns the world into a frame and passes it to the attached backend, timing both halves. A scene
 * load sets the ground height, draw() builds the main view and the overlay views from those
 * settings, and drawOverlays() later submits the overlay views that draw() stored. The shake timer
 * also advances in draw(), so it stands still while no backend is attached.
 */
#include "platform/render/render_system.h"

#include <chrono>
#include <cmath>

#include <imgui.h>
#include <spdlog/spdlog.h>

#include "platform/render/camera.h"
#include "platform/time/time.h"

namespace tp {

void RenderSystem::afterSceneLoad(const SceneInfo& scene) {
  // Reset first, so a scene without the setting does not inherit the height of the one before.
  settings_.groundHeight = 0.02f;
  if (auto it = scene.settings.find("groundHeight"); it != scene.settings.end()) {
    if (it->is_number())
      settings_.groundHeight = it->get<float>();
    else
      spdlog::warn("{}: settings/groundHeight: expected a number of metres; blob shadows stay at 0.02",
                   scene.file);
  }
}

void RenderSystem::shake(float seconds, float strength) {
  if (seconds <= 0) return;
  // The running shake counts at its eased strength: 0.4 over 2 s with 1 s left weighs 0.2, so a
  // new 0.15 is ignored and 0.3 takes over.
  if (shakeLeft_ > 0 && strength < shakeStrength_ * (shakeLeft_ / shakeTotal_)) return;
  shakeLeft_ = shakeTotal_ = seconds;
  shakeStrength_ = strength;
}

Vec3 RenderSystem::shakeOffset() const {
  if (shakeLeft_ <= 0) return Vec3(0);
  // smooth jitter from unrelated sine rates: no random draws, so the game's stream is untouched
  const float t = static_cast<float>(Time::realtime);
  const float k = shakeStrength_ * (shakeLeft_ / shakeTotal_);
  return k * Vec3(std::sin(t * 61.0f), std::sin(t * 53.0f + 1.3f), std::sin(t * 47.0f + 2.1f) * 0.5f);
}

void RenderSystem::draw() {
  if (!backend_) return;
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  // Taken before the timer is reduced, so the first frame of a new shake has its full strength.
  settings_.shakeOffset = shakeOffset();
  shakeLeft_ = std::max(0.0f, shakeLeft_ - Time::unscaledDelta);
  const Camera* cam = Camera::main();
  if (cam)
    buildFrame(*cam, settings_, static_cast<float>(Time::time), frame_);
  else
    frame_.clear();  // no camera: the backend clears to its sky colour
  // Overlay views (a model shown on a panel) are gathered now and drawn after the HUD.
  overlayCount_ = 0;
  for (const Camera* c : Camera::live()) {
    if (!c->drawsOverlay()) continue;
    // Slots are reused between frames; entries from overlayCount_ upwards are stale.
    if (overlays_.size() <= overlayCount_) overlays_.emplace_back();
    Overlay& o = overlays_[overlayCount_++];
    FrameSettings overlaySettings = settings_;
    overlaySettings.shakeOffset = Vec3(0);
    buildFrame(*c, overlaySettings, static_cast<float>(Time::time), o.frame);
    o.viewport = c->viewport;
  }
  const auto t1 = Clock::now();
  backend_->render(frame_);
  if (ImGui::GetCurrentContext()) drawWorldOverlays(frame_);
  const auto t2 = Clock::now();
  buildMs_ = std::chrono::duration<double, std::milli>(t1 - t0).count();
  submitMs_ = std::chrono::duration<double, std::milli>(t2 - t1).count();
}

void RenderSystem::drawOverlays() {
  if (!backend_) return;
  for (size_t i = 0; i < overlayCount_; ++i)
    backend_->renderOverlay(overlays_[i].frame, overlays_[i].viewport);
}

}  // namespace tp
