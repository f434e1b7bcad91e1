/*
 * Draws one amount on a pooled HUD tab. Create takes an instance from the pool, gives it its icon
 * and puts a tickable one back to its label. UpdateNum then stores the amount and the digit form
 * in use, and either swaps in the tick or writes the label and reshapes the pill. While enabled
 * the tab listens to NumberFormat::OnChange and redraws from the stored amount; onEnable catches a
 * change of form made while it was off.
 */
#include "ui/resource_tab.h"

#include <algorithm>
#include <string>

#include "core/item_type_data.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "ui/collectible_ui.h"
#include "ui/item_icon.h"
#include "ui/number_format.h"

namespace tp {

namespace {

// A label on the tab's own object is hidden by its component: switching that object off would
// send the whole tab back to its pool.
void showLabel(Resource_Tab& tab, bool show) {
  Text* label = tab.Amount_txt.get();
  if (!label) return;
  if (&label->object() == &tab.object())
    label->setEnabled(show);
  else
    label->object().setActive(show);
}

}  // namespace

void Resource_Tab::ObjectInitiated() {
  Anim = object().getComponent<ClipPlayer>();
}

Resource_Tab* Resource_Tab::Create(const TemplateRef& tpl, SceneObject* parent, ItemType Type) {
  auto* tab = PooledObject::Get<Resource_Tab>(tpl, parent, false);
  if (!tab) return nullptr;
  tab->SetIcon(Type);
  // A reused instance can still show the tick of its last owner, and UpdateNum does not switch the
  // label back on, so the swap back happens here.
  if (tab->Tickable) {
    if (SceneObject* t = tab->Tick.get()) t->setActive(false);
    showLabel(*tab, true);
  }
  return tab;
}

void Resource_Tab::UpdateNum(int64_t Amount) {
  amount_ = Amount;
  hasAmount_ = true;
  writtenFull_ = NumberFormat::fullDigits();
  // This branch returns before shapePill, so a tickable tab at zero keeps its width and does not
  // fold, even with HideAtZero set.
  if (Amount == 0 && Tickable) {
    if (SceneObject* t = Tick.get()) t->setActive(true);
    showLabel(*this, false);
    return;
  }
  if (Text* label = Amount_txt.get()) label->setText(NumPrefix + formatAmount(Amount));
  shapePill(Amount);
}

// With the default sizes 3 characters take 96 + 90 + 22 = 208, while 2 take 178 and are lifted to
// MinWidth, 200.
float Resource_Tab::PillWidth(size_t chars) const {
  return std::max(MinWidth, LabelStart + CharWidth * static_cast<float>(chars) + EndPadding);
}

void Resource_Tab::shapePill(int64_t Amount) {
  auto* rect = object().getComponent<RectTransform>();
  if (!rect) return;
  if (HideAtZero) {
    folded_ = Amount == 0;
    rect->ignoreLayout = folded_;
    if (auto* group = object().getComponent<CanvasGroup>()) group->alpha = folded_ ? 0.0f : 1.0f;
  }
  // Measures the text just written, prefix included, so this has to run after setText.
  if (FitWidth)
    if (const Text* label = Amount_txt.get()) rect->sizeDelta.x = PillWidth(label->text.size());
}

void Resource_Tab::onEnable() {
  if (hasAmount_ && writtenFull_ != NumberFormat::fullDigits()) UpdateNum(amount_);  // switched while hidden
  NumberFormat::OnChange.add(this, &Resource_Tab::Reformat);
}

void Resource_Tab::onDisable() {
  NumberFormat::OnChange.remove(this, &Resource_Tab::Reformat);
  PooledObject::onDisable();
}

void Resource_Tab::Reformat() {
  if (hasAmount_) UpdateNum(amount_);
}

void Resource_Tab::Pop() {
  if (ClipPlayer* a = Anim.get()) {
    a->rewind();
    a->play();
  }
}

void Resource_Tab::SetIcon(ItemType Type) {
  if (Image* img = Icon_img.get()) ShowItemIcon(*img, Type, ItemTypeData::For(ItemData));
}

Vec3 Resource_Tab::CollectPoint() const {
  if (const Image* img = Icon_img.get()) return HudPoint(img->object());
  return HudPoint(object());
}

}  // namespace tp
