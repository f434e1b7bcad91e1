// Aquarium. Pouring: a "Carrier"-tagged body entering CollectCol starts one collect routine (none
// while one runs, none into a full tank). The routine settles how many fish it pours when it starts
// and pours one per DepleteRate; it still stops early if the tank fills up some other way (advert
// fish) or the carrier runs out or goes away, so the tank never takes more than MaxCount by pouring.
// OnFullDeplete runs DepleteRate after the last fish, or at once when nothing was poured.
//
// Every fish flies to a random point of Tank, given relative to the aquarium (its flight's parent):
// the tank's own offset from the aquarium plus the tank's random spawn offset.
#include "fish/aquarium.h"

#include <algorithm>
#include <cassert>
#include <string>

#include <spdlog/spdlog.h>

#include "core/item_type_data.h"
#include "core/level_load.h"
#include "fish/customer_stand_point.h"
#include "fish/fish.h"
#include "fish/fish_spawner.h"
#include "fish/tank_calculator.h"
#include "items/carrier.h"
#include "platform/anim/clip_player.h"
#include "platform/physics/trigger_zone.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"
#include "platform/time/random.h"
#include "platform/ui/image.h"
#include "player/player_controller.h"
#include "services/services.h"
#include "ui/item_icon.h"
#include "ui/setting.h"
#include "ui/ui_manager.h"

