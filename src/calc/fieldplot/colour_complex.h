// The colour display of the evaluation menu and the colour plot of complex (AC) solutions and
// of the current density and losses of a transient one.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::calc {

// Region codes of the evaluation menu.
inline constexpr int kColourAll = 12, kColourSubregion = 13, kColourSuperelement = 14,
                     kColourPolygon = 15, kColourWinding = 16;

// `get_ele_field_complex`: real and imaginary parts of Bx and By at the element centre (T),
// divided by the relative length of the element's superelement.
void get_ele_field_complex(int key, float& bxr, float& bxi, float& byr, float& byi);

// `plot_color_complex`: as plot_color_quant0 for the quantities 1 to 9 of an AC solution;
// range mode 0 hands back the range, any other takes vmin and vmax.
void plot_color_complex(std::span<const std::int32_t> keys, int& count, int quantity,
                        int range_mode, float& vmin, float& vmax);

// `plot_color_region`: the element list of the region (12 all elements, 13 the subregion, 14
// the superelement, 15 the caller's list, 16 the winding) sent to the plot of the problem type.
void plot_color_region(int winding, int subregion, int superelement, int picked,
                       std::span<const std::int32_t> polygon_keys, int range_mode, int quantity,
                       int region, float& vmin, float& vmax);

}  // namespace quelm::calc
