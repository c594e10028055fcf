/*
 * Samples closed-form magnet laws into the curve store, calculating with H in kA/m and turning it
 * into A/m only when a curve is written. The curve from zero field is walked upward in small field
 * steps until each B target is met. The demagnetisation family builds one field grid from its
 * first curve and evaluates all its curves on it. The template macros copy their argument arrays
 * into these calculations.
 */
#include "model/materials/mc_magnet_curves.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_curve_data.h"

namespace quelm::model {

namespace mc_magnet_curves_detail {

constexpr double kMu0kA = 0.00125663704;  // T per kA/m
constexpr int kMagcrvLastPoint = 49;
constexpr int kMaxSteps = 100000;  // field steps per point
constexpr int kMaxGrid = 43;       // field strengths of a demagnetisation grid

// Curve k of the store written from its points (B in T, H in kA/m); the rest of it zeroed.
void store_curve(int k, const std::vector<double>& b, const std::vector<double>& h, float par) {
  // There is no check for room here: the callers stay at 49 and 43 points, and h must hold at
  // least as many values as b.
  McCurveData& d = mc_curve_data();
  const auto c = static_cast<std::size_t>(k - 1);
  d.mc_b[c].fill(0.0f);
  d.mc_h[c].fill(0.0f);
  for (std::size_t i = 0; i < b.size(); ++i) {
    d.mc_b[c][i] = static_cast<float>(b[i]);
    d.mc_h[c][i] = static_cast<float>(1000.0 * h[i]);
  }
  d.mc_npts[c] = static_cast<int>(b.size());
  d.mc_par[c] = par;
}

}  // namespace mc_magnet_curves_detail

using namespace mc_magnet_curves_detail;

void calc_magcrv(const MagcrvValues& values) {
  const double br = std::fabs(values[0]);
  const double muer = std::clamp(std::fabs(static_cast<double>(values[1])), 1.0, 1.5);
  const double k = std::max(std::fabs(static_cast<double>(values[2])), 0.1);
  const double a1 = std::fabs(values[3]), a2 = std::fabs(values[4]);
  auto time_constant = [](float v) {
    const double t = std::fabs(v);
    return t < 0.1 ? 1.0 : t;
  };
  const double t1 = time_constant(values[5]), t2 = time_constant(values[6]);
  const bool arctan = std::fabs(values[7]) <= 1.1f;
  auto b_of = [&](double h) {
    const double j = arctan ? br * std::atan(h / k) * 2.0 / kPiDouble
                            : br * (a1 * (1.0 - std::exp(-h / t1)) + a2 * (1.0 - std::exp(-h / t2)));
    return j + kMu0kA * muer * h;
  };

  McCurveData& d = mc_curve_data();
  d.mc_ncurv = 1;
  std::vector<double> b{0.0}, h{0.0};
  double bb = 0.0, hh = 0.0;
  // For Br = 1 T the targets rise by 0.1 T up to 0.7 T, by 0.05 T up to 1.2 T, by 0.1 T up to 1.5
  // T and then by 0.2 T. Br = 0 leaves only the origin.
  for (int i = 2; bb < 2.0 * br && i <= kMagcrvLastPoint; ++i) {
    double target, step = 0.005;
    if (bb < 0.7 * br) {
      target = bb + 0.1;
      step = 0.001;
    } else if (bb < 1.2 * br) {
      target = bb + 0.05;
    } else if (bb < 1.5 * br) {
      target = bb + 0.1;
    } else {
      target = bb + 0.2;
    }
    // H runs on from the previous point, so the stored fields keep rising. If the step limit ends
    // the loop, the point reached is stored although it lies below its target.
    for (int s = 0; s < kMaxSteps; ++s) {
      hh += step;
      bb = b_of(hh);
      if (bb >= target) break;
    }
    b.push_back(bb);
    h.push_back(hh);
  }
  store_curve(1, b, h, 0.0f);
}

void calc_demcrv(const DemcrvValues& values, DemcrvCounts& counts) {
  counts[2] = 0.0f;
  calc_demcrv_br(values, counts);
}

void calc_demcrv_br(const DemcrvValues& values, const DemcrvCounts& counts) {
  MagnetDefaults& magnet = *state().model.magnet;
  magnet.temcoefbr = values[4];
  magnet.temcoefhc = values[5];
  control().ctrl_word_block.set_real(kWordMagnTemp, values[6]);

  const double br = std::fabs(values[0]);
  const double muer = std::clamp(std::fabs(static_cast<double>(values[1])), 1.0, 1.5);
  double k = std::fabs(values[2]);
  if (k < 0.1) k = 5.0;
  const double hc = std::fabs(values[3]);
  const double dt = static_cast<double>(values[6]) - 20.0;
  const double br_t = br * (1.0 + values[4] * dt / 100.0);
  const double hc_t = hc * (1.0 + values[5] * dt / 100.0);
  // Zero would make the atan divisor below vanish, so it leaves here; the temperature data written
  // above stay changed.
  if (std::fabs(hc_t) < 1e-6) return;
  // The value whose arctangent law gives Br(T) at Hc(T): with Hc(T) = K the arctangent factor is
  // 0.5 and s is 2 Br(T).
  const double s = br_t / (std::atan(hc_t / k) * 2.0 / kPiDouble);

  // A count above 0 spreads the remanences over 2s: 5 curves lie s/2 apart, from Br(T) down to
  // Br(T) - 2s.
  const long requested = std::lround(counts[2]);
  int n = 1;
  double spacing = 0.0;
  if (requested > 10) {
    n = 10;
    spacing = 2.0 * s / 9.0;
  } else if (requested == 1) {
    n = 2;
    spacing = 2.0 * s;
  } else if (requested >= 2) {
    n = static_cast<int>(requested);
    spacing = 2.0 * s / (n - 1);
  }

  McCurveData& d = mc_curve_data();
  d.mc_ncurv = 1;
  d.mc_param2 = static_cast<float>(1000.0 * hc_t);

  // The arctangent part runs from -s at strongly negative H to br_k at strongly positive H, so the
  // curves of the family share their lower limit and differ in the upper one.
  auto b_curve = [&](double br_k, double k_k, double h) {
    return ((s + br_k) / kPiDouble) * std::atan((h + hc_t) / k_k) + kMu0kA * muer * h -
           (s - br_k) / 2.0;
  };
  auto b1 = [&](double h) { return b_curve(br_t, k, h); };

  // The field grid of curve 1: steps that keep B within the tolerance, coarser until the grid
  // has at most 43 points.
  std::vector<double> grid;
  const double h1 = -1.5 * hc_t;
  // With a negative Hc(T), or a start already at s, the grid stays empty and the curves are stored
  // with 0 points.
  if (hc_t > 0.0 && b1(h1) < s) {
    double h0 = hc_t / 15.0, tol = s / 15.0;
    for (;;) {
      const double floor_step = h0 / 100.0;
      grid.assign(1, h1);
      // The grid may grow to 44 points, one more than allowed, which is how the test below sees
      // that the steps were too fine.
      while (b1(grid.back()) < s && grid.back() + h0 < 0.0 &&
             static_cast<int>(grid.size()) <= kMaxGrid) {
        const double h = grid.back();
        double step = h0;
        while (std::fabs(b1(h + step) - b1(h)) > tol && step > floor_step) step -= floor_step;
        grid.push_back(h + step);
      }
      if (static_cast<int>(grid.size()) <= kMaxGrid) break;
      h0 *= 1.02;
      tol *= 1.02;
    }
  }

  for (int c = 1; c <= n; ++c) {
    const double br_k = br_t - (c - 1) * spacing;
    const double k_k = k / std::sqrt(static_cast<double>(c));
    std::vector<double> b;
    for (double h : grid) b.push_back(b_curve(br_k, k_k, h));
    store_curve(c, b, grid, static_cast<float>(br_k));
  }
  d.mc_ncurv = n;
}

void makro_magcrv(TplPar& par, TplGpar& /*gpar*/, TplIpar& /*ipar*/, int& ierr) {
  MagcrvValues v{};
  std::copy_n(par.begin(), v.size(), v.begin());
  calc_magcrv(v);
  ierr = 0;
}

void makro_demcrv_br(TplPar& par, TplGpar& gpar, TplIpar& /*ipar*/, int& ierr) {
  DemcrvValues v{};
  std::copy_n(par.begin(), v.size(), v.begin());
  DemcrvCounts counts{};
  std::copy_n(gpar.begin(), counts.size(), counts.begin());
  calc_demcrv_br(v, counts);
  // ierr is 0 also when a zero Hc(T) left the store as it was.
  ierr = 0;
}

void makro_demcrv(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  gpar[2] = 0.0f;
  makro_demcrv_br(par, gpar, ipar, ierr);
}

}  // namespace quelm::model
