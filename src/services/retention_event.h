#pragma once
// RetentionEvent: reports on which day after installation the game is played. The first start
// stores "Retention_FirstDay" and sends "RetentionDay:0"; every later scene start sends
// "RetentionDay:" + d for d = 1…4 whole days after it, each day number at most once per
// installation ("RetentionSent", the store's int-array form, lists those sent).
//
// A "Retention_FirstDay" that cannot be read back is logged once and left alone: no retention
// event is sent rather than a wrong one, and the installation day is never moved.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"
#include "platform/time/date_time.h"

namespace tp {

class RetentionEvent : public Component {
 public:
  std::string Key = "Retention_FirstDay";
  std::string SentDaysKey = "RetentionSent";
  std::string EventPreName = "RetentionDay:";

  static void describe(Schema<RetentionEvent>&) {}

  /// Whole days from `firstDay` to `now`, truncated towards zero.
  static int64_t WholeDaysBetween(const LocalDateTime& firstDay, const LocalDateTime& now);
  /// The check onStart makes; public for tests.
  void Check();

  void onStart() override { Check(); }
};

}  // namespace tp
