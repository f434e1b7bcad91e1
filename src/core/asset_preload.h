#pragma once
// AssetPreload: fills the pools of a scene's pooled templates when the scene starts, so the first
// customer, note or tip of the scene does not pay for making its pool mid-play.

#include <vector>

#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace tp {

class AssetPreload : public Component {
 public:
  std::vector<TemplateRef> PreloadTargets;  ///< pooled templates, warmed in list order

  static void describe(Schema<AssetPreload>& s) { s.field("PreloadTargets", &AssetPreload::PreloadTargets); }

  void onStart() override;
};

}  // namespace tp
