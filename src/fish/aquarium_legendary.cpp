// Aquarium_legendary. The pouring settles nothing up front: for each kind in the legendary order
// it takes as many fish as the carrier held of that kind when the kind's turn came, one every
// DepleteRate, and stops when the carrier leaves the zone. A carrier walking in while a pouring
// runs starts none (two routines would share one carrier and find it empty half-way).
#include "fish/aquarium_legendary.h"

#include <algorithm>
#include <cassert>

#include <spdlog/spdlog.h>

#include "core/item_type_data.h"
#include "core/level_load.h"
#include "fish/collection_book.h"
#include "fish/fish.h"
#include "fish/fish_spawner.h"
#include "items/carrier.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "player/player_controller.h"
#include "ui/camera_focus_manager.h"

namespace tp {

namespace {
int legendaryEventsOwner;  // identifies the scene-change handler that empties the class-wide events
constexpr const char* kLegendaryCarrierTag = "Carrier";
}  // namespace

void Aquarium_legendary::ResetClassWide() {
  OnFishCollect.clear();
  OnFullDeplete.clear();
}

// The list holds raw pointers. They stay valid because a tank takes itself out both when it is
// switched off and when it is destroyed.
int Aquarium_legendary::WatchAllowance() {
  int sum = 0;
  for (const Aquarium_legendary* tank : active_) sum += tank->Allowance();
  return sum;
}

// The tank's own item table wins over the shared one. The result can still be null, so callers
// check it before looking up kinds or templates.
ItemTypeData* Aquarium_legendary::table() const {
  if (ItemTypeData* t = ItemTypeData::For(ItemData)) return t;
  return ItemTypeData::Shared();
}

// The key names world and kind but no tank, so two tanks of one world that take the same kind
// would write the same entry.
std::string Aquarium_legendary::SaveKey(ItemType kind) {
  return LevelLoad::WorldKeyed("Legendary_" + std::string(itemTypeName(kind)));
}

bool Aquarium_legendary::Takes(ItemType kind) const {
  return std::ranges::find(kinds_, kind) != kinds_.end();
}

// Entries whose fish no longer exists are skipped here but still counted by FishCount(), so the
// counts of all kinds can add up to less than FishCount().
int Aquarium_legendary::CountOf(ItemType kind) const {
  return static_cast<int>(std::ranges::count_if(CurrentFishs, [kind](const Ref<Fish>& f) {
    const Fish* fish = f.get();
    return fish && fish->Type == kind;
  }));
}

int Aquarium_legendary::Allowance() const {
  if (WatchPerFish.empty()) return 0;
  // With WatchPerFish {1, 2, 4} two fish give index 2, so 4 watchers; five fish are held to index
  // 2 as well. The empty check above must come first, since size() - 1 would wrap around on an
  // empty list.
  const size_t i = std::min(CurrentFishs.size(), WatchPerFish.size() - 1);
  return std::max(0, WatchPerFish[i]);
}

bool Aquarium_legendary::DropZonePlaying() const {
  const ParticleSystem* ps = DropZone.get();
  return ps && ps->isPlaying();
}

// ---- lifecycle ----

void Aquarium_legendary::onCreate() {
  // The broadcast empties its own list after every change: hooked again by each scene's tanks, once.
  LevelLoad::OnSceneChange.remove(&legendaryEventsOwner);
  // The handler captures no tank, so it can run after the tank that added it is gone.
  LevelLoad::OnSceneChange.add(&legendaryEventsOwner, [] { ResetClassWide(); });
  if (PlayerController* player = PlayerController::Instance())
    inventory_ = player->OnInventoryUpdate.subscribe(this, &Aquarium_legendary::CheckDropPoint);
}

void Aquarium_legendary::onStart() {
  save_ = LevelLoad::OnSaveData.subscribe(this, &Aquarium_legendary::SaveData);
  ItemTypeData* data = table();
  // The table sets the order and Kinds only filters it: a table order of A, B, C with Kinds {C, A}
  // gives A, C. Until this has run Takes() is false for every kind, so inventory reports arriving
  // earlier light nothing.
  kinds_.clear();
  if (data)
    for (ItemType k : data->LegendaryTypes)
      if ((Kinds.empty() || std::ranges::find(Kinds, k) != Kinds.end()) &&
          std::ranges::find(kinds_, k) == kinds_.end())
        kinds_.push_back(k);
  for (ItemType k : Kinds)
    if (!data || !data->IsLegendary(k))
      spdlog::warn(
          "Aquarium_legendary \"{}\": Kinds lists {}, which the item table does not call legendary; "
          "the tank never takes it. Add it to \"legendary\" in assets/data/items.json or drop it from Kinds",
          object().name(), itemTypeName(k));

  if (!Tank) Tank = object().getComponentInChildren<TankCalculator>(true);
  Spawner = object().getComponent<FishSpawner>();
  // A spawner with its own target keeps it. This has to be settled before the saved fish are
  // spawned further down.
  if (Spawner && !Spawner->TargetTank) Spawner->TargetTank = Tank;
  if (!CollectCol) CollectCol = object().getComponentInChildren<TriggerZone>(true);
  if (TriggerZone* zone = CollectCol.get()) {
    enter_ = zone->OnEnter.subscribe(this, &Aquarium_legendary::collectEnter);
    exit_ = zone->OnExit.subscribe(this, &Aquarium_legendary::collectExit);
  } else if (!ShowCollected) {
    spdlog::error(
        "Aquarium_legendary \"{}\": no pouring zone; carriers cannot bring legendary fish. Add a child "
        "with a trigger collider and a TriggerZone, or set CollectCol",
        object().name());
  }
  if (static_cast<int>(WatchPerFish.size()) != MaxCount + 1)
    spdlog::warn(
        "Aquarium_legendary \"{}\": WatchPerFish has {} entries for a MaxCount of {}; it needs MaxCount + 1 "
        "(watchers at 0 ... MaxCount fish). Fish beyond its end count as its last entry",
        object().name(), WatchPerFish.size(), MaxCount);

  CurrentFishs.clear();
  started_ = true;
  // Saved fish go through AddFish like poured ones, so the capacity applies here too: with a
  // MaxCount of 3, two saved fish of the first kind and two of the second end as one and two.
  for (ItemType k : kinds_) spawnKind(k, Prefs::getInt(SaveKey(k), 0));
  if (ShowCollected)
    for (ItemType k : CollectionBook::Load(data))
      if (Takes(k) && CountOf(k) == 0) spawnKind(k, 1);
}

void Aquarium_legendary::spawnKind(ItemType kind, int count) {
  ItemTypeData* data = table();
  const Template* tpl = data ? data->GetTemplate(kind) : nullptr;
  if (count > 0 && (!Spawner || !tpl)) {
    spdlog::error(
        "Aquarium_legendary \"{}\": cannot show its {} {} ({}); they stay saved. Put a FishSpawner beside "
        "the tank and give {} a \"template\" in assets/data/items.json",
        object().name(), count, itemTypeName(kind), Spawner ? "no fish template" : "no FishSpawner",
        itemTypeName(kind));
    // Parking the count keeps it in what SaveData writes, and the next onEnable tries to show the
    // fish again.
    parked_.emplace_back(kind, count);
    return;
  }
  for (int i = 0; i < count; ++i)
    if (Fish* fish = Spawner->Spawn(tpl, false)) AddFish(*fish);
}

void Aquarium_legendary::onEnable() {
  if (std::ranges::find(active_, this) == active_.end()) active_.push_back(this);
  if (!started_) return;
  // The list is swapped out first because spawnKind may append to parked_ when it cannot show a
  // kind, which would invalidate a loop running over parked_ itself.
  std::vector<std::pair<ItemType, int>> back;
  back.swap(parked_);
  for (const auto& [kind, count] : back) spawnKind(kind, count);
}

void Aquarium_legendary::onDisable() {
  if (started_) {
    // Only numbers per kind are kept, so the order of age across kinds is lost: fish held as A, B,
    // A come back as A, A, B. The counting has to precede the clearing below.
    for (ItemType k : kinds_)
      if (int n = CountOf(k); n > 0) parked_.emplace_back(k, n);
    for (Ref<Fish>& f : CurrentFishs)
      if (Fish* fish = f.get()) fish->object().setActive(false);
    CurrentFishs.clear();
  }
  std::erase(active_, this);
  CurrentContainer = {};
}

void Aquarium_legendary::onDestroy() {
  save_.reset();
  enter_.reset();
  exit_.reset();
  inventory_.reset();
  tutorialWait_.reset();
  std::erase(active_, this);
}

// ---- fish in and out ----

void Aquarium_legendary::AddFish(Fish& fish) {
  // Room is made before the new fish is appended, so the newcomer is never the one pushed out.
  if (FishCount() >= MaxCount)
    if (Fish* oldest = GetFish()) oldest->object().setActive(false);
  fish.SetTank(Tank.get());
  fish.ActivateCol(false);
  CurrentFishs.emplace_back(&fish);
  // By now the fish is in the list and its kind is recorded before the event goes out, so a
  // listener reading Allowance() or the collection sees the new state.
  CollectionBook::Record(fish.Type, table());
  OnFishCollect(fish.Type);
}

// The fish is returned still active and no longer listed; what becomes of it is up to the caller.
// AddFish, for one, switches it off.
Fish* Aquarium_legendary::GetFish() {
  Fish* fish = nullptr;
  // A fish its pool took back behind the tank's back is dropped from the books too.
  while (!fish && !CurrentFishs.empty()) {
    fish = CurrentFishs.front().get();
    CurrentFishs.erase(CurrentFishs.begin());
  }
  return fish;
}

void Aquarium_legendary::SaveData() {
  for (ItemType k : kinds_) {
    // Parked fish are added to the swimming ones, so a switched-off tank with none swimming and
    // two parked still saves 2.
    int count = CountOf(k);
    for (const auto& [kind, n] : parked_)
      if (kind == k) count += n;
    // Written also at 0 once the key exists, so fish pushed out stay gone after a restart.
    if (count > 0 || Prefs::hasKey(SaveKey(k))) Prefs::setInt(SaveKey(k), count);
  }
}

// ---- pouring ----

void Aquarium_legendary::CheckDropPoint(ItemType type, int Count) {
  ParticleSystem* ps = DropZone.get();
  // A marker already playing is not restarted, losses (a count of 0 or less) are ignored, and the
  // marker stays dark while a pouring runs.
  if (!ps || ps->isPlaying() || Count <= 0 || Depleting() || !Takes(type)) return;
  ps->play(true);
}

void Aquarium_legendary::collectEnter(Collider& other) {
  if (other.object().tag() != kLegendaryCarrierTag) return;
  Carrier* carrier = other.object().getComponentInParent<Carrier>();
  if (!carrier || Depleting()) return;
  // Must be set before collect() starts, since the routine reads its carrier from here.
  CurrentContainer = carrier;
  if (ParticleSystem* ps = DropZone.get()) ps->stop(true);
  if (inTutorial_) {
    inTutorial_ = false;
    // While this is set collect() ends without raising OnFullDeplete; tutorialPour() raises it
    // later instead. Both flags change before the completion event, so its listeners already see
    // InTutorial() as false.
    tutorialDepletePending_ = true;
    startRoutine(tutorialPour());
    onTutorialComplete_();
  }
  CurrentDeplete = startRoutine(collect());
}

void Aquarium_legendary::collectExit(Collider& other) {
  Carrier* carrier = other.object().getComponentInParent<Carrier>();
  // Another carrier leaving the zone does not disturb the running pouring.
  if (!carrier || carrier != CurrentContainer.get()) return;
  if (Depleting()) stopRoutine(CurrentDeplete);
  // A stopped routine never reaches its own closing lines, so handle and carrier are cleared here.
  // OnFullDeplete is not raised for a pouring cut short this way.
  CurrentDeplete = {};
  CurrentContainer = {};
}

TimedRoutine Aquarium_legendary::tutorialPour() {
  co_await seconds(kTutorialFocusDelay);
  if (CameraFocusManager* cam = CameraFocusManager::Instance()) {
    SceneObject* target = FocusTarget ? FocusTarget.get() : &object();
    cam->SetTemporaryFocus(target, nullptr, kTutorialFocusSeconds, kTutorialFocusAfterPanels);
  }
  // The first wait is subtracted so that the total stays kTutorialDepleteDelay: 0.5 s, then 2.2 s,
  // makes 2.7 s after entry.
  co_await seconds(kTutorialDepleteDelay - kTutorialFocusDelay);
  tutorialDepletePending_ = false;
  OnFullDeplete();
}

TimedRoutine Aquarium_legendary::collect() {
  ItemTypeData* data = table();
  for (ItemType kind : kinds_) {
    Carrier* holder = CurrentContainer.get();
    const int count = holder ? holder->ItemCount(kind) : 0;
    for (int i = 0; i < count; ++i) {
      // Looked up again for every fish, because the carrier may have gone during the wait. The
      // break leaves only this kind; without a carrier the remaining kinds count 0 and the routine
      // runs out.
      Carrier* carrier = CurrentContainer.get();
      Ref<Item> taken;
      if (!carrier || !carrier->GetItems(kind, taken)) break;
      Fish* fish = dynamic_cast<Fish*>(taken.get());
      if (!fish) {
        // A carrier without a pack hands over the count alone: the tank makes the fish where it stands.
        const Template* tpl = data ? data->GetTemplate(kind) : nullptr;
        fish = Spawner && tpl ? Spawner->Spawn(tpl, false) : nullptr;
        // The flight then begins at the carrier, as it would for a fish handed over from a pack.
        if (fish) fish->object().setPosition(carrier->BasePos());
      }
      if (fish) {
        sendFlying(*fish);
        // The fish counts from take-off, not from landing, so the allowance and a save made during
        // its flight already include it.
        AddFish(*fish);
      }
      co_await seconds(DepleteRate);
    }
  }
  // Cleared before the event, so listeners find Depleting() false. A carrier without any legendary
  // fish gets here too, and its empty pouring is announced like a full one.
  CurrentDeplete = {};
  CurrentContainer = {};
  if (!tutorialDepletePending_) OnFullDeplete();
}

void Aquarium_legendary::sendFlying(Fish& fish) {
  fish.SetCanMove(false);  // it swims again when it lands
  Vec3 target(0);
  if (TankCalculator* tank = Tank.get()) {
    Vec3 offset = tank->GetSpawnPos();
    offset.x /= 3;  // the fish land in the middle third of the tank's width
    // The target is relative to this object, which is passed to GoTo with it. If the water lies 2
    // m along x from the object and the spawn offset is 3, the fish heads for x = 2 + 1 = 3.
    target = tank->object().position() - object().position() + offset;
  }
  fish.GoTo(
      &object(), target,
      [](Item& landed) {
        // The fish comes from the argument and nothing is captured, so landing does not depend on
        // the tank's state.
        if (auto* f = dynamic_cast<Fish*>(&landed)) f->SetCanMove(true);
      },
      kFlightSizeIncrease, kFlightArcHeight, true);
}

// ---- tutorial ----

Vec3 Aquarium_legendary::BasePoint() const {
  if (const ParticleSystem* ps = DropZone.get()) return ps->object().position();
  return object().position();
}

bool Aquarium_legendary::playerCarriesLegendary() const {
  const PlayerController* player = PlayerController::Instance();
  if (!player) return false;
  return std::ranges::any_of(kinds_, [player](ItemType k) { return player->ItemCount(k) > 0; });
}

void Aquarium_legendary::OnTutorialTargeted() {
  // A player already carrying a fish might cause no further inventory report, so the step starts
  // at once instead of waiting for one.
  if (playerCarriesLegendary()) {
    startTutorial();
    return;
  }
  if (PlayerController* player = PlayerController::Instance())
    tutorialWait_ = player->OnInventoryUpdate.subscribe(this, &Aquarium_legendary::tutorialInventory);
}

void Aquarium_legendary::tutorialInventory(ItemType type, int Count) {
  if (Count <= 0 || !Takes(type)) return;
  // The wait ends with the first matching catch, so later catches do not start the step again.
  tutorialWait_.reset();
  startTutorial();
}

void Aquarium_legendary::startTutorial() {
  // Set before the event, so listeners see InTutorial() as true. From here on the next carrier
  // whose entry starts a pouring completes the step.
  inTutorial_ = true;
  onTutorialStart_();
}

}  // namespace tp
