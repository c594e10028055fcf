/*
 * Writes the two curve vectors first and the scalars after them, then leaves it to the close to
 * append the user's fragment and report the outcome.
 */
#include "calc/ident/template/daxis_m_file.h"

#include <algorithm>
#include <cstddef>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/dqgrid/m_result_file.h"
#include "calc/ident/dqgrid/m_result_writers.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

int gen_daxis_m_file(int n, std::span<const float> angles, std::span<const float> potentials,
                     float a0, float b1, float phi_d, float offset, float r1) {
  int unit = 0;
  if (open_m_result_file("daxis.m", unit) != kMFileOpened) return kMFileNotOpened;
  // The shortest of n and the two spans decides, so both vectors have equal length; a negative n
  // writes empty ones.
  const int count = std::max(
      0, std::min({n, static_cast<int>(angles.size()), static_cast<int>(potentials.size())}));
  write_mvector(unit, "RhoEl", count, angles);
  write_mvector(unit, "VecPot", count, potentials);
  const int p = state().base.machine->num_pol_pair;
  // With B1 = 0.9, r1 = 0.1 and p = 2 this is 0.045; the guard avoids a division by zero.
  const float an = p != 0 ? b1 * r1 / static_cast<float>(p) : 0.0f;
  io::write_fmt(unit, "(/,A,E17.9,A)", "A0 = ", a0, ";");
  io::write_fmt(unit, "(A,E17.9,A)", "An = ", an, ";");
  io::write_fmt(unit, "(A,E17.9,A)", "Bn = ", b1, ";");
  io::write_fmt(unit, "(A,E17.9,A,/)", "PHId = ", phi_d, ";");
  io::write_fmt(unit, "(A,E17.9,A,/)", "phiOffset = ", offset, ";");
  return close_m_result_file(unit, "daxis_in.m", false);
}

}  // namespace quelm::calc
