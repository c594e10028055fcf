/*
 * Works on curves sampled over position or angle: averages them over a skew, trims them to whole
 * periods, and derives slopes, phase angles and harmonics from them. The small helpers use just
 * the spans and numbers handed in. calc_wdg_phase_angles and calc_airgap_harm also work on the
 * shared program state: the first reads the latest flux of the position tables, which has to be
 * filled before, and writes winding phases through snap_phase_angles; the second builds a curve
 * from element inductions, cuts it with calc_multi_search and stores its odd harmonics in the
 * evaluation tables.
 */
#include "calc/multirun/curve_utilities.h"

#include <algorithm>
#include <cmath>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/mesh/element_geometry.h"
#include "calc/fe/element_flux.h"
#include "calc/fourier/sampled_fourier.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multirun/curve_cut.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::calc {

namespace {

// Used when the caller gives no point count of its own: 37 samples are then averaged over 1110
// points each.
constexpr int kSkewPointsPerSample = 30;
// An air-gap curve shorter than this share of the period is read as an antiperiodic half and
// doubled.
constexpr float kFullPeriodShare = 0.8f;
// Beyond this count calc_airgap_harm keeps just the leading kAirgapElementsUsed elements and takes
// the highest order without deriving it from the count.
constexpr int kMostAirgapElements = 10000;
constexpr int kAirgapElementsUsed = 9900;
constexpr int kMostAirgapOrders = 21;
// An end torque below this share of its neighbour's, or of the other sign, is a torque at rest.
constexpr float kRestShare = 0.01f;

}  // namespace

// Replaces each sample by the mean of the linearly interpolated curve over a window of width w
// centred on it. The samples must start at x = 0 and be evenly spaced, since the last x serves as
// the period and the interval is found by division. On return m holds the number of points used;
// the early exits leave it as it was.
void calc_skew_average(std::span<const float> y, std::span<const float> x, int n,
                       std::span<float> out, float w, int& m) {
  n = std::min<int>(n, static_cast<int>(std::min({x.size(), y.size(), out.size()})));
  if (n < 1) return;
  if (w == 0.0f || n <= 5) {
    if (out.data() != y.data()) std::copy_n(y.begin(), n, out.begin());
    return;
  }
  // The copy lets out be the same storage as y: later samples still need the unaveraged values.
  const std::vector<float> v(y.begin(), y.begin() + n);
  const int points = m < 2 ? kSkewPointsPerSample * n : m;
  const double period = x[static_cast<std::size_t>(n - 1)];
  const double dx = period / (n - 1);
  const double half = 0.5 * w;
  // Both window ends are points: w = 10 with 5 points gives h = 2.5 and offsets 5, 2.5, 0, -2.5
  // and -5.
  const double h = points > 1 ? static_cast<double>(w) / (points - 1) : 0.0;
  auto at = [&](int i) { return static_cast<double>(v[static_cast<std::size_t>(i - 1)]); };
  auto xs = [&](int i) { return static_cast<double>(x[static_cast<std::size_t>(i - 1)]); };
  for (int i = n; i >= 1; --i) {
    double sum = 0.0;
    for (int j = 0; j < points; ++j) {
      double t = xs(i) - j * h + half;
      // A point outside the curve re-enters at the other end. One wrap is made, which is enough
      // while half the window is no wider than the period.
      if (t < 0.0) {
        t += period;
      } else if (t > period) {
        t -= period;
      }
      // The clamp keeps k + 1 inside the table. With 7 samples from 0 to 60, t = 60 gives 7, which
      // becomes 6, and the interpolation then lands on sample 7.
      const int k = std::clamp(static_cast<int>(t / dx + 1.0), 1, n - 1);
      sum += at(k) + (at(k + 1) - at(k)) * (t - xs(k)) / dx;
    }
    out[static_cast<std::size_t>(i - 1)] = static_cast<float>(sum / points);
  }
  m = points;
}

