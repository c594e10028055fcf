// Services of the model editing that the winding routines call when a winding ends.
#pragma once

#include <array>

namespace quelm::model {

// Winding-material routine; mode 0 sets both values to 1.
void clear_wdg_material(int mode, int key, float& value_1, float& value_2);
// External-source data of a winding (two integers, three reals); mode 0 stores zeros.
void def_wdg_ext_source(int mode, int key, std::array<int, 2>& ints, std::array<float, 3>& reals);

}  // namespace quelm::model
