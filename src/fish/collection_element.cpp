/*
 * Builds one panel entry from a template and runs its pop. Create instantiates the copy and hands
 * it to setUp, which draws both images and sets the starting state. Activate later raises the
 * entry and starts the clip, and AnimFnish undoes the raise and reports back.
 */
#include "fish/collection_element.h"

#include <spdlog/spdlog.h>

#include "core/item_type_data.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "ui/item_icon.h"

namespace tp {

CollectionElement* CollectionElement::Create(const TemplateRef& tpl, SceneObject* Parent, ItemType Type,
                                             bool IsActive) {
  World* world = World::current();
  if (!tpl.target || !world) {
    spdlog::error(
        "LegendaryCollection: no element template (\"Element_pref\"); the panel cannot show {}. Set "
        "Element_pref to \"template:CollectionElement\"",
        itemTypeName(Type));
    return nullptr;
  }
  SceneObject* made = world->instantiate(*tpl.target, Parent);
  CollectionElement* element = made ? made->getComponent<CollectionElement>() : nullptr;
  if (!element) {
    spdlog::error("LegendaryCollection: template \"{}\" holds no CollectionElement; {} is not shown",
                  tpl.name, itemTypeName(Type));
    return nullptr;
  }
  element->setUp(Type, IsActive);
  return element;
}

void CollectionElement::setUp(ItemType Type, bool IsActive) {
  kind_ = Type;
  ItemTypeData* data = ItemTypeData::For(ItemData);
  if (!data) data = ItemTypeData::Shared();
  if (Image* s = Sillouete_Img.get()) ShowItemIcon(*s, Type, data);
  if (Image* i = Icon_Img.get()) {
    ShowItemIcon(*i, Type, data);
    i->object().setActive(IsActive);
  }
  if (!Layer) Layer = object().getComponent<Canvas>();
}

bool CollectionElement::Collected() const {
  // Reads the icon's own active flag, so hiding the whole panel does not make a kind look
  // uncollected.
  const Image* i = Icon_Img.get();
  return i && i->object().activeSelf();
}

void CollectionElement::Activate(std::function<void()> callback) {
  // The counter is shared by all elements: from 10, the first pop sorts at 11 and the next at 12.
  ++layerOrder_;
  if (Image* i = Icon_Img.get()) i->object().setActive(true);
  // Must be stored before the clip starts, since without a ClipPlayer AnimFnish runs inside this
  // call and takes it.
  PopCallback = std::move(callback);
  if (Canvas* layer = Layer.get()) {
    layer->overrideSorting = true;
    layer->sortingOrder = layerOrder_;
  }
  if (ClipPlayer* anim = Anim.get())
    anim->play(PopClip);
  else
    AnimFnish();
}

void CollectionElement::AnimFnish() {
  std::function<void()> cb = std::move(PopCallback);
  // Cleared before the call, so Popping() is already false inside the callback and a repeated clip
  // event runs nothing.
  PopCallback = nullptr;
  if (Canvas* layer = Layer.get()) layer->overrideSorting = false;
  if (cb) cb();
}

}  // namespace tp
