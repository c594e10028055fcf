// Element selection by polygons.
//
// Polygons come closed: the last point repeats the first, so n points hold n - 1 vertices.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::model {

// Elements (of a superelement) whose nodes all lie inside the polygon without an edge crossing
// it; (xm, ym) is the mean of each selected element's last node (0 when none is selected).
void sel_elements_region(std::span<const float> x, std::span<const float> y,
                         std::vector<std::int32_t>& keys, float& xm, float& ym);

}  // namespace quelm::model
