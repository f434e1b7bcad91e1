#pragma once
// Segment: a piece of road or ground that extends a world, bought through a pay-to-unlock area.
// Segments form a chain: each attaches to its PreSegment, whose CloseBar is the barrier at the
// open edge between the two. The first piece of a chain (the world's own ground) is a segment no
// area unlocks; it is simply on.
//
// At every scene load the area tells the segment whether it is bought (Unlock): a bought segment
// is on, its PreSegment's barrier is hidden and its briefcase spots are offered (OnOpened); an
// unbought one is off and its PreSegment plays "Segment_OpenMid" to show that the way can open. Only
// a fresh purchase (JustUnlocked) plays the opening: the PreSegment's barrier shows and plays
// "Segment_closewall" (it sinks away), an interstitial is considered, the opening effects and the
// default clip of SegmentAnim play, and the sound. The opening clip's events call ActivateDecor
// (the decorations show) and SegmentOpened (the effects stop).
//
// Nothing is saved here: the area's saved price says whether the segment is bought.

#include <string_view>
#include <vector>

#include "core/i_spendable.h"
#include "platform/anim/clip_player.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "ui/hyper_audio_event.h"

namespace tp {

class World;

class Segment : public Component, public ISpendable {
 public:
  // ---- authored ----
  HyperAudioEvent Open_sfx;                 ///< played by a fresh purchase; empty plays nothing
  Ref<Segment> PreSegment;                  ///< the segment this one attaches to; required when an area unlocks it
  std::vector<Ref<ParticleSystem>> ps;      ///< opening effects, played with their children
  Ref<ClipPlayer> SegmentAnim;              ///< its default clip is the opening; also plays the two clips below
  Ref<SceneObject> CloseBar;                ///< the barrier at this segment's open edge; may be unset
  std::vector<Vec3> BreifCasePoints;        ///< briefcase spots this segment adds, metres, relative to it
  std::vector<Ref<ClipPlayer>> AdditionalAnim;  ///< decorations, revealed (and played) after the opening

  static constexpr std::string_view OpenMidClip = "Segment_OpenMid";
  static constexpr std::string_view CloseWallClip = "Segment_closewall";

  static void describe(Schema<Segment>& s) {
    s.field("Open_sfx", &Segment::Open_sfx)
        .field("PreSegment", &Segment::PreSegment)
        .field("ps", &Segment::ps)
        .field("SegmentAnim", &Segment::SegmentAnim)
        .field("CloseBar", &Segment::CloseBar)
        .field("BreifCasePoints", &Segment::BreifCasePoints)
        .field("AdditionalAnim", &Segment::AdditionalAnim);
    s.method("OpenMid", &Segment::OpenMid)
        .method("CloseGate", &Segment::CloseGate)
        .method("DeactiveGate", &Segment::DeactiveGate)
        .method("ActivateDecor", &Segment::ActivateDecor)
        .method("SegmentOpened", &Segment::SegmentOpened);
  }

  /// A segment came on through its area (at load when bought, or by a fresh purchase). A briefcase
  /// subscribes in its onCreate and adds the segment's BriefCaseSpots; the areas tell their
  /// segments in onStart, after every onCreate of the scene. Emptied on every scene change.
  static Event<Segment&>& OnOpened();

  // ---- reads ----
  /// The world positions of BreifCasePoints, appended to `out`.
  void BriefCaseSpots(std::vector<Vec3>& out) const;
  /// The briefcase spots of every segment of `world` that is on (bought, or never for sale),
  /// appended to `out` in the segments' creation order.
  static void OpenBriefCaseSpots(const World& world, std::vector<Vec3>& out);

  // ---- operations ----
  /// Plays "Segment_OpenMid": the next segment is for sale. Like CloseGate's clip, it waits for
  /// the end of this segment's own opening (SegmentOpened) when that is playing.
  void OpenMid();
  /// Shows the barrier and plays "Segment_closewall": the next segment has just been bought.
  void CloseGate();
  /// Hides the barrier: the next segment is bought.
  void DeactiveGate();
  /// Shows every decoration and plays it.
  void ActivateDecor();
  /// Stops the opening effects, then plays a barrier clip that waited for the opening's end.
  void SegmentOpened();

  // ---- ISpendable ----
  void Unlock(bool Active) override;
  void JustUnlocked() override;

 private:
  /// The PreSegment, or null with one error naming the segment.
  Segment* previous();
  void playBarClip(std::string_view clip);
  /// The opening: SegmentAnim's default clip (its first clip when none is named).
  std::string_view OpenClipName() const;
  std::string_view queuedBarClip_;  // one of the two clip names above, or empty
  bool warnedNoPrevious_ = false;
};

}  // namespace tp
