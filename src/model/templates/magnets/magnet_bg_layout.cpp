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

constexpr double kMbgMm = 0.001;
constexpr double kMbgTiny = 1e-6;
// A corner farther out than the magnet top by this much is put back onto the top arc.
constexpr double kMbgCornerSlack = 0.00025;
constexpr double kMbgCornerInset = 5e-5;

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
      halves[i]->corner = mbg_polar(mbg_abs(s.x_ray), (i == 0 ? 0.99 : -0.99) * h);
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
  // Rounded corners lie below the sharp ones: the ray points come down by 0.4 of the lower side.
  if (g.corner_radius > kMbgTiny) {
    const double side_len = mbg_dist(s.lower.corner, s.lower.side);
    r.a29 = mbg_polar(m.rb + g.hm - 0.4 * side_len, h);
  }
  r.a24 = mbg_mirror(r.a29);
  // The magnet top must reach beyond the face's end on the ray.
  if (mbg_abs(r.a29) <= mbg_abs(r.a17) + kMbgTiny) refusal = kMbgHeight;
  return r;
}

MagnetBgPole magnet_bg_pole(const MagnetBgMachine& m, const MagnetBgMagnet& g, double step,
                            const MagnetBgRays& rays) {
  using namespace magnet_bg_layout_detail;
  MagnetBgPole p;
  p.h = kPiDouble / m.poles;
  p.rays = rays;
  p.node_dist = m.ra * step;
  p.contour_nodes = mbg_nint(2.0 * p.h / step);
  const double dn = p.node_dist, dc = 1.5 * dn;
  p.a0 = {m.rb + g.hm, 0.0};
  p.a1 = {m.rb, 0.0};
  p.a7 = {m.ri, 0.0};
  const MbgMagnetShape s = mbg_magnet_shape(m, g, rays);
  if (!s.refusal.empty()) {
    p.refusal = s.refusal;
    return p;
  }
  p.top_centre = s.centre;
  p.upper = s.upper;
  p.lower = s.lower;
  // The hole in the yoke: inside the ring RI .. RB and clear of the axis and of the ray.
  p.hole = g.rh > kMbgTiny;
  if (p.hole) {
    p.hole_centre = mbg_polar(g.rk, g.hole_angle);
    const double clear_axis = g.rk * std::sin(g.hole_angle);
    const double clear_ray = g.rk * std::sin(p.h - g.hole_angle);
    if (g.rk - g.rh <= m.ri || g.rk + g.rh >= m.rb || clear_axis <= g.rh ||
        clear_ray <= g.rh || g.hole_angle <= 0.0 || g.hole_angle >= p.h) {
      p.refusal = kMbgHole;
      return p;
    }
  }

  const TplPoint a3u = rays.a3, a3l = mbg_mirror(rays.a3);
  const TplPoint a4u = rays.a4, a4l = mbg_mirror(rays.a4);
  const TplPoint a5u = rays.a5, a5l = mbg_mirror(rays.a5);
  const TplPoint a6u = rays.a6, a6l = mbg_mirror(rays.a6);
  const TplPoint a17 = rays.a17, a16 = mbg_mirror(rays.a17);
  const TplPoint a29 = rays.a29, a24 = rays.a24;

  const int nf = mbg_count(mbg_dist(p.a1, p.upper.side), dc);
  const int n3 = mbg_count(mbg_dist(a3u, a4u), dc);
  const int n4 = mbg_count(mbg_dist(a4u, a5u), dc);
  const int n5 = mbg_count(mbg_dist(a5u, a6u), dc);
  const int n6 = mbg_count(mbg_dist(a6u, p.a7), dc);
  const int ns = mbg_count(mbg_dist(p.lower.corner, p.lower.side), dn);

  // The roundings of the two corners of each side.
  const double rc = g.corner_radius;
  for (MagnetBgHalf* half : {&p.upper, &p.lower}) {
    const bool up = half == &p.upper;
    half->tf = half->ts = half->side;
    half->tl = half->tc = half->corner;
    if (rc <= kMbgTiny) continue;
    if (!mbg_round_top(half->side, half->corner, s.centre, g.rm, rc, !up, half->tl, half->tc,
                       half->top_centre)) {
      p.refusal = kMbgRounding;
      return p;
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
      return p;
    }
    // A side shorter than the two roundings has no straight piece left.
    if (mbg_abs(half->ts) > mbg_abs(half->tl)) half->ts = half->tl;
  }
  // The short arc about q between a and b (counter-clockwise as the arcs run).
  auto rounding = [](TplPoint a, TplPoint b, TplPoint q, double r) {
    const double turn = (a.x - q.x) * (b.y - q.y) - (a.y - q.y) * (b.x - q.x);
    return turn >= 0.0 ? tpl_arc_chain(a, b, q, r, 5) : tpl_arc_chain(b, a, q, r, 5);
  };

  std::vector<TplChain>& c = p.chains;
  for (const MagnetBgHalf* half : {&p.upper, &p.lower}) {
    const bool up = half == &p.upper;
    const TplPoint f = up ? a3u : a3l, r = up ? a17 : a16;
    const TplPoint sp = half->side, k = half->corner;
    if (rc > kMbgTiny) {
      c.push_back(rounding(half->tl, half->tc, half->top_centre, rc));
      if (mbg_abs(half->ts) < mbg_abs(half->tl)) c.push_back(mbg_line_dist(half->tl, half->ts, dn));
      const bool below = mbg_abs(half->tf) < mbg_abs(f);
      TplPoint tf = half->tf;
      if (half->kind != 3) {
        if (below) {
          c.push_back(mbg_line(p.a1, tf, nf));
          c.push_back(mbg_line_dist(tf, f, dn));
        } else {
          c.push_back(mbg_line(p.a1, f, nf));
          tf = f;
        }
        c.push_back(mbg_line_dist(f, r, dn));
      } else if (below) {
        c.push_back(mbg_line(p.a1, tf, nf));
        c.push_back(mbg_line_dist(tf, f, dn));
        c.push_back(mbg_line_dist(f, r, dn));
      } else {
        c.push_back(mbg_line(p.a1, f, nf));
        c.push_back(mbg_line_dist(f, tf, dn));
        c.push_back(mbg_line_dist(r, tf, dn));
      }
      c.push_back(rounding(tf, half->ts, half->face_centre, rc));
      continue;
    }
    switch (half->kind) {
      case 1:
        c.push_back(mbg_line(sp, k, ns));
        c.push_back(mbg_line(sp, p.a1, nf));
        c.push_back(mbg_line_dist(f, sp, dn));
        c.push_back(mbg_line_dist(f, r, dn));
        break;
      case 2:
        c.push_back(mbg_line(p.a1, f, nf));
        c.push_back(mbg_line_dist(f, sp, dn));
        c.push_back(mbg_line(sp, k, ns));
        c.push_back(mbg_line_dist(sp, r, dn));
        break;
      default:
        c.push_back(mbg_line(p.a1, f, nf));
        c.push_back(mbg_line_dist(r, f, dn));
        c.push_back(mbg_line(sp, k, ns));
        break;
    }
  }
  c.push_back(mbg_line_dist(a4u, a17, dn));
  c.push_back(mbg_line_dist(a4l, a16, dn));
  c.push_back(mbg_line(a3u, a4u, n3));
  c.push_back(mbg_line(a3l, a4l, n3));
  c.push_back(mbg_line(a4u, a5u, n4));
  c.push_back(mbg_line(a4l, a5l, n4));
  c.push_back(mbg_line(a5u, a6u, n5));
  c.push_back(mbg_line(a5l, a6l, n5));
  // The arcs of radius RI and RB; with a hole they are split at its angle on both sides, so
  // that the radial chains through the hole end on nodes.
  const double psi = p.hole ? g.hole_angle : 0.0;
  auto arc_pair = [&](TplPoint lo, TplPoint mid, TplPoint up, double r, int nodes) {
    if (!p.hole) {
      c.push_back(mbg_arc_origin(lo, mid, nodes));
      c.push_back(mbg_arc_origin(mid, up, nodes));
      return;
    }
    const int inner = std::max(mbg_nint((nodes - 1) * psi / p.h), 1) + 1;
    const int outer = std::max(nodes - inner + 1, 2);
    c.push_back(mbg_arc_origin(lo, mbg_polar(r, -psi), outer));
    c.push_back(mbg_arc_origin(mbg_polar(r, -psi), mid, inner));
    c.push_back(mbg_arc_origin(mid, mbg_polar(r, psi), inner));
    c.push_back(mbg_arc_origin(mbg_polar(r, psi), up, outer));
  };
  arc_pair(a6l, p.a7, a6u, m.ri, n6);
  const int na = ndchn_line_count(static_cast<float>(mbg_dist(p.upper.tl, a29)),
                                  static_cast<float>(dn));
  const int nb = ndchn_line_count(static_cast<float>(mbg_dist(p.lower.tl, a24)),
                                  static_cast<float>(dn));
  c.push_back(mbg_line_dist(p.upper.tl, a29, dn));
  c.push_back(mbg_line_dist(p.lower.tl, a24, dn));
  const int top_nodes = std::max(p.contour_nodes - na - nb + 2, 3);
  c.push_back(tpl_arc_chain(p.lower.tc, p.upper.tc, s.centre, g.rm, top_nodes));
  c.push_back(mbg_line_dist(p.a7, p.a1, dc));
  arc_pair(a5l, p.a1, a5u, m.rb, n6 + 2);
  c.push_back(mbg_line_dist(a29, a17, dn));
  c.push_back(mbg_line_dist(a16, a24, dn));

  // Areas: tips beyond the chords, air pockets above the corners, horns, yoke halves.
  std::vector<MagnetBgArea>& ar = p.areas;
  ar.push_back({mbg_centroid(a3u, a4u, a17), false});
  ar.push_back({mbg_centroid(a16, a3l, a4l), false});
  ar.push_back({mbg_centroid(a17, a29, p.upper.tl), false});
  ar.push_back({mbg_centroid(a16, a24, p.lower.tl), false});
  const TplPoint horn_u = p.upper.kind == 1 ? p.upper.tf : a3u;
  const TplPoint horn_l = p.lower.kind == 1 ? p.lower.tf : a3l;
  ar.push_back({mbg_centroid(a5u, p.a1, horn_u), true});
  ar.push_back({mbg_centroid(a5l, p.a1, horn_l), true});
  const double ry = p.hole ? m.ri + 0.5 * (g.rk - g.rh - m.ri) : 0.5 * (m.ri + m.rb);
  if (p.hole) {
    const TplPoint out = mbg_polar(g.rk + g.rh, psi), in = mbg_polar(g.rk - g.rh, psi);
    // The hole as two half circles between the ends of the radial chains (12 nodes round).
    p.hole_chains.push_back(tpl_arc_chain(out, in, p.hole_centre, g.rh, 7));
    p.hole_chains.push_back(tpl_arc_chain(in, out, p.hole_centre, g.rh, 7));
    p.hole_chains.push_back(
        mbg_line_dist(mbg_polar(m.ri, psi), mbg_polar(g.rk - g.rh, psi), dc));
    p.hole_chains.push_back(
        mbg_line_dist(mbg_polar(g.rk + g.rh, psi), mbg_polar(m.rb, psi), dc));
    p.yoke.push_back(mbg_polar(ry, 0.5 * psi));
    p.yoke.push_back(mbg_polar(ry, 0.5 * (psi + p.h)));
  } else {
    p.yoke.push_back(mbg_polar(ry, 0.45 * p.h));
  }
  p.yoke.push_back(mbg_polar(ry, -0.45 * p.h));
  p.magnet = {0.5 * (p.a0.x + p.a1.x), 0.0};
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
