#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/input/input.h"
#include "platform/scene/scene_object.h"

namespace tp {

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : live())
    if (c->isMain && !c->overlay && (!best || c->object().creationSeq() < best->object().creationSeq()))
      best = c;
  return best;
}

float Camera::screenAspect() {
  const Vec2 s = Input::screenSize();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  // The game's camera looks along +Z; GL looks down -Z. Flipping Z keeps the object's right on
  // the screen's right (the renderer then treats clockwise triangles as front faces).
  const SceneObject& o = object();
  Mat4 rigid = glm::mat4_cast(o.rotation());
  rigid[3] = Vec4(o.position(), 1);
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(rigid);
}

Mat4 Camera::projectionMatrix() const {
  const float fov = glm::radians(glm::clamp(fieldOfView, 1.0f, 179.0f));
  const float aspect = drawsOverlay() ? viewport.z / viewport.w : screenAspect();
  return glm::perspective(fov, aspect, nearClip, farClip);
}

Vec3 Camera::worldToViewportPoint(const Vec3& p) const {
  const Vec4 clip = viewProjection() * Vec4(p, 1);
  const float depth = glm::dot(p - object().position(), object().forward());
  if (std::abs(clip.w) < 1e-6f) return {0.5f, 0.5f, depth};
  const Vec2 ndc = Vec2(clip) / clip.w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

Vec3 Camera::viewportToWorldPoint(const Vec3& v) const {
  // A point of the viewport at view depth z: undo the projection at that depth.
  const float fov = glm::radians(glm::clamp(fieldOfView, 1.0f, 179.0f));
  const float halfH = std::tan(fov * 0.5f) * v.z;
  const float halfW = halfH * screenAspect();
  const SceneObject& o = object();
  const Vec3 local((v.x * 2 - 1) * halfW, (v.y * 2 - 1) * halfH, v.z);
  return o.position() + o.rotation() * local;
}

Ray Camera::viewportPointToRay(const Vec3& v) const {
  const Vec3 nearPoint = viewportToWorldPoint({v.x, v.y, nearClip});
  const Vec3 farPoint = viewportToWorldPoint({v.x, v.y, nearClip + 1});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Vec3 Camera::worldToScreenPoint(const Vec3& p) const {
  const Vec3 v = worldToViewportPoint(p);
  const Vec2 s = Input::screenSize();
  return {v.x * s.x, v.y * s.y, v.z};
}

Ray Camera::screenPointToRay(const Vec3& pixels) const {
  const Vec2 s = Input::screenSize();
  return viewportPointToRay({s.x > 0 ? pixels.x / s.x : 0.5f, s.y > 0 ? pixels.y / s.y : 0.5f, 0});
}

}  // namespace tp
