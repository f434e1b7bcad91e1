#pragma once
// The upgrades whose values other parts read class-wide, without a reference to a button: the
// idle net's fish per hour, the capacity of net storages and of worker storages, the workers'
// carrying capacity and walking speed, the ship's speed and catch, and in each world the VIP
// chance multiplier and VIP tip.
// Until a button of a kind is initialised the value is its default; a scene without such a button
// keeps the value the previous scene left.
//
// The events (OnCapacityIncrease, OnSpeedIncrease) are heard by storages and workers; they belong
// to one scene, so each button's Init has the scene-change broadcast empty its event.
//
// Levels are shared by every world, except the two VIP ones: WorldKey + "_VIPChance_" and
// WorldKey + "_VIPTip".

#include "economy/shop_button.h"
#include "platform/scene/event.h"

namespace tp {

class ShopButton_NetSpeed : public ShopButton {
 public:
  std::vector<float> PerHourLevel;  ///< golden fish the net makes per hour, per level, > 0
  static inline float FishPerHour = 1;

  static void describe(Schema<ShopButton_NetSpeed>& s) {
    describeButton(s);
    s.field("PerHourLevel", &ShopButton_NetSpeed::PerHourLevel).above(0);
  }
  std::string UpgradeName() const override { return "IdleNetSpeed"; }
  std::string SaveKey() const override { return "NetSpeed_"; }
  int ValueCount() const override { return static_cast<int>(PerHourLevel.size()); }
  const char* ValueName() const override { return "PerHourLevel"; }
  void Action() override { FishPerHour = valueAt(PerHourLevel, 1.0f); }
};

class ShopButton_NSCapacity : public ShopButton {
 public:
  std::vector<int> CapacityLevels;  ///< fish a net storage holds, per level, >= 0
  static inline int Capacity = 20;
  static inline Event<int> OnCapacityIncrease;  ///< the new Capacity

  static void describe(Schema<ShopButton_NSCapacity>& s) {
    describeButton(s);
    s.field("CapacityLevels", &ShopButton_NSCapacity::CapacityLevels).min(0);
  }
  std::string UpgradeName() const override { return "NetStorageCapacity"; }
  std::string SaveKey() const override { return "NetStorageCap_"; }
  int ValueCount() const override { return static_cast<int>(CapacityLevels.size()); }
  const char* ValueName() const override { return "CapacityLevels"; }
  void Init() override;
  void Action() override;
};

class ShopButton_WSCapacity : public ShopButton {
 public:
  std::vector<int> CapacityLevels;  ///< fish a worker storage holds, per level, >= 0
  static inline int Capacity = 20;
  static inline Event<int> OnCapacityIncrease;  ///< the new Capacity

  static void describe(Schema<ShopButton_WSCapacity>& s) {
    describeButton(s);
    s.field("CapacityLevels", &ShopButton_WSCapacity::CapacityLevels).min(0);
  }
  std::string UpgradeName() const override { return "WorkerStorageCapacity"; }
  std::string SaveKey() const override { return "WorkerStorageCap_"; }
  int ValueCount() const override { return static_cast<int>(CapacityLevels.size()); }
  const char* ValueName() const override { return "CapacityLevels"; }
  void Init() override;
  void Action() override;
};

class ShopButton_WCapcity : public ShopButton {
 public:
  std::vector<int> CapacityLevels;  ///< fish a worker carries, per level, >= 1
  static inline int WorkerCapactity = 1;
  static inline Event<int> OnCapacityIncrease;  ///< the new WorkerCapactity

  static void describe(Schema<ShopButton_WCapcity>& s) {
    describeButton(s);
    s.field("CapacityLevels", &ShopButton_WCapcity::CapacityLevels).min(1);
  }
  std::string UpgradeName() const override { return "WorkerCapacity"; }
  std::string SaveKey() const override { return "WorkerCapcity_"; }
  int ValueCount() const override { return static_cast<int>(CapacityLevels.size()); }
  const char* ValueName() const override { return "CapacityLevels"; }
  void Init() override;
  void Action() override;
};

class ShopButton_WSpeed : public ShopButton {
 public:
  std::vector<float> SpeedLevel;  ///< workers' walking speed per level, m/s, > 0
  static inline float WorkerSpeed = 7.5f;
  static inline Event<float> OnSpeedIncrease;  ///< the new WorkerSpeed

