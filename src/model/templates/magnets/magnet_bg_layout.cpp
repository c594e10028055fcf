#include "model/templates/magnets/magnet_bg_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/numbers.h"
#include "model/chains/ndchn_line.h"
#include "model/geometry/construction_helpers.h"

namespace quelm::model {

namespace magnet_bg_layout_detail {
namespace {

constexpr double kMbgMm = 0.001;  // the parameters' millimetres in metres
// Lengths and angles below this are none (a micrometre, a microradian).
constexpr double kMbgTiny = 1e-6;
// A corner farther out than the magnet top by this much is put back onto the top arc, on a
// circle smaller by the inset, so that it stays inside the top.
constexpr double kMbgCornerSlack = 0.00025;
constexpr double kMbgCornerInset = 5e-5;
// A corner pulled in from beyond its sector ray stays this share of the half pitch off the
// axis: just inside the ray, so that the corner line to the ray keeps a length.
constexpr double kMbgPulledShare = 0.99;
// Rounded corners lie below the sharp ones: the ray points come down by this share of the
// lower side.
constexpr double kMbgRoundedRayDrop = 0.4;

double mbg_par(const TplPar& par, int k) { return par.at(static_cast<std::size_t>(k - 1)); }

TplPoint mbg_mirror(TplPoint p) { return {p.x, -p.y}; }
TplPoint mbg_polar(double r, double phi) { return {r * std::cos(phi), r * std::sin(phi)}; }
double mbg_dist(TplPoint a, TplPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }
double mbg_abs(TplPoint a) { return std::hypot(a.x, a.y); }
TplPoint mbg_centroid(TplPoint a, TplPoint b, TplPoint c) {
  return {(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0};
}
// Nearest integer, halves away from zero.
int mbg_nint(double x) { return static_cast<int>(std::lround(x)); }
// The count of a piece of length l at the distance d: nint(l / d) + 1, none for l <= 1e-6.
int mbg_count(double l, double d) { return l <= kMbgTiny ? 0 : mbg_nint(l / d) + 1; }

TplChain mbg_line(TplPoint a, TplPoint b, int nodes) {
  return tpl_chain(TplChainKind::line, a, b, nodes);
}
TplChain mbg_line_dist(TplPoint a, TplPoint b, double dist) {
  TplChain c = tpl_chain(TplChainKind::line_dist, a, b, 0);
  c.dist = dist;
  return c;
}
TplChain mbg_arc_origin(TplPoint a, TplPoint b, int nodes) {
  return tpl_chain(TplChainKind::arc_origin, a, b, nodes);
}
// The rounding of radius rc inside the magnet between its side (from s towards k) and the top
// circle of radius rm about c: the touching points on the side and on the circle and the
// rounding centre. `lower` tells on which side of the line the magnet lies. False when the
// rounding does not fit between the side and the circle.
bool mbg_round_top(TplPoint s, TplPoint k, TplPoint c, double rm, double rc, bool lower,
                   TplPoint& tl, TplPoint& tc, TplPoint& q) {
  const double len = mbg_dist(s, k);
  if (len <= kMbgTiny || rc >= rm) return false;
  const TplPoint u{(k.x - s.x) / len, (k.y - s.y) / len};
  // Into the magnet: towards the pole axis.
  const TplPoint n = lower ? TplPoint{-u.y, u.x} : TplPoint{u.y, -u.x};
  const TplPoint o{s.x + rc * n.x - c.x, s.y + rc * n.y - c.y};
  const double b = u.x * o.x + u.y * o.y;
  const double disc = b * b - (o.x * o.x + o.y * o.y - (rm - rc) * (rm - rc));
  if (disc < 0.0) return false;
  const double t = -b + std::sqrt(disc);
  if (t < 0.0 || t > len + kMbgTiny) return false;
  tl = {s.x + u.x * t, s.y + u.y * t};
  q = {tl.x + rc * n.x, tl.y + rc * n.y};
  const double f = rm / (rm - rc);
  tc = {c.x + (q.x - c.x) * f, c.y + (q.y - c.y) * f};
  return true;
}

// The top arc and the two halves of the magnet.
struct MbgMagnetShape {
  TplPoint centre;
  MagnetBgHalf upper, lower;
  bool pulled = false;  // a corner was pulled in from beyond the sector ray
  TplPoint x_ray;       // where the top circle meets the upper ray (when pulled)
  std::string refusal;
};

// The corner of a half at the height y on the circle of radius rm about c.
bool mbg_corner_on_top(TplPoint c, double rm, double y, TplPoint& k) {
  const double q = rm * rm - (y - c.y) * (y - c.y);
  if (q < 0.0) return false;
  k = {c.x + std::sqrt(q), y};
  return true;
}

MbgMagnetShape mbg_magnet_shape(const MagnetBgMachine& m, const MagnetBgMagnet& g,
                                const MagnetBgRays& rays) {
  MbgMagnetShape s;
  const double h = kPiDouble / m.poles;
  const double t = std::tan(m.alpha), th = std::tan(h);
  const double top = m.rb + g.hm;
  const double ray_height = rays.a17.y;  // the width at which the face meets the ray
  const double e = rays.a3.y;
  const double widths[2] = {0.5 * g.bm + g.dbm, 0.5 * g.bm - g.dbm};
  MagnetBgHalf* halves[2] = {&s.upper, &s.lower};
  for (int i = 0; i < 2; ++i) {
    MagnetBgHalf& half = *halves[i];
    const double sign = i == 0 ? 1.0 : -1.0;
    half.width = widths[i];
    if (half.width <= kMbgTiny) {
      s.refusal = kMbgWidth;
      return s;
    }
    if (half.width >= ray_height) {
      half.kind = 3;
      half.side = i == 0 ? rays.a17 : mbg_mirror(rays.a17);
    } else {
      half.kind = half.width < e ? 1 : 2;
      half.side = {m.rb + half.width / t, sign * half.width};
    }
  }
  if (g.rm <= std::abs(g.dym)) {
    s.refusal = kMbgTop;
    return s;
  }
  // The corners on the top arc about (Cx, DYM). A corner that would lie beyond its sector ray
  // drops the offset (the arc is then centred on the axis) and is pulled in to 0.99 h at the
  // radius where the top circle meets the ray.
  auto place = [&](double dym, bool beyond[2]) {
    s.centre = {top - std::sqrt(g.rm * g.rm - dym * dym), dym};
    bool any = false;
    for (int i = 0; i < 2; ++i) {
      MagnetBgHalf& half = *halves[i];
      const double y = i == 0 ? half.width : -half.width;
      beyond[i] = !mbg_corner_on_top(s.centre, g.rm, y, half.corner) ||
                  std::atan2(std::abs(half.corner.y), half.corner.x) >= h;
      any = any || beyond[i];
    }
    return any;
  };
  bool beyond[2] = {false, false};
  if (place(g.dym, beyond)) {
    bool first[2] = {beyond[0], beyond[1]};
    place(0.0, beyond);
    s.pulled = true;
    const double cx = s.centre.x, q = th * th + 1.0;
    const double disc = 4.0 * cx * cx - 4.0 * q * (cx * cx - g.rm * g.rm);
    if (disc < 0.0) {
      s.refusal = kMbgTop;
      return s;
    }
    const double xr = (2.0 * cx + std::sqrt(disc)) / (2.0 * q);
    s.x_ray = {xr, xr * th};
    for (int i = 0; i < 2; ++i) {
      if (!first[i] && !beyond[i]) continue;
      halves[i]->corner =
          mbg_polar(mbg_abs(s.x_ray), (i == 0 ? kMbgPulledShare : -kMbgPulledShare) * h);
    }
  }
  for (MagnetBgHalf* half : halves) {
    if (mbg_abs(half->corner) > top + kMbgCornerSlack) {
      mbg_corner_on_top(s.centre, g.rm - kMbgCornerInset, half->side.y, half->corner);
    }
    // The side runs outwards from the face to the top arc.
    if (half->corner.x <= half->side.x + kMbgTiny) {
      s.refusal = kMbgTop;
      return s;
    }
  }
  return s;
}

}  // namespace
}  // namespace magnet_bg_layout_detail

MagnetBgMachine magnet_bg_machine_of(const TplPar& par, int poles) {
  using magnet_bg_layout_detail::kMbgMm;
  using magnet_bg_layout_detail::mbg_par;
  MagnetBgMachine m;
  m.poles = poles;
  m.ra = 0.5 * kMbgMm * std::abs(mbg_par(par, 1));
  m.ri = 0.5 * kMbgMm * std::abs(mbg_par(par, 2));
  m.rb = 0.5 * kMbgMm * std::abs(mbg_par(par, 3));
  m.alpha = 0.5 * std::abs(mbg_par(par, 4)) * kPiDouble / 180.0;
  return m;
}

MagnetBgMagnet magnet_bg_magnet_of(const TplPar& par) {
  using magnet_bg_layout_detail::kMbgMm;
  using magnet_bg_layout_detail::mbg_par;
  MagnetBgMagnet g;
  g.rh = 0.5 * kMbgMm * std::abs(mbg_par(par, 5));
  g.hole_angle = 0.5 * mbg_par(par, 6) * kPiDouble / 180.0;
  g.rk = 0.5 * kMbgMm * mbg_par(par, 7);
  g.hm = kMbgMm * mbg_par(par, 8);
  g.bm = kMbgMm * mbg_par(par, 9);
  g.dbm = kMbgMm * mbg_par(par, 10);
  g.rm = kMbgMm * std::abs(mbg_par(par, 11));
  g.dym = kMbgMm * mbg_par(par, 12);
  g.rel_length = std::abs(mbg_par(par, 13)) / 100.0;
  g.corner_radius = kMbgMm * std::abs(mbg_par(par, 14));
  g.am = mbg_par(par, 15);
  return g;
}

MagnetBgRays magnet_bg_rays(const MagnetBgMachine& m, const MagnetBgMagnet& g,
                            std::string& refusal) {
  using namespace magnet_bg_layout_detail;
  MagnetBgRays r;
  refusal.clear();
  if (!(m.ri < m.rb && m.rb < m.ra)) {
    refusal = kMbgRadii;
    return r;
  }
  const double h = kPiDouble / m.poles;
  if (m.alpha <= h + kMbgTiny || m.alpha >= 0.5 * kPiDouble - kMbgTiny) {
    refusal = kMbgAngle;
    return r;
  }
  const double t = std::tan(m.alpha), th = std::tan(h);
  const double a = m.rb * t / (t - th);
  r.a17 = {a, a * th};
  r.a4 = mbg_polar(m.ra, h);
  r.a5 = mbg_polar(m.rb, h);
  r.a6 = mbg_polar(m.ri, h);
  // The face meets the ray inside RA: the horn would not reach the air gap.
  if (mbg_abs(r.a17) <= m.ra + kMbgTiny) {
    refusal = kMbgFaceInside;
    return r;
  }
  const double t2 = t * t, b = 2.0 * m.rb * t2;
  const double d = (b + std::sqrt(b * b - 4.0 * (1.0 + t2) * (t2 * m.rb * m.rb - m.ra * m.ra))) /
                   (2.0 * (1.0 + t2));
  r.a3 = {d, std::sqrt(std::max(m.ra * m.ra - d * d, 0.0))};
  if (g.hm <= kMbgTiny) {
    refusal = kMbgHeight;
    return r;
  }
  r.a29 = mbg_polar(m.rb + g.hm, h);
  const MbgMagnetShape s = mbg_magnet_shape(m, g, r);
  if (!s.refusal.empty()) {
    refusal = s.refusal;
    return r;
  }
  if (s.pulled) r.a29 = s.x_ray;
  if (g.corner_radius > kMbgTiny) {
    const double side_len = mbg_dist(s.lower.corner, s.lower.side);
    r.a29 = mbg_polar(m.rb + g.hm - kMbgRoundedRayDrop * side_len, h);
  }
  r.a24 = mbg_mirror(r.a29);
  // The magnet top must reach beyond the face's end on the ray.
  if (mbg_abs(r.a29) <= mbg_abs(r.a17) + kMbgTiny) refusal = kMbgHeight;
  return r;
}

namespace magnet_bg_layout_detail {
namespace {

// The radial chains, the yoke's and the face's at one and a half times the air-gap node
// distance: the field there changes more slowly than in the gap.
constexpr double kMbgCoarseShare = 1.5;
// Nodes on a corner rounding and on each half circle of the hole (twelve round the hole).
constexpr int kMbgRoundingNodes = 5;
constexpr int kMbgHoleHalfNodes = 7;
// The fewest nodes of a line (its two ends) and of an arc (its ends and a middle).
constexpr int kMbgLeastLineNodes = 2;
constexpr int kMbgLeastArcNodes = 3;
// The apex arc RB takes two nodes more than the inner arc RI: it is longer by RB / RI and
// borders the magnet.
constexpr int kMbgApexExtraNodes = 2;
// The seed of the yoke half without the hole: off the sector ray and the axis, at 0.45 h.
constexpr double kMbgYokeSeedShare = 0.45;

// The points on the pole's boundary: the upper ray's points and their twins on the lower ray.
struct MbgContourPoints {
  TplPoint a3u, a3l;  // the V faces on the circle RA
  TplPoint a4u, a4l;  // RA on the rays
  TplPoint a5u, a5l;  // RB on the rays
  TplPoint a6u, a6l;  // RI on the rays
  TplPoint a17, a16;  // the V faces on the rays
  TplPoint a29, a24;  // the rays at the magnet top
};

MbgContourPoints mbg_contour_points(const MagnetBgRays& rays) {
  MbgContourPoints k;
  k.a3u = rays.a3;
  k.a3l = mbg_mirror(rays.a3);
  k.a4u = rays.a4;
  k.a4l = mbg_mirror(rays.a4);
  k.a5u = rays.a5;
  k.a5l = mbg_mirror(rays.a5);
  k.a6u = rays.a6;
  k.a6l = mbg_mirror(rays.a6);
  k.a17 = rays.a17;
  k.a16 = mbg_mirror(rays.a17);
  k.a29 = rays.a29;
  k.a24 = rays.a24;
  return k;
}

// The node counts of the pieces at a fixed count: the face from the apex, the chord, the
// rays from RA to RB and from RB to RI, the inner arc and the magnet side.
struct MbgCounts {
  int face = 0, chord = 0, horn_ray = 0, yoke_ray = 0, inner_arc = 0, side = 0;
};

// The pole's frame: the pitch, the node distances, the points on the axis and the magnet's
// shape. False (with the refusal) when the magnet does not close.
bool mbg_pole_frame(const MagnetBgMachine& m, const MagnetBgMagnet& g, double step,
                    const MagnetBgRays& rays, MagnetBgPole& p) {
  p.h = kPiDouble / m.poles;
  p.rays = rays;
  p.node_dist = m.ra * step;
  p.contour_nodes = mbg_nint(2.0 * p.h / step);
  p.a0 = {m.rb + g.hm, 0.0};
  p.a1 = {m.rb, 0.0};
  p.a7 = {m.ri, 0.0};
  const MbgMagnetShape s = mbg_magnet_shape(m, g, rays);
  if (!s.refusal.empty()) {
    p.refusal = s.refusal;
    return false;
  }
  p.top_centre = s.centre;
  p.upper = s.upper;
  p.lower = s.lower;
  return true;
}

// The hole in the yoke: inside the ring RI .. RB and clear of the axis and of the ray. False
// (with the refusal) when it does not fit.
bool mbg_place_hole(const MagnetBgMachine& m, const MagnetBgMagnet& g, MagnetBgPole& p) {
  p.hole = g.rh > kMbgTiny;
  if (!p.hole) return true;
  p.hole_centre = mbg_polar(g.rk, g.hole_angle);
  const double clear_axis = g.rk * std::sin(g.hole_angle);
  const double clear_ray = g.rk * std::sin(p.h - g.hole_angle);
  if (g.rk - g.rh <= m.ri || g.rk + g.rh >= m.rb || clear_axis <= g.rh || clear_ray <= g.rh ||
      g.hole_angle <= 0.0 || g.hole_angle >= p.h) {
    p.refusal = kMbgHole;
    return false;
  }
  return true;
}

MbgCounts mbg_counts(const MagnetBgPole& p, const MbgContourPoints& k, double dn, double dc) {
  MbgCounts n;
  n.face = mbg_count(mbg_dist(p.a1, p.upper.side), dc);
  n.chord = mbg_count(mbg_dist(k.a3u, k.a4u), dc);
  n.horn_ray = mbg_count(mbg_dist(k.a4u, k.a5u), dc);
  n.yoke_ray = mbg_count(mbg_dist(k.a5u, k.a6u), dc);
  n.inner_arc = mbg_count(mbg_dist(k.a6u, p.a7), dc);
  n.side = mbg_count(mbg_dist(p.lower.corner, p.lower.side), dn);
  return n;
}

// The roundings of the two corners of each side. False (with the refusal) when one does not
// fit the magnet.
bool mbg_round_corners(const MagnetBgMagnet& g, MagnetBgPole& p) {
  const double rc = g.corner_radius;
  for (MagnetBgHalf* half : {&p.upper, &p.lower}) {
    const bool up = half == &p.upper;
    half->tf = half->ts = half->side;
    half->tl = half->tc = half->corner;
    if (rc <= kMbgTiny) continue;
    if (!mbg_round_top(half->side, half->corner, p.top_centre, g.rm, rc, !up, half->tl, half->tc,
                       half->top_centre)) {
      p.refusal = kMbgRounding;
      return false;
    }
    const TplPoint first = up ? half->corner : p.a1, last = up ? p.a1 : half->corner;
    float t1x = 0, t1y = 0, t2x = 0, t2y = 0, qx = 0, qy = 0;
    const int status = round_corner(
        static_cast<float>(first.x), static_cast<float>(first.y), static_cast<float>(half->side.x),
        static_cast<float>(half->side.y), static_cast<float>(last.x), static_cast<float>(last.y),
        static_cast<float>(rc), t1x, t1y, t2x, t2y, qx, qy);
    const TplPoint t1{t1x, t1y}, t2{t2x, t2y};
    half->ts = up ? t1 : t2;
    half->tf = up ? t2 : t1;
    half->face_centre = {qx, qy};
    // The rounding must stay on the face between the apex and the side point.
    const double along = (half->tf.x - p.a1.x) * (half->side.x - p.a1.x) +
                         (half->tf.y - p.a1.y) * (half->side.y - p.a1.y);
    if (status != 0 || along <= 0.0 ||
        mbg_dist(p.a1, half->tf) >= mbg_dist(p.a1, half->side)) {
      p.refusal = kMbgRounding;
      return false;
    }
    // The two roundings of a side may meet (no straight piece left) but not overlap: the face
    // rounding would then have to end off its own circle.
    if (mbg_abs(half->ts) > mbg_abs(half->tl) + kMbgTiny) {
      p.refusal = kMbgRounding;
      return false;
    }
    if (mbg_abs(half->ts) > mbg_abs(half->tl)) half->ts = half->tl;
  }
  return true;
}

// The short arc about q between a and b (counter-clockwise as the arcs run).
TplChain mbg_rounding(TplPoint a, TplPoint b, TplPoint q, double r) {
  const double turn = (a.x - q.x) * (b.y - q.y) - (a.y - q.y) * (b.x - q.x);
  return turn >= 0.0 ? tpl_arc_chain(a, b, q, r, kMbgRoundingNodes)
                     : tpl_arc_chain(b, a, q, r, kMbgRoundingNodes);
}

// The face, the side and the corner line of a half with rounded corners: the rounding at the
// top, the straight piece of the side, the face from the apex past the face's end on RA (f)
// to the ray (r), and the rounding at the face.
void mbg_rounded_half(const MagnetBgPole& p, const MagnetBgHalf& half, TplPoint f, TplPoint r,
                      const MbgCounts& n, double rc, std::vector<TplChain>& c) {
  const double dn = p.node_dist;
  c.push_back(mbg_rounding(half.tl, half.tc, half.top_centre, rc));
  if (mbg_abs(half.ts) < mbg_abs(half.tl)) c.push_back(mbg_line_dist(half.tl, half.ts, dn));
  // The face runs from the apex over the rounding's touching point and the face's end on RA
  // to the ray, in the order they lie on it; the rounding starts at its own touching point also
  // where that lies beyond the face's end on RA (a magnet wider than the faces inside RA).
  const TplPoint tf = half.tf;
  if (mbg_abs(tf) < mbg_abs(f)) {
    c.push_back(mbg_line(p.a1, tf, n.face));
    c.push_back(mbg_line_dist(tf, f, dn));
    c.push_back(mbg_line_dist(f, r, dn));
  } else {
    c.push_back(mbg_line(p.a1, f, n.face));
    c.push_back(mbg_line_dist(f, tf, dn));
    c.push_back(mbg_line_dist(r, tf, dn));
  }
  c.push_back(mbg_rounding(tf, half.ts, half.face_centre, rc));
}

// The face, the side and the corner line of a half with sharp corners, by where the side
// meets the face: below the face's end on RA (kind 1), beyond it (2) or on the ray (3).
void mbg_sharp_half(const MagnetBgPole& p, const MagnetBgHalf& half, TplPoint f, TplPoint r,
                    const MbgCounts& n, std::vector<TplChain>& c) {
  const double dn = p.node_dist;
  const TplPoint sp = half.side, k = half.corner;
  switch (half.kind) {
    case 1:
      c.push_back(mbg_line(sp, k, n.side));
      c.push_back(mbg_line(sp, p.a1, n.face));
      c.push_back(mbg_line_dist(f, sp, dn));
      c.push_back(mbg_line_dist(f, r, dn));
      break;
    case 2:
      c.push_back(mbg_line(p.a1, f, n.face));
      c.push_back(mbg_line_dist(f, sp, dn));
      c.push_back(mbg_line(sp, k, n.side));
      c.push_back(mbg_line_dist(sp, r, dn));
      break;
    default:
      c.push_back(mbg_line(p.a1, f, n.face));
      c.push_back(mbg_line_dist(r, f, dn));
      c.push_back(mbg_line(sp, k, n.side));
      break;
  }
}

// The arcs of radius r about the origin from lo over mid to up; with a hole they are split at
// its angle psi on both sides, so that the radial chains through the hole end on nodes.
void mbg_arc_pair(const MagnetBgPole& p, double psi, TplPoint lo, TplPoint mid, TplPoint up,
                  double r, int nodes, std::vector<TplChain>& c) {
  if (!p.hole) {
    c.push_back(mbg_arc_origin(lo, mid, nodes));
    c.push_back(mbg_arc_origin(mid, up, nodes));
    return;
  }
  const int inner = std::max(mbg_nint((nodes - 1) * psi / p.h), 1) + 1;
  const int outer = std::max(nodes - inner + 1, kMbgLeastLineNodes);
  c.push_back(mbg_arc_origin(lo, mbg_polar(r, -psi), outer));
  c.push_back(mbg_arc_origin(mbg_polar(r, -psi), mid, inner));
  c.push_back(mbg_arc_origin(mid, mbg_polar(r, psi), inner));
  c.push_back(mbg_arc_origin(mbg_polar(r, psi), up, outer));
}

// The pole's boundary and the yoke: the chords and the rays, the inner arc, the corner lines,
// the magnet top, the axis, the apex arc and the rays above the faces.
void mbg_contour_chains(const MagnetBgMachine& m, const MagnetBgMagnet& g, MagnetBgPole& p,
                        const MbgContourPoints& k, const MbgCounts& n, double dc) {
  const double dn = p.node_dist;
  std::vector<TplChain>& c = p.chains;
  c.push_back(mbg_line_dist(k.a4u, k.a17, dn));
  c.push_back(mbg_line_dist(k.a4l, k.a16, dn));
  c.push_back(mbg_line(k.a3u, k.a4u, n.chord));
  c.push_back(mbg_line(k.a3l, k.a4l, n.chord));
  c.push_back(mbg_line(k.a4u, k.a5u, n.horn_ray));
  c.push_back(mbg_line(k.a4l, k.a5l, n.horn_ray));
  c.push_back(mbg_line(k.a5u, k.a6u, n.yoke_ray));
  c.push_back(mbg_line(k.a5l, k.a6l, n.yoke_ray));
  const double psi = p.hole ? g.hole_angle : 0.0;
  mbg_arc_pair(p, psi, k.a6l, p.a7, k.a6u, m.ri, n.inner_arc, c);
  const int na =
      ndchn_line_count(static_cast<float>(mbg_dist(p.upper.tl, k.a29)), static_cast<float>(dn));
  const int nb =
      ndchn_line_count(static_cast<float>(mbg_dist(p.lower.tl, k.a24)), static_cast<float>(dn));
  c.push_back(mbg_line_dist(p.upper.tl, k.a29, dn));
  c.push_back(mbg_line_dist(p.lower.tl, k.a24, dn));
  // The magnet top takes the contour's nodes the corner lines leave.
  const int top_nodes = std::max(p.contour_nodes - na - nb + 2, kMbgLeastArcNodes);
  c.push_back(tpl_arc_chain(p.lower.tc, p.upper.tc, p.top_centre, g.rm, top_nodes));
  c.push_back(mbg_line_dist(p.a7, p.a1, dc));
  mbg_arc_pair(p, psi, k.a5l, p.a1, k.a5u, m.rb, n.inner_arc + kMbgApexExtraNodes, c);
  c.push_back(mbg_line_dist(k.a29, k.a17, dn));
  c.push_back(mbg_line_dist(k.a16, k.a24, dn));
}

// Areas: tips beyond the chords, air pockets above the corners, horns; the hole's chains,
// the yoke halves and the magnet.
void mbg_areas(const MagnetBgMachine& m, const MagnetBgMagnet& g, MagnetBgPole& p,
               const MbgContourPoints& k, double dc) {
  std::vector<MagnetBgArea>& ar = p.areas;
  ar.push_back({mbg_centroid(k.a3u, k.a4u, k.a17), false});
  ar.push_back({mbg_centroid(k.a16, k.a3l, k.a4l), false});
  ar.push_back({mbg_centroid(k.a17, k.a29, p.upper.tl), false});
  ar.push_back({mbg_centroid(k.a16, k.a24, p.lower.tl), false});
  const TplPoint horn_u = p.upper.kind == 1 ? p.upper.tf : k.a3u;
  const TplPoint horn_l = p.lower.kind == 1 ? p.lower.tf : k.a3l;
  ar.push_back({mbg_centroid(k.a5u, p.a1, horn_u), true});
  ar.push_back({mbg_centroid(k.a5l, p.a1, horn_l), true});
  const double psi = p.hole ? g.hole_angle : 0.0;
  const double ry = p.hole ? m.ri + 0.5 * (g.rk - g.rh - m.ri) : 0.5 * (m.ri + m.rb);
  if (p.hole) {
    const TplPoint out = mbg_polar(g.rk + g.rh, psi), in = mbg_polar(g.rk - g.rh, psi);
    // The hole as two half circles between the ends of the radial chains.
    p.hole_chains.push_back(tpl_arc_chain(out, in, p.hole_centre, g.rh, kMbgHoleHalfNodes));
    p.hole_chains.push_back(tpl_arc_chain(in, out, p.hole_centre, g.rh, kMbgHoleHalfNodes));
    p.hole_chains.push_back(
        mbg_line_dist(mbg_polar(m.ri, psi), mbg_polar(g.rk - g.rh, psi), dc));
    p.hole_chains.push_back(
        mbg_line_dist(mbg_polar(g.rk + g.rh, psi), mbg_polar(m.rb, psi), dc));
    p.yoke.push_back(mbg_polar(ry, 0.5 * psi));
    p.yoke.push_back(mbg_polar(ry, 0.5 * (psi + p.h)));
  } else {
    p.yoke.push_back(mbg_polar(ry, kMbgYokeSeedShare * p.h));
  }
  p.yoke.push_back(mbg_polar(ry, -kMbgYokeSeedShare * p.h));
  p.magnet = {0.5 * (p.a0.x + p.a1.x), 0.0};
}

}  // namespace
}  // namespace magnet_bg_layout_detail

MagnetBgPole magnet_bg_pole(const MagnetBgMachine& m, const MagnetBgMagnet& g, double step,
                            const MagnetBgRays& rays) {
  using namespace magnet_bg_layout_detail;
  MagnetBgPole p;
  if (!mbg_pole_frame(m, g, step, rays, p) || !mbg_place_hole(m, g, p)) return p;
  const double dn = p.node_dist, dc = kMbgCoarseShare * dn;
  const MbgContourPoints k = mbg_contour_points(rays);
  const MbgCounts n = mbg_counts(p, k, dn, dc);
  if (!mbg_round_corners(g, p)) return p;
  const double rc = g.corner_radius;
  for (const MagnetBgHalf* half : {&p.upper, &p.lower}) {
    const bool up = half == &p.upper;
    const TplPoint f = up ? k.a3u : k.a3l, r = up ? k.a17 : k.a16;
    if (rc > kMbgTiny)
      mbg_rounded_half(p, *half, f, r, n, rc, p.chains);
    else
      mbg_sharp_half(p, *half, f, r, n, p.chains);
  }
  mbg_contour_chains(m, g, p, k, n, dc);
  mbg_areas(m, g, p, k, dc);
  return p;
}

double magnet_bg_next_angle(double upper_ray_deg) {
  return upper_ray_deg >= 359.9 && upper_ray_deg <= 361.9 ? 0.0 : upper_ray_deg;
}

int magnet_bg_period_kind(int counter, int poles) {
  if (counter % 2 == 0) return 4;
  return counter == poles ? 100 : 3;
}

}  // namespace quelm::model
