#include "model/materials/mc_recalc.h"

#include <algorithm>
#include <cmath>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "model/materials/mc_prepare.h"

namespace quelm::model {

namespace mc_recalc_detail {

constexpr double kSatSlopeEnd = 1.2692035e-06;  // 1.01 mu0
constexpr double kSatRatioEnd = 1.8849557e-06;   // 1.5 mu0
constexpr int kProblemMagDynamic = 2;

// Sampling of a quarter period: w dt = pi/160 (80 samples) and pi/40 (20 samples).
constexpr double kOmega = 314.0;
constexpr double kDtInduction = 6.25317e-05;
constexpr double kDtField = 0.00025012682;
constexpr double kQuarterPeriod = 0.0050025363;
constexpr int kInductionSamples = 80;
constexpr int kFieldSamples = 20;

// Linear interpolation of y at x on the points (x(i), y(i)) of one curve column, the interval
// sought upward from `from`: the first point i with x(i - 1) <= x <= x(i); below point 1 the
// origin is the lower end when the curve's first induction is above zero. False when x lies
// in no interval (above the last point).
bool interpolate(int n, const McCurveData::Curve& xs, const McCurveData::Curve& ys,
                 bool origin_below, double x, int& from, double& y) {
  for (int i = from; i <= n; ++i) {
    double x0 = 0.0, y0 = 0.0;
    if (i == 1) {
      if (!origin_below) continue;
    } else {
      x0 = xs[static_cast<std::size_t>(i - 2)];
      y0 = ys[static_cast<std::size_t>(i - 2)];
    }
    const double x1 = xs[static_cast<std::size_t>(i - 1)], y1 = ys[static_cast<std::size_t>(i - 1)];
    if (x0 <= x && x <= x1) {
      y = x1 != x0 ? y0 + (x - x0) * (y1 - y0) / (x1 - x0) : y1;
      from = i;
      return true;
    }
  }
  return false;
}

// The slope of the line through two points; 1e-4 stands for a zero denominator.
double chord(double y1, double y0, double x1, double x0) {
  const double den = x1 != x0 ? x1 - x0 : 1e-4;
  return (y1 - y0) / den;
}

}  // namespace mc_recalc_detail

using namespace mc_recalc_detail;

void recalc_bh_curve(int ac_kind, float fill_factor, const McPointSet& b_read,
                     const McPointSet& h_read, McPointSet& b_out, McPointSet& h_out) {
  McCurveData& d = mc_curve_data();
  const bool ac = control().problem_type == kProblemMagDynamic && ac_kind != kAcNone;
  const double f = fill_factor;
  for (int j = 0; j < std::clamp(d.mc_ncurv, 0, kMcFileCurves); ++j) {
    const auto c = static_cast<std::size_t>(j);
    const int n = std::clamp(d.mc_npts0[c], 0, kMcPoints);
    d.mc_npts[c] = n;
    // Both columns start from the curve as read, so that repeated recalculations (another fill
    // factor, another AC kind) do not build on each other.
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
      d.mc_h[c][i] = h_out[c][i] = h_read[c][i];
      // The mixture in double precision, the curve keeps it as a 4-byte real.
      const auto b = static_cast<float>(f * b_read[c][i] + (1.0 - f) * kMu0FD * h_read[c][i]);
      d.mc_b[c][i] = b_out[c][i] = b;
    }
    if (!ac) continue;
    if (n >= 4) {
      // Every point from the unchanged curve; all written back together.
      const McCurveData::Curve b_col = d.mc_b[c], h_col = d.mc_h[c];
      McCurveData::Curve b_new = b_col, h_new = h_col;
      for (std::size_t i = 2; i + 1 < static_cast<std::size_t>(n); ++i) {
        if (ac_kind == kAcSinusInduction)
          h_new[i] = ac_h_for_b_sinus(n, b_col, h_col, b_col[i]);
        else
          b_new[i] = ac_b_for_h_sinus(n, b_col, h_col, h_col[i]);
      }
      d.mc_b[c] = b_new;
      d.mc_h[c] = h_new;
    }
    d.mcrtyp = kCurveSoftIronAc;
  }
  d.mc_recalc = 1;
  // One preparation after every curve is recalculated: a prepared curve is not extended twice.
  calc_mc_nu_tab();
}

float ac_h_for_b_sinus(int n, const McCurveData::Curve& b_col, const McCurveData::Curve& h_col,
                       float b0) {
  n = std::clamp(n, 0, kMcPoints);
  const bool origin = n >= 1 && b_col[0] > 0.0f;
  double sum = 0.0;
  int found = 0, from = 1;
  for (int k = 1; k <= kInductionSamples; ++k) {
    const double x = b0 * std::sin(k * kOmega * kDtInduction);
    double y = 0.0;
    if (x == 0.0 || !interpolate(n, b_col, h_col, origin, x, from, y)) continue;
    sum += y / x;
    ++found;
  }
  return found > 0 ? static_cast<float>(b0 * sum / found) : 0.0f;
}

