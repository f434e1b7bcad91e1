#pragma once
// ShopButton: one upgrade on an upgrade panel — a level from 0, a price per level (Costs[L] buys
// level L; Costs[0] is never charged), a value per level that the variant applies (Action) and a
// save key. Buying for cash goes through the currency manager ("Upgrade"); a rewarded advert buys
// it for free, at most once a minute of game time across every button. A button at its last level
// is maxed: its buy buttons hide and its tick shows.
//
// Init (once per scene, from the panel) reads the saved level and applies it, so the bought values
// hold again in every scene. A saved level beyond the tables (an older build had more levels)
// counts as the last level.
//
// Saved: SaveKey (int, the level), written by every purchase in the frame its money is taken; the
// purchase asks for a save at the end of that frame (Purchase), so the level and the money it cost
// reach the disk in one commit, whole or not at all.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/hyper_audio_event.h"

namespace tp {

class CurrencyManager;

class ShopButton : public Component {
 public:
  // ---- authored ----
  Ref<SceneObject> ButtonsObject;  ///< holds the buy and advert buttons; hidden when maxed
  Ref<Button> BuyBtn;              ///< buy for cash
  Ref<Button> ADBtn;               ///< buy with a rewarded advert; may be unset
  Ref<Text> Cash_txt;              ///< price of the next level
  Ref<Text> Level_txt;             ///< "Lvl. " + (level + 1)
  Ref<Image> Tick;                 ///< shown when maxed
  HyperAudioEvent Click_sfx;       ///< played on every purchase
  std::vector<int> Costs;          ///< Costs[L]: price of reaching level L, >= 0; at least one entry

  /// Game time (s) of the last upgrade advert; 0 at start, so none shows in the first minute.
  static inline double PreADWatchTime = 0;
  static constexpr float ADWatchInterval = 60;
  static constexpr const char* SpendName = "Upgrade";
  static constexpr const char* AdPlacement = "Upgrade";

  /// Reads Costs (and checks the variant's value table once the component is read); the variants
  /// call it from their describe.
  template <class T>
  static void describeButton(Schema<T>& s);

  // ---- reads ----
  virtual std::string UpgradeName() const = 0;  ///< the analytics name
  virtual std::string SaveKey() const = 0;
  /// Length of the variant's value table; -1 when it has none.
  virtual int ValueCount() const { return -1; }
  /// Name of the variant's value table in the data ("CapacityLevels"); "" when it has none.
  virtual const char* ValueName() const { return ""; }
  int Level() const { return CurrentLevel; }
  int MaxLevel() const { return static_cast<int>(Costs.size()); }
  bool IsMaxed() const { return isMaxed_; }
  /// Price of the next level; 0 when maxed.
  int64_t NextLevelCost() const;
  /// "Lvl. " + (level + 1).
  std::string lvltext() const { return "Lvl. " + std::to_string(CurrentLevel + 1); }
  /// The buy button would take the price now (not maxed, enough cash).
  bool CanBuy() const;

  // ---- operations ----
  /// Once per scene, from the panel: the saved level, its value, the labels and the clicks.
  virtual void Init();
  /// Applies the value of the current level.
  virtual void Action() = 0;
  virtual void SetAsBought(bool IsBought);
  /// Spends the next level's price; on success the level goes up. Short of cash or maxed: nothing.
  void Buybtn_Click();
  /// One level up, applied, saved.
  void Buy();
  /// Refreshes the price, the buy button and the advert button; nothing when maxed.
  void UpdateUI();
  void WatchAD();
  void ADFinished();

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  /// The value of level L in `table`: the last value past its end, `def` when it is empty.
  template <class V>
  V valueAt(const std::vector<V>& table, V def) const {
    if (table.empty()) return def;
    const size_t i = static_cast<size_t>(std::max(CurrentLevel, 0));
    return table[std::min(i, table.size() - 1)];
  }

  int CurrentLevel = 0;

 private:
  /// The number form changed: the price is written again.
  void Reformat();
  void subscribeCash(bool on);
  void bindClicks();

  bool isMaxed_ = false;
  bool inited_ = false;
  bool cashSubscribed_ = false;
  bool clicksBound_ = false;
  bool adPending_ = false;
  Ref<CurrencyManager> cashSource_;
};

/// Throws through `ctx` when `Costs` is empty or negative, or `values` (a value table of length
/// `valueCount`, -1 for none) does not have one entry per level.
void checkShopTables(const std::vector<int>& Costs, int valueCount, const char* valueName, LoadContext& ctx);

template <class T>
void ShopButton::describeButton(Schema<T>& s) {
  s.field("ButtonsObject", static_cast<Ref<SceneObject> T::*>(&ShopButton::ButtonsObject))
      .field("BuyBtn", static_cast<Ref<Button> T::*>(&ShopButton::BuyBtn))
      .field("ADBtn", static_cast<Ref<Button> T::*>(&ShopButton::ADBtn))
      .field("Cash_txt", static_cast<Ref<Text> T::*>(&ShopButton::Cash_txt))
      .field("Level_txt", static_cast<Ref<Text> T::*>(&ShopButton::Level_txt))
      .field("Tick", static_cast<Ref<Image> T::*>(&ShopButton::Tick))
      .field("Click_sfx", static_cast<HyperAudioEvent T::*>(&ShopButton::Click_sfx))
      .field("Costs", static_cast<std::vector<int> T::*>(&ShopButton::Costs))
      .min(0);
  s.method("Buybtn_Click", static_cast<void (T::*)()>(&ShopButton::Buybtn_Click))
      .method("WatchAD", static_cast<void (T::*)()>(&ShopButton::WatchAD));
  s.check([](const T& b, LoadContext& ctx) { checkShopTables(b.Costs, b.ValueCount(), b.ValueName(), ctx); });
}

}  // namespace tp
