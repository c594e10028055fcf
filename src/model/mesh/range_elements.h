// The elements of a range polygon, for the transformation of a meshed range.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::model {

// `sel_ele_in_range`: the keys of the elements whose centre lies strictly inside the polygon
// of the first n points of (xs, ys) and, when the move path has more than two points, not
// strictly inside the polygon of its first n_path points; in key order. Polygons are closed
// implicitly (a last point repeating the first does no harm).
void sel_ele_in_range(int n, std::span<const float> xs, std::span<const float> ys, int n_path,
                      std::span<const float> path_x, std::span<const float> path_y,
                      std::vector<std::int32_t>& keys);

}  // namespace quelm::model
