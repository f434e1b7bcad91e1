#pragma once
// UiSystem: runs the widgets. Right after input it rebuilds the layout groups whose children or
// size changed and routes the pointer (the topmost element that takes presses gets it; a press that
// began on a button or touch area stays with it until release); at draw time it draws every canvas
// through Dear ImGui when a window has one. The widget tree is walked only for what reads it: a
// pointer event that hit-tests (once a frame, against the widgets as they are then, so one shown or
// moved since the last frame is hit at once) and a drawn frame; a frame with neither walks nothing. It owns
// the routing state (who holds the press) and the icon atlas; the widgets own everything else. Installed by
// installUi() at priority 200.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/world_system.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/icon_atlas.h"
#include "platform/ui/rect_transform.h"

namespace tp {

class World;
class Canvas;
class Button;
class LayoutGroup;
class TouchArea;
class UiPainter;

/// Where a world point lands on the screen: pixels (origin bottom-left) and how many pixels one
/// metre spans there, across the view (for sizing world canvases by distance).
struct ScreenPoint {
  Vec2 pixels{0};
  float pixelsPerMetre = 0;
};

class UiSystem : public WorldSystem {
 public:
  using WorldToScreen = std::function<std::optional<ScreenPoint>(const Vec3&)>;

  explicit UiSystem(World& world);
  ~UiSystem() override;
  int priority() const override { return 200; }
  const char* statsName() const override { return "ui"; }
  void afterInput() override;
  void draw() override;
  void beforeSceneUnload() override;

  // ---- the camera ----
  /// How world points reach the screen. Without a hook set here the main camera (Camera::main())
  /// projects them when the render module is built; with neither, world canvases are neither
  /// drawn nor pressed.
  void setWorldToScreen(WorldToScreen fn) { worldToScreen_ = std::move(fn); }
  std::optional<ScreenPoint> worldToScreen(const Vec3& world) const;

  // ---- conversions (canvas units: origin at the canvas's bottom-left) ----
  /// Screen pixels to canvas units of a root canvas; nullopt for a world canvas off screen.
  std::optional<Vec2> screenToCanvas(const Canvas& canvas, Vec2 pixels) const;
  std::optional<Vec2> canvasToScreen(const Canvas& canvas, Vec2 units) const;
  /// A world point through the camera onto a canvas (a label that follows an area).
  std::optional<Vec2> worldToCanvasPoint(const Canvas& canvas, const Vec3& world) const;

  // ---- hit testing ----
  /// The topmost element at a screen point that takes presses (blocks), or null.
  SceneObject* raycast(Vec2 pixels);
  /// The button or touch area the current press belongs to, or null.
  Component* pressOwner() const;
  /// A press is held by some UI element (game code reading Input directly can step aside).
  bool pointerCaptured() const { return pressOwner() != nullptr; }

  // ---- key focus ----
  /// The button the keys would press (a ButtonFocus's), drawn with a ring; null for none.
  void setKeyFocus(Button* b);
  Button* keyFocus() const;

  /// Lays out now: rebuilds every layout group whose children or size changed.
  void layout();

  /// The icon atlas, rasterised from assets/data/icons.json on first use.
  IconAtlas& icons();

  /// A canvas and how its units reach the screen: pixels = origin + units * scale.
  struct CanvasMap {
    const Canvas* canvas = nullptr;
    Vec2 origin{0};
    float scale = 1;
    bool visible = true;
  };
  /// One active widget in draw order, with what the walk from its canvas worked out.
  struct Item {
    SceneObject* object = nullptr;
    UiFrame frame;
    Affine2 visual{1.0f};  ///< extra map for the pressed look (canvas units to canvas units)
    GroupState group;
    float tint = 1;  ///< colour factor from a pressed button above
    int canvasIndex = 0;
    int sort = 0;
    int seq = 0;
  };
  /// The draw list of the last walk (topmost last): built for drawing, for a pointer event that
  /// hit-tests, and by layout() and raycast().
  const std::vector<Item>& items() const { return items_; }
  const std::vector<CanvasMap>& canvasMaps() const { return maps_; }

 private:
  void collect();
  /// Moves the boards marked clearOfHud out from under the shown HUD bands.
  void keepBoardsClear();
  /// Rebuilds the layout groups whose children or size changed.
  void layoutChangedGroups();
  /// Walks the widgets unless this frame's pointer routing already did.
  void ensureItems();
  void walk(SceneObject& o, const UiFrame& parent, GroupState group, const Affine2& visual, float tint,
            int canvasIndex, int sort);
  bool takesPresses(const Item& item) const;
  const Item* hitItem(Vec2 pixels) const;
  /// The button or touch area that a press on `hit` goes to (null: blocked, nothing reacts).
  Component* handlerOf(const Item& hit) const;
  Component* handlerAt(Vec2 pixels);
  void releasePress();

  World& world_;
  WorldToScreen worldToScreen_;
  std::vector<Item> items_;
  std::vector<CanvasMap> maps_;
  std::vector<Canvas*> roots_;
  std::vector<UiRect> bands_;  // screen pixels of the HUD bands this frame; kept, not freed
  int seq_ = 0;
  bool itemsFresh_ = false;  // items_ were walked during this frame's pointer routing
  struct GroupAt {
    LayoutGroup* group;
    int depth;
  };
  std::vector<GroupAt> groupScratch_;
  Ref<Button> pressedButton_;
  Ref<Button> keyFocus_;
  Ref<TouchArea> touchArea_;
  Vec2 lastPointer_{0};
  IconAtlas icons_;
  bool iconsBuilt_ = false;
  std::unique_ptr<UiPainter> painter_;
};

}  // namespace tp
