// FishSpawner. checkLevel(Level), for each entry of Datas in order, want = its count at Level:
//  - a kind already introduced: have = its live fish + every waiting replacement (of any kind). Below
//    want, the missing fish are spawned; above it, the oldest fish are switched off until the
//    surplus is gone (or the list is empty).
//  - a kind not yet introduced: introduced with want fish when it is at most three levels above the
//    player's (its level < Level + 4) — the sea shows it locked — or when it is legendary.
#include "fish/fish_spawner.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "core/item_type_data.h"
#include "core/level_load.h"
#include "fish/fish.h"
#include "fish/tank_calculator.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_object.h"
#include "player/player_controller.h"

namespace tp {

namespace {
constexpr int kLevelsShownAhead = 4;
constexpr int kMaxLevel =
    1'000'000;      // far above any authored level  // kinds below the player's level + 4 are in the sea
int spawnersOwner;  // identifies the scene-change handler that forgets Spawners
}  // namespace

int SpawnData::CountAt(int Level) const {
  if (PerLevelCount.empty()) return 0;
  const int last = static_cast<int>(PerLevelCount.size()) - 1;
  return PerLevelCount[std::clamp(Level - 1, 0, last)];
}

ItemTypeData* FishSpawner::table() {
  if (ItemTypeData* t = ItemTypeData::For(ItemData)) return t;
  return ItemTypeData::Shared();
}

void FishSpawner::onCreate() {
  if (!Spawners) {
    Spawners.emplace();
    LevelLoad::OnSceneChange.add(&spawnersOwner, [] { Spawners.reset(); });
  }
  if (!Datas.empty()) Spawners->push_back(this);
  AvailableFish.clear();
  if (!Datas.empty())
    if (PlayerController* player = PlayerController::Instance())
      player->OnFishingLevelIncrease.add(this, &FishSpawner::checkLevel);
}

void FishSpawner::onDestroy() {
  if (Spawners) std::erase(*Spawners, this);
  if (PlayerController* player = PlayerController::Instance())
    player->OnFishingLevelIncrease.remove(this, &FishSpawner::checkLevel);
}

Fish* FishSpawner::Spawn(const Template* tpl, bool Track) {
  TankCalculator* tank = TargetTank.get();
  if (!tank && !warnedNoTank_) {
    warnedNoTank_ = true;
    spdlog::error(
        "FishSpawner on \"{}\": no TargetTank; its fish stay still at the spawner. Set "
        "TargetTank to the TankCalculator of its water",
        object().name());
  }
  // The tank gives a point relative to its own object; placing it in world space keeps it right
  // when the tank sits on another object than the spawner.
  const Vec3 offset = tank ? tank->GetSpawnPos() : Vec3(0);
  Item* item = tpl ? Item::Create(TemplateRef{tpl, tpl->name}, &object(), Vec3(0)) : nullptr;
  if (!item) return nullptr;
  Fish* fish = dynamic_cast<Fish*>(item);
  if (!fish) {
    spdlog::error("FishSpawner on \"{}\": template \"{}\" has no Fish component; it is put back",
                  object().name(), tpl ? tpl->name : "");
    item->Deactive();
    return nullptr;
  }
  fish->object().setPosition((tank ? tank->object().position() : object().position()) + offset);
  // The pick callback may outlive this spawner (a fish carried out of a scene): it checks first.
  if (Respawn)
    fish->OnPick = [self = Ref<FishSpawner>(this)](Item& i) {
      if (FishSpawner* s = self.get()) s->respawn(&i);
    };
  else if (Track)
    fish->OnPick = [self = Ref<FishSpawner>(this)](Item& i) {
      if (FishSpawner* s = self.get()) s->forget(&i);
    };
  fish->SetCanMove(true);
  fish->SetTank(tank);
  if (Track) AvailableFish[fish->Type].push_back(fish);
  return fish;
}

int FishSpawner::MinLevel() {
  int level = std::numeric_limits<int>::max();
  ItemTypeData* t = table();
  for (const SpawnData& d : Datas)
    if (t && !t->IsLegendary(d.Type)) level = std::min(level, t->GetLevel(d.Type));
  return level;
}

void FishSpawner::spawnKind(ItemType type, int count) {
  ItemTypeData* t = table();
  const Template* tpl = t ? t->GetTemplate(type) : nullptr;
  if (!tpl) return;  // the table has already said which template is missing
  for (int i = 0; i < count; ++i) Spawn(tpl, true);
}

void FishSpawner::checkLevel(int Level) {
  if (Level < 1) return;               // no level reached yet: the sea stays empty
  Level = std::min(Level, kMaxLevel);  // so that Level + kLevelsShownAhead never wraps
  ItemTypeData* t = table();
  if (!t) return;
  for (const SpawnData& d : Datas) {
    const int want = d.CountAt(Level);
    auto it = AvailableFish.find(d.Type);
    if (it != AvailableFish.end()) {
      std::vector<Ref<Fish>>& list = it->second;
      std::erase_if(list, [](const Ref<Fish>& f) { return !f; });  // destroyed with their parent
      const int have = static_cast<int>(list.size()) + InRespawnCount;
      if (have < want) {
        spawnKind(d.Type, want - have);
      } else {
        int removed = 0;
        while (removed < have - want && !list.empty()) {
          Fish* fish = list.front().get();
          list.erase(list.begin());
          ++removed;
          fish->OnPick = nullptr;
          fish->Deactive();
        }
      }
    } else if (t->GetLevel(d.Type) < Level + kLevelsShownAhead || t->IsLegendary(d.Type)) {
      AvailableFish[d.Type];
      spawnKind(d.Type, want);
    }
  }
}

void FishSpawner::forget(Item* item) {
  if (!item) return;
  if (auto it = AvailableFish.find(item->Type); it != AvailableFish.end())
    std::erase_if(it->second, [item](const Ref<Fish>& f) { return f.get() == item || !f; });
}

void FishSpawner::respawn(Item* item) {
  if (!item) return;
  const ItemType type = item->Type;
  forget(item);
  ++InRespawnCount;
  startRoutine(respawnAfterDelay(type));
}

TimedRoutine FishSpawner::respawnAfterDelay(ItemType type) {
  co_await seconds(RespawnTimer);
  --InRespawnCount;
  ItemTypeData* t = table();
  const Template* tpl = t ? t->GetTemplate(type) : nullptr;
  // A kind nobody introduced (a tank spawner authored with Respawn on) is replaced but not counted.
  if (tpl) Spawn(tpl, AvailableFish.count(type) > 0);
}

}  // namespace tp
