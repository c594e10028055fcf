#include "model/templates/magnets/magnet_vac_layout.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace quelm::model {

namespace magnet_vac_detail {
namespace {

constexpr int kVacMaxNodes = 499;       // nodes of one chain
constexpr double kVacTiny = 1e-6;       // a piece shorter than this is no piece
constexpr double kVacSnap = 1e-9;       // points closer than this are one point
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
  p[kVacTopCorner] = {c1 + root(ra1 * ra1 - y3 * y3), y3};
  if (p[kVacTopCorner].x < k) {
    p[kVacTopCorner] = {k, root(ra1 * ra1 - (k - c1) * (k - c1))};
    y3 = p[kVacTopCorner].y;
  }
  p[kVacFlankFoot] = {k, y3};
  double y4 = root(ra2 * ra2 - (k - q) * (k - q));
  if (y4 > y3) {
    // The back corner no higher than the flank foot; the back circle about the same centre
    // passes through it.
    y4 = y3;
    ra2 = std::hypot(k - q, y3);
  }
  p[kVacBackCorner] = {k, y4};
  if (c >= hm5) {
    q = 0.0;
    p[kVacFlankFoot] = p[kVacBackCorner] = {
        root(ra2 * ra2 - p[kVacTopCorner].y * p[kVacTopCorner].y), p[kVacTopCorner].y};
  }
  l.q = q;
  l.ra2 = ra2;
  l.c1 = c1;
  l.ra1 = ra1;
  p[kVacAxisTop] = {ra, 0.0};
}

// Key points of the stator pole: the magnet between the bore RA and the back circle of radius
// RA + |HM5| about the origin, its flanks parallel to the pole axis at the half width, the top
// corner kept within the pole.
void stator_points(const MagnetVacDims& d, MagnetVacLayout& l) {
  auto& p = l.p;
  const double ra = d.ra, k = d.ra - d.hm5;  // hm5 < 0
  double y = d.percent ? ra * std::sin(d.width * d.alpha) : 0.5 * d.width;
  y = std::min(y, ra * std::sin(d.alpha));
  p[kVacAxisTop] = {ra, 0.0};
  p[kVacTopCorner] = {root(ra * ra - y * y), y};
  p[kVacFlankFoot] = p[kVacBackCorner] = {root(k * k - y * y), y};
  l.q = 0.0;
  l.ra2 = k;
  l.c1 = 0.0;
  l.ra1 = ra;
}

// The pole edge: the ray at alpha.
struct PoleEdge {
  TplPoint dir;
  TplPoint at(double r) const { return TplPoint{r * dir.x, r * dir.y}; }
};

// The points on the axis and the edge that follow from the magnet's corners: the back, the
// lens, the edge points, the band and the yoke circle. Returns the back corner's radius.
double place_edge_points(const MagnetVacDims& d, const PoleEdge& edge, MagnetVacLayout& l) {
  auto& p = l.p;
  const double alpha = d.alpha, ra = d.ra, ri = d.ri;
  const double x5 = l.q + l.ra2;
  p[kVacBackAxis] = p[kVacLensTop] = {x5, 0.0};
  const double r4 = tpl_radius(p[kVacBackCorner]);
  p[kVacLensFoot] = std::fabs(l.q) < 1e-6 ? p[kVacLensTop] : TplPoint{r4, 0.0};
  p[kVacEdgeBack] = edge.at(r4);
  l.beta = tpl_angle(p[kVacTopCorner]);
  l.width_par = d.percent ? static_cast<float>(100.0 * l.beta / alpha)
                          : static_cast<float>(-2000.0 * p[kVacTopCorner].y);
  p[kVacEdgeTop] = edge.at(tpl_radius(p[kVacTopCorner]));
  if (l.beta > alpha) p[kVacTopCorner] = p[kVacEdgeTop];
  if (p[kVacEdgeTop].x < p[kVacEdgeBack].x && p[kVacTopCorner].x == p[kVacFlankFoot].x) {
    p[kVacEdgeBack] = p[kVacEdgeTop];
    p[kVacFlankFoot] = p[kVacTopCorner];
  }
  if (d.band) {
    p[kVacBandMidAxis] = {ra + d.delta / 2.0, 0.0};
    p[kVacBandOuterAxis] = {ra + d.delta, 0.0};
    p[kVacBandOuterEdge] = edge.at(ra + d.delta);
    p[kVacBandMidEdge] = edge.at(ra + d.delta / 2.0);
  } else {
    p[kVacBandMidAxis] = p[kVacBandOuterAxis] = {tpl_radius(p[kVacTopCorner]), 0.0};
    p[kVacBandOuterEdge] = p[kVacBandMidEdge] = p[kVacEdgeTop];
  }
  if (tpl_distance(p[kVacFlankFoot], p[kVacEdgeBack]) < kVacSnap)
    p[kVacFlankFoot] = p[kVacEdgeBack];
  if (tpl_distance(p[kVacTopCorner], p[kVacEdgeTop]) < kVacSnap) p[kVacTopCorner] = p[kVacEdgeTop];
  p[kVacHoleBottom] = {ri + d.hb, 0.0};
  p[kVacYokeAxis] = {ri, 0.0};
  p[kVacYokeEdge] = edge.at(ri);
  return r4;
}

// The flux-barrier hole between the bridges, or without bridges the iron down to the yoke
// circle. Empty, or why the hole does not fit.
const char* place_hole_points(const MagnetVacDims& d, const PoleEdge& edge, double r4,
                              MagnetVacLayout& l) {
  auto& p = l.p;
  if (d.bridges) {
    const double rb = d.ri + d.hb;
    p[kVacHoleTop] = {p[kVacLensFoot].x - d.hb, 0.0};
    p[kVacHoleTopSide] = {p[kVacHoleTop].x, d.bw / 2.0};
    p[kVacHoleInnerEdge] = tpl_polar(rb, d.alpha - std::asin(std::min(1.0, d.bw / rb)));
    p[kVacHoleOuterEdge] = {p[kVacHoleInnerEdge].x + d.hb * edge.dir.x,
                            p[kVacHoleInnerEdge].y + d.hb * edge.dir.y};
    // The hole needs its top above its bottom and its outer corner below the iron surface.
    if (p[kVacHoleTop].x - p[kVacHoleBottom].x < 10.0 * kVacTiny ||
        tpl_radius(p[kVacHoleOuterEdge]) >= r4 || tpl_radius(p[kVacHoleTopSide]) >= r4 ||
        d.bw / 2.0 >= p[kVacHoleInnerEdge].y)
      return " Bridges do not fit into the pole ";
  } else {
    // Without bridges the iron reaches the yoke circle: a bridge height alone moves nothing.
    p[kVacHoleBottom] = p[kVacYokeAxis];
    p[kVacHoleTop] = p[kVacHoleBottom];
    p[kVacHoleOuterEdge] = p[kVacHoleInnerEdge] = p[kVacBackAxis];
  }
  return "";
}

// The node counts of the pocket, the magnet and the pole edge.
struct VacCounts {
  double ndf = 0.0;        // the relative node distance's share in the counts
  double edge_dist = 0.0;  // node distance along the pole edge
  int n1 = 0;              // outer surface
  int n2 = 0;              // flank
  int n3 = 0;              // flank foot to back corner
  int n4 = 0;              // back
  int n14 = 0;             // pocket top on the edge's circle
  int np = 0;              // pocket bottom from the back corner to the edge
};

// Node distances along the air gap and in iron (5.1 air-gap distances: the iron's field varies
// slowly) and the counts, opposite sides of the pocket alike.
constexpr double kIronDistance = 5.1;
constexpr double kNodeDistanceExponent = 0.6;  // how strongly ND coarsens the mesh
// The counts' densities on the node distance they use: the outer surface a little coarser than
// the air-gap step (the band beside it carries the step), the flank and its foot finer than the
// iron (the field turns round the magnet's corners there), the back and the hole as the iron.
constexpr double kSurfaceDensity = 0.8;
constexpr double kFlankDensity = 1.5;
constexpr double kFootDensity = 1.8;
constexpr double kIronDensity = 1.0;
constexpr double kPocketBottomDensity = 0.8;
constexpr int kMinPocketBottomNodes = 4;
// Pocket top and bottom whose lengths lie within these ratios share their count.
constexpr double kSameLengthLow = 0.65, kSameLengthHigh = 1.45;
// The band's side and the pole edge: a node every 1.5 air-gap distances.
constexpr double kSideSpread = 1.5;
// Up to this relative node distance the outer surface shares the air-gap step with the pocket.
constexpr double kSharedStepUpToNd = 2.0;

VacCounts node_counts(const MagnetVacDims& d, MagnetVacLayout& l) {
  const auto& p = l.p;
  const double ra = d.ra;
  VacCounts n;
  const double ndf = std::pow(d.nd, kNodeDistanceExponent);
  n.ndf = ndf;
  l.h_ag = std::fabs(ra) * d.step;
  l.h_fe = kIronDistance * l.h_ag * ndf;
  const double h_ag = l.h_ag, h_fe = l.h_fe;
  const double l14 = tpl_distance(p[kVacEdgeTop], p[kVacTopCorner]);
  const double l22 = tpl_distance(p[kVacEdgeBack], p[kVacFlankFoot]);
  n.n1 = seg_count(l.beta * ra, kSurfaceDensity, h_ag);
  n.n2 = seg_count(tpl_distance(p[kVacTopCorner], p[kVacFlankFoot]), kFlankDensity, h_fe);
  n.n3 = seg_count(tpl_distance(p[kVacFlankFoot], p[kVacBackCorner]), kFootDensity, h_fe);
  n.n4 = seg_count(tpl_distance(p[kVacBackCorner], p[kVacBackAxis]), kIronDensity, h_fe);
  n.n14 = seg_count(l14, kIronDensity, h_fe);
  n.np = l22 > kVacTiny
             ? std::max(kMinPocketBottomNodes, nint(kPocketBottomDensity * l22 / (ndf * h_ag)) + 1)
             : 0;
  const int nl = d.band ? std::max(2, nint(tpl_distance(p[kVacEdgeTop], p[kVacBandMidEdge]) /
                                           (kSideSpread * h_ag)) +
                                          1)
                        : 0;
  if (n.n14 > 0 && d.nd < kSharedStepUpToNd) {
    // The outer surface and the pocket top together carry the air-gap step.
    n.n1 = d.n_half + 3 - n.n14;
    if (kSurfaceDensity * ra * d.step > l14 / (n.n14 - 1) || nl > 3) n.n1 = d.n_half + 4 - n.n14;
    n.n1 = std::max(n.n1, 3);
  }
  if (n.n14 <= 2 && l14 > 0.0) n.n14 = 2;
  const double a = d.stator ? tpl_distance(p[kVacEdgeBack], p[kVacFlankFoot])
                            : tpl_distance(p[kVacEdgeBack], p[kVacBackCorner]);
  if (a > 0.0) {
    // Pocket top and bottom of about one length share their count.
    const double r = l14 / a;
    if (r > kSameLengthLow && r < kSameLengthHigh) {
      n.np = n.n14;
    } else {
      n.n14 = n.np;
    }
    if (n.n14 <= 2) n.np = 3;
  }
  if (n.n1 - n.n4 <= 5) n.n4 = n.n1;
  n.edge_dist = kSideSpread * h_ag * ndf;
  return n;
}

// The magnet, the lens, the hole and the pocket of the upper half.
void lay_magnet_and_pocket(const MagnetVacDims& d, const VacCounts& n, const MagnetVacLayout& l,
                           VacChains& up) {
  const auto& p = l.p;
  const double h_fe = l.h_fe;
  up.arc0(p[kVacTopCorner], p[kVacEdgeTop], n.n14);
  up.arc0(p[kVacBackCorner], p[kVacEdgeBack], n.np);
  up.arc(p[kVacAxisTop], p[kVacTopCorner], l.c1, l.ra1, n.n1);
  up.arc(p[kVacBackAxis], p[kVacBackCorner], l.q, l.ra2, n.n4);
  up.line(p[kVacFlankFoot], p[kVacBackCorner],
          tpl_distance(p[kVacFlankFoot], p[kVacBackCorner]) > kVacTiny ? n.n3 : 0);
  if (l.lens) up.arc0(p[kVacLensFoot], p[kVacBackCorner], n.n4);
  if (d.bridges) {
    auto count = [&](MagnetVacPoint i, MagnetVacPoint j) {
      return seg_count(tpl_distance(p[i], p[j]), kIronDensity, h_fe);
    };
    up.arc0(p[kVacHoleTop], p[kVacHoleTopSide], count(kVacHoleTop, kVacHoleTopSide));
    up.line(p[kVacHoleTopSide], p[kVacHoleOuterEdge], count(kVacHoleTopSide, kVacHoleOuterEdge));
    up.line(p[kVacHoleOuterEdge], p[kVacHoleInnerEdge],
            count(kVacHoleOuterEdge, kVacHoleInnerEdge));
    up.arc0(p[kVacHoleBottom], p[kVacHoleInnerEdge], count(kVacHoleInnerEdge, kVacHoleBottom));
  }
  // The pole edge from the iron surface to the top of the pocket; a flank that reaches the
  // edge splits it at its foot.
  if (l.flank_at_edge) {
    if (tpl_distance(p[kVacEdgeBack], p[kVacFlankFoot]) > kVacTiny)
      up.line_dist(p[kVacEdgeBack], p[kVacFlankFoot], n.edge_dist);
    if (tpl_distance(p[kVacFlankFoot], p[kVacEdgeTop]) > kVacTiny)
      up.line(p[kVacFlankFoot], p[kVacEdgeTop], std::max(n.n2, 3));
  } else if (tpl_distance(p[kVacEdgeBack], p[kVacEdgeTop]) > kVacTiny) {
    up.line_dist(p[kVacEdgeBack], p[kVacEdgeTop], n.edge_dist);
  }
  // The flank, unless it lies on the pole edge itself.
  const bool flank_on_edge =
      l.flank_at_edge && std::fabs(tpl_angle(p[kVacTopCorner]) - d.alpha) < kVacSnap;
  if (!flank_on_edge && tpl_distance(p[kVacTopCorner], p[kVacFlankFoot]) > kVacTiny)
    up.line(p[kVacTopCorner], p[kVacFlankFoot], n.n2);
}

// A magnet deeper than 1 / 2.5 of the pole's height leaves a thin yoke: its edge takes the
// spacing of the magnet's arcs (three times as coarse) instead of the iron's.
constexpr double kDeepMagnetShare = 2.5;
constexpr double kEdgeCoarsening = 3.0;
constexpr double kEdgeDensity = 0.8;     // the pole edge in the yoke, on the yoke arc's spacing
constexpr double kSleeveDensity = 0.25;  // the sleeve's sides: a conductor, coarse radially
// The band's sides: the lower row 2.5, the upper 1.2 air-gap distances apart.
constexpr double kBandLowerSpread = 2.5;
constexpr double kBandUpperSpread = 1.2;

// The yoke side of the upper half: the pole edge down to the yoke circle, the sleeve's and the
// band's sides. Returns the node count of the yoke arc.
int lay_yoke_side(const MagnetVacDims& d, const VacCounts& n, const PoleEdge& edge,
                  const MagnetVacLayout& l, VacChains& up) {
  const auto& p = l.p;
  const double alpha = d.alpha, ri = d.ri, h_ag = l.h_ag, h_fe = l.h_fe;
  const double x5 = l.q + l.ra2;
  const double ria = std::fabs(ri) * alpha;
  const double l12 = tpl_distance(p[kVacEdgeBack], p[kVacYokeEdge]);
  int nri = 0;
  if (kDeepMagnetShare * std::fabs(d.hm5) >= std::fabs(d.ra - ri) && !d.bridges) {
    const int m = 2 * (n.n1 + n.np - 2);
    nri = m + 1 < 2 ? 3 : m + 1;
    const double dd = kEdgeCoarsening * alpha * std::fabs(x5) / (m < 2 ? 2 : m);
    int k = nint(l12 / dd) + 1;
    if (k < 3) k = 4;
    if (l12 > kVacTiny) up.line(p[kVacEdgeBack], p[kVacYokeEdge], k);
  } else {
    const int k = nint(ria / h_fe);
    nri = ria > 1e-6 ? std::max(3, k + 1) : 0;
    double s = k + 1 < 3 ? ria / 2.0 : ria / std::max(1, k);
    if (nri == 0) s = h_fe;
    if (l12 > kVacTiny)
      up.polar_line(p[kVacEdgeBack], p[kVacYokeEdge],
                    std::max(3, nint(kEdgeDensity * l12 / s) + 1));
  }
  // The sleeve's sides.
  const TplPoint s_up = edge.at(d.rsh);
  const int ns = nint(kSleeveDensity * (ri - d.rsh) / (n.ndf * h_ag)) + 1;
  if (d.sleeve) up.half_ends(p[kVacYokeEdge], s_up, std::max(ns, 2));
  // The band's sides.
  if (d.band) {
    up.line_dist(p[kVacEdgeTop], p[kVacBandMidEdge], kBandLowerSpread * h_ag);
    up.line_dist(p[kVacBandMidEdge], p[kVacBandOuterEdge], kBandUpperSpread * h_ag);
  }
  return nri;
}

// The chains on the axis and across it: the lens, the bridges' strip, the yoke, the sleeve and
// the band's arcs.
void lay_across_axis(const MagnetVacDims& d, int nri, const PoleEdge& edge, MagnetVacLayout& l) {
  const auto& p = l.p;
  const double ri = d.ri, h_fe = l.h_fe;
  const double ria = std::fabs(ri) * d.alpha;
  VacChains all{l.chains};
  auto count = [&](MagnetVacPoint i, MagnetVacPoint j) {
    return seg_count(tpl_distance(p[i], p[j]), kIronDensity, h_fe);
  };
  if (l.lens) all.polar_line(p[kVacLensTop], p[kVacLensFoot], count(kVacLensTop, kVacLensFoot));
  if (d.bridges) {
    all.line(p[kVacLensFoot], p[kVacHoleTop], count(kVacLensFoot, kVacHoleTop));
    all.line(p[kVacHoleBottom], p[kVacYokeAxis], count(kVacHoleBottom, kVacYokeAxis));
    const int nb = std::max(3, nint(0.5 * ria / h_fe) + 1);
    all.arc0(tpl_flip(p[kVacYokeEdge]), p[kVacYokeAxis], nb);
    all.arc0(p[kVacYokeAxis], p[kVacYokeEdge], nb);
    l.yoke_intervals = 2 * nb - 2;
  } else if (ri > 1e-6) {
    all.arc0(tpl_flip(p[kVacYokeEdge]), p[kVacYokeEdge], nri);
    l.yoke_intervals = nri - 1;
  }
  if (d.sleeve) {
    const TplPoint s_up = edge.at(d.rsh);
    const int na = std::max(3, nint(2.0 * d.rsh * d.alpha / h_fe) + 1);
    if (d.rsh > 0.0) {
      all.arc0(tpl_flip(s_up), s_up, na);
      l.yoke_intervals = na - 1;
    } else {
      l.yoke_intervals = 0;
    }
  }
  if (d.band) {
    all.arc0(tpl_flip(p[kVacBandMidEdge]), p[kVacBandMidEdge], 2 * d.n_half + 1);
    all.arc0(tpl_flip(p[kVacBandOuterEdge]), p[kVacBandOuterEdge], 2 * d.n_half + 1);
  }
}

// The pocket's point turned a little towards the pole axis, off the chains through its corners.
constexpr double kPocketPointTurn = 0.99;
// The triangle's point: the mean of its corners as the mesh reads it.
constexpr double kThird = 0.3333;

// The points at which the regions are meshed, in mesh order.
void add_regions(const MagnetVacDims& d, MagnetVacLayout& l) {
  const auto& p = l.p;
  const double alpha = d.alpha, ra = d.ra, ri = d.ri;
  auto add = [&l](TplPoint ref, MagnetVacRole role) { l.regions.push_back({ref, role}); };
  if (d.sleeve) add({(d.rsh + ri) / 2.0, 0.0}, MagnetVacRole::sleeve);
  l.magnet_ref = {(p[kVacAxisTop].x + p[kVacBackAxis].x) / 2.0, 0.0};
  add(l.magnet_ref, MagnetVacRole::magnet);
  std::vector<TplPoint> pocket{p[kVacTopCorner], p[kVacFlankFoot]};
  if (!l.flank_at_edge) pocket.push_back(p[kVacBackCorner]);
  if (!l.flank_at_edge) pocket.push_back(p[kVacEdgeBack]);
  pocket.push_back(p[kVacEdgeTop]);
  if (std::fabs(poly_area2(pocket)) > 1e-12 &&
      tpl_distance(p[kVacTopCorner], p[kVacFlankFoot]) > 1e-8) {
    // The corners of the pocket's outer part (above the flank); its foot under the flank
    // would pull the point into the magnet.
    const TplPoint m =
        l.flank_at_edge
            ? mean_of({p[kVacTopCorner], p[kVacFlankFoot], p[kVacEdgeTop]})
            : mean_of({p[kVacTopCorner], p[kVacFlankFoot], p[kVacEdgeBack], p[kVacEdgeTop]});
    const TplPoint at = tpl_polar(tpl_radius(m), kPocketPointTurn * tpl_angle(m));
    add(at, MagnetVacRole::pocket);
    add(tpl_flip(at), MagnetVacRole::pocket);
  }
  if (d.bridges) {
    const double r = (p[kVacHoleTop].x + p[kVacLensFoot].x) / 2.0;
    l.iron_ref = tpl_polar(r, kVacLensAngle * alpha);
    add(l.iron_ref, MagnetVacRole::iron);
    add(tpl_polar(r, -kVacLensAngle * alpha), MagnetVacRole::iron);
    add(tpl_polar((p[kVacHoleTop].x + p[kVacHoleBottom].x) / 2.0, -kVacLensAngle * alpha),
        MagnetVacRole::hole);
  } else {
    l.iron_ref = {(p[kVacHoleBottom].x + p[kVacLensFoot].x) / 2.0, 0.0};
    add(l.iron_ref, MagnetVacRole::iron);
  }
  if (l.lens) {
    const double r = (p[kVacLensTop].x + p[kVacLensFoot].x) / 2.0;
    add(tpl_polar(r, -kVacLensAngle * alpha), MagnetVacRole::lens);
    add(tpl_polar(r, kVacLensAngle * alpha), MagnetVacRole::lens);
  }
  if (d.band) {
    add(tpl_polar(ra + d.delta / 4.0, alpha / 2.0), MagnetVacRole::band);
    add({ra + 3.0 * d.delta / 4.0, 0.0}, MagnetVacRole::band);
  }
  if (l.flank_at_edge &&
      std::fabs(poly_area2({p[kVacFlankFoot], p[kVacBackCorner], p[kVacEdgeBack]})) > 1e-12) {
    const TplPoint t{kThird * (p[kVacFlankFoot].x + p[kVacBackCorner].x + p[kVacEdgeBack].x),
                     kThird * (p[kVacFlankFoot].y + p[kVacBackCorner].y + p[kVacEdgeBack].y)};
    add(t, MagnetVacRole::triangle);
    add(tpl_flip(t), MagnetVacRole::triangle);
  }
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
  const PoleEdge edge{{std::cos(alpha), std::sin(alpha)}};

  if (d.stator) {
    stator_points(d, l);
  } else {
    rotor_points(d, l);
  }
  const double r4 = place_edge_points(d, edge, l);
  l.refusal = place_hole_points(d, edge, r4, l);
  if (!l.refusal.empty()) return l;
  // The iron needs room between the magnet and the yoke circle.
  const double iron_gap = d.stator ? ri - std::max(tpl_radius(p[kVacLensFoot]), r4)
                                   : std::min(tpl_radius(p[kVacLensFoot]), r4) - ri;
  if (std::fabs(ri) > 0.0 && iron_gap < kVacTiny) {
    l.refusal = " No iron left under the magnet ";
    return l;
  }
  const double x5 = l.q + l.ra2;
  l.chord = 2.0 * std::fabs(p[kVacTopCorner].y);
  l.lens = std::fabs(x5) > std::fabs(p[kVacLensFoot].x) + kVacTiny;
  l.flank_at_edge = std::fabs(p[kVacFlankFoot].y) > kVacTiny &&
                    tpl_angle(p[kVacFlankFoot]) >= tpl_angle(p[kVacEdgeBack]) - kVacSnap;
  const VacCounts counts = node_counts(d, l);

  // The upper half, laid again mirrored, then the chains on the axis and across it.
  std::vector<TplChain> upper;
  VacChains up{upper};
  lay_magnet_and_pocket(d, counts, l, up);
  const int nri = lay_yoke_side(d, counts, edge, l, up);
  l.chains = upper;
  mirror_into(upper, l.chains);
  lay_across_axis(d, nri, edge, l);
  add_regions(d, l);

  // Corners: yoke side and air-gap side at -alpha, then at +alpha.
  const double inner = d.sleeve ? d.rsh : ri;
  const double gap = d.band ? ra + d.delta : tpl_radius(p[kVacTopCorner]);
  l.corners = {tpl_flip(edge.at(inner)), tpl_flip(edge.at(gap)), edge.at(gap), edge.at(inner)};
  return l;
}

}  // namespace quelm::model