// Does the averaging on a Fourier series instead of the samples: y is read only when it is copied
// through unchanged. The last x is the period of the series, and m chooses the point density on
// entry and returns the points used.
void skew_average_fourier(std::span<const float> y, std::span<const float> x, int n,
                          std::span<float> out, float w, int& m, float a0,
                          std::span<const float> a, std::span<const float> b, int orders) {
  n = std::min<int>(n, static_cast<int>(std::min({x.size(), y.size(), out.size()})));
  if (n < 1) return;
  if (w == 0.0f || n <= 1) {
    if (out.data() != y.data()) std::copy_n(y.begin(), n, out.begin());
    return;
  }
  const int k_max = std::clamp(orders, 0, static_cast<int>(std::min(a.size(), b.size())));
  const double period = x[static_cast<std::size_t>(n - 1)];
  const double alpha = kTwoPiDouble * w / period;
  // The points grow with the highest order so that its wave stays resolved: 5 orders give 106
  // points for m up to 1, otherwise 101. Without orders a single point remains and the result is
  // a0.
  const int points = (m <= 1 ? 21 : 20) * k_max + 1;
  const double step = points > 1 ? alpha / (points - 1) : 0.0;
  for (int i = 1; i <= n; ++i) {
    // The window starts half the skew angle ahead of the sample and is walked backwards; sine and
    // cosine need no wrap at the period.
    const double h0 = kTwoPiDouble * x[static_cast<std::size_t>(i - 1)] / period + 0.5 * alpha;
    double sum = 0.0;
    for (int j = 0; j < points; ++j) {
      const double h = h0 - j * step;
      for (int k = 1; k <= k_max; ++k)
        sum += a[static_cast<std::size_t>(k - 1)] * std::cos(k * h) +
               b[static_cast<std::size_t>(k - 1)] * std::sin(k * h);
    }
    out[static_cast<std::size_t>(i - 1)] = static_cast<float>(sum / points + a0);
  }
  m = points;
}

// Tells how often the sampled span fits into 360 degrees: a span of 90 gives 4. Fewer than two
// samples, or a span that is not positive, give 0.
float series_periodicity(std::span<const float> x) {
  if (x.size() < 2) return 0.0f;
  const double span = static_cast<double>(x.back()) - x.front();
  return span > 0.0 ? static_cast<float>(360.0 / span) : 0.0f;
}

// Rounds to the nearest count, never below 1: with a period of 360, a span of 700 gives 2 and a
// span of 100 still gives 1.
int whole_periods(float span, float period) {
  if (!(period > 0.0f) || !(span > 0.0f)) return 1;
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(span) / period)));
}

// Returns the number of samples to keep. With x from 0 to 100 in steps of 10, a period of 45 ends
// the curve at 90 and returns 10 with the tables untouched; a period of 47 ends it at 94, so
// sample 11 is moved there and interpolated.
int cut_at_whole_periods(std::span<float> x, std::span<float> y, int n, float period) {
  n = std::min<int>(n, static_cast<int>(std::min(x.size(), y.size())));
  if (n < 2 || !(period > 0.0f)) return n;
  const float span = x[static_cast<std::size_t>(n - 1)] - x[0];
  const float end = x[0] + static_cast<float>(whole_periods(span, period)) * period;
  // A thousandth of the mean spacing absorbs rounding, so that a sample practically on the end is
  // not taken as beyond it.
  const float near = 1e-3f * span / static_cast<float>(n - 1);
  if (!(x[static_cast<std::size_t>(n - 1)] > end + near)) return n;
  // A sample already on the end is kept as it is; interpolating next to it would create a tiny
  // last interval.
  for (int k = n - 1; k >= 1; --k)
    if (std::fabs(x[static_cast<std::size_t>(k)] - end) <= near) return k + 1;
  int last = n, kept = n;
  calc_multi_search(x, y, last, kept, end);
  return kept;
}

