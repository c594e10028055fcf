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

// ---- Dimensions ---------------------------------------------------------------------------

constexpr float kMinAirLayerMm = 0.01f;  // a thinner air layer under the magnet is none
constexpr double kUnset = 1e-6;          // a length below this (m) was not given
constexpr double kDefaultRib = 0.002;    // the rib width BFE when none is given
constexpr double kMinRib = 0.0005;       // the thinnest rib the mesh resolves
// Each magnet end has a pocket and a rib: the narrowing reserves both widths twice.
constexpr double kBothEnds = 2.0;
// The fillet radius is cut to this share of the pocket width when it would not fit.
constexpr double kFilletShareOfPocket = 0.6;
constexpr int kMaxPieces = 51;          // magnet pieces along the width
constexpr double kDefaultGap = 0.0015;  // the band height when the air gap is not given
// The iron the narrowing leaves between the two ribs' outer ends and the chord.
constexpr double kNarrowingReserve = 0.004;
// An arc of radius HA reaches the inter-pole axis only from half the rotor radius on.
constexpr double kEccentricFromShareOfRa = 0.5;

// The widths of the pockets and ribs the magnet's chord has to leave, and the pocket height.
struct Reserves {
  double ribs = 0.0;     // k_b: both ribs
  double pockets = 0.0;  // k_a: both pockets
  double h_air = 0.0;    // the pocket height given
};

// The lengths of the argument record, the magnet's pieces and the band switch.
Reserves read_dimensions(const MagnetIron5Input& in, MagnetIron5Layout& L) {
  const TplPar& par = in.par;
  Reserves r;
  L.ra = kMetresPerMm * par[0];
  L.ri = kMetresPerMm * par[1];
  L.hm = kMetresPerMm * par[2];
  L.bm_given = L.bm = kMetresPerMm * par[3];
  L.dm = kMetresPerMm * par[4];
  L.de = par[5] < kMinAirLayerMm ? 0.0 : kMetresPerMm * par[5];
  double b0 = kMetresPerMm * par[6];
  if (b0 < kUnset) b0 = kDefaultRib;
  L.rib = std::max(kMinRib, b0);
  r.ribs = kBothEnds * b0;
  r.h_air = kMetresPerMm * std::abs(par[7]);
  L.pocket_h = std::min(L.hm, r.h_air);
  L.b_air = kMetresPerMm * std::abs(par[12]);
  if (L.b_air < kUnset) L.b_air = b0;
  r.pockets = kBothEnds * L.b_air;
  L.r1 = kMetresPerMm * std::abs(par[8]);
  if (L.r1 > L.b_air) L.r1 = kFilletShareOfPocket * L.b_air;
  L.perpendicular = par[9] >= 1.0f;
  const int np = embedded_nint(par[10]);
  L.magnets = np > 0;
  L.pieces = np < 2 ? 1 : std::min(np, kMaxPieces);
  L.gap = kMetresPerMm * std::abs(par[14]);
  if (L.gap == 0.0) L.gap = kDefaultGap;
  L.band = in.nodes && !in.band_done && par[14] >= 0.0f;
  L.pitch = 2.0 * kPiDouble / in.poles;
  return r;
}

// The magnet narrowed to the chord at its mid-depth less the pockets and ribs, and the
// dimensions refused before anything is placed.
void narrow_and_check(const Reserves& r, double th, MagnetIron5Layout& L) {
  const double chord = (L.ra - L.dm - L.hm / 2.0) * 2.0 * std::tan(th);
  if (L.bm + r.pockets + r.ribs + kNarrowingReserve > chord)
    L.bm = chord - (r.ribs + r.pockets + kNarrowingReserve);
  if (L.dm <= 0.0) {
    L.refusal = kMi5NoDistance;
  } else if (L.hm <= 0.0) {
    L.refusal = kMi5NoHeight;
  } else if (r.h_air <= 0.0) {
    L.refusal = kMi5NoPocket;
  } else if (L.bm <= 0.0) {
    L.refusal = kMi5NoWidth;
  }
}

