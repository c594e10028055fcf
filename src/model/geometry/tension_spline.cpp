/*
 * Computes points on a circular arc, and fits and evaluates a planar curve under tension, with x
 * and y as two functions of the polygon length. tension_curve_setup solves one tridiagonal system
 * for both coordinates and leaves xp, yp and the length s; eval_tension_spline blends these with
 * the points of one interval. The evaluation needs the points, n and sigma of the set-up, and s as
 * its length, because it derives the scaled tension again.
 */
#include "model/geometry/tension_spline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/messages.h"
#include "base/numbers.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {

namespace tension_spline_detail {

struct Pt {
  float x, y;
};

Pt at(std::span<const float> x, std::span<const float> y, int i) {  // 1-based
  return {x[static_cast<std::size_t>(i - 1)], y[static_cast<std::size_t>(i - 1)]};
}

float dist(Pt a, Pt b) { return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)); }

// The hyperbolic terms of one interval of chord length h under the tension sp.
struct Hyper {
  float delta, sinh, cosh, q;
};
Hyper hyper(float sp, float h) {
  Hyper r{};
  r.delta = sp * h;
  const float e = std::exp(r.delta);
  r.sinh = 0.5f * (e - 1.0f / e);
  r.cosh = 0.5f * (e + 1.0f / e);
  r.q = 1.0f / (h * r.sinh);
  return r;
}

}  // namespace tension_spline_detail

void arc_point_list(int n, float cx, float cy, float radius, float& start, float end,
                    std::span<float> x, std::span<float> y) {
  // This comes before the test of n, so the reduced start is written back even when no point is
  // made. From 270 to 90 degrees, start becomes -90 and three points fall at -90, 0 and 90.
  if (start > end) start -= kTwoPi;
  if (n <= 0) return;
  // One point is the start point; the step needs two.
  const float step = n > 1 ? (end - start) / static_cast<float>(n - 1) : 0.0f;
  const std::size_t count = std::min({static_cast<std::size_t>(n), x.size(), y.size()});
  for (std::size_t k = 0; k < count; ++k) {
    const float a = start + static_cast<float>(k) * step;
    x[k] = cx + radius * std::cos(a);
    y[k] = cy + radius * std::sin(a);
  }
}

