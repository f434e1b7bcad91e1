#pragma once
// How the autopilot's walk gets round what stops it going straight (a wall, the quay, a bank of the
// river). When the distance to the target stops shrinking it steps aside, each time to the other
// side and for twice as long as the step before (1, 2, 4, 8, then 16 times the first step), so its
// steps sweep out further on both sides until one clears the end of whatever is in the way. Steps
// of one length on alternate sides would only rock on the spot in front of anything longer than
// one step. The sweep starts over once the walk is a metre nearer than where it first stalled, and
// for every new target.
//
// It only reads distances and the clock; the autopilot turns the side into a drag.

namespace tp {

class AutopilotSidestep {
 public:
  /// `stuckAfter`: seconds of walking without getting kProgressMetres nearer before a step aside;
  /// `stepFor`: seconds of the first step aside. Both > 0.
  AutopilotSidestep(float stuckAfter, float stepFor);

  static constexpr float kProgressMetres = 0.3f;  ///< nearer by this much per stuckAfter, or it steps aside
  static constexpr float kClearedMetres = 1.0f;   ///< nearer than the first stall by this much: round it
  static constexpr int kMaxDoublings = 4;         ///< the longest step is 2^4 first steps

  /// A new target (or a new walk): no step under way, the sweep starts over.
  void restart(double now);
  /// The side to walk now, given the distance to the target and whether the finger is steering:
  /// 0 straight at the target, +1 or -1 a step aside (to the left or right of the way to it).
  int update(double now, float distance, bool walking);

  /// Steps aside since the sweep last started over.
  int round() const { return round_; }

 private:
  float stuckAfter_, stepFor_;
  double checkAt_ = 0, until_ = -1;
  float best_ = 0;       // the distance at the last check
  float stalledAt_ = 0;  // the distance at the first stall of this sweep
  int round_ = 0;
  int sign_ = 1;
  bool stepping_ = false;
};

}  // namespace tp
