#include "model/templates/magnets/magnet_vac_layout.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace quelm::model {

namespace magnet_vac_detail {
namespace {

constexpr int kVacMaxNodes = 499;    // nodes of one chain
constexpr double kVacTiny = 1e-6;    // a piece shorter than this is no piece
constexpr double kVacSnap = 1e-9;    // points closer than this are one point
constexpr double kVacLensAngle = 0.05;  // angle of the off-axis markers, fraction of alpha

int nint(double v) { return static_cast<int>(std::lround(v)); }
int cap(int n) { return std::clamp(n, 0, kVacMaxNodes); }
double root(double v) { return std::sqrt(std::max(0.0, v)); }

// The count of a segment of length l at spacing h scaled by f: at least 3 nodes; 0 (no chain)
// for a segment of no length.
int seg_count(double l, double f, double h) {
  return l > kVacTiny ? std::max(3, nint(f * l / h) + 1) : 0;
}

// Twice the signed area of the polygon.
double poly_area2(const std::vector<TplPoint>& v) {
  double a = 0.0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const TplPoint& p = v[i];
    const TplPoint& q = v[(i + 1) % v.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

TplPoint mean_of(const std::vector<TplPoint>& v) {
  TplPoint m;
  const double n = static_cast<double>(v.size());
  for (const TplPoint& p : v) {
    m.x += p.x / n;
    m.y += p.y / n;
  }
  return m;
}

// The point of the circle of radius r about (c, 0) on the ray phi (outer intersection).
TplPoint on_circle_ray(double c, double r, double phi) {
  const double s = std::sin(phi);
  return tpl_polar(c * std::cos(phi) + root(r * r - c * c * s * s), phi);
}

struct VacChains {
  std::vector<TplChain>& out;

  void line(TplPoint a, TplPoint b, int n) {
    if (n > 0) out.push_back(tpl_chain(TplChainKind::line, a, b, cap(std::max(n, 2))));
  }
  void line_dist(TplPoint a, TplPoint b, double dist) {
    TplChain c = tpl_chain(TplChainKind::line_dist, a, b, 0);
    c.dist = dist;
    out.push_back(c);
  }
  void polar_line(TplPoint a, TplPoint b, int n) {
    if (n > 0) out.push_back(tpl_chain(TplChainKind::polar, a, b, cap(std::max(n, 2))));
  }
  void half_ends(TplPoint a, TplPoint b, int n) {
    if (n > 0) out.push_back(tpl_chain(TplChainKind::half_ends, a, b, cap(std::max(n, 2))));
  }
  // Arc about the origin, laid from the smaller to the larger angle.
  void arc0(TplPoint a, TplPoint b, int n) {
    if (n <= 0) return;
    if (tpl_angle(a) > tpl_angle(b)) std::swap(a, b);
    out.push_back(tpl_chain(TplChainKind::arc_origin, a, b, cap(std::max(n, 2))));
  }
  // Arc of radius r about (c, 0), laid counter-clockwise about its centre.
  void arc(TplPoint a, TplPoint b, double c, double r, int n) {
    if (n <= 0) return;
    if (std::atan2(a.y, a.x - c) > std::atan2(b.y, b.x - c)) std::swap(a, b);
    TplChain ch = tpl_chain(TplChainKind::arc, a, b, cap(std::max(n, 2)));
    ch.centre = {c, 0.0};
    ch.radius = r;
    out.push_back(ch);
  }
};

// The chains of the upper half, laid again with every y negated.
void mirror_into(const std::vector<TplChain>& upper, std::vector<TplChain>& out) {
  for (TplChain c : upper) {
    c.a = tpl_flip(c.a);
    c.b = tpl_flip(c.b);
    c.centre = tpl_flip(c.centre);
    // Arcs keep their counter-clockwise sense: the mirrored ends change places.
    if (c.kind == TplChainKind::arc_origin || c.kind == TplChainKind::arc) std::swap(c.a, c.b);
    out.push_back(c);
  }
}

// Key points of the rotor pole (heights positive).
void rotor_points(const MagnetVacDims& d, MagnetVacLayout& l) {
  auto& p = l.p;
  const double ra = d.ra, alpha = d.alpha;
  const double hm = d.hm;
  const double hm5 = std::max(d.hm5, hm);  // the flank corners lie no higher than the axis
  const double c = hm;
  // An outer surface wider than the air-gap circle would cut into the band: at most RA.
  const double ra1 = d.ra1 < 1e-8 ? ra : std::min(d.ra1, ra);
  double ra2 = ra - c;
  if (d.ra2 >= 1e-8) ra2 = std::min(ra - c, d.ra2);
  const double k = ra - hm5, c1 = ra - ra1;
  double q = ra - c - ra2;
  // The half width at the flank: a chord in mm, or for a per-cent width the height of the
  // outer surface on the ray at that fraction of the half pole pitch.
  double y3 = d.percent ? on_circle_ray(c1, ra1, d.width * alpha).y : 0.5 * d.width;
  if (std::atan2(y3, k) > alpha) y3 = k * std::tan(alpha);
  if (y3 > ra1) {
    y3 = 0.9 * ra1;
    if (ra < std::hypot(k, y3)) y3 = root(ra1 * ra1 - (k - c1) * (k - c1));
  }
  p[2] = {c1 + root(ra1 * ra1 - y3 * y3), y3};
  if (p[2].x < k) {
    p[2] = {k, root(ra1 * ra1 - (k - c1) * (k - c1))};
    y3 = p[2].y;
  }
  p[3] = {k, y3};
  double y4 = root(ra2 * ra2 - (k - q) * (k - q));
  if (y4 > y3) {
    // The back corner no higher than the flank foot; the back circle about the same centre
    // passes through it.
    y4 = y3;
    ra2 = std::hypot(k - q, y3);
  }
  p[4] = {k, y4};
  if (c >= hm5) {
    q = 0.0;
    p[3] = p[4] = {root(ra2 * ra2 - p[2].y * p[2].y), p[2].y};
  }
  l.q = q;
  l.ra2 = ra2;
  l.c1 = c1;
  l.ra1 = ra1;
  p[1] = {ra, 0.0};
}

// Key points of the stator pole: the magnet between the bore RA and the back circle of radius
// RA + |HM5| about the origin, its flanks parallel to the pole axis at the half width, the top
// corner kept within the pole.
void stator_points(const MagnetVacDims& d, MagnetVacLayout& l) {
  auto& p = l.p;
  const double ra = d.ra, k = d.ra - d.hm5;  // hm5 < 0
  double y = d.percent ? ra * std::sin(d.width * d.alpha) : 0.5 * d.width;
  y = std::min(y, ra * std::sin(d.alpha));
  p[1] = {ra, 0.0};
  p[2] = {root(ra * ra - y * y), y};
  p[3] = p[4] = {root(k * k - y * y), y};
  l.q = 0.0;
  l.ra2 = k;
  l.c1 = 0.0;
  l.ra1 = ra;
}

}  // namespace
}  // namespace magnet_vac_detail

double magnet_vac_node_distance(float par11) {
  if (par11 < 0.2f) return 1.0;
  return std::max(0.5, static_cast<double>(par11));
}

MagnetVacSettle magnet_vac_settle(const TplPar& par, int poles, bool band_free) {
  MagnetVacSettle s;
  MagnetVacDims& d = s.dims;
  auto mm = [&par](std::size_t i) { return static_cast<double>(par.at(i)) * 0.001; };
  if (par[8] / 100.0f > 1.15f) {
    s.refusal = " Length of Magnet too large ";
    return s;
  }
  d.ra = mm(0);
  d.ri = mm(1);
  if (d.ra < 1e-6 && d.ri < 1e-6) {
    s.refusal = " Radius not defined ";
    return s;
  }
  // Below four poles the pole is too wide for a magnet with flanks parallel to its axis.
  if (poles < 4) {
    s.refusal = " Number of poles should be 4 or more ";
    return s;
  }
  d.hm5 = std::fabs(mm(2));
  d.hm = std::fabs(mm(4));
  if (d.hm5 <= 1e-6) {
    s.refusal = " Magnet height HM5 not defined ";
    return s;
  }
  if (d.hm <= 1e-6) {
    s.refusal = " Magnet height HM not defined ";
    return s;
  }
  if (par[3] == 0.0f) {
    s.refusal = " Magnet width is zero ";
    return s;
  }
  d.poles = poles;
  d.alpha = kPiDouble / poles;
  d.stator = d.ri > d.ra;
  d.percent = par[3] > 0.0f;
  if (d.percent) {
    d.width = par[3] / 100.0;
    if (d.width > 1.0 || d.width < 0.0) d.width = 1.0;
  } else {
    d.width = std::fabs(mm(3));
    const double chord = 2.0 * d.ra * std::sin(d.alpha);
    if (d.width > chord) d.width = chord;
  }
  d.nd = magnet_vac_node_distance(par[10]);
  d.ra1 = mm(5);
  d.ra2 = mm(6);
  d.hb = std::fabs(mm(12));
  d.bw = std::fabs(mm(13));
  d.delta = std::fabs(mm(14));
  d.rsh = std::max(0.0, mm(11));
  d.bridges = d.hb > 0.0 && d.bw > 0.0 && !d.stator;
  // The bridges' yoke strip ends the pole: no sleeve under it.
  d.sleeve = d.rsh < 0.98 * d.ri && d.ra > d.ri && !d.bridges;
  d.band = band_free && d.delta > 1e-6;
  if (d.stator) {
    d.hm5 = -d.hm5;
    d.delta = -d.delta;
    d.ra1 = -d.ra1;
    d.hb = -d.hb;
    d.ra2 = -d.ra2;
    d.hm = -d.hm;
  } else if (d.ri >= d.ra - d.hm5) {
    d.ri = d.ra - d.hm5;
  }
  return s;
}

MagnetVacLayout magnet_vac_layout(const MagnetVacDims& d) {
  using namespace magnet_vac_detail;
  MagnetVacLayout l;
  auto& p = l.p;
  const double alpha = d.alpha, ra = d.ra, ri = d.ri;
  const TplPoint edge{std::cos(alpha), std::sin(alpha)};
  auto on_edge = [&edge](double r) { return TplPoint{r * edge.x, r * edge.y}; };

  if (d.stator) {
    stator_points(d, l);
  } else {
    rotor_points(d, l);
  }
  const double x5 = l.q + l.ra2;
  p[5] = p[20] = {x5, 0.0};
  const double r4 = tpl_radius(p[4]);
  p[21] = std::fabs(l.q) < 1e-6 ? p[20] : TplPoint{r4, 0.0};
  p[13] = on_edge(r4);
  l.beta = tpl_angle(p[2]);
  l.width_par = d.percent ? static_cast<float>(100.0 * l.beta / alpha)
                          : static_cast<float>(-2000.0 * p[2].y);
  p[14] = on_edge(tpl_radius(p[2]));
  if (l.beta > alpha) p[2] = p[14];
  if (p[14].x < p[13].x && p[2].x == p[3].x) {
    p[13] = p[14];
    p[3] = p[2];
  }
  if (d.band) {
    p[16] = {ra + d.delta / 2.0, 0.0};
    p[17] = {ra + d.delta, 0.0};
    p[18] = on_edge(ra + d.delta);
    p[19] = on_edge(ra + d.delta / 2.0);
  } else {
    p[16] = p[17] = {tpl_radius(p[2]), 0.0};
    p[18] = p[19] = p[14];
  }
  if (tpl_distance(p[3], p[13]) < kVacSnap) p[3] = p[13];
  if (tpl_distance(p[2], p[14]) < kVacSnap) p[2] = p[14];
  p[10] = {ri + d.hb, 0.0};
  p[11] = {ri, 0.0};
  p[12] = on_edge(ri);
  if (d.bridges) {
    const double rb = ri + d.hb;
    p[6] = {p[21].x - d.hb, 0.0};
    p[7] = {p[6].x, d.bw / 2.0};
    p[9] = tpl_polar(rb, alpha - std::asin(std::min(1.0, d.bw / rb)));
    p[8] = {p[9].x + d.hb * edge.x, p[9].y + d.hb * edge.y};
    // The hole needs its top above its bottom and its outer corner below the iron surface.
    if (p[6].x - p[10].x < 10.0 * kVacTiny || tpl_radius(p[8]) >= r4 ||
        tpl_radius(p[7]) >= r4 || d.bw / 2.0 >= p[9].y) {
      l.refusal = " Bridges do not fit into the pole ";
      return l;
    }
  } else {
    // Without bridges the iron reaches the yoke circle: a bridge height alone moves nothing.
    p[10] = p[11];
    p[6] = p[10];
    p[8] = p[9] = p[5];
  }
  // The iron needs room between the magnet and the yoke circle.
  const double iron_gap = d.stator ? ri - std::max(tpl_radius(p[21]), r4)
                                   : std::min(tpl_radius(p[21]), r4) - ri;
  if (std::fabs(ri) > 0.0 && iron_gap < kVacTiny) {
    l.refusal = " No iron left under the magnet ";
    return l;
  }
  l.chord = 2.0 * std::fabs(p[2].y);
  l.lens = std::fabs(x5) > std::fabs(p[21].x) + kVacTiny;
  l.flank_at_edge = std::fabs(p[3].y) > kVacTiny && tpl_angle(p[3]) >= tpl_angle(p[13]) - kVacSnap;

  // Node distances and counts.
  const double ndf = std::pow(d.nd, 0.6);
  l.h_ag = std::fabs(ra) * d.step;
  l.h_fe = 5.1 * l.h_ag * ndf;
  const double h_ag = l.h_ag, h_fe = l.h_fe;
  const double l14 = tpl_distance(p[14], p[2]), l22 = tpl_distance(p[13], p[3]);
  int n1 = seg_count(l.beta * ra, 0.8, h_ag);
  const int n2 = seg_count(tpl_distance(p[2], p[3]), 1.5, h_fe);
  const int n3 = seg_count(tpl_distance(p[3], p[4]), 1.8, h_fe);
  int n4 = seg_count(tpl_distance(p[4], p[5]), 1.0, h_fe);
  int n14 = seg_count(l14, 1.0, h_fe);
  int np = l22 > kVacTiny ? std::max(4, nint(0.8 * l22 / (ndf * h_ag)) + 1) : 0;
  const int nl = d.band ? std::max(2, nint(tpl_distance(p[14], p[19]) / (1.5 * h_ag)) + 1) : 0;
  if (n14 > 0 && d.nd < 2.0) {
    // The outer surface and the pocket top together carry the air-gap step.
    n1 = d.n_half + 3 - n14;
    if (0.8 * ra * d.step > l14 / (n14 - 1) || nl > 3) n1 = d.n_half + 4 - n14;
    n1 = std::max(n1, 3);
  }
  if (n14 <= 2 && l14 > 0.0) n14 = 2;
  const double a = d.stator ? tpl_distance(p[13], p[3]) : tpl_distance(p[13], p[4]);
  if (a > 0.0) {
    const double r = l14 / a;
    if (r > 0.65 && r < 1.45) {
      np = n14;
    } else {
      n14 = np;
    }
    if (n14 <= 2) np = 3;
  }
  if (n1 - n4 <= 5) n4 = n1;
  const double edge_dist = 1.5 * h_ag * ndf;

  // The upper half.
  std::vector<TplChain> upper;
  VacChains up{upper};
  up.arc0(p[2], p[14], n14);
  up.arc0(p[4], p[13], np);
  up.arc(p[1], p[2], l.c1, l.ra1, n1);
  up.arc(p[5], p[4], l.q, l.ra2, n4);
  up.line(p[3], p[4], tpl_distance(p[3], p[4]) > kVacTiny ? n3 : 0);
  if (l.lens) up.arc0(p[21], p[4], n4);
  if (d.bridges) {
    up.arc0(p[6], p[7], seg_count(tpl_distance(p[6], p[7]), 1.0, h_fe));
    up.line(p[7], p[8], seg_count(tpl_distance(p[7], p[8]), 1.0, h_fe));
    up.line(p[8], p[9], seg_count(tpl_distance(p[8], p[9]), 1.0, h_fe));
    up.arc0(p[10], p[9], seg_count(tpl_distance(p[9], p[10]), 1.0, h_fe));
  }
  // The pole edge from the iron surface to the top of the pocket; a flank that reaches the
  // edge splits it at its foot.
  if (l.flank_at_edge) {
    if (tpl_distance(p[13], p[3]) > kVacTiny) up.line_dist(p[13], p[3], edge_dist);
    if (tpl_distance(p[3], p[14]) > kVacTiny) up.line(p[3], p[14], std::max(n2, 3));
  } else if (tpl_distance(p[13], p[14]) > kVacTiny) {
    up.line_dist(p[13], p[14], edge_dist);
  }
  // The flank, unless it lies on the pole edge itself.
  const bool flank_on_edge = l.flank_at_edge && std::fabs(tpl_angle(p[2]) - alpha) < kVacSnap;
  if (!flank_on_edge && tpl_distance(p[2], p[3]) > kVacTiny) up.line(p[2], p[3], n2);

  // The yoke side: the pole edge down to the yoke circle and the yoke arc's count.
  const double ria = std::fabs(ri) * alpha;
  const double l12 = tpl_distance(p[13], p[12]);
  int nri = 0;
  if (2.5 * std::fabs(d.hm5) >= std::fabs(ra - ri) && !d.bridges) {
    const int m = 2 * (n1 + np - 2);
    nri = m + 1 < 2 ? 3 : m + 1;
    const double dd = 3.0 * alpha * std::fabs(x5) / (m < 2 ? 2 : m);
    int n = nint(l12 / dd) + 1;
    if (n < 3) n = 4;
    if (l12 > kVacTiny) up.line(p[13], p[12], n);
  } else {
    const int k = nint(ria / h_fe);
    nri = ria > 1e-6 ? std::max(3, k + 1) : 0;
    double s = k + 1 < 3 ? ria / 2.0 : ria / std::max(1, k);
    if (nri == 0) s = h_fe;
    if (l12 > kVacTiny) up.polar_line(p[13], p[12], std::max(3, nint(0.8 * l12 / s) + 1));
  }
  // The sleeve's sides.
  const TplPoint s_up = on_edge(d.rsh);
  const int ns = nint(0.25 * (ri - d.rsh) / (ndf * h_ag)) + 1;
  if (d.sleeve) up.half_ends(p[12], s_up, std::max(ns, 2));
  // The band's sides.
  if (d.band) {
    up.line_dist(p[14], p[19], 2.5 * h_ag);
    up.line_dist(p[19], p[18], 1.2 * h_ag);
  }

  // Upper half, lower half, the chains on the axis and across it.
  VacChains all{l.chains};
  l.chains = upper;
  mirror_into(upper, l.chains);
  if (l.lens) all.polar_line(p[20], p[21], seg_count(tpl_distance(p[20], p[21]), 1.0, h_fe));
  if (d.bridges) {
    all.line(p[21], p[6], seg_count(tpl_distance(p[21], p[6]), 1.0, h_fe));
    all.line(p[10], p[11], seg_count(tpl_distance(p[10], p[11]), 1.0, h_fe));
    const int nb = std::max(3, nint(0.5 * ria / h_fe) + 1);
    all.arc0(tpl_flip(p[12]), p[11], nb);
    all.arc0(p[11], p[12], nb);
    l.yoke_intervals = 2 * nb - 2;
  } else if (ri > 1e-6) {
    all.arc0(tpl_flip(p[12]), p[12], nri);
    l.yoke_intervals = nri - 1;
  }
  if (d.sleeve) {
    const int na = std::max(3, nint(2.0 * d.rsh * alpha / h_fe) + 1);
    if (d.rsh > 0.0) {
      all.arc0(tpl_flip(s_up), s_up, na);
      l.yoke_intervals = na - 1;
    } else {
      l.yoke_intervals = 0;
    }
  }
  if (d.band) {
    all.arc0(tpl_flip(p[19]), p[19], 2 * d.n_half + 1);
    all.arc0(tpl_flip(p[18]), p[18], 2 * d.n_half + 1);
  }

  // Regions, in mesh order.
  auto add = [&l](TplPoint ref, MagnetVacRole role) { l.regions.push_back({ref, role}); };
  if (d.sleeve) add({(d.rsh + ri) / 2.0, 0.0}, MagnetVacRole::sleeve);
  l.magnet_ref = {(p[1].x + p[5].x) / 2.0, 0.0};
  add(l.magnet_ref, MagnetVacRole::magnet);
  std::vector<TplPoint> pocket{p[2], p[3]};
  if (!l.flank_at_edge) pocket.push_back(p[4]);
  if (!l.flank_at_edge) pocket.push_back(p[13]);
  pocket.push_back(p[14]);
  if (std::fabs(poly_area2(pocket)) > 1e-12 && tpl_distance(p[2], p[3]) > 1e-8) {
    // The corners of the pocket's outer part (above the flank); its foot under the flank
    // would pull the point into the magnet.
    const TplPoint m = l.flank_at_edge ? mean_of({p[2], p[3], p[14]})
                                       : mean_of({p[2], p[3], p[13], p[14]});
    const TplPoint at = tpl_polar(tpl_radius(m), 0.99 * tpl_angle(m));
    add(at, MagnetVacRole::pocket);
    add(tpl_flip(at), MagnetVacRole::pocket);
  }
  if (d.bridges) {
    const double r = (p[6].x + p[21].x) / 2.0;
    l.iron_ref = tpl_polar(r, kVacLensAngle * alpha);
    add(l.iron_ref, MagnetVacRole::iron);
    add(tpl_polar(r, -kVacLensAngle * alpha), MagnetVacRole::iron);
    add(tpl_polar((p[6].x + p[10].x) / 2.0, -kVacLensAngle * alpha), MagnetVacRole::hole);
  } else {
    l.iron_ref = {(p[10].x + p[21].x) / 2.0, 0.0};
    add(l.iron_ref, MagnetVacRole::iron);
  }
  if (l.lens) {
    const double r = (p[20].x + p[21].x) / 2.0;
    add(tpl_polar(r, -kVacLensAngle * alpha), MagnetVacRole::lens);
    add(tpl_polar(r, kVacLensAngle * alpha), MagnetVacRole::lens);
  }
  if (d.band) {
    add(tpl_polar(ra + d.delta / 4.0, alpha / 2.0), MagnetVacRole::band);
    add({ra + 3.0 * d.delta / 4.0, 0.0}, MagnetVacRole::band);
  }
  if (l.flank_at_edge && std::fabs(poly_area2({p[3], p[4], p[13]})) > 1e-12) {
    const TplPoint t{0.3333 * (p[3].x + p[4].x + p[13].x), 0.3333 * (p[3].y + p[4].y + p[13].y)};
    add(t, MagnetVacRole::triangle);
    add(tpl_flip(t), MagnetVacRole::triangle);
  }

  // Corners: yoke side and air-gap side at -alpha, then at +alpha.
  const double inner = d.sleeve ? d.rsh : ri;
  const double gap = d.band ? ra + d.delta : tpl_radius(p[2]);
  l.corners = {tpl_flip(on_edge(inner)), tpl_flip(on_edge(gap)), on_edge(gap), on_edge(inner)};
  return l;
}

}  // namespace quelm::model