int tension_curve_setup(int n, std::span<const float> x, std::span<const float> y, float slp1,
                        float slpn, std::span<float> xp, std::span<float> yp,
                        std::span<float> temp, float sigma, int end_switch, float& s) {
  using namespace tension_spline_detail;  // NOLINT(google-build-using-namespace)
  const auto un = static_cast<std::size_t>(n < 0 ? 0 : n);
  if (n < 2 || x.size() < un || y.size() < un || xp.size() < un || yp.size() < un ||
      temp.size() < un) {
    write_mess(" Spline needs at least 2 points !!");
    return 1;
  }
  if (sigma == 0.0f) {
    write_mess(" Spline tension must not be 0 !!");
    return 1;
  }
  for (int i = 1; i < n; ++i) {
    const Pt a = at(x, y, i), b = at(x, y, i + 1);
    if (a.x == b.x && a.y == b.y) {
      write_mess(" Spline points must not repeat !!");
      return 1;
    }
  }
  auto X = [&](int i) -> float& { return xp[static_cast<std::size_t>(i - 1)]; };
  auto Y = [&](int i) -> float& { return yp[static_cast<std::size_t>(i - 1)]; };
  auto T = [&](int i) -> float& { return temp[static_cast<std::size_t>(i - 1)]; };

  const Pt p1 = at(x, y, 1), p2 = at(x, y, 2);
  const float dx1 = p2.x - p1.x, dy1 = p2.y - p1.y;
  const float d1 = std::sqrt(dx1 * dx1 + dy1 * dy1);
  const float ux1 = dx1 / d1, uy1 = dy1 / d1;

  if (n >= 3) {
    const int sw = end_switch;
    // Differentiates the parabola through the last three points at the last one, with chord length
    // as the parameter. Unit chords give the weights 0.5, -2 and 1.5, which sum to zero.
    auto estimate_end = [&] {
      const Pt a = at(x, y, n - 2), b = at(x, y, n - 1), c = at(x, y, n);
      const float e1 = dist(a, b), e2 = dist(b, c), e12 = e1 + e2;
      const float ca = e2 / (e12 * e1), cb = -e12 / (e1 * e2), cc = (e2 + e12) / (e12 * e2);
      slpn = atan2_safe(ca * a.y + cb * b.y + cc * c.y, ca * a.x + cb * b.x + cc * c.x);
    };
    auto estimate_start = [&] {
      const Pt c = at(x, y, 3);
      const float d2 = dist(p2, c), d12 = d1 + d2;
      const float ca = -(d1 + d12) / (d12 * d1), cb = d12 / (d1 * d2), cc = -d1 / (d12 * d2);
      slp1 = atan2_safe(ca * p1.y + cb * p2.y + cc * c.y, ca * p1.x + cb * p2.x + cc * c.x);
    };
    if (sw == kSlopeEndEstimated) {
      estimate_end();
    } else if (sw == kSlopeStartEstimated) {
      estimate_start();
    } else if (sw == kCurveClosed) {
      // Point n is taken to coincide with point 1: the chord e ends at point n, while the
      // derivative is formed at point 1 from its neighbours n - 1 and 2. Equal chords d give the
      // weights -1/(2d), 0 and 1/(2d).
      const Pt a = at(x, y, n - 1);
      const Pt last = at(x, y, n);
      const float e = dist(a, last);
      const float ca = -d1 / (e * (d1 + e)), cb = (d1 - e) / (d1 * e), cc = e / (d1 * (d1 + e));
      float sx = ca * a.x + cb * p1.x + cc * p2.x;
      const float sy = ca * a.y + cb * p1.y + cc * p2.y;
      // The neighbours can cancel, as for the points P, Q, P, where n - 1 and 2 are the same
      // point; the x direction then replaces the undefined one.
      if (sx == 0.0f && sy == 0.0f) sx = 1.0f;
      slp1 = slpn = atan2_safe(sy, sx);
    } else if (sw != kSlopesGiven) {
      estimate_end();
      estimate_start();
    }
  } else if (end_switch == kSlopesEstimated) {
    // Two points: the straight chord.
    X(1) = X(2) = Y(1) = Y(2) = 0.0f;
    // Zero terms remove the hyperbolic part of the evaluation, which then runs straight between
    // the points, so no system is solved.
    s = d1;
    return 0;
  } else if (end_switch == kSlopeEndEstimated) {
    slpn = atan2_safe(dy1 - dx1 * slp1, dx1 - dy1 * slp1);
  } else if (end_switch == kSlopeStartEstimated) {
    slp1 = atan2_safe(dy1 - dx1 * slpn, dx1 - dy1 * slpn);
  }

  // Right-hand sides and chords.
  X(1) = ux1 - std::cos(slp1);
  Y(1) = uy1 - std::sin(slp1);
  T(1) = d1;
  s = d1;
  float uxp = ux1, uyp = uy1;
  // The right-hand side is the turn of the unit chord at the point: a chord along x followed by
  // one along y gives (-1, 1), and collinear chords give 0. T holds the chord lengths until the
  // elimination replaces them.
  for (int i = 2; i <= n - 1; ++i) {
    const Pt a = at(x, y, i), b = at(x, y, i + 1);
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float di = std::sqrt(dx * dx + dy * dy);
    const float ux = dx / di, uy = dy / di;
    X(i) = ux - uxp;
    Y(i) = uy - uyp;
    T(i) = di;
    s += di;
    uxp = ux;
    uyp = uy;
  }
  X(n) = std::cos(slpn) - uxp;
  Y(n) = std::sin(slpn) - uyp;

  // Forward elimination of the tridiagonal system, then back substitution.
  const float sp = std::fabs(sigma) * static_cast<float>(n - 1) / s;
  // An interval adds diag to the equations of both its end points and couples them by spdiag; at
  // interior points the equations make the tangents from both sides agree. For a positive delta
  // diag exceeds spdiag, so the elimination needs no pivoting.
  Hyper h = hyper(sp, T(1));
  float diag1 = h.q * (h.delta * h.cosh - h.sinh);
  float spdiag = h.q * (h.sinh - h.delta);
  X(1) /= diag1;
  Y(1) /= diag1;
  T(1) = spdiag / diag1;
  for (int i = 2; i <= n - 1; ++i) {
    // T(i) still holds a chord here, while T(i - 1) is already an elimination factor; the
    // overwrite of T(i) has to stay after this call.
    h = hyper(sp, T(i));
    const float diag2 = h.q * (h.delta * h.cosh - h.sinh);
    const float g = 1.0f / (diag1 + diag2 - spdiag * T(i - 1));
    X(i) = g * (X(i) - spdiag * X(i - 1));
    Y(i) = g * (Y(i) - spdiag * Y(i - 1));
    spdiag = h.q * (h.sinh - h.delta);
    T(i) = g * spdiag;
    diag1 = diag2;
  }
  const float g = 1.0f / (diag1 - spdiag * T(n - 1));
  X(n) = g * (X(n) - spdiag * X(n - 1));
  Y(n) = g * (Y(n) - spdiag * Y(n - 1));
  // Runs downwards because point i needs the finished value of point i + 1. The results are the
  // second derivatives divided by the square of sp.
  for (int i = n - 1; i >= 1; --i) {
    X(i) -= T(i) * X(i + 1);
    Y(i) -= T(i) * Y(i + 1);
  }
  return 0;
}

