// Scripts of small mechanical models that tests of several programs solve.
#pragma once

namespace quelm::test {

// One triangle of steel, fixed along its lower edge and heated.
inline constexpr const char* kHeatedSteelTriangle =
    "global_unit('mm')\n"
    "cosys('cart')\n"
    "nc_line(0, 0, 40, 0, 1)\n"
    "nc_line(40, 0, 0, 40, 1)\n"
    "nc_line(0, 40, 0, 0, 1)\n"
    "create_mesh()\n"
    "def_mat_mech(10, 10, 2, 7850, 2.1e11, 0.3, 0, 0, 1.2e-5)\n"
    "def_temp_mech(10, 10, 2, 120)\n"
    "def_bcond_do(0, 0, 40, 0)\n"
    "set_speed(0)\n"
    "calc_mech_displ()\n";

}  // namespace quelm::test
