// The curve work that the no-load and load pages of the PM machine share: order counts, the
// rectifier's absolute value, slopes over the positions, the Fourier analysis of a curve cut
// at one period, the harmonics of the derivative, the neighbour phase and the abscissa.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

namespace quelm::calc {

inline constexpr int kPageMaxOrders = 49;
inline constexpr int kPageOrderCells = 101;  // harmonic tables, orders 0..100
inline constexpr float kPageSqrt2 = 1.4142135f;
// The pages refuse a run of more than 400 positions over less than 80 % of the period: its
// continuation over the period would not fit the tables of 800 positions.
inline constexpr std::string_view kPageTooManyPositions =
    " Result pages: more than 400 positions over less than 80 % of the period";

// Fourier orders of a curve of m points: min(nint(m/2 - 1), 49), not below 0.
[[nodiscard]] int page_orders(int m);

// The rectifier's absolute value: only values below -0.001 turn positive.
float rectified_abs(float v);

// u(i) = c * slope at pos(i) of the curve through the samples i - 1, i, i + 1 (i = 2..n - 1);
// u(1) = u(n) = 0. 1-based points in 0-based spans.
void slope_curve(std::span<const float> pos, std::span<const float> y, int n, float c,
                 std::span<float> u);

// The Fourier analysis of points 1..n cut at x = period (on copies): mean, cosine and sine
// coefficients (a[k - 1], b[k - 1]) and amplitudes (amp[k]) of up to `orders` orders; returns
// the orders produced.
int analyse_period(std::span<const float> x, std::span<const float> y, int n, float period,
                   int orders, float& mean, std::span<float> a, std::span<float> b,
                   std::span<float> amp);

// The harmonics of the derivative in place: a'(k) = k h b(k), b'(k) = -k h a(k), and the
// amplitudes sqrt(a'^2 + b'^2) of orders 1..orders.
void differentiate_harmonics(std::span<float> a, std::span<float> b, std::span<float> amp,
                             int orders, float h);

// The series of the coefficients (mean 0) at the abscissae x(1..n) over the period (x copied:
// the synthesis sets the first abscissa to 0).
void synthesize(std::span<float> out, std::span<const float> x, int n, float period, float mean,
                std::span<const float> a, std::span<const float> b, int orders);

// The neighbour phase of the first winding: among windings 2..w the one with a point whose
// flux reaches 0.99 of the first curve's maximum nearest (in x) to where that maximum lies;
// 2 when none qualifies. curve(w, i) gives point i of winding w.
template <class Curve>
[[nodiscard]] int neighbour_phase(std::span<const float> x, int n, int windings, const Curve& curve) {
  float top = -1e20f, x_top = 0.0f;
  for (int i = 1; i <= n; ++i) {
    const float v = curve(1, i);
    if (v > top) {
      top = v;
      x_top = x[static_cast<std::size_t>(i - 1)];
    }
  }
  int best = 2;
  float distance = 1e30f;
  for (int w = 2; w <= windings; ++w)
    for (int i = 1; i <= n; ++i) {
      if (curve(w, i) < 0.99f * top) continue;
      const float d = std::abs(x[static_cast<std::size_t>(i - 1)] - x_top);
      if (d < distance) {
        distance = d;
        best = w;
      }
    }
  return best;
}

// The rectified sum of the winding voltages volts[w - 1] (w = 1..volts.size()) at the inner
// points i = 2..n - 1 into s(i) (every other cell 0): with more than three windings
// f sum_w |U_w| with f = (W - 1) / (2W), otherwise |U_1| + |U_neighbour|, the neighbour phase
// added only when it is another column than the first (`rectified_abs` throughout).
template <class Curve>
void rectified_sum(std::span<const Curve> volts, int n, int windings, int neighbour,
                   std::span<float> s) {
  for (float& v : s) v = 0.0f;
  if (volts.empty()) return;
  const int columns = static_cast<int>(volts.size());
  const int last = std::min(n - 1, static_cast<int>(s.size()));
  const auto u = [&volts](int w, std::size_t q) {
    return volts[static_cast<std::size_t>(w - 1)][q];
  };
  for (int i = 2; i <= last; ++i) {
    const auto q = static_cast<std::size_t>(i - 1);
    if (windings > 3) {
      const float f = static_cast<float>(windings - 1) / static_cast<float>(2 * windings);
      for (int w = 1; w <= columns; ++w) s[q] += f * rectified_abs(u(w, q));
    } else {
      s[q] = rectified_abs(u(1, q));
      if (neighbour > 1 && neighbour <= columns) s[q] += rectified_abs(u(neighbour, q));
    }
  }
}

// The diagram text of the parallel circuits: nint(a) in "(I2)" and `many` when above 1, else
// `none`.
std::string parallel_text(float parallel, std::string_view many, std::string_view none);

// The 80-character subtitle of the no-load page: skew angle, skew sections (steps above 99)
// and, except in r-z models, the length.
std::string noload_subtitle(float skew_angle, int skew_count, float length, bool translation,
                            bool axisymmetric);
// The 80-character subtitle of the load page: current angle, skew angle, skew sections and,
// except in r-z models, the length. A linear machine's " [mm] ;Sk-angle:" starts on column 18,
// the last of the angle value.
std::string load_subtitle(float angle, float skew_angle, int skew_count, float length,
                          bool translation, bool axisymmetric);

// Block commutation of a winding voltage at the electrical angle phi (degrees, brought into
// 0..360): 0 within 15 degrees about 0, 180 and 360, negated from 195 to 345, kept otherwise.
inline constexpr float kBlockCommutationWidth = 15.0f;
float block_commutation(float v, float phi);

// What the commutated sum of the winding voltages is divided by to give the voltage between the
// brushes, the sum over the armature's 2a parallel paths: 2a (`parallel`) when the run's tables
// keep each winding's own flux (`parallel_flag` set), else 1, for then they keep its flux per
// parallel circuit, the division already made.
float commutated_sum_divisor(int parallel_flag, float parallel);

// The factor of winding j's current curve: with current-control code 20 (the commutation
// table, `kShapeCommutation`) 1.008, 0.992, 1.0 in turn, so that coinciding phase currents
// stay visible; 1 otherwise.
float current_offset_factor(int cur_control, int j);

// A title of 40 characters.
std::string page_title(std::string_view text);

}  // namespace quelm::calc
