/*
 * Holds the camera at a raised pose until the first touch, then blends it back to its authored
 * local pose. SetUp stores that pose and starts listening; FirstTouch chooses between the direct
 * descent and the first-time clips, and both paths end in the Descend routine. The touch
 * subscription lasts only while waiting.
 */
#include "ui/camera_anim_manager.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "core/level_load.h"
#include "platform/prefs/pref_codecs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace tp {

void CameraAnimManager::onCreate() {
  instance_ = this;
  if (!Anim) Anim = getComponent<ClipPlayer>();
}

void CameraAnimManager::onStart() {
  LevelLoad::OnSceneChange.add(this, &CameraAnimManager::onSceneChange);
  invoke(&CameraAnimManager::SetUp, 0);
}

void CameraAnimManager::onDestroy() {
  listen(false);
  LevelLoad::OnSceneChange.remove(this, &CameraAnimManager::onSceneChange);
  if (instance_ == this) instance_.reset();
}

void CameraAnimManager::listen(bool on) {
  TouchArea* t = TouchInput.get();
  if (!t) return;
  // Removing first keeps a repeated listen(true) from subscribing twice.
  t->OnPointerDown.remove(this, &CameraAnimManager::onTouch);
  t->OnDrag.remove(this, &CameraAnimManager::onTouch);
  if (on) {
    t->OnPointerDown.add(this, &CameraAnimManager::onTouch);
    t->OnDrag.add(this, &CameraAnimManager::onTouch);
  }
}

void CameraAnimManager::SetUp() {
  SceneObject* cam = TargetCamera.get();
  if (!cam) return;
  // Must be read before the camera is moved below, as the descent ends on these values.
  basePos_ = cam->localPosition();
  baseRot_ = cam->localRotation();
  cam->setPosition(CameraStartPos);
  cam->setLocalEulerAngles(StartEuler);
  if (!TouchInput) TouchInput = world().findComponent<TouchArea>();
  waiting_ = true;
  listen(true);
}

void CameraAnimManager::FirstTouch() {
  // Press and drag both lead here, so only the first of them counts.
  if (!waiting_) return;
  waiting_ = false;
  listen(false);
  // A returning player gets OnAnimateEnd at once, and passing false keeps the descent from raising
  // it again.
  if (getBool(Prefs::current(), SeenKey)) {
    if (!OnAnimateEnd.empty()) OnAnimateEnd();
    ComeDown(false);
    return;
  }
  setBool(Prefs::current(), SeenKey, true);
  if (ClipPlayer* a = Anim.get()) {
    a->rewind();
    a->play();  // its event calls AnimateMermaid
  } else {
    AnimateMermaid();
  }
}

void CameraAnimManager::AnimateMermaid() {
  if (ClipPlayer* m = Mermaid.get()) {
    m->object().setActive(true);
    m->rewind();
    m->play();
  }
  invoke(&CameraAnimManager::ComeDownRaising, MermaidSeconds);
}

void CameraAnimManager::ComeDown(bool raise) {
  // Two descents at once would both write the camera's pose.
  stopRoutine(descent_);
  descent_ = startRoutine(Descend(raise));
}

TimedRoutine CameraAnimManager::Descend(bool raise) {
  SceneObject* cam = TargetCamera.get();
  if (!cam) co_return;
  const Vec3 p0 = cam->localPosition();
  const Quat r0 = cam->localRotation();
  // The last key's time is the duration. An empty curve gives 0, so the first pass puts the camera
  // at its base pose and ends.
  const double d = TransitionCurve.empty() ? 0.0 : TransitionCurve.keys().back().time;
  double t = 0;  // summed in double, so 90 frames of 1/60 s make 1.5 s and not a frame more
  for (;;) {
    co_await endOfFrame();
    if (!TargetCamera) co_return;
    t = std::min(t + static_cast<double>(Time::delta), d);
    const float a = d > 0 ? TransitionCurve.evaluate(static_cast<float>(t)) : 1.0f;
    const float k = std::clamp(a, 0.0f, 1.0f);
    cam->setLocalPosition(p0 + (basePos_ - p0) * k);
    // A normalised linear blend, the shorter way round.
    const Quat to = glm::dot(r0, baseRot_) < 0 ? -baseRot_ : baseRot_;
    cam->setLocalRotation(glm::normalize(r0 * (1 - k) + to * k));
    // Tests the unclamped curve value; the default linear curve reaches 0.7 after about 1.05 s.
    // Clearing the flag keeps it to one raise.
    if (raise && a >= RaiseAt) {
      raise = false;
      if (!OnAnimateEnd.empty()) OnAnimateEnd();
    }
    if (t >= d) break;
  }
  if (ClipPlayer* m = Mermaid.get()) m->object().setActive(false);  // her part is over
}

}  // namespace tp
