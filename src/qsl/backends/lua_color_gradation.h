// Back end of the script commands `color_gradation`: the
// colour plot of a field quantity over the model, a subregion, a superelement or a winding,
// checked against the problem type, with the picture written to a file.
#pragma once

#include <string>
#include <string_view>

namespace quelm::qsl {

// Region codes of the colour plots.
inline constexpr int kRegionTotal = 12, kRegionSubregion = 13, kRegionSuperelement = 14,
                     kRegionElement = 15, kRegionWinding = 16, kRegionNode = 17;

// `calc_color_gradation`: the point (metres) picks the subregion, superelement or winding; a
// scale counts as given when lower or upper is at least 1e-6. Status 1 "Specified region
// invalid (tot, reg, se, wbr)", 2 "No movement data available" or "Specified quantity
// invalid", 4 "Subregion not found", 5 "Superelement not found", 6 "Winding not found",
// 7 a given scale whose upper limit is not above its lower ("upper limit 1 of the scale not
// above the lower 2"); a
// non-blank file name gets the picture (calc::write_plot_file; a file that
// cannot be written gives status 3 with the reason, whole). `message` holds 60 characters, or
// the longer reason of a file that cannot be written.
void calc_color_gradation(float x, float y, int region, int quantity, float lower, float upper,
                          std::string_view file, int& status, std::string& message);

}  // namespace quelm::qsl