// For a period of 360, spans from about 216 count as periods, from about 144 as half a period, and
// less as short. Without a usable period or a second position the answer is Periods.
WindowReading window_reading(float span, float period, std::size_t positions) {
  constexpr float kPeriodFrom = 0.6f, kHalfPeriodFrom = 0.4f;
  if (!(period > 0.0f) || positions < 2) return WindowReading::Periods;
  if (span >= kPeriodFrom * period) return WindowReading::Periods;
  if (span >= kHalfPeriodFrom * period) return WindowReading::HalfPeriod;
  return WindowReading::Short;
}

// Takes the slope at x of the parabola through three points, or the chord of the first two when
// the second interval is not longer than 0.8 of the first. Points (0,0), (1,1), (2,4) give a = 1,
// b = 0 and a slope of 2 at x = 1.
double calc_curr_slope(double x1, double x2, double x3, double y1, double y2, double y3,
                       double x) {
  if (x3 - x2 > 0.8 * (x2 - x1)) {
    const double d = x1 * x1 - x2 * x2, e = x2 * x2 - x3 * x3;
    const double det = (x2 - x3) * d - (x1 - x2) * e;
    // The determinant has the size of the product of the three spacings, so coinciding positions
    // make it vanish and the slope is given as 0.
    if (std::fabs(det) <= 1e-14) return 0.0;
    const double a = ((x2 - x3) * (y1 - y2) - (x1 - x2) * (y2 - y3)) / det;
    const double b = (d * (y2 - y3) - e * (y1 - y2)) / det;
    return 2.0 * a * x + b;
  }
  return x2 != x1 ? (y2 - y1) / (x2 - x1) : 0.0;
}

// Moves angles onto an evenly spaced grid centred on their mean when they lie within a tenth of
// its step. For 1, 119 and 243 the mean is 121 and the grid 1, 121, 241, which become the results.
void snap_phase_angles(std::span<float> angles) {
  const int n = static_cast<int>(angles.size());
  if (n < 1) return;
  double mean = 0.0;
  for (const float a : angles) mean += a;
  mean /= n;
  const double delta = 360.0 / n, tol = delta / 10.0;
  const double g1 = mean - (n - 1) * delta / 2.0;
  std::vector<bool> snapped(static_cast<std::size_t>(n), false);
  for (int c = 1; c <= n; ++c) {
    const double g = g1 + (c - 1) * delta;
    for (int i = 0; i < n; ++i) {
      const auto at = static_cast<std::size_t>(i);
      if (snapped[at] || !(g - tol < angles[at] && angles[at] < g + tol)) continue;
      // A grid value next to zero is written as a plain 0, which also avoids a negative zero after
      // the rounding.
      angles[at] = std::fabs(g) < 0.1 ? 0.0f : static_cast<float>(g);
      snapped[at] = true;
    }
  }
  // Angles that met no grid value are rounded to whole degrees as well.
  for (float& a : angles) a = static_cast<float>(std::round(static_cast<double>(a)));
}

