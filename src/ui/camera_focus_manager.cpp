/*
 * Re-aims the CameraController beside it at a temporary target and later hands it back to the
 * player. FinishFocus is the single way back, reached from the timer routine and from tick;
 * focusing_ turns a repeated call into a no-op. Panel events switch CanFocus, and a request
 * arriving while it is false is parked in saved_, from where AfterPanel feeds it through
 * SetTemporaryFocus again.
 */
#include "ui/camera_focus_manager.h"

#include "core/player_link.h"
#include "platform/scene/scene_object.h"
#include "ui/camera_controller.h"
#include "ui/ui_manager.h"

namespace tp {

void CameraFocusManager::onCreate() {
  instance_ = this;
  Controller = getComponent<CameraController>();
  if (CameraController* c = Controller.get()) StartfollowSpeed = c->FollowSpeed;
}

void CameraFocusManager::onStart() {
  CanFocus = true;
  if (UIManager* ui = UIManager::Instance()) ui->OnOpenPanel.add(this, &CameraFocusManager::OnOpenPanel);
  if (CameraController* c = Controller.get()) {
    // The offset is measured only here, from the rig's starting place. Later SetTarget calls pass
    // false, because a rig caught mid-move would give a wrong offset. Snap follows because the
    // goal depends on the target.
    c->SetTarget(PlayerLink::Body(), true, {});
    c->Snap();
  }
}

void CameraFocusManager::onDestroy() {
  if (UIManager* ui = UIManager::Instance()) ui->OnOpenPanel.remove(this, &CameraFocusManager::OnOpenPanel);
  if (instance_ == this) instance_.reset();
}

void CameraFocusManager::followPlayer() {
  if (CameraController* c = Controller.get()) c->SetTarget(PlayerLink::Body(), false, {});
}

void CameraFocusManager::SetTemporaryFocus(SceneObject* Target, std::function<void()> OnFocus,
                                           float FocusDuration, float afterPanelDelay) {
  if (!CanFocus) {
    AfterPanelDelay = afterPanelDelay;
    saved_ = Request{Target, std::move(OnFocus), FocusDuration};
    return;
  }
  CameraController* c = Controller.get();
  if (!c || !Target) {
    if (OnFocus) OnFocus();  // nothing to show it with: what it reveals still comes
    return;
  }
  // Scaled from the stored value, so a focus started during another does not compound: 0.25 s
  // becomes 0.625 s both times.
  c->FollowSpeed = StartfollowSpeed * SoftFactor;
  PlayerLink::Plug(false, false);
  c->SetTarget(Target, false, {});
  focusTarget_ = Target;
  focusing_ = true;
  startRoutine(FocusTimer(std::move(OnFocus), FocusDuration));
}

TimedRoutine CameraFocusManager::FocusTimer(std::function<void()> onFocus, float duration) {
  if (onFocus) {
    co_await seconds(OnFocusDelay);
    onFocus();
    // The duration counts from the start of the focus: 2 s means 0.5 s before the callback and 1.5
    // s after it. With a callback, a focus lasts at least OnFocusDelay.
    duration -= OnFocusDelay;
  }
  if (duration > 0) co_await seconds(duration);
  FinishFocus();
}

void CameraFocusManager::FinishFocus() {
  if (!focusing_) return;
  focusing_ = false;
  focusTarget_.reset();
  if (CameraController* c = Controller.get()) c->FollowSpeed = StartfollowSpeed;
  followPlayer();
  if (CanFocus) PlayerLink::Plug(true, false);  // an open panel gives input back when it closes
}

void CameraFocusManager::tick() {
  if (focusing_ && !focusTarget_) FinishFocus();  // what was shown has gone: back to the player
}

void CameraFocusManager::OnOpenPanel(bool InPanel) {
  CanFocus = !InPanel;
  if (!InPanel && saved_) startRoutine(AfterPanel(AfterPanelDelay));
}

TimedRoutine CameraFocusManager::AfterPanel(float delay) {
  co_await seconds(delay);
  // Closing, opening and closing a panel quickly can leave two of these routines waiting; the
  // first takes the request and the second finds saved_ empty.
  if (!saved_ || !CanFocus) co_return;  // another panel opened meanwhile: it waits for that one
  Request r = std::move(*saved_);
  saved_.reset();
  SetTemporaryFocus(r.Target.get(), std::move(r.OnFocus), r.FocusDuration, 0.2f);
}

}  // namespace tp
