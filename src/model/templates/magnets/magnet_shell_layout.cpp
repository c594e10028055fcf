#include "model/templates/magnets/magnet_shell_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/numbers.h"

namespace quelm::model {

namespace magnet_shell_layout {
namespace {

constexpr double kShellTiny = 1e-10;
// The air region reaches 2.5 times the housing radius.
constexpr double kShellOuterFactor = 2.5;

int nint_shell(double v) { return static_cast<int>(std::lround(v)); }
double mm_shell(const TplPar& par, int i) {
  return static_cast<double>(par.at(static_cast<std::size_t>(i - 1))) * 0.001;
}
double len_shell(TplPoint a, TplPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }
double abs_shell(TplPoint p) { return std::hypot(p.x, p.y); }
// The angle of p from the pole axis (+y), positive towards +x.
double axis_angle(TplPoint p) { return std::atan2(p.x, p.y); }
TplPoint on_ray(double r, double angle) { return {r * std::sin(angle), r * std::cos(angle)}; }
TplPoint mirrored(TplPoint p) { return {-p.x, p.y}; }

// The standard count: one node per air-gap distance, at least 2; 0 for a piece of no length.
int standard_count(double length, double dn) {
  if (length <= kShellTiny) return 0;
  return std::max(2, nint_shell(length / dn) + 1);
}
// The count of the pieces in magnet and housing: 1.5 nodes per magnet distance, 3 when that
// gives fewer than 2.
int coarse_count(double length, double dm) {
  if (length <= kShellTiny) return 0;
  const int n = nint_shell(1.5 * length / dm) + 1;
  return n < 2 ? 3 : n;
}

TplChain points_chain(std::vector<TplPoint> points) {
  TplChain c;
  c.kind = TplChainKind::points;
  c.a = points.front();
  c.b = points.back();
  c.nodes = static_cast<int>(points.size());
  c.points = std::move(points);
  return c;
}

// n points on the circle about `centre` from the angle a0 to a1, the radius going linearly from
// r0 to r1; the ends are taken exactly as given.
std::vector<TplPoint> arc_points(TplPoint centre, double a0, double a1, double r0, double r1,
                                 int n, TplPoint first, TplPoint last) {
  std::vector<TplPoint> pts;
  for (int k = 0; k < n; ++k) {
    const double f = static_cast<double>(k) / (n - 1);
    const double a = a0 + f * (a1 - a0), r = r0 + f * (r1 - r0);
    pts.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
  }
  pts.front() = first;
  pts.back() = last;
  return pts;
}

// The nodes of the magnet back from P5 to P6: each in the direction of the point of the back
// circle at the angle stepped evenly about its centre, the radius stepped evenly from |P5| to
// |P6|.
std::vector<TplPoint> back_points(const ShellPoints& s, int n) {
  const TplPoint c = s.back_centre, p5 = s.p[5], p6 = s.p[6];
  const double a5 = std::atan2(p5.y - c.y, p5.x - c.x), a6 = std::atan2(p6.y - c.y, p6.x - c.x);
  const double r5 = abs_shell(p5), r6 = abs_shell(p6);
  std::vector<TplPoint> pts;
  for (int k = 0; k < n; ++k) {
    const double f = static_cast<double>(k) / (n - 1);
    const double a = a5 + f * (a6 - a5);
    const TplPoint q{c.x + s.back_radius * std::cos(a), c.y + s.back_radius * std::sin(a)};
    const double dir = std::atan2(q.y, q.x), r = r5 + f * (r6 - r5);
    pts.push_back({r * std::cos(dir), r * std::sin(dir)});
  }
  pts.front() = p5;
  pts.back() = p6;
  return pts;
}

// The circle of the magnet top: through P6 and the apex, its centre (0, -q) on the pole axis;
// the angles of P6 and of the apex about it.
struct TopArc {
  TplPoint centre;
  double radius = 0.0, a6 = 0.0, a7 = 0.0;
};
bool top_is_line(const ShellPoints& s) { return std::fabs(s.p[6].y - s.p[7].y) < 1e-9; }
TopArc top_arc(const ShellPoints& s) {
  const TplPoint p6 = s.p[6];
  const double apex = s.p[7].y;
  const double q = (apex * apex - p6.x * p6.x - p6.y * p6.y) / (2.0 * (p6.y - apex));
  TopArc t;
  t.centre = {0.0, -q};
  t.radius = std::hypot(p6.x, p6.y + q);
  t.a6 = std::atan2(p6.y + q, p6.x);
  t.a7 = std::atan2(apex + q, 0.0);
  return t;
}

}  // namespace
}  // namespace magnet_shell_layout

ShellDimsResult shell_dims(const TplPar& par) {
  using namespace magnet_shell_layout;
  ShellDimsResult res;
  ShellDims& d = res.dims;
  d.rp = mm_shell(par, 10);
  if (d.rp <= kShellTiny) {
    res.refusal = kShellNoHousing;
    return res;
  }
  d.r1 = std::min(mm_shell(par, 1), d.rp);
  d.b = 0.5 * std::fabs(mm_shell(par, 7));
  if (d.r1 <= kShellTiny || d.b <= kShellTiny) {
    res.refusal = kShellNoMagnet;
    return res;
  }
  d.d = mm_shell(par, 13);
  if (d.d <= kShellTiny || d.rp + d.d >= kShellOuterFactor * d.rp) {
    res.refusal = kShellNoYoke;
    return res;
  }
  if (d.b >= d.rp) {
    res.refusal = kShellTooWide;
    return res;
  }
  d.r2 = mm_shell(par, 2);
  d.r4 = std::max(0.0, mm_shell(par, 3));
  d.e1 = mm_shell(par, 4);
  d.r3 = std::max(0.0, mm_shell(par, 5));
  d.h1 = mm_shell(par, 8);
  d.h2 = mm_shell(par, 9);
  d.rel_length = par[5] > 0.0f ? par[5] / 100.0 : 1.0;
  const int ori = nint_shell(par[13]);
  d.orientation = ori >= 1 && ori <= 3 ? ori : 2;

  double h = d.r1 + d.h2;
  double u = std::fabs(kPiDouble * par[10] / 360.0);
  bool h1_rule = true;
  if (u > kShellTiny) {
    // The outer arc through the apex (0, h) that meets the housing at the angle u seen from its
    // centre on the pole axis.
    if (d.h2 <= kShellTiny) {
      res.refusal = kShellNoHeight;
      return res;
    }
    const double disc = 0.25 * h * h - (h * h - d.rp * d.rp) / (2.0 - 2.0 * std::cos(u));
    if (disc < 0.0) {
      res.refusal = kShellNoArc;
      return res;
    }
    d.r2 = 0.5 * h + std::sqrt(disc);
    d.e = d.r2 - h;
  } else if (d.r2 > kShellTiny && d.r2 - h > kShellTiny) {
    d.e = d.r2 - h;
    const double c = (d.e * d.e + d.r2 * d.r2 - d.rp * d.rp) / (2.0 * d.e * d.r2);
    // Below -1 the arc stays inside the housing; above 1 the apex lies outside it and the
    // magnet reaches the housing on the pole axis.
    if (c < -1.0) {
      res.refusal = kShellNoArc;
      return res;
    }
    u = std::acos(std::min(c, 1.0));
    if (u <= kShellTiny) h1_rule = false;
  } else {
    // The magnet fills the space up to the housing.
    d.r2 = d.rp;
    d.r4 = d.rp;
    d.h2 = d.rp - d.r1;
    d.e = 0.0;
    u = 0.0;
    h = d.rp;
    h1_rule = false;
  }
  if (h1_rule && d.h1 < kShellTiny && u > kShellTiny) {
    if (d.rp >= d.b / std::sin(u)) {
      d.h1 = d.rp - d.b / std::tan(u);
    } else {
      d.h1 = d.rp - std::sqrt(d.rp * d.rp - d.b * d.b);
    }
  }
  d.u = u;
  d.h = h;
  d.u_used = std::min(u, std::asin(d.b / d.rp));
  d.apex = h > d.rp ? d.rp : h;
  return res;
}

ShellPoints shell_points(const ShellDims& d, double pitch) {
  using namespace magnet_shell_layout;
  ShellPoints s;
  auto& p = s.p;
  const double half = pitch / 2.0;
  const bool chord = d.h1 > kShellTiny;
  const double yc = d.rp - d.h1;
  s.chord = chord ? yc : 0.0;
  if (chord && yc >= d.r1) {
    s.refusal = kShellChordHigh;
    return s;
  }
  // The back circle: R4 about C4, or the housing circle.
  if (d.r4 > kShellTiny) {
    s.back_centre = {-d.e1 * std::sin(d.u_used), d.e1 * std::cos(d.u_used) - d.e};
    s.back_radius = d.r4;
  } else {
    s.back_centre = {0.0, 0.0};
    s.back_radius = d.rp;
  }
  const TplPoint c4 = s.back_centre;
  const double r4 = s.back_radius;
  // The side x = b up to the back circle; where it does not meet the circle above the chord, the
  // side moves inwards to where the circle crosses the chord.
  double xs = d.b;
  double y5 = -1.0;
  double foot = chord ? yc : (xs < d.r1 ? std::sqrt(d.r1 * d.r1 - xs * xs) : -1.0);
  if (std::fabs(xs - c4.x) < r4) y5 = c4.y + std::sqrt(r4 * r4 - (xs - c4.x) * (xs - c4.x));
  if (foot < 0.0) {
    s.refusal = kShellTooWide;
    return s;
  }
  if (y5 <= foot) {
    const double dy = yc - c4.y;
    const double xc = chord && std::fabs(dy) < r4 ? c4.x + std::sqrt(r4 * r4 - dy * dy) : -1.0;
    if (xc <= kShellTiny || xc >= xs) {
      s.refusal = kShellNoBack;
      return s;
    }
    xs = xc;
    y5 = yc;
  }
  p[5] = {xs, y5};
  if (abs_shell(p[5]) > d.rp) p[5].y = std::sqrt(d.rp * d.rp - xs * xs);

  // The rounding between the inner arc and the chord.
  p[0] = {0.0, d.r1};
  const double ys = xs < d.r1 ? std::sqrt(d.r1 * d.r1 - xs * xs) : 0.0;
  if (chord) {
    const double yr = yc + d.r3;
    const double xr = std::sqrt((d.r1 + d.r3) * (d.r1 + d.r3) - yr * yr);
    s.rounding_centre = {xr, yr};
    const TplPoint t{d.r1 * xr / (d.r1 + d.r3), d.r1 * yr / (d.r1 + d.r3)};
    if (xs < t.x) {
      // The side starts on the circle R1: no rounding, and the inner arc ends at the side.
      p[1] = p[2] = p[3] = {xs, ys};
      p[4] = {xs, std::max(yc, ys)};
    } else if (xs < xr) {
      p[1] = p[2] = t;
      p[3] = p[4] = {xs, yc};
    } else {
      p[1] = p[2] = t;
      p[3] = {xr, yc};
      p[4] = {xs, yc};
    }
  } else {
    p[1] = p[2] = p[3] = p[4] = {xs, ys};
    s.rounding_centre = p[3];
  }
  // The side may shrink to nothing (the back starts on the chord), not turn downwards.
  if (p[5].y < p[4].y - kShellTiny) {
    s.refusal = kShellNoBack;
    return s;
  }
  // The end of the outer arc on the housing circle, and the apex.
  const double x6 = d.r2 * std::sin(d.u_used);
  if (x6 >= d.rp) {
    s.refusal = kShellNoArc;
    return s;
  }
  p[6] = {x6, std::sqrt(d.rp * d.rp - x6 * x6)};
  const bool p5_on_housing = abs_shell(p[5]) >= d.rp * (1.0 - 1e-3);
  if (p[6].x > p[5].x) {
    // The outer arc would end beyond the side: it ends where the side meets the housing.
    if (!p5_on_housing) {
      s.refusal = kShellNoBack;
      return s;
    }
    p[6] = p[5];
  }
  p[7] = {0.0, d.apex};
  s.back_on_housing = p5_on_housing;
  s.pocket_above = d.rp > 1.0015 * d.apex;

  const double beta = axis_angle(p[5]), gamma = axis_angle(p[6]);
  // Everything of the magnet stays inside its half pitch, with room for the gap beside it.
  if (std::max({beta, axis_angle(p[3]), axis_angle(p[4])}) >= 0.98 * half) {
    s.refusal = kShellTooWide;
    return s;
  }
  p[9] = p[10] = on_ray(d.rp, beta);
  p[11] = on_ray(d.rp, half);
  p[12] = on_ray(d.rp + d.d, half);
  p[13] = on_ray(d.rp + d.d, beta);
  p[15] = on_ray(d.rp + d.d, gamma);
  p[16] = {0.0, d.rp + d.d};
  p[18] = on_ray(kShellOuterFactor * d.rp, half);
  p[19] = {0.0, kShellOuterFactor * d.rp};
  p[20] = on_ray(d.r1, half);
  return s;
}

ShellCounts shell_counts(const ShellDims& d, const ShellPoints& s, double pitch, double dn,
                         double dm) {
  using namespace magnet_shell_layout;
  const auto& p = s.p;
  const double half = pitch / 2.0;
  ShellCounts n;
  n.inner_arc = standard_count(d.r1 * axis_angle(p[1]), dn);
  // The rounding: radius times the angle it turns about its centre.
  const TplPoint c = s.rounding_centre;
  const double a2 = std::atan2(p[2].y - c.y, p[2].x - c.x);
  const double a3 = std::atan2(p[3].y - c.y, p[3].x - c.x);
  const double rr = 0.5 * (len_shell(c, p[2]) + len_shell(c, p[3]));
  n.rounding = len_shell(p[2], p[3]) > kShellTiny ? standard_count(rr * std::fabs(a3 - a2), dn) : 0;
  if (n.rounding > 0 && n.rounding <= 2) n.rounding += 1;
  n.chord = standard_count(len_shell(p[3], p[4]), dn);
  n.side = standard_count(len_shell(p[4], p[5]), dn);
  if (n.side > 0 && n.side <= 2) n.side += 2;
  // The back: the length along the back circle.
  const TplPoint c4 = s.back_centre;
  const double a5 = std::atan2(p[5].y - c4.y, p[5].x - c4.x);
  const double a6 = std::atan2(p[6].y - c4.y, p[6].x - c4.x);
  n.back = len_shell(p[5], p[6]) > kShellTiny ? coarse_count(s.back_radius * std::fabs(a6 - a5), dm)
                                              : 0;
  if (n.back > 0 && n.back <= 2) n.back += 2;
  // The top: along its circle about (0, -q).
  double top = len_shell(p[6], p[7]);
  if (top > kShellTiny && !top_is_line(s)) {
    const TopArc t = top_arc(s);
    top = t.radius * std::fabs(t.a7 - t.a6);
  }
  n.top = coarse_count(top, dm);
  // A back or top much shorter than the air-gap node distance keeps only its ends: nodes
  // crowded on it would make slivers that a turned copy can fold over.
  if (n.back > 0 && len_shell(p[5], p[6]) < 0.5 * dn) n.back = 2;
  if (n.top > 0 && top < 0.5 * dn) n.top = 2;
  if (!s.back_on_housing) {
    n.housing_piece = len_shell(p[10], p[6]) > 0.5 * dm ? n.back : 2;
  }
  n.housing_arc = coarse_count(d.rp * (half - axis_angle(p[10])), dm);
  if (n.housing_arc > 0 && n.housing_arc <= 3) n.housing_arc += 2;
  n.housing_ray = coarse_count(d.d, dm);
  if (n.housing_ray > 0 && n.housing_ray <= 2) n.housing_ray += 1;
  {
    const int k = nint_shell((abs_shell(p[18]) - abs_shell(p[12])) / (2.0 * dm)) + 1;
    n.outer_ray = k < 2 ? 3 : k;
  }
  // The outer housing arc in the three pieces of the inner one; a piece whose inner partner is
  // not built takes its own count.
  const double ro = d.rp + d.d;
  const double beta = axis_angle(p[10]), gamma = axis_angle(p[6]);
  auto piece = [&](int partner, double angle) {
    if (ro * angle <= kShellTiny) return 0;
    return partner >= 2 ? partner : coarse_count(ro * angle, dm);
  };
  n.outer_1 = piece(n.housing_arc, half - beta);
  n.outer_2 = piece(n.housing_piece > 0 ? n.housing_piece : n.top, beta - gamma);
  n.outer_3 = piece(n.top, gamma);
  n.boundary = std::max(2, n.outer_1 + n.outer_2 + n.outer_3 - 2);
  if (!s.back_on_housing) {
    n.separating = std::max(2, nint_shell(len_shell(p[4], p[10]) / (1.5 * dn)) + 1);
  }
  n.gap_side = standard_count(abs_shell(p[3]) * (half - axis_angle(p[3])), dn);
  n.gap_ray = std::max(2, nint_shell(0.65 * (d.rp - d.r1) / dn) + 1);
  return n;
}

ShellHalfPole shell_half_pole(const ShellDims& d, const ShellPoints& s, const ShellCounts& n,
                              bool with_nodes) {
  using namespace magnet_shell_layout;
  const auto& p = s.p;
  ShellHalfPole h;
  auto add = [&h](TplChainKind kind, TplPoint a, TplPoint b, int nodes) {
    if (nodes >= 2) h.chains.push_back(tpl_chain(kind, a, b, nodes));
  };
  // The magnet: inner arc, rounding, chord, side, back and top.
  add(TplChainKind::arc_origin, p[1], p[0], n.inner_arc);
  if (n.rounding >= 2) {
    const TplPoint c = s.rounding_centre;
    h.chains.push_back(points_chain(arc_points(
        c, std::atan2(p[2].y - c.y, p[2].x - c.x), std::atan2(p[3].y - c.y, p[3].x - c.x),
        len_shell(c, p[2]), len_shell(c, p[3]), n.rounding, p[2], p[3])));
  }
  add(TplChainKind::line, p[3], p[4], n.chord);
  add(TplChainKind::line, p[4], p[5], n.side);
  std::vector<TplPoint> back;
  if (n.back >= 2) {
    back = back_points(s, n.back);
    h.chains.push_back(points_chain(back));
  }
  if (n.top >= 2) {
    if (top_is_line(s)) {
      add(TplChainKind::line, p[6], p[7], n.top);
    } else {
      const TopArc t = top_arc(s);
      h.chains.push_back(points_chain(
          arc_points(t.centre, t.a6, t.a7, t.radius, t.radius, n.top, p[6], p[7])));
    }
  }
  // The housing next to the magnet.
  const TplPoint axis_rp{0.0, d.rp};
  if (s.pocket_above) add(TplChainKind::arc_origin, p[6], axis_rp, std::max(2, n.top));
  if (n.housing_piece > 2 && back.size() > 2) {
    std::vector<TplPoint> pts{p[6]};
    for (std::size_t k = back.size() - 2; k >= 1; --k) {
      const double a = std::atan2(back[k].y, back[k].x);
      pts.push_back({d.rp * std::cos(a), d.rp * std::sin(a)});
    }
    pts.push_back(p[10]);
    h.chains.push_back(points_chain(std::move(pts)));
  } else if (n.housing_piece > 0) {
    add(TplChainKind::arc_origin, p[10], p[6], 2);
  }
  add(TplChainKind::arc_origin, p[11], p[10], n.housing_arc);
  add(TplChainKind::line, p[11], p[12], n.housing_ray);
  add(TplChainKind::arc_origin, p[12], p[13], n.outer_1);
  add(TplChainKind::arc_origin, p[13], p[15], n.outer_2);
  add(TplChainKind::arc_origin, p[15], p[16], n.outer_3);
  if (with_nodes && !s.back_on_housing) add(TplChainKind::line, p[4], p[10], n.separating);
  add(TplChainKind::polar, p[12], p[18], n.outer_ray);
  add(TplChainKind::arc_origin, p[18], p[19], n.boundary);
  if (with_nodes) {
    add(TplChainKind::arc_origin, p[20], p[3], n.gap_side);
    add(TplChainKind::polar, p[20], p[11], n.gap_ray);
  }

  auto scaled = [](TplPoint a, TplPoint b, TplPoint c) {
    return TplPoint{0.333 * (a.x + b.x + c.x), 0.333 * (a.y + b.y + c.y)};
  };
  // The pocket beside the magnet at the mean of its corners P4, P5, P6 and P10 (the centroid
  // of P4, P5 and P10 lies on the separating line when the side has shrunk to nothing).
  if (!s.back_on_housing) {
    h.half_areas.push_back({ShellRegion::pocket, {0.25 * (p[4].x + p[5].x + p[6].x + p[10].x),
                                                  0.25 * (p[4].y + p[5].y + p[6].y + p[10].y)}});
  }
  h.half_areas.push_back({ShellRegion::gap, scaled(p[11], p[20], p[4])});
  h.magnet_ref = {0.0, 0.5 * (d.apex + d.r1)};
  h.axis_areas.push_back({ShellRegion::magnet, h.magnet_ref});
  h.axis_areas.push_back({ShellRegion::housing, {0.0, d.rp + 0.5 * d.d}});
  h.axis_areas.push_back(
      {ShellRegion::outer_air, {0.0, 0.5 * (kShellOuterFactor * d.rp + d.rp + d.d)}});
  if (s.pocket_above) {
    h.axis_areas.push_back({ShellRegion::pocket_above, {0.0, 0.5 * (d.apex + d.rp)}});
  }
  h.corners = {p[18], p[20], mirrored(p[20]), mirrored(p[18])};
  h.bcond_line = {p[18], mirrored(p[18])};
  return h;
}

std::vector<TplChain> shell_pole_chains(const std::vector<TplChain>& half) {
  using magnet_shell_layout::mirrored;
  std::vector<TplChain> pole;
  for (const TplChain& c : half) {
    pole.push_back(c);
    TplChain m = c;
    m.a = mirrored(c.a);
    m.b = mirrored(c.b);
    if (c.kind == TplChainKind::arc_origin) std::swap(m.a, m.b);
    for (TplPoint& q : m.points) q = mirrored(q);
    pole.push_back(std::move(m));
  }
  return pole;
}

double shell_density_factor(int answer, bool with_nodes) {
  return with_nodes && answer == 1 ? 0.5 : 1.0;
}

}  // namespace quelm::model
