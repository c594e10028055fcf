/*
 * Derives inductance curves over a revolution from a single sub-winding matrix by renumbering its
 * indices for each slot position. fft_mtx drives the work: it gathers the branch keys, has
 * branch_pair_inductance build the curve of each pair, passes a copy to calc_fourier_coeff and
 * writes the curve or its spectrum. draw_mtx_fourier is not called from there; it plots
 * coefficients and samples handed to it.
 */
#include "calc/eval/winding_branch_inductance.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/messages.h"
#include "base/numbers.h"
#include "calc/eval/smx_matrix.h"
#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/diagram/curve_plot.h"
#include "model/diagram/diagram_frame.h"
#include "model/diagram/diagram_titles.h"
#include "model/diagram/linear_axes.h"
#include "model/draw/picture_management.h"
#include "model/windings/winding_branches.h"

namespace quelm::calc {

namespace {

constexpr double kPeriod = 2.0 * kPiDouble;  // the period of the samples
constexpr double kPhaseDeg = 180.0 / kPiDouble;
constexpr int kCurvePoints = 50;
// Fifty points span 49 intervals, so the last one falls on 2 pi and the drawn curve closes; change
// this together with kCurvePoints.
constexpr float kCurveStep = 0.12822828f;  // 2 pi / 49
constexpr float kTwoPiF = 6.2831855f;
constexpr int kAxisText = 2;

// One stator number at position k.
int shifted(int x, int k, int layers, int slots) {
  // k must lie in 1 .. slots, since a single subtraction has to undo the overrun. With 12 slots
  // and 2 layers at k = 4, number 11 becomes 14 and wraps to 2, and 23 becomes 26 and wraps to 14.
  if (x <= slots) {
    x += k - 1;
    if (x > slots) x -= slots;
  } else if (x <= layers * slots) {
    x += k - 1;
    if (x > layers * slots) x -= slots;
  }
  return x;
}

float entry(std::span<const float> matrix, int p, int q) {
  // Rows and columns count from 1: (2, 3) reads element 502. A pair below 1 or beyond the span
  // reads as 0.
  const auto at = static_cast<std::size_t>((p - 1) * kMaxSubWindings + (q - 1));
  return p >= 1 && q >= 1 && at < matrix.size() ? matrix[at] : 0.0f;
}

}  // namespace

void shift_sw_pair(int& a, int& b, int k, int layers, int slots) {
  if (a > b) std::swap(a, b);
  a = shifted(a, k, layers, slots);
  b = shifted(b, k, layers, slots);
  // A wrap can reverse the pair: with 12 slots, (5, 12) at k = 2 becomes (6, 1). Without this swap
  // the lookup would land below the diagonal, where the matrix layout promises no entry.
  if (a > b) std::swap(a, b);
}

std::vector<float> branch_pair_inductance(int key_i, int key_j, int slots, int layers,
                                          std::span<const float> matrix) {
  std::vector<std::int32_t> na, da, nb, db;
  model::read_wn_sw_list(model::kByKey, key_i, na, da);
  model::read_wn_sw_list(model::kByKey, key_j, nb, db);
  int colour = 0;
  std::string name;
  float wi = 0.0f, wj = 0.0f;
  model::read_wn(model::kByKey, key_i, colour, name, wi);
  model::read_wn(model::kByKey, key_j, colour, name, wj);
  // Summed in double: the terms of the sub-winding pairs cancel to a sum far smaller than
  // themselves; only the sum is kept in the 4-byte reals of the listing.
  std::vector<float> values;
  for (int k = 1; k <= slots; ++k) {
    double sum = 0.0;
    for (std::size_t a = 0; a < na.size(); ++a) {
      for (std::size_t b = 0; b < nb.size(); ++b) {
        int p = na[a], q = nb[b];
        shift_sw_pair(p, q, k, layers, slots);
        // For a branch paired with itself, (a, b) and (b, a) both land on the same upper entry, so
        // each mutual term counts twice, as the full symmetric matrix requires.
        sum += static_cast<double>(da[a] * db[b]) * entry(matrix, p, q);
      }
    }
    values.push_back(static_cast<float>(double{wi} * wj * sum));
  }
  return values;
}

void calc_fourier_coeff(int n, std::vector<float>& samples, int& count, FourierCoeffs& coeffs) {
  coeffs.fill(0.0f);
  count = 0;
  if (n < 1 || n > kMaxRotorPositions) return;
  // The caller's vector is changed: it is cut or extended to n + 1 entries, and the last repeats
  // the first so that the final interval closes the period.
  samples.resize(static_cast<std::size_t>(n) + 1);
  samples[static_cast<std::size_t>(n)] = samples[0];
  const int harmonics = n / 2;
  count = harmonics + 1;
  // Computed in double, kept in the 4-byte reals of the coefficient table.
  const double h = kPeriod / n;
  auto y = [&](int m) { return double{samples[static_cast<std::size_t>(m - 1)]}; };
  double a0 = 0.0;
  // The trapezoid rule is exact for straight segments. Samples 1 and 3 give a0 = 4 pi and
  // coeffs[0] = 4, twice the mean of 2, so users of the table halve it.
  for (int m = 1; m <= n; ++m) a0 += (y(m) + y(m + 1)) * h * 0.5;
  coeffs[0] = static_cast<float>(a0 / kPiDouble);
  for (int i = 1; i <= harmonics; ++i) {
    double big_a = 0.0, big_b = 0.0;
    for (int m = 1; m <= n; ++m) {
      // Integration by parts over one segment leaves end-point terms plus a slope term; c is the
      // slope over i, and the remaining factor 1 / i is applied once after the loop.
      const double c = (y(m + 1) - y(m)) / h / i;
      const double t0 = static_cast<double>(i) * (m - 1) * h;
      const double t1 = static_cast<double>(i) * m * h;
      big_a += y(m + 1) * std::sin(t1) - y(m) * std::sin(t0) + c * (std::cos(t1) - std::cos(t0));
      big_b += y(m) * std::cos(t0) - y(m + 1) * std::cos(t1) + c * (std::sin(t1) - std::sin(t0));
    }
    coeffs[static_cast<std::size_t>(i)] = static_cast<float>(big_a / kPiDouble / i);
    coeffs[static_cast<std::size_t>(kFourierB + i)] = static_cast<float>(big_b / kPiDouble / i);
  }
}

void fft_mtx(int unit, int mode, int slots, int layers, int& count, std::span<const float> matrix) {
  count = 0;
  const int branches = model::get_numwn();
  if (branches == 0) {
    write_mess(" Windings are not defined !!");
    return;
  }
  if (slots > kMaxRotorPositions) {
    write_mess(" More than 499 rotor positions: no listing");
    return;
  }
  std::vector<int> keys;
  for (int i = 0; i < branches; ++i) {
    keys.push_back(model::set_wnptr(i == 0 ? model::kFirstRecord : model::kNextRecord, 0));
  }
  FourierCoeffs coeffs{};
  for (int i = 1; i <= branches; ++i) {
    for (int j = i; j <= branches; ++j) {
      std::vector<float> values = branch_pair_inductance(
          keys[static_cast<std::size_t>(i - 1)], keys[static_cast<std::size_t>(j - 1)], slots,
          layers, matrix);
      // The transform appends a closing sample to its input; the copy keeps the mode 0 listing at
      // exactly one value per slot.
      std::vector<float> samples = values;
      calc_fourier_coeff(slots, samples, count, coeffs);
      if (mode == 0) {
        io::write_fmt(unit, "( 2I5, G16.7 )", i, j);
        io::write_fmt(unit, "( 4( G16.7 ) )", std::span<const float>(values));
        continue;
      }
      io::write_fmt(unit, "( 2I5, G16.7 )", i, j, coeffs[0] / 2.0f);
      for (int n = 1; n <= slots / 2; ++n) {
        const double a = coeffs[static_cast<std::size_t>(n)];
        const double b = coeffs[static_cast<std::size_t>(kFourierB + n)];
        // a cos(n t) + b sin(n t) is written as A cos(n t + phase), hence the minus sign: a = 0, b
        // = 1 gives amplitude 1 and phase -90 degrees.
        io::write_fmt(unit, "( I5, 2G16.7 )", n, static_cast<float>(std::hypot(a, b)),
                      static_cast<float>(-std::atan2(b, a) * kPhaseDeg));
      }
    }
  }
}

void draw_mtx_fourier(int count, int n, const FourierCoeffs& coeffs,
                      std::span<const float> samples) {
  if (grf::view().graphics_on == 0 || n < 1) return;
  std::vector<float> cx, cy, sx, sy;
  for (int t = 0; t < kCurvePoints; ++t) {
    const float theta = static_cast<float>(t) * kCurveStep;
    float f = coeffs[0] / 2.0f;
    for (int k = 1; k < count; ++k) {
      f += coeffs[static_cast<std::size_t>(k)] * std::cos(static_cast<float>(k) * theta) +
           coeffs[static_cast<std::size_t>(kFourierB + k)] * std::sin(static_cast<float>(k) * theta);
    }
    cx.push_back(theta);
    cy.push_back(f);
  }
  for (int k = 1; k <= n + 1 && k <= static_cast<int>(samples.size()); ++k) {
    sx.push_back(static_cast<float>(k - 1) * kTwoPiF / static_cast<float>(n));
    sy.push_back(samples[static_cast<std::size_t>(k - 1)]);
  }
  // Starting both extremes at 0 keeps the zero line in the diagram: values from 3 to 5 give an
  // axis from 0 to 5, and the window set below runs from -2 to 6.
  float ymin = 0.0f, ymax = 0.0f;
  for (float v : cy) ymin = std::min(ymin, v), ymax = std::max(ymax, v);
  for (float v : sy) ymin = std::min(ymin, v), ymax = std::max(ymax, v);
  const float height = ymax - ymin;

  model::redraw_pictures();
  float window[4];
  grf::g_get_window(window[0], window[1], window[2], window[3]);
  grf::g_window(-2.7646017f, kTwoPiF + 1.0053097f, ymin - 0.4f * height, ymax + 0.2f * height);
  grf::PlotState& p = model::plot_state();
  p.frame = {{{0.0f, ymin}, {kTwoPiF, ymin}, {kTwoPiF, ymax}, {0.0f, ymax}}};
  p.x_low = 0.0f;
  p.x_high = kTwoPiF;
  p.y_low = ymin;
  p.y_high = ymax;
  p.x_scale = p.y_scale = 1.0f;
  p.n_xint = p.n_yint = 4;
  float left = 0.0f, right = kTwoPiF, bottom = ymin, top = ymax;
  model::draw_plot_frame(left, right, bottom, top, 0, 0, 4, 4, 1, 0);
  model::print_xaxis(0.0f, kTwoPiF, 1.0f, kAxisText);
  model::print_yaxis(ymin, ymax, 1.0f, kAxisText);
  model::print_xaxis_title("Angle [rad]", kAxisText);
  model::print_yaxis_unit("Lij [H/mm]", kAxisText);
  model::print_plot_title("Inductance", kAxisText);
  model::draw_plot(cx, cy, kCurvePoints, 1, 0, 0);
  model::draw_curve_marked(sx, sy, 1, static_cast<int>(sx.size()), 3, 1, 0);
  grf::g_window(window[0], window[1], window[2], window[3]);
}

}  // namespace quelm::calc
