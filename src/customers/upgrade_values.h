#pragma once
// UpgradeValues: the upgrade shop's class-wide values that customers read without a reference to a
// shop button — how much the VIP-chance upgrade multiplies the VIP chance, and the tip a VIP buyer
// throws. Stand-in until the upgrade shop lands: its VIP buttons will own and set these (per world,
// from their bought level); until then they keep the values a fresh world starts with.

namespace tp {

struct UpgradeValues {
  /// Multiplies the spawner's VIP chance (the VIP-chance upgrade's CurrentMult); default 1, >= 0.
  static inline float CurrentMult = 1.0f;
  /// Money in the tip a VIP buyer throws (the VIP-tip upgrade's CurrentVIPTip); default 25, >= 0.
  /// The tunable table has no VIP tip, so this is the built-in default.
  static inline int CurrentVIPTip = 25;
};

}  // namespace tp
