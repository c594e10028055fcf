/*
 * Reduces the no-load flux samples of one winding to a magnet flux linkage and a d-axis angle, and
 * spreads the current limits over a table of d and q currents. psidq_current_grid resets the
 * caller's PsidqGrid and stores the current scale in it; psidq_zero_small_currents reads that
 * scale, so it has to run after the grid is built. psidq_d_axis_has_zero repeats the scale and the
 * count and can answer before a grid exists.
 */
#include "calc/ident/fastdrivers/psid_psiq_grid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numbers.h"
#include "calc/fourier/sampled_fourier.h"

namespace quelm::calc {

namespace {

// Rounding half away from zero, as the grid counts and the harmonic request take it.
int psidq_grid_nint(double v) { return static_cast<int>(std::lround(v)); }

// Called as (Id, Iq), so beta is measured from the q axis: Id = 0 with a positive Iq gives 0, Id =
// -50 with Iq = 50 gives -45 degrees.
double psidq_grid_atan2_deg(double y, double x) { return std::atan2(y, x) / kDegToRad; }

// U = sqrt(Imd^2 + Imq^2), each the limit of the larger magnitude; 1 for an all-zero grid.
double psidq_grid_scale(double minid, double maxid, double miniq, double maxiq) {
  // Signs drop out in the squares: d limits -80 and 0 with q limits 0 and 60 give U = 100 A, which
  // makes the 0.005 and 0.01 thresholds below 0.5 A and 1 A.
  const double imd = std::fabs(minid) > std::fabs(maxid) ? minid : maxid;
  const double imq = std::fabs(miniq) > std::fabs(maxiq) ? miniq : maxiq;
  const double u = std::sqrt(imd * imd + imq * imq);
  return u > 0.0 ? u : 1.0;
}

// Both ends are points: -80 to 0 in steps of 20 gives 1 + 4 = 5. A zero step gives one point
// instead of a division by zero.
int psidq_grid_count(double lo, double hi, double delta) {
  return std::fabs(delta) > 0.0 ? 1 + psidq_grid_nint((hi - lo) / delta) : 1;
}

}  // namespace

PsidqNoload psidq_noload_reference(std::span<const double> pos_rad, std::span<const double> flux,
                                   double period_deg, double omega, double length_mm,
                                   bool reluctance, double first_phase_deg) {
  PsidqNoload out;
  if (reluctance) {
    out.psi_magn0 = 0.0;
    out.phi0 = -first_phase_deg * kDegToRad;
  } else {
    int n = static_cast<int>(std::min(pos_rad.size(), flux.size()));
    if (n >= 2) {
      std::vector<float> x(static_cast<std::size_t>(2 * n)), y(static_cast<std::size_t>(2 * n));
      for (int k = 0; k < n; ++k) {
        x[static_cast<std::size_t>(k)] = static_cast<float>(pos_rad[static_cast<std::size_t>(k)] / kDegToRad);
        y[static_cast<std::size_t>(k)] = static_cast<float>(flux[static_cast<std::size_t>(k)]);
      }
      // Taken from the samples before the continuation, so mirrored values do not raise the number
      // of harmonics: 5 samples give 1.5, rounded to 2.
      int orders = psidq_grid_nint(n / 2.0 - 1.0);
      // A run over half a period: the second half is the first with the sign changed.
      const float last = x[static_cast<std::size_t>(n - 1)];
      // With a period of 180 and samples at 0, 22.5, 45, 67.5 and 90, the last is below 144, so
      // samples 1 to 4 return with changed sign at 112.5 to 180 and n becomes 9. Sample 0 is left
      // out because it would fall on 90 again.
      if (last < 0.8 * period_deg) {
        for (int k = n; k < 2 * n - 1; ++k) {
          const auto from = static_cast<std::size_t>(k - n + 1);
          x[static_cast<std::size_t>(k)] = x[from] + last;
          y[static_cast<std::size_t>(k)] = -y[from];
        }
        n = 2 * n - 1;
      }
      x[static_cast<std::size_t>(n - 1)] = static_cast<float>(period_deg);
      y[static_cast<std::size_t>(n - 1)] = y[0];
      orders = std::max(orders, 1);
      std::array<float, calc::kFourCoeffOrders> a{}, b{};
      std::array<float, calc::kFourCoeffOrders + 1> amp{};
      float mean = 0.0f;
      calc::four_coeff(n, orders, calc::kFourWholePeriod,
                       std::span<const float>(x.data(), static_cast<std::size_t>(n)),
                       std::span<const float>(y.data(), static_cast<std::size_t>(n)), mean, a, b,
                       amp);
      const double w = std::fabs(omega);
      // The fundamental of the induced voltage: a' = b w, b' = -a w.
      const double a1 = static_cast<double>(b[0]) * w;
      const double b1 = -static_cast<double>(a[0]) * w;
      const double u1 = std::sqrt(a1 * a1 + b1 * b1);
      const double len = length_mm != 0.0 ? length_mm : 1.0;
      // w cancels, which leaves the amplitude sqrt(a^2 + b^2) of the flux fundamental per mm; at
      // zero speed the quotient is undefined and 0 is returned.
      out.psi_magn0 = w > 0.0 ? u1 / (w * len) : 0.0;
      out.phi0 = std::atan2(static_cast<double>(a[0]), static_cast<double>(b[0]));
    }
  }
  if (out.phi0 < 0.0) out.phi0 += kTwoPiDouble;
  return out;
}

void psidq_current_grid(double minid, double maxid, double miniq, double maxiq, double delta_d,
                        double delta_q, bool reluctance, PsidqGrid& g) {
  g = PsidqGrid{};
  int n_d = std::clamp(psidq_grid_count(minid, maxid, delta_d), 1, kPsidqCols);
  int n_q = std::clamp(psidq_grid_count(miniq, maxiq, delta_q), 1, kPsidqRows);
  const double u = psidq_grid_scale(minid, maxid, miniq, maxiq);
  g.scale = u;
  bool zero_point = false, zero_d = false;
  for (int i = 0; i < n_q; ++i) {
    for (int j = 0; j < n_d; ++j) {
      const auto ci = static_cast<std::size_t>(j), ri = static_cast<std::size_t>(i);
      double id = minid + j * delta_d;
      double iq = miniq + i * delta_q;
      // Clears rounding remainders near zero, so that the exact test of iq below holds.
      if (std::fabs(id) / u < 0.005) id = 0.0;
      if (std::fabs(iq) / u < 0.005) iq = 0.0;
      double amp = std::sqrt(id * id + iq * iq);
      double beta = psidq_grid_atan2_deg(id, iq);
      if (amp / u < 1e-6) {
        zero_point = true;
        id = iq = beta = 0.0;
        amp = reluctance ? 0.001 * u : 0.0;
      } else if (iq != 0.0 && std::fabs(id) / u < 0.01) {
        // A d current of (nearly) 0: the column is the grid's zero-d column.
        zero_d = true;
        // psidq_zero_small_currents turns this 0.001 A into 0 when U is above 0.2 A; the
        // inductance derivation tests for exact zeros.
        id = 0.001;
        beta = psidq_grid_atan2_deg(0.001, iq);
      } else if (std::fabs(id) < 1e-6) {
        zero_d = true;
      }
      g.id[ci][ri] = static_cast<float>(id);
      g.iq[ci][ri] = static_cast<float>(iq);
      g.amp[ci][ri] = static_cast<float>(amp);
      g.beta[ci][ri] = static_cast<float>(beta);
      g.col_beta[ci] = static_cast<float>(beta);
      g.max_abs_iq = std::max(g.max_abs_iq, static_cast<float>(std::fabs(iq)));
    }
  }
  // The new column goes behind the last one, so d values of -30 and 30 are followed by 0.001 and
  // the columns are then not in ascending order. A table with 16 columns gets none.
  if (!zero_point && !zero_d && n_d < kPsidqCols) {
    const auto ci = static_cast<std::size_t>(n_d);
    for (int i = 0; i < n_q; ++i) {
      const auto ri = static_cast<std::size_t>(i);
      const double iq = miniq + i * delta_q;
      const double beta = psidq_grid_atan2_deg(0.001, iq);
      g.id[ci][ri] = 0.001f;
      g.iq[ci][ri] = static_cast<float>(iq);
      g.amp[ci][ri] = static_cast<float>(iq);
      g.beta[ci][ri] = static_cast<float>(beta);
      g.col_beta[ci] = static_cast<float>(beta);
    }
    ++n_d;
    g.column_added = true;
  }
  g.n_d = n_d;
  g.n_q = n_q;
}

bool psidq_d_axis_has_zero(double minid, double maxid, double delta_d, double miniq,
                           double maxiq) {
  // Scale, count and the 0.01 threshold have to agree with psidq_current_grid, or the two disagree
  // about the extra column.
  const double u = psidq_grid_scale(minid, maxid, miniq, maxiq);
  const int n_d = std::clamp(psidq_grid_count(minid, maxid, delta_d), 1, kPsidqCols);
  for (int j = 0; j < n_d; ++j)
    if (std::fabs(minid + j * delta_d) / u < 0.01) return true;
  return false;
}

void psidq_zero_small_currents(PsidqGrid& g) {
  const double u = g.scale > 0.0 ? g.scale : 1.0;
  for (int j = 0; j < g.n_d; ++j) {
    for (int i = 0; i < g.n_q; ++i) {
      float& id = g.id[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
      float& iq = g.iq[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
      if (std::fabs(id) / u < 0.005) id = 0.0f;
      if (std::fabs(iq) / u < 0.005) iq = 0.0f;
    }
  }
}

}  // namespace quelm::calc
