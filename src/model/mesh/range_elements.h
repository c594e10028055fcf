// The elements of a range polygon, for the transformation of a meshed range.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::model {

// `sel_ele_in_range`: the keys of the elements whose centre lies strictly inside the polygon
// of the first n points of (xs, ys), in key order. The polygon is closed implicitly (a last
// point repeating the first does no harm).
void sel_ele_in_range(int n, std::span<const float> xs, std::span<const float> ys,
                      std::vector<std::int32_t>& keys);

}  // namespace quelm::model
