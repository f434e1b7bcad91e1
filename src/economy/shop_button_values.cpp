#include "economy/shop_button_values.h"

#include <fmt/format.h>

#include "core/level_load.h"
#include "core/player_link.h"
#include "player/player_controller.h"

namespace tp {

namespace {

template <class V>
void checkAtLeast(const std::vector<V>& table, V least, bool strict, const char* name, LoadContext& ctx) {
  for (size_t i = 0; i < table.size(); ++i)
    if (strict ? !(table[i] > least) : !(table[i] >= least))
      ctx.fail(fmt::format("{}[{}] is {}; expected {} {}", name, i, table[i], strict ? "above" : "at least", least));
}

/// The scene-change broadcast empties `event` (it is emptied itself after firing, so once a scene).
template <class E>
void clearOnSceneChange(E& event) {
  LevelLoad::OnSceneChange.remove(&event);
  LevelLoad::OnSceneChange.add(&event, [&event] { event.clear(); });
}

}  // namespace

void ShopButton_NetSpeed::describe(Schema<ShopButton_NetSpeed>& s) {
  describeButton(s);
  s.field("PerHourLevel", &ShopButton_NetSpeed::PerHourLevel);
  s.check([](const ShopButton_NetSpeed& b, LoadContext& ctx) { checkAtLeast(b.PerHourLevel, 0.0f, true, "PerHourLevel", ctx); });
}

void ShopButton_NSCapacity::describe(Schema<ShopButton_NSCapacity>& s) {
  describeButton(s);
  s.field("CapacityLevels", &ShopButton_NSCapacity::CapacityLevels);
  s.check([](const ShopButton_NSCapacity& b, LoadContext& ctx) { checkAtLeast(b.CapacityLevels, 0, false, "CapacityLevels", ctx); });
}
void ShopButton_NSCapacity::Init() {
  clearOnSceneChange(OnCapacityIncrease);
  ShopButton::Init();
}
void ShopButton_NSCapacity::Action() {
  Capacity = valueAt(CapacityLevels, Capacity);
  OnCapacityIncrease(Capacity);
}

void ShopButton_WSCapacity::describe(Schema<ShopButton_WSCapacity>& s) {
  describeButton(s);
  s.field("CapacityLevels", &ShopButton_WSCapacity::CapacityLevels);
  s.check([](const ShopButton_WSCapacity& b, LoadContext& ctx) { checkAtLeast(b.CapacityLevels, 0, false, "CapacityLevels", ctx); });
}
void ShopButton_WSCapacity::Init() {
  clearOnSceneChange(OnCapacityIncrease);
  ShopButton::Init();
}
void ShopButton_WSCapacity::Action() {
  Capacity = valueAt(CapacityLevels, Capacity);
  OnCapacityIncrease(Capacity);
}

void ShopButton_WCapcity::describe(Schema<ShopButton_WCapcity>& s) {
  describeButton(s);
  s.field("CapacityLevels", &ShopButton_WCapcity::CapacityLevels);
  s.check([](const ShopButton_WCapcity& b, LoadContext& ctx) { checkAtLeast(b.CapacityLevels, 1, false, "CapacityLevels", ctx); });
}
void ShopButton_WCapcity::Init() {
  clearOnSceneChange(OnCapacityIncrease);
  ShopButton::Init();
}
void ShopButton_WCapcity::Action() {
  WorkerCapactity = valueAt(CapacityLevels, 1);
  OnCapacityIncrease(WorkerCapactity);
}

void ShopButton_WSpeed::describe(Schema<ShopButton_WSpeed>& s) {
  describeButton(s);
  s.field("SpeedLevel", &ShopButton_WSpeed::SpeedLevel);
  s.check([](const ShopButton_WSpeed& b, LoadContext& ctx) { checkAtLeast(b.SpeedLevel, 0.0f, true, "SpeedLevel", ctx); });
}
void ShopButton_WSpeed::Init() {
  clearOnSceneChange(OnSpeedIncrease);
  ShopButton::Init();
}
void ShopButton_WSpeed::Action() {
  WorkerSpeed = valueAt(SpeedLevel, 7.5f);
  OnSpeedIncrease(WorkerSpeed);
}

// ---- VIP, per world ----

void ShopButton_VIPChance::describe(Schema<ShopButton_VIPChance>& s) {
  describeButton(s);
  s.field("ChanceLevels", &ShopButton_VIPChance::ChanceLevels);
  s.method("CheckLevel", &ShopButton_VIPChance::CheckLevel);
  s.check([](const ShopButton_VIPChance& b, LoadContext& ctx) { checkAtLeast(b.ChanceLevels, 0.0f, false, "ChanceLevels", ctx); });
}

std::string ShopButton_VIPChance::SaveKey() const { return LevelLoad::WorldKey + "_VIPChance_"; }

void ShopButton_VIPChance::Action() {
  if (CurrentLevel > 0) {
    listen(false);
    CurrentMult = valueAt(ChanceLevels, 1.0f);
  } else if (PlayerLink::FishingLevel() >= Minlevel) {
    CurrentMult = ReachedMult;
  } else {
    listen(true);
    CurrentMult = valueAt(ChanceLevels, 1.0f);
  }
}

void ShopButton_VIPChance::CheckLevel(int level) {
  if (level < Minlevel) return;
  if (CurrentLevel == 0) CurrentMult = ReachedMult;
  listen(false);
}

void ShopButton_VIPChance::listen(bool on) {
  if (on == listening_) return;
  PlayerController* p = PlayerController::Instance();
  if (!p) return;
  if (on)
    p->OnFishingLevelIncrease.add(this, &ShopButton_VIPChance::CheckLevel);
  else
    p->OnFishingLevelIncrease.remove(this, &ShopButton_VIPChance::CheckLevel);
  listening_ = on;
}

void ShopButton_VIPChance::onDestroy() {
  listen(false);
  ShopButton::onDestroy();
}

void ShopButton_VIPTip::describe(Schema<ShopButton_VIPTip>& s) {
  describeButton(s);
  s.field("TipLevels", &ShopButton_VIPTip::TipLevels);
  s.check([](const ShopButton_VIPTip& b, LoadContext& ctx) { checkAtLeast(b.TipLevels, 0, false, "TipLevels", ctx); });
}

std::string ShopButton_VIPTip::SaveKey() const { return LevelLoad::WorldKey + "_VIPTip"; }

// ---- ship ----

void ShopButton_ShipSpeed::describe(Schema<ShopButton_ShipSpeed>& s) {
  describeButton(s);
  s.field("SpeedLevels", &ShopButton_ShipSpeed::SpeedLevels);
}

void ShopButton_ShipCatch::describe(Schema<ShopButton_ShipCatch>& s) {
  describeButton(s);
  s.field("CatchCounts", &ShopButton_ShipCatch::CatchCounts);
}

}  // namespace tp
