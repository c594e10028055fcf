/*
 * Turns the flux linkages and winding currents of a position run into torque curves, one per
 * current step. For a step, the flux of each winding row is differentiated over the position,
 * multiplied by that row's current and added up over the rows. The result goes into the same
 * tables that supply flux, current and position, so these must be filled first. The two end
 * positions have no slope of their own and stay 0 unless they are continued afterwards.
 */
#include "calc/pmchar/idpsi_torque.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/pmchar/page_curves.h"

namespace quelm::calc {

namespace {

// A negative n passes through, so callers must bound it before sizing a vector with it.
int idpsi_points(int n, std::size_t a, std::size_t b) {
  return std::min({n, kMaxPositions, static_cast<int>(a), static_cast<int>(b)});
}

}  // namespace

void calc_flux_slopes(const PosResultTables& res, std::span<const float> pos, int n, int row,
                      int step, int beta, std::span<float> slopes) {
  n = idpsi_points(n, pos.size(), slopes.size());
  std::fill(slopes.begin(), slopes.end(), 0.0f);
  if (n < 3) return;
  std::vector<float> flux(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i)
    flux[static_cast<std::size_t>(i - 1)] = res.flux_grid.at(i, row, step, beta);
  slope_curve(pos, flux, n, 1.0f, slopes);
}

void idpsi_curve(const PosResultTables& res, std::span<const float> pos, int n, int rows,
                 int step, int beta, std::span<float> out) {
  n = idpsi_points(n, pos.size(), out.size());
  const auto count = static_cast<std::size_t>(std::max(n, 0));
  std::vector<std::vector<float>> slopes(static_cast<std::size_t>(std::max(rows, 0)),
                                         std::vector<float>(count));
  for (int r = 1; r <= rows; ++r)
    calc_flux_slopes(res, pos, n, r, step, beta, slopes[static_cast<std::size_t>(r - 1)]);
  idpsi_sum(res, n, rows, step,
            [&](int r, int i) {
              return slopes[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(i - 1)];
            },
            out);
}

void continue_idpsi_ends(std::span<const float> pos, int n, std::span<float> curve) {
  n = idpsi_points(n, pos.size(), curve.size());
  if (n < 3) return;
  const auto x = [&](int k) { return static_cast<double>(pos[static_cast<std::size_t>(k - 1)]); };
  const auto c = [&](int k) -> float& { return curve[static_cast<std::size_t>(k - 1)]; };
  // With positions 0, 1, 3 at the front and curve values 4 and 8 at the second and third, front is
  // 2 and the first end becomes 4 - 4 * 1 / 2 = 2.
  const double front = x(3) - x(2), back = x(n - 1) - x(n - 2);
  if (std::abs(front) > kIdpsiSameSpacing)
    c(1) = static_cast<float>(c(2) - (c(3) - c(2)) * (x(2) - x(1)) / front);
  if (std::abs(back) > kIdpsiSameSpacing)
    c(n) = static_cast<float>(c(n - 1) + (x(n) - x(n - 1)) * (c(n - 1) - c(n - 2)) / back);
}

void calc_idpsi_torque(PosResultTables& res, int n, int steps, int rows, int beta,
                       IdpsiEnds ends) {
  n = std::clamp(n, 0, kMaxPositions);
  steps = std::clamp(steps, 0, kMaxGridCurrents);
  rows = std::clamp(rows, 0, kMaxPosWindings);
  // Sized before the return below, so a run too short for slopes still replaces the table of an
  // earlier run.
  res.idpsi_torque.size_for(std::max(n, 1), 1, std::max(steps, 1), 1);
  if (n < 3) return;
  for (int s = 1; s <= steps; ++s) {
    std::span<float> out = res.idpsi_torque.positions(n, 1, s, 1);
    idpsi_curve(res, res.pos_value, n, rows, s, beta, out);
    if (ends == IdpsiEnds::kContinued) continue_idpsi_ends(res.pos_value, n, out);
  }
}

}  // namespace quelm::calc
