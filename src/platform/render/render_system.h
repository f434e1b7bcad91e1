#pragma once
// RenderSystem: draws the world through the main camera once per frame, after the late ticks. It owns
// no game state: each frame it gathers the live renderers into a RenderFrame and hands it to the
// backend the window attached (OpenGL); headless runs attach none and it draws nothing.
// World labels and bars go to ImGui's background list, under the HUD the UI system draws after it.

#include <memory>
#include <vector>

#include "platform/render/render_frame.h"
#include "platform/scene/world_system.h"

namespace tp {

/// What actually draws a gathered frame (the GL renderer in the window; a recorder in tests).
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void render(const RenderFrame& frame) = 0;
  /// Draws `frame` on top of what is on screen, inside `viewport` (pixels from the bottom-left:
  /// x, y, width, height), with a depth of its own and no clear of the colour.
  virtual void renderOverlay(const RenderFrame& /*frame*/, const Vec4& /*viewport*/) {}
};

class RenderSystem : public WorldSystem {
 public:
  int priority() const override { return 100; }
  const char* statsName() const override { return "render"; }
  void draw() override;
  void afterSceneLoad(const SceneInfo& scene) override;
  /// The overlay cameras' views gathered by the last draw(), drawn on top of everything the frame
  /// has drawn so far (the window calls it after the HUD).
  void drawOverlays();
  /// Overlay views the last draw() gathered.
  size_t overlayCount() const { return overlayCount_; }
  const RenderFrame& overlayFrame(size_t i) const { return overlays_[i].frame; }

  /// The window attaches its backend once the GL context exists and detaches it before the
  /// context goes; while none is attached draw() does nothing.
  void attach(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
  std::unique_ptr<RenderBackend> detach() { return std::move(backend_); }
  bool drawing() const { return backend_ != nullptr; }

  /// A short camera shake (a heavy delivery, a vibration): `strength` metres at the start,
  /// easing out over `seconds`. A stronger shake replaces a weaker one.
  void shake(float seconds, float strength);
  Vec3 shakeOffset() const;

  FrameSettings& settings() { return settings_; }
  const RenderFrame& lastFrame() const { return frame_; }
  /// CPU milliseconds of the last drawn frame: gathering, then the backend's submission.
  double lastBuildMs() const { return buildMs_; }
  double lastSubmitMs() const { return submitMs_; }

 private:
  std::unique_ptr<RenderBackend> backend_;
  FrameSettings settings_;
  RenderFrame frame_;
  struct Overlay {
    RenderFrame frame;
    Vec4 viewport{0};
  };
  std::vector<Overlay> overlays_;  // grown, never shrunk: a steady frame allocates nothing
  size_t overlayCount_ = 0;
  float shakeLeft_ = 0, shakeTotal_ = 0, shakeStrength_ = 0;
  double buildMs_ = 0, submitMs_ = 0;
};

/// Draws the frame's labels and bars into ImGui's background draw list (needs a current context).
void drawWorldOverlays(const RenderFrame& frame);

}  // namespace tp
