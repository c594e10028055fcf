#include "model/templates/magnets/magnet_iron5_layout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "base/numbers.h"
#include "model/chains/ndchn_line.h"
#include "model/geometry/construction_helpers.h"

namespace quelm::model {

namespace magnet_iron5_detail {

TplPoint add(TplPoint a, TplPoint b) { return {a.x + b.x, a.y + b.y}; }
TplPoint sub(TplPoint a, TplPoint b) { return {a.x - b.x, a.y - b.y}; }
TplPoint scale(TplPoint a, double k) { return {a.x * k, a.y * k}; }
double dot(TplPoint a, TplPoint b) { return a.x * b.x + a.y * b.y; }
double norm(TplPoint a) { return std::hypot(a.x, a.y); }
constexpr auto polar = tpl_polar;  // the frame's helper under this layout's short name
TplPoint mean(std::initializer_list<TplPoint> pts) {
  TplPoint s;
  for (const TplPoint& p : pts) s = add(s, p);
  return scale(s, 1.0 / static_cast<double>(pts.size()));
}
// The point k/n of the way from a to b.
TplPoint between(TplPoint a, TplPoint b, int k, int n) {
  return add(a, scale(sub(b, a), static_cast<double>(k) / n));
}

// A straight chain whose node count follows from the node distance d the way `ndchn_line_n`
// settles it; the count is fixed here so that the mirrored chain gets the same.
TplChain counted(TplPoint a, TplPoint b, double d) {
  const int n = ndchn_line_count(static_cast<float>(norm(sub(b, a))), static_cast<float>(d));
  return tpl_chain(TplChainKind::line, a, b, std::max(2, n));
}

TplChain mirrored(const TplChain& c, double pitch) {
  TplChain m = c;
  m.a = magnet_iron5_mirror(c.a, pitch);
  m.b = magnet_iron5_mirror(c.b, pitch);
  m.centre = magnet_iron5_mirror(c.centre, pitch);
  // An arc runs counter-clockwise about its centre: the mirror image runs from the far end.
  if (c.kind == TplChainKind::arc || c.kind == TplChainKind::arc_origin) std::swap(m.a, m.b);
  return m;
}

// The fillet of radius r on the left of the path a -> b -> c: the tangent points on a-b and on
// b-c and the centre.
struct Fillet {
  TplPoint t1, t2, centre;
};
Fillet fillet(TplPoint a, TplPoint b, TplPoint c, double r) {
  float t1x = 0, t1y = 0, t2x = 0, t2y = 0, cx = 0, cy = 0;
  round_corner(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
               static_cast<float>(b.y), static_cast<float>(c.x), static_cast<float>(c.y),
               static_cast<float>(r), t1x, t1y, t2x, t2y, cx, cy);
  return {{t1x, t1y}, {t2x, t2y}, {cx, cy}};
}

// A point strictly inside the circle (centre, radius) by more than tol.
bool inside_circle(TplPoint p, TplPoint centre, double radius, double tol) {
  return norm(sub(p, centre)) < radius - tol;
}

}  // namespace magnet_iron5_detail

TplPoint magnet_iron5_mirror(TplPoint p, double pitch) {
  const double c = std::cos(pitch), s = std::sin(pitch);
  return {p.x * c + p.y * s, p.x * s - p.y * c};
}

MagnetIron5Layout magnet_iron5_layout(const MagnetIron5Input& in) {
  using namespace magnet_iron5_detail;
  MagnetIron5Layout L;
  const TplPar& par = in.par;
  L.ra = 0.001 * par[0];
  L.ri = 0.001 * par[1];
  L.hm = 0.001 * par[2];
  L.bm_given = L.bm = 0.001 * par[3];
  L.dm = 0.001 * par[4];
  L.de = par[5] < 0.01f ? 0.0 : 0.001 * par[5];
  double b0 = 0.001 * par[6];
  if (b0 < 1e-6) b0 = 0.002;
  L.rib = std::max(0.0005, b0);
  const double k_b = 2.0 * b0;
  const double h_air = 0.001 * std::abs(par[7]);
  L.pocket_h = std::min(L.hm, h_air);
  L.b_air = 0.001 * std::abs(par[12]);
  if (L.b_air < 1e-6) L.b_air = b0;
  const double k_a = 2.0 * L.b_air;
  L.r1 = 0.001 * std::abs(par[8]);
  if (L.r1 > L.b_air) L.r1 = 0.6 * L.b_air;
  L.perpendicular = par[9] >= 1.0f;
  const int np = embedded_nint(par[10]);
  L.magnets = np > 0;
  L.pieces = np < 2 ? 1 : std::min(np, 51);
  L.gap = 0.001 * std::abs(par[14]);
  if (L.gap == 0.0) L.gap = 0.0015;
  L.band = in.nodes && !in.band_done && par[14] >= 0.0f;
  L.pitch = 2.0 * kPiDouble / in.poles;
  const double th = L.pitch / 2.0;
  const TplPoint u{std::cos(th), std::sin(th)}, e{std::sin(th), -std::cos(th)};

  // The magnet is narrowed to the chord at its mid-depth less the pockets and ribs.
  const double chord = (L.ra - L.dm - L.hm / 2.0) * 2.0 * std::tan(th);
  if (L.bm + k_a + k_b + 0.004 > chord) L.bm = chord - (k_b + k_a + 0.004);
  if (L.dm <= 0.0) {
    L.refusal = " Magnet distance from RA DM <= 0 ";
  } else if (L.hm <= 0.0) {
    L.refusal = " Magnet height HM <= 0 ";
  } else if (h_air <= 0.0) {
    L.refusal = " Air pocket height H_air = 0 ";
  } else if (L.bm <= 0.0) {
    L.refusal = " No room for the magnet: width BM <= 0 ";
  }

  // Pole contour: an eccentric arc for HA >= RA / 2 (when it reaches the inter-pole axis), else
  // the circle RA leaving the pole edge at RA - HA.
  double ha = 0.001 * std::abs(par[11]);
  if (ha > L.ra) ha = 0.0;
  L.rc = L.ra;
  L.centre = {0.0, 0.0};
  L.contour.kind = PoleContourKind::round;
  if (ha >= 0.5 * L.ra) {
    const double c = L.ra - ha;
    const double e1 = c * std::cos(th), e2 = c * std::sin(th);
    const double d = ha * ha - e2 * e2;
    if (d > 0.0) {
      L.rc = ha;
      L.centre = {e1, e2};
      L.edge_radius = e1 + std::sqrt(d);
      L.contour.kind = PoleContourKind::eccentric;
      L.contour.arc_radius = ha;
      L.contour.centre_dist = c;
    } else {
      ha = 0.0;
    }
  }
  if (L.contour.kind == PoleContourKind::round) L.edge_radius = L.ra - ha;
  L.contour.edge_radius = L.edge_radius;
  L.contour.depth = L.ra - L.edge_radius;

  L.step = in.airgap_step;
  L.w2 = 2.0 * L.ra * L.step;
  L.d_iron = 3.4 * L.ra * L.step;
  L.nd = std::max(0.2, static_cast<double>(par[13]));
  const double w2 = L.w2;

  // Key points.
  auto& P = L.p;
  const double g = L.gap;
  P[0] = P[6] = {L.ri, 0.0};
  P[5] = polar(L.ri, L.pitch);
  P[8] = {L.edge_radius, 0.0};
  P[11] = polar(L.ra, th);
  P[12] = {L.ra + g / 2.0, 0.0};
  P[13] = {L.ra + g, 0.0};
  P[14] = polar(L.ra + g, L.pitch);
  P[15] = polar(L.ra + g / 2.0, L.pitch);
  P[34] = polar(L.edge_radius, L.pitch);
  P[65] = scale(u, L.ra - L.dm);
  P[33] = add(P[65], scale(e, L.bm / 2.0));
  P[32] = sub(P[33], scale(u, L.pocket_h));
  P[31] = sub(P[33], scale(u, L.hm));
  P[30] = sub(P[31], scale(u, L.de));
  for (int i = 0; i < 4; ++i) P[40 + i] = magnet_iron5_mirror(P[30 + i], L.pitch);
  const double wide = L.b_air + L.rib;
  if (!L.perpendicular) {
    P[27] = add(P[33], scale(e, L.b_air));
    P[2] = add(P[32], scale(e, L.b_air));
    P[26] = add(P[33], scale(e, wide));
    P[21] = add(P[32], scale(e, wide));
    P[28] = {norm(P[26]), 0.0};
    P[1] = {norm(P[21]), 0.0};
  } else {
    P[27] = {P[33].x, P[33].y - L.b_air};
    P[2] = {P[32].x, P[33].y - L.b_air};
    P[26] = {P[33].x, P[33].y - wide};
    P[21] = {P[32].x, P[33].y - wide};
    P[28] = {P[33].x, 0.0};
    P[1] = {P[32].x, 0.0};
  }
  const double k_rib = L.bm / 2.0 + wide;
  const double l66 = std::sqrt(std::max(0.0, L.rc * L.rc - k_rib * k_rib)) + norm(L.centre);
  P[66] = scale(u, l66);
  P[49] = add(P[66], scale(e, k_rib));
  P[50] = magnet_iron5_mirror(P[49], L.pitch);

  // What the built pole needs: the pocket, rib and notch inside the contour and the sector, the
  // yoke under them above RI. Dimensions that break it are refused, not built.
  const double tol = 1e-5 * L.ra;
  if (L.refusal.empty()) {
    const bool fits = inside_circle(P[26], L.centre, L.rc, tol) &&
                      inside_circle(P[33], L.centre, L.rc, tol) && P[21].y > tol &&
                      P[26].y > tol && norm(P[1]) > L.ri + tol && norm(P[30]) > L.ri + tol &&
                      norm(P[28]) < L.edge_radius - tol &&
                      (!L.perpendicular || P[2].y < P[32].y - tol);
    if (!fits) L.refusal = " Magnet and air pockets do not fit into the pole ";
  }
  if (!L.refusal.empty()) {
    L.sector.refused = true;
    return L;
  }

  // The rounded outer corners of the near pocket (P32 -> P2 -> P27 -> P33 turns left).
  const Fillet f2 = fillet(P[32], P[2], P[27], L.r1);
  const Fillet f27 = fillet(P[2], P[27], P[33], L.r1);
  P[22] = f2.t1;
  P[23] = f2.t2;
  P[24] = f27.t1;
  P[25] = f27.t2;
  L.fillet_centres = {f2.centre, f27.centre};
  // A wall too short for the rounding (perpendicular walls under a deep magnet end): the
  // rounding starts at the magnet corner.
  if (dot(sub(P[22], P[32]), sub(P[2], P[32])) < 0.0) P[22] = P[32];
  if (dot(sub(P[24], P[23]), sub(P[27], P[2])) < 0.0) P[23] = P[24] = mean({P[23], P[24]});
  const int nc = L.hm / 4.0 > L.r1 ? 3 : 4;

  TplSector& S = L.sector;
  S.mirror = false;
  S.window = {{L.ri * std::cos(L.pitch), 0.0}, {L.ra, L.ra * std::sin(L.pitch)}};
  auto& ch = S.chains;
  auto both = [&](const TplChain& c) {
    ch.push_back(c);
    ch.push_back(mirrored(c, L.pitch));
  };

  // The magnet ends: the pocket height, the rest of the magnet, the air layer.
  const TplChain end_pocket = counted(P[33], P[32], w2);
  both(end_pocket);
  int kx = end_pocket.nodes;
  if (L.hm > L.pocket_h) {
    const TplChain end_iron = counted(P[31], P[32], w2);
    both(end_iron);
    kx += end_iron.nodes - 1;
  }
  if (L.de > 0.0) both(tpl_chain(TplChainKind::line, P[31], P[30], 2));

  // The magnet pieces and the air layer under them.
  const int n = L.pieces;
  auto F = [&](int k) { return between(P[33], P[43], k, n); };
  auto D = [&](int k) { return between(P[31], P[41], k, n); };
  auto E = [&](int k) { return between(P[30], P[40], k, n); };
  for (int k = 1; k <= n; ++k) {
    if (k < n) ch.push_back(tpl_chain(TplChainKind::line, F(k), D(k), kx));
    ch.push_back(counted(F(k - 1), F(k), w2));
    ch.push_back(counted(D(k - 1), D(k), w2));
    L.magnet_refs.push_back(mean({F(k - 1), F(k), D(k - 1), D(k)}));
    S.areas.push_back(embedded_air_area(L.magnet_refs.back()));
  }
  if (L.de > 1e-6) {
    for (int k = 1; k <= n; ++k) {
      if (k < n) ch.push_back(tpl_chain(TplChainKind::line, D(k), E(k), 2));
      ch.push_back(counted(E(k - 1), E(k), w2));
      S.areas.push_back(embedded_air_area(mean({D(k - 1), D(k), E(k - 1), E(k)})));
    }
  }

  // The pockets, ribs and notches of both sides.
  both(tpl_arc_chain(P[22], P[23], f2.centre, L.r1, nc));
  both(tpl_arc_chain(P[24], P[25], f27.centre, L.r1, nc));
  both(counted(P[33], P[25], w2));
  both(counted(P[32], P[22], w2));
  both(counted(P[23], P[24], w2));
  if (in.nodes) {
    both(counted(P[21], P[22], w2));
    both(counted(P[26], P[25], w2));
    both(counted(P[21], P[26], w2));
    both(counted(P[1], P[28], w2));
    both(counted(P[26], P[49], w2));
    both(counted(P[8], P[28], w2));
  }
  L.n_arc = embedded_nint(2.0 * norm(sub(P[49], P[8])) / w2) + 1;
  both(tpl_arc_chain(P[8], P[49], L.centre, L.rc, L.n_arc));
  if (in.nodes) {
    const int nb = std::max(2, embedded_nint(L.n_arc / 2.0));
    both(tpl_chain(TplChainKind::line, P[26], P[28], nb));
    both(tpl_chain(TplChainKind::line, P[1], P[21], nb));
  }
  const std::vector<TplArea> near_air = {embedded_air_area(mean({P[32], P[33], P[23]})),
                                         embedded_air_area(mean({P[1], P[28], P[26]})),
                                         embedded_air_area(mean({P[8], P[28], P[49]}))};
  for (const TplArea& a : near_air) {
    S.areas.push_back(a);
    S.areas.push_back(embedded_air_area(magnet_iron5_mirror(a.ref, L.pitch)));
  }

  // Coincident neighbours among P0..P15 are merged before the yoke and surface chains.
  P[4] = magnet_iron5_mirror(P[1], L.pitch);
  {
    const int order[] = {0, 1, 2, 4, 5, 6, 8, 11, 12, 13, 14, 15};
    for (std::size_t i = 1; i < std::size(order); ++i) {
      TplPoint& prev = P[static_cast<std::size_t>(order[i - 1])];
      TplPoint& cur = P[static_cast<std::size_t>(order[i])];
      if (norm(sub(cur, prev)) < tol) {
        if (std::abs(prev.x) < tol) prev.x = 0.0;
        if (std::abs(prev.y) < tol) prev.y = 0.0;
        cur = prev;
      }
    }
  }

  // The yoke arc at RI, the edges on the inter-pole axes, the surface over the magnet.
  const double coarse = L.nd * L.d_iron;
  const int n_yoke = embedded_nint(std::abs(L.ri * L.pitch) / (1.5 * coarse)) + 1;
  ch.push_back(tpl_chain(TplChainKind::arc_origin, P[0], P[5], std::max(4, n_yoke)));
  if (in.nodes) {
    const double edge = norm(sub(P[1], P[0]));
    int n_edge = embedded_nint(edge / (1.3 * coarse)) + 1;
    if (n_edge == 1 && edge > 0.0) n_edge = 2;
    both(tpl_chain(TplChainKind::line, P[1], P[0], std::max(4, n_edge)));
  }
  const int n_surface = embedded_nint(2.0 * L.ra * L.pitch / w2) + 1;
  L.n_middle = std::max(3, n_surface - 2 * L.n_arc + 2);
  ch.push_back(tpl_arc_chain(P[49], P[50], L.centre, L.rc, L.n_middle));

  // The band over the pitch.
  if (L.band) {
    EmbeddedBand b;
    b.ra = L.ra;
    b.height = g;
    b.pitch = L.pitch;
    b.arc_nodes = n_surface;
    b.h = L.ra * L.step;
    b.contour_start = P[8];
    b.contour_end = P[34];
    add_embedded_band(b, ch, S.areas);
  }

  // The iron: the pole piece, both ribs and the yoke form one subregion.
  L.pole_piece_ref = polar(L.ra - L.dm / 2.0, th);
  const TplPoint rib_ref = mean({P[21], P[23], P[24], P[26]});
  const TplPoint yoke_ref = mean({P[0], P[5], P[30], P[40]});
  bool first = true;
  for (const TplPoint& r :
       {L.pole_piece_ref, rib_ref, magnet_iron5_mirror(rib_ref, L.pitch), yoke_ref}) {
    if (r.x == 0.0 || r.y == 0.0) continue;
    S.areas.push_back(embedded_iron_area(r, in.iron_curve_key, first));
    first = false;
  }
  if (!in.nodes) S.areas.clear();

  // The sector: its outer corners on the band when it is laid, else on the pole contour; the
  // flux boundary along the yoke arc at RI.
  const TplPoint c2 = L.band ? P[13] : P[8];
  const TplPoint c3 = L.band ? P[14] : P[34];
  S.corners = {P[0], c2, c3, P[5]};
  S.bcond_line = {P[5], P[0]};
  S.bcond = true;
  return L;
}

}  // namespace quelm::model
