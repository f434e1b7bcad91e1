/*
 * Fills a TypeRegistry with the component types of the economy module, each under a text name
 * equal to its class name. The modules it builds on are registered first, then this module's own
 * types in one flat list. Nothing is created or run here. A new component of this module needs its
 * header included above, because add takes the complete class, and one line in the list.
 */
#include "economy/economy_module.h"

#include "core/core_module.h"
#include "economy/ad_area.h"
#include "economy/ad_watch_request.h"
#include "economy/brief_case.h"
#include "economy/cash.h"
#include "economy/cash_area.h"
#include "economy/cash_area_ab_test.h"
#include "economy/cash_area_activator.h"
#include "economy/cash_area_tutorial.h"
#include "economy/cash_stack.h"
#include "economy/cash_stack_tutorial.h"
#include "economy/chest.h"
#include "economy/currency_manager.h"
#include "economy/factory.h"
#include "economy/fish_gatherer.h"
#include "economy/fish_rv.h"
#include "economy/golden_fish.h"
#include "economy/idle_reward_screen.h"
#include "economy/level_progress.h"
#include "economy/menu_btn_kinds.h"
#include "economy/money_pop_up.h"
#include "economy/pace_label.h"
#include "economy/resource_panel.h"
#include "economy/road_block.h"
#include "economy/segment.h"
#include "economy/segments_ab_test.h"
#include "economy/shop_button_player.h"
#include "economy/shop_button_values.h"
#include "economy/shop_panel.h"
#include "economy/shop_station.h"
#include "economy/show_case_panel.h"
#include "economy/storage.h"
#include "economy/tong_rv.h"
#include "economy/unlock_group.h"
#include "fish/fish_module.h"
#include "platform/anim/anim_module.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_module.h"
#include "ui/game_ui_module.h"

namespace tp {

void registerEconomyTypes(TypeRegistry& r) {
  // These five calls bring in the types that economy components build on, so a caller needs only
  // this one function. There is no guard against a second call here: every line runs again, so
  // being idempotent rests on the registry and on the functions called.
  registerCoreTypes(r);
  registerUiTypes(r);
  registerAnimTypes(r);
  registerGameUiTypes(r);  // the HUD widgets the money displays are made of
  registerFishTypes(r);    // the golden fish is a fish, the storages hold fish
  r.add<CurrencyManager>("CurrencyManager");
  r.add<ResourcePanel>("ResourcePanel");
  r.add<PaceLabel>("PaceLabel");
  r.add<LevelProgress>("LevelProgress");
  r.add<UnlockGroup>("UnlockGroup");
  r.add<MoneyPopUp>("MoneyPopUp");
  r.add<Cash>("Cash");
  r.add<CashStack>("CashStack");
  r.add<CashStack_Tutorial>("CashStack_Tutorial");
  r.add<CashArea>("CashArea");
  r.add<CashArea_Tutorial>("CashArea_Tutorial");
  r.add<CashAreaABTest>("CashAreaABTest");
  r.add<CashAreaActivator>("CashAreaActivator");
  r.add<CashAreaActivator_Event>("CashAreaActivator_Event");
  r.add<ShopButton_Capacity>("ShopButton_Capacity");
  r.add<ShopButton_Speed>("ShopButton_Speed");
  r.add<ShopButton_Dive>("ShopButton_Dive");
  // FishGatherer reads the static FishPerHour of this type, so the net's pace follows this
  // upgrade: 120 an hour means one fish every 30 seconds.
  r.add<ShopButton_NetSpeed>("ShopButton_NetSpeed");
  r.add<ShopButton_NSCapacity>("ShopButton_NSCapacity");
  r.add<ShopButton_WSCapacity>("ShopButton_WSCapacity");
  r.add<ShopButton_WCapcity>("ShopButton_WCapcity");
  r.add<ShopButton_WSpeed>("ShopButton_WSpeed");
  r.add<ShopButton_VIPChance>("ShopButton_VIPChance");
  r.add<ShopButton_VIPTip>("ShopButton_VIPTip");
  r.add<ShopButton_ShipSpeed>("ShopButton_ShipSpeed");
  r.add<ShopButton_ShipCatch>("ShopButton_ShipCatch");
  r.add<ShopPanel>("ShopPanel");
  r.add<IdleRewardScreen>("IdleRewardScreen");
  r.add<ShowCasePanel>("ShowCasePanel");
  r.add<ShopStation>("ShopStation");
  r.add<ADWatchRequest>("ADWatchRequest");
  r.add<ADArea>("ADArea");
  r.add<Tong_RV>("Tong_RV");
  r.add<BriefCase>("BriefCase");
  r.add<Chest>("Chest");
  // FishRV shows its offer through the ADWatchRequest instance and does nothing on entry when
  // there is none, so a scene with this sign needs both types.
  r.add<FishRV>("FishRV");
  r.add<MenuBtn_Bike>("MenuBtn_Bike");
  r.add<MenuBtn_DoubleIncome>("MenuBtn_DoubleIncome");
  r.add<MenuBtn_Frenzy>("MenuBtn_Frenzy");
  r.add<Storage>("Storage");
  r.add<GoldenFish>("GoldenFish");
  r.add<FishGatherer>("FishGatherer");
  r.add<Segment>("Segment");
  r.add<SegmentsABTest>("SegmentsABTest");
  r.add<RoadBlock>("RoadBlock");
  // Factory::describe adds the building part itself through describeBuilding, so this entry covers
  // it.
  r.add<Factory>("Factory");
}

}  // namespace tp
