// The material info of the region under the pointer as one line in the graphics window's
// text bar ("Display Attributes" of the material menu of magnetic problems).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/materials/se_material_info.h"

namespace quelm::ui {

// The curve name as the bar shows it: a name beginning with "/home" loses those five
// characters and its last four (the extension); one of 16 characters or more then shows as
// "..." and its last 16 characters.
std::string info_bar_curve_name(std::string_view name);

// The cells of the bar for the description `info` of a region picked as winding coil (0),
// superelement (1) or subregion (2), in a problem of `problem_type`; each blank padded to 255
// characters.
std::vector<std::string> material_info_cells(const model::SeMaterialInfo& info, int selection_mode,
                                             int problem_type);

// `mat_info_bar`: show switch below 0 does nothing, 0 clears the bar, above 0 reads the
// description of `element` into the outputs and shows it (a magnet with its magnetisation
// arrow at the element's centre).
void mat_info_bar(int& kind, std::string& curve_name, int& mode, int selection_mode, int element,
                  model::SeMatCodes& codes, model::SeMatValues& values, int show);

}  // namespace quelm::ui
