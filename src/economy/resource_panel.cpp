#include "economy/resource_panel.h"

#include <cassert>

#include "platform/scene/scene_object.h"

namespace tp {

// A hidden tab goes back to its pool and may soon be someone else's, so the panel lets go of it the
// moment it hides it (the type stays listed); this only guards against others switching it off.
Resource_Tab* ResourcePanel::live(const Ref<Resource_Tab>& r) {
  Resource_Tab* t = r.get();
  return t && t->object().activeSelf() ? t : nullptr;
}

Resource_Tab* ResourcePanel::makeTab(ItemType type, int amount) {
  SceneObject* parent = ContentParent ? ContentParent.get() : &object();
  Resource_Tab* tab = Resource_Tab::Create(TabTemplate, parent, type);
  if (tab) tab->UpdateNum(amount);
  return tab;
}

void ResourcePanel::Init(const std::map<ItemType, int>& Resources) {
  ClearPanels();
  RefrenceDict = &Resources;
  Tabs.clear();
  hasTabs_ = true;
  for (const auto& [type, amount] : Resources) Tabs[type] = makeTab(type, amount);
}

void ResourcePanel::UpdatePanel() {
  if (!RefrenceDict) return;
  for (const auto& [type, amount] : *RefrenceDict) {
    Ref<Resource_Tab>& slot = Tabs[type];
    Resource_Tab* tab = live(slot);
    if (amount <= 0) {
      if (tab) tab->object().setActive(false);
      slot = nullptr;
    } else if (tab) {
      tab->UpdateNum(amount);
    } else {
      slot = makeTab(type, amount);
    }
  }
}

void ResourcePanel::ClearPanels() {
  for (auto& [type, ref] : Tabs) {
    if (Resource_Tab* tab = live(ref)) tab->object().setActive(false);
    ref = nullptr;
  }
}

void ResourcePanel::AddType(ItemType Type, int Amount) {
  hasTabs_ = true;
  auto it = Tabs.find(Type);
  assert((it == Tabs.end() || !live(it->second)) && "ResourcePanel::AddType: the type already has a tab");
  if (it != Tabs.end() && live(it->second)) {
    live(it->second)->UpdateNum(Amount);
    return;
  }
  Tabs[Type] = makeTab(Type, Amount);
}

void ResourcePanel::ManualUpdate(ItemType Type, int Amount, bool Pop) {
  auto it = Tabs.find(Type);
  if (it == Tabs.end()) return;
  if (Resource_Tab* tab = live(it->second)) {
    tab->UpdateNum(Amount);
    if (Pop) tab->Pop();
  }
}

}  // namespace tp
