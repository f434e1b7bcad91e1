#pragma once
// ITutorialTarget: anything that can be one step of a world's tutorial; the tutorial sequencer is
// its only driver. The step owns when it starts and when it is done; the sequencer owns the order.
// Calling order: TutorialPrepare() at scene start for steps not yet reached; when a step becomes
// current the sequencer subscribes to OnTutorialStart and calls OnTutorialTargeted(); after the
// step raises OnTutorialStart the sequencer reads Type and PointerAreaSize once, BasePoint every
// frame, and subscribes to OnTutorialComplete; on OnTutorialComplete it reads EventName and moves
// on. A step never targeted stays silent and behaves as its plain form.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/event.h"
#include "platform/scene/math.h"

namespace tp {

/// Read-by-name support of authored files (declared with the scene reader, platform/scene/json_read.h).
template <class E>
struct EnumNames;

/// How the pointers show while a step runs.
enum class TutorialType : int32_t {
  Full = 0,       ///< guiding line, ground marker and marker arrow
  Line = 1,       ///< guiding line only
  LineArrow = 2,  ///< guiding line and marker arrow, no ground marker
  None = 3,       ///< no change to the pointers
};

template <>
struct EnumNames<TutorialType> {
  static const std::vector<std::pair<std::string, TutorialType>>& entries() {
    static const std::vector<std::pair<std::string, TutorialType>> list = {
        {"Full", TutorialType::Full},
        {"Line", TutorialType::Line},
        {"LineArrow", TutorialType::LineArrow},
        {"None", TutorialType::None}};
    return list;
  }
};

class ITutorialTarget {
 public:
  virtual ~ITutorialTarget() = default;

  virtual TutorialType Type() const = 0;
  /// World point (metres) the line and the marker point at; read every frame while current.
  virtual Vec3 BasePoint() const = 0;
  /// Name used in the step's analytics event.
  virtual std::string EventName() const = 0;
  /// Size given to the ground marker sprite (metres).
  virtual Vec2 PointerAreaSize() const = 0;
  /// Raised by the step when it becomes active (at once or later, after being targeted).
  virtual Event<>& OnTutorialStart() = 0;
  /// Raised by the step when it is done.
  virtual Event<>& OnTutorialComplete() = 0;
  /// The sequencer makes this step current.
  virtual void OnTutorialTargeted() = 0;
  /// Once at scene start for steps not yet reached: put the target in its pre-tutorial state.
  virtual void TutorialPrepare() = 0;
};

}  // namespace tp
