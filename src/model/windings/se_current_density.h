// Area of a set of superelements and the current density that a total current spread over
// them gives.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::model {

// Sums the element areas of the listed superelements (m^2) into `area` and divides the two
// totals by it; the densities are 0 when the area is 0. An empty list sets only the area (0).
void calc_se_int_vp(std::span<const std::int32_t> superelements, float total_re, float total_im,
                    float& area, float& density_re, float& density_im);

}  // namespace quelm::model
