#include "model/templates/magnets/magnets_emb_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "model/templates/magnets/embedded_magnet_parts.h"

namespace quelm::model {

namespace magnets_emb_layout_detail {

constexpr double kMembTwoPi = 6.2831855;
constexpr double kMembPi = 3.1415927;
constexpr double kMembHalfPi = 1.5707964;
constexpr double kMembMinLength = 1e-6;
constexpr int kMembMaxTrials = 49999;
// The cosine surface ends long before this many points; the bound only guards the loop.
constexpr std::size_t kMembMaxSurfacePoints = 200000;

double memb_len(TplPoint a, TplPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

TplPoint memb_add(TplPoint a, TplPoint b, double f = 1.0) {
  return {a.x + f * b.x, a.y + f * b.y};
}

TplPoint memb_scale(TplPoint a, double f) { return {f * a.x, f * a.y}; }

// The magnet corners of one position trial at the depth t below the web.
struct MembMagnet {
  TplPoint p, q, w, v;
  bool flat = false;
};

MembMagnet memb_magnet_at(double t, TplPoint a4, TplPoint m, double h3, double h4, double bm,
                          double hm) {
  MembMagnet mg;
  mg.p = memb_add(a4, m, h3 + t);
  const double dx = mg.p.x - h4;
  if (hm * hm > dx * dx) {
    mg.q = {h4, mg.p.y - std::sqrt(hm * hm - dx * dx)};
    const TplPoint e{(mg.p.x - mg.q.x) / hm, (mg.p.y - mg.q.y) / hm};
    const TplPoint n{e.y, -e.x};  // away from the pole axis
    mg.w = memb_add(mg.q, n, bm);
    mg.v = memb_add(mg.p, n, bm);
  } else {
    mg.flat = true;
    mg.q = {std::max(0.0, mg.p.x - hm), mg.p.y};
    mg.w = {mg.q.x, mg.p.y - bm};
    mg.v = {mg.q.x + hm, mg.p.y - bm};
  }
  return mg;
}

// The cosine surface from (ra, pole axis) until the pole boundary or the depth h1; the last
// point is put on the radius ra - h1 keeping its x.
std::vector<TplPoint> memb_cosine_surface(double ra, double h1, double ag, double pitch,
                                          double d0) {
  std::vector<double> radius{ra}, phi{kMembHalfPi};
  double alpha = 0.0;
  const double r_end = ra - h1;
  while (radius.size() < kMembMaxSurfacePoints) {
    const double r0 = radius.back(), f0 = phi.back();
    double delta = 0.7 * ag / ra;
    double r1 = 0.0, f1 = 0.0;
    for (;;) {
      f1 = f0 - delta;
      r1 = ra + ag - ag / std::cos((alpha + delta) * kMembPi / pitch);
      const double chord = std::hypot(r1 * std::cos(f1) - r0 * std::cos(f0),
                                      r1 * std::sin(f1) - r0 * std::sin(f0));
      if (chord <= 1.02 * d0) break;
      delta *= 0.999;
    }
    alpha += delta;
    radius.push_back(r1);
    phi.push_back(f1);
    if (f1 <= kMembHalfPi - pitch / 2.0 || r1 <= r_end) break;
  }
  // The end on the depth h1 (x cannot lie beyond that radius on a surface above it).
  const double x = std::min(radius.back() * std::cos(phi.back()), r_end);
  radius.back() = r_end;
  phi.back() = std::atan2(std::sqrt(std::max(0.0, r_end * r_end - x * x)), x);
  std::vector<TplPoint> pts;
  pts.reserve(radius.size());
  for (std::size_t i = 0; i < radius.size(); ++i)
    pts.push_back({radius[i] * std::cos(phi[i]), radius[i] * std::sin(phi[i])});
  return pts;
}

// The end of the pole shoe of radius rai about c: the first point, in steps of 1e-4 h1 along
// x, at or beyond the pole boundary's x or on or below the depth; a shoe circle that ends
// above the depth before either ends at its widest point.
TplPoint memb_shoe_end(TplPoint c, double rai, double h1, double r_end, TplPoint a3,
                       TplPoint a1) {
  if (a3.x <= 0.0) return a1;
  const double step = 1e-4 * h1;
  for (long k = 1;; ++k) {
    const double e = static_cast<double>(k) * step;
    if (e >= rai) return {rai, c.y};
    const TplPoint pt{e, c.y + std::sqrt(rai * rai - e * e)};
    if (e >= a3.x || std::hypot(pt.x, pt.y) <= r_end) return pt;
  }
}

bool memb_same(TplPoint a, TplPoint b) { return memb_len(a, b) <= kMembMinLength; }

// Adds the chain unless it is empty or lies on a straight chain already there (the flat
// magnet's inner side on the pole axis is laid once).
void memb_push(std::vector<TplChain>& out, TplChainKind kind, TplPoint a, TplPoint b,
               int nodes) {
  if (nodes < 1 || memb_len(a, b) <= kMembMinLength) return;
  for (const TplChain& c : out) {
    if (c.kind != TplChainKind::line || kind != TplChainKind::line) continue;
    if ((memb_same(c.a, a) && memb_same(c.b, b)) || (memb_same(c.a, b) && memb_same(c.b, a)))
      return;
  }
  out.push_back(tpl_chain(kind, a, b, nodes));
}

int memb_nodes(double factor, double length, double dist, int plus) {
  return embedded_nint(factor * length / dist) + plus;
}

}  // namespace magnets_emb_layout_detail

MagnetsEmbLayout magnets_emb_layout(const TplPar& par, int poles, double zero_angle_deg) {
  namespace d = magnets_emb_layout_detail;
  MagnetsEmbLayout L;
  const auto mm = [&](std::size_t i) { return 0.001 * static_cast<double>(par[i - 1]); };
  L.ry = mm(1);
  L.ra = mm(2);
  const double h1 = mm(3), h2 = mm(4), h3 = mm(5), h4 = mm(6), bm = mm(7), hm = mm(8);
  const double rai = mm(9), ag = mm(11);
  const double ra = L.ra;

  if (poles < 1) {
    L.refusal = " TOT_TOOTH = 0 ";
    return L;
  }
  if (ra < 1e-6) {
    L.refusal = " Rotor radius RA too small ";
    return L;
  }
  if (rai < ra / 20.0) {
    L.refusal = " Radius R_RAI too small ";
    return L;
  }
  if (ag < 0.0002) {
    L.refusal = " Size of airgap too small ";
    return L;
  }
  // No room for the magnet beside the web: its corners would fall together.
  if (2.0 * bm <= h3) {
    L.refusal = " Magnet width BM too small for H3 ";
    return L;
  }
  if (hm <= 0.0) {
    L.refusal = " Magnet height HM too small ";
    return L;
  }
  const double r4 = ra - h1 - h2;
  if (r4 <= 0.0) {
    L.refusal = " Iron heights H1 + H2 too large ";
    return L;
  }

  L.pitch = d::kMembTwoPi / poles;
  const double half = L.pitch / 2.0;
  L.start_angle = (zero_angle_deg - 90.0) * d::kMembPi / 180.0 + half;
  const double c = std::cos(half), s = std::sin(half);
  const TplPoint qv{s, c}, mv{-c, s};
  L.window = {static_cast<float>(-std::abs(ra * s)), static_cast<float>(L.ry),
              static_cast<float>(std::abs(ra * s)), static_cast<float>(std::abs(ra * c))};

  const double b = embedded_node_factor(par[9]).f;
  L.d0 = ag / 2.0;
  L.dx = (ag < 0.0015 ? 7.0 : 3.5) * L.d0 * b;
  const double d0 = L.d0, dx = L.dx;

  // The pole surface.
  L.a1 = {0.0, ra};
  L.a3 = d::memb_scale(qv, ra - h1);
  L.a4 = d::memb_scale(qv, r4);
  L.a5 = d::memb_add(L.a4, mv, h3);
  if (h1 <= 0.0) {
    L.surface = MembSurface::round;
    L.a2 = L.a3;
  } else if (rai > ra) {
    L.surface = MembSurface::cosine;
    L.surface_points = d::memb_cosine_surface(ra, h1, ag, L.pitch, d0);
    L.a2 = L.surface_points.back();
  } else {
    L.c = {0.0, ra - rai};
    if (rai > 0.999 * ra) {
      L.surface = MembSurface::arc;
      L.a2 = L.a3;
    } else {
      L.surface = MembSurface::shoe;
      L.a2 = d::memb_shoe_end(L.c, rai, h1, ra - h1, L.a3, L.a1);
    }
  }

  // The magnet: moved towards the pole boundary until its far outer corner lies within H3 of
  // it (or the trials run out).
  d::MembMagnet mg;
  for (int k = 1; k <= d::kMembMaxTrials; ++k) {
    const double t = 2.0 * bm - static_cast<double>(k - 1) * ag / 200.0;
    mg = d::memb_magnet_at(t, L.a4, mv, h3, h4, bm, hm);
    L.trials = k;
    if (std::abs(mg.v.x * c - mg.v.y * s) <= h3) break;
  }
  L.p = mg.p;
  L.q = mg.q;
  L.w = mg.w;
  L.v = mg.v;
  L.flat = mg.flat;
  if (L.flat) L.a5 = L.p;

  // The yoke circle stays below the magnet.
  L.ry_used = L.ry > L.w.y ? L.w.y - ag : L.ry;
  if (L.ry_used <= 0.0) {
    L.refusal = " Magnet too deep: no room for the yoke ";
    return L;
  }
  const double ry = L.ry_used;

  L.b = {L.q.x, L.w.y};
  L.vb = d::memb_scale(qv, std::hypot(L.v.x, L.v.y));
  L.y2 = d::memb_scale(qv, ry);
  L.y1 = {0.0, ry};
  L.g = d::memb_scale(qv, r4 - 1.5 * bm);
  if (L.w.y > L.g.y) L.g = L.y2;
  L.d1 = {0.0, std::max(ry, L.w.y - 0.4 * bm)};
  L.d2 = {0.0, L.w.y};
  L.d3 = {0.0, L.q.y};
  if (L.flat) {
    L.d4 = L.d5 = {0.0, ra};
  } else {
    // D4 never above D5: a nearly flat magnet keeps the pole axis in order.
    const double d4 = L.q.y + 0.4 * bm;
    L.d4 = d4 < ra && d4 < L.p.y ? TplPoint{0.0, d4} : TplPoint{0.0, L.p.y};
    L.d5 = {0.0, L.p.y};
  }

  // Node counts; opposite sides of the four-sided areas alike.
  using K = TplChainKind;
  const double web = d::memb_len(L.a4, L.a5);
  const int n_web = web <= d::kMembMinLength ? 0 : d::memb_nodes(0.5, web, d0, 2);
  const int n_long = d::memb_nodes(0.8, d::memb_len(L.q, L.p), dx, 1);
  const int n_m = d::memb_nodes(1.2, d::memb_len(L.w, L.q), dx, 1);
  const int n_b = d::memb_nodes(1.2, d::memb_len(L.w, L.b), dx, 2);
  const int n_foot = d::memb_nodes(1.0, std::abs(L.q.x), dx, 2);
  const auto n_len = [](double f, TplPoint a, TplPoint e, double dist, int plus) {
    return d::memb_nodes(f, d::memb_len(a, e), dist, plus);
  };

  std::vector<TplChain>& ch = L.chains;
  if (L.surface == MembSurface::cosine) {
    TplChain sc;
    sc.kind = K::points;
    sc.points = L.surface_points;
    ch.push_back(sc);
  } else {
    const double chord = d::memb_len(L.a1, L.a2);
    const int n = chord <= d::kMembMinLength ? 0 : d::memb_nodes(1.0, chord, d0, 1);
    if (L.surface == MembSurface::round) {
      d::memb_push(ch, K::arc_origin, L.a2, L.a1, n);
    } else if (n >= 1 && chord > d::kMembMinLength) {
      TplChain arc = tpl_chain(K::arc, L.a2, L.a1, n);
      arc.centre = L.c;
      arc.radius = rai;
      ch.push_back(arc);
    }
  }
  d::memb_push(ch, K::line, L.a2, L.a3, n_len(0.8, L.a2, L.a3, d0, 1));
  d::memb_push(ch, K::line, L.a3, L.a4, n_len(0.8, L.a3, L.a4, d0, 1));
  d::memb_push(ch, K::line, L.a4, L.a5, n_web);
  d::memb_push(ch, K::line, L.a5, L.p, n_b);
  d::memb_push(ch, K::line, L.p, L.q, n_long);
  d::memb_push(ch, K::line, L.q, L.w, n_m);
  d::memb_push(ch, K::line, L.w, L.v, n_long);
  d::memb_push(ch, K::line, L.v, L.p, n_m);
  d::memb_push(ch, K::arc_origin, L.y2, L.y1, d::memb_nodes(0.5 * half, ry, dx, 1));
  if (!L.flat) {
    d::memb_push(ch, K::line, L.q, L.b, n_m);
    d::memb_push(ch, K::line, L.b, L.w, n_b);
    d::memb_push(ch, K::line, L.a5, L.v, n_m);
  }
  d::memb_push(ch, K::line, L.v, L.vb, n_web);
  d::memb_push(ch, K::line, L.vb, L.a4, n_m);
  d::memb_push(ch, K::line, L.vb, L.g, n_len(0.3, L.vb, L.g, d0, 1));
  d::memb_push(ch, K::line, L.g, L.y2, n_len(0.5, L.g, L.y2, dx, 1));
  d::memb_push(ch, K::line, L.d1, L.y1, n_len(0.5, L.d1, L.y1, dx, 2));
  d::memb_push(ch, K::line, L.d1, L.d2, n_len(0.3, L.d1, L.d2, d0, 1));
  d::memb_push(ch, K::line, L.d2, L.d3, n_m);
  d::memb_push(ch, K::line, L.d3, L.d4, n_len(0.3, L.d3, L.d4, d0, 1));
  d::memb_push(ch, K::line, L.a1, L.d5, n_len(1.3, L.a1, L.d5, dx, 1));
  d::memb_push(ch, K::line, L.d4, L.d5, n_len(1.0, L.d4, L.d5, dx, 1));
  d::memb_push(ch, K::line, L.q, L.d3, n_foot);
  d::memb_push(ch, K::line, L.b, L.d2, n_foot);
  return L;
}

}  // namespace quelm::model
