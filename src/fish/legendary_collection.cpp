/*
 * Shows the legendary kinds as a panel of elements and plays a pop for each newly collected one.
 * CheckFish records a new kind and queues it in popTargets_; OnDeplete opens the panel if anything
 * is queued, and OnAnimFinish empties the queue into element animations. The close button stays
 * hidden during that sequence until OnButtonAnimFinish has seen the last pop end. Initiate must
 * run first, since it builds the elements and subscribes to the events.
 */
#include "fish/legendary_collection.h"

#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>

#include "core/item_type_data.h"
#include "core/level_load.h"
#include "fish/aquarium_legendary.h"
#include "fish/collection_book.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"
#include "ui/ui_manager.h"

namespace tp {

ItemTypeData* LegendaryCollection::table() const {
  if (ItemTypeData* t = ItemTypeData::For(ItemData)) return t;
  return ItemTypeData::Shared();
}

CollectionElement* LegendaryCollection::ElementOf(ItemType kind) const {
  auto it = elements_.find(kind);
  return it == elements_.end() ? nullptr : it->second.get();
}

void LegendaryCollection::Initiate() {
  if (initiated_) return;  // the elements are made once
  initiated_ = true;
  save_ = LevelLoad::OnSaveData.subscribe(this, &LegendaryCollection::SaveData);
  popTargets_.clear();
  ItemTypeData* data = table();
  // Loaded before the elements are made, because each one is told at creation whether its kind is
  // already collected.
  collected_ = CollectionBook::Load(data);
  if (!ElementsParent) ElementsParent = &object();
  if (data)
    for (ItemType kind : data->LegendaryTypes) {
      if (elements_.contains(kind)) continue;  // a kind listed twice shows once
      const bool have = std::ranges::find(collected_, kind) != collected_.end();
      if (CollectionElement* e = CollectionElement::Create(Element_pref, ElementsParent.get(), kind, have))
        elements_.emplace(kind, e);
    }
  fishCollect_ = Aquarium_legendary::OnFishCollect.subscribe(this, &LegendaryCollection::CheckFish);
  fullDeplete_ = Aquarium_legendary::OnFullDeplete.subscribe(this, &LegendaryCollection::OnDeplete);
  showCount();
}

void LegendaryCollection::onDestroy() {
  save_.reset();
  fishCollect_.reset();
  fullDeplete_.reset();
}

void LegendaryCollection::CheckFish(ItemType kind) {
  // Kinds without an element and kinds already collected are ignored, so a kind is queued for its
  // pop at most once.
  if (!elements_.contains(kind) || std::ranges::find(collected_, kind) != collected_.end()) return;
  collected_.push_back(kind);
  popTargets_.push_back(kind);
}

void LegendaryCollection::OnDeplete() {
  if (popTargets_.empty()) return;
  if (UIManager* ui = UIManager::Instance()) ui->OpenCollectionPanel();
  // Comes after the open request because OnOpen shows the button; hiding it first could be undone.
  if (SceneObject* b = CloseBtn.get()) b->setActive(false);
}

void LegendaryCollection::OnOpen() {
  if (SceneObject* b = CloseBtn.get()) b->setActive(true);
  showCount();
  if (ClipPlayer* anim = Anim.get())
    anim->play(kOpenClip);
  else
    OnAnimFinish();
}

void LegendaryCollection::OnAnimFinish() {
  std::vector<ItemType> pops;
  // Takes the whole queue at once, so a second call does not replay these pops.
  pops.swap(popTargets_);
  for (ItemType kind : pops)
    if (CollectionElement* e = ElementOf(kind)) {
      // Counted before Activate, so a callback that runs inside that call already finds its pop
      // included.
      ++popsRunning_;
      e->Activate([self = Ref<LegendaryCollection>(this)] {
        if (LegendaryCollection* c = self.get()) c->OnButtonAnimFinish();
      });
    }
  showCount();
}

void LegendaryCollection::OnButtonAnimFinish() {
  popsRunning_ = std::max(0, popsRunning_ - 1);
  // With three pops running the count goes 2, 1, 0, and only the last one brings the button back.
  if (popsRunning_ == 0)
    if (SceneObject* b = CloseBtn.get()) b->setActive(true);
}

void LegendaryCollection::CloseBtn_press() {
  if (SceneObject* b = CloseBtn.get()) b->setActive(false);
  if (ClipPlayer* anim = Anim.get())
    anim->play(kCloseClip);
  else
    Close();
}

void LegendaryCollection::Close() {
  if (UIManager* ui = UIManager::Instance()) ui->CloseCollectionPanel();
}

void LegendaryCollection::SaveData() {
  // The saved list may hold kinds collected where this panel was not listening: keep them first.
  std::vector<ItemType> kinds = CollectionBook::Load(table());
  // Merges without duplicates: saved A, B and collected B, C are written as A, B, C.
  for (ItemType k : collected_)
    if (std::ranges::find(kinds, k) == kinds.end()) kinds.push_back(k);
  // With nothing collected, no key is created; a key that already exists is still rewritten.
  if (kinds.empty() && !Prefs::hasKey(CollectionBook::kKey)) return;
  Prefs::setString(CollectionBook::kKey, CollectionBook::Encode(kinds));
}

void LegendaryCollection::showCount() {
  // Kinds still waiting for their pop are included, since CheckFish adds them to collected_
  // straight away.
  if (Text* t = Count_txt.get())
    t->setText(std::to_string(collected_.size()) + " / " + std::to_string(elements_.size()));
}

}  // namespace tp
