/*
 * Validates authored cell counts and converts a flat index into an offset within the grid. GetPos
 * splits the index into column, row and layer, and calculatePoint scales these by the cell size.
 */
#include "items/grid_space.h"

#include <fmt/format.h>

#include <cassert>

namespace tp {

void JsonRead<GridCells>::read(const Json& j, GridCells& out, LoadContext& ctx) {
  const std::string what = fmt::format("[x, y, z] of whole numbers, each 1 to {}, at most {} cells in all",
                                       kMaxGridSide, kMaxGridCells);
  if (!j.is_array() || j.size() != 3) ctx.expected(what, j);
  int v[3] = {1, 1, 1};
  for (int i = 0; i < 3; ++i) {
    if (!j[i].is_number_integer() || j[i].get<long long>() < 1 || j[i].get<long long>() > kMaxGridSide)
      ctx.expected(what, j);
    v[i] = static_cast<int>(j[i].get<long long>());
  }
  out = {v[0], v[1], v[2]};
  // With each side at most 100, the product is at most 1,000,000 and fits an int.
  if (out.total() > kMaxGridCells) ctx.expected(what, j);  // every cell may hold an object
}

// CornerOffset is derived from size once here, so code that changes Size later must update it as
// well.
GridSpace::GridSpace(const Vec3& corner, const GridCells& count, const Vec3& size)
    : ButtomLeftCorner(corner), Size(size), CellCount(count), CornerOffset(size.x / 2, 0, -size.z / 2) {
  assert(count.x >= 1 && count.y >= 1 && count.z >= 1 && "a grid needs at least one cell each way");
}

Vec3 GridSpace::GetPos(int Index) const {
  assert(Index >= 0 && "grid indices start at 0");
  // With 3 columns, 4 rows and 2 layers, index 17 gives ix 2, iz 1, iy 1; index 24 wraps to 0, 0,
  // 0.
  const int ix = Index % CellCount.x;
  const int iz = (Index / CellCount.x) % CellCount.z;
  const int iy = (Index / (CellCount.x * CellCount.z)) % CellCount.y;
  return calculatePoint(ix, iy, iz);
}

Vec3 GridSpace::calculatePoint(int ix, int iy, int iz) const {
  return ButtomLeftCorner +
         Vec3(Size.x * static_cast<float>(ix), Size.y * static_cast<float>(iy),
              -Size.z * static_cast<float>(iz)) +
         CornerOffset;
}

}  // namespace tp
