#pragma once
// Currency: one currency the player owns (Cash, Gem), as authored in the currency manager's list.
// It holds the amount in memory — the only copy the game reads — and its HUD tab; the amount is
// shared by every world, saved under "Currency_" + the type's name (an int row; 64-bit, so a save
// of a 32-bit game loads unchanged). Amounts change only through Add and Spend, reached through
// CurrencyManager; they saturate at 0..MaxMoney, never wrap.

#include <string>

#include "core/item_type.h"
#include "core/money.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "ui/resource_tab.h"

namespace tp {

class Currency {
 public:
  // ---- authored ----
  ItemType Type = ItemType::Cash;  ///< which currency; unique within the manager's list
  int StartAmount = 0;             ///< amount on first run, when nothing is saved; >= 0
  Ref<SceneObject> CollectPoint;   ///< HUD widget collected icons fly to; the tab's icon when unset
  TemplateRef TabTemplate;         ///< Resource_Tab template of the HUD tab
  int TabIndex = 0;                ///< sibling index of the tab among the manager's children

  /// Fired after every change of the amount (and after Spend(0), which refreshes listeners).
  Event<> OnCurrencyUpdate;

  static constexpr const char* BaseKey = "Currency_";

  static void describe(Fields<Currency>& f);

  Money Amount() const { return Amount_; }
  /// "Currency_" followed by the type's name, e.g. "Currency_Cash".
  std::string SaveKey() const;
  Resource_Tab* Tab() const { return liveTab(); }

  bool HasCurrency(Money amount) const { return Amount_ >= amount; }
  /// Credits, held at MaxMoney; a negative credit is refused (logged). The first credit of a
  /// currency without a tab creates it and saves at once.
  void Add(Money AddAmount);
  /// False, changing nothing, when the amount is short or negative. Never creates a tab.
  bool Spend(Money SpendAmount);
  /// A tab from TabTemplate under the tab holder, at TabIndex, showing the amount.
  void CreateTab();
  /// Reads the saved amount (a tab appears) or starts at StartAmount (a tab only when above 0). A
  /// saved amount below 0 (damaged or hand-edited) reads as 0.
  void Load();
  /// Writes the amount when the key exists or the amount is above 0: a never-owned currency leaves no key.
  void Save() const;

  /// Where tabs go (the manager's object); set by the manager before Load.
  void SetTabHolder(SceneObject* holder) { holder_ = holder; }

 private:
  Resource_Tab* liveTab() const;
  void refreshTab();

  Money Amount_ = 0;
  Ref<Resource_Tab> tab_;
  Ref<SceneObject> holder_;
};

}  // namespace tp
