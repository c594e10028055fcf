// The torque of a multi-position run from its flux linkages: the sum over the windings of the
// winding current times the slope of the winding's flux linkage over the position,
// T = sum_r i_r dpsi_r/dalpha (a force sum_r i_r dpsi_r/dx for a linear move), beside the
// torque from the Maxwell stress on the force path. The slopes are those of three successive
// positions (`calc_curr_slope`), so the sum is taken at the inner positions 2 .. n - 1.
#pragma once

#include <algorithm>
#include <span>

#include "calc/multi/multi_ctrl.h"

namespace quelm::calc {

// dpsi/dx of row `row` of the flux table at current step `step` and angle step `beta`, at the
// inner positions i = 2 .. n - 1 into slopes[i - 1] (slopes[0] and slopes[n - 1] are 0), over
// the stored positions (radians or metres). Nothing for n < 3; n is cut to the positions and
// the span.
void calc_flux_slopes(const PosResultTables& res, int n, int row, int step, int beta,
                      std::span<float> slopes);

// The sum over rows 1..rows of the slopes of each row times the current of that row at current
// step `step` (the winding current table), at positions 2 .. n - 1 into out[i - 1]; `slope(r, i)`
// gives the slope of row r at position i (1-based). The ends are 0.
template <class Slope>
void idpsi_sum(const PosResultTables& res, int n, int rows, int step, Slope slope,
               std::span<float> out) {
  for (float& v : out) v = 0.0f;
  const int last = std::min(n - 1, static_cast<int>(out.size()));
  for (int r = 1; r <= rows; ++r)
    for (int i = 2; i <= last; ++i)
      out[static_cast<std::size_t>(i - 1)] += slope(r, i) * res.pos_wdg_current.at(i, r, step, 1);
}

// The flux-linkage torque of every current step 1..steps of the last run, windings 1..rows,
// angle step `beta`, into `idpsi_torque` of the tables (position, 1, step, 1); the table is
// sized for n positions and `steps` current steps, positions 1 and n stay 0.
void calc_idpsi_torque(PosResultTables& res, int n, int steps, int rows, int beta);

}  // namespace quelm::calc
