#pragma once
// BriefCase: a case of cash that shows up at one of several spots and pays its Value (ADMoney) for
// a rewarded advert or its gems; after each reward it comes back, some seconds later, at another
// spot. Nothing shows before the tutorial allows offers (TutorialLink::AdActivation): until then it
// looks again every StartSpawnDelay x 0.5 s.
//
// Spots: the authored SpawnPoints plus those of the world's road pieces that are open — each
// Segment's BriefCaseSpots, taken as a segment opens (Segment::OnOpened) and, at the first spawn,
// from every segment on by then (the world's own ground is never bought); a spot is listed once. A spawn
// takes its spot out of the list and puts the previous one back, so the case never shows twice in
// a row at the same spot while there are two or more; with a single spot it keeps coming back there.
// Its reward label ("150$") follows the player's fishing level while the case shows, and closes
// (its "CashAmount_Close" clip) on the first visit of each showing.

#include <optional>
#include <string>
#include <vector>

#include "economy/ad_money.h"
#include "platform/anim/clip_player.h"
#include "platform/render/world_label.h"
#include "platform/scene/math.h"

namespace tp {

class Segment;

class BriefCase : public ADMoney {
 public:
  /// The living briefcase of the scene, set at onCreate; null when there is none.
  static BriefCase* Instance() { return instance_.get(); }

  // ---- authored ----
  float StartSpawnDelay = 10;     ///< seconds; before offers are allowed it looks again every half of it, > 0
  Vec2 ReSpawnRange{60, 120};     ///< seconds, [min, max] before it comes back after a reward
  Ref<ClipPlayer> Anim;           ///< the case's own clip; default the ClipPlayer on TargetObject
  Ref<ClipPlayer> Reward_Anim;    ///< the reward label's clips; may be absent
  Ref<WorldLabel> Reward_txt;     ///< the reward label; may be absent
  std::vector<Vec3> SpawnPoints;  ///< the candidate spots, world metres

  static constexpr const char* kLabelClose = "CashAmount_Close";
  static constexpr float kFirstSpawnDelay = 0.5f;

  static void describe(Schema<BriefCase>& s) {
    describeBase(s);
    s.field("StartSpawnDelay", &BriefCase::StartSpawnDelay).above(0);
    s.field("ReSpawnRange", &BriefCase::ReSpawnRange).min(0);
    s.field("Anim", &BriefCase::Anim);
    s.field("Reward_Anim", &BriefCase::Reward_Anim);
    s.field("Reward_txt", &BriefCase::Reward_txt);
    s.field("SpawnPoints", &BriefCase::SpawnPoints);
    s.method("Spawn", &BriefCase::Spawn);
  }

  std::string ADName() const override { return "Briefcase"; }
  /// A random [ReSpawnRange.x, ReSpawnRange.y] seconds.
  float RespawnDelay() const;
  /// Where the case shows now (or showed last); none before its first showing.
  std::optional<Vec3> PrePos() const { return prePos_; }

  /// Shows the case at a spot other than the last one (or tries again later, see above).
  void Spawn();
  /// The reward label: Value followed by "$".
  void UpdateRewardText(int level);
  /// A new spot, for instance of a road piece that opened.
  void AddSpawnPoint(const Vec3& NewPoint);

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onDestroy() override;

 protected:
  void OnEnter() override;
  void AddCallBack(bool Succes) override;

 private:
  void listenLevel(bool on);
  void onSegmentOpened(Segment& segment);
  /// Lists `p` unless it is listed already or is the spot in use.
  void addSpot(const Vec3& p);

  std::optional<Vec3> prePos_;
  Subscription segments_;
  bool segmentsRead_ = false;
  bool IsClosed = false;
  bool levelListening_ = false;
  bool warnedNoSpot_ = false;
  static inline Ref<BriefCase> instance_;
};

}  // namespace tp
