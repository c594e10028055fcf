#include "model/templates/pole_surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quelm::model {

namespace pole_surface_detail {

constexpr double kHalfPi = std::numbers::pi / 2.0;

void push_xy(PoleSurface& s, double x, double y) {
  s.r.push_back(std::hypot(x, y));
  s.phi.push_back(std::atan2(y, x));
}

}  // namespace pole_surface_detail

PoleSurface pole_surface_arc(double r2, double rai, double hp, double step, double half_w) {
  using pole_surface_detail::kHalfPi;
  PoleSurface s;
  if (!(r2 > 0.0) || !(rai > 0.0) || rai > r2 || !(step > 0.0) || !(hp > 0.0) || half_w < 0.0)
    return s;
  const double mx = std::sin(hp) * (r2 - rai);
  const double my = std::cos(hp) * (r2 - rai);
  // The arc turns about M by at most a quarter turn; below that x never reaches half_w.
  if (mx - rai * std::cos(hp) > half_w) return s;
  const double da = r2 * step / rai;
  if (kHalfPi / da > kMaxPoleSurfacePoints) return s;
  s.r.push_back(r2);
  s.phi.push_back(kHalfPi - hp);
  for (int k = 1;; ++k) {
    const double a = k * da;
    const double x = mx + rai * std::sin(hp - std::min(a, kHalfPi));
    const double y = my + rai * std::cos(hp - std::min(a, kHalfPi));
    if (x <= half_w || std::atan2(y, x) >= kHalfPi || a >= kHalfPi) break;
    pole_surface_detail::push_xy(s, x, y);
  }
  // The last point laid gives way to the end of the surface; P1 itself always stays.
  if (s.r.size() > 1) {
    s.r.pop_back();
    s.phi.pop_back();
  }
  // The end lies on the arc at x = half_w (upper half: the arc turns less than a quarter).
  const double dx = half_w - mx;
  s.x2 = half_w;
  s.y2 = my + std::sqrt(std::max(0.0, rai * rai - dx * dx));
  pole_surface_detail::push_xy(s, s.x2, s.y2);
  s.ok = true;
  return s;
}

PoleSurface pole_surface_inverse_cos(double r2, double g, double hp, double step, double r_end) {
  using pole_surface_detail::kHalfPi;
  PoleSurface s;
  if (!(r2 > 0.0) || !(g > 0.0) || !(step > 0.0) || !(hp > 0.0) || !(r_end < r2) ||
      !(r_end > 0.0))
    return s;
  const double chord_max = 1.02 * g / 2.0;
  const double phi0 = kHalfPi - hp;
  // Radius of the surface at the angular distance d; at and beyond the pole edge (the cosine
  // reaching 0) the surface has fallen below any end radius.
  auto radius_at = [&](double d) {
    const double c = std::cos(std::numbers::pi * d / (2.0 * hp));
    return c > 1e-12 ? r2 + g - g / c : r_end - 1.0;
  };
  s.r.push_back(r2);
  s.phi.push_back(phi0);
  double d = 0.0;
  double r_prev = r2;
  double phi_prev = phi0;
  while (true) {
    if (static_cast<int>(s.r.size()) >= kMaxPoleSurfacePoints) return PoleSurface{};
    double inc = step;
    double dn = d + inc;
    double rn = radius_at(dn);
    // Shrink the increment until the chord is short enough (points beyond the end radius count
    // at the end radius, where they are put).
    for (;;) {
      const double rc = std::max(rn, r_end);
      const double phin = phi0 + dn;
      const double chord = std::sqrt(r_prev * r_prev + rc * rc -
                                     2.0 * r_prev * rc * std::cos(phin - phi_prev));
      if (chord <= chord_max || inc < 1e-12) break;
      inc *= 0.999;
      dn = d + inc;
      rn = radius_at(dn);
    }
    d = dn;
    const double phin = phi0 + d;
    if (rn <= r_end || phin >= kHalfPi) {
      const double f = std::min(phin, kHalfPi);
      s.r.push_back(r_end);
      s.phi.push_back(f);
      s.x2 = r_end * std::cos(f);
      s.y2 = r_end * std::sin(f);
      s.ok = true;
      return s;
    }
    s.r.push_back(rn);
    s.phi.push_back(phin);
    r_prev = rn;
    phi_prev = phin;
  }
}

}  // namespace quelm::model
