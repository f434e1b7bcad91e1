/*
 * Puts a full-screen panel over the game while the simulated advert service has a show running,
 * and passes the person's answer back to it. Attaching stores a pointer to the current service and
 * changes its timing; detaching puts that timing back. In between, drawing reads the running show
 * every frame, and its buttons only call the service, so the overlay keeps no countdown of its
 * own. With any other kind of service the pointer stays null and every method does nothing.
 */
#include "app/ad_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/fonts.h"
#include "services/services.h"
#include "services/simulated_ads.h"

namespace tp {
namespace {

constexpr float kPi = 3.14159265f;

ImFont* overlayFont() {
  if (ImFont* bold = ui::boldFont()) return bold;
  if (ImFont* regular = ui::regularFont()) return regular;
  return ImGui::GetFont();
}

// Text centred on x at the given top, in a font scaled to `size` pixels.
void centredText(ImDrawList& dl, ImFont* font, float size, float x, float top, ImU32 colour,
                 const char* text) {
  // The huge width limit and a wrap width of 0 keep the text on one line, so the extent is its
  // full width.
  const ImVec2 extent = font->CalcTextSizeA(size, 1e6f, 0, text);
  dl.AddText(font, size, ImVec2(x - extent.x / 2, top), colour, text);
}

// A rounded button drawn into the list; true on the frame it is clicked.
bool overlayButton(const char* id, ImVec2 min, ImVec2 max, ImU32 fill, ImFont* font, float textSize,
                   const char* label) {
  ImGui::SetCursorScreenPos(min);
  // The click registers on release over the button. IsItemActive below refers to the last item
  // submitted, so nothing may come between the two calls.
  const bool clicked = ImGui::InvisibleButton(id, ImVec2(max.x - min.x, max.y - min.y));
  const bool held = ImGui::IsItemActive();
  ImDrawList& dl = *ImGui::GetWindowDrawList();
  const float rounding = (max.y - min.y) * 0.5f;
  // While held, the face and label move down by 6% of the height, towards the shadow fixed at 10%.
  const float sink = held ? (max.y - min.y) * 0.06f : 0;
  dl.AddRectFilled(ImVec2(min.x, min.y + (max.y - min.y) * 0.1f),
                   ImVec2(max.x, max.y + (max.y - min.y) * 0.1f), IM_COL32(0, 0, 0, 70), rounding);
  dl.AddRectFilled(ImVec2(min.x, min.y + sink), ImVec2(max.x, max.y + sink), fill, rounding);
  const ImVec2 extent = font->CalcTextSizeA(textSize, 1e6f, 0, label);
  dl.AddText(font, textSize, ImVec2((min.x + max.x - extent.x) / 2, (min.y + max.y - extent.y) / 2 + sink),
             IM_COL32_WHITE, label);
  return clicked;
}

}  // namespace

void AdOverlay::attach(float countdownSeconds) {
  ads_ = dynamic_cast<SimulatedAds*>(&Services::ads());
  if (!ads_) return;
  // Saved before it is overwritten, for detach to restore. A second attach without a detach
  // between would save the countdown as the service's own timing.
  savedShowSeconds_ = ads_->ShowSeconds;
  ads_->ShowSeconds = countdownSeconds;
  ads_->SetPersonAnswers(true);
}

void AdOverlay::detach() {
  if (!ads_) return;
  // the service may have been replaced since (a test or a tool swapping back ends)
  if (ads_ == dynamic_cast<SimulatedAds*>(&Services::ads())) {
    ads_->SetPersonAnswers(false);
    ads_->ShowSeconds = savedShowSeconds_;
  }
  ads_ = nullptr;
}

bool AdOverlay::covering() const {
  // The pointers are compared before ads_ is dereferenced, so a service that has since been
  // replaced is not touched.
  return ads_ && ads_ == dynamic_cast<SimulatedAds*>(&Services::ads()) && ads_->Showing().has_value();
}

void AdOverlay::draw(Vec2 screen) {
  if (!covering()) return;
  const SimulatedAds::Show& show = *ads_->Showing();
  // The tighter side sets the scale: a 540x960 window gives 0.5, and 1080x1080 gives 0.5625. The
  // floor of 0.1 keeps sizes positive in a tiny window.
  const float unit =
      std::max(0.1f, std::min(screen.x / 1080.0f, screen.y / 1920.0f));  // the HUD's reference screen
  ImFont* font = overlayFont();

  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(screen.x, screen.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::Begin("##advert", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoFocusOnAppearing);
  ImDrawList& dl = *ImGui::GetWindowDrawList();
  const float w = screen.x, h = screen.y, cx = w / 2;

  // a deep-sea backdrop with a card in the middle
  dl.AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(w, h), IM_COL32(18, 64, 110, 250),
                             IM_COL32(18, 64, 110, 250), IM_COL32(8, 30, 60, 250), IM_COL32(8, 30, 60, 250));
  const ImVec2 cardMin(w * 0.1f, h * 0.28f), cardMax(w * 0.9f, h * 0.6f);
  dl.AddRectFilled(cardMin, cardMax, IM_COL32(255, 250, 236, 255), 60 * unit);
  centredText(dl, font, 40 * unit, cx, cardMin.y + 50 * unit, IM_COL32(120, 130, 150, 255), "ADVERT");
  centredText(dl, font, 96 * unit, cx, cardMin.y + 120 * unit, IM_COL32(24, 90, 150, 255),
              show.rewarded ? "Your reward" : "A short break");
  centredText(dl, font, 64 * unit, cx, cardMin.y + 250 * unit, IM_COL32(60, 70, 90, 255),
              show.rewarded ? "is on its way" : "from the sea");

  // the countdown ring
  const float left = show.secondsLeft;
  // Keeps the division below finite when ShowSeconds is 0.
  const float total = std::max(ads_->ShowSeconds, 1e-3f);
  const ImVec2 ring(cx, cardMin.y + (cardMax.y - cardMin.y) * 0.66f);
  const float radius = 110 * unit;
  dl.AddCircleFilled(ring, radius, IM_COL32(230, 238, 246, 255), 64);
  if (left > 0) {
    // Angles start at the right and grow clockwise, as y points down, so -pi/2 is the top. With
    // 2.25 of 3 seconds left the arc covers a quarter turn, from the top to the right.
    const float start = -kPi / 2, end = start + 2 * kPi * (1 - left / total);
    // The stroke is 20 units wide and centred 10 units inside the radius, so its outer edge meets
    // the disc's rim.
    dl.PathArcTo(ring, radius - 10 * unit, start, end, 64);
    dl.PathStroke(IM_COL32(255, 170, 40, 255), 0, 20 * unit);
    char digits[8];
    // Rounding up shows 3 at 2.1 seconds and 1 at 0.2, so 0 is never shown before the tick
    // replaces the digits.
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(std::ceil(left)));
    centredText(dl, font, 120 * unit, ring.x, ring.y - 66 * unit, IM_COL32(24, 90, 150, 255), digits);
  } else {
    // a tick: the advert is over
    dl.AddCircleFilled(ring, radius, IM_COL32(80, 190, 90, 255), 64);
    const ImVec2 tick[3] = {ImVec2(ring.x - 50 * unit, ring.y + 2 * unit),
                            ImVec2(ring.x - 12 * unit, ring.y + 40 * unit),
                            ImVec2(ring.x + 55 * unit, ring.y - 38 * unit)};
    dl.AddPolyline(tick, 3, IM_COL32_WHITE, 0, 22 * unit);
  }

  // the answers
  const ImVec2 mainMin(w * 0.2f, cardMax.y + 70 * unit), mainMax(w * 0.8f, cardMax.y + 250 * unit);
  if (left <= 0) {
    const char* label = show.rewarded ? "Collect reward" : "Close";
    if (overlayButton("##answer", mainMin, mainMax, IM_COL32(70, 180, 80, 255), font, 72 * unit, label))
      ads_->WatchNow();
  }
  // Skipping is offered only while the countdown runs; an interstitial has no button until it
  // ends.
  if (show.rewarded && left > 0) {
    const ImVec2 skipMin(w - 300 * unit, 60 * unit), skipMax(w - 60 * unit, 180 * unit);
    if (overlayButton("##skip", skipMin, skipMax, IM_COL32(120, 130, 150, 230), font, 56 * unit, "Skip"))
      ads_->CloseNow();
  }
  ImGui::End();
  // Matches the two style pushes before Begin.
  ImGui::PopStyleVar(2);
}

}  // namespace tp
