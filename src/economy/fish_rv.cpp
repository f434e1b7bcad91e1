/*
 * Runs a sign that moves between aquariums and offers bonus fish in return for an advert or gems.
 * Respawn picks a count and a tank, places the sign and schedules Refresh, which withdraws an
 * untaken offer and schedules Respawn again. Entering the zone opens the shared popup, and its
 * answer reaches onResult, which ends the cycle early and gives the fish. All signs share one list
 * of offered tanks, so each offer must be entered in Respawn and removed in withdraw or onDestroy.
 */
#include "economy/fish_rv.h"

#include <algorithm>
#include <cmath>

#include "core/item_type_data.h"
#include "core/level_load.h"
#include "core/player_link.h"
#include "economy/ad_watch_request.h"
#include "economy/show_case_panel.h"
#include "fish/aquarium.h"
#include "fish/fish.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/random.h"
#include "player/player_controller.h"
#include "services/ad_manager.h"

namespace tp {

namespace {

// Only its address matters: it is the key under which the handler is added and removed,
// independent of any one sign.
const char kFishRvReset = 0;  // owner of the class-wide scene-change reset

std::vector<Ref<Aquarium>>& offeredTanks() {
  static std::vector<Ref<Aquarium>> tanks;
  return tanks;
}

bool isOffered(const Aquarium* a) {
  return std::ranges::any_of(offeredTanks(), [a](const Ref<Aquarium>& r) { return r.get() == a; });
}

void forgetOffered(const Aquarium* a) {
  // Also drops entries whose aquarium no longer exists, so dead handles do not pile up in the
  // list.
  std::erase_if(offeredTanks(), [a](const Ref<Aquarium>& r) { return !r || r.get() == a; });
}

}  // namespace

const std::vector<Ref<Aquarium>>& FishRV::CurrentAquas() {
  return offeredTanks();
}

void FishRV::ResetForNewRun() {
  offeredTanks().clear();
}

Aquarium* FishRV::Target() const {
  // The cast holds because Respawn is the one place that sets target_, and it stores an Aquarium
  // there.
  return static_cast<Aquarium*>(target_.get());
}

void FishRV::onCreate() {
  if (!Graphic && object().childCount() > 0) Graphic = object().child(0);
  // Must follow the Graphic default, since it copies the result.
  if (!FishHolder) FishHolder = Graphic;
  if (!Zone) Zone = getComponentInChildren<TriggerZone>(true);
  if (TriggerZone* z = Zone.get()) {
    enter_ = z->OnEnter.subscribe(this, &FishRV::onEnter);
    exit_ = z->OnExit.subscribe(this, &FishRV::onExit);
  }
  // The list belongs to the scene: the next one starts with no tank offered.
  LevelLoad::OnSceneChange.remove(&kFishRvReset);
  // Removing before adding leaves a single handler however many signs are created. The lambda
  // captures no sign, so it stays valid after they are destroyed.
  LevelLoad::OnSceneChange.add(&kFishRvReset, [] { offeredTanks().clear(); });
}

void FishRV::onStart() {
  if (SceneObject* g = Graphic.get()) g->setActive(false);
  if (PlayerLink::FishingLevel() >= Minlevel) {
    invoke(&FishRV::Respawn, RespawnDurationRange.x);
    return;
  }
  if (PlayerController* p = PlayerController::Instance()) {
    p->OnFishingLevelIncrease.add(this, &FishRV::onLevel);
    // Remembers that onDestroy still has to unsubscribe; onLevel clears it once the level is
    // reached.
    levelListening_ = true;
  }
}

void FishRV::onDestroy() {
  if (levelListening_)
    if (PlayerController* p = PlayerController::Instance())
      p->OnFishingLevelIncrease.remove(this, &FishRV::onLevel);
  if (Aquarium* a = Target()) forgetOffered(a);
  enter_ = {};
  exit_ = {};
}

void FishRV::onLevel(int level) {
  if (level < Minlevel) return;
  if (PlayerController* p = PlayerController::Instance())
    p->OnFishingLevelIncrease.remove(this, &FishRV::onLevel);
  levelListening_ = false;
  invoke(&FishRV::Respawn, RespawnDurationRange.x);
}

void FishRV::Respawn() {
  // Frees the tank of a running offer first, or it would stay in the shared list and be skipped
  // below.
  if (Offered()) withdraw();
  // The count comes before the tank because the search needs it: a tank qualifies only with room
  // for the whole bonus. With the default range 3 to 6 it is 3, 4 or 5.
  count_ = Random::range(CountRange.x, CountRange.y);
  std::vector<Aquarium*> room;
  if (Aquarium::Aquariums)
    for (const Ref<Aquarium>& r : *Aquarium::Aquariums)
      if (Aquarium* a = r.get();
          a && a->object().activeInHierarchy() && a->FreeSpace() >= count_ && !isOffered(a))
        room.push_back(a);
  if (room.empty()) {
    if (SceneObject* g = Graphic.get()) g->setActive(false);
    // With the default of 30 the next look is 15 seconds away; the floor of 0.5 keeps a tiny
    // setting from retrying almost constantly.
    invoke(&FishRV::Respawn, std::max(0.5f, RespawnDurationRange.x * 0.5f));
    return;
  }
  Aquarium* tank = room[static_cast<size_t>(Random::range(0, static_cast<int>(room.size())))];
  // Six metres in front of the tank, turned a few degrees so the sign does not always stand square.
  const float turn = static_cast<float>(Random::range(-kTurnDegrees, kTurnDegrees)) * 3.14159265f / 180;
  const Vec3 v(std::sin(turn), 0, std::cos(turn));
  const Vec3 at = tank->object().position();
  // The offset runs along the world axes and the sign keeps its own height. With no turn it stands
  // 6 lower in z; at -5 degrees it is about 5.98 lower in z and 0.52 higher in x.
  object().setPosition(Vec3(at.x - kDistance * v.x, object().position().y, at.z - kDistance * v.z));
  target_ = static_cast<Component*>(tank);
  offeredTanks().emplace_back(tank);
  if (SceneObject* g = Graphic.get()) g->setActive(true);
  showFish();
  if (WorldLabel* t = Num_txt.get()) t->setText("x" + std::to_string(count_));
  invoke(&FishRV::Refresh, RefreshTimer);
}

void FishRV::showFish() {
  hideFish();  // one still fish at a time: the last offer's goes
  Aquarium* tank = Target();
  ItemTypeData* table = ItemTypeData::For(ItemData);
  const Template* tpl = table && tank ? table->GetTemplate(tank->FishType) : nullptr;
  SceneObject* holder = FishHolder.get();
  if (!tpl || !holder) return;
  // The last shown fish comes back when the kind is the same (an offer moves on every few seconds
  // and mostly names a tank of a kind shown before); a new kind replaces it.
  SceneObject* o = shownTemplate_ == tpl ? shownFish_.get() : nullptr;
  if (o && o->parent() == holder) {
    o->setPositionAndRotation(holder->position(), Quat(1, 0, 0, 0));
    o->setActive(true);
  } else {
    clearFish();
    o = world().instantiate(*tpl, holder, holder->position(), Quat(1, 0, 0, 0));
    if (!o) return;
    shownFish_ = o;
    shownTemplate_ = tpl;
  }
  // The shown fish is only a display: it belongs to no tank, does not swim and has its collider
  // off. This is applied to a reused fish as well as a new one.
  if (Fish* f = o->getComponent<Fish>()) {
    f->SetTank(nullptr);
    f->SetCanMove(false);
    f->ActivateCol(false);
    f->SetToIdle();
  }
}

void FishRV::hideFish() {
  if (SceneObject* o = shownFish_.get()) o->setActive(false);
}

void FishRV::clearFish() {
  if (SceneObject* o = shownFish_.get()) world().destroy(o);
  // Both are cleared together, so showFish cannot match a template whose fish is gone.
  shownFish_.reset();
  shownTemplate_ = nullptr;
}

void FishRV::withdraw() {
  if (ADWatchRequest* popup = ADWatchRequest::Instance(false); popup && inside_)
    popup->ForceDeactive(EventName);
  // The target must be read before target_ is reset, as it names the list entry to remove.
  if (Aquarium* a = Target()) forgetOffered(a);
  target_.reset();
  hideFish();
  if (SceneObject* g = Graphic.get()) g->setActive(false);
}

void FishRV::Refresh() {
  // The player is watching this offer's advert: it moves on once the advert has answered.
  if (ADWatchRequest* popup = ADWatchRequest::Instance(false);
      inside_ && popup && popup->IsEventName(EventName) && popup->IsWaitingForAdvert()) {
    // Looks again every second; if the advert succeeds meanwhile, onResult cancels this pending
    // call.
    invoke(&FishRV::Refresh, 1);
    return;
  }
  withdraw();
  invoke(&FishRV::Respawn, kHiddenAfter);
}

void FishRV::onEnter(Collider& other) {
  // Only the player: a worker passing by must not open the player's offer.
  if (!Offered() || !PlayerLink::IsBody(other.object())) return;
  ADWatchRequest* popup = ADWatchRequest::Instance(false);
  Aquarium* tank = Target();
  if (!popup || !tank) return;
  inside_ = true;
  popup->SetPosition(object().position());
  popup->SetColor(Color{});
  // Fallback icon and default tint, kept when there is no item table or the kind has no icon of
  // its own.
  std::string icon = "fish";
  Color tint{};
  if (ItemTypeData* table = ItemTypeData::For(ItemData)) {
    const ItemIcon& i = table->GetIcon(tank->FishType);
    if (!i.base.empty()) icon = i.base;
    if (i.body) tint = *i.body;
  }
  popup->SetIcon(icon, tint);
  popup->SetText("x" + std::to_string(count_) + " " + ShowCasePanel::DisplayName(tank->FishType), "");
  // The popup may answer after this sign is destroyed; the handle then gives null and the answer
  // is dropped.
  Ref<FishRV> self(this);
  popup->Activate(
      true, EventName, RequiredGem,
      [self](bool ok) {
        if (FishRV* f = self.get()) f->onResult(ok);
      },
      false);
}

void FishRV::onExit(Collider& other) {
  if (!inside_ || !PlayerLink::IsBody(other.object())) return;
  inside_ = false;
  if (ADWatchRequest* popup = ADWatchRequest::Instance(false);
      popup && popup->IsEventName(EventName) && !popup->IsWaitingForAdvert())
    popup->Activate(false, "", 0, nullptr, true);
}

void FishRV::onResult(bool Succes) {
  // A refusal changes nothing: the sign stays up and the Refresh already scheduled moves it on.
  if (!Succes) return;
  // Tank and count are copied first because withdraw clears the target.
  Aquarium* tank = Target();
  const int n = count_;
  cancelInvoke(&FishRV::Refresh);
  cancelInvoke(&FishRV::Respawn);
  withdraw();
  if (tank) tank->SpawnADFish(n);
  // The max guards a range entered the wrong way round: x 30 with y 20 gives 30 for both ends.
  invoke(&FishRV::Respawn,
         Random::range(RespawnDurationRange.x, std::max(RespawnDurationRange.x, RespawnDurationRange.y)));
}

}  // namespace tp
