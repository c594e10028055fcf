// The records of the air-gap field from node potentials. The coefficient set is kept by
// `evalBNP_fourcoeff` for the other `evalBNP_*` commands: index n = 1 ... M−1 of the four arrays
// holds C_n, D_n, E_n, F_n of the annulus solution; index 0 of `c` holds b0, index 0 of `d`
// holds c0; M = `harm_count`. Extended precision, because orders reach 999.
#pragma once

#include <array>

#include "io/files/checked_file.h"

namespace quelm::qsl {

inline constexpr int kAgnpSlots = 1002;

struct AgnpCoefficients {
  std::array<long double, kAgnpSlots> c{}, d{}, e{}, f{};
  int harm_count = 0;
};

// The stepwise evaluation to files (`evalBNP_init`, `evalBNP_step`, `evalBNP_close`): the open
// result file (none at the start), the point that designates the air-gap loop (m) and the
// calculation method.
struct AgnpStepFile {
  io::CheckedFile file;
  float x0 = 0.0f, y0 = 0.0f;
  int method = 0;
};

}  // namespace quelm::qsl
