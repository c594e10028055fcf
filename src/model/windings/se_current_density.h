// Area of a set of superelements and the current density that a total current spread over
// them gives.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quelm::model {

// Sums the element areas of the listed superelements (m^2) into `area` and divides the two
// totals by it; the densities are 0 when the area is 0. An empty list sets only the area (0).
void calc_se_int_vp(std::span<const std::int32_t> superelements, float total_re, float total_im,
                    float& area, float& density_re, float& density_im);

// The refusal of the current density that the totals (A, in double precision) give over
// `area` (m^2), when the superelements' 4-byte reals cannot keep it: "the current density
// 2.5e+39 A/m2 (1e+36 A over 0.0004 m2) lies beyond the largest 4-byte real (3.40282e+38)";
// empty when both parts fit (and for an area of 0, which gives no density).
std::string density_beyond_real4(double total_re, double total_im, double area);

}  // namespace quelm::model
