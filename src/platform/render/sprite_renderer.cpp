/*
 * Supplies the text names of the sprite enums as pairs of name and value. Each table is built on
 * the first call and returned by reference, so it stays valid until the program ends.
 */
#include "platform/render/sprite_renderer.h"

namespace tp {

const std::vector<std::pair<std::string, SpriteShape>>& EnumNames<SpriteShape>::entries() {
  // A shape added to the enum needs a pair here to have a name.
  static const std::vector<std::pair<std::string, SpriteShape>> e{
      {"Circle", SpriteShape::Circle},       {"Ring", SpriteShape::Ring},
      {"Square", SpriteShape::Square},       {"RoundedSquare", SpriteShape::RoundedSquare},
      {"Arrow", SpriteShape::Arrow},         {"Star", SpriteShape::Star},
      {"Footprint", SpriteShape::Footprint}, {"SoftDisc", SpriteShape::SoftDisc}};
  return e;
}

const std::vector<std::pair<std::string, SpriteFacing>>& EnumNames<SpriteFacing>::entries() {
  static const std::vector<std::pair<std::string, SpriteFacing>> e{{"Up", SpriteFacing::Up},
                                                                   {"Camera", SpriteFacing::Camera}};
  return e;
}

}  // namespace tp
