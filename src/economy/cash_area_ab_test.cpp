// CashAreaABTest. The remote configuration may finish initialising after the scene has started;
// the tuned prices are applied then, to areas nobody has paid into yet.

#include "economy/cash_area_ab_test.h"

#include <spdlog/spdlog.h>

#include "core/dvr.h"
#include "core/item_type_data.h"
#include "economy/cash_area.h"
#include "fish/aquarium.h"
#include "platform/scene/scene_object.h"
#include "services/services.h"

namespace tp {

int CashAreaABTest::GetAquariumValue(int index) {
  return DVR::AquariumPrice(index);
}

void CashAreaABTest::onCreate() {
  RemoteConfig& config = Services::remoteConfig();
  if (config.IsInitialised()) {
    UpdateValues();
  } else {
    initialised_ = config.OnInitialised.subscribe(this, &CashAreaABTest::UpdateValues);
  }
}

void CashAreaABTest::onDestroy() {
  initialised_.reset();
}

void CashAreaABTest::UpdateValues() {
  initialised_.reset();

  ItemTypeData* table = ItemData ? ItemTypeData::For(ItemData) : ItemTypeData::Shared();
  for (const Ref<CashArea>& ref : TargetAquariums) {
    CashArea* area = ref.get();
    if (!area || area->IsTouched()) continue;
    auto* tank = area->Target ? dynamic_cast<Aquarium*>(area->Target.get()) : nullptr;
    if (!tank) {
      spdlog::error(
          "CashAreaABTest \"{}\": area \"{}\" in TargetAquariums does not unlock an Aquarium, so it "
          "keeps its authored price; remove it from the list or point its Target at the aquarium",
          object().name(), area->object().name());
      continue;
    }
    const int level = table ? table->GetLevel(tank->FishType) : 0;
    area->ForceValue(GetAquariumValue(level));
  }
  // The door's price follows the table too, but — like the aquariums — only while nobody has paid
  // into it: a partly paid door keeps what is left, and a bought door stays bought.
  if (CashArea* door = World2Buy.get(); door && !door->IsTouched())
    door->ForceValue(dvrAsInt(DVR::Values().WORLD_TWO_DOOR));
}

}  // namespace tp
