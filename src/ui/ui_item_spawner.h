#pragma once
// SpawnUIItem: starts a flying HUD icon at the screen place of a point in the world — money picked
// up on the beach, a fish caught above the player — flying to a HUD point (a tab's collect point).
// This is the conversion the UI manager's SpawnUIItem performs; the UI manager forwards to it, and
// the currency manager and the inventory call it directly with the HUD canvas they sit on.

#include "ui/collectible_ui.h"

namespace tp {

/// The world point `Pos` through the main camera onto `canvasObject`'s root canvas, as a HUD point
/// (canvas units from the canvas centre). A point behind the camera, or a world without a camera or
/// UI system, maps to the canvas centre, so the flight (and whatever it credits) still happens.
Vec3 WorldToHudPoint(const SceneObject& canvasObject, const Vec3& Pos);

/// An icon from `Source` under the root canvas of `canvasObject`, from the screen place of `Pos` to
/// the HUD point `CollectPos`, carrying `value` of `Type`, calling `CallBack(Type, value)` on arrival,
/// no delay. Null when the template cannot be pooled.
Collectible_UI* SpawnUIItem(SceneObject& canvasObject, const TemplateRef& Source, const Vec3& Pos,
                            const Vec3& CollectPos, Collectible_UI::Callback CallBack, ItemType Type,
                            int value);

}  // namespace tp
