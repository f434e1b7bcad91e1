#pragma once
// ResourcePanel: a row of tabs mirroring several item amounts — what a pay-to-unlock area still
// asks for, what a special customer wants. The caller owns the amounts (the map given to Init) and
// calls UpdatePanel when they change; the panel owns only its tabs.

#include <map>

#include "core/item_type.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"
#include "ui/resource_tab.h"

namespace tp {

class ResourcePanel : public Component {
 public:
  // ---- authored ----
  Ref<SceneObject> ContentParent;  ///< parent of the tabs (usually with a layout group)
  TemplateRef TabTemplate;         ///< Resource_Tab template

  // ---- run-time ----
  /// The amounts mirrored, owned by the caller, who keeps the map alive while the panel shows it
  /// (until the next Init). Null before Init.
  const std::map<ItemType, int>* RefrenceDict = nullptr;
  std::map<ItemType, Ref<Resource_Tab>> Tabs;  ///< one tab per shown type

  static void describe(Schema<ResourcePanel>& s) {
    s.field("ContentParent", &ResourcePanel::ContentParent);
    s.field("TabTemplate", &ResourcePanel::TabTemplate);
    s.method("UpdatePanel", &ResourcePanel::UpdatePanel);
    s.method("ClearPanels", &ResourcePanel::ClearPanels);
  }

  /// Shows one tab per entry with its amount; tabs of an earlier Init go back to their pool.
  void Init(const std::map<ItemType, int>& Resources);
  void Init(std::map<ItemType, int>&&) = delete;  ///< the panel mirrors the map: it must outlive the call
  /// Per mirrored entry: 0 or less hides its tab, otherwise the tab shows the amount (coming back
  /// if it was hidden).
  void UpdatePanel();
  /// Hides every tab.
  void ClearPanels();
  /// A tab for a type not shown yet (adding a shown type again is a mistake).
  void AddType(ItemType Type, int Amount);
  void ManualUpdate(ItemType Type, int Amount, bool Pop);
  bool HasType(ItemType type) const { return hasTabs_ && Tabs.contains(type); }

 private:
  Resource_Tab* makeTab(ItemType type, int amount);
  static Resource_Tab* live(const Ref<Resource_Tab>& r);
  bool hasTabs_ = false;
};

}  // namespace tp
