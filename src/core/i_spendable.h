#pragma once
// ISpendable: anything a pay-to-unlock area unlocks (an aquarium, a building, a road segment, a
// world gate, a worker station, a fish gatherer, a floor tile). The area owns the payment; the
// target only shows itself. Calling order: exactly one Unlock when the area starts (followed by
// Restored when it was already paid), then at most one JustUnlocked — only when the area was not already paid
// at start and its last payment has just arrived (or, with the last notes still in the air, when a save comes
// first: the purchase and its effects are saved together; see core/purchase.h).

namespace tp {

class ISpendable {
 public:
  virtual ~ISpendable() = default;

  /// Once, when the area starts: `Active` is true exactly when the area is already fully paid; the
  /// target shows or hides itself (restoring its unlocked state) accordingly.
  virtual void Unlock(bool Active) = 0;
  /// Once, the moment the last payment arrives: the target plays its opening and becomes usable.
  virtual void JustUnlocked() = 0;
  /// Once, right after Unlock(true) when the area was already fully paid at start: a target whose
  /// purchase has an effect kept by another owner (the fishing level a tank gives) makes sure the
  /// effect is there. A save from before purchases were atomic can hold the area paid with that
  /// effect lost to a quit; restoring it is what the player paid for. Most targets have none.
  virtual void Restored() {}
  /// Nothing calls it and every target ignores it; kept so existing targets keep their shape.
  virtual void Upgrade(bool /*Active*/) {}
};

}  // namespace tp
