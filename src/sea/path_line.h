#pragma once
// Path_Line: a straight path between two child markers. The ends are read at onStart, turned by the
// path's world rotation, and kept relative to the path's position, so the whole line moves with
// its object but does not turn with it later. A missing end stands at the path's own position.

#include "platform/scene/handle.h"
#include "sea/path.h"

namespace tp {

class Path_Line : public Path {
 public:
  Ref<SceneObject> LocalStart;  ///< the start marker, a child of the path
  Ref<SceneObject> LocalEnd;    ///< the end marker, a child of the path

  static void describe(Schema<Path_Line>& s) {
    describePath(s);
    s.field("LocalStart", &Path_Line::LocalStart).field("LocalEnd", &Path_Line::LocalEnd);
  }

  /// t = clamp(Length / PathLength, 0, 1) along start → end (a zero PathLength gives the end).
  Vec3 GetPoint(float Length) override;

  void onStart() override;

 private:
  void readEnds();
  Vec3 LocalStartPos{0}, LocalEndPos{0};
  bool read_ = false;
};

}  // namespace tp
