#pragma once
// IHookable: how a carrier sees something it can hook and catch — fish implement it. The fish owns
// its health and its hooked state; carriers only report their catch zone and deal damage.

#include "core/item_type.h"

namespace tp {

class SceneObject;
class Carrier;

class IHookable {
 public:
  virtual ~IHookable() = default;

  /// The fish's object.
  virtual SceneObject& GetTransform() = 0;
  /// Its level for the carrier's FishingLevel test.
  virtual int Level() const = 0;
  /// Its kind.
  virtual ItemType itemType() const = 0;
  /// Loses Damage x frame time of health (Damage in health per second); at 0 it tries to be caught
  /// by `dealer`.
  virtual void TakeDamage(Carrier* dealer, float Damage) = 0;
  /// A carrier's catch zone now contains it: fear starts.
  virtual void GotInRadious(Carrier* ship) = 0;
  /// A carrier's catch zone no longer contains it.
  virtual void OutofRadious(Carrier* ship) = 0;
  /// Becomes hooked; false when already hooked or not inside any catch zone.
  virtual bool Hook(Carrier* ship) = 0;
  virtual void UnHook() = 0;
};

}  // namespace tp
