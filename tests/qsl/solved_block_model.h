// The block model of the field commands' tests: a 40 mm block in a 120 mm air box, the two thin
// sides (2 mm x 20 mm) of a coil of 50 turns in the air on both sides of it, the vector
// potential 0 on the box's border; and the block solved as a linear steel block (relative
// permeability 1000, 40 A in the coil) in one pass, the window fitted to the model.
#pragma once

#include <string>

namespace quelm::qsl::test {

// The block, the coil sides and the air box (mm, cartesian), meshed.
inline constexpr const char* kBlockInAirBox =
    "global_unit('mm')\n"
    "cosys('cartesian')\n"
    "ndt(8)\n"
    "nc_rec(0, 0, 40, 40, '----', 0)\n"
    "nc_rec(-21, 10, -19, 30, '----', 0)\n"
    "nc_rec(59, 10, 61, 30, '----', 0)\n"
    "nc_rec(-40, -40, 80, 80, '----', 0)\n"
    "create_mesh()\n";
// The vector potential 0 on the border of the air box.
inline constexpr const char* kAirBoxBorder =
    "def_bcond_vpo(-40, -40, 80, -40)\n"
    "def_bcond_vpo(80, -40, 80, 80)\n"
    "def_bcond_vpo(80, 80, -40, 80)\n"
    "def_bcond_vpo(-40, 80, -40, -40)\n";
// The coil of 50 turns and 40 A in the two thin sides.
inline constexpr const char* kBlockCoil =
    "def_new_wdg(-20, 20, 'red', 'coil', 50, 40, 'wi')\n"
    "add_to_wdg(60, 20, 'wsamekey', 'wo', 'wser')\n";

inline std::string solved_block_model(const std::string& name, const std::string& title) {
  return "new_model_force('" + name + "', '" + title + "')\n" + kBlockInAirBox +
         "def_mat_fm(20, 20, 'blue', 1000, 100)\n" + kAirBoxBorder + kBlockCoil +
         "calc_field_single({maxit = 1, permode = 'reset'})\n"
         "adapt_window()\n";
}

}  // namespace quelm::qsl::test
