/*
 * Replaces a sampled curve by one computed from its Fourier coefficients. Both curve routines
 * first derive the coefficients from x and y, then overwrite those same arrays with the new
 * points, and last fill the amplitude table from the coefficients. That order is binding, because
 * the samples are gone once the new curve is written. The routines share no state beyond the
 * arguments and the CurveCoefficients object passed between them.
 */
#include "calc/fourier/curve_fourier.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "calc/fourier/sample_work.h"
#include "calc/fourier/segment_integrals.h"

namespace quelm::calc {

namespace curve_fourier {
namespace {

// Tells whether the line through the end points stays in the values before integration; in the
// mirror mode both settings give the same result.
enum class LineTerm { Kept, Removed };

// The points of the curve that the arrays hold.
int points_held(int n, int start, std::span<const float> x, std::span<const float> y) {
  if (start < 0) return 0;
  const int held = static_cast<int>(std::min(x.size(), y.size())) - start;
  return std::clamp(n, 0, std::max(held, 0));
}

// The coefficient vectors get their full length before any return, so callers may index every
// order up to kCurveOrders even for an empty or very short curve.
void coefficients(int n, int start, int orders, int period_flag, std::span<const float> x,
                  std::span<const float> y, LineTerm line, CurveCoefficients& c) {
  c.a.assign(kCurveOrders, 0.0);
  c.b.assign(kCurveOrders, 0.0);
  c.a0 = 0.0;
  c.y_first = c.y_last = 0.0;
  n = points_held(n, start, x, y);
  orders = std::min(orders, kCurveOrders);
  const auto s = static_cast<std::size_t>(std::max(start, 0));
  // The length is the last x itself, not a difference from the first x, so the curve is taken to
  // begin at x = 0.
  const float length = n > 0 ? x[s + static_cast<std::size_t>(n) - 1] : 0.0f;
  c.period = length;
  if (n > 0) {
    c.y_first = y[s];
    c.y_last = y[s + static_cast<std::size_t>(n) - 1];
  }
  // This also catches n = 0, whose length is 0, before the division by n and before subspan, which
  // must not get a start beyond the arrays.
  if (length <= 1e-6f) return;

  SampleWork w = copy_samples(n, x.subspan(s), y.subspan(s));
  const bool mirror = period_flag == kPeriodMirror;
  if (!mirror) {
    double sum = 0.0;
    for (double v : w.y) sum += v;
    c.a0 = sum / static_cast<double>(n);
  }
  const double tol = 0.001 * static_cast<double>(length) / static_cast<double>(n);
  // In the mirror mode the samples cover only the angles 0 to pi of the doubled period; the
  // doubled weights below stand for the half that is not sampled.
  c.period = mirror ? 2.0 * static_cast<double>(length) : static_cast<double>(length);
  const std::vector<double> t = sample_angles(w.x, c.period);
  if (line == LineTerm::Removed && !mirror) {
    // g is the rise per radian. The last angle is 2 pi, so the last value becomes 0, as the first
    // does when it lies at x = 0, and the periodic continuation has no jump. With end values 1 and
    // 3, the point at angle pi loses 1 + 1 = 2.
    const double g = (c.y_last - c.y_first) / kTwoPiD;
    for (std::size_t i = 0; i < w.y.size(); ++i) w.y[i] = w.y[i] - c.y_first - g * t[i];
  }
  add_segment_integrals(t, w.y, orders, mirror ? 2 : 1, mirror ? 2.0 : 1.0, tol, c.a, c.b);
}

// Entry 0 and the orders 1 .. min(last, 999) of the amplitude table.
void fill_table(const CurveCoefficients& c, int last, int period_flag, std::span<float> table) {
  if (table.empty()) return;
  table[0] = period_flag == kPeriodMirror ? 0.0f : static_cast<float>(std::fabs(c.a0));
  // Entry m holds order m, so a table of 1000 entries ends at order 999 even when `last` is 1000.
  // Entries above `top` keep what the caller had in them.
  const int top = std::min({last, kAmplitudeTable - 1, static_cast<int>(table.size()) - 1});
  for (int m = 1; m <= top; ++m) {
    const auto i = static_cast<std::size_t>(m - 1);
    table[static_cast<std::size_t>(m)] =
        static_cast<float>(std::sqrt(c.a[i] * c.a[i] + c.b[i] * c.b[i]));
  }
}

// Writes the derived curve of u points over z = 0, d, 2 d ... from point start + 1 on, as far as
// the arrays reach; value(z, c, s) gets the rows cos 2 pi m z, sin 2 pi m z of the orders
// 1..last. The point count becomes the number written.
template <class Value>
void write_curve(int start, int u, double d, int last, double period, std::span<float> x,
                 std::span<float> y, int& count, Value value) {
  // z is the position as a fraction of the period. The callers choose d so that point u - 1 lands
  // on z = 1, or on z = 0.5 in the mirror mode, which is x = period or half of it. If the arrays
  // end earlier, the curve is cut there rather than spread over fewer points.
  const auto s = static_cast<std::size_t>(std::max(start, 0));
  const std::size_t room = std::min(x.size(), y.size());
  const auto orders = static_cast<std::size_t>(std::max(last, 0));
  std::vector<double> c(orders), sn(orders);
  int written = 0;
  for (int j = 0; j < u && s + static_cast<std::size_t>(j) < room; ++j) {
    const double z = static_cast<double>(j) * d;
    harmonic_row(kTwoPiD * z, 1, c, sn);
    const auto i = s + static_cast<std::size_t>(j);
    x[i] = static_cast<float>(period * z);
    y[i] = static_cast<float>(value(c, sn));
    ++written;
  }
  count = written;
}

}  // namespace
}  // namespace curve_fourier

void calc_four_coeff_curve(int n, int start, int orders, int period_flag,
                           std::span<const float> x, std::span<const float> y,
                           CurveCoefficients& c) {
  using namespace curve_fourier;
  coefficients(n, start, orders, period_flag, x, y, LineTerm::Kept, c);
}

void calc_four_coeff_bn(int n, int start, int orders, int period_flag, std::span<const float> x,
                        std::span<const float> y, CurveCoefficients& c) {
  using namespace curve_fourier;
  coefficients(n, start, orders, period_flag, x, y, LineTerm::Removed, c);
}

void calc_bn_from_vp(int n, int start, int unit_flag, std::span<float> x, float radius,
                     std::span<float> y, int first, int& last, int period_flag, int& count,
                     std::span<float> table) {
  using namespace curve_fourier;
  // The radius is a divisor in the arc factor below; returning here leaves `last`, `count` and the
  // arrays as they were.
  if (radius == 0.0f) return;
  last = std::min(last, kCurveOrders);
  CurveCoefficients c;
  calc_four_coeff_bn(n, start, last, period_flag, x, y, c);
  // The cut starts above 280 orders: 280 gives exactly 3000 points and is kept, while 281 would
  // need 3010 and falls back to 279 orders on 3000 points. The caller sees the reduced `last`.
  int u = 10 * last + 200;
  if (u > kBnPoints) {
    last = kBnOrdersCut;
    u = kBnPoints;
  }
  const bool mirror = period_flag == kPeriodMirror;
  const double d = (mirror ? 0.5 : 1.0) / static_cast<double>(u - 1);
  const bool single = last > 0 && last == first;
  // A curve without length has no slope: its flux density is 0.
  const bool flat = c.period == 0.0;
  // The slope taken off before the integration is put back here as a constant, since the
  // derivative of a straight line is its slope. With a single order requested only that harmonic
  // is wanted, so the slope stays out.
  const double line = !mirror && !single && !flat ? (c.y_last - c.y_first) / c.period : 0.0;
  // On an arc x is in degrees, so the derivative is per degree; 180 / (radius pi) converts it to
  // per unit of arc length. A radius of 0.05 gives a factor of about -1145.9.
  const double f =
      unit_flag == 1 ? -180.0 / (static_cast<double>(radius) * kPiD) : 1.0;
  const int from = std::max(first, 1);
  write_curve(start, u, d, last, c.period, x, y, count,
              [&](const std::vector<double>& cs, const std::vector<double>& sn) {
                double sum = 0.0;
                if (!flat)
                  for (int m = from; m <= last; ++m) {
                    const auto i = static_cast<std::size_t>(m - 1);
                    // Term by term this is minus the derivative of a cos + b sin with respect to
                    // x, hence the plus on the sine and the minus on the cosine.
                    sum += kTwoPiD * static_cast<double>(m) / c.period *
                           (c.a[i] * sn[i] - c.b[i] * cs[i]);
                  }
                return f * (sum - line);
              });
  fill_table(c, last, period_flag, table);
}

void calc_four_curve(int n, int start, std::span<float> x, std::span<float> y, int first,
                     int& last, int period_flag, int& count, std::span<float> table) {
  using namespace curve_fourier;
  last = std::min(last, kCurveOrders);
  CurveCoefficients c;
  calc_four_coeff_curve(n, start, last, period_flag, x, y, c);
  // Only the points are capped here, not the orders: 20 orders give 400 points, and from 80 orders
  // on it is 1000.
  const int u = std::min(10 * last + 200, kSeriesPoints);
  const bool mirror = period_flag == kPeriodMirror;
  const double d = (mirror ? 0.5 : 1.0) / static_cast<double>(u - 1);
  const bool single = last > 0 && last == first;
  // A single order is shown as a pure harmonic around zero; with `last` = 0 the sum is empty and a
  // whole-period curve is just the mean.
  const double mean = !mirror && !single ? c.a0 : 0.0;
  const int from = std::max(first, 1);
  write_curve(start, u, d, last, c.period, x, y, count,
              [&](const std::vector<double>& cs, const std::vector<double>& sn) {
                double sum = 0.0;
                for (int m = from; m <= last; ++m) {
                  const auto i = static_cast<std::size_t>(m - 1);
                  sum += c.a[i] * cs[i] + c.b[i] * sn[i];
                }
                return sum + mean;
              });
  fill_table(c, last, period_flag, table);
}

// g is both a factor and the decay rate of its term and grows with k squared, so high orders fade
// first: at t = 1 the exponential of order 10 is already near 1.5e-7. q lies slightly below pi, so
// the sines do not vanish exactly at x = 1; using pi instead would change the results.
float calc_diffusion_ref(float x, float t) {
  // The terms cancel to a few parts in 1e9 of their size once t has damped the low orders:
  // summed in 4-byte reals the result would be rounding noise, even of the wrong sign.
  constexpr double q = 3.1415594;
  const double xd = x, td = t;
  double sum = 0.0;
  for (int k = 1; k <= 100; ++k) {
    const auto fk = static_cast<double>(k);
    const double g = 0.15707797 * fk * fk;
    const double sign = k % 2 == 0 ? 1.0 : -1.0;
    sum += sign * (0.004 / (fk * q)) * g * std::exp(-td * g) * std::sin(fk * q * xd);
  }
  return static_cast<float>(-50000.0 * sum);
}

}  // namespace quelm::calc
