// The windings menu of the stage BRANCH (mask MFCOIL, MFCOILAC in time-harmonic and transient
// problems): windings defined by picking their coil sides, deleted, their current directions
// set, their attributes shown and changed, and the winding functions (files, generation). UNDO
// takes back the last definition, deletion or function; QUIT / RETURN goes back to the last
// undo copy, SAVE / RETURN writes the model and the parameter file.
#pragma once

#include <string_view>

namespace quelm::ui {

// The six fields of the mask registered with the menu.
inline constexpr std::string_view kBranchFields = "BRNAMEBRKEY CONTYPNTURNSGCUR_ROUT_X ";
inline constexpr int kBranchFieldCount = 6;

// The colour proposed for the next winding: 4 (blue) is passed over, 15 is followed by 1.
int next_winding_colour(int colour);

// The current density in A/mm^2 that the attribute display shows for a current-fed winding:
// `current` over the conductor cross-section m in mm^2 and the slot fill factor, 0 when m is
// 1e-6 mm^2 or less. With the same turns for all coil sides m = area x 1e6 / turns (at least 1)
// / coil sides; with individual turns m = area of the coil side x 1e6 / its turns (0 turns: 0).
float winding_current_density(float current, float area_m2, float turns, int coil_sides,
                              bool individual, float fill_factor);

// `fem_branch`: runs until QUIT / RETURN or SAVE / RETURN; does not open when node chains are
// open.
void fem_branch();

}  // namespace quelm::ui
