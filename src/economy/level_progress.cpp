/*
 * Polls the open cash areas on a timer and fills the bar with the largest paid share among those
 * that target an aquarium.
 */
#include "economy/level_progress.h"

#include <algorithm>

#include "economy/cash_area.h"
#include "fish/aquarium.h"
#include "platform/scene/world.h"

namespace tp {

float LevelProgress::Progress() {
  world().findComponents<CashArea>(areas_);  // open areas only: a finished one switches itself off
  float best = 0;
  for (const CashArea* a : areas_) {
    // Skipping prices of zero or less also keeps the division below valid.
    if (!a->enabled() || a->IsClosed() || a->CashAmount <= 0) continue;
    if (!dynamic_cast<const Aquarium*>(a->Target.get())) continue;
    // A price of 200 with 50 still to pay gives 1 - 50/200 = 0.75.
    const float paid =
        1.0f - static_cast<float>(std::max(a->GetCurrentAmount(), 0)) / static_cast<float>(a->CashAmount);
    best = std::max(best, std::clamp(paid, 0.0f, 1.0f));
  }
  return best;
}

void LevelProgress::Refresh() {
  if (Image* bar = Fill.get()) bar->setFillAmount(Progress());
}

void LevelProgress::onStart() {
  invokeRepeating(&LevelProgress::Refresh, 0, RefreshPeriod);
}

}  // namespace tp
