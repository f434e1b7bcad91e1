/*
 * Keeps the layout current, routes the pointer and feeds the painter, all from one flat list.
 * collect() walks each root canvas and fills maps_ with the canvas-to-pixel maps and items_ with
 * the widgets in draw order; items refer to maps by index, so the two belong together. Hit tests
 * read the list from the back to find the topmost widget, then climb its parents to the button or
 * touch area that reacts. afterInput() drives this after updating the layout groups, and
 * itemsFresh_ lets its hit tests share one walk. draw() walks again, because widgets may have
 * changed since.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hud_band.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/text.h"
#include "platform/ui/toasts.h"
#include "platform/ui/touch_area.h"
#include "platform/ui/ui_painter.h"

#include "platform/render/camera.h"

namespace tp {

UiSystem::UiSystem(World& world) : world_(world), painter_(std::make_unique<UiPainter>()) {
  // Toasts are reached through static calls rather than through this object, so a new system
  // clears whatever was left showing.
  Toasts::clear();
}

// Defined here because the header only forward-declares UiPainter, and unique_ptr needs the full
// type to delete it.
UiSystem::~UiSystem() = default;

// ---- the walk ----

void UiSystem::layout() {
  // The walk rebuilds each active group before it visits the children, so a full collect() leaves
  // the layout current too.
  collect();
}

void UiSystem::layoutChangedGroups() {
  // The groups a walk from the root canvases would reach, parents before the groups inside them
  // (a group's rect depends only on what is above it, so this order places everything as the walk
  // in draw order does).
  auto& groups = groupScratch_;
  groups.clear();
  world_.forEachComponent<LayoutGroup>([this, &groups](LayoutGroup& g) {
    if (!g.isActiveAndEnabled()) return;
    const Canvas* c = g.object().getComponentInParent<Canvas>(true);
    // Skips groups that the walk would not reach: those with no canvas above, under an inactive
    // root, or on another world's canvas.
    if (!c || !c->root().isActiveAndEnabled() || &c->world() != &world_) return;
    int depth = 0;
    // Depth counts all ancestors, so a group inside another has the larger number and sorts after
    // it. Creation order settles ties.
    for (const SceneObject* o = g.object().parent(); o; o = o->parent()) ++depth;
    groups.push_back({&g, depth});
  });
  std::sort(groups.begin(), groups.end(), [](const GroupAt& a, const GroupAt& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.group->object().creationSeq() < b.group->object().creationSeq();
  });
  for (const GroupAt& g : groups) g.group->rebuildIfChanged();
}

void UiSystem::ensureItems() {
  if (itemsFresh_) return;
  collect();
  itemsFresh_ = true;
}

void UiSystem::collect() {
  items_.clear();
  maps_.clear();
  roots_.clear();
  seq_ = 0;
  // Only roots are collected. Nested canvases are reached by the walk from their root and would
  // otherwise be listed twice.
  for (Canvas* c : Canvas::live())
    if (&c->world() == &world_ && c->isRoot()) roots_.push_back(c);
  // World canvases lie behind the HUD; then by sorting order, then creation (a total order, so
  // the in-place sort needs no buffer: the frame allocates nothing).
  std::sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
    const bool wa = a->mode == CanvasMode::World, wb = b->mode == CanvasMode::World;
    if (wa != wb) return wa;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->object().creationSeq() < b->object().creationSeq();
  });
  for (Canvas* c : roots_) {
    CanvasMap map;
    map.canvas = c;
    if (c->mode == CanvasMode::Screen) {
      map.scale = c->scaleFactor();
    } else {
      // Facing the camera: the board is drawn upright on screen, centred on its object, at the
      // size one metre has at that distance.
      const auto p = worldToScreen(c->object().position());
      // An unseen canvas still gets its map and its items, so indices stay aligned. Drawing and
      // hit testing skip it by this flag.
      map.visible = p && p->pixelsPerMetre > 0;
      if (map.visible) {
        // At 200 pixels per metre and 100 units per metre the scale is 2, so a 300 by 100 canvas
        // covers 600 by 200 pixels and its origin lies 300 left of and 100 below the projected
        // point. The floor prevents a division by zero.
        map.scale = p->pixelsPerMetre / std::max(c->unitsPerMetre, 1e-3f);
        map.origin = p->pixels - c->size() * 0.5f * map.scale;
      }
    }
    maps_.push_back(map);
    const int index = static_cast<int>(maps_.size()) - 1;
    walk(c->object(), {}, GroupState{}, Affine2(1.0f), 1.0f, index, c->sortingOrder);
  }
  // Nested canvases with their own sorting order were walked in place; move them to their layer.
  const auto before = [this](const Item& a, const Item& b) {
    const bool wa = maps_[a.canvasIndex].canvas->mode == CanvasMode::World;
    const bool wb = maps_[b.canvasIndex].canvas->mode == CanvasMode::World;
    if (wa != wb) return wa;
    if (a.sort != b.sort) return a.sort < b.sort;
    return a.seq < b.seq;
  };
  // Roots were walked in this same order, so the sort is needed only when a nested canvas has
  // changed its layer.
  if (!std::is_sorted(items_.begin(), items_.end(), before)) std::sort(items_.begin(), items_.end(), before);
  // Runs last because it reads the finished items and maps. It changes only map origins, which the
  // sort does not use.
  keepBoardsClear();
}

void UiSystem::keepBoardsClear() {
  bands_.clear();
  for (const Item& it : items_) {
    const CanvasMap& map = maps_[it.canvasIndex];
    if (map.canvas->mode != CanvasMode::Screen || !map.visible || it.group.alpha <= 0) continue;
    const auto* band = it.object->getComponent<HudBand>();
    if (!band || !band->enabled()) continue;
    const UiRect& r = it.frame.rect;
    const Affine2 m = it.visual * it.frame.toCanvas;
    // The box starts inside out, so the first corner sets both ends. A rotated band counts with
    // its upright bounding box.
    UiRect px{Vec2(FLT_MAX), Vec2(-FLT_MAX)};
    for (Vec2 c : {r.min, r.max, Vec2(r.min.x, r.max.y), Vec2(r.max.x, r.min.y)}) {
      const Vec2 p = map.origin + apply(m, c) * map.scale;
      px.min = glm::min(px.min, p);
      px.max = glm::max(px.max, p);
    }
    bands_.push_back(px);
  }
  if (bands_.empty()) return;
  for (CanvasMap& map : maps_) {
    if (map.canvas->mode != CanvasMode::World || !map.visible || !map.canvas->clearOfHud) continue;
    const Vec2 size = map.canvas->size() * map.scale;
    // each pass drops the board below one band it overlaps; below the lowest it is clear
    for (size_t pass = 0; pass < bands_.size(); ++pass) {
      bool moved = false;
      for (const UiRect& b : bands_) {
        // Strict comparisons let a board that just touches a band count as clear, so it is not
        // moved again for that band.
        const bool under = map.origin.x < b.max.x && map.origin.x + size.x > b.min.x &&
                           map.origin.y < b.max.y && map.origin.y + size.y > b.min.y;
        if (!under) continue;
        map.origin.y = b.min.y - size.y;
        moved = true;
      }
      if (!moved) break;
    }
  }
}

void UiSystem::walk(SceneObject& o, const UiFrame& parent, GroupState group, const Affine2& visual,
                    float tint, int canvasIndex, int sort) {
  // An inactive object ends the walk here, so nothing below it is drawn or hit.
  if (!o.activeInHierarchy()) return;
  // Must come before the loop over the children, whose frames are worked out from where the group
  // put them.
  if (auto* lg = o.getComponent<LayoutGroup>(); lg && lg->isActiveAndEnabled()) lg->rebuildIfChanged();
  Item item;
  item.object = &o;
  item.frame = childFrame(o, parent);
  item.group = group.with(o);
  item.visual = visual;
  item.tint = tint;
  item.canvasIndex = canvasIndex;
  // The nested order replaces the inherited one for this object and everything below it; it is not
  // added to it. canvasIndex stays the root's, so the scale and origin are shared.
  if (const auto* nested = o.getComponent<Canvas>(); nested && nested->overrideSorting && !nested->isRoot())
    sort = nested->sortingOrder;
  item.sort = sort;
  item.seq = seq_++;
  if (const auto* b = o.getComponent<Button>(); b && b->pressed_) {
    // The pressed look: the button and everything on it shrink about its centre and darken.
    const Vec2 centre = apply(item.frame.toCanvas, item.frame.rect.center());
    // Only visual shrinks. The frame keeps its full size, and hitItem() tests the frame, so a
    // press near the edge is not lost as the button shrinks.
    item.visual = visual * scaleRotateAbout(centre, Vec2(b->pressedScale), 0);
    item.tint = tint * b->pressedDarken;
  }
  items_.push_back(item);
  // Parents are listed before children, so children draw on top. The recursion passes the local
  // item, because a reference into items_ could dangle when the vector grows.
  for (SceneObject* ch : o.children())
    walk(*ch, item.frame, item.group, item.visual, item.tint, canvasIndex, sort);
}

// ---- hit testing ----

bool UiSystem::takesPresses(const Item& item) const {
  if (!item.group.blocksRaycasts || item.group.alpha <= 0) return false;
  const SceneObject& o = *item.object;
  // An image or text marked as a target takes the press even if nothing reacts, which shields the
  // widgets behind it. Buttons and touch areas need no graphic to be hit.
  if (auto* im = o.getComponent<Image>(); im && im->enabled() && im->raycastTarget) return true;
  if (auto* t = o.getComponent<Text>(); t && t->enabled() && t->raycastTarget) return true;
  if (auto* b = o.getComponent<Button>(); b && b->enabled()) return true;
  if (auto* a = o.getComponent<TouchArea>(); a && a->enabled()) return true;
  return false;
}

const UiSystem::Item* UiSystem::hitItem(Vec2 pixels) const {
  // Backwards means topmost first. The returned pointer goes into items_ and is good only until
  // the next collect().
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    const CanvasMap& map = maps_[it->canvasIndex];
    if (!map.visible || map.scale <= 0) continue;
    if (!takesPresses(*it)) continue;
    // This inverts pixels = origin + units * scale: with origin (100, 50) and scale 2, pixel (300,
    // 250) is unit (100, 100). The scale test above keeps the divisor positive.
    if (RectTransform::frameContains(it->frame, (pixels - map.origin) / map.scale)) return &*it;
  }
  return nullptr;
}

SceneObject* UiSystem::raycast(Vec2 pixels) {
  collect();
  itemsFresh_ = false;  // asked between frames: the next pointer event looks again
  const Item* hit = hitItem(pixels);
  return hit ? hit->object : nullptr;
}

Component* UiSystem::handlerOf(const Item& hit) const {
  const SceneObject* stop = &maps_[hit.canvasIndex].canvas->object();
  for (SceneObject* o = hit.object; o; o = o->parent()) {
    // The nearest enabled button or touch area decides. If it is not interactable the answer is
    // null and the climb ends, so the press does not fall through to a handler further up.
    if (auto* b = o->getComponent<Button>(); b && b->enabled())
      return b->interactable && hit.group.interactable ? b : nullptr;
    if (auto* a = o->getComponent<TouchArea>(); a && a->enabled())
      return a->interactable && hit.group.interactable ? a : nullptr;
    if (o == stop) break;
  }
  return nullptr;
}

Component* UiSystem::handlerAt(Vec2 pixels) {
  ensureItems();
  const Item* hit = hitItem(pixels);
  return hit ? handlerOf(*hit) : nullptr;
}

Component* UiSystem::pressOwner() const {
  if (Button* b = pressedButton_.get()) return b;
  if (TouchArea* a = touchArea_.get()) return a;
  return nullptr;
}

void UiSystem::releasePress() {
  // The flags are cleared while the handles still reach the widgets. Either handle may already be
  // empty.
  if (Button* b = pressedButton_.get()) b->pressed_ = false;
  if (TouchArea* a = touchArea_.get()) a->held_ = false;
  pressedButton_.reset();
  touchArea_.reset();
}

// ---- the pointer ----

void UiSystem::afterInput() {
  // Layout stays current every frame; the draw list is built only when a pointer event hit-tests
  // (once per frame at most), so a frame without touches walks no widget tree.
  layoutChangedGroups();
  itemsFresh_ = false;
  const Vec2 p = Input::pointerPosition();
  // A holder that went away (destroyed, hidden, disabled) mid-press simply lets go.
  if (Button* b = pressedButton_.get(); b && !b->isActiveAndEnabled()) releasePress();
  if (TouchArea* a = touchArea_.get(); a && !a->isActiveAndEnabled()) releasePress();

  if (Input::pointerDown()) {
    releasePress();
    // The hit may be a label inside the button; handlerAt() returns the component that reacts, or
    // null when the press is merely blocked.
    Component* h = handlerAt(p);
    if (auto* b = h ? h->as<Button>() : nullptr) {
      pressedButton_ = b;
      b->pressed_ = true;
    } else if (auto* a = h ? h->as<TouchArea>() : nullptr) {
      touchArea_ = a;
      // Remembered so that a held but unmoved pointer sends no drag.
      lastPointer_ = p;
      a->pointerDown(p);
    }
  } else if (Input::pointerHeld()) {
    // Sliding off the button lifts the pressed look and sliding back restores it, while the button
    // keeps the press throughout.
    if (Button* b = pressedButton_.get()) b->pressed_ = handlerAt(p) == b;
    if (TouchArea* a = touchArea_.get(); a && p != lastPointer_) {
      lastPointer_ = p;
      a->drag(p);
    }
  }

  // Not an else branch: a press and release within one frame must run both parts to produce a
  // click.
  if (Input::pointerUp()) {
    // Copies are taken because releasePress() empties the members. Letting go first means that
    // click() and pointerUp() run with no press held.
    Ref<Button> button = pressedButton_;
    Ref<TouchArea> area = touchArea_;
    releasePress();
    // A click needs the release over the same button, whereas a touch area gets its pointerUp()
    // wherever the pointer is.
    if (Button* b = button.get(); b && handlerAt(p) == b) b->click();
    if (TouchArea* a = area.get()) a->pointerUp(p);
  }
}

void UiSystem::beforeSceneUnload() {
  // The press ends without a click or a pointerUp() call.
  releasePress();
}

// ---- conversions ----

std::optional<ScreenPoint> UiSystem::worldToScreen(const Vec3& world) const {
  // A hook has the final say: if it returns nothing, the camera is not tried.
  if (worldToScreen_) return worldToScreen_(world);
  if (const Camera* cam = Camera::main()) {
    const Vec3 s = cam->worldToScreenPoint(world);
    if (s.z <= cam->nearClip) return std::nullopt;  // behind the camera or too close to show
    const float fov = glm::radians(std::clamp(cam->fieldOfView, 1.0f, 179.0f));
    // The view is 2 * z * tan(fov / 2) metres high at depth z. With a 90 degree view, depth 5 and
    // a 1000 pixel screen, that is 10 metres, or 100 pixels per metre. The clamp keeps the tangent
    // positive and finite.
    return ScreenPoint{Vec2(s), Input::screenSize().y / (2 * s.z * std::tan(fov * 0.5f))};
  }
  return std::nullopt;
}

namespace {

// Works straight from the canvas, so conversions need no walk beforehand. The scale and origin
// formulas match those in collect(), and a change to one belongs in both.
std::optional<UiSystem::CanvasMap> mapOf(const UiSystem& ui, const Canvas& c) {
  UiSystem::CanvasMap m;
  m.canvas = &c;
  if (c.mode == CanvasMode::Screen) {
    m.scale = c.scaleFactor();
    return m;
  }
  const auto p = ui.worldToScreen(c.object().position());
  if (!p || p->pixelsPerMetre <= 0) return std::nullopt;
  m.scale = p->pixelsPerMetre / std::max(c.unitsPerMetre, 1e-3f);
  m.origin = p->pixels - c.size() * 0.5f * m.scale;
  return m;
}

}  // namespace

std::optional<Vec2> UiSystem::screenToCanvas(const Canvas& canvas, Vec2 pixels) const {
  // The root is used because nested canvases share its units and map.
  const auto m = mapOf(*this, canvas.root());
  if (!m || m->scale <= 0) return std::nullopt;
  return (pixels - m->origin) / m->scale;
}

std::optional<Vec2> UiSystem::canvasToScreen(const Canvas& canvas, Vec2 units) const {
  const auto m = mapOf(*this, canvas.root());
  if (!m) return std::nullopt;
  return m->origin + units * m->scale;
}

std::optional<Vec2> UiSystem::worldToCanvasPoint(const Canvas& canvas, const Vec3& world) const {
  const auto p = worldToScreen(world);
  if (!p) return std::nullopt;
  return screenToCanvas(canvas, p->pixels);
}

// ---- drawing ----

IconAtlas& UiSystem::icons() {
  if (!iconsBuilt_) {
    // Set before the build, so a file that fails to load is not tried again on every call.
    iconsBuilt_ = true;
    icons_.buildFromFile(world_.assets().root() / "data" / "icons.json");
  }
  return icons_;
}

void UiSystem::draw() {
  // Tested before collect(), so without an open ImGui frame no widgets are walked.
  if (!UiPainter::canDraw()) return;
  collect();
  itemsFresh_ = false;  // ticks and routines ran since: the next pointer event looks again
  painter_->paint(*this, items_, maps_);
}

void UiSystem::setKeyFocus(Button* b) {
  // Pointer routing does not read this; the painter compares it with each item to place the ring.
  keyFocus_ = b;
}
Button* UiSystem::keyFocus() const {
  return keyFocus_.get();
}

}  // namespace tp