// Derives each winding's phase from the first harmonic of its flux over the positions. done stays
// 0, and the phases stay as they were, when there are fewer than two positions.
void calc_wdg_phase_angles(int& done, int three_phase, bool half_period) {
  done = 0;
  ProgramState& s = state();
  const MultiCtrl& mc = *s.calc.multi_ctrl;
  MultiWdgTab& wdg = *s.calc.multi_wdg;
  const PosResultTables& res = s.calc.multi_pos->results;
  const int positions = std::min(mc.num_move_pos, kMaxPositions);
  if (positions < 2) return;
  const int sources = std::clamp(wdg.key_count, 0, std::min(kMaxRunWindings, kMaxPosWindings));
  const std::vector<float>& flux = res.eval.latest_flux;
  std::vector<float> x(static_cast<std::size_t>(positions)), y(x.size());
  std::array<float, kFourCoeffOrders> a{}, b{};
  std::array<float, kFourCoeffOrders + 1> amp{};
  for (int i = 1; i <= sources; ++i) {
    double mean = 0.0;
    for (int p = 1; p <= positions; ++p) {
      const std::size_t cell = PositionEvalTables::column_cell(i, p);
      x[static_cast<std::size_t>(p - 1)] = res.pos_value[static_cast<std::size_t>(p - 1)];
      y[static_cast<std::size_t>(p - 1)] = cell < flux.size() ? flux[cell] : 0.0f;
      mean += y[static_cast<std::size_t>(p - 1)];
    }
    mean /= positions;
    // Half a period is the first half of an antiperiodic wave, whose mean over the half is
    // part of the wave: the series of the doubled period takes the samples as they are.
    if (!half_period)
      for (float& v : y) v = static_cast<float>(v - mean);
    int orders = 2;
    float m = 0.0f;
    a.fill(0.0f);
    b.fill(0.0f);
    four_coeff(positions, orders, half_period ? kFourAntiperiodic : kFourWholePeriod, x, y, m, a,
               b, amp);
    // With a = 0 and b positive the angle is 0, and the 90 degrees taken off make it 270 after the
    // wrap; shape code 3 keeps 0. The value cannot fall below -270, so one added turn suffices.
    double phi = -static_cast<double>(kRadToDegF) * std::atan2(a[0], b[0]);
    if (wdg.shape.code != 3) phi -= 90.0;
    if (phi < 0.0) {
      phi += 360.0;
    } else if (phi > 360.0) {
      phi -= 360.0;
    }
    wdg.phases[static_cast<std::size_t>(i - 1)] = static_cast<float>(phi);
  }
  std::span<float> phases = std::span<float>(wdg.phases).first(static_cast<std::size_t>(sources));
  // The fitted angles of the later windings are replaced by steps of 120 from the first. No wrap
  // follows here: 270 leads to 390 and 510.
  if (three_phase != 0)
    for (int i = 2; i <= sources; ++i)
      phases[static_cast<std::size_t>(i - 1)] = phases[0] + 120.0f * static_cast<float>(i - 1);
  if (control().coord_system == kCoordRz)
    for (float& p : phases) {
      p += 180.0f;
      if (p > 360.0f) p -= 360.0f;
    }
  snap_phase_angles(phases);
  done = 1;
}

