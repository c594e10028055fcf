/*
 * Blends the grid cells around a given current and angle into one set of values. The current picks
 * two grid rows, each row is interpolated over the angle, and the two results are weighted by the
 * current; the magnet flux depends on the current alone. Grid and row count come from the shared
 * program state, which is read and not changed.
 */
#include "calc/multi/ldlq_interp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/program_state.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

namespace ldlq_interp {

using Table = std::array<std::array<float, kMaxGridAngles>, kMaxGridCurrents>;

// Slope divisor beyond the end angles: practically the value at the end angle.
constexpr double kFlatSlope = 1e8;
constexpr double kSameAngle = 1e-8;
constexpr double kSameCurrent = 1e-6;

double cell(const Table& t, int k, int j) {
  return t[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(j - 1)];
}

// The current bracket (lo, hi), indices from 1.
void current_bracket(const IdentGrid& g, int n, double a, int& lo, int& hi) {
  auto at = [&](int k) {
    return std::fabs(static_cast<double>(g.currents[static_cast<std::size_t>(k - 1)]));
  };
  // Row 1 also stands for an empty or one-point grid and for currents that do not rise, where no
  // interval matches. With 10, 20, 30 A, a current of 25 gives lo 2 and hi 3, and 30 or more gives
  // 3 and 3.
  lo = hi = 1;
  if (n <= 1) return;
  if (a >= at(n)) {
    lo = hi = n;
    return;
  }
  if (at(1) >= a) return;
  for (int k = 1; k < n; ++k) {
    if (at(k) <= a && a < at(k + 1)) {
      lo = k;
      hi = k + 1;
      return;
    }
  }
}

// Row `row` of a table at the angle `beta` over the angles 1..nb (falling).
double along_angle(const IdentGrid& g, const Table& t, int row, double beta, int nb) {
  auto angle = [&](int j) {
    return static_cast<double>(g.angles[static_cast<std::size_t>(j - 1)]);
  };
  // Both ends read a neighbouring cell, so nb must be at least 2; the caller handles a single
  // angle itself.
  if (beta >= angle(1))
    return cell(t, row, 1) + (cell(t, row, 1) - cell(t, row, 2)) * (beta - angle(1)) / kFlatSlope;
  if (beta <= angle(nb))
    return cell(t, row, nb) +
           (cell(t, row, nb - 1) - cell(t, row, nb)) * (beta - angle(nb)) / kFlatSlope;
  for (int i = 1; i < nb; ++i) {
    const double b0 = angle(i), b1 = angle(i + 1);
    // The width test keeps repeated angles from dividing by zero. Between 180 and 170, beta 175
    // gives the weight (175 - 180) / (170 - 180) = 0.5.
    if (b0 >= beta && beta > b1 && std::fabs(b1 - b0) > kSameAngle)
      return cell(t, row, i) + (cell(t, row, i + 1) - cell(t, row, i)) * (beta - b0) / (b1 - b0);
  }
  return cell(t, 1, 1);  // angles not falling
}

}  // namespace ldlq_interp

void interp_ldlq_table(float current, float beta, float& ld, float& lq, float& psi, float scale,
                       int n_beta) {
  using namespace ldlq_interp;  // NOLINT(google-build-using-namespace)
  if (n_beta <= 0) return;
  ProgramState& s = state();
  const IdentGrid& g = *s.calc.ident_grid;
  const double sc = scale;
  const double root2 = std::sqrt(2.0);
  if (n_beta == 1) {
    ld = static_cast<float>(cell(g.ld, 1, 1) * sc * sc);
    lq = static_cast<float>(cell(g.lq, 1, 1) * sc * sc);
    psi = static_cast<float>(g.magnet_flux[0] / root2 * sc);
    return;
  }
  const int nb = std::min(n_beta, kMaxGridAngles);
  const int n = std::clamp(s.calc.multi_ctrl->n_cur, 0, kMaxGridCurrents);
  const double a = std::fabs(static_cast<double>(current));
  int lo = 1, hi = 1;
  current_bracket(g, n, a, lo, hi);
  const double m = std::fabs(static_cast<double>(g.currents[static_cast<std::size_t>(lo - 1)]));
  const double l = std::fabs(static_cast<double>(g.currents[static_cast<std::size_t>(hi - 1)]));
  // At the grid edge both indices name the same row and l - m is 0, so the mean of two equal
  // values returns that row without a division.
  auto between = [&](double v_lo, double v_hi) {
    return l - m > kSameCurrent ? v_lo + (v_hi - v_lo) * (a - m) / (l - m) : 0.5 * (v_lo + v_hi);
  };
  const double b = beta;
  const double d = between(along_angle(g, g.ld, lo, b, nb), along_angle(g, g.ld, hi, b, nb));
  const double q = between(along_angle(g, g.lq, lo, b, nb), along_angle(g, g.lq, hi, b, nb));
  const double f = between(g.magnet_flux[static_cast<std::size_t>(lo - 1)] / root2,
                           g.magnet_flux[static_cast<std::size_t>(hi - 1)] / root2);
  ld = static_cast<float>(d * sc * sc);
  lq = static_cast<float>(q * sc * sc);
  psi = static_cast<float>(f * sc);
}

}  // namespace quelm::calc
