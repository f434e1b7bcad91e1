#include "worlds/over_world_manager.h"

#include <limits>

#include <fmt/format.h>

#include <algorithm>

#include "core/level_load.h"
#include "core/player_link.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/assets.h"
#include "platform/scene/load_context.h"
#include "platform/time/time.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "ui/camera_anim_manager.h"
#include "ui/camera_controller.h"

namespace tp {

int OverWorldManager::ArrivalFor(int preLevel, int count) {
  if (preLevel <= 0 || count <= 0) return -1;
  return std::clamp(preLevel - 1, 0, count - 1);
}

void OverWorldManager::checkBuildings(const OverWorldManager& m, LoadContext& ctx) {
  const Assets* a = ctx.assets();
  for (size_t i = 0; i < m.Buildings.size(); ++i) {
    const Building& b = m.Buildings[i];
    if (!b.Manager)
      ctx.fail(fmt::format("Buildings[{}].Manager is not set; every building needs its BuildingManager", i));
    // A world this build does not have yet keeps its building shut: no gate, no area.
    const int world = static_cast<int>(i) + 1;
    if (!b.worldSwitch && a && a->sceneFile(world))
      ctx.fail(
          fmt::format("Buildings[{}].worldSwitch is not set, but the build has world scene {}; give the "
                      "building its gate",
                      i, world));
  }
  if (!a) return;
  // Every world scene of the build from 1 to 6 needs its building: an arrival from a world with
  // none would land at another world's door.
  for (const auto& [number, path] : a->scenes())
    if (number >= 1 && number < LevelLoad::OverWorldIndex() &&
        static_cast<size_t>(number) > m.Buildings.size())
      ctx.fail(
          fmt::format("Buildings has {} entries but the build has world scene {} ({}); add one building per "
                      "world scene 1-6, in order",
                      m.Buildings.size(), number, path.filename().string()));
}

void OverWorldManager::onStart() {
  const int level = PlayerLink::FishingLevel();
  for (const Building& b : Buildings)
    if (CashArea* area = b.Area.get(); area && level >= b.MinLevel) area->object().setActive(true);

  arrival_ = ArrivalFor(LevelLoad::PreLevel, static_cast<int>(Buildings.size()));
  if (arrival_ < 0) return;
  const Building& b = Buildings[static_cast<size_t>(arrival_)];
  BuildingManager* manager = b.Manager.get();
  SceneObject* entrance = manager ? manager->EntrancePoint.get() : nullptr;
  if (!entrance) return;  // scene check refuses a building without one
  if (WorldSwitch* gate = b.worldSwitch.get()) gate->TriggerActive(false);
  targetPoint_ = entrance;

  SceneObject* player = PlayerLink::Body();
  if (player) {
    const Vec3 from = player->position();
    const Vec3 to = entrance->position() - kBehind * entrance->forward() + kAbove * kUp;
    if (Rigidbody* rb = player->getComponent<Rigidbody>()) {
      rb->setVelocity(Vec3(0));
      rb->teleport(to);
    } else {
      player->setPosition(to);
    }
    SceneObject* rig = CameraRig.get();
    if (!rig)
      if (Camera* c = Camera::main()) rig = &c->object();
    if (rig) rig->setPosition(rig->position() + (to - from));
    if (CameraController* cam = CameraController::Instance()) cam->Snap();  // no swoop from the old spot
  }
  if (PlayerController* p = PlayerController::Instance()) {
    p->ActivateOutline(false);
    p->Plug(false, true);
  }
  intro_ = CameraAnimManager::OnAnimateEnd.subscribe(this, &OverWorldManager::OnStart);
  invoke(&OverWorldManager::OnStart, IntroSeconds);
}

void OverWorldManager::OnStart() {
  intro_.reset();
  if (started_ || arrival_ < 0) return;
  started_ = true;
  clearZ_ = std::numeric_limits<float>::infinity();
  if (BuildingManager* m = Buildings[static_cast<size_t>(arrival_)].Manager.get()) m->OpenDoor();
  if (PlayerController* p = PlayerController::Instance()) p->ActivateOutline(true);
  forceMove();
  inMove_ = true;
  walkUntil_ = Time::time + kMaxWalkSeconds;
}

void OverWorldManager::forceMove() {
  const SceneObject* t = targetPoint_.get();
  Character* c = PlayerController::Char;
  if (!t || !c) return;
  // The character steers in the camera's frame: hand it the entrance's forward in that frame.
  const Camera* cam = Camera::main();
  const Quat view = cam ? cam->object().rotation() : Quat(1, 0, 0, 0);
  c->ForceMove(glm::inverse(view) * t->forward(), 1);
}

void OverWorldManager::tick() {
  if (!inMove_) return;
  const SceneObject* player = PlayerLink::Body();
  const SceneObject* t = targetPoint_.get();
  if (!player || !t) {
    inMove_ = false;
    return;
  }
  // The walk goes on until the player is past the entrance on z and out of the gate's trigger (a
  // player left standing in it could not use the gate: it reacts to walking in). A walk-out that
  // cannot get there (something in the way) still hands the controls back: the player is never
  // left without them.
  const WorldSwitch* arrivalGate = Buildings[static_cast<size_t>(arrival_)].worldSwitch.get();
  const bool inGate = arrivalGate && arrivalGate->PlayerInside();
  // out of the trigger, kGateClearance further on, so a first step to the side does not brush it
  if (inGate) clearZ_ = player->position().z - kGateClearance;
  const bool clear = !inGate && player->position().z <= clearZ_;
  if ((player->position().z > t->position().z || !clear) && Time::time < walkUntil_) {
    forceMove();
    return;
  }
  if (PlayerController* p = PlayerController::Instance()) p->Plug(true, false);
  if (Character* c = PlayerController::Char) c->SetMove(false);
  inMove_ = false;
  if (WorldSwitch* gate = Buildings[static_cast<size_t>(arrival_)].worldSwitch.get())
    gate->TriggerActive(true);
}

void OverWorldManager::onDestroy() {
  intro_.reset();
}

}  // namespace tp
