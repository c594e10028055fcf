// A small solved model for the calculation and evaluation commands: a slab of 40 mm x 20 mm
// between the vector potentials 0 at y = 0 and 0.004 Vs/m at y = 20 mm, of iron (mu_r 100) or
// of air. The field is uniform along x: Bx = 0.004 / 0.02 = 0.2 T, Hx = Bx / (mu0 mu_r).
#pragma once

#include <string>

#include "base/numbers.h"

namespace quelm::qsl::test {

inline std::string slab_model(bool iron = true) {
  return std::string("global_unit('mm') cosys('cartesian') ndt(4) "
                     "nc_rec(0, 0, 40, 20, '----', 0) create_mesh() ") +
         (iron ? "def_mat_fm(20, 10, 'blue', 100, 100) " : "") +
         "def_bcond_vpo(0, 0, 40, 0) def_bcond_vpc(40, 20, 0, 20, 0.004, 0)";
}

inline constexpr double kSlabBx = 0.2;
inline constexpr double kMu0 = 4e-7 * kPiDouble;
inline constexpr double kSlabIronHx = kSlabBx / (kMu0 * 100.0);

}  // namespace quelm::qsl::test
