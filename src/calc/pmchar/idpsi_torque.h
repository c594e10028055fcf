// The torque of a multi-position run from its flux linkages: the sum over the windings of the
// winding current times the slope of the winding's flux linkage over the position,
// T = sum_r i_r dpsi_r/dalpha (a force sum_r i_r dpsi_r/dx for a linear move), beside the
// torque from the Maxwell stress on the force path. The slopes are those of three successive
// positions (`calc_curr_slope`), so the sum is taken at the inner positions 2 .. n - 1; the
// ends are 0 or continued from their neighbours, as the caller asks.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

// dpsi/dx of row `row` of the flux table at current step `step` and angle step `beta`, over the
// positions pos (radians or metres, 1-based in a 0-based span), at the inner positions
// i = 2 .. n - 1 into slopes[i - 1] (`slope_curve`); every other cell is 0. Nothing for n < 3;
// n is cut to the positions and the spans.
void calc_flux_slopes(const PosResultTables& res, std::span<const float> pos, int n, int row,
                      int step, int beta, std::span<float> slopes);

// The sum over rows 1..rows of the slopes of each row times the current of that row at current
// step `step` (the winding current table), at positions 2 .. n - 1 into out[i - 1]; `slope(r, i)`
// gives the slope of row r at position i (1-based). Every other cell of out is 0.
template <class Slope>
void idpsi_sum(const PosResultTables& res, int n, int rows, int step, Slope slope,
               std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  const int last = std::min(n - 1, static_cast<int>(out.size()));
  if (last < 2) return;
  std::vector<double> sum(static_cast<std::size_t>(last), 0.0);
  for (int r = 1; r <= rows; ++r)
    for (int i = 2; i <= last; ++i)
      sum[static_cast<std::size_t>(i - 1)] +=
          static_cast<double>(slope(r, i)) * res.pos_wdg_current.at(i, r, step, 1);
  for (int i = 2; i <= last; ++i)
    out[static_cast<std::size_t>(i - 1)] = static_cast<float>(sum[static_cast<std::size_t>(i - 1)]);
}

// sum_r i_r dpsi_r/dx of current step `step` over rows 1..rows, flux angle step `beta`, at the
// positions 2 .. n - 1 of pos into out (the ends and the cells beyond n 0; n cut to the spans).
void idpsi_curve(const PosResultTables& res, std::span<const float> pos, int n, int rows,
                 int step, int beta, std::span<float> out);

// The ends 1 and n of such a curve continued on the straight line through their two
// neighbours. An end whose neighbours lie on one position (spacing 1e-9 or less) is left as it
// is; nothing for n < 3.
inline constexpr float kIdpsiSameSpacing = 1e-9f;
void continue_idpsi_ends(std::span<const float> pos, int n, std::span<float> curve);

// What becomes of positions 1 and n of the flux-linkage torque.
enum class IdpsiEnds { kZero, kContinued };

// The flux-linkage torque of every current step 1..steps of the last run, windings 1..rows,
// flux angle step `beta`, over the stored positions, into `idpsi_torque` of the tables
// (position, 1, step, 1); the table is sized for n positions and `steps` current steps, and its
// ends are 0 or continued.
void calc_idpsi_torque(PosResultTables& res, int n, int steps, int rows, int beta,
                       IdpsiEnds ends = IdpsiEnds::kZero);

}  // namespace quelm::calc
