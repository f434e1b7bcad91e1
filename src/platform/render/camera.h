#pragma once
// Camera: a perspective view from its object, looking along the object's forward (+Z) with its up.
// The object's transform owns where it is; the camera owns the lens. The window draws through the
// main camera (the first live one marked isMain); game code converts between world and screen here.
// An overlay camera (Overlay) draws after the HUD, into the screen rectangle its owner sets at run
// time (viewport): a 3-D model shown on top of a panel. It sees the world like any camera, so what
// it shows is set apart from the world (far below it, with a short Far).

#include "platform/render/live_list.h"
#include "platform/render/ray.h"
#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Camera : public Component, public LiveList<Camera> {
 public:
  float fieldOfView = 60;                    ///< degrees, vertical, 1-179
  float nearClip = 0.3f;                     ///< metres
  float farClip = 500;                       ///< metres
  Color clearColor{0.53f, 0.81f, 0.92f, 1};  ///< the sky behind everything
  bool isMain = true;
  bool overlay = false;  ///< drawn after the HUD into `viewport`; never the main camera
  /// Run time, for an overlay: pixels from the bottom-left (x, y, width, height); width 0 draws nothing.
  Vec4 viewport{0};

  static void describe(Schema<Camera>& s) {
    s.field("FieldOfView", &Camera::fieldOfView)
        .field("Near", &Camera::nearClip)
        .field("Far", &Camera::farClip)
        .field("ClearColor", &Camera::clearColor)
        .field("IsMain", &Camera::isMain)
        .field("Overlay", &Camera::overlay);
  }

  /// The first live camera marked isMain (creation order), or null.
  static Camera* main();

  /// Width over height of the screen (Input::screenSize()).
  static float screenAspect();
  Mat4 viewMatrix() const;        ///< world to GL view space (looking down -Z)
  Mat4 projectionMatrix() const;  ///< for the current screen aspect (an overlay's: its viewport's)
  /// An overlay camera with a rectangle to draw into.
  bool drawsOverlay() const { return overlay && viewport.z > 0 && viewport.w > 0; }
  Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

  /// x, y in 0-1 from the bottom-left of the screen; z = metres in front of the camera
  /// (negative behind it).
  Vec3 worldToViewportPoint(const Vec3& p) const;
  /// The ray from the near plane through a viewport point (x, y in 0-1; z ignored).
  Ray viewportPointToRay(const Vec3& v) const;
  /// Pixels from the bottom-left; z as in worldToViewportPoint.
  Vec3 worldToScreenPoint(const Vec3& p) const;
  Ray screenPointToRay(const Vec3& pixels) const;
  /// The world point at a viewport position and a distance in front of the camera.
  Vec3 viewportToWorldPoint(const Vec3& v) const;

  void onEnable() override { join(this); }
  void onDisable() override { leave(this); }
};

}  // namespace tp