// Pole contour: an eccentric arc for HA >= RA / 2 (when it reaches the inter-pole axis), else
// the circle RA leaving the pole edge at RA - HA.
void lay_pole_contour(float ha_mm, double th, MagnetIron5Layout& L) {
  double ha = kMetresPerMm * std::abs(ha_mm);
  if (ha > L.ra) ha = 0.0;
  L.rc = L.ra;
  L.centre = {0.0, 0.0};
  L.contour.kind = PoleContourKind::round;
  if (ha >= kEccentricFromShareOfRa * L.ra) {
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
}

// Along the air gap a node every two air-gap steps; in the iron 1.7 times as far apart.
constexpr double kAirgapStepsPerNode = 2.0;
constexpr double kIronStepsPerNode = 3.4;
constexpr double kMinNodeDistance = 0.2;  // the smallest relative node distance ND
// Along the pole contour a node every air-gap step: twice as dense as the air-gap distance.
constexpr double kContourRefinement = 2.0;

void set_node_distances(const MagnetIron5Input& in, MagnetIron5Layout& L) {
  L.step = in.airgap_step;
  L.w2 = kAirgapStepsPerNode * L.ra * L.step;
  L.d_iron = kIronStepsPerNode * L.ra * L.step;
  L.nd = std::max(kMinNodeDistance, static_cast<double>(in.par[13]));
}

// ---- Key points ---------------------------------------------------------------------------

// The unit vectors of the pole: u out along the pole axis, e across it towards the near side.
struct PoleAxes {
  TplPoint u, e;
};
PoleAxes pole_axes(double th) {
  return {{std::cos(th), std::sin(th)}, {std::sin(th), -std::cos(th)}};
}

// The points on the yoke circle, the pole contour and the band's circles.
void place_circle_points(MagnetIron5Layout& L, double th) {
  auto& P = L.p;
  const double g = L.gap;
  P[kMi5YokeNear] = P[kMi5YokeNearAgain] = {L.ri, 0.0};
  P[kMi5YokeFar] = polar(L.ri, L.pitch);
  P[kMi5EdgeNear] = {L.edge_radius, 0.0};
  P[kMi5PoleTop] = polar(L.ra, th);
  P[kMi5BandMidNear] = {L.ra + g / 2.0, 0.0};
  P[kMi5BandOuterNear] = {L.ra + g, 0.0};
  P[kMi5BandOuterFar] = polar(L.ra + g, L.pitch);
  P[kMi5BandMidFar] = polar(L.ra + g / 2.0, L.pitch);
  P[kMi5EdgeFar] = polar(L.edge_radius, L.pitch);
}

// The magnet's near end, the air layer under it and their mirror images.
void place_magnet_points(MagnetIron5Layout& L, const PoleAxes& ax) {
  auto& P = L.p;
  P[kMi5MagnetAxisTop] = scale(ax.u, L.ra - L.dm);
  P[kMi5MagnetTopEnd] = add(P[kMi5MagnetAxisTop], scale(ax.e, L.bm / 2.0));
  P[kMi5PocketFoot] = sub(P[kMi5MagnetTopEnd], scale(ax.u, L.pocket_h));
  P[kMi5MagnetFootEnd] = sub(P[kMi5MagnetTopEnd], scale(ax.u, L.hm));
  P[kMi5AirLayerEnd] = sub(P[kMi5MagnetFootEnd], scale(ax.u, L.de));
  for (std::size_t i = 0; i < 4; ++i)
    P[kMi5AirLayerFar + i] = magnet_iron5_mirror(P[kMi5AirLayerEnd + i], L.pitch);
}

// The pocket beyond the magnet's near end, the rib beyond it and the notch on the inter-pole
// axis: walls along the magnet's width, or perpendicular to the inter-pole axis.
void place_pocket_points(MagnetIron5Layout& L, const PoleAxes& ax) {
  auto& P = L.p;
  const TplPoint top = P[kMi5MagnetTopEnd], foot = P[kMi5PocketFoot];
  const double wide = L.b_air + L.rib;
  if (!L.perpendicular) {
    P[kMi5PocketTopOuter] = add(top, scale(ax.e, L.b_air));
    P[kMi5PocketFootOuter] = add(foot, scale(ax.e, L.b_air));
    P[kMi5RibTop] = add(top, scale(ax.e, wide));
    P[kMi5RibFoot] = add(foot, scale(ax.e, wide));
    P[kMi5NotchOuter] = {norm(P[kMi5RibTop]), 0.0};
    P[kMi5NotchInner] = {norm(P[kMi5RibFoot]), 0.0};
  } else {
    P[kMi5PocketTopOuter] = {top.x, top.y - L.b_air};
    P[kMi5PocketFootOuter] = {foot.x, top.y - L.b_air};
    P[kMi5RibTop] = {top.x, top.y - wide};
    P[kMi5RibFoot] = {foot.x, top.y - wide};
    P[kMi5NotchOuter] = {top.x, 0.0};
    P[kMi5NotchInner] = {foot.x, 0.0};
  }
}

// The pole contour over the rib's outer end, on both sides.
void place_rib_contour_points(MagnetIron5Layout& L, const PoleAxes& ax) {
  auto& P = L.p;
  const double wide = L.b_air + L.rib;
  const double k_rib = L.bm / 2.0 + wide;
  const double l66 = std::sqrt(std::max(0.0, L.rc * L.rc - k_rib * k_rib)) + norm(L.centre);
  P[kMi5RibContourAxis] = scale(ax.u, l66);
  P[kMi5RibContour] = add(P[kMi5RibContourAxis], scale(ax.e, k_rib));
  P[kMi5RibContourFar] = magnet_iron5_mirror(P[kMi5RibContour], L.pitch);
}

// Points closer than this share of RA are one point.
constexpr double kPointTolerance = 1e-5;

// What the built pole needs: the pocket, rib and notch inside the contour and the sector, the
// yoke under them above RI.
bool pole_fits(const MagnetIron5Layout& L, double tol) {
  const auto& P = L.p;
  return inside_circle(P[kMi5RibTop], L.centre, L.rc, tol) &&
         inside_circle(P[kMi5MagnetTopEnd], L.centre, L.rc, tol) && P[kMi5RibFoot].y > tol &&
         P[kMi5RibTop].y > tol && norm(P[kMi5NotchInner]) > L.ri + tol &&
         norm(P[kMi5AirLayerEnd]) > L.ri + tol && norm(P[kMi5NotchOuter]) < L.edge_radius - tol &&
         (!L.perpendicular || P[kMi5PocketFootOuter].y < P[kMi5PocketFoot].y - tol);
}

// The rounded outer corners of the near pocket (foot -> foot outer -> top outer -> top turns
// left).
struct PocketRounds {
  Fillet foot, top;
};
PocketRounds round_pocket_corners(MagnetIron5Layout& L) {
  auto& P = L.p;
  const Fillet f2 = fillet(P[kMi5PocketFoot], P[kMi5PocketFootOuter], P[kMi5PocketTopOuter], L.r1);
  const Fillet f27 =
      fillet(P[kMi5PocketFootOuter], P[kMi5PocketTopOuter], P[kMi5MagnetTopEnd], L.r1);
  P[kMi5FootRoundStart] = f2.t1;
  P[kMi5FootRoundEnd] = f2.t2;
  P[kMi5TopRoundStart] = f27.t1;
  P[kMi5TopRoundEnd] = f27.t2;
  L.fillet_centres = {f2.centre, f27.centre};
  // A wall too short for the rounding (perpendicular walls under a deep magnet end): the
  // rounding starts at the magnet corner.
  if (dot(sub(P[kMi5FootRoundStart], P[kMi5PocketFoot]),
          sub(P[kMi5PocketFootOuter], P[kMi5PocketFoot])) < 0.0)
    P[kMi5FootRoundStart] = P[kMi5PocketFoot];
  if (dot(sub(P[kMi5TopRoundStart], P[kMi5FootRoundEnd]),
          sub(P[kMi5PocketTopOuter], P[kMi5PocketFootOuter])) < 0.0)
    P[kMi5FootRoundEnd] = P[kMi5TopRoundStart] = mean({P[kMi5FootRoundEnd], P[kMi5TopRoundStart]});
  return {f2, f27};
}

// ---- Chains and areas ---------------------------------------------------------------------

// The chain and its mirror image on the far side.
void lay_both(std::vector<TplChain>& ch, const TplChain& c, double pitch) {
  ch.push_back(c);
  ch.push_back(mirrored(c, pitch));
}

// The magnet ends: the pocket height, the rest of the magnet, the air layer. Returns the node
// count of the magnet's height, which the cuts between the pieces take.
int lay_magnet_ends(const MagnetIron5Layout& L, std::vector<TplChain>& ch) {
  const auto& P = L.p;
  const double w2 = L.w2;
  const TplChain end_pocket = counted(P[kMi5MagnetTopEnd], P[kMi5PocketFoot], w2);
  lay_both(ch, end_pocket, L.pitch);
  int kx = end_pocket.nodes;
  if (L.hm > L.pocket_h) {
    const TplChain end_iron = counted(P[kMi5MagnetFootEnd], P[kMi5PocketFoot], w2);
    lay_both(ch, end_iron, L.pitch);
    kx += end_iron.nodes - 1;
  }
  if (L.de > 0.0)
    lay_both(ch, tpl_chain(TplChainKind::line, P[kMi5MagnetFootEnd], P[kMi5AirLayerEnd], 2),
             L.pitch);
  return kx;
}

// The magnet pieces and the air layer under them.
void lay_magnet_pieces(MagnetIron5Layout& L, int kx) {
  const auto& P = L.p;
  TplSector& S = L.sector;
  auto& ch = S.chains;
  const double w2 = L.w2;
  const int n = L.pieces;
  auto F = [&](int k) { return between(P[kMi5MagnetTopEnd], P[kMi5MagnetTopFar], k, n); };
  auto D = [&](int k) { return between(P[kMi5MagnetFootEnd], P[kMi5MagnetFootFar], k, n); };
  auto E = [&](int k) { return between(P[kMi5AirLayerEnd], P[kMi5AirLayerFar], k, n); };
  for (int k = 1; k <= n; ++k) {
    if (k < n) ch.push_back(tpl_chain(TplChainKind::line, F(k), D(k), kx));
    ch.push_back(counted(F(k - 1), F(k), w2));
    ch.push_back(counted(D(k - 1), D(k), w2));
    L.magnet_refs.push_back(mean({F(k - 1), F(k), D(k - 1), D(k)}));
    S.areas.push_back(embedded_air_area(L.magnet_refs.back()));
  }
  if (L.de > kUnset) {
    for (int k = 1; k <= n; ++k) {
      if (k < n) ch.push_back(tpl_chain(TplChainKind::line, D(k), E(k), 2));
      ch.push_back(counted(E(k - 1), E(k), w2));
      S.areas.push_back(embedded_air_area(mean({D(k - 1), D(k), E(k - 1), E(k)})));
    }
  }
}

// The pockets, ribs and notches of both sides and the pole contour from the pole edge to the
// rib, with the air areas of pocket, notch and pole edge.
void lay_pockets_and_ribs(const MagnetIron5Input& in, const PocketRounds& rounds,
                          MagnetIron5Layout& L) {
  const auto& P = L.p;
  TplSector& S = L.sector;
  auto& ch = S.chains;
  const double w2 = L.w2;
  auto both = [&](const TplChain& c) { lay_both(ch, c, L.pitch); };
  // A deep pocket against a small rounding: the rounding gets one node less.
  const int nc = L.hm / 4.0 > L.r1 ? 3 : 4;
  both(tpl_arc_chain(P[kMi5FootRoundStart], P[kMi5FootRoundEnd], rounds.foot.centre, L.r1, nc));
  both(tpl_arc_chain(P[kMi5TopRoundStart], P[kMi5TopRoundEnd], rounds.top.centre, L.r1, nc));
  both(counted(P[kMi5MagnetTopEnd], P[kMi5TopRoundEnd], w2));
  both(counted(P[kMi5PocketFoot], P[kMi5FootRoundStart], w2));
  both(counted(P[kMi5FootRoundEnd], P[kMi5TopRoundStart], w2));
  if (in.nodes) {
    both(counted(P[kMi5RibFoot], P[kMi5FootRoundStart], w2));
    both(counted(P[kMi5RibTop], P[kMi5TopRoundEnd], w2));
    both(counted(P[kMi5RibFoot], P[kMi5RibTop], w2));
    both(counted(P[kMi5NotchInner], P[kMi5NotchOuter], w2));
    both(counted(P[kMi5RibTop], P[kMi5RibContour], w2));
    both(counted(P[kMi5EdgeNear], P[kMi5NotchOuter], w2));
  }
  L.n_arc =
      embedded_nint(kContourRefinement * norm(sub(P[kMi5RibContour], P[kMi5EdgeNear])) / w2) + 1;
  both(tpl_arc_chain(P[kMi5EdgeNear], P[kMi5RibContour], L.centre, L.rc, L.n_arc));
  if (in.nodes) {
    // The notch's walls take half the nodes of the contour beside them.
    const int nb = std::max(2, embedded_nint(L.n_arc / 2.0));
    both(tpl_chain(TplChainKind::line, P[kMi5RibTop], P[kMi5NotchOuter], nb));
    both(tpl_chain(TplChainKind::line, P[kMi5NotchInner], P[kMi5RibFoot], nb));
  }
  const std::vector<TplArea> near_air = {
      embedded_air_area(mean({P[kMi5PocketFoot], P[kMi5MagnetTopEnd], P[kMi5FootRoundEnd]})),
      embedded_air_area(mean({P[kMi5NotchInner], P[kMi5NotchOuter], P[kMi5RibTop]})),
      embedded_air_area(mean({P[kMi5EdgeNear], P[kMi5NotchOuter], P[kMi5RibContour]}))};
  for (const TplArea& a : near_air) {
    S.areas.push_back(a);
    S.areas.push_back(embedded_air_area(magnet_iron5_mirror(a.ref, L.pitch)));
  }
}

// Coincident neighbours among the points on the axes and circles are merged before the yoke
// and surface chains.
void merge_coincident_points(MagnetIron5Layout& L, double tol) {
  auto& P = L.p;
  P[kMi5NotchInnerFar] = magnet_iron5_mirror(P[kMi5NotchInner], L.pitch);
  const MagnetIron5Point order[] = {kMi5YokeNear,      kMi5NotchInner,   kMi5PocketFootOuter,
                                    kMi5NotchInnerFar, kMi5YokeFar,      kMi5YokeNearAgain,
                                    kMi5EdgeNear,      kMi5PoleTop,      kMi5BandMidNear,
                                    kMi5BandOuterNear, kMi5BandOuterFar, kMi5BandMidFar};
  for (std::size_t i = 1; i < std::size(order); ++i) {
    TplPoint& prev = P[order[i - 1]];
    TplPoint& cur = P[order[i]];
    if (norm(sub(cur, prev)) < tol) {
      if (std::abs(prev.x) < tol) prev.x = 0.0;
      if (std::abs(prev.y) < tol) prev.y = 0.0;
      cur = prev;
    }
  }
}

// In the iron away from the air gap the nodes lie farther apart: along the yoke arc 1.5 and
// along the inter-pole axes 1.3 times the iron node distance; a chain has at least 4 nodes.
constexpr double kYokeSpread = 1.5;
constexpr double kEdgeSpread = 1.3;
constexpr int kMinYokeNodes = 4;
// The surface over the magnet keeps at least this many nodes.
constexpr int kMinMiddleNodes = 3;

// The yoke arc at RI, the edges on the inter-pole axes, the surface over the magnet. Returns
// the node count of the surface over the whole pitch.
int lay_yoke_and_surface(const MagnetIron5Input& in, MagnetIron5Layout& L) {
  const auto& P = L.p;
  auto& ch = L.sector.chains;
  const double coarse = L.nd * L.d_iron;
  const int n_yoke = embedded_nint(std::abs(L.ri * L.pitch) / (kYokeSpread * coarse)) + 1;
  ch.push_back(tpl_chain(TplChainKind::arc_origin, P[kMi5YokeNear], P[kMi5YokeFar],
                         std::max(kMinYokeNodes, n_yoke)));
  if (in.nodes) {
    const double edge = norm(sub(P[kMi5NotchInner], P[kMi5YokeNear]));
    int n_edge = embedded_nint(edge / (kEdgeSpread * coarse)) + 1;
    if (n_edge == 1 && edge > 0.0) n_edge = 2;
    lay_both(ch,
             tpl_chain(TplChainKind::line, P[kMi5NotchInner], P[kMi5YokeNear],
                       std::max(kMinYokeNodes, n_edge)),
             L.pitch);
  }
  const int n_surface = embedded_nint(kContourRefinement * L.ra * L.pitch / L.w2) + 1;
  L.n_middle = std::max(kMinMiddleNodes, n_surface - 2 * L.n_arc + 2);
  ch.push_back(tpl_arc_chain(P[kMi5RibContour], P[kMi5RibContourFar], L.centre, L.rc, L.n_middle));
  return n_surface;
}

// The band over the pitch.
void lay_band(const MagnetIron5Layout& L, int n_surface, TplSector& S) {
  EmbeddedBand b;
  b.ra = L.ra;
  b.height = L.gap;
  b.pitch = L.pitch;
  b.arc_nodes = n_surface;
  b.h = L.ra * L.step;
  b.contour_start = L.p[kMi5EdgeNear];
  b.contour_end = L.p[kMi5EdgeFar];
  add_embedded_band(b, S.chains, S.areas);
}

// The iron: the pole piece, both ribs and the yoke form one subregion.
void add_iron_areas(const MagnetIron5Input& in, double th, MagnetIron5Layout& L) {
  const auto& P = L.p;
  TplSector& S = L.sector;
  L.pole_piece_ref = polar(L.ra - L.dm / 2.0, th);
  const TplPoint rib_ref =
      mean({P[kMi5RibFoot], P[kMi5FootRoundEnd], P[kMi5TopRoundStart], P[kMi5RibTop]});
  const TplPoint yoke_ref =
      mean({P[kMi5YokeNear], P[kMi5YokeFar], P[kMi5AirLayerEnd], P[kMi5AirLayerFar]});
  bool first = true;
  for (const TplPoint& r :
       {L.pole_piece_ref, rib_ref, magnet_iron5_mirror(rib_ref, L.pitch), yoke_ref}) {
    if (r.x == 0.0 || r.y == 0.0) continue;
    S.areas.push_back(embedded_iron_area(r, in.iron_curve_key, first));
    first = false;
  }
}

// The sector: its outer corners on the band when it is laid, else on the pole contour; the
// flux boundary along the yoke arc at RI.
void close_sector(MagnetIron5Layout& L) {
  const auto& P = L.p;
  TplSector& S = L.sector;
  const TplPoint c2 = L.band ? P[kMi5BandOuterNear] : P[kMi5EdgeNear];
  const TplPoint c3 = L.band ? P[kMi5BandOuterFar] : P[kMi5EdgeFar];
  S.corners = {P[kMi5YokeNear], c2, c3, P[kMi5YokeFar]};
  S.open_area = pole_contour_allowance(L.contour, L.ra, L.pitch);
  S.bcond_line = {P[kMi5YokeFar], P[kMi5YokeNear]};
  S.bcond = true;
}

}  // namespace magnet_iron5_detail

