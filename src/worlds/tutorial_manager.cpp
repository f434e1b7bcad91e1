/*
 * Runs a world's tutorial steps in order as a chain of events. target() listens for a step's
 * start, onStepStart() swaps that for its completion and shows the pointers, and onStepComplete()
 * saves the count and targets the next step. waiting_ and current_ are never both set: a step
 * moves from the first to the second when it starts, and completing it clears the second. While a
 * step is current, tick() redraws the line; pointer state and advert permission go out through the
 * static TutorialLink.
 */
#include "worlds/tutorial_manager.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <algorithm>

#include "core/level_load.h"
#include "core/player_link.h"
#include "core/publisher_link.h"
#include "core/tutorial_link.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/load_context.h"
#include "platform/time/time.h"
#include "ui/interstitial_manager.h"

namespace tp {

namespace {

// A cross-cast from the component side to the step interface, so it needs dynamic_cast; null comes
// back both for null and for a component that is no step.
ITutorialTarget* asStep(Component* c) {
  return dynamic_cast<ITutorialTarget*>(c);
}

}  // namespace

void TutorialManager::checkTargets(const TutorialManager& m, LoadContext& ctx) {
  for (size_t i = 0; i < m.TutorialTargets.size(); ++i) {
    Component* c = m.TutorialTargets[i].get();
    if (!c)
      ctx.fail(fmt::format(
          "TutorialTargets[{}] is not set; name the step's component (\"@id:Type\") or remove the "
          "entry",
          i));
    if (!asStep(c))
      ctx.fail(
          fmt::format("TutorialTargets[{}] (a component of \"{}\") is not a tutorial step; name a component "
                      "that is one (an _Tutorial variant, a BeachTutorial, …)",
                      i, c->object().name()));
  }
}

bool TutorialManager::AdActivation() {
  return TutorialLink::AdActivation();
}

// startTime_ is static and begins at 0, so before any sequencer has started this returns
// Time::realtime itself.
double TutorialManager::TutorialSpentTime() {
  return Time::realtime - startTime_;
}

// Judged by the line's own object alone: with no ArrowLine this is false even if the marker and
// arrow are showing.
bool TutorialManager::IsPointerActive() const {
  const LineRenderer* l = ArrowLine.get();
  return l && l->object().activeSelf();
}

void TutorialManager::onCreate() {
  showTutorial_ = true;
  instance_ = this;
  stepKey_ = LevelLoad::WorldKeyed(TUTORIALSTEPINDEX);
  finishedKey_ = LevelLoad::WorldKeyed(TUTORIALKEY);
  TutorialLink::Attach(this, [this](bool on) { PointerActivation(on); });
  LevelLoad::OnSceneChange.add(this, [this] {
    // Clears the instance only if it is still this one, so a sequencer that has since taken its
    // place is kept.
    if (instance_.get() == this) instance_.reset();
    TutorialLink::Detach(this);
  });
  if (Prefs::getInt(finishedKey_, 0) != 0) {
    ActivatePointers(false, TutorialType::Full);
    setEnabled(false);
    TutorialLink::AdActive = true;
    return;
  }
  // The flag outlives a scene, so a value left by an earlier world is cleared here; onStart()
  // raises it again if enough steps are already saved.
  TutorialLink::AdActive = false;
}

void TutorialManager::onDestroy() {
  LevelLoad::OnSceneChange.remove(this);
  TutorialLink::Detach(this);
  if (instance_.get() == this) instance_.reset();
  if (waiting_) waiting_->OnTutorialStart().remove(this, &TutorialManager::onStepStart);
  if (current_) current_->OnTutorialComplete().remove(this, &TutorialManager::onStepComplete);
}

void TutorialManager::onStart() {
  startTime_ = Time::realtime;
  TutorialLink::StartedAt = startTime_;
  ActivatePointers(false, TutorialType::Full);
  currentStepIndex_ = std::max(0, Prefs::getInt(stepKey_, 0));
  if (AdvertsFrom(currentStepIndex_)) TutorialLink::AdActive = true;

  steps_.clear();
  stepOwners_.clear();
  std::vector<const Component*> done;
  for (const Ref<Component>& ref : TutorialTargets) {
    Component* c = ref.get();
    ITutorialTarget* step = asStep(c);
    if (!step) continue;
    const int i = static_cast<int>(steps_.size());
    // Entries that are not steps are skipped, so indexes, including the saved one, count positions
    // in steps_ and not in TutorialTargets.
    steps_.push_back(step);
    stepOwners_.emplace_back(c);
    if (i < currentStepIndex_) {
      // A component may be listed twice. With A, B, A and 2 steps saved, A is recorded as done at
      // index 0 and so is not prepared again at index 2.
      done.push_back(c);
    } else if (std::find(done.begin(), done.end(), c) == done.end()) {
      step->TutorialPrepare();
    }
  }
  offset_ = 0.1f * kUp;
  if (currentStepIndex_ < StepCount()) target(currentStepIndex_);
}

void TutorialManager::target(int index) {
  ITutorialTarget* step = steps_[static_cast<size_t>(index)];
  // waiting_ and the subscription must be in place before OnTutorialTargeted(), because a step may
  // raise its start event inside that call.
  waiting_ = step;
  step->OnTutorialStart().add(this, &TutorialManager::onStepStart);
  step->OnTutorialTargeted();
}

void TutorialManager::onStepStart() {
  if (!waiting_) return;
  ITutorialTarget* step = waiting_;
  waiting_ = nullptr;
  step->OnTutorialStart().remove(this, &TutorialManager::onStepStart);
  current_ = step;
  // Listening for completion begins inside the start event, so a step that completes straight
  // after starting is still heard.
  step->OnTutorialComplete().add(this, &TutorialManager::onStepComplete);
  ActivatePointers(true, step->Type());
  if (SpriteRenderer* marker = AreaObject.get()) {
    marker->object().setPosition(step->BasePoint() + offset_);
    marker->size = step->PointerAreaSize();
  }
}

void TutorialManager::onStepComplete() {
  ITutorialTarget* step = current_;
  if (!step) return;
  // Sent before the index moves on: with offset 10 and index 2 the event is numbered 13.
  if (SendEvents)
    PublisherLink::designEvent(
        fmt::format("TutorialStep:{}_{}", EventIndexOffset + currentStepIndex_ + 1, step->EventName()),
        std::nullopt);
  step->OnTutorialComplete().remove(this, &TutorialManager::onStepComplete);
  current_ = nullptr;
  ++currentStepIndex_;
  // Tested with the new count: with AdActivationStep 3, adverts open as the step at index 2
  // completes.
  if (AdvertsFrom(currentStepIndex_)) {
    InterstitialManager::ResetTimer();
    TutorialLink::AdActive = true;
  }
  ActivatePointers(false, TutorialType::Full);
  Prefs::setInt(stepKey_, currentStepIndex_);
  if (currentStepIndex_ < StepCount()) {
    // The next step can start and complete within this call and re-enter onStepComplete(), so the
    // count is advanced and saved beforehand and nothing may run after it.
    target(currentStepIndex_);
    return;
  }
  ActivatePointers(false, TutorialType::Full);
  Prefs::setInt(finishedKey_, 1);
  setEnabled(false);
}

void TutorialManager::PointerActivation(bool Activate) {
  if (!current_) return;  // only a current step may ask
  ActivatePointers(Activate, current_->Type());
}

// Hiding ignores the type and turns off all three objects. Each may be unset and is then skipped.
// Listeners are told the resulting line state on every call, even when nothing changed.
void TutorialManager::ActivatePointers(bool Activate, TutorialType type) {
  auto show = [](SceneObject* o, bool on) {
    if (o) o->setActive(on);
  };
  SceneObject* line = ArrowLine ? &ArrowLine->object() : nullptr;
  SceneObject* marker = AreaObject ? &AreaObject->object() : nullptr;
  SceneObject* arrow = AreaObjectArrow.get();
  if (!Activate) {
    show(line, false);
    show(marker, false);
    show(arrow, false);
  } else if (type == TutorialType::Full) {
    show(line, true);
    show(marker, true);
    show(arrow, true);
  } else if (type == TutorialType::Line) {
    show(line, true);
    show(marker, false);
    show(arrow, false);
  } else if (type == TutorialType::LineArrow) {
    show(line, true);
    show(marker, false);
    show(arrow, true);
  }
  const bool shown = IsPointerActive();
  TutorialLink::IsPointerActive = shown;
  if (!TutorialLink::OnArrowActivate.empty()) TutorialLink::OnArrowActivate(shown);
}

void TutorialManager::tick() {
  if (!current_) return;
  LineRenderer* line = ArrowLine.get();
  const SceneObject* player = PlayerLink::Body();
  if (!line || !player) return;
  const Vec3 b = current_->BasePoint();
  const Vec3 p = player->position();
  Vec3 d = b - p;
  // Normalizing a zero vector would give invalid numbers, so within about 0.0001 of the target the
  // direction is zero.
  d = glm::dot(d, d) > 1e-8f ? glm::normalize(d) : Vec3(0);
  if (line->points.size() != 2) line->points.resize(2);
  line->points[0] = b + offset_;
  // With the target at x = 10 and the player at x = 0, the near end sits at x = 1.3, then is
  // raised by offset_ like the far end.
  line->points[1] = p + kLineGap * d + offset_;
}

}  // namespace tp
