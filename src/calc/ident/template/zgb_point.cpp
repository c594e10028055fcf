/*
 * Looks up the load tables at a current angle and a current, turns the inductances into
 * reactances, and evaluates voltage and power equations with them. calc_zgb_point has to fill the
 * point before the functions below it can use it. Pole pairs and arm length are read from shared
 * machine data during the lookup, so a point must be computed again after they change.
 */
#include "calc/ident/template/zgb_point.h"

#include <algorithm>
#include <cmath>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/geometry/angle_turns.h"

namespace quelm::calc {

namespace zgb_point_detail {

// Two rows of the tables and their weights.
struct RowPair {
  int first = 1, second = 1;
  double w_first = 1.0, w_second = 0.0;
};

RowPair zgb_rows(double beta, const LoadTables& t) {
  const int m = t.n_beta;
  const double b_first = static_cast<double>(t.first_beta) * kDegToRad;
  const double b_last = static_cast<double>(t.last_beta) * kDegToRad;
  // Fractional row, 1 at first_beta and m at last_beta. For -90 to 90 degrees in 7 rows, 40
  // degrees gives 1 + 6 * 130 / 180 = 5.33, so rows 5 and 6 are paired, weighted about 0.67 and
  // 0.33.
  double o = 1.0;
  if (b_first != b_last && m != 1)
    o = (m * b_first - b_last - m * beta + beta) / (b_first - b_last);
  // The index only decides between "before row 1", a pair and "row m".
  const int row = static_cast<int>(std::trunc(std::clamp(o, -1.0, m + 1.0)));
  RowPair r;
  // Outside the table the end row is held with full weight, not extrapolated.
  if (row < 1) return r;
  if (row + 1 > m) {
    r.first = r.second = m;
    return r;
  }
  r.first = row;
  r.second = row + 1;
  const double b_1 = t.beta_deg(row) * kDegToRad, b_2 = t.beta_deg(row + 1) * kDegToRad;
  r.w_first = b_2 != b_1 ? (b_2 - beta) / (b_2 - b_1) : 0.5;
  r.w_second = 1.0 - r.w_first;
  return r;
}

double zgb_row_value(const std::vector<float>& table, const RowPair& r, int column) {
  return r.w_first * table[LoadTables::at(r.first, column)] +
         r.w_second * table[LoadTables::at(r.second, column)];
}

}  // namespace zgb_point_detail

double zgb_omega_length() {
  const MachineParam& mp = *state().base.machine;
  return kTwoPiDouble * load_speed_rps() * mp.num_pol_pair *
         static_cast<double>(mp.arm_length);
}

void calc_zgb_point(double beta, double current, const LoadTables& t, ZgbPoint& point) {
  using namespace zgb_point_detail;
  if (t.n_beta <= 0 || t.n_cur <= 0) return;
  if (t.first_beta == -90.0f && t.last_beta == 90.0f) {
    // Into [-pi/2, 3 pi/2), then the upper half mirrored at pi/2.
    beta = model::angle_in_turn(beta + kPiDouble / 2.0) - kPiDouble / 2.0;
    // The mirroring keeps sin(beta): 120 degrees is looked up at 60, and 200 at -20.
    if (beta > kPiDouble / 2.0) beta = kPiDouble - beta;
  }
  const RowPair rows = zgb_rows(beta, t);
  const auto value = [&](const std::vector<float>& table, int column) {
    return zgb_row_value(table, rows, column);
  };

  const int n = t.n_cur;
  const auto amp = [&](int column) {
    return static_cast<double>(t.currents[static_cast<std::size_t>(column - 1)]);
  };
  double ld = 0.0, lq = 0.0, ls = 0.0, ie = 0.0;
  // The end column is held outside the current range; this branch does not write the slopes, which
  // keep what point held.
  if (current <= amp(1) || n == 1 || current >= amp(n)) {
    const int c = current <= amp(1) || n == 1 ? 1 : n;
    ld = value(t.ld, c);
    lq = value(t.lq, c);
    ls = value(t.lsigma, c);
    ie = value(t.ie, c);
  } else {
    int c = 2;
    while (c < n && amp(c) <= current) ++c;
    // The search leaves amp(c - 1) <= current < amp(c), so di is positive; for currents 10, 20,
    // 30, a current of 20 ends at c = 3 with s = 0.
    const double di = amp(c) - amp(c - 1);
    const double s = (current - amp(c - 1)) / di;
    const auto between = [&](const std::vector<float>& table, double& slope) {
      const double lo = value(table, c - 1), hi = value(table, c);
      slope = (hi - lo) / di;
      return lo + s * (hi - lo);
    };
    double slope_ld = 0.0, slope_lq = 0.0, slope_ie = 0.0;
    ld = between(t.ld, slope_ld);
    lq = between(t.lq, slope_lq);
    ls = between(t.lsigma, point.slope_s);
    ie = between(t.ie, slope_ie);
    // Needs slope_s from the leakage lookup above; the slopes are inductance per ampere, not
    // scaled by wl.
    point.slope_hd = slope_ld - point.slope_s;
    point.slope_hq = slope_lq - point.slope_s;
  }
  const double wl = zgb_omega_length();
  point.xhd = (ld - ls) * wl;
  point.xhq = (lq - ls) * wl;
  point.x1s = ls * wl;
  point.ie = ie;
}

// The factor of the current in the first residual of zgb_residual, o = current * k + ie * xhd *
// cos(phi - beta) - u1, so the two must change together.
double zgb_k(const ZgbPoint& p, double r1, double beta, double phi) {
  return r1 * std::cos(phi) + p.x1s * std::sin(phi) +
         p.xhq * std::cos(beta) * std::sin(phi - beta) +
         p.xhd * std::sin(beta) * std::cos(phi - beta);
}

// Solves p = 1.5 * current * (k * current + a) for the current. With a = 100, k = 2 and p = 1800,
// w is 58800, s is 420 and the current is (420 - 300) / 12 = 10.
double zgb_power_current(const ZgbPoint& point, double r1, double beta, double phi, double p,
                         double& current) {
  const double k = zgb_k(point, r1, beta, phi);
  const double a = point.ie * point.xhd * std::cos(phi - beta);
  const double w = 3.0 * a * a + 8.0 * p * k;
  // Without a real root, or with k near zero, current keeps its old value; a negative return value
  // marks the first case.
  if (w >= 0.0 && std::fabs(6.0 * k) > 1e-16) {
    const double s = std::sqrt(3.0) * std::sqrt(w), d = 3.0 * a, c = 6.0 * k;
    current = (s + d) / c > 0.0 ? (s - d) / c : -(s + d) / c;
  }
  return w;
}

// Both residuals are zero when the voltages balance: o is taken along u1, q at right angles to it.
void zgb_residual(const ZgbPoint& p, double r1, double beta, double phi, double current,
                  double u1, double& o, double& q) {
  const double urd = (current * std::sin(beta) + p.ie) * p.xhd;
  const double urq = current * std::cos(beta) * p.xhq;
  const double g = phi - beta;
  o = urd * std::cos(g) + urq * std::sin(g) + current * std::sin(phi) * p.x1s +
      current * std::cos(phi) * r1 - u1;
  q = urq * std::cos(g) - urd * std::sin(g) + current * std::cos(phi) * p.x1s -
      current * std::sin(phi) * r1;
}

}  // namespace quelm::calc