TplPoint magnet_iron5_mirror(TplPoint p, double pitch) {
  const double c = std::cos(pitch), s = std::sin(pitch);
  return {p.x * c + p.y * s, p.x * s - p.y * c};
}

MagnetIron5Layout magnet_iron5_layout(const MagnetIron5Input& in) {
  using namespace magnet_iron5_detail;
  MagnetIron5Layout L;
  const Reserves reserves = read_dimensions(in, L);
  const double th = L.pitch / 2.0;
  narrow_and_check(reserves, th, L);
  lay_pole_contour(in.par[11], th, L);
  set_node_distances(in, L);

  const PoleAxes axes = pole_axes(th);
  place_circle_points(L, th);
  place_magnet_points(L, axes);
  place_pocket_points(L, axes);
  place_rib_contour_points(L, axes);
  // Dimensions that break the pole are refused, not built.
  const double tol = kPointTolerance * L.ra;
  if (L.refusal.empty() && !pole_fits(L, tol))
    L.refusal = kMi5PoleFit;
  if (!L.refusal.empty()) {
    L.sector.refused = true;
    return L;
  }
  const PocketRounds rounds = round_pocket_corners(L);

  TplSector& S = L.sector;
  S.mirror = false;
  S.window = {{L.ri * std::cos(L.pitch), 0.0}, {L.ra, L.ra * std::sin(L.pitch)}};
  const int kx = lay_magnet_ends(L, S.chains);
  lay_magnet_pieces(L, kx);
  lay_pockets_and_ribs(in, rounds, L);
  merge_coincident_points(L, tol);
  const int n_surface = lay_yoke_and_surface(in, L);
  if (L.band) lay_band(L, n_surface, S);
  add_iron_areas(in, th, L);
  if (!in.nodes) S.areas.clear();
  close_sector(L);
  return L;
}

}  // namespace quelm::model
