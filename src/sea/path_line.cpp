#include "sea/path_line.h"

#include <algorithm>

#include "platform/scene/scene_object.h"

namespace tp {

void Path_Line::onStart() {
  readEnds();
}

void Path_Line::readEnds() {
  read_ = true;
  const Quat turn = object().rotation();
  LocalStartPos = LocalStart ? turn * LocalStart->localPosition() : Vec3(0);
  LocalEndPos = LocalEnd ? turn * LocalEnd->localPosition() : Vec3(0);
}

Vec3 Path_Line::GetPoint(float Length) {
  if (!read_) readEnds();  // asked before its first frame (a follower enabled in the same load)
  const float t = PathLength > 0 ? std::clamp(Length / PathLength, 0.0f, 1.0f) : 1.0f;
  return object().position() + LocalStartPos + (LocalEndPos - LocalStartPos) * t;
}

}  // namespace tp
