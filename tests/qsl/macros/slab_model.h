// A small solved model for the calculation and evaluation commands: a slab of 40 mm x 20 mm in
// two layers, iron (mu_r 100) below y = 10 mm and air above, between the vector potentials 0
// at y = 0 and 0.004 Vs/m at y = 20 mm. The field runs along x; H is the same in both layers,
// so Bx is 0.004 / (0.01 (1 + 100)) = 3.96 mT in the air and 100 times that in the iron.
#pragma once

namespace quelm::qsl::test {

inline constexpr const char* kSlabModel =
    "global_unit('mm') cosys('cartesian') ndt(4) "
    "nc_line(0, 0, 40, 0, 0) nc_line_cont(40, 10, 0) nc_line_cont(40, 20, 0) "
    "nc_line_cont(0, 20, 0) nc_line_cont(0, 10, 0) nc_line_cont(0, 0, 0) "
    "nc_line(0, 10, 40, 10, 0) create_mesh() def_mat_fm(20, 5, 'blue', 100, 100) "
    "def_bcond_vpc(0, 0, 40, 0, 0, 0) def_bcond_vpc(0, 20, 40, 20, 0.004, 0)";

inline constexpr double kSlabAirBx = 0.004 / (0.01 * 101.0);
inline constexpr double kSlabIronBx = 100.0 * kSlabAirBx;

}  // namespace quelm::qsl::test
