/*
 * Puts two font faces into the current ImGui context's atlas and records that atlas, so the
 * getters hand the faces out only while the same atlas is current.
 */
#include "platform/ui/fonts.h"

#include <filesystem>

#include <imgui.h>
#include <spdlog/spdlog.h>

namespace tp::ui {

namespace {
ImFont* regular = nullptr;
ImFont* bold = nullptr;
ImFontAtlas* owner = nullptr;  // the atlas the fonts above belong to

constexpr const char* kDir = "/usr/share/fonts/truetype/dejavu/";
}  // namespace

bool loadFonts() {
  if (!ImGui::GetCurrentContext()) return false;
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  owner = atlas;
  // Both pointers are dropped before loading, so a face that is not found now cannot survive from
  // an earlier atlas.
  regular = bold = nullptr;
  // Debug panels keep ImGui's small font as the default; the HUD picks its fonts explicitly.
  if (atlas->Fonts.empty()) atlas->AddFontDefault();
  const std::filesystem::path dir(kDir);
  auto load = [&](const char* file) -> ImFont* {
    const auto path = dir / file;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    return atlas->AddFontFromFileTTF(path.c_str(), kFontBakeSize);
  };
  regular = load("DejaVuSans.ttf");
  if (regular) bold = load("DejaVuSans-Bold.ttf");
  if (!regular) {
    spdlog::warn(
        "{}DejaVuSans.ttf not found: HUD text uses Dear ImGui's built-in font; install "
        "fonts-dejavu-core for the real one",
        kDir);
    // Index 0 exists because a default font was added above if the atlas was empty. bold stays
    // null on this path.
    regular = atlas->Fonts[0];
    return false;
  }
  return true;
}

ImFont* regularFont() {
  if (!ImGui::GetCurrentContext() || ImGui::GetIO().Fonts != owner) return nullptr;
  return regular;
}

ImFont* boldFont() {
  if (!ImGui::GetCurrentContext() || ImGui::GetIO().Fonts != owner) return nullptr;
  return bold;
}

}  // namespace tp::ui
