/*
 * Turns a running customer number into a look. Each enabling takes the next number and hashes it,
 * and bits of that hash choose the colours, the hat and the size, so the same number with the same
 * authored values gives the same figure.
 */
#include "customers/customer_look.h"

#include "platform/scene/scene_object.h"

namespace tp {

namespace {

// One well-mixed 64-bit value per customer number (splitmix64's finaliser): neighbouring numbers
// give unrelated looks.
uint64_t mixLook(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

void CustomerLook::onEnable() {
  Dress(appeared_++);
}

void CustomerLook::Dress(uint64_t n) {
  const uint64_t h = mixLook(n);
  auto pick = [h](const std::vector<Color>& palette, int shift) -> const Color* {
    if (palette.empty()) return nullptr;
    return &palette[((h >> shift) & 0xFFFF) % palette.size()];
  };
  if (const Color* c = pick(ClothesColors, 0))
    for (auto& r : Clothes)
      if (MeshRenderer* m = r.get()) m->setColor(*c);
  if (const Color* c = pick(LegColors, 16))
    for (auto& r : Legs)
      if (MeshRenderer* m = r.get()) m->setColor(*c);
  const bool hat = static_cast<int>((h >> 32) % 100) < HatChance;
  if (SceneObject* o = Hat.get()) o->setActive(hat);
  if (MeshRenderer* hair = Hair.get()) {
    // A figure without a Hat object keeps its hair even when the roll picks a hat.
    hair->visible = !(hat && Hat);
    if (const Color* c = pick(HairColors, 40)) hair->setColor(*c);
  }
  // t runs from 0 to 1, both included. The scale is set outright, not multiplied, so repeated
  // dressing does not add up.
  const float t = static_cast<float>((h >> 48) & 0xFFFF) / 65535.0f;
  const float s = SizeRange.x + (SizeRange.y - SizeRange.x) * t;
  SceneObject* figure = Figure ? Figure.get() : &object();
  figure->setLocalScale(Vec3(s));
}

}  // namespace tp
