#pragma once
// Ship: the fishing ship at the pier — a carrier with no hold of its own. While the player is
// aboard, the joystick steers it (Plug), its catch zone (the carrier's CatchZone) hooks up to two
// fish at once, and every fish it picks goes straight on to the player's backpack: its space is the
// player's space. Ashore it waits, unplugged, with its zone off.
//
// Steering (fixedTick while plugged): the moving direction turns towards the steering direction at
// Acceleration per second, the ship moves along it at Speed, and while a finger is down the hull
// (Graphics) turns towards it at about RotationSpeed of direction change per second. A touch
// starting or ending stops the ship at once; the hull keeps its heading. The ship stays on the water
// inside SeaMin..SeaMax (x and z), when those are set. The ship's object owns the position.
//
// Class-wide Instance() is the living ship, set at onCreate. The ship's speed upgrade
// (ShopButton_ShipSpeed) multiplies MoveSpeed and its catch upgrade (ShopButton_ShipCatch) sets how
// many fish it hooks at once, when those buttons are in the scene.

#include "items/carrier.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "ui/animation_player.h"

namespace tp {

class PlayerController;
class Rigidbody;

class Ship : public Carrier {
 public:
  // ---- authored ----
  Ref<SceneObject> Graphics;       ///< the hull, turned towards the facing direction
  float Acceleration = 2;          ///< per second: how fast the moving direction follows the steering, >= 0
  float RotationSpeed = 3;         ///< direction change of the hull per second, >= 0
  float MoveSpeed = 8;             ///< metres per second at full steering, >= 0
  Ref<AnimationPlayer> Maxed_obj;  ///< the "full" notice
  bool KeepOnSea = false;          ///< hold the ship inside SeaMin..SeaMax
  Vec3 SeaMin{0}, SeaMax{0};       ///< metres, world x and z; y is ignored

  static void describe(Schema<Ship>& s) {
    describeCarrier(s);
    s.field("Graphics", &Ship::Graphics)
        .field("Acceleration", &Ship::Acceleration)
        .min(0)
        .field("RotationSpeed", &Ship::RotationSpeed)
        .min(0)
        .field("MoveSpeed", &Ship::MoveSpeed)
        .min(0)
        .field("Maxed_obj", &Ship::Maxed_obj)
        .field("KeepOnSea", &Ship::KeepOnSea)
        .field("SeaMin", &Ship::SeaMin)
        .field("SeaMax", &Ship::SeaMax);
    s.method("OnBoard", &Ship::OnBoard);
  }

  static constexpr int HookedAtOnce = 2;  ///< fish hooked at once without the catch upgrade

  /// The living ship, null when the scene has none.
  static Ship* Instance() { return instance_.get(); }

  // ---- reads ----
  bool IsPlayer() const override { return false; }
  /// The player's space: the ship fills the player's load.
  bool HasStoreSpace() const override;
  /// The player's load plus the fish the ship has hooked stays below the capacity.
  bool HasStoreSpaceForHook() const override;
  /// The moving direction times its length: the camera's look-ahead while it follows the ship.
  Vec3 Velocity() const { return MoveDirection; }
  bool CanMove() const { return CanMove_; }
  bool IsTouching() const { return IsTouching_; }
  float Speed() const { return Speed_; }
  const Vec3& FacingDirection() const { return FacingDirection_; }

  // ---- operations ----
  /// The player steps aboard (true) or off: steering, catch zone, full notice and capacity follow.
  void OnBoard(bool Active);
  /// Connects or disconnects the input's touch and steering events.
  void Plug(bool In);
  /// A touch began or ended: the ship stops at once.
  void OnTouch(bool Touch);
  /// The steering: direction on the water and strength (0-1, more for a flick).
  void Move(Vec3 Direction, float SpeedMultiplier);

  // ---- Carrier ----
  bool PickItem(Item* item) override;
  void MaxPickup() override;

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
  void fixedTick() override;

 private:
  PlayerController* player() const;
  void showMaxed(bool on);

  Vec3 FacingDirection_{0, 0, 1};
  Vec3 MoveDirection{0};
  Vec3 DesiredDirection{0};
  float Speed_ = 0;
  float PreNotifTime = -1e9f;
  bool CanMove_ = false;
  bool IsTouching_ = false;
  bool plugged_ = false;
  Ref<Rigidbody> rb;

  static inline Ref<Ship> instance_;
};

}  // namespace tp
