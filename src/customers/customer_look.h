#pragma once
// CustomerLook: dresses a customer figure each time it comes out of its pool, so a crowd on the
// promenade is not one person copied: its clothes, trousers and hair take colours from authored
// palettes, a hat shows on some, and the figure is a little taller or shorter. The choice follows
// the order customers appear in (a counter, not the game's random stream), so dressing people never
// changes what the game draws at random and a seeded run looks the same every time.

#include <cstdint>
#include <vector>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class CustomerLook : public Component {
 public:
  // ---- authored ----
  std::vector<Ref<MeshRenderer>> Clothes;  ///< body and arms: one colour of ClothesColors
  std::vector<Ref<MeshRenderer>> Legs;     ///< trousers: one colour of LegColors
  Ref<MeshRenderer> Hair;                  ///< one colour of HairColors; hidden under a hat
  Ref<SceneObject> Hat;                    ///< shown on HatChance percent of the figures; may be absent
  Ref<SceneObject> Figure;                 ///< scaled by the size picked; default this object
  std::vector<Color> ClothesColors;        ///< none: the clothes keep their authored colour
  std::vector<Color> LegColors;
  std::vector<Color> HairColors;
  int HatChance = 30;            ///< percent, 0-100
  Vec2 SizeRange{0.92f, 1.08f};  ///< uniform scale of Figure, min and max

  static void describe(Schema<CustomerLook>& s) {
    s.field("Clothes", &CustomerLook::Clothes)
        .field("Legs", &CustomerLook::Legs)
        .field("Hair", &CustomerLook::Hair)
        .field("Hat", &CustomerLook::Hat)
        .field("Figure", &CustomerLook::Figure)
        .field("ClothesColors", &CustomerLook::ClothesColors)
        .field("LegColors", &CustomerLook::LegColors)
        .field("HairColors", &CustomerLook::HairColors)
        .field("HatChance", &CustomerLook::HatChance)
        .between(0, 100)
        .field("SizeRange", &CustomerLook::SizeRange);
  }

  /// Dresses the figure as the `n`-th customer to appear.
  void Dress(uint64_t n);
  void onEnable() override;

 private:
  static inline uint64_t appeared_ = 0;  // customers dressed so far in this run
};

}  // namespace tp
