#pragma once
// TestFish: a small real hookable for carrier tests — an item with health that a carrier can
// frighten, hook, wear down and catch, recording what carriers did to it. It keeps to the
// IHookable contract: Hook fails when already hooked or outside every catch zone, and at zero
// health it asks the dealer to catch it.

#include <string>
#include <vector>

#include "core/i_hookable.h"
#include "items/carrier.h"
#include "items/item.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace tp::test {

class TestFish : public Item, public IHookable {
 public:
  int FishLevel = 0;
  float MaxHealth = 1;
  float Health = 1;
  int Frightened = 0;  // catch zones it is inside
  bool Hooked = false;
  bool CaughtOk = false;
  std::vector<std::string> Log;

  SceneObject& GetTransform() override { return object(); }
  int Level() const override { return FishLevel; }
  ItemType itemType() const override { return Type; }
  void TakeDamage(Carrier* dealer, float Damage) override {
    if (Health <= 0) return;
    Health -= Damage * Time::delta;
    if (Health <= 0) CaughtOk = dealer && dealer->CatchFish(this);
  }
  void GotInRadious(Carrier*) override {
    ++Frightened;
    Log.push_back("fear");
  }
  void OutofRadious(Carrier*) override {
    --Frightened;
    Log.push_back("calm");
  }
  bool Hook(Carrier*) override {
    if (Hooked || Frightened <= 0) return false;
    Hooked = true;
    Log.push_back("hook");
    return true;
  }
  void UnHook() override {
    Hooked = false;
    Log.push_back("unhook");
  }

  /// A fish object with a hookable sphere body, made in code.
  static TestFish* Make(World& w, ItemType type, int level, float health = 1, Vec3 pos = Vec3(50, 0, 0)) {
    SceneObject* o = w.createObject("Fish_" + std::string(itemTypeName(type)));
    o->setTag("Hookable");
    o->setPosition(pos);
    auto* col = o->addComponent<SphereCollider>();
    col->setTrigger(false);
    auto* f = o->addComponent<TestFish>();
    f->Type = type;
    f->FishLevel = level;
    f->MaxHealth = f->Health = health;
    f->PickDuration = 0.1f;
    f->Col = col;
    return f;
  }
  Collider& body() { return *Col; }
};

}  // namespace tp::test
