/*
 * Runs the showing cycle of the case as a chain of delayed calls. onStart queues the first Spawn,
 * which picks a spot, moves the target object there and switches it on; a successful AddCallBack
 * queues the next Spawn. SpawnPoints holds only the spots free to be drawn, while prePos_ holds
 * the one in use, so both must change together.
 */
#include "economy/brief_case.h"

#include <algorithm>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "core/player_link.h"
#include "core/tutorial_link.h"
#include "economy/segment.h"
#include "platform/scene/scene_object.h"
#include "platform/time/random.h"
#include "player/player_controller.h"

namespace tp {

float BriefCase::RespawnDelay() const {
  // The inner max keeps a reversed range valid: (60, 20) gives 60 to 60.
  return Random::range(ReSpawnRange.x, std::max(ReSpawnRange.x, ReSpawnRange.y));
}

void BriefCase::onCreate() {
  instance_ = this;
  ADMoney::onCreate();
  segments_ = Segment::OnOpened().subscribe(this, &BriefCase::onSegmentOpened);
  if (!Anim)
    if (SceneObject* t = TargetObject.get()) Anim = t->getComponent<ClipPlayer>();
  // Hidden until its first spawn finds a spot.
  if (SceneObject* t = TargetObject.get()) t->setActive(false);
}

void BriefCase::onEnable() {
  if (ClipPlayer* a = Anim.get()) a->play();
}

void BriefCase::onStart() {
  invoke(&BriefCase::Spawn, kFirstSpawnDelay);
}

void BriefCase::onDestroy() {
  listenLevel(false);
  segments_ = {};
  ADMoney::onDestroy();
}

void BriefCase::Spawn() {
  if (!TutorialLink::AdActivation()) {
    // Ends this call after queueing another, so with StartSpawnDelay 10 the check repeats every 5
    // seconds.
    invoke(&BriefCase::Spawn, StartSpawnDelay * 0.5f);
    return;
  }
  // Read once, at the first allowed spawn; segments that opened earlier may report their spots
  // twice, which addSpot filters out.
  if (!segmentsRead_) {
    segmentsRead_ = true;
    std::vector<Vec3> spots;
    Segment::OpenBriefCaseSpots(world(), spots);
    for (const Vec3& spot : spots) addSpot(spot);
  }
  std::optional<Vec3> p;
  if (!SpawnPoints.empty()) {
    const int i = Random::range(0, static_cast<int>(SpawnPoints.size()));
    p = SpawnPoints[static_cast<size_t>(i)];
    SpawnPoints.erase(SpawnPoints.begin() + i);
  } else if (prePos_) {
    p = prePos_;  // a single spot: the case comes back where it was
  }
  if (!p) {
    if (!warnedNoSpot_) {
      warnedNoSpot_ = true;
      spdlog::warn("BriefCase \"{}\": no spot to show at; add positions to SpawnPoints", object().name());
    }
    return;
  }
  if (ClipPlayer* r = Reward_Anim.get()) {
    r->rewind();
    r->play();
  }
  IsClosed = false;
  if (SceneObject* t = TargetObject.get()) {
    t->setPosition(*p);
    t->setActive(true);
  }
  UpdateRewardText(PlayerLink::FishingLevel());
  listenLevel(true);
  // The old spot goes back only after the draw, so it could not be drawn this time. With A in use
  // and B listed, B is drawn, then A is listed for the next spawn.
  if (prePos_ && *prePos_ != *p &&
      std::find(SpawnPoints.begin(), SpawnPoints.end(), *prePos_) == SpawnPoints.end())
    SpawnPoints.push_back(*prePos_);
  prePos_ = p;
}

void BriefCase::UpdateRewardText(int /*level*/) {
  if (WorldLabel* l = Reward_txt.get()) l->setText(std::to_string(Value()) + "$");
}

void BriefCase::AddSpawnPoint(const Vec3& NewPoint) {
  SpawnPoints.push_back(NewPoint);
}

void BriefCase::onSegmentOpened(Segment& segment) {
  std::vector<Vec3> spots;
  segment.BriefCaseSpots(spots);
  for (const Vec3& spot : spots) addSpot(spot);
}

void BriefCase::addSpot(const Vec3& p) {
  // The spot in use is absent from SpawnPoints, so the search below would miss it and list it
  // again.
  if (prePos_ && *prePos_ == p) return;
  if (std::find(SpawnPoints.begin(), SpawnPoints.end(), p) == SpawnPoints.end()) SpawnPoints.push_back(p);
}

void BriefCase::OnEnter() {
  if (IsClosed) return;
  if (ClipPlayer* r = Reward_Anim.get()) r->play(kLabelClose);
  IsClosed = true;
}

void BriefCase::AddCallBack(bool Succes) {
  // Read before the base handler, which may change it; a success while nothing shows must not
  // queue another Spawn.
  const bool wasShown = Shown();
  ADMoney::AddCallBack(Succes);
  if (!Succes || !wasShown) return;  // refused: the case stays where it is
  listenLevel(false);
  invoke(&BriefCase::Spawn, RespawnDelay());
}

void BriefCase::listenLevel(bool on) {
  // Repeated calls with the same state stop here, so the handler is never added twice.
  if (on == levelListening_) return;
  PlayerController* p = PlayerController::Instance();
  if (!p) {
    levelListening_ = false;
    return;
  }
  levelListening_ = on;
  if (on)
    p->OnFishingLevelIncrease.add(this, &BriefCase::UpdateRewardText);
  else
    p->OnFishingLevelIncrease.remove(this, &BriefCase::UpdateRewardText);
}

}  // namespace tp
