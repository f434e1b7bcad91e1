#pragma once
// What the autopilot reads of the upgrade shop: stations in the world worth walking onto (their
// panel has an upgrade the player can pay for on a tab already shown), and an open panel as a
// finger sees it — where its cheapest affordable buy button is, which tab to tap first when that
// button sits on another tab, and where its close button is. Upgrades of the ship count only while
// the player could board it (autopilot_sea::boardable): with no way to pay for a boarding they buy
// nothing it uses, and the cash goes to the next tank. Read only, like autopilot_world.h.

#include <string>
#include <vector>

#include "app/autopilot_world.h"
#include "platform/scene/math.h"

namespace tp {
class SceneObject;
}

namespace tp {

namespace autopilot_shop {

/// The nearest shown station whose panel offers an affordable upgrade (amount = its price);
/// invalid when none. `stepOff` is set when the player stands on it with its ring empty after a
/// panel closed: the ring only fills again once the player has left it.
PlanTarget stationWithAffordableUpgrade(int cash, const Vec3& player, bool& stepOff);

/// The cheapest upgrade a shown station offers on a shown tab, whatever the cash; -1 when none.
int cheapestUpgrade();

/// An open upgrade panel as the finger sees it, in screen pixels (origin bottom-left).
struct PanelView {
  bool up = false;      ///< a panel is on screen (also while it opens or closes): it takes the touches
  bool open = false;    ///< a panel is up and has finished opening
  bool tapBuy = false;  ///< `tapAt` is a buy button (else a tab, or the close button)
  bool tapTab = false;  ///< `tapAt` is the tab that holds the button to buy
  Vec2 tapAt{0};        ///< where to tap next
  std::string name;     ///< the upgrade to buy ("PlayerCapacity"), for the progress line
  int price = 0;
};
PanelView openPanel(int cash);
/// The centre of a HUD object in screen pixels (origin bottom-left); zero without a RectTransform.
Vec2 centreOf(const SceneObject& o);

/// One upgrade as the balance run follows it.
struct UpgradeView {
  std::string name;  ///< its analytics name
  std::string key;   ///< its save key
  int level = 0;
  int maxLevel = 0;  ///< number of levels (Costs length)
  int price = 0;     ///< price of the level just reached (Costs[level])
};
void upgrades(std::vector<UpgradeView>& out);

}  // namespace autopilot_shop
}  // namespace tp