  static void describe(Schema<ShopButton_WSpeed>& s) {
    describeButton(s);
    s.field("SpeedLevel", &ShopButton_WSpeed::SpeedLevel).above(0);
  }
  std::string UpgradeName() const override { return "WorkerSpeed"; }
  std::string SaveKey() const override { return "WorkerSpeed"; }
  int ValueCount() const override { return static_cast<int>(SpeedLevel.size()); }
  const char* ValueName() const override { return "SpeedLevel"; }
  void Init() override;
  void Action() override;
};

/// Multiplies the VIP buyer chance. At level 0 the multiplier is ChanceLevels[0] until the player
/// reaches fishing level Minlevel, then 0.8; bought levels give ChanceLevels[L].
class ShopButton_VIPChance : public ShopButton {
 public:
  std::vector<float> ChanceLevels;  ///< multiplier per level, >= 0
  static inline float CurrentMult = 1;
  static float ChanceMultiplier() { return CurrentMult; }
  static constexpr float ReachedMult = 0.8f;  ///< level 0 once the player is at Minlevel

  static void describe(Schema<ShopButton_VIPChance>& s) {
    describeButton(s);
    s.field("ChanceLevels", &ShopButton_VIPChance::ChanceLevels).min(0);
    s.method("CheckLevel", &ShopButton_VIPChance::CheckLevel);
  }
  std::string UpgradeName() const override { return "VIPChance"; }
  std::string SaveKey() const override;
  int ValueCount() const override { return static_cast<int>(ChanceLevels.size()); }
  const char* ValueName() const override { return "ChanceLevels"; }
  void Action() override;
  void CheckLevel(int level);
  void onDestroy() override;

 private:
  void listen(bool on);
  int Minlevel = 8;
  bool listening_ = false;
};

class ShopButton_VIPTip : public ShopButton {
 public:
  std::vector<int> TipLevels;  ///< cash in a VIP buyer's tip, per level, >= 0
  static inline int CurrentVIPTip = 25;
  static int VIPTip() { return CurrentVIPTip; }

  static void describe(Schema<ShopButton_VIPTip>& s) {
    describeButton(s);
    s.field("TipLevels", &ShopButton_VIPTip::TipLevels).min(0);
  }
  std::string UpgradeName() const override { return "VIPTip"; }
  std::string SaveKey() const override;
  int ValueCount() const override { return static_cast<int>(TipLevels.size()); }
  const char* ValueName() const override { return "TipLevels"; }
  void Action() override { CurrentVIPTip = valueAt(TipLevels, 25); }
};

/// The ship's speed: a multiplier of its authored MoveSpeed per level. Until a button is
/// initialised, 1.
class ShopButton_ShipSpeed : public ShopButton {
 public:
  std::vector<float> SpeedLevels;  ///< multiplier of the ship's speed per level, > 0
  static inline float SpeedMultiplier = 1;

  static void describe(Schema<ShopButton_ShipSpeed>& s) {
    describeButton(s);
    s.field("SpeedLevels", &ShopButton_ShipSpeed::SpeedLevels).above(0);
  }
  std::string UpgradeName() const override { return "ShipSpeed"; }
  std::string SaveKey() const override { return "ShipSpeed_"; }
  int ValueCount() const override { return static_cast<int>(SpeedLevels.size()); }
  const char* ValueName() const override { return "SpeedLevels"; }
  void Action() override { SpeedMultiplier = valueAt(SpeedLevels, 1.0f); }
};

/// The ship's catch: how many fish it hooks at once, per level. Until a button is initialised, 2.
class ShopButton_ShipCatch : public ShopButton {
 public:
  std::vector<int> CatchCounts;  ///< fish hooked at once per level, >= 1
  static inline int CatchCount = 2;

  static void describe(Schema<ShopButton_ShipCatch>& s) {
    describeButton(s);
    s.field("CatchCounts", &ShopButton_ShipCatch::CatchCounts).min(1);
  }
  std::string UpgradeName() const override { return "ShipCatchCount"; }
  std::string SaveKey() const override { return "ShipCatch_"; }
  int ValueCount() const override { return static_cast<int>(CatchCounts.size()); }
  const char* ValueName() const override { return "CatchCounts"; }
  void Action() override { CatchCount = valueAt(CatchCounts, 2); }
};

}  // namespace tp
