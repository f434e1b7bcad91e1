/*
 * Sets the segment areas' prices for the current world, at once if the remote config is ready,
 * otherwise when it reports so.
 */
#include "economy/segments_ab_test.h"

#include "core/dvr.h"
#include "core/level_load.h"
#include "services/services.h"

namespace tp {

int SegmentsABTest::GetPrice(int world, int index) {
  return DVR::SegmentPrice(world, index);
}

void SegmentsABTest::onCreate() {
  RemoteConfig& config = Services::remoteConfig();
  if (config.IsInitialised()) {
    UpdateValues();
  } else {
    initialised_ = config.OnInitialised.subscribe(this, &SegmentsABTest::UpdateValues);
  }
}

void SegmentsABTest::onDestroy() {
  initialised_.reset();
}

void SegmentsABTest::UpdateValues() {
  // Ends the subscription, so the prices are applied once.
  initialised_.reset();
  const int world = LevelLoad::CurrentLevel;
  for (size_t i = 0; i < Segments.size(); ++i) {
    CashArea* area = Segments[i].get();
    if (!area || area->IsTouched()) continue;  // a partly paid segment keeps what is left
    // The list position is the price index; an empty or skipped entry still uses up its number.
    area->ForceValue(GetPrice(world, static_cast<int>(i)));
  }
}

}  // namespace tp
