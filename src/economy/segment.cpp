#include "economy/segment.h"

#include <spdlog/spdlog.h>

#include "core/level_load.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "ui/interstitial_manager.h"

namespace tp {

namespace {
const int kSegmentsOwner = 0;  // the owner of the scene-change reset of OnOpened
}  // namespace

Event<Segment&>& Segment::OnOpened() {
  static Event<Segment&> event;
  // The scene-change broadcast forgets its handlers once it has run, so the reset is put back at
  // every use (once: an earlier one is taken out first).
  LevelLoad::OnSceneChange.remove(&kSegmentsOwner);
  LevelLoad::OnSceneChange.add(&kSegmentsOwner, [] { event.clear(); });
  return event;
}

void Segment::BriefCaseSpots(std::vector<Vec3>& out) const {
  for (const Vec3& p : BreifCasePoints) out.push_back(object().transformPoint(p));
}

void Segment::OpenBriefCaseSpots(const World& world, std::vector<Vec3>& out) {
  std::vector<Segment*> open;
  world.findComponents<Segment>(open);
  for (const Segment* s : open) s->BriefCaseSpots(out);
}

Segment* Segment::previous() {
  Segment* p = PreSegment.get();
  if (!p && !warnedNoPrevious_) {
    warnedNoPrevious_ = true;
    spdlog::error(
        "segment \"{}\" is unlocked by an area but has no PreSegment, so no barrier opens for it; set "
        "its PreSegment to the segment it attaches to",
        object().name());
  }
  return p;
}

void Segment::playBarClip(std::string_view clip) {
  ClipPlayer* a = SegmentAnim.get();
  if (!a) return;
  // One clip player plays the opening and the barrier's clips: a barrier clip asked for while the
  // opening runs waits for its end, so the opening's decorations and effects are never cut short.
  if (a->isPlaying(OpenClipName())) {
    queuedBarClip_ = clip;
    return;
  }
  a->play(clip);
}

std::string_view Segment::OpenClipName() const {
  const ClipPlayer* a = SegmentAnim.get();
  if (!a) return {};
  if (!a->defaultClip.empty()) return a->defaultClip;
  return a->clips.empty() ? std::string_view() : std::string_view(a->clips.front());
}

void Segment::OpenMid() {
  playBarClip(OpenMidClip);
}

void Segment::CloseGate() {
  if (SceneObject* bar = CloseBar.get()) bar->setActive(true);
  playBarClip(CloseWallClip);
}

void Segment::DeactiveGate() {
  if (SceneObject* bar = CloseBar.get()) bar->setActive(false);
}

void Segment::ActivateDecor() {
  for (const Ref<ClipPlayer>& d : AdditionalAnim) {
    ClipPlayer* anim = d.get();
    if (!anim) continue;
    anim->object().setActive(true);
    anim->play();
  }
}

void Segment::SegmentOpened() {
  for (const Ref<ParticleSystem>& p : ps)
    if (ParticleSystem* fx = p.get()) fx->stop();
  if (queuedBarClip_.empty()) return;
  const std::string_view clip = queuedBarClip_;
  queuedBarClip_ = {};
  if (ClipPlayer* a = SegmentAnim.get()) a->play(clip);
}

void Segment::Unlock(bool Active) {
  object().setActive(Active);
  Segment* pre = previous();
  if (!Active) {
    if (pre) pre->OpenMid();
    return;
  }
  if (pre) pre->DeactiveGate();
  OnOpened()(*this);
}

void Segment::JustUnlocked() {
  Unlock(true);
  if (Segment* pre = previous()) pre->CloseGate();
  InterstitialManager::CheckInterstitial();
  for (const Ref<ClipPlayer>& d : AdditionalAnim)
    if (ClipPlayer* anim = d.get()) anim->object().setActive(false);
  for (const Ref<ParticleSystem>& p : ps)
    if (ParticleSystem* fx = p.get()) fx->play(true);
  if (ClipPlayer* a = SegmentAnim.get()) a->play();
  Open_sfx.PlayClip();
}

}  // namespace tp