float ac_b_for_h_sinus(int n, const McCurveData::Curve& b_col, const McCurveData::Curve& h_col,
                       float h0) {
  n = std::clamp(n, 0, kMcPoints);
  const bool origin = n >= 1 && b_col[0] > 0.0f;
  double integral = 0.0, previous = 0.0;
  int from = 1;
  for (int k = 1; k <= kFieldSamples; ++k) {
    const double s = std::sin(k * kOmega * kDtField);
    double y = 0.0;
    if (!interpolate(n, h_col, b_col, origin, h0 * s, from, y)) continue;
    integral += (previous + s * y) * kDtField * 0.5;
    previous = s * y;
  }
  return static_cast<float>(2.0 * integral / kQuarterPeriod);
}

void extend_bh_saturation() {
  McCurveData& d = mc_curve_data();
  for (int j = 0; j < std::clamp(d.mc_ncurv, 0, kMcFileCurves); ++j) {
    const auto c = static_cast<std::size_t>(j);
    auto B = [&](int i) -> float& { return d.mc_b[c][static_cast<std::size_t>(i - 1)]; };
    auto H = [&](int i) -> float& { return d.mc_h[c][static_cast<std::size_t>(i - 1)]; };
    int n = std::min(d.mc_npts[c], kMcPoints);
    if (n < 2) return;
    const double dh = static_cast<double>(H(n)) - H(n - 1);
    if (std::fabs(dh) < 1e-5) return;

    // The last slope; one flatter than mu0 is raised to it.
    double slope = (static_cast<double>(B(n)) - B(n - 1)) / dh;
    if (slope < kMu0FD) {
      B(n) = static_cast<float>(B(n - 1) + kMu0FD * dh);
      write_mess(" dB/dH < mueo in saturation range ");
    }
    const double bn = B(n), hn = H(n);
    const double db = 0.03 * bn;
    if (n <= 49 && slope > kSatSlopeEnd && bn > kSatRatioEnd * hn) {
      double q = 1.5;
      for (int k = n + 1; k <= kMcPoints; ++k) {
        slope = std::max(kMu0FD, kMu0FD + (slope - kMu0FD) / std::sqrt(q));
        B(k) = static_cast<float>(B(k - 1) + db);
        H(k) = static_cast<float>(H(k - 1) + db / slope);
        d.mc_npts[c] = n = k;
        q += 0.2;
        if (k == kMcPoints || slope <= kSatSlopeEnd || B(k) <= kSatRatioEnd * H(k)) break;
      }
    }

    // The reluctivity table over B². A table of fewer than two samples takes the size the
    // preparation gives a soft-iron table.
    int size = d.mc_ntab[c];
    if (size < 2) size = std::clamp(std::max(45, n), 2, kMcPoints);
    int p = 0;
    for (int i = 1; i <= n; ++i) {
      if (B(i) != 0.0f) {
        p = i;
        break;
      }
    }
    if (p == 0) return;
    const double step = (static_cast<double>(B(n)) * B(n) - static_cast<double>(B(1)) * B(1)) /
                        (size - 1);
    auto xtab = [&](int k) -> float& { return d.mc_xtab[c][static_cast<std::size_t>(k - 1)]; };
    auto nur = [&](int k) -> float& { return d.mc_nur[c][static_cast<std::size_t>(k - 1)]; };
    auto nua = [&](int k) -> float& { return d.mc_nua[c][static_cast<std::size_t>(k - 1)]; };
    auto nub = [&](int k) -> float& { return d.mc_nub[c][static_cast<std::size_t>(k - 1)]; };
    const double s0 = chord(H(2), H(1), B(2), B(1));
    double x_prev = static_cast<double>(B(p)) * B(p);
    double nu_prev = s0;
    xtab(1) = static_cast<float>(x_prev);
    nur(1) = static_cast<float>(kMu0FD * s0);
    int samples = 1;
    if (B(n) >= 0.0f && step > 0.0) {
      int i = 2;
      for (int k = 2; k <= kMcPoints; ++k) {
        const double x = x_prev + step;
        const double bk = std::sqrt(x);
        while (i < n && B(i) < bk) ++i;
        const double m = chord(H(i), H(i - 1), B(i), B(i - 1));
        const double nu = (H(i - 1) - m * B(i - 1)) / bk + m;
        xtab(k) = static_cast<float>(x);
        nur(k) = static_cast<float>(kMu0FD * nu);
        nua(k - 1) = static_cast<float>(kMu0FD * (x * nu_prev - x_prev * nu) / step);
        nub(k - 1) = static_cast<float>(kMu0FD * (nu - nu_prev) / step);
        samples = k;
        if (bk > B(n)) break;
        nu_prev = nu;
        x_prev = x;
      }
    }
    // Beyond the table: mu0 H = a B + b.
    if (d.mcrtyp == kCurveMagnet || d.mcrtyp == kCurveSoftIronAc) {
      const double m = chord(H(n), H(n - 1), B(n), B(n - 1));
      nua(samples) = static_cast<float>(kMu0FD * m);
      nub(samples) = static_cast<float>(kMu0FD * (H(n) - m * B(n)));
    } else {
      nua(samples) = 1.0f;
      nub(samples) = static_cast<float>(kMu0FD * H(n) - B(n));
    }
    d.mc_ntab[c] = samples;
    d.mc_dtab[c] = static_cast<float>(step);
  }
}

}  // namespace quelm::model
