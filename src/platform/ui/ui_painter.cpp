/*
 * Turns the item list that UiSystem builds into polygons, triangles and glyphs on ImGui's
 * background draw list. paint() takes the items in list order, so later widgets cover earlier
 * ones, and the toast goes on last. Widget points travel one chain: local units through the item's
 * frame and pressed-look map into canvas units, through the canvas map into pixels counted from
 * the bottom, then a flip to ImGui's downward y. The flip reads screenHeight_, which paint() sets
 * before it calls the helpers.
 */
#include "platform/ui/ui_painter.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <string>
#include <unordered_set>

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <spdlog/spdlog.h>

#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/fonts.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toasts.h"
#include "platform/ui/ui_geometry.h"

namespace tp {

namespace {

// The tint touches only red, green and blue, and the group alpha only the opacity: white with tint
// 0.8 and alpha 0.5 becomes (0.8, 0.8, 0.8, 0.5).
ImU32 colour(const Color& c, float tint, float alpha) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r * tint, c.g * tint, c.b * tint, c.a * alpha));
}

void warnMissingIcon(const std::string& name, const SceneObject& o) {
  static std::unordered_set<std::string> warned;  // once per name, not once per frame
  // insert().second is true only for a name not seen before, so the log names the first object
  // that used it and later objects with the same name stay silent.
  if (warned.insert(name).second)
    spdlog::warn(
        "Image on \"{}\": no icon \"{}\" in assets/data/icons.json; add it there or fix the "
        "name (nothing is drawn)",
        o.name(), name);
}

}  // namespace

bool UiPainter::canDraw() {
  const ImGuiContext* ctx = ImGui::GetCurrentContext();
  // WithinFrameScope is an ImGui internal, which is why imgui_internal.h is included. The null
  // test has to come first, since no context may exist yet.
  return ctx && ctx->WithinFrameScope;
}

unsigned UiPainter::texture(const IconAtlas& atlas) {
  if (!ImGui::GetIO().BackendRendererName) return 0;  // no GL renderer behind this ImGui context
  if (uploadedVersion_ == atlas.version()) return texture_;
  // Noted before the size test, so an empty atlas is looked at once per version. It returns
  // whatever texture_ holds, and 0 makes image() skip the icon.
  uploadedVersion_ = atlas.version();
  if (atlas.width() == 0 || atlas.height() == 0) return texture_;
  // The caller's texture binding is saved here and put back after the upload, so other GL code
  // finds it unchanged.
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  if (!texture_) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Only mip level 0 is uploaded. GL's default minifying filter expects mipmaps and would leave
  // the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // RGBA rows are whole multiples of 4 bytes (5 pixels make 20), so this alignment adds no padding
  // between rows.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, atlas.width(), atlas.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               atlas.pixels().data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return texture_;
}

void UiPainter::paint(UiSystem& ui, const std::vector<UiSystem::Item>& items,
                      const std::vector<UiSystem::CanvasMap>& maps) {
  ImDrawList& dl = *ImGui::GetBackgroundDrawList();
  screenHeight_ = ImGui::GetIO().DisplaySize.y;
  for (const auto& item : items) {
    // canvasIndex points into maps, so both vectors must come from the same walk.
    const auto& map = maps[item.canvasIndex];
    if (!map.visible || item.group.alpha <= 0) continue;
    // The image goes first so that a text on the same object lies over it, and the ring over both.
    if (const auto* im = item.object->getComponent<Image>(); im && im->enabled())
      image(dl, ui, *im, item, map);
    if (const auto* t = item.object->getComponent<Text>(); t && t->enabled() && !t->text.empty())
      text(dl, *t, item, map);
    if (const Button* b = ui.keyFocus(); b && &b->object() == item.object) focusRing(dl, item, map);
  }
  toasts(dl);
}