// Builds the radial induction along a line of elements and stores its odd harmonics for the given
// step pair. On entry count is the number of elements; on return it is the number of curve points
// after cutting or doubling, while angles holds every point before that, 2 x used + 1 of them.
void calc_airgap_harm(std::span<const std::int32_t> elements, int& count,
                      std::vector<float>& angles, int i_step, int j_step, float period) {
  PositionEvalTables& t = state().calc.multi_pos->results.eval;
  // Cleared first, so that a line without elements leaves no harmonics counted.
  t.ag_harm_count = 0;
  int used = std::min<int>(count, static_cast<int>(elements.size()));
  int orders = 0;
  if (count > kMostAirgapElements) {
    used = std::min<int>(kAirgapElementsUsed, static_cast<int>(elements.size()));
    orders = kMostAirgapOrders;
  } else {
    // The order is tied to the element count: 10 elements give 5 orders, and from 42 elements on
    // the limit of 21 holds.
    orders = std::min(static_cast<int>(std::lround((used - 1) / 2.0)), kMostAirgapOrders);
  }
  angles.clear();
  if (used < 1) {
    count = 0;
    return;
  }
  // Angle and radial induction of every element. The angles are made continuous along the
  // line (a step between neighbours is taken the short way), so that a line crossing the
  // negative x axis keeps its mean points and its cumulative angle; a line traced clockwise is
  // taken in reverse, so that the angle grows along the curve.
  std::vector<double> phi, bv;
  for (int e = 0; e < used; ++e) {
    const int key = elements[static_cast<std::size_t>(e)];
    float b1 = 0.0f, b2 = 0.0f, cx = 0.0f, cy = 0.0f, r = 0.0f, a = 0.0f;
    ele_induc(key, b1, b2);
    model::ele_center(key, cx, cy);
    model::cart_to_pol(cx, cy, r, a);
    // A cartesian model gives (Bx, By): its radial component at the centre.
    const double br = control().coord_system == kCoordCartesian
                          ? std::cos(static_cast<double>(a)) * b1 + std::sin(static_cast<double>(a)) * b2
                          : static_cast<double>(b1);
    double angle = a;
    if (!phi.empty()) {
      double d = angle - phi.back();
      // From 179 to -179 degrees the raw step is -358; taking off the nearest whole turn leaves
      // +2.
      d -= kTwoPiDouble * std::round(d / kTwoPiDouble);
      angle = phi.back() + d;
    }
    phi.push_back(angle);
    bv.push_back(br);
  }
  // Angles and inductions are reversed together to stay paired; the cut and the series need an
  // ascending angle.
  if (phi.size() > 1 && phi.back() < phi.front()) {
    std::reverse(phi.begin(), phi.end());
    std::reverse(bv.begin(), bv.end());
  }
  // Between the elements the mean points, and one point half a step before the first and
  // after the last.
  std::vector<double> cx, cb;
  const auto n_el = phi.size();
  // A single element has no neighbour, so its steps are 0 and all three points fall on its centre.
  const double step0 = n_el > 1 ? phi[1] - phi[0] : 0.0;
  const double bstep0 = n_el > 1 ? bv[1] - bv[0] : 0.0;
  cx.push_back(phi[0] - 0.5 * step0);
  cb.push_back(bv[0] - 0.5 * bstep0);
  for (std::size_t e = 0; e < n_el; ++e) {
    if (e > 0) {
      cx.push_back(0.5 * (phi[e - 1] + phi[e]));
      cb.push_back(0.5 * (bv[e - 1] + bv[e]));
    }
    cx.push_back(phi[e]);
    cb.push_back(bv[e]);
  }
  const double step1 = n_el > 1 ? phi[n_el - 1] - phi[n_el - 2] : 0.0;
  const double bstep1 = n_el > 1 ? bv[n_el - 1] - bv[n_el - 2] : 0.0;
  cx.push_back(phi[n_el - 1] + 0.5 * step1);
  cb.push_back(bv[n_el - 1] + 0.5 * bstep1);
  // The polar angles of the points, in the range of `cart_to_pol`.
  for (const double a : cx)
    angles.push_back(static_cast<float>(a - kTwoPiDouble * std::round(a / kTwoPiDouble)));

  // The cumulative angle in degrees from the first point.
  std::vector<float> x(2 * cx.size() + 1, 0.0f), y(x.size(), 0.0f);
  // The tables are sized for twice the points, because the doubling below appends a second half in
  // place.
  for (std::size_t i = 0; i < cx.size(); ++i) {
    x[i] = static_cast<float>((cx[i] - cx[0]) * kRadToDeg);
    y[i] = static_cast<float>(cb[i]);
  }
  int n = static_cast<int>(cx.size()), m = n;
  calc_multi_search(x, y, n, m, period);
  if (x[static_cast<std::size_t>(n - 1)] < kFullPeriodShare * period) {
    for (int j = 1; j <= n; ++j) {
      // As x(1) is 0, the second half starts at the angle where the first ends. In an antiperiodic
      // half -y(1) equals y(n), so the curve has no jump there.
      x[static_cast<std::size_t>(n + j - 1)] = x[static_cast<std::size_t>(n - 1)] + x[static_cast<std::size_t>(j - 1)];
      y[static_cast<std::size_t>(n + j - 1)] = -y[static_cast<std::size_t>(j - 1)];
    }
    // The doubled curve is periodic: it closes on its first value, which the continuation of
    // the last point, -y(n), of an antiperiodic half comes back to.
    x[static_cast<std::size_t>(2 * n - 1)] = period;
    y[static_cast<std::size_t>(2 * n - 1)] = y[0];
    n *= 2;
  } else {
    // A nearly complete period is closed by moving its last point onto the period and giving it
    // the first value.
    x[static_cast<std::size_t>(n - 1)] = period;
    y[static_cast<std::size_t>(n - 1)] = y[0];
  }
  std::array<float, kFourLongOrders> a{}, b{};
  std::array<float, kFourLongOrders + 1> amp{};
  float mean = 0.0f, got_period = 0.0f;
  four_coeff_long(n, orders, 0, x, y, mean, a, b, amp, got_period);
  // Step indices outside the table store nothing, though the harmonic count is still set below.
  if (i_step >= 1 && i_step <= kAirgapHarmSteps && j_step >= 1 && j_step <= kAirgapHarmSteps) {
    for (int slot = 1; slot <= 4; ++slot) {
      // Slots 1 to 4 hold orders 1, 3, 5 and 7; slots above the available order keep their earlier
      // content.
      const int order = 2 * slot - 1;
      if (order > orders) break;
      const std::size_t cell = PositionEvalTables::ag_cell(slot, i_step, j_step);
      t.ag_harm_an[cell] = a[static_cast<std::size_t>(order - 1)];
      t.ag_harm_bn[cell] = b[static_cast<std::size_t>(order - 1)];
      t.ag_harm_on = 1;
    }
  }
  // Counts the odd orders reached, at most 4: orders = 5 gives 3 and orders = 2 gives 1.
  t.ag_harm_count = orders < 1 ? 0 : (orders > 7 ? 4 : (orders - 1) / 2 + 1);
  count = n;
}