void eval_tension_spline(float t, float& x, float& y, int n, std::span<const float> xs,
                         std::span<const float> ys, std::span<const float> xp,
                         std::span<const float> yp, float length, float sigma, int want_slope,
                         float& slope, SplineCursor& cursor) {
  using namespace tension_spline_detail;  // NOLINT(google-build-using-namespace)
  if (n < 1) return;
  // A t of 0 or more restarts at the first interval; a negative t resumes from the cursor. The
  // search moves only forward, so in a resumed series |t| must not decrease.
  if (t >= 0.0f) {
    cursor.interval = 2;
    cursor.length_before = 0.0f;
    x = xs[0];
    y = ys[0];
    if (t == 0.0f && (want_slope == 0 || n < 2 || length <= 0.0f)) return;
  }
  if (n < 2 || length <= 0.0f) {
    x = xs[0];
    y = ys[0];
    return;
  }
  // At t = 0 the point is the first one; its tangent is the derivative at the interval's start.
  // In double precision: under a low tension the terms of the interval cancel to a small
  // fraction of themselves.
  const double target = std::fabs(static_cast<double>(t)) * length;
  int i = cursor.interval < 2 ? 2 : cursor.interval;
  double before = cursor.length_before;
  double h = 0.0;
  for (;; ++i) {
    if (i > n) {
      x = xs[static_cast<std::size_t>(n - 1)];
      y = ys[static_cast<std::size_t>(n - 1)];
      cursor.interval = n;
      return;
    }
    const auto p = static_cast<std::size_t>(i - 2), q = static_cast<std::size_t>(i - 1);
    h = std::hypot(static_cast<double>(xs[q]) - xs[p], static_cast<double>(ys[q]) - ys[p]);
    // A target exactly on a point belongs to the interval ending there. Chords 3 and 4 with t =
    // 0.5 give target 3.5, i = 3, d1 = 0.5 and d2 = 3.5.
    if (target <= before + h) break;
    before += h;
  }
  cursor.interval = i;
  cursor.length_before = before;
  const double d1 = target - before, d2 = h - d1;
  // Must match the scaling in the set-up: n = 3, sigma = 1 and length 4 give 0.5. A sigma of 0
  // would make sh 0 and the quotients below undefined.
  const double sp = static_cast<double>(n - 1) * std::fabs(static_cast<double>(sigma)) / length;
  const auto a = static_cast<std::size_t>(i - 1), b = static_cast<std::size_t>(i - 2);
  const double sh = std::sinh(sp * h), s1 = std::sinh(sp * d1), s2 = std::sinh(sp * d2);
  const double xa = xs[a], xb = xs[b], ya = ys[a], yb = ys[b];
  const double xpa = xp[a], xpb = xp[b], ypa = yp[a], ypb = yp[b];
  // At d1 = h this reduces to point a, the interval's end, and at d1 = 0 to point b, its start, so
  // the curve meets the given points whatever xp and yp hold.
  x = static_cast<float>(((xa - xpa) * d1 + (xb - xpb) * d2) / h + (xpa * s1 + xpb * s2) / sh);
  y = static_cast<float>(((ya - ypa) * d1 + (yb - ypb) * d2) / h + (ypa * s1 + ypb * s2) / sh);
  if (want_slope != 0) {
    const double c1 = std::cosh(sp * d1), c2 = std::cosh(sp * d2);
    // These are derivatives by d1; d2 shrinks as d1 grows, hence the minus before the terms of b.
    const double dx = ((xa - xpa) - (xb - xpb)) / h + sp * (xpa * c1 - xpb * c2) / sh;
    const double dy = ((ya - ypa) - (yb - ypb)) / h + sp * (ypa * c1 - ypb * c2) / sh;
    slope = static_cast<float>(atan2_safe_dbl(dy, dx));
  }
}

}  // namespace quelm::model