void UiPainter::focusRing(ImDrawList& dl, const UiSystem::Item& item, const UiSystem::CanvasMap& map) {
  // a gold ring on a dark one, 10 reference units clear of the button: it reads on any panel colour
  const UiRect& r = item.frame.rect;
  const float pad = 10;
  const Vec2 corners[4] = {{r.min.x - pad, r.min.y - pad},
                           {r.max.x + pad, r.min.y - pad},
                           {r.max.x + pad, r.max.y + pad},
                           {r.min.x - pad, r.max.y + pad}};
  // The right-hand factor applies first: the frame takes the corners to canvas units, then the
  // pressed look shrinks them, so the ring follows its button.
  const Affine2 m = item.visual * item.frame.toCanvas;
  ImVec2 pts[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 s = map.origin + apply(m, corners[i]) * map.scale;
    pts[i] = ImVec2(s.x, screenHeight_ - s.y);
  }
  // The ring is never thinner than 2 pixels: at scale 0.1 the 8 units would be 0.8. The dark line
  // below is 1.8 times as wide, so a width of 10 leaves 4 dark pixels showing on either side.
  const float width = std::max(2.0f, 8 * map.scale);
  dl.AddPolyline(pts, 4, IM_COL32(0x0D, 0x3B, 0x66, 0xFF), ImDrawFlags_Closed, width * 1.8f);
  dl.AddPolyline(pts, 4, IM_COL32(0xFF, 0xD1, 0x66, 0xFF), ImDrawFlags_Closed, width);
}

void UiPainter::image(ImDrawList& dl, UiSystem& ui, const Image& im, const UiSystem::Item& item,
                      const UiSystem::CanvasMap& map) {
  UiRect r = item.frame.rect;
  const IconEntry* icon = nullptr;
  unsigned tex = 0;
  if (im.shape == ImageShape::Icon) {
    IconAtlas& atlas = ui.icons();
    icon = atlas.find(im.icon);
    if (!icon) return warnMissingIcon(im.icon, *item.object);
    tex = texture(atlas);
    if (!tex) return;
    // The fitted rect replaces r for the outline, the fill and the texture coordinates alike, so
    // the picture is not stretched.
    if (im.preserveAspect) r = fitAspect(r, 1.0f);
  }
  shapeOutline(im.shape, r, im.cornerRadius, outline_);
  fillTriangles(outline_, r, im.fillMethod, im.fillOrigin, im.fillClockwise, im.fillAmount, tris_, scratch_);
  // Nothing is filled. Leaving here also protects the reads of tris_[0] and tris_[1] below.
  if (tris_.empty()) return;

  const Affine2 m = item.visual * item.frame.toCanvas;
  const ImU32 col = colour(im.color, item.tint, item.group.alpha);
  auto toScreen = [&](Vec2 p) {
    const Vec2 s = map.origin + apply(m, p) * map.scale;
    return ImVec2(s.x, screenHeight_ - s.y);
  };
  // A radial slice of more than half a turn is not convex, so partial radial fills take the plain
  // triangle path.
  const bool whole = im.fillMethod != FillMethod::Radial360 || im.fillAmount >= 1;
  if (!icon && whole) {
    // Convex polygons get ImGui's anti-aliased edge; the fan holds the polygon's corners in order.
    ImVec2 pts[64];
    int n = 0;
    pts[n++] = toScreen(tris_[0]);
    pts[n++] = toScreen(tris_[1]);
    // Each fan triangle after the first adds one new corner, its third vertex. A quad's six
    // vertices give indices 0, 1, 2 and 5. The limit keeps n inside pts.
    for (size_t i = 2; i < tris_.size() && n < 64; i += 3) pts[n++] = toScreen(tris_[i]);
    dl.AddConvexPolyFilled(pts, n, col);
    return;
  }
  // The floor keeps the texture coordinate division defined for a rect with no width or height.
  const Vec2 size = glm::max(r.size(), Vec2(1e-6f));
  if (icon) dl.PushTextureID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)));
  // Shapes without an icon sample the white pixel of ImGui's own texture, so the vertex colour
  // shows unchanged.
  const ImVec2 white = dl._Data->TexUvWhitePixel;
  const int n = static_cast<int>(tris_.size());
  // The reserved counts must match the writes below exactly: one index and one vertex per point.
  dl.PrimReserve(n, n);
  for (const Vec2& p : tris_) {
    ImVec2 uv = white;
    if (icon) {  // atlas rows run top-down, canvas y runs up
      const Vec2 t{(p.x - r.min.x) / size.x, (r.max.y - p.y) / size.y};
      const Vec2 u = icon->uvMin + (icon->uvMax - icon->uvMin) * t;
      uv = ImVec2(u.x, u.y);
    }
    // The index goes first, because PrimWriteVtx advances _VtxCurrentIdx.
    dl.PrimWriteIdx(static_cast<ImDrawIdx>(dl._VtxCurrentIdx));
    dl.PrimWriteVtx(toScreen(p), uv, col);
  }
  if (icon) dl.PopTextureID();
}

