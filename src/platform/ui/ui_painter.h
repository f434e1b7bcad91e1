#pragma once
// UiPainter: the drawing half of the UI system, in the window only. It turns the laid-out
// widgets into Dear ImGui background draw-list geometry (shapes, atlas icons, texts, toasts) and
// owns the icon atlas texture. An implementation header: only the UI module includes it.

#include <vector>

#include "platform/ui/ui_system.h"

struct ImDrawList;

namespace tp {

class Image;
class Text;

class UiPainter {
 public:
  /// An ImGui context exists and a frame is open on it.
  static bool canDraw();
  void paint(UiSystem& ui, const std::vector<UiSystem::Item>& items,
             const std::vector<UiSystem::CanvasMap>& maps);

 private:
  void image(ImDrawList& dl, UiSystem& ui, const Image& im, const UiSystem::Item& item,
             const UiSystem::CanvasMap& map);
  void text(ImDrawList& dl, const Text& t, const UiSystem::Item& item, const UiSystem::CanvasMap& map);
  /// The ring around the button the keys would press.
  void focusRing(ImDrawList& dl, const UiSystem::Item& item, const UiSystem::CanvasMap& map);
  void toasts(ImDrawList& dl);
  /// Uploads the atlas when a GL renderer is running; 0 when there is none (icons are skipped).
  unsigned texture(const IconAtlas& atlas);

  std::vector<Vec2> outline_, tris_, scratch_;
  unsigned texture_ = 0;  // the GL texture name of the atlas; freed with the GL context at exit
  int uploadedVersion_ = -1;
  float screenHeight_ = 0;
};

}  // namespace tp
