// Storage. Handing to the player: the routine settles at its start how many fish it gives (all of
// them when the oldest is consumable, else as many as the bag has room for) and checks again before
// each fish, so a fish never leaves the tank for a bag that cannot take it. Pouring from a worker:
// kind by kind in the order the worker lists them, each up to the space left.
#include "economy/storage.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <iterator>

#include <fmt/format.h>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "core/item_type_data.h"
#include "core/level_load.h"
#include "economy/golden_fish.h"
#include "economy/shop_button_values.h"
#include "fish/fish.h"
#include "fish/fish_spawner.h"
#include "fish/tank_calculator.h"
#include "items/carrier.h"
#include "platform/physics/trigger_zone.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "platform/time/random.h"
#include "ui/setting.h"
#include "ui/text_panel.h"

namespace tp {

namespace {

constexpr const char* kStorageCarrierTag = "Carrier";

void addCount(std::vector<std::pair<int, int>>& counts, int number, int n) {
  if (n <= 0) return;
  auto it = std::ranges::find_if(counts, [number](const auto& p) { return p.first == number; });
  if (it == counts.end())
    counts.emplace_back(number, n);
  else
    it->second += n;
}

int countOf(const std::vector<std::pair<int, int>>& counts, int number) {
  auto it = std::ranges::find_if(counts, [number](const auto& p) { return p.first == number; });
  return it == counts.end() ? 0 : it->second;
}

// Takes one off `number`'s count; false when it had none.
bool takeCount(std::vector<std::pair<int, int>>& counts, int number) {
  auto it = std::ranges::find_if(counts, [number](const auto& p) { return p.first == number; });
  if (it == counts.end()) return false;
  if (--it->second <= 0) counts.erase(it);
  return true;
}

int sumOf(const std::vector<std::pair<int, int>>& counts) {
  int n = 0;
  for (const auto& p : counts) n += p.second;
  return n;
}

}  // namespace

const std::vector<std::pair<std::string, StorageType>>& EnumNames<StorageType>::entries() {
  static const std::vector<std::pair<std::string, StorageType>> e{{"Worker", StorageType::Worker},
                                                                  {"Net", StorageType::Net}};
  return e;
}

// ---- the saved record ----

// Written as the JSON writer would write it (integers only, no spaces), in one string: every
// storage saves its record every ten seconds.
std::string StorageRecord::toJson() const {
  std::string out;
  out.reserve(28 + counts.size() * 12);
  auto list = [&out, this](bool keys) {
    out += '[';
    for (size_t i = 0; i < counts.size(); ++i) {
      if (i) out += ',';
      fmt::format_to(std::back_inserter(out), "{}", keys ? counts[i].first : counts[i].second);
    }
    out += ']';
  };
  out += R"({"m_keys":)";
  list(true);
  out += R"(,"m_values":)";
  list(false);
  out += '}';
  return out;
}

std::optional<StorageRecord> StorageRecord::fromJson(const std::string& text, std::string* why) {
  auto fail = [why](std::string msg) -> std::optional<StorageRecord> {
    if (why) *why = std::move(msg);
    return std::nullopt;
  };
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  const auto keys = j.find("m_keys");
  const auto values = j.find("m_values");
  if (keys == j.end() || !keys->is_array()) return fail("\"m_keys\" is missing or not an array");
  if (values == j.end() || !values->is_array()) return fail("\"m_values\" is missing or not an array");
  if (keys->size() != values->size() && why)
    *why = "\"m_keys\" and \"m_values\" differ in length; the pairs of the shorter are read";
  StorageRecord r;
  const size_t n = std::min(keys->size(), values->size());
  for (size_t i = 0; i < n; ++i) {
    const nlohmann::json& k = (*keys)[i];
    const nlohmann::json& v = (*values)[i];
    if (!k.is_number_integer() || !v.is_number_integer()) return fail("an entry is not an integer");
    const int64_t count = v.get<int64_t>();
    const int64_t number = k.get<int64_t>();
    if (count <= 0 || number < INT32_MIN || number > INT32_MAX) continue;
    addCount(r.counts, static_cast<int>(number), static_cast<int>(std::min<int64_t>(count, INT32_MAX / 2)));
  }
  return r;
}

int StorageRecord::total() const {
  return sumOf(counts);
}

// ---- lifecycle ----

ItemTypeData* Storage::table() const {
  if (ItemTypeData* t = ItemTypeData::For(Data)) return t;
  return ItemTypeData::Shared();
}

std::string Storage::SaveKey() const {
  return LevelLoad::WorldKey + object().guid();
}

int Storage::UpgradeCapacity(StorageType type) {
  return type == StorageType::Net ? ShopButton_NSCapacity::Capacity : ShopButton_WSCapacity::Capacity;
}

void Storage::onCreate() {
  save_ = LevelLoad::OnSaveData.subscribe(this, &Storage::SaveData);
  if (object().guid().size() != 36)
    spdlog::error(
        "Storage \"{}\": its object has no 36-character \"guid\", so its content shares the save key "
        "\"{}\" with other objects; give the object a unique \"guid\" in the scene file",
        object().name(), SaveKey());
}

void Storage::onStart() {
  if (!Tank) Tank = object().getComponentInChildren<TankCalculator>(true);
  if (!Spawner) Spawner = object().getComponent<FishSpawner>();
  if (Spawner && !Spawner->TargetTank) Spawner->TargetTank = Tank;
  if (!Zone) Zone = object().getComponentInChildren<TriggerZone>(true);
  if (TriggerZone* zone = Zone.get()) {
    zone_ = zone->OnEnter.subscribe(this, &Storage::zoneEnter);
    stay_ = zone->OnStay.subscribe(this, &Storage::zoneStay);
  } else {
    spdlog::error(
        "Storage \"{}\": no zone; nobody can take fish out or pour them in. Add a child with a "
        "trigger collider and a TriggerZone, or set Zone",
        object().name());
  }

  StorageMax = UpgradeCapacity(Type);
  if (Type == StorageType::Net)
    capacity_ = ShopButton_NSCapacity::OnCapacityIncrease.subscribe(this, &Storage::SetStorageMax);
  else
    capacity_ = ShopButton_WSCapacity::OnCapacityIncrease.subscribe(this, &Storage::SetStorageMax);

  started_ = true;
  const std::string key = SaveKey();
  if (Prefs::hasKey(key)) {
    std::string why;
    const std::string text = Prefs::getString(key);
    if (std::optional<StorageRecord> r = StorageRecord::fromJson(text, &why)) {
      if (!why.empty()) spdlog::warn("Storage \"{}\": saved content \"{}\": {}", object().name(), key, why);
      load(*r);
    } else {
      spdlog::error("Storage \"{}\": saved content \"{}\" cannot be read ({}); the storage starts empty",
                    object().name(), key, why);
    }
  }
  UpdateTextPanel();
}

void Storage::load(const StorageRecord& record) {
  for (const auto& [number, count] : record.counts) parkNumber(number, count);
  showParked();
}

void Storage::onEnable() {
  if (!started_ || parked_.empty()) return;
  showParked();
  UpdateTextPanel();
}

void Storage::onDisable() {
  if (!started_) return;
  // The pool takes the fish back with the object; the storage keeps their kinds, in order.
  std::vector<std::pair<int, int>> held;
  for (const Ref<Fish>& f : CurrentFishs)
    if (const Fish* fish = f.get()) addCount(held, static_cast<int>(fish->Type), 1);
  for (const auto& p : parked_) addCount(held, p.first, p.second);
  parked_ = std::move(held);
  CurrentFishs.clear();
}

void Storage::onDestroy() {
  save_.reset();
  zone_.reset();
  stay_.reset();
  capacity_.reset();
}

// ---- content ----

void Storage::parkNumber(int number, int count) {
  addCount(parked_, number, count);
}

void Storage::park(ItemType kind, int count) {
  parkNumber(static_cast<int>(kind), count);
}

// Makes the parked fish that can be shown, oldest kind first, up to kMaxShown in the tank.
void Storage::showParked() {
  std::vector<std::pair<int, int>> left;
  bool warned = false;
  for (const auto& [number, count] : parked_) {
    int shown = 0;
    const std::optional<ItemType> kind = itemTypeFromNumber(number);
    while (kind && shown < count && static_cast<int>(CurrentFishs.size()) < kMaxShown) {
      Fish* fish = make(*kind);
      if (!fish) break;
      AddFish(*fish);
      ++shown;
    }
    if (shown < count) {
      addCount(left, number, count - shown);
      if (!warned && static_cast<int>(CurrentFishs.size()) < kMaxShown) {
        warned = true;
        spdlog::error(
            "Storage \"{}\": {} saved fish of kind {} cannot be made (no fish template for it in the "
            "item table); they stay in the saved content",
            object().name(), count - shown, number);
      }
    }
  }
  parked_ = std::move(left);
}

Fish* Storage::make(ItemType kind) {
  ItemTypeData* data = table();
  const Template* tpl = data ? data->GetTemplate(kind) : nullptr;
  FishSpawner* spawner = Spawner.get();
  if (!tpl || !spawner) return nullptr;
  return spawner->Spawn(tpl, false);
}

void Storage::AddFish(Fish& fish) {
  fish.SetTank(Tank.get());
  fish.ActivateCol(false);
  CurrentFishs.emplace_back(&fish);
  UpdateTextPanel();
}

bool Storage::HasFish() const {
  return std::ranges::any_of(CurrentFishs, [](const Ref<Fish>& f) { return static_cast<bool>(f); });
}

Fish* Storage::GetFish() {
  assert(HasFish() && "GetFish is asked only of a storage that HasFish()");
  Fish* fish = nullptr;
  // A fish switched off behind the storage's back (its pool took it) is dropped from the books.
  while (!fish && !CurrentFishs.empty()) {
    fish = CurrentFishs.front().get();
    CurrentFishs.erase(CurrentFishs.begin());
  }
  // A tank held at kMaxShown makes room for a waiting fish of the record.
  if (!parked_.empty()) showParked();
  UpdateTextPanel();
  return fish;
}

int Storage::FishCount() const {
  int n = sumOf(parked_);
  for (const Ref<Fish>& f : CurrentFishs)
    if (f) ++n;
  return n;
}

int Storage::CountOf(ItemType kind) const {
  int n = countOf(parked_, static_cast<int>(kind));
  for (const Ref<Fish>& f : CurrentFishs)
    if (f && f->Type == kind) ++n;
  return n;
}

Vec3 Storage::GetStandPos() const {
  if (StandPos.empty()) return object().position();
  const int i = Random::range(0, static_cast<int>(StandPos.size()));
  return object().position() + StandPos[static_cast<size_t>(i)];
}

void Storage::SetStorageMax(int Amount) {
  StorageMax = std::max(0, Amount);
  UpdateTextPanel();
}

void Storage::UpdateTextPanel() {
  if (TextPanel* panel = textPanel.get()) panel->SetNum(FishCount(), StorageMax);
}

StorageRecord Storage::Record() const {
  StorageRecord r;
  for (const Ref<Fish>& f : CurrentFishs)
    if (const Fish* fish = f.get()) addCount(r.counts, static_cast<int>(fish->Type), 1);
  for (const auto& [number, count] : handed_) addCount(r.counts, number, count);
  for (const auto& [number, count] : parked_) addCount(r.counts, number, count);
  return r;
}

void Storage::SaveData() {
  Prefs::setString(SaveKey(), Record().toJson());
}

void Storage::credited(ItemType kind) {
  takeCount(handed_, static_cast<int>(kind));
}

// ---- the zone ----

void Storage::zoneEnter(Collider& other) {
  if (other.object().tag() != kStorageCarrierTag) return;
  Carrier* carrier = other.object().getComponentInParent<Carrier>();
  if (!carrier) return;
  if (carrier->IsPlayer()) {
    if (HasFish() && !Giving()) CurrentGive = startRoutine(give(*carrier));
    return;
  }
  if (CollectWorker && !IsFilled() && !Collecting()) {
    CurrentContainer = carrier;
    CurrentCollect = startRoutine(collect());
  }
}

void Storage::zoneStay(Collider& other) {
  // A worker that came in while another was pouring, or that napped here with its load while the
  // storage was full, pours as soon as there is room: otherwise it would stand here for good.
  if (!CollectWorker || Collecting() || IsFilled() || other.object().tag() != kStorageCarrierTag) return;
  Carrier* carrier = other.object().getComponentInParent<Carrier>();
  if (!carrier || carrier->IsPlayer() || carrier->InventoryItems <= 0) return;
  CurrentContainer = carrier;
  CurrentCollect = startRoutine(collect());
}

TimedRoutine Storage::give(Carrier& player) {
  Ref<Carrier> to(&player);
  const Fish* oldest = nullptr;
  for (const Ref<Fish>& f : CurrentFishs)
    if ((oldest = f.get())) break;
  const int held = static_cast<int>(CurrentFishs.size());
  const int n = oldest && oldest->IsConsumable ? held : std::min(held, player.FreeSpace());
  for (int i = 0; i < n; ++i) {
    Carrier* carrier = to.get();
    if (!carrier || !HasFish()) break;
    Fish* fish = GetFish();
    if (!fish) break;
    if (!fish->IsConsumable && !carrier->HasStoreSpace()) {
      // The bag filled up meanwhile: the fish stays, first in line.
      CurrentFishs.insert(CurrentFishs.begin(), Ref<Fish>(fish));
      UpdateTextPanel();
      break;
    }
    if (auto* golden = dynamic_cast<GoldenFish*>(fish)) {
      // Counted here until its cash lands (a save meanwhile keeps it in the storage).
      const ItemType kind = golden->Type;
      addCount(handed_, static_cast<int>(kind), 1);
      golden->OnCredited = [self = Ref<Storage>(this), kind] {
        if (Storage* s = self.get()) s->credited(kind);
      };
    }
    if (!carrier->PickItem(fish)) {
      if (auto* golden = dynamic_cast<GoldenFish*>(fish)) {
        golden->OnCredited = nullptr;
        takeCount(handed_, static_cast<int>(golden->Type));
      }
      CurrentFishs.insert(CurrentFishs.begin(), Ref<Fish>(fish));
      UpdateTextPanel();
      break;
    }
    co_await seconds(DepleteRate);
  }
  CurrentGive = {};
}

TimedRoutine Storage::collect() {
  Carrier* first = CurrentContainer.get();
  // the kinds it brings, kept in the routine's own frame: a pour allocates nothing
  std::array<ItemType, kItemTypeCount> kinds{};
  const int kindCount = first ? first->ContainingTypes(kinds) : 0;
  for (int k = 0; k < kindCount; ++k) {
    const ItemType kind = kinds[static_cast<size_t>(k)];
    Carrier* carrier = CurrentContainer.get();
    if (!carrier) break;
    const int n = std::min(Space(), carrier->ItemCount(kind));
    for (int i = 0; i < n && Space() > 0; ++i) {
      carrier = CurrentContainer.get();
      Ref<Item> taken;
      if (!carrier || !carrier->GetItems(kind, taken)) break;
      Setting::Vibrate(kCollectVibrationMs);
      // A carrier without a pack hands over the count alone: the storage makes the fish where the
      // carrier stands.
      Fish* fish = dynamic_cast<Fish*>(taken.get());
      if (!fish) {
        if (Item* other = taken.get()) other->Deactive();
        fish = make(kind);
        if (fish) fish->object().setPosition(carrier->BasePos());
      }
      if (!fish) {
        park(kind, 1);  // no template to show it: it is still held
        UpdateTextPanel();
        continue;
      }
      AddFish(*fish);
      sendFlying(*fish);
      co_await seconds(DepleteRate);
    }
  }
  CurrentCollect = {};
  CurrentContainer = {};
}

void Storage::sendFlying(Fish& fish) {
  fish.SetCanMove(false);  // it swims again when it lands
  const Vec3 target = Tank ? Tank->object().position() - object().position() + Tank->GetSpawnPos() : Vec3(0);
  fish.GoTo(
      &object(), target,
      [](Item& landed) {
        if (auto* f = dynamic_cast<Fish*>(&landed)) f->SetCanMove(true);
      },
      kFlightSizeIncrease, kFlightArcHeight, true);
}

}  // namespace tp
