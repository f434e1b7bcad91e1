/*
 * Decides whether a gate lets the player through and asks for the scene change. Payment is held in
 * Col's enabled state, which Unlock() and JustUnlocked() set and HasPaid() reads. Entering Col
 * leads to Use(), which tests the remaining conditions, while the wider zone's CheckTrigger
 * methods only drive the lock sign, sound and event.
 */
#include "worlds/world_switch.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <string>

#include "core/level_load.h"
#include "core/player_link.h"
#include "platform/scene/assets.h"
#include "platform/scene/load_context.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace tp {

void WorldSwitch::checkTarget(const WorldSwitch& g, LoadContext& ctx) {
  // The physics reports a trigger to the components of the trigger's own object.
  if (const Collider* c = g.Col.get(); c && &c->object() != &g.object())
    ctx.fail(
        fmt::format("Col is on \"{}\", not on the gate's own object \"{}\"; the gate only hears a trigger "
                    "of its own object, so move the collider there",
                    c->object().name(), g.object().name()));
  // TargetScene is ignored for an overworld gate, so its value is not checked.
  if (g.ToOverworld) return;
  if (g.TargetScene == LevelLoad::LoadingSceneIndex())
    ctx.fail(
        "TargetScene is 0, the loading scene; a gate leads to a world or (\"ToOverworld\") the overworld");
  const Assets* a = ctx.assets();
  // Without assets in the load context this check is skipped; Use() looks the scene up again at
  // run time.
  if (a && !a->sceneFile(g.TargetScene))
    ctx.fail(
        fmt::format("TargetScene is {}, but the build has no scene {} under scenes/; point the gate at a "
                    "scene that exists (or set \"ToOverworld\")",
                    g.TargetScene, g.TargetScene));
}

bool WorldSwitch::ReachedLevel() const {
  // The bound is inclusive: with RequiredLevel 5, level 4 is refused and level 5 passes.
  return PlayerLink::FishingLevel() >= RequiredLevel;
}

bool WorldSwitch::HasPaid() const {
  const Collider* c = Col.get();
  return c && c->enabled();
}

int WorldSwitch::Destination() const {
  return ToOverworld ? LevelLoad::OverWorldIndex() : TargetScene;
}

void WorldSwitch::onStart() {
  if (WorldLabel* t = Locktext.get()) t->setText(std::to_string(RequiredLevel));
}

void WorldSwitch::Unlock(bool Active) {
  if (Collider* c = Col.get()) c->setEnabled(Active);
}

void WorldSwitch::JustUnlocked() {
  // Raised before Col is enabled, so listeners still see HasPaid() as it was before the purchase.
  OnBuy();
  if (Collider* c = Col.get()) c->setEnabled(true);
}

void WorldSwitch::onTriggerEnter(Collider& other) {
  // Only Col reports here: the wider zone relays through CheckTriggerEnter on its own object.
  if (!PlayerLink::IsBody(other.object())) return;
  // Recorded even when the gate then refuses, since PlayerInside() tracks position and not use.
  playerInside_ = true;
  if (HasPaid()) Use();
}

void WorldSwitch::onTriggerExit(Collider& other) {
  if (PlayerLink::IsBody(other.object())) playerInside_ = false;
}

// Payment is not tested here but in onTriggerEnter(), so a direct caller must check HasPaid()
// itself.
bool WorldSwitch::Use() {
  if (!triggerActivation_ || !ReachedLevel()) return false;
  const int target = Destination();
  World* w = World::current();
  if (target == LevelLoad::LoadingSceneIndex() || !w || !w->assets().sceneFile(target)) {
    spdlog::error(
        "WorldSwitch \"{}\": its target scene {} is {}; the gate stays shut. Set \"TargetScene\" to a "
        "world of this build (or \"ToOverworld\")",
        object().name(), target, target == LevelLoad::LoadingSceneIndex() ? "the loading scene" : "missing");
    return false;
  }
  Use_sfx.PlayClip();
  // Must come before LoadLevel(), so that a variant's step can complete and store its progress
  // ahead of the scene change.
  OnSwitch();
  LevelLoad::LoadLevel(target);
  return true;
}

void WorldSwitch::CheckTriggerEnter(Collider& other) {
  if (!PlayerLink::IsBody(other.object()) || ReachedLevel()) return;
  if (AnimationPlayer* l = Lock.get()) l->Activate(true);
  Lock_sfx.PlayClip();
  OnLockEntrance();
}

void WorldSwitch::CheckTriggerExit(Collider& other) {
  if (!PlayerLink::IsBody(other.object()) || !triggerActivation_) return;
  // The level is not tested, so the sign also closes for a player who reached the level inside the
  // zone; a sign that is not showing is left alone.
  if (AnimationPlayer* l = Lock.get(); l && l->object().activeSelf()) l->Activate(false);
}

}  // namespace tp
