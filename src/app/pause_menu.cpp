/*
 * Draws the pause card with ImGui and turns keys and clicks into a PauseAction. Enter in key() and
 * a click in draw() both end in pick(), which changes the pause state itself but only answers an
 * action for quitting or for a setting, leaving that work to the caller. PauseState says which
 * page is on show, and the focus is set anew when pick() or Escape changes the page.
 */
#include "app/pause_menu.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "platform/ui/fonts.h"

namespace tp {
namespace {

ImFont* menuFont() {
  if (ImFont* bold = ui::boldFont()) return bold;
  if (ImFont* regular = ui::regularFont()) return regular;
  return ImGui::GetFont();
}

std::string frameRateText(int fps) {
  return fps == 0 ? "Frame rate: unlimited" : "Frame rate: " + std::to_string(fps);
}

}  // namespace

PauseAction PauseMenu::key(Key k, PauseState& state) {
  const int n = lineCount(state);
  switch (k) {
    case Key::Up:
    case Key::W:
      focus_ = (focus_ + n - 1) % n;
      return PauseAction::None;
    case Key::Down:
    case Key::S:
      focus_ = (focus_ + 1) % n;
      return PauseAction::None;
    case Key::Enter:
      return pick(focus_, state);
    case Key::Escape: {
      const bool wasSettings = state.settingsOpen();
      state.escape();
      focus_ = wasSettings ? 1 : 0;
      return state.paused() ? PauseAction::None : PauseAction::Resume;
    }
    default:
      return PauseAction::None;
  }
}

// Line numbers follow the order of the texts in draw(), so the two must change together. The last
// line of each page is the default case: Back or Quit.
PauseAction PauseMenu::pick(int line, PauseState& state) {
  if (state.settingsOpen()) {
    switch (line) {
      case 0:
        return PauseAction::CycleFrameRate;
      case 1:
        return PauseAction::ToggleDigits;
      case 2:
        return PauseAction::ToggleFullscreen;
      default:
        state.openSettings(false);
        focus_ = 1;
        return PauseAction::None;
    }
  }
  switch (line) {
    case 0:
      state.resume();
      focus_ = 0;
      return PauseAction::Resume;
    case 1:
      state.openSettings(true);
      focus_ = 0;
      return PauseAction::None;
    default:
      return PauseAction::Quit;
  }
}

PauseAction PauseMenu::draw(Vec2 screen, PauseState& state, const PauseSettings& settings) {
  if (!state.paused()) return PauseAction::None;
  // The page can change without passing through this menu; a focus of 3 left from the settings
  // page becomes 2 on the three-line menu.
  focus_ = std::clamp(focus_, 0, lineCount(state) - 1);
  // sized from the shorter side, so the card fits a portrait phone and a landscape monitor alike
  const float unit = std::max(0.2f, std::min(screen.x, screen.y) / 1080.0f);
  ImFont* font = menuFont();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(screen.x, screen.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::Begin("##pause", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBackground);
  ImDrawList& dl = *ImGui::GetWindowDrawList();
  dl.AddRectFilled(ImVec2(0, 0), ImVec2(screen.x, screen.y), IM_COL32(8, 30, 60, 170));

  const bool settingsPage = state.settingsOpen();
  const std::string lines[4] = {
      settingsPage ? frameRateText(settings.frameRate) : "Resume",
      settingsPage ? (settings.fullDigits ? "Numbers: full digits" : "Numbers: short (12.3K)") : "Settings",
      settingsPage ? (settings.fullscreen ? "Fullscreen: on" : "Fullscreen: off") : "Quit",
      "Back",
  };
  const int n = lineCount(state);
  // On a 1080 by 1920 screen unit is 1 and the card is 860 wide, as 0.9 of the width is 972; the
  // smaller one wins.
  const float lineH = 130 * unit, gap = 34 * unit, cardW = std::min(screen.x * 0.9f, 860 * unit);
  const float titleH = 170 * unit;
  // At unit 1 three lines give 170 + 3 * 164 + 40 = 702 and four give 866.
  const float cardH = titleH + n * (lineH + gap) + 40 * unit;
  const ImVec2 cardMin((screen.x - cardW) / 2, (screen.y - cardH) / 2);
  const ImVec2 cardMax(cardMin.x + cardW, cardMin.y + cardH);
  dl.AddRectFilled(cardMin, cardMax, IM_COL32(255, 250, 236, 255), 50 * unit);
  const char* title = settingsPage ? "Settings" : "Paused";
  const float titleSize = 90 * unit;
  const ImVec2 te = font->CalcTextSizeA(titleSize, 1e6f, 0, title);
  dl.AddText(font, titleSize, ImVec2((screen.x - te.x) / 2, cardMin.y + 45 * unit),
             IM_COL32(24, 90, 150, 255), title);

  PauseAction action = PauseAction::None;
  for (int i = 0; i < n; ++i) {
    const ImVec2 min(cardMin.x + 60 * unit, cardMin.y + titleH + i * (lineH + gap));
    const ImVec2 max(cardMax.x - 60 * unit, min.y + lineH);
    ImGui::SetCursorScreenPos(min);
    // The buttons share one label, so the pushed index is what gives each its own ImGui id.
    ImGui::PushID(i);
    const bool clicked = ImGui::InvisibleButton("##line", ImVec2(max.x - min.x, max.y - min.y));
    ImGui::PopID();
    // the mouse takes the focus when it moves onto a line, not by resting where the menu appeared
    const ImVec2 moved = ImGui::GetIO().MouseDelta;
    if (ImGui::IsItemHovered() && (moved.x != 0 || moved.y != 0)) focus_ = i;
    const bool focused = focus_ == i;
    // the focused line is marked by a frame and an arrow as well as its colour
    dl.AddRectFilled(min, max, focused ? IM_COL32(40, 130, 200, 255) : IM_COL32(120, 150, 180, 255),
                     lineH / 2);
    if (focused) {
      dl.AddRect(min, max, IM_COL32(255, 200, 40, 255), lineH / 2, 0, 8 * unit);
      dl.AddText(font, 64 * unit, ImVec2(min.x + 40 * unit, min.y + (lineH - 64 * unit) / 2), IM_COL32_WHITE,
                 ">");
    }
    const float size = 60 * unit;
    const ImVec2 e = font->CalcTextSizeA(size, 1e6f, 0, lines[i].c_str());
    dl.AddText(font, size, ImVec2((min.x + max.x - e.x) / 2, (min.y + max.y - e.y) / 2), IM_COL32_WHITE,
               lines[i].c_str());
    // n and the texts were taken before the loop, so a click that changes the page leaves this
    // frame on the old one and shows the new one in the next.
    if (clicked) action = pick(i, state);
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
  return action;
}

}  // namespace tp
