#include "model/templates/magnets/magnet_n_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/numbers.h"

namespace quelm::model {

namespace magnet_n_layout_detail {

// A fit is judged with this relative slack, so that a width corrected to fill the pole exactly
// is not refused by the rounding of its angle.
constexpr double kMaNFitSlack = 1e-9;

double mm(std::span<const float> par, int i) {
  return static_cast<double>(par[static_cast<std::size_t>(i - 1)]) * 0.001;
}

int nint_d(double v) { return static_cast<int>(std::lround(v)); }

constexpr auto polar = tpl_polar;  // the frame's helper under this layout's short name

double radius_of(TplPoint p) { return std::hypot(p.x, p.y); }

TplPoint centroid(TplPoint a, TplPoint b, TplPoint c) {
  return {(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0};
}

// The point of the straight side from `inner` to `outer` at radius r (the radius grows along the
// side, as the side runs away from the foot of the perpendicular from the centre).
TplPoint side_point_at(TplPoint inner, TplPoint outer, double r) {
  double lo = 0.0, hi = 1.0;
  for (int it = 0; it < 80; ++it) {
    const double t = 0.5 * (lo + hi);
    const TplPoint p{inner.x + t * (outer.x - inner.x), inner.y + t * (outer.y - inner.y)};
    (radius_of(p) < r ? lo : hi) = t;
  }
  const double t = 0.5 * (lo + hi);
  return {inner.x + t * (outer.x - inner.x), inner.y + t * (outer.y - inner.y)};
}

// The mesh point of the air pocket between the first magnet's side (from `inner` at radius r1
// to `outer` at radius r2) and the pole side at the angle `side`: half-way between the two radii,
// half-way in angle between the magnet side and the pole side.
TplPoint pole_pocket_point(TplPoint inner, TplPoint outer, double side) {
  const double r = 0.5 * (radius_of(inner) + radius_of(outer));
  const TplPoint p = side_point_at(inner, outer, r);
  return polar(r, side + 0.5 * std::remainder(std::atan2(p.y, p.x) - side, kTwoPiDouble));
}

// Chains of one part in the order they are laid.
struct MaNChains {
  std::vector<TplChain>& out;
  void line(TplPoint a, TplPoint b, int n) const {
    out.push_back(tpl_chain(TplChainKind::line, a, b, n));
  }
  void line_dist(TplPoint a, TplPoint b, double dist) const {
    TplChain c = tpl_chain(TplChainKind::line_dist, a, b, 0);
    c.dist = dist;
    out.push_back(c);
  }
  void half_first(TplPoint a, TplPoint b, int n) const {
    out.push_back(tpl_chain(TplChainKind::polar, a, b, n));
  }
  // An arc about the origin at radius r from angle a1 to a2 (counter-clockwise); left out when
  // it has no extent.
  void arc(double r, double a1, double a2, int n, double tol) const {
    if (r * (a2 - a1) <= tol || n < 1) return;
    out.push_back(tpl_chain(TplChainKind::arc_origin, polar(r, a1), polar(r, a2), n));
  }
};

}  // namespace magnet_n_layout_detail

MaNDims magnet_n_dims(std::span<const float> par, int poles, int generated, float theta0_deg) {
  using magnet_n_layout_detail::mm;
  MaNDims d;
  d.ra = mm(par, 1) / 2.0;
  d.hms = mm(par, 2);
  d.bms = mm(par, 3);
  d.rs = mm(par, 4) / 2.0;
  d.ns = static_cast<int>(par[4]);
  d.hmr = mm(par, 7);
  d.bmr = mm(par, 8);
  d.rr = mm(par, 9) / 2.0;
  d.ri = mm(par, 10) / 2.0;
  d.nr = static_cast<int>(par[10]);
  d.rh = std::min(mm(par, 12) / 2.0, d.ri);
  d.k = std::max(0.6, static_cast<double>(par[12]));
  d.ag = std::abs(mm(par, 14));
  d.poles = poles;
  d.generated = std::min(generated, poles);
  d.theta0 = kPiDouble * theta0_deg / 180.0;
  d.tau = poles > 0 ? kTwoPiDouble / poles : 0.0;
  d.ib = std::sqrt(std::max(0.0, d.rr * d.rr - d.bmr * d.bmr / 4.0)) - d.hmr;
  d.rref = std::max(d.rr - d.hmr, d.rs);
  d.tol = 1e-5 * d.rref;
  return d;
}

std::string magnet_n_refusal(const MaNDims& d) {
  if (d.rr <= 0.0 && d.rs <= 0.0) return kMaNNoDiameter;
  if (d.poles <= 0 || d.generated <= 0) return kMaNNoPoles;
  if (d.ns <= 0 && d.nr <= 0) return kMaNNoMagnets;
  if (d.ns > 0 && 1.3 * (d.rs + d.hms) > d.ra) return kMaNDasTooSmall;
  if (d.nr > 0 && (d.rr <= d.tol || d.hmr <= d.tol || d.bmr <= d.tol)) return kMaNRotorMagnets;
  if (d.ns > 0 && (d.rs <= d.tol || d.hms <= d.tol || d.bms <= d.tol)) return kMaNStatorMagnets;
  return {};
}

std::vector<std::string> magnet_n_fit(MaNDims& d) {
  using magnet_n_layout_detail::kMaNFitSlack;
  std::vector<std::string> said;
  const double limit = d.tau * (1.0 + kMaNFitSlack);
  if (d.nr > 0) {
    const double alpha_b = std::atan2(d.bmr / 2.0, d.ib);
    // As many magnets as fit side by side at their bases.
    if (2.0 * alpha_b * d.nr > limit) d.nr = static_cast<int>(std::floor(limit / (2.0 * alpha_b)));
    if (d.nr == 0) {
      // One magnet whose base corners lie on the pole sides and whose outer corners on the
      // air-gap circle.
      const double c = std::cos(d.tau / 2.0), s = std::sin(d.tau / 2.0);
      const double base = -d.hmr * c + std::sqrt(d.rr * d.rr - d.hmr * d.hmr * s * s);
      d.bmr = 2.0 * base * s;
      d.ib = base * c;
      d.nr = 1;
      said.emplace_back(kMaNBmrCorrected);
    }
  }
  if (d.ns > 0) {
    const double alpha_f = std::atan2(d.bms / 2.0, d.rs);
    // The stator magnets touch at their fronts, where they are widest in angle.
    if (2.0 * alpha_f * d.ns > limit) d.ns = static_cast<int>(std::floor(limit / (2.0 * alpha_f)));
    if (d.ns == 0) {
      d.bms = 2.0 * d.rs * std::tan(d.tau / 2.0);
      d.ns = 1;
      said.emplace_back(kMaNBmsCorrected);
    }
  }
  return said;
}

std::string magnet_n_room(const MaNDims& d) {
  if (d.nr > 0 && d.ib <= d.ri + d.tol) return kMaNDirTooLarge;
  if (d.ns > 0) {
    const double rb = d.rs + d.hms;
    const double br = std::hypot(rb, d.bms / 2.0);
    if (!(br < d.ra - d.tol)) return kMaNDasMagnets;
  }
  return {};
}

int magnet_n_count(double len, double h, int least, double tol) {
  if (!(len > tol) || h <= 0.0) return 0;
  return std::max(least, magnet_n_layout_detail::nint_d(len / h) + 1);
}

MaNSpacing magnet_n_spacing(const MaNDims& d, double step) {
  MaNSpacing s;
  s.step = step;
  s.dg = step * d.rref;
  s.da = 2.5 * s.dg;
  s.di = 3.0 * s.dg * d.k;
  return s;
}

double magnet_n_divided_step(double tau, double step) {
  int m = 4 * magnet_n_layout_detail::nint_d(tau / (4.0 * step));
  if (m >= 801) m = 798;
  m = std::max(4, m);
  return tau / m;
}

MaNPart magnet_n_rotor(const MaNDims& d, const MaNSpacing& s) {
  using namespace magnet_n_layout_detail;
  MaNPart p;
  p.rotor = true;
  const MaNChains lay{p.chains};
  const double b2 = d.bmr / 2.0, ib = d.ib, ro = ib + d.hmr;
  const double alpha_b = std::atan2(b2, ib), alpha_o = std::atan2(b2, ro);
  const double zo = std::hypot(ro, b2), zb = std::hypot(ib, b2);
  const double delta = 2.0 * alpha_b;
  const double beta_o = (d.nr - 1) * delta / 2.0 + alpha_o;
  const double beta_i = (d.nr - 1) * delta / 2.0 + alpha_b;
  const double t0 = d.theta0, t1 = d.theta0 + d.tau, axis = d.theta0 + d.tau / 2.0;
  const double l12 = 2.0 * zo * std::sin((d.tau / 2.0 - beta_o) / 2.0);
  const int c0 = magnet_n_count(b2, s.dg, 2, d.tol);
  const int c1 = magnet_n_count(d.hmr, 1.5 * s.dg, 2, d.tol);
  const int c12 = magnet_n_count(l12, s.dg, 2, d.tol);
  const int c13 = std::max(5, c1);
  const int c14 = magnet_n_count(zb - d.ri, s.di, 3, d.tol);
  const double k06 = std::pow(d.k, 0.6);
  const int cf = nint_d(d.ri * d.tau / (s.da * k06)) + 1;
  const bool shaft = d.rh > d.tol && d.rh < d.ri - d.tol;
  const int ch = std::max(2, nint_d(d.rh * d.tau / (s.da * k06)) + 1);

  // The magnets, each closed by its faces and sides, and the wedge between neighbours.
  std::vector<TplPoint> magnets, wedges;
  double phi = axis - (d.nr - 1) * delta / 2.0;
  for (int j = 0; j < d.nr; ++j, phi += delta) {
    const TplPoint oc = polar(ro, phi), bc = polar(ib, phi);
    const TplPoint o_lo = polar(zo, phi - alpha_o), o_hi = polar(zo, phi + alpha_o);
    const TplPoint b_lo = polar(zb, phi - alpha_b), b_hi = polar(zb, phi + alpha_b);
    lay.line(oc, o_lo, c0);
    lay.line(oc, o_hi, c0);
    lay.line(b_lo, bc, c0);
    lay.line(bc, b_hi, c0);
    lay.line(b_lo, o_lo, c1);
    lay.line(b_hi, o_hi, c1);
    magnets.push_back(polar(ib + d.hmr / 2.0, phi));
    if (j > 0) {
      const TplPoint prev_hi = polar(zo, phi - delta + alpha_o);
      lay.line_dist(prev_hi, o_lo, s.dg);
      wedges.push_back(centroid(b_lo, prev_hi, o_lo));
    }
  }
  // The pole sides, the inner arc and the shaft ring.
  for (double side : {t1, t0}) lay.half_first(polar(zo, side), polar(zb, side), c13);
  for (double side : {t1, t0}) lay.line(polar(zb, side), polar(d.ri, side), c14);
  if (d.ri > d.tol) lay.arc(d.ri, t0, t1, cf, 0.0);
  if (shaft) {
    lay.arc(d.rh, t0, t1, ch, 0.0);
    lay.line_dist(polar(d.ri, t0), polar(d.rh, t0), s.di);
    lay.line_dist(polar(d.ri, t1), polar(d.rh, t1), s.di);
  }
  // The pockets against the pole sides.
  if (c12 > 1) {
    lay.arc(zo, t0, axis - beta_o, c12, d.tol);
    lay.arc(zo, axis + beta_o, t1, c12, d.tol);
  }
  lay.arc(zb, t0, axis - beta_i, std::max(2, c12), d.tol);
  lay.arc(zb, axis + beta_i, t1, std::max(2, c12), d.tol);

  for (const TplPoint& m : magnets) p.areas.push_back({MaNRegion::magnet, m});
  for (const TplPoint& w : wedges) p.areas.push_back({MaNRegion::pocket, w});
  if (shaft) p.areas.push_back({MaNRegion::shaft, polar((d.rh + d.ri) / 2.0, axis)});
  const double first = axis - (d.nr - 1) * delta / 2.0;
  const TplPoint b_first = polar(zb, first - alpha_b), o_first = polar(zo, first - alpha_o);
  const TplPoint lo_pocket = pole_pocket_point(b_first, o_first, t0);
  p.areas.push_back({MaNRegion::pocket, lo_pocket});
  p.areas.push_back({MaNRegion::pocket, polar(radius_of(lo_pocket),
                                              2.0 * axis - std::atan2(lo_pocket.y, lo_pocket.x))});
  p.areas.push_back({MaNRegion::yoke, polar((ib + d.ri) / 2.0, axis)});

  const double r_in = shaft ? d.rh : d.ri;
  p.corners = {polar(r_in, t0), polar(zo, t0), polar(zo, t1), polar(r_in, t1)};
  p.r_far = r_in;
  p.r_gap = zo;
  // Each flat magnet top is a chord of the circle zo over 2 alpha_o, each edge between two
  // magnets one over delta - 2 alpha_o.
  const auto segment = [zo](double angle) { return 0.5 * zo * zo * (angle - std::sin(angle)); };
  p.open_area = d.nr * segment(2.0 * alpha_o) + (d.nr - 1) * segment(delta - 2.0 * alpha_o);
  p.far_arc_nodes = shaft ? ch : cf;
  p.last_magnet = magnets.back();
  return p;
}

MaNPart magnet_n_stator(const MaNDims& d, const MaNSpacing& s) {
  using namespace magnet_n_layout_detail;
  MaNPart p;
  p.rotor = false;
  const MaNChains lay{p.chains};
  const double b2 = d.bms / 2.0, rs = d.rs, rb = d.rs + d.hms;
  const double alpha_f = std::atan2(b2, rs), alpha_k = std::atan2(b2, rb);
  const double fr = std::hypot(rs, b2), br = std::hypot(rb, b2);
  const double delta = 2.0 * alpha_f;
  const double beta_o = (d.ns - 1) * delta / 2.0 + alpha_f;
  const double beta_i = (d.ns - 1) * delta / 2.0 + alpha_k;
  const double t0 = d.theta0, t1 = d.theta0 + d.tau, axis = d.theta0 + d.tau / 2.0;
  const double l12 = 2.0 * fr * std::sin(std::max(0.0, d.tau / 2.0 - beta_o) / 2.0);
  const int c0 = magnet_n_count(b2, s.dg, 2, d.tol);
  const int c1 = magnet_n_count(d.hms, 1.5 * s.dg, 2, d.tol);
  const int c12 = magnet_n_count(l12, s.dg, 2, d.tol);
  const int c14 = magnet_n_count(d.ra - br, s.di, 3, d.tol);
  const int cf = nint_d(d.ra * d.tau / (s.da * d.k)) + 1;

  std::vector<TplPoint> magnets, wedges;
  double phi = axis - (d.ns - 1) * delta / 2.0;
  for (int j = 0; j < d.ns; ++j, phi += delta) {
    const TplPoint kc = polar(rb, phi), fc = polar(rs, phi);
    const TplPoint k_lo = polar(br, phi - alpha_k), k_hi = polar(br, phi + alpha_k);
    const TplPoint f_lo = polar(fr, phi - alpha_f), f_hi = polar(fr, phi + alpha_f);
    lay.line(kc, k_lo, c0);
    lay.line(kc, k_hi, c0);
    lay.line(f_lo, fc, c0);
    lay.line(fc, f_hi, c0);
    lay.line(f_lo, k_lo, c1);
    lay.line(f_hi, k_hi, c1);
    magnets.push_back(polar(rs + d.hms / 2.0, phi));
    if (j > 0) {
      const TplPoint prev_hi = polar(br, phi - delta + alpha_k);
      lay.line_dist(prev_hi, k_lo, s.dg);
      wedges.push_back(centroid(f_lo, prev_hi, k_lo));
    }
  }
  for (double side : {t1, t0}) lay.half_first(polar(fr, side), polar(br, side), c1);
  for (double side : {t1, t0}) lay.line(polar(br, side), polar(d.ra, side), c14);
  lay.arc(d.ra, t0, t1, cf, 0.0);
  if (c12 > 1) {
    lay.arc(fr, t0, axis - beta_o, c12, d.tol);
    lay.arc(fr, axis + beta_o, t1, c12, d.tol);
  }
  lay.arc(br, t0, axis - beta_i, std::max(2, c12), d.tol);
  lay.arc(br, axis + beta_i, t1, std::max(2, c12), d.tol);

  for (const TplPoint& m : magnets) p.areas.push_back({MaNRegion::magnet, m});
  for (const TplPoint& w : wedges) p.areas.push_back({MaNRegion::pocket, w});
  const double first = axis - (d.ns - 1) * delta / 2.0;
  const TplPoint f_first = polar(fr, first - alpha_f), k_first = polar(br, first - alpha_k);
  const TplPoint lo_pocket = pole_pocket_point(f_first, k_first, t0);
  p.areas.push_back({MaNRegion::pocket, lo_pocket});
  p.areas.push_back({MaNRegion::pocket, polar(radius_of(lo_pocket),
                                              2.0 * axis - std::atan2(lo_pocket.y, lo_pocket.x))});
  p.areas.push_back({MaNRegion::yoke, polar((br + d.ra) / 2.0, axis)});

  p.corners = {polar(fr, t0), polar(d.ra, t0), polar(d.ra, t1), polar(fr, t1)};
  p.r_far = d.ra;
  p.r_gap = fr;
  p.far_arc_nodes = cf;
  p.last_magnet = magnets.back();
  return p;
}

}  // namespace quelm::model
