#pragma once
// GridSpace: the index-to-slot arithmetic of a 3-D grid of equal cells, shared by everything that
// lays things out in rows and layers (cash piles, item spawners, starting piles). It owns no
// objects: callers add the returned offset to their own origin. Cells fill along +x, then rows
// towards -z, then layers upwards; an index past the last cell wraps around to the first.

#include "platform/scene/json_read.h"
#include "platform/scene/math.h"
#include "platform/scene/scene_object.h"  // json_read.h needs the complete type

namespace tp {

/// Cell counts of a grid: x slots per row, y layers, z rows. Authored as [x, y, z]; each at least 1.
/// Cells of a grid read from a file: each side 1 to kMaxGridSide, kMaxGridCells in all.
inline constexpr int kMaxGridSide = 100;
inline constexpr int kMaxGridCells = 10000;

struct GridCells {
  int x = 1, y = 1, z = 1;
  int total() const { return x * y * z; }
  bool operator==(const GridCells&) const = default;
};

template <>
struct JsonRead<GridCells> {
  static void read(const Json& j, GridCells& out, LoadContext& ctx);
};

class GridSpace {
 public:
  Vec3 ButtomLeftCorner{0};  ///< metres, relative to the owner: the grid's corner at +x/-z growth start
  Vec3 Size{1};              ///< metres: the size of one cell
  GridCells CellCount;       ///< cells along x, layers along y, rows along z
  Vec3 CornerOffset{0.5f, 0,
                    -0.5f};  ///< (Size.x / 2, 0, -Size.z / 2): from a cell's corner to its floor centre

  GridSpace() = default;
  /// Counts below 1 are a programmer's mistake (authored counts are checked by their owner).
  GridSpace(const Vec3& ButtomLeftCorner, const GridCells& CellCount, const Vec3& Size);

  /// Offset of cell `Index` (>= 0): the centre of the cell's floor, relative to the owner.
  Vec3 GetPos(int Index) const;
  /// The same arithmetic on explicit coordinates (drawing aids): the floor centre of cell (ix, iy, iz).
  Vec3 calculatePoint(int ix, int iy, int iz) const;
};

}  // namespace tp
