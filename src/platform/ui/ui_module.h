#pragma once
// The UI module: retained widgets (Canvas, RectTransform, Image, Text, Button, CanvasGroup,
// layout groups, TouchArea) and the UiSystem that lays them out, routes the pointer and draws
// them through Dear ImGui in the window.

namespace tp {

class TypeRegistry;
class World;

/// Registers every UI component type (idempotent).
void registerUiTypes(TypeRegistry& r);
/// Adds the UiSystem to the world (once).
void installUi(World& w);

}  // namespace tp