namespace tp {

namespace {
int aquariumsOwner;  // identifies the scene-change handler that forgets Aquariums
constexpr const char* kCarrierTag = "Carrier";
}  // namespace

ItemTypeData* Aquarium::table() const {
  if (ItemTypeData* t = ItemTypeData::For(ItemData)) return t;
  return ItemTypeData::Shared();
}

const std::string& Aquarium::SaveKey() const {
  return saveKey_.of({LevelLoad::WorldKey, "Aquarium_", itemTypeName(FishType)});
}

void Aquarium::onStart() {
  PersistantRequest.clear();
  ItemTypeData* data = table();
  FishTemplate = data ? data->GetTemplate(FishType) : nullptr;
  if (!FishTemplate)
    spdlog::error(
        "Aquarium \"{}\": no fish template for {} in the item table; the tank stays empty. "
        "Give {} a \"template\" in assets/data/items.json",
        object().name(), itemTypeName(FishType), itemTypeName(FishType));
  if (Image* icon = Icon.get()) ShowItemIcon(*icon, FishType, data);
  if (Text* name = Name_txt.get()) name->setText(ItemDisplayName(FishType));

  save_ = LevelLoad::OnSaveData.subscribe(this, &Aquarium::SaveData);

  if (!Tank) Tank = object().getComponentInChildren<TankCalculator>(true);
  Spawner = object().getComponent<FishSpawner>();
  if (Spawner && !Spawner->TargetTank) Spawner->TargetTank = Tank;
  if (!CollectCol) CollectCol = object().getComponentInChildren<TriggerZone>(true);
  if (TriggerZone* zone = CollectCol.get()) {
    collect_ = zone->OnEnter.subscribe(this, &Aquarium::collectEnter);
  } else {
    spdlog::error(
        "Aquarium \"{}\": no collection zone; carriers cannot pour fish in. Add a child "
        "with a trigger collider and a TriggerZone, or set CollectCol",
        object().name());
  }
  CurrentFishs.clear();

  // The saved count is restored as it was, even above MaxCount.
  started_ = true;
  spawnSaved(Prefs::getInt(SaveKey(), 0));
}

void Aquarium::spawnSaved(int count) {
  if (count > 0 && !Spawner)
    spdlog::error(
        "Aquarium \"{}\": no FishSpawner on its object; its {} saved fish cannot be shown. "
        "Add a FishSpawner beside the Aquarium",
        object().name(), count);
  int shown = 0;
  for (int i = 0; i < count && Spawner && FishTemplate; ++i)
    if (Fish* fish = Spawner->Spawn(FishTemplate, false)) {
      AddFish(*fish);
      ++shown;
    }
  // Fish that broken content keeps from showing stay in the books, so the next save keeps them.
  parked_ += std::max(0, count - shown);
}

void Aquarium::onEnable() {
  if (!started_ || parked_ == 0) return;
  const int count = parked_;
  parked_ = 0;
  spawnSaved(count);
}

void Aquarium::onDisable() {
  if (!started_ || CurrentFishs.empty()) return;
  parked_ += FishCount();
  syncTally();
  FishInTanks -= tallied_;
  tallied_ = 0;
  CurrentFishs.clear();
  OnEmptied(*this);
}

void Aquarium::onDestroy() {
  save_.reset();
  collect_.reset();
  if (Aquariums) std::erase_if(*Aquariums, [this](const Ref<Aquarium>& a) { return a.get() == this; });
}

// ---- fish in and out ----

void Aquarium::AddFish(Fish& fish) {
  fish.SetTank(Tank.get());
  fish.ActivateCol(false);
  CurrentFishs.emplace_back(&fish);
  if (CurrentFishs.size() == 1) OnFilled(*this);
  syncTally();
  ++tallied_;
  ++FishInTanks;
}

void Aquarium::ResetTally() {
  FishInTanks = 0;
  ++tallyEpoch_;
}

void Aquarium::syncTally() {
  if (epoch_ == tallyEpoch_) return;
  epoch_ = tallyEpoch_;
  tallied_ = 0;  // what it added before the reset is no longer on the tally
}

bool Aquarium::HasFish() const {
  return std::ranges::any_of(CurrentFishs, [](const Ref<Fish>& f) { return static_cast<bool>(f); });
}
int Aquarium::FishCount() const {
  return static_cast<int>(CurrentFishs.size());
}
int Aquarium::FreeSpace() const {
  return MaxCount - FishCount();
}

Fish* Aquarium::GetFish() {
  assert(HasFish() && "GetFish is asked only of a tank that HasFish()");
  Fish* fish = nullptr;
  // A fish switched off behind the tank's back (its pool took it) is dropped from the books too.
  while (!fish && !CurrentFishs.empty()) {
    fish = CurrentFishs.front().get();
    CurrentFishs.erase(CurrentFishs.begin());
    syncTally();
    if (tallied_ > 0) {
      --tallied_;
      --FishInTanks;
    }
  }
  if (CurrentFishs.empty()) OnEmptied(*this);
  return fish;
}

StandPoint Aquarium::GetStandPoint() {
  if (CustomerStandPoint* points = PointManager.get()) return points->GetPoint();
  spdlog::warn(
      "Aquarium \"{}\": no PointManager; buyers stand at the tank itself. Set PointManager "
      "to its CustomerStandPoint",
      object().name());
  return StandPoint(object(), this);
}

void Aquarium::EnqueuePersitant(std::function<void()> callback) {
  PersistantRequest.push_back(std::move(callback));
}

void Aquarium::SaveData() {
  Prefs::setInt(SaveKey(), FishCount() + parked_);
}

// ---- pouring ----

void Aquarium::collectEnter(Collider& other) {
  if (other.object().tag() != kCarrierTag) return;
  Carrier* carrier = other.object().getComponentInParent<Carrier>();
  if (!carrier || FishCount() >= MaxCount || Depleting()) return;
  CurrentContainer = carrier;
  CurrentDeplete = startRoutine(collect(std::min(MaxCount - FishCount(), carrier->ItemCount(FishType))));
}

TimedRoutine Aquarium::collect(int Count) {
  for (int i = 0; i < Count && FishCount() < MaxCount; ++i) {
    Carrier* carrier = CurrentContainer.get();
    Ref<Item> taken;
    if (!carrier || !carrier->GetItems(FishType, taken)) break;
    Setting::Vibrate(kPourVibrationMs);
    // A carrier without a pack hands over the count alone (and a pack's item that is no fish is no
    // use here): the tank makes the fish where the carrier stands.
    Fish* made = dynamic_cast<Fish*>(taken.get());
    if (!made) made = madeAt(carrier->BasePos());
    if (!made) continue;
    Fish& fish = *made;
    AddFish(fish);
    sendFlying(fish);
    co_await seconds(DepleteRate);
  }
  CurrentDeplete = {};
  CurrentContainer = {};
  OnFullDeplete();
}

Fish* Aquarium::madeAt(const Vec3& worldPos) {
  Fish* fish = Spawner && FishTemplate ? Spawner->Spawn(FishTemplate, false) : nullptr;
  if (fish) fish->object().setPosition(worldPos);
  return fish;
}

void Aquarium::sendFlying(Fish& fish) {
  fish.SetCanMove(false);  // it swims again when it lands
  Vec3 target = Tank ? Tank->object().position() - object().position() + Tank->GetSpawnPos() : Vec3(0);
  fish.GoTo(
      &object(), target,
      [self = Ref<Aquarium>(this)](Item& landed) {
        if (Aquarium* a = self.get()) a->OnFishReach(landed);
      },
      kFlightSizeIncrease, kFlightArcHeight, true);
}

void Aquarium::OnFishReach(Item& item) {
  if (auto* fish = dynamic_cast<Fish*>(&item)) fish->SetCanMove(true);
  invoke(&Aquarium::CallFishCollect, 0.0f);  // a delay of 0 runs on the next frame
}

void Aquarium::CallFishCollect() {
  if (PersistantRequest.empty()) return;
  std::function<void()> request = std::move(PersistantRequest.front());
  PersistantRequest.pop_front();
  if (request) request();
}

// ---- advert fish ----

void Aquarium::SpawnADFish(int Count) {
  startRoutine(adFish(Count));
}

TimedRoutine Aquarium::adFish(int Count) {
  co_await seconds(DepleteRate);
  const int n = std::min(Count, FreeSpace());
  for (int i = 0; i < n && Spawner && FishTemplate; ++i) {
    Fish* fish = Spawner->Spawn(FishTemplate, false);
    if (!fish) break;
    fish->object().setPosition(fish->object().position() + Vec3(0, kAdFishLift, 0));
    sendFlying(*fish);
    AddFish(*fish);
    co_await seconds(Random::range(kAdFishGapMin, kAdFishGapMax));
  }
}

// ---- ISpendable ----

void Aquarium::Unlock(bool Active) {
  object().setActive(Active);
  if (!Active) return;
  // A tank is registered once per scene, however often it is told it is unlocked.
  if (Aquariums &&
      std::ranges::any_of(*Aquariums, [this](const Ref<Aquarium>& a) { return a.get() == this; }))
    return;
  OnUnlocked(*this);
  if (!Aquariums) {
    Aquariums.emplace();
    LevelLoad::OnSceneChange.add(&aquariumsOwner, [] { Aquariums.reset(); });
  }
  Aquariums->emplace_back(this);
}

void Aquarium::JustUnlocked() {
  Unlock(true);
  if (UIManager* ui = UIManager::Instance()) ui->OpenShowCasePanel(FishType, 0.6f, &object());
  ItemTypeData* data = table();
  const int kindLevel = data ? data->GetLevel(FishType) : 0;
  Services::analytics().DesignEvent("Aquarium_Open:" + std::to_string(kindLevel), 0.0f);
  PlayerController* player = PlayerController::Instance();
  const int level = player ? player->FishingLevel : 0;
  if (level > 0) Services::analytics().LevelComplete(level);
  Services::analytics().LevelStart(level);
  if (player) player->IncreaseFishingLevel(1);
  startRoutine(openEffects());
}

void Aquarium::Restored() {
  PlayerController* player = PlayerController::Instance();
  ItemTypeData* data = table();
  if (!player || !data) return;
  const int kindLevel = data->GetLevel(FishType);
  const int level = player->FishingLevel;
  if (level >= kindLevel) return;
  spdlog::warn(
      "the {} tank is saved as bought but the fishing level is {}, below the {} buying it gave (a "
      "purchase cut short by a quit in an older version); the level is raised to {}",
      itemTypeName(FishType), level, kindLevel, kindLevel);
  player->IncreaseFishingLevel(kindLevel - level);
}

TimedRoutine Aquarium::openEffects() {
  co_await endOfFrame();
  Open_sfx.PlayClip();
  if (ParticleSystem* ps = UnlockPS.get()) ps->play();
  if (ClipPlayer* anim = UnlockAnim.get()) anim->play();
}

}  // namespace tp