void UiPainter::text(ImDrawList& dl, const Text& t, const UiSystem::Item& item,
                     const UiSystem::CanvasMap& map) {
  ImFont* font = t.bold && ui::boldFont() ? ui::boldFont() : ui::regularFont();
  if (!font) font = ImGui::GetFont();
  const bool fakeBold = t.bold && !ui::boldFont();
  const Affine2 m = item.visual * item.frame.toCanvas;
  // The first column is where the x unit vector lands, so its length is the horizontal scale. A
  // button pressed to 0.9 shrinks its label to 0.9 as well.
  const float stretch = glm::length(Vec2(m[0]));  // texts scale with their widget but do not turn
  const float unit = map.scale * stretch;
  const float size = t.fontSize * unit;
  if (size < 1) return;

  // The rect's screen bounds, ImGui's way up (y down).
  const UiRect& r = item.frame.rect;
  Vec2 lo(FLT_MAX), hi(-FLT_MAX);
  // All four corners are needed, since under a rotation any of them can be the outermost.
  for (Vec2 c : {r.min, r.max, Vec2(r.min.x, r.max.y), Vec2(r.max.x, r.min.y)}) {
    const Vec2 s = map.origin + apply(m, c) * map.scale;
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  const float left = lo.x, top = screenHeight_ - hi.y, width = hi.x - lo.x, height = hi.y - lo.y;
  const Vec2 align = alignmentPoint(t.alignment);

  const char* begin = t.text.data();
  const char* end = begin + t.text.size();
  int lines = 1;
  for (const char* c = begin; c != end; ++c) lines += *c == '\n';
  // With height 100, size 20 and two lines, the spare 60 puts the text 0, 30 or 60 below the top
  // for upper, middle and lower. Text taller than the rect makes the spare negative and spills
  // over.
  float y = top + (height - size * static_cast<float>(lines)) * (1 - align.y);

  const ImU32 col = colour(t.color, item.tint, item.group.alpha);
  const ImU32 outline = colour(t.outlineColor, item.tint, item.group.alpha);
  const float ow = t.outlineWidth * unit;
  // The test is <= so that a trailing newline still yields its empty last line, matching the count
  // in lines. After the last line, stop + 1 passes end and the loop stops.
  for (const char* line = begin; line <= end;) {
    const char* stop = static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
    if (!stop) stop = end;
    const float w = font->CalcTextSizeA(size, FLT_MAX, 0, line, stop).x;
    const ImVec2 pos(left + (width - w) * align.x, y);
    if (ow > 0) {
      // The outline is eight shifted copies under the text. The diagonals use 0.7, about
      // 1/sqrt(2), to keep the same distance as the straight ones.
      static constexpr float kDirs[8][2] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                            {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
      for (const auto& d : kDirs)
        dl.AddText(font, size, ImVec2(pos.x + d[0] * ow, pos.y + d[1] * ow), outline, line, stop);
    }
    dl.AddText(font, size, pos, col, line, stop);
    // Without a bold font, a second copy shifted right thickens the strokes: 2 pixels at size 48,
    // and at least 1.
    if (fakeBold) dl.AddText(font, size, ImVec2(pos.x + std::max(1.0f, size / 24), pos.y), col, line, stop);
    y += size;
    line = stop + 1;
  }
}

void UiPainter::toasts(ImDrawList& dl) {
  const Toast* t = Toasts::current();
  if (!t) return;
  const float op = Toasts::opacity();
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  const float s = Canvas::fitScale(Vec2(screen.x, screen.y));  // sized like the HUD's canvases
  ImFont* font = ui::regularFont() ? ui::regularFont() : ImGui::GetFont();
  const float size = 40 * s, pad = 24 * s;
  const ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, 0, t->text.c_str());
  // These are ImGui coordinates with y running down, so 0.18 places the toast near the top, and no
  // canvas map is involved.
  const ImVec2 c(screen.x * 0.5f, screen.y * 0.18f);
  dl.AddRectFilled(ImVec2(c.x - ts.x / 2 - pad, c.y - ts.y / 2 - pad),
                   ImVec2(c.x + ts.x / 2 + pad, c.y + ts.y / 2 + pad),
                   ImGui::ColorConvertFloat4ToU32(ImVec4(0.05f, 0.08f, 0.12f, 0.8f * op)), pad);
  dl.AddText(font, size, ImVec2(c.x - ts.x / 2, c.y - ts.y / 2),
             ImGui::ColorConvertFloat4ToU32(ImVec4(1, 1, 1, op)), t->text.c_str());
}

}  // namespace tp