// Replaces an end value smaller than half its neighbour n1 by one close to n1, following the trend
// from n2. With v = 3 and n1 = 10, n2 = 12 gives 9.5 and n2 = 8 gives 10.5; v = 0.05 is kept as a
// torque at rest.
bool correct_end_value(float& v, float n1, float n2) {
  const float half = std::fabs(n1) * 0.5f;
  if (!(half > std::fabs(v))) return false;
  // The torque of a position of rest (poles aligned or unaligned, where the curve passes through
  // zero) is the field's own value: it vanishes up to the discretisation, or the curve changes its
  // sign there. A spoiled solution leaves a part of the neighbour's torque.
  if (std::fabs(v) < kRestShare * std::fabs(n1) || v * n1 < 0.0f) return false;
  bool acted = false;
  if (half <= std::fabs(n2) * 0.5f) {
    v = n1 * 0.95f;
    acted = true;
  }
  // When both neighbours are equally large, both branches run and the factor 1.05 stands.
  if (half >= std::fabs(n2) * 0.5f) {
    v = n1 * 1.05f;
    acted = true;
  }
  return acted;
}

// Integrates by the trapezoidal rule and scales by 1e-3: density 100, 200, 300 at 0, 2, 4 sums to
// 800 and returns 0.8. Fewer than two points give 0, and a descending line reverses the sign.
float line_force_per_mm(std::span<const float> along, std::span<const float> density, int n) {
  const std::size_t m =
      std::min({static_cast<std::size_t>(std::max(n, 0)), along.size(), density.size()});
  double sum = 0.0;
  for (std::size_t i = 1; i < m; ++i)
    sum += 0.5 * (static_cast<double>(density[i]) + density[i - 1]) *
           (static_cast<double>(along[i]) - along[i - 1]);
  return static_cast<float>(sum * 1e-3);
}

// first and last are 1-based and inclusive, and are held within the table; an empty range gives 0.
float largest_magnitude(std::span<const float> y, int first, int last) {
  float m = 0.0f;
  for (int i = std::max(first, 1); i <= std::min<int>(last, static_cast<int>(y.size())); ++i)
    m = std::max(m, std::fabs(y[static_cast<std::size_t>(i - 1)]));
  return m;
}

}  // namespace quelm::calc
