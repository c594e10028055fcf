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

TplPoint memb_add(TplPoint a, TplPoint b, double f = 1.0) { return {a.x + f * b.x, a.y + f * b.y}; }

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
      const double chord =
          std::hypot(r1 * std::cos(f1) - r0 * std::cos(f0), r1 * std::sin(f1) - r0 * std::sin(f0));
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
TplPoint memb_shoe_end(TplPoint c, double rai, double h1, double r_end, TplPoint a3, TplPoint a1) {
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
void memb_push(std::vector<TplChain>& out, TplChainKind kind, TplPoint a, TplPoint b, int nodes) {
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

// ---- Dimensions ---------------------------------------------------------------------------


// The lengths of the argument record (m).
struct MembDims {
  double h1 = 0.0, h2 = 0.0, h3 = 0.0, h4 = 0.0, bm = 0.0, hm = 0.0, rai = 0.0, ag = 0.0;
  double r4 = 0.0;  // the web's inner end: RA - H1 - H2
};

MembDims memb_dims(const TplPar& par, MagnetsEmbLayout& L) {
  const auto mm = [&](std::size_t i) { return kMetresPerMm * static_cast<double>(par[i - 1]); };
  MembDims m;
  L.ry = mm(1);
  L.ra = mm(2);
  m.h1 = mm(3);
  m.h2 = mm(4);
  m.h3 = mm(5);
  m.h4 = mm(6);
  m.bm = mm(7);
  m.hm = mm(8);
  m.rai = mm(9);
  m.ag = mm(11);
  return m;
}

// The shoe radius may not fall below RA / 20: the shoe would leave the pole.
constexpr double kMinShoeDivisor = 20.0;
constexpr double kMinAirgap = 0.0002;  // a thinner air gap is not meshed

// Empty, or why the dimensions are refused.
const char* memb_refusal(int poles, double ra, MembDims& m) {
  if (poles < 1) return " TOT_TOOTH = 0 ";
  if (ra < 1e-6) return " Rotor radius RA too small ";
  if (m.rai < ra / kMinShoeDivisor) return " Radius R_RAI too small ";
  if (m.ag < kMinAirgap) return " Size of airgap too small ";
  // No room for the magnet beside the web: its corners would fall together.
  if (2.0 * m.bm <= m.h3) return " Magnet width BM too small for H3 ";
  if (m.hm <= 0.0) return " Magnet height HM too small ";
  m.r4 = ra - m.h1 - m.h2;
  if (m.r4 <= 0.0) return " Iron heights H1 + H2 too large ";
  return "";
}

// Below this air gap the iron's nodes lie 7 air-gap distances apart, else 3.5: a thin gap
// would otherwise fill the iron with nodes.
constexpr double kThinAirgap = 0.0015;
constexpr double kIronSpreadThin = 7.0;
constexpr double kIronSpread = 3.5;

// The pole's frame: its pitch, the turn into the model, the window and the node distances.
void memb_frame(const TplPar& par, int poles, double zero_angle_deg, const MembDims& m,
                MagnetsEmbLayout& L) {
  const double ra = L.ra;
  L.pitch = kMembTwoPi / poles;
  const double half = L.pitch / 2.0;
  L.start_angle = (zero_angle_deg - 90.0) * kMembPi / 180.0 + half;
  const double c = std::cos(half), s = std::sin(half);
  L.window = {static_cast<float>(-std::abs(ra * s)), static_cast<float>(L.ry),
              static_cast<float>(std::abs(ra * s)), static_cast<float>(std::abs(ra * c))};
  const double b = embedded_node_factor(par[9]).f;
  L.d0 = m.ag / 2.0;
  L.dx = (m.ag < kThinAirgap ? kIronSpreadThin : kIronSpread) * L.d0 * b;
}

// A shoe radius within this share of RA is the rotor circle itself.
constexpr double kArcShareOfRa = 0.999;

// The pole surface from the pole axis to the pole boundary: round, cosine, an arc of the
// shoe radius or a pole shoe.
void lay_pole_surface(const MembDims& m, TplPoint qv, TplPoint mv, MagnetsEmbLayout& L) {
  const double ra = L.ra;
  L.a1 = {0.0, ra};
  L.a3 = memb_scale(qv, ra - m.h1);
  L.a4 = memb_scale(qv, m.r4);
  L.a5 = memb_add(L.a4, mv, m.h3);
  if (m.h1 <= 0.0) {
    L.surface = MembSurface::round;
    L.a2 = L.a3;
  } else if (m.rai > ra) {
    L.surface = MembSurface::cosine;
    L.surface_points = memb_cosine_surface(ra, m.h1, m.ag, L.pitch, L.d0);
    L.a2 = L.surface_points.back();
  } else {
    L.c = {0.0, ra - m.rai};
    if (m.rai > kArcShareOfRa * ra) {
      L.surface = MembSurface::arc;
      L.a2 = L.a3;
    } else {
      L.surface = MembSurface::shoe;
      L.a2 = memb_shoe_end(L.c, m.rai, m.h1, ra - m.h1, L.a3, L.a1);
    }
  }
}

// The magnet's first trial lies two magnet widths under the web; each trial moves it 1/200 of
// the air gap towards the pole boundary.
constexpr double kFirstTrialWidths = 2.0;
constexpr double kTrialStepsPerAirgap = 200.0;

// The magnet: moved towards the pole boundary until its far outer corner lies within H3 of
// it (or the trials run out).
void place_magnet(const MembDims& m, TplPoint mv, double c, double s, MagnetsEmbLayout& L) {
  MembMagnet mg;
  for (int k = 1; k <= kMembMaxTrials; ++k) {
    const double t =
        kFirstTrialWidths * m.bm - static_cast<double>(k - 1) * m.ag / kTrialStepsPerAirgap;
    mg = memb_magnet_at(t, L.a4, mv, m.h3, m.h4, m.bm, m.hm);
    L.trials = k;
    if (std::abs(mg.v.x * c - mg.v.y * s) <= m.h3) break;
  }
  L.p = mg.p;
  L.q = mg.q;
  L.w = mg.w;
  L.v = mg.v;
  L.flat = mg.flat;
  if (L.flat) L.a5 = L.p;
}

// The iron under the magnet keeps 1.5 magnet widths to the web's end; the axis points D1 and
// D4 lie 0.4 magnet widths off the magnet's corners.
constexpr double kIronUnderMagnetWidths = 1.5;
constexpr double kAxisOffsetWidths = 0.4;

// The yoke circle's points and the points on the pole axis beside the magnet.
void place_yoke_and_axis_points(const MembDims& m, TplPoint qv, MagnetsEmbLayout& L) {
  const double ra = L.ra, ry = L.ry_used, bm = m.bm;
  L.b = {L.q.x, L.w.y};
  L.vb = memb_scale(qv, std::hypot(L.v.x, L.v.y));
  L.y2 = memb_scale(qv, ry);
  L.y1 = {0.0, ry};
  L.g = memb_scale(qv, m.r4 - kIronUnderMagnetWidths * bm);
  if (L.w.y > L.g.y) L.g = L.y2;
  L.d1 = {0.0, std::max(ry, L.w.y - kAxisOffsetWidths * bm)};
  L.d2 = {0.0, L.w.y};
  L.d3 = {0.0, L.q.y};
  if (L.flat) {
    L.d4 = L.d5 = {0.0, ra};
  } else {
    // D4 never above D5: a nearly flat magnet keeps the pole axis in order.
    const double d4 = L.q.y + kAxisOffsetWidths * bm;
    L.d4 = d4 < ra && d4 < L.p.y ? TplPoint{0.0, d4} : TplPoint{0.0, L.p.y};
    L.d5 = {0.0, L.p.y};
  }
}

// The pole surface's chain: the cosine through its points, else an arc.
void lay_surface_chain(double rai, MagnetsEmbLayout& L) {
  using K = TplChainKind;
  std::vector<TplChain>& ch = L.chains;
  if (L.surface == MembSurface::cosine) {
    TplChain sc;
    sc.kind = K::points;
    sc.points = L.surface_points;
    ch.push_back(sc);
    return;
  }
  const double chord = memb_len(L.a1, L.a2);
  const int n = chord <= kMembMinLength ? 0 : memb_nodes(1.0, chord, L.d0, 1);
  if (L.surface == MembSurface::round) {
    memb_push(ch, K::arc_origin, L.a2, L.a1, n);
  } else if (n >= 1 && chord > kMembMinLength) {
    TplChain arc = tpl_chain(K::arc, L.a2, L.a1, n);
    arc.centre = L.c;
    arc.radius = rai;
    ch.push_back(arc);
  }
}

// The counts' densities on their node distance: in the air-gap distance the web (0.5), the
// surface's sides (0.8) and the pole axis beside the magnet (0.3); in the iron distance the
// magnet's long sides (0.8), its short sides (1.2), the yoke's sides (0.5), the shoe on the
// axis (1.3) and the yoke arc at half its angle.
constexpr double kWebDensity = 0.5;
constexpr double kSurfaceSideDensity = 0.8;
constexpr double kAxisDensity = 0.3;
constexpr double kMagnetLongDensity = 0.8;
constexpr double kMagnetShortDensity = 1.2;
constexpr double kYokeSideDensity = 0.5;
constexpr double kShoeAxisDensity = 1.3;
constexpr double kYokeArcDensity = 0.5;

// The chains of the pole below its surface; opposite sides of the four-sided areas alike.
void lay_pole_chains(double half, MagnetsEmbLayout& L) {
  using K = TplChainKind;
  const double d0 = L.d0, dx = L.dx, ry = L.ry_used;
  const double web = memb_len(L.a4, L.a5);
  const int n_web = web <= kMembMinLength ? 0 : memb_nodes(kWebDensity, web, d0, 2);
  const int n_long = memb_nodes(kMagnetLongDensity, memb_len(L.q, L.p), dx, 1);
  const int n_m = memb_nodes(kMagnetShortDensity, memb_len(L.w, L.q), dx, 1);
  const int n_b = memb_nodes(kMagnetShortDensity, memb_len(L.w, L.b), dx, 2);
  const int n_foot = memb_nodes(1.0, std::abs(L.q.x), dx, 2);
  const auto n_len = [](double f, TplPoint a, TplPoint e, double dist, int plus) {
    return memb_nodes(f, memb_len(a, e), dist, plus);
  };
  std::vector<TplChain>& ch = L.chains;
  memb_push(ch, K::line, L.a2, L.a3, n_len(kSurfaceSideDensity, L.a2, L.a3, d0, 1));
  memb_push(ch, K::line, L.a3, L.a4, n_len(kSurfaceSideDensity, L.a3, L.a4, d0, 1));
  memb_push(ch, K::line, L.a4, L.a5, n_web);
  memb_push(ch, K::line, L.a5, L.p, n_b);
  memb_push(ch, K::line, L.p, L.q, n_long);
  memb_push(ch, K::line, L.q, L.w, n_m);
  memb_push(ch, K::line, L.w, L.v, n_long);
  memb_push(ch, K::line, L.v, L.p, n_m);
  memb_push(ch, K::arc_origin, L.y2, L.y1, memb_nodes(kYokeArcDensity * half, ry, dx, 1));
  if (!L.flat) {
    memb_push(ch, K::line, L.q, L.b, n_m);
    memb_push(ch, K::line, L.b, L.w, n_b);
    memb_push(ch, K::line, L.a5, L.v, n_m);
  }
  memb_push(ch, K::line, L.v, L.vb, n_web);
  memb_push(ch, K::line, L.vb, L.a4, n_m);
  memb_push(ch, K::line, L.vb, L.g, n_len(kAxisDensity, L.vb, L.g, d0, 1));
  memb_push(ch, K::line, L.g, L.y2, n_len(kYokeSideDensity, L.g, L.y2, dx, 1));
  memb_push(ch, K::line, L.d1, L.y1, n_len(kYokeSideDensity, L.d1, L.y1, dx, 2));
  memb_push(ch, K::line, L.d1, L.d2, n_len(kAxisDensity, L.d1, L.d2, d0, 1));
  memb_push(ch, K::line, L.d2, L.d3, n_m);
  memb_push(ch, K::line, L.d3, L.d4, n_len(kAxisDensity, L.d3, L.d4, d0, 1));
  memb_push(ch, K::line, L.a1, L.d5, n_len(kShoeAxisDensity, L.a1, L.d5, dx, 1));
  memb_push(ch, K::line, L.d4, L.d5, n_len(1.0, L.d4, L.d5, dx, 1));
  memb_push(ch, K::line, L.q, L.d3, n_foot);
  memb_push(ch, K::line, L.b, L.d2, n_foot);
}

}  // namespace magnets_emb_layout_detail

MagnetsEmbLayout magnets_emb_layout(const TplPar& par, int poles, double zero_angle_deg) {
  namespace d = magnets_emb_layout_detail;
  MagnetsEmbLayout L;
  d::MembDims m = d::memb_dims(par, L);
  L.refusal = d::memb_refusal(poles, L.ra, m);
  if (!L.refusal.empty()) return L;
  d::memb_frame(par, poles, zero_angle_deg, m, L);
  const double half = L.pitch / 2.0;
  const double c = std::cos(half), s = std::sin(half);
  const TplPoint qv{s, c}, mv{-c, s};
  d::lay_pole_surface(m, qv, mv, L);
  d::place_magnet(m, mv, c, s, L);
  // The yoke circle stays below the magnet.
  L.ry_used = L.ry > L.w.y ? L.w.y - m.ag : L.ry;
  if (L.ry_used <= 0.0) {
    L.refusal = " Magnet too deep: no room for the yoke ";
    return L;
  }
  d::place_yoke_and_axis_points(m, qv, L);
  d::lay_surface_chain(m.rai, L);
  d::lay_pole_chains(half, L);
  return L;
}

}  // namespace quelm::model
