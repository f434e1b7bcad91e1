#include "economy/economy_module.h"

#include "core/core_module.h"
#include "economy/cash.h"
#include "economy/cash_area.h"
#include "economy/cash_area_ab_test.h"
#include "economy/cash_area_activator.h"
#include "economy/cash_area_tutorial.h"
#include "economy/cash_stack.h"
#include "economy/cash_stack_tutorial.h"
#include "economy/currency_manager.h"
#include "economy/money_pop_up.h"
#include "economy/resource_panel.h"
#include "platform/anim/anim_module.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_module.h"
#include "ui/game_ui_module.h"

namespace tp {

void registerEconomyTypes(TypeRegistry& r) {
  registerCoreTypes(r);
  registerUiTypes(r);
  registerAnimTypes(r);
  registerGameUiTypes(r);  // the HUD widgets the money displays are made of
  r.add<CurrencyManager>("CurrencyManager");
  r.add<ResourcePanel>("ResourcePanel");
  r.add<MoneyPopUp>("MoneyPopUp");
  r.add<Cash>("Cash");
  r.add<CashStack>("CashStack");
  r.add<CashStack_Tutorial>("CashStack_Tutorial");
  r.add<CashArea>("CashArea");
  r.add<CashArea_Tutorial>("CashArea_Tutorial");
  r.add<CashAreaABTest>("CashAreaABTest");
  r.add<CashAreaActivator>("CashAreaActivator");
  r.add<CashAreaActivator_Event>("CashAreaActivator_Event");
}

}  // namespace tp
