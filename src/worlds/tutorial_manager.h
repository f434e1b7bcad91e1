#pragma once
// TutorialManager: a world's tutorial sequencer. It walks the world's ordered list of steps
// (components implementing ITutorialTarget) one at a time: targets the step, waits for it to start
// and to finish, draws a guiding line from the target to a point 1.3 m from the player (with a
// ground marker and an arrow where the step's type asks for them), saves the number of finished
// steps after each one, reports each to analytics, and once AdActivationStep steps are finished
// opens the game to adverts and offers (TutorialLink::AdActive) for good: the same count decides
// at load and in play, so a restart never shows adverts sooner or later than playing on would. A
// world whose tutorial is finished keeps the sequencer switched off for good.
//
// The steps own when they start and finish; the sequencer owns the order and the pointers. The
// lower folders read it through TutorialLink (core/tutorial_link.h).
//
// Saved per world: WorldKey + "StepKey" (int, steps finished, written after every step) and
// WorldKey + "TutorialKey" (int 1/0, the tutorial is finished).

#include <string>
#include <vector>

#include "core/i_tutorial_target.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_registry.h"

namespace tp {

class TutorialManager : public Component {
 public:
  // ---- authored ----
  std::vector<Ref<Component>> TutorialTargets;  ///< the steps in order; each implements ITutorialTarget
  Ref<LineRenderer> ArrowLine;                  ///< the guiding line (2 points)
  Ref<SpriteRenderer> AreaObject;               ///< the ground marker, resized per step
  Ref<SceneObject> AreaObjectArrow;             ///< the arrow over the marker
  int AdActivationStep = 0;  ///< steps finished from which adverts and offers are allowed (0: from the start)
  bool SendEvents = true;    ///< an analytics event per finished step
  int EventIndexOffset = 0;  ///< added to the step number in that event

  static constexpr const char* TUTORIALKEY = "TutorialKey";
  static constexpr const char* TUTORIALSTEPINDEX = "StepKey";
  static constexpr float kLineGap = 1.3f;  ///< metres from the player to the line's near end

  static void describe(Schema<TutorialManager>& s) {
    s.order(-60);  // publishes Instance before the steps start
    s.field("TutorialTargets", &TutorialManager::TutorialTargets)
        .field("ArrowLine", &TutorialManager::ArrowLine)
        .field("AreaObject", &TutorialManager::AreaObject)
        .field("AreaObjectArrow", &TutorialManager::AreaObjectArrow)
        .field("AdActivationStep", &TutorialManager::AdActivationStep)
        .min(0)
        .field("SendEvents", &TutorialManager::SendEvents)
        .field("EventIndexOffset", &TutorialManager::EventIndexOffset);
    s.check(&TutorialManager::checkTargets);
  }

  /// The scene's sequencer; null when the scene has none (or between scenes).
  static TutorialManager* Instance() { return instance_.get(); }
  /// Adverts and offers may appear (TutorialLink::AdActivation()).
  static bool AdActivation();
  /// Seconds since the last sequencer started.
  static double TutorialSpentTime();

  // ---- reads ----
  bool ShowTutorial() const { return showTutorial_; }
  int CurrentStepIndex() const { return currentStepIndex_; }
  /// The step being shown, or null while the next one has not started.
  ITutorialTarget* CurrentStep() const { return current_; }
  int StepCount() const { return static_cast<int>(steps_.size()); }
  bool IsPointerActive() const;
  /// Adverts and offers are allowed once `stepsDone` steps of this world are finished.
  bool AdvertsFrom(int stepsDone) const { return stepsDone >= AdActivationStep; }
  /// This world's "StepKey" and "TutorialKey" (the world key the sequencer was created in: a step
  /// that finishes while the scene changes still counts for its own world).
  const std::string& StepKey() const { return stepKey_; }
  const std::string& FinishedKey() const { return finishedKey_; }

  /// Shows or hides the pointers by the current step's Type. Only while a step is current.
  void PointerActivation(bool Activate);
  void ActivatePointers(bool Activate, TutorialType type);

  void onCreate() override;
  void onStart() override;
  void tick() override;
  void onDestroy() override;

 private:
  static void checkTargets(const TutorialManager& m, LoadContext& ctx);
  void target(int index);
  void onStepStart();
  void onStepComplete();
  Vec3 markerPoint() const;

  std::vector<ITutorialTarget*> steps_;  // present entries, in order
  std::vector<Ref<Component>> stepOwners_;
  ITutorialTarget* current_ = nullptr;
  ITutorialTarget* waiting_ = nullptr;  // targeted, not yet started
  int currentStepIndex_ = 0;
  bool showTutorial_ = false;
  Vec3 offset_{0, 0.1f, 0};
  Subscription sceneChange_;
  std::string stepKey_, finishedKey_;
  static inline Ref<TutorialManager> instance_;
  static inline double startTime_ = 0;
};

}  // namespace tp
