#include "model/templates/magnets/magnet_iron4_layout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "base/numbers.h"
#include "model/chains/ndchn_line.h"
#include "model/geometry/construction_helpers.h"

namespace quelm::model {

namespace magnet_iron4_detail {

TplPoint add(TplPoint a, TplPoint b) { return {a.x + b.x, a.y + b.y}; }
TplPoint sub(TplPoint a, TplPoint b) { return {a.x - b.x, a.y - b.y}; }
TplPoint scale(TplPoint a, double k) { return {a.x * k, a.y * k}; }
double dot(TplPoint a, TplPoint b) { return a.x * b.x + a.y * b.y; }
double norm(TplPoint a) { return std::hypot(a.x, a.y); }
constexpr auto polar = tpl_polar;  // the frame's helper under this layout's short name
TplPoint lerp(TplPoint a, TplPoint b, double t) { return add(a, scale(sub(b, a), t)); }
TplPoint mean(std::initializer_list<TplPoint> pts) {
  TplPoint s;
  for (const TplPoint& p : pts) s = add(s, p);
  return scale(s, 1.0 / static_cast<double>(pts.size()));
}

TplChain points_chain(std::vector<TplPoint> pts) {
  TplChain c;
  c.kind = TplChainKind::points;
  c.points = std::move(pts);
  return c;
}

// The node count a chain laid at the distance d receives.
int count_at(TplPoint a, TplPoint b, double d) {
  return ndchn_line_count(static_cast<float>(norm(sub(b, a))), static_cast<float>(d));
}

// The corner Q2 (path B1 -> Q2 -> Q1) and the corner Q1 (path Q2 -> Q1 -> A1), each rounded
// with the radius rc: the touching points and centres.
struct PocketCorners {
  TplPoint r1, r2, z1, r3, r4, z2;
};

PocketCorners round_pocket(TplPoint b1, TplPoint q2, TplPoint q1, TplPoint a1, double rc) {
  auto fillet = [rc](TplPoint p1, TplPoint p2, TplPoint p3, TplPoint& t1, TplPoint& t2,
                     TplPoint& c) {
    float t1x = 0, t1y = 0, t2x = 0, t2y = 0, cx = 0, cy = 0;
    round_corner(static_cast<float>(p1.x), static_cast<float>(p1.y), static_cast<float>(p2.x),
                 static_cast<float>(p2.y), static_cast<float>(p3.x), static_cast<float>(p3.y),
                 static_cast<float>(rc), t1x, t1y, t2x, t2y, cx, cy);
    t1 = {t1x, t1y};
    t2 = {t2x, t2y};
    c = {cx, cy};
  };
  PocketCorners k;
  fillet(b1, q2, q1, k.r1, k.r2, k.z1);
  fillet(q2, q1, a1, k.r3, k.r4, k.z2);
  return k;
}

// Sharp corners: the touching points at the corners themselves.
PocketCorners sharp_pocket(TplPoint q2, TplPoint q1) { return {q2, q2, q2, q1, q1, q1}; }

// The pole contour radius at the angle psi from the pole axis.
double contour_radius_at(const PoleContour& pc, double r1, double pitch, int poles, double psi) {
  switch (pc.kind) {
    case PoleContourKind::round:
      return r1;
    case PoleContourKind::cosine:
      return cosine_contour_radius(r1, pc.depth, pitch, psi);
    case PoleContourKind::field_shaped:
      return std::max(field_shaped_radius(r1, pc.delta, poles, psi), r1 - pc.depth);
    case PoleContourKind::eccentric: {
      const double ce = pc.centre_dist * std::cos(psi);
      const double d2 = pc.centre_dist * pc.centre_dist;
      return ce + std::sqrt(std::max(0.0, pc.arc_radius * pc.arc_radius - d2 + ce * ce));
    }
  }
  return r1;
}

// An air layer under the magnet thinner than this (mm) is none; one thinner than a micrometre
// (m) gets no areas of its own.
constexpr float kNoLayerBelowMm = 0.01f;
constexpr double kNoLayerAreasBelow = 1e-6;
// A band lower than this (m) is none.
constexpr double kNoBandBelow = 1e-8;
// Points closer than this share of RA are one point.
constexpr double kPointTolerance = 1e-5;
// The node distance of the yoke sides in air-gap steps, times the node factor and the
// relative node distance: the iron under the pockets is meshed coarse.
constexpr double kYokeSideSteps = 3.5;
// A magnet face within 0.1 of perpendicular to the inter-pole axis (the cosine of half a
// pitch below it) would meet the bridge line far out: the pocket runs along the pole axis.
constexpr double kAlongAxisCosine = 0.1;
// The corner radius is at most a third of the pocket height, so that both roundings and a
// straight piece fit on its side; below a micrometre (m) the corners are sharp.
constexpr double kCornerShareOfHeight = 3.0;
constexpr double kNoCornerBelow = 1e-6;
// The roundings leave at least a fifth of the pocket bottom straight (that straight part is
// the bridge); where they take more the radius is shrunk so that they take 80 %.
constexpr double kMinStraightBottom = 0.2;
constexpr double kRoundedBottom = 0.8;
// The yoke side's chain on the inter-pole axis ends at 80 % of the way from RI to the bridge.
constexpr double kYokeSideShare = 0.8;
// The inner arc at two air-gap steps times the relative node distance.
constexpr double kInnerArcSteps = 2.0;
// The window reaches 1.2 RA: past the band.
constexpr double kWindowShare = 1.2;
// The node distances in air-gap steps: the magnet's sides at 2, its faces and the pockets at
// 1.5, the inter-pole axes above the bridges at 2 and below them at 3.
constexpr double kSideSteps = 2.0, kFaceSteps = 1.5, kContourSideSteps = 2.0, kYokeSteps = 3.0;
// A cross line under the magnet joins its two end nodes only: the layer is thin.
constexpr int kEndNodesOnly = 2;
// The nodes of the corner roundings: 6 at the bottom's outer corner, 8 at its corner to the
// magnet.
constexpr int kOuterCornerNodes = 6, kInnerCornerNodes = 8;
// The fewest nodes of the inner arc and of a yoke side.
constexpr int kMinInnerArcNodes = 8, kMinYokeSideNodes = 4;
// The field-shaped contour is marched in steps of 1.2 times an even share of the pitch, so
// that its points stay no denser than the band's.
constexpr double kFieldStepFactor = 1.2;

// What the parts of the layout share beyond the layout record.
struct PoleFrame {
  double th = 0.0, c = 0.0, s = 0.0;  // half the pitch, its cosine and sine
  TplPoint u, v;                      // along the pole axis and across it
  double tol = 0.0;                   // points closer than this are one point
  EmbeddedNodeFactor nf;
  double d = 0.0;                     // the contour's depth on the inter-pole axis
  double rg = 0.0;                    // the radius of the air layer's bottom on the pole axis
};

// The working quantities of the argument record.
PoleFrame read_dimensions(const MagnetIron4Input& in, MagnetIron4Layout& L) {
  const TplPar& par = in.par;
  L.r1 = kMetresPerMm * par[0];
  L.r2 = kMetresPerMm * par[1];
  L.hm = kMetresPerMm * par[2];
  L.w = kMetresPerMm * par[3];
  L.dm = kMetresPerMm * par[4];
  L.g = par[5] < kNoLayerBelowMm ? 0.0 : kMetresPerMm * par[5];
  L.bfe = magnet_iron4_bridge(par[6]);
  L.hs = kMetresPerMm * std::abs(par[7]);
  L.pieces = magnet_iron4_pieces(par[10]);
  L.ag = kMetresPerMm * std::abs(par[14]);
  L.band = in.nodes && !in.band_done && par[14] >= 0.0f && L.ag > kNoBandBelow;
  L.pitch = 2.0 * kPiDouble / in.poles;
  PoleFrame F;
  F.th = L.pitch / 2.0;
  F.c = std::cos(F.th);
  F.s = std::sin(F.th);
  F.u = {F.c, F.s};
  F.v = {-F.s, F.c};
  F.tol = kPointTolerance * L.r1;
  return F;
}

// The air-gap step along the contour, the yoke sides' node distance and the pole contour.
void pick_distances_and_contour(const MagnetIron4Input& in, MagnetIron4Layout& L,
                                PoleFrame& F) {
  L.ld = L.r1 * in.airgap_step;
  F.nf = embedded_node_factor(in.par[13]);
  L.h = kYokeSideSteps * L.ld * F.nf.f * F.nf.nodedist;
  L.contour = pick_pole_contour(kMetresPerMm * in.par[12], L.r1, F.th, L.ag, false);
  F.d = L.contour.depth;
}

// The magnet and the pocket corners. Where the magnet face runs (nearly) parallel to the
// inter-pole axis it never meets the bridge line: the pocket then runs along the pole axis.
void place_magnet_and_pockets(const MagnetIron4Input& in, MagnetIron4Layout& L,
                              const PoleFrame& F) {
  const TplPoint u = F.u, v = F.v;
  L.s = scale(u, L.r1);
  L.m = scale(u, L.r1 - L.dm);
  L.a1 = sub(L.m, scale(v, L.w / 2.0));
  L.a2 = add(L.m, scale(v, L.w / 2.0));
  L.b = std::min(L.hm, L.hs);
  L.b1 = sub(L.a1, scale(u, L.b));
  L.b2 = sub(L.a2, scale(u, L.b));
  L.c1 = sub(L.a1, scale(u, L.hm));
  L.c2 = sub(L.a2, scale(u, L.hm));
  L.g1 = sub(L.c1, scale(u, L.g));
  L.g2 = sub(L.c2, scale(u, L.g));
  const bool along_axis = in.par[9] >= 1.0f || F.c < kAlongAxisCosine;
  if (along_axis) {
    L.q1 = {L.a1.x, L.bfe};
    L.q2 = {L.b1.x, L.bfe};
  } else {
    L.q1 = {L.m.x - (L.bfe - L.m.y) * std::tan(F.th), L.bfe};
    L.q2 = {L.q1.x - L.b / F.c, L.bfe};
  }
}

// What the pole must hold: the pockets above the bridge line and clear of RI, the magnet and
// the pockets under the contour, the air layer above RI.
bool fits_in_pole(const MagnetIron4Input& in, const MagnetIron4Layout& L, PoleFrame& F) {
  F.rg = L.r1 - L.dm - L.hm - L.g;
  const double tol = F.tol;
  auto under_contour = [&](TplPoint p) {
    const double psi = std::abs(std::atan2(p.y, p.x) - F.th);
    return norm(p) < contour_radius_at(L.contour, L.r1, L.pitch, in.poles_total, psi) - tol;
  };
  return !(L.b1.y <= L.bfe + tol || L.g1.y <= tol || L.q2.x <= L.r2 + tol ||
           F.rg <= L.r2 + tol || norm(sub(L.q1, L.q2)) <= tol || !under_contour(L.a1) ||
           !under_contour(L.q1) || !under_contour(L.m) || L.q1.x >= L.r1 - F.d - tol);
}

// The rounded corners: dropped when a touching point falls beyond the pocket side; the
// radius shrunk when the roundings leave less than a fifth of the pocket bottom straight
// (that straight part is the bridge).
void round_corners(const MagnetIron4Input& in, MagnetIron4Layout& L) {
  const double rc0 = std::min(L.hs / kCornerShareOfHeight, kMetresPerMm * std::abs(in.par[8]));
  L.rc = rc0 >= kNoCornerBelow ? rc0 : 0.0;
  PocketCorners k = L.rc > 0.0 ? round_pocket(L.b1, L.q2, L.q1, L.a1, L.rc)
                               : sharp_pocket(L.q2, L.q1);
  const TplPoint bottom = sub(L.q1, L.q2);
  const double bottom_len2 = dot(bottom, bottom);
  if (L.rc > 0.0) {
    const double straight = dot(sub(k.r3, k.r2), bottom) / bottom_len2;
    if (straight < kMinStraightBottom) {
      const double used = 1.0 - straight;  // the share of the bottom the roundings take
      L.rc *= kRoundedBottom / used;
      k = round_pocket(L.b1, L.q2, L.q1, L.a1, L.rc);
    }
    const bool r1_out = dot(sub(k.r1, L.b1), sub(L.q2, L.b1)) < 0.0;
    const bool r4_out = dot(sub(k.r4, L.a1), sub(L.q1, L.a1)) < 0.0;
    if (r1_out || r4_out) {
      L.rc = 0.0;
      k = sharp_pocket(L.q2, L.q1);
    }
  }
  L.rounded = L.rc > 0.0;
  L.r1p = k.r1, L.r2p = k.r2, L.z1 = k.z1, L.r3p = k.r3, L.r4p = k.r4, L.z2 = k.z2;
}

// The second pocket as the mirror image of the first about the pole axis; the bridges' feet,
// the yoke sides' ends, the contour and RI on both inter-pole axes.
void place_mirror_and_sides(MagnetIron4Layout& L, const PoleFrame& F) {
  auto mirror = [&L](TplPoint p) { return polar(norm(p), L.pitch - std::atan2(p.y, p.x)); };
  L.r1m = mirror(L.r1p), L.r2m = mirror(L.r2p), L.r3m = mirror(L.r3p), L.r4m = mirror(L.r4p);
  L.z1m = mirror(L.z1), L.z2m = mirror(L.z2);
  L.f1 = {L.r2p.x, 0.0};
  L.f2 = {L.r3p.x, 0.0};
  L.f1m = polar(norm(L.r2p), L.pitch);
  L.f2m = polar(norm(L.r3p), L.pitch);
  L.h1 = {L.r2 + kYokeSideShare * (L.r2p.x - L.r2), 0.0};
  L.h2 = polar(L.h1.x, L.pitch);
  L.t1 = {L.r1 - F.d, 0.0};
  L.t2 = polar(L.r1 - F.d, L.pitch);
  L.o1 = {L.r2, 0.0};
  L.o2 = polar(L.r2, L.pitch);
}

// The node counts of the contour and band arcs, the inner arc and the yoke sides.
void count_nodes(const MagnetIron4Input& in, MagnetIron4Layout& L, const PoleFrame& F) {
  L.na = embedded_nint(L.pitch / in.airgap_step) + 1;
  L.ny = embedded_nint(std::abs(L.r2 * L.pitch) / (kInnerArcSteps * L.ld * F.nf.nodedist)) + 1;
  const double side = norm(sub(L.f1, L.o1));
  L.nh = side < F.tol || L.h <= 0.0 ? 0 : 2 * embedded_nint(side / L.h) + 1;
}

// The magnet sides; the nodes of a cross line between the pieces.
int lay_magnet_sides(MagnetIron4Layout& L) {
  auto& ch = L.sector.chains;
  const double d = kSideSteps * L.ld;
  ch.push_back(tpl_dist_chain(L.a1, L.b1, d));
  ch.push_back(tpl_dist_chain(L.a2, L.b2, d));
  int n_cross = count_at(L.a2, L.b2, d);
  if (L.b < L.hm) {
    ch.push_back(tpl_dist_chain(L.c1, L.b1, d));
    ch.push_back(tpl_dist_chain(L.c2, L.b2, d));
    n_cross += std::max(2, count_at(L.c2, L.b2, d)) - 1;
  }
  if (L.g > 0.0) {
    ch.push_back(tpl_chain(TplChainKind::line, L.c1, L.g1, kEndNodesOnly));
    ch.push_back(tpl_chain(TplChainKind::line, L.c2, L.g2, kEndNodesOnly));
  }
  return n_cross;
}

// The pieces: the faces divided into equal parts, a cross line between two pieces; the air
// layer under the magnet divided as the magnet.
void lay_pieces(MagnetIron4Layout& L, int n_cross) {
  auto& ch = L.sector.chains;
  auto& areas = L.sector.areas;
  const double d = kFaceSteps * L.ld;
  const int kp = L.pieces;
  for (int j = 1; j <= kp; ++j) {
    const TplPoint a0 = lerp(L.a1, L.a2, static_cast<double>(j - 1) / kp);
    const TplPoint aj = lerp(L.a1, L.a2, static_cast<double>(j) / kp);
    const TplPoint c0 = lerp(L.c1, L.c2, static_cast<double>(j - 1) / kp);
    const TplPoint cj = lerp(L.c1, L.c2, static_cast<double>(j) / kp);
    if (j < kp) ch.push_back(tpl_chain(TplChainKind::line, aj, cj, n_cross));
    ch.push_back(tpl_dist_chain(a0, aj, d));
    ch.push_back(tpl_dist_chain(c0, cj, d));
    L.piece_refs.push_back(mean({a0, aj, c0, cj}));
    areas.push_back(embedded_air_area(L.piece_refs.back()));  // the magnet subregion comes later
  }
  if (L.g > kNoLayerAreasBelow) {
    for (int j = 1; j <= kp; ++j) {
      const TplPoint c0 = lerp(L.c1, L.c2, static_cast<double>(j - 1) / kp);
      const TplPoint cj = lerp(L.c1, L.c2, static_cast<double>(j) / kp);
      const TplPoint g0 = lerp(L.g1, L.g2, static_cast<double>(j - 1) / kp);
      const TplPoint gj = lerp(L.g1, L.g2, static_cast<double>(j) / kp);
      if (j < kp) ch.push_back(tpl_chain(TplChainKind::line, cj, gj, kEndNodesOnly));
      ch.push_back(tpl_dist_chain(g0, gj, d));
      areas.push_back(embedded_air_area(mean({c0, cj, g0, gj})));
    }
  }
}

// The two pockets (the arcs run counter-clockwise about their centres).
void lay_pockets(bool nodes, MagnetIron4Layout& L) {
  auto& ch = L.sector.chains;
  auto& areas = L.sector.areas;
  const double d = kFaceSteps * L.ld;
  if (L.rounded) {
    ch.push_back(tpl_arc_chain(L.r1p, L.r2p, L.z1, L.rc, kOuterCornerNodes));
    ch.push_back(tpl_arc_chain(L.r3p, L.r4p, L.z2, L.rc, kInnerCornerNodes));
  }
  ch.push_back(tpl_dist_chain(L.a1, L.r4p, d));
  ch.push_back(tpl_dist_chain(L.b1, L.r1p, d));
  ch.push_back(tpl_dist_chain(L.r2p, L.r3p, d));
  if (nodes) {
    ch.push_back(tpl_dist_chain(L.r3p, L.f2, d));
    ch.push_back(tpl_dist_chain(L.f1, L.r2p, d));
  }
  areas.push_back(embedded_air_area(mean({L.b1, L.a1, L.r2p})));
  if (L.rounded) {
    ch.push_back(tpl_arc_chain(L.r4m, L.r3m, L.z2m, L.rc, kInnerCornerNodes));
    ch.push_back(tpl_arc_chain(L.r2m, L.r1m, L.z1m, L.rc, kOuterCornerNodes));
  }
  ch.push_back(tpl_dist_chain(L.a2, L.r4m, d));
  ch.push_back(tpl_dist_chain(L.b2, L.r1m, d));
  ch.push_back(tpl_dist_chain(L.r2m, L.r3m, d));
  if (nodes) {
    ch.push_back(tpl_dist_chain(L.r3m, L.f2m, d));
    ch.push_back(tpl_dist_chain(L.f1m, L.r2m, d));
  }
  areas.push_back(embedded_air_area(mean({L.r2m, L.b2, L.a2})));
}

// The bridges, the inter-pole axes under them and the inner arc.
void lay_bridges_and_yoke(bool nodes, MagnetIron4Layout& L) {
  auto& ch = L.sector.chains;
  const double ld = L.ld;
  if (nodes) {
    ch.push_back(tpl_dist_chain(L.f1, L.f2, kFaceSteps * ld));
    ch.push_back(tpl_dist_chain(L.f1m, L.f2m, kFaceSteps * ld));
  }
  ch.push_back(tpl_chain(TplChainKind::arc_origin, L.o1, L.o2, std::max(kMinInnerArcNodes, L.ny)));
  if (nodes) {
    ch.push_back(tpl_chain(TplChainKind::line, L.o1, L.h1, std::max(kMinYokeSideNodes, L.nh)));
    ch.push_back(tpl_chain(TplChainKind::line, L.o2, L.h2, std::max(kMinYokeSideNodes, L.nh)));
    ch.push_back(tpl_dist_chain(L.h1, L.f1, kYokeSteps * ld));
    ch.push_back(tpl_dist_chain(L.f1m, L.h2, kYokeSteps * ld));
  }
}

// The field-shaped contour in two halves from the pole axis down to the cut over the pocket
// corner, each joined to its end on an inter-pole axis by an arc.
void lay_field_shaped_contour(const MagnetIron4Input& in, MagnetIron4Layout& L,
                              const PoleFrame& F) {
  auto& ch = L.sector.chains;
  const double th = F.th;
  const TplPoint stop{L.t1.x, L.r4p.y + L.bfe * std::tan(th)};
  FieldContourArgs fa;
  fa.ra = L.r1;
  fa.delta = L.contour.delta;
  fa.poles = in.poles_total;
  fa.cut_radius = norm(stop);
  fa.half_pitch = th;
  fa.max_points = L.na - 1;
  fa.base_step = L.na > 1 ? kFieldStepFactor * L.pitch / (L.na - 1) : th;
  fa.stop_at_cut = true;
  std::vector<ContourPoint> cp = field_shaped_points(fa);
  // A contour that cannot be marched is the stop radius on the pole axis, joined to both
  // ends.
  if (cp.size() == 1) cp.front().psi = 0.0;
  for (const int sign : {-1, 1}) {
    std::vector<TplPoint> pts = contour_to_local(cp, th, sign);
    const TplPoint last = pts.back();
    if (pts.size() >= 2) ch.push_back(points_chain(std::move(pts)));
    const TplPoint end = sign < 0 ? L.t1 : L.t2;
    const int n = std::max(2, count_at(last, end, L.ld));
    ch.push_back(sign < 0 ? tpl_chain(TplChainKind::arc_origin, L.t1, last, n)
                          : tpl_chain(TplChainKind::arc_origin, last, L.t2, n));
  }
}

// The pole contour from T1 to T2, and the inter-pole axes from it to the bridges.
void lay_contour(const MagnetIron4Input& in, MagnetIron4Layout& L, const PoleFrame& F) {
  auto& ch = L.sector.chains;
  switch (L.contour.kind) {
    case PoleContourKind::round:
      ch.push_back(tpl_arc_chain(L.t1, L.t2, {0.0, 0.0}, L.r1, L.na));
      break;
    case PoleContourKind::eccentric:
      ch.push_back(tpl_arc_chain(L.t1, L.t2, scale(F.u, L.contour.centre_dist),
                                 L.contour.arc_radius, L.na));
      break;
    case PoleContourKind::cosine: {
      std::vector<TplPoint> pts;
      const int n = std::max(2, L.na);
      for (int i = 0; i < n; ++i) {
        const double phi = i * L.pitch / (n - 1);
        pts.push_back(polar(cosine_contour_radius(L.r1, F.d, L.pitch, phi - F.th), phi));
      }
      pts.front() = L.t1;
      pts.back() = L.t2;
      ch.push_back(points_chain(std::move(pts)));
      break;
    }
    case PoleContourKind::field_shaped:
      lay_field_shaped_contour(in, L, F);
      break;
  }
  if (in.nodes) {
    ch.push_back(tpl_dist_chain(L.t1, L.f2, kContourSideSteps * L.ld));
    ch.push_back(tpl_dist_chain(L.f2m, L.t2, kContourSideSteps * L.ld));
  }
}

// The band over the pitch.
void lay_band(MagnetIron4Layout& L) {
  if (!L.band) return;
  EmbeddedBand band;
  band.ra = L.r1;
  band.height = L.ag;
  band.pitch = L.pitch;
  band.arc_nodes = L.na;
  band.h = L.ld;
  band.contour_start = L.t1;
  band.contour_end = L.t2;
  add_embedded_band(band, L.sector.chains, L.sector.areas);
}

// The iron: pole shoe, the two bridges and the core (on the pole axis half way between RI
// and the air layer).
void iron_areas(const MagnetIron4Input& in, MagnetIron4Layout& L, const PoleFrame& F) {
  auto& areas = L.sector.areas;
  L.iron_ref = mean({L.s, L.m});
  areas.push_back(embedded_iron_area(L.iron_ref, in.iron_curve_key, true));
  areas.push_back(embedded_iron_area({(L.r2p.x + L.r3p.x) / 2.0, L.r3p.y / 2.0},
                                     in.iron_curve_key, false));
  areas.push_back(embedded_iron_area(scale(add(add(L.r2m, scale(L.r3m, 2.0)), L.f2m), 0.25),
                                     in.iron_curve_key, false));
  areas.push_back(embedded_iron_area(scale(F.u, (L.r2 + F.rg) / 2.0), in.iron_curve_key, false));
  if (!in.nodes) areas.clear();
}

// The refusal of dimensions that give no sound pole: the message, nothing laid.
MagnetIron4Layout& refuse(MagnetIron4Layout& L, const char* message) {
  L.refusal = message;
  L.sector.refused = true;
  return L;
}

}  // namespace magnet_iron4_detail

int magnet_iron4_pieces(float magn_num) {
  return std::clamp(embedded_nint(magn_num), 1, kMagnetIron4MaxPieces);
}

// A bridge value below a micrometre (m) asks for the default of 1 mm; a bridge is at least
// half a millimetre, thinner iron cannot be meshed.
double magnet_iron4_bridge(float iron_bfe) {
  constexpr double kNoBridgeBelow = 1e-6, kDefaultBridge = 0.001, kMinBridge = 0.0005;
  double bfe = kMetresPerMm * iron_bfe;
  if (bfe < kNoBridgeBelow) bfe = kDefaultBridge;
  return std::max(bfe, kMinBridge);
}

MagnetIron4Layout magnet_iron4_layout(const MagnetIron4Input& in) {
  using namespace magnet_iron4_detail;
  MagnetIron4Layout L;
  PoleFrame F = read_dimensions(in, L);
  if (L.hm <= 0.0 || L.w <= 0.0 || L.hs <= 0.0) {
    return refuse(L, " Magnet height, width and H_air must be > 0 ");
  }
  pick_distances_and_contour(in, L, F);
  place_magnet_and_pockets(in, L, F);
  if (!fits_in_pole(in, L, F)) return refuse(L, " Magnet and pockets do not fit into the pole ");
  round_corners(in, L);
  place_mirror_and_sides(L, F);
  if (L.f2.x >= L.t1.x - F.tol) return refuse(L, " Magnet and pockets do not fit into the pole ");
  count_nodes(in, L, F);

  TplSector& S = L.sector;
  S.window = {L.o1, L.o2, {kWindowShare * L.r1, 0.0}, polar(kWindowShare * L.r1, L.pitch)};
  S.mirror = false;
  S.bcond = false;
  lay_pieces(L, lay_magnet_sides(L));
  lay_pockets(in.nodes, L);
  lay_bridges_and_yoke(in.nodes, L);
  lay_contour(in, L, F);
  lay_band(L);
  iron_areas(in, L, F);

  // Sector corners: the yoke side and the air-gap side (band or contour).
  const double outer = L.band ? L.r1 + L.ag : norm(L.t1);
  S.corners = {L.o1, {outer, 0.0}, polar(outer, L.pitch), L.o2};
  S.open_area = pole_contour_allowance(L.contour, L.r1, L.pitch);
  return L;
}

}  // namespace quelm::model
