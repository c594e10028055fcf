#include "model/templates/magnets/magnet_in_iron_layout.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace quelm::model {

namespace magnet_in_iron_detail {

TplPoint add(TplPoint a, TplPoint b) { return {a.x + b.x, a.y + b.y}; }
TplPoint sub(TplPoint a, TplPoint b) { return {a.x - b.x, a.y - b.y}; }
TplPoint scale(TplPoint a, double k) { return {a.x * k, a.y * k}; }
double norm(TplPoint a) { return std::hypot(a.x, a.y); }
constexpr auto polar = tpl_polar;  // the frame's helper under this layout's short name
TplPoint mean(std::initializer_list<TplPoint> pts) {
  TplPoint s;
  for (const TplPoint& p : pts) s = add(s, p);
  return scale(s, 1.0 / static_cast<double>(pts.size()));
}

// N = nint(L / d) + 1, at least 2 for a chain of positive length.
int count_for(double length, double d) {
  if (d <= 0.0) return length > 0.0 ? 2 : 1;
  int n = embedded_nint(length / d) + 1;
  if (length > 0.0 && n < 2) n = 2;
  return n;
}

// The radius of the pole contour at the angle psi from the pole axis.
double contour_radius(const PoleContour& pc, double ra, double pitch, int poles, double psi) {
  switch (pc.kind) {
    case PoleContourKind::round:
      return ra;
    case PoleContourKind::cosine:
      return cosine_contour_radius(ra, pc.depth, pitch, psi);
    case PoleContourKind::field_shaped:
      return std::max(field_shaped_radius(ra, pc.delta, poles, psi), ra - pc.depth);
    case PoleContourKind::eccentric: {
      // The ray from the origin meets the circle of radius HA about the point d on the axis.
      const double ce = pc.centre_dist * std::cos(psi);
      const double d2 = pc.centre_dist * pc.centre_dist;
      return ce + std::sqrt(std::max(0.0, pc.arc_radius * pc.arc_radius - d2 + ce * ce));
    }
  }
  return ra;
}

// An air layer under the magnet thinner than this (mm) is none, as the template's check has it.
constexpr float kNoLayerBelowMm = 0.01f;
// A shaft radius of 98 % of RI or more leaves a ring too thin to mesh: the yoke runs to RI.
constexpr double kShaftRingLimit = 0.98;
// A band or air gap lower than this (m) is none.
constexpr double kNoBandBelow = 1e-8;
// Points closer than this share of RA are one point.
constexpr double kPointTolerance = 1e-5;
// An air gap of the model below this (m) is none: the node distances follow the step.
constexpr double kNoModelAirgapBelow = 1e-6;

// The node distances in air-gap steps: with a coarse relative node distance (above 1) the
// pocket is meshed at 1.5 steps and the iron at 3.5 steps times the node factor; on a model
// with an air gap the pocket takes the air-gap width and the iron 2.1 of it, so that the
// elements of the gap grow into the pole; else 1.8 and 3.8 steps, finer by the root of the
// relative node distance.
constexpr double kFineStepsCoarse = 1.5, kCoarseStepsCoarse = 3.5;
constexpr double kCoarseOverAirgap = 2.1;
constexpr double kFineSteps = 1.8, kCoarseSteps = 3.8;

// The outer corner of an air triangle nearer to the pole contour than this share of HS leaves
// too little iron over the triangle: it is pulled in.
constexpr double kTriangleIronShare = 0.5;
// A yoke under the pocket end thinner than three air-gap steps cannot be meshed: the pocket end
// on the inter-pole axis moves to 60 % of the way from RI to the foot of the pocket end.
constexpr double kThinYokeSteps = 3.0;
constexpr double kThinYokeShift = 0.6;

// The key points walked for coincident neighbours: P(1) to P(29).
constexpr int kMergedPoints = 28;

// The inter-pole side of the yoke at 1.3 coarse distances, the magnet end at two air-gap steps:
// the yoke's long straight side needs fewer nodes than the iron round the pocket, the magnet
// end more than the pocket's width.
constexpr double kYokeSideDistance = 1.3;
constexpr double kMagnetEndSteps = 2.0;
// The shaft ring's sides: 55 % of the ring's depth in steps of the iron's distance.
constexpr double kShaftSideShare = 0.55;
// Without a hole the pole axis under the pocket runs at 0.9 coarse distances, a little finer
// than the iron, for the elements between the pocket and RI.
constexpr double kAxisUnderPocketDistance = 0.9;
// The fewest nodes of an arc of the yoke or the shaft: fewer leaves its elements long.
constexpr int kMinArcNodes = 5;
// The chains round the air triangle of a rotor at 0.8 fine distances: the triangle's sharp
// corner needs smaller elements than the pocket.
constexpr double kTriangleDistance = 0.8;

// The reference points: the pole shoe at a twentieth of the pitch from the inter-pole axis
// (inside the shoe for every pocket), the yoke midway across the half pole (a quarter pitch);
// the yoke a fifth of the taller of magnet and bridge above RI, or half the bridge height
// inside the bridge ring when there is a hole.
constexpr double kShoeRefPitchDivisor = 20.0;
constexpr double kYokeRefPitchDivisor = 4.0;
constexpr double kYokeRefShare = 0.2;
constexpr double kHoleRingRefShare = 0.5;

// The key points P(1..50) by what they are; "side" is the inter-pole axis at angle 0, "far
// side" the one at the pitch, "axis" the pole axis at half a pitch. The pocket end and its
// corners lie in the half towards the side; the mirror points in the other half.
enum Point : std::size_t {
  kYokeOnSide = 1,            // RI on the side
  kBottomFootOnSide = 2,      // the line of the pocket bottom meets the side
  kPocketInner = 3,           // the pocket's inner corner at the magnet end
  kPocketInnerMirror = 4,     // the same corner in the other half
  kBottomFootOnFarSide = 5,   // the pocket bottom's foot on the far side
  kYokeOnAxis = 6,            // RI on the axis
  kYokeOnSideAgain = 7,       // RI on the side, the neighbour of the point after it
  kEndFootOnSide = 8,         // the foot of the pocket end (of the air triangle) on the side
  kContourOnSide = 9,         // the pole contour on the side
  kPocketOuter = 10,          // the pocket's outer corner at the magnet end
  kPocketOuterMirror = 11,    // the same corner in the other half
  kAirgapOnAxis = 12,         // RA on the axis
  kBandMiddleOnSide = 13,     // the band's middle circle on the side
  kBandOuterOnSide = 14,      // the band's outer circle on the side
  kBandOuterOnFarSide = 15,   // the band's outer circle on the far side
  kBandMiddleOnFarSide = 16,  // the band's middle circle on the far side
  kPocketTopOnAxis = 17,      // the pocket's outer face on the axis
  kPocketBottomOnAxis = 18,   // the pocket bottom on the axis
  kHoleTopCorner = 20,        // the hole's top arc at its end
  kHoleTopOnAxis = 21,        // the hole's top arc on the axis
  kHoleBottomOnAxis = 22,     // the hole's bottom arc (RI + BH) on the axis
  kHoleBottomCorner = 23,     // the hole's bottom arc at BW from the side
  kHoleSideCorner = 24,       // the hole's side at RI + 2 BH, BW from the side
  kHoleBottomOnAxisAgain = 25,  // the same point, the neighbour of the point before it
  kAirgapOnAxisAgain = 26,      // RA on the axis, the neighbour of the point after it
  kTriangleFootOnFarSide = 27,  // the foot of the pocket end on the far side
  kTriangleCorner = 28,         // the air triangle's outer corner (the pocket's without one)
  kTriangleFootOnSide = 29,     // the foot of the pocket end on the side
  kLayerOnBottom = 31,        // the air layer's width along the pocket bottom
  kLayerOnEnd = 32,           // the air layer's height up the pocket end
  kMagnetInner = 33,          // the magnet's inner corner
  kMagnetOuter = 34,          // the magnet's outer corner
  kMagnetBottomOnAxis = 35,   // the magnet's inner face on the axis
  kShaftOnSide = 41,          // RS on the side
  kShaftOnAxis = 46,          // RS on the axis
};

// What the parts of the layout share beyond the layout record.
struct PoleFrame {
  double sg = 1.0;      // the side sign: +1 a rotor, -1 a stator
  double th = 0.0;      // half the pitch: the angle of the pole axis
  double c = 0.0, s = 0.0;
  TplPoint u, t;        // along the pole axis and across it, towards the larger angle
  double tol = 0.0;     // points closer than this are one point
  double a0 = 0.0;      // the contour's depth on the side, with the side sign
  double rho10 = 0.0;   // the radius of the pocket's outer corner as placed
  double al = 0.0;      // the pocket bottom's foot on the side, as placed
};

// The working quantities of the argument record, with the side sign where the header says.
PoleFrame read_dimensions(const MagnetInIronInput& in, MagnetInIronLayout& L) {
  const TplPar& par = in.par;
  L.ra = kMetresPerMm * par[0];
  L.ri = kMetresPerMm * par[1];
  L.stator = L.ra < L.ri;
  PoleFrame F;
  F.sg = L.stator ? -1.0 : 1.0;
  const double sg = F.sg;
  L.hm = kMetresPerMm * par[2] * sg;
  L.bm = kMetresPerMm * par[3];
  L.de = par[4] < kNoLayerBelowMm ? 0.0 : kMetresPerMm * par[4] * sg;
  L.air_triangle = par[5] != 0.0f;
  L.hs = kMetresPerMm * std::abs(par[6]) * sg;
  L.rs = kMetresPerMm * par[8];
  L.bh = kMetresPerMm * std::abs(par[11]) * sg;
  L.bw = kMetresPerMm * std::abs(par[12]);
  L.gap = in.band_done ? 0.0 : kMetresPerMm * std::abs(par[14]) * sg;
  L.shaft = L.rs < kShaftRingLimit * L.ri && L.ri < L.ra;
  L.hole = L.bh > 0.0 && L.bw > 0.0;
  L.band = in.nodes && !in.band_done && std::abs(L.gap) > kNoBandBelow;
  L.pitch = 2.0 * kPiDouble / in.poles;
  L.theta = L.pitch / 2.0;
  F.th = L.theta;
  F.c = std::cos(F.th);
  F.s = std::sin(F.th);
  F.u = {F.c, F.s};
  F.t = {-F.s, F.c};
  F.tol = kPointTolerance * L.ra;
  return F;
}

// The pole contour and the node distances of the pocket (fine) and the iron (coarse).
void pick_contour_and_distances(const MagnetInIronInput& in, MagnetInIronLayout& L,
                                PoleFrame& F) {
  const TplPar& par = in.par;
  L.contour = pick_pole_contour(kMetresPerMm * par[10], L.ra, F.th, kMetresPerMm * std::abs(par[14]), L.stator);
  F.a0 = L.contour.depth * F.sg;
  L.nf = embedded_node_factor(par[13]);
  const double f = L.nf.f, nd = L.nf.nodedist;
  L.h = L.ra * in.airgap_step;
  const double h = L.h;
  if (nd > 1.0) {
    L.d_fine = kFineStepsCoarse * h;
    L.d_coarse = kCoarseStepsCoarse * h * f;
  } else if (in.model_airgap >= kNoModelAirgapBelow) {
    L.d_fine = in.model_airgap;
    L.d_coarse = kCoarseOverAirgap * in.model_airgap;
  } else {
    L.d_fine = kFineSteps * h / std::sqrt(nd);
    L.d_coarse = kCoarseSteps * h / std::sqrt(nd);
  }
}

// The pocket's corners at the magnet end and their mirror images, the feet of the pocket
// bottom on both sides: a magnet wider than the chord of the pole is narrowed to it.
void place_pocket(MagnetInIronLayout& L, PoleFrame& F) {
  auto& P = L.p;
  const double th = F.th, c = F.c, s = F.s;
  const double H = L.hm + L.de;
  P[kYokeOnSide] = P[kYokeOnSideAgain] = {L.ri, 0.0};
  P[kContourOnSide] = {L.ra - F.a0, 0.0};
  const double rm = P[kContourOnSide].x - L.hs;
  const double al0 = rm - c * H;
  if (L.bm > 2.0 * al0 * s) {
    L.a5 = al0 * s;
    L.narrowed = true;
    P[kPocketOuter] = {rm, H * s};
  } else {
    L.a5 = L.bm / 2.0;
    if (std::abs(F.a0) <= F.tol) {
      const double rho = L.ra - L.hs / c;
      const double phi = std::asin(std::clamp(L.a5 / rho, -1.0, 1.0));
      P[kPocketOuter] = polar(rho, th - phi);
    } else {
      P[kPocketOuter] = {rm, (rm - L.a5 / s) * std::tan(th)};
    }
  }
  F.rho10 = norm(P[kPocketOuter]);
  const double phi10 = std::asin(std::clamp(L.a5 / F.rho10, -1.0, 1.0));
  P[kPocketOuterMirror] = polar(F.rho10, th + phi10);
  F.al = P[kPocketOuter].x - c * H;
  const double al = F.al;
  P[kPocketInner] = sub(P[kPocketOuter], scale(F.u, H));
  P[kPocketInnerMirror] = sub(P[kPocketOuterMirror], scale(F.u, H));
  P[kBottomFootOnSide] = P[kEndFootOnSide] = {al, 0.0};
  P[kBottomFootOnFarSide] = polar(P[kPocketInner].x, L.pitch);
  // The pocket reaches the side: its inner corners lie on the inter-pole axes.
  if (th - phi10 <= 0.0) {
    P[kPocketInner].y = 0.0;
    P[kPocketInnerMirror] = P[kBottomFootOnFarSide] = polar(std::abs(al), L.pitch);
  }
}

// RI and RA on the pole axis, the band's circles on both sides, the pocket's faces on the axis.
void place_axis_and_band(MagnetInIronLayout& L, const PoleFrame& F) {
  auto& P = L.p;
  P[kYokeOnAxis] = scale(F.u, L.ri);
  P[kAirgapOnAxis] = P[kAirgapOnAxisAgain] = scale(F.u, L.ra);
  P[kBandMiddleOnSide] = {L.ra + L.gap / 2.0, 0.0};
  P[kBandOuterOnSide] = {L.ra + L.gap, 0.0};
  P[kBandOuterOnFarSide] = polar(L.ra + L.gap, L.pitch);
  P[kBandMiddleOnFarSide] = polar(L.ra + L.gap / 2.0, L.pitch);
  P[kPocketTopOnAxis] = mean({P[kPocketOuter], P[kPocketOuterMirror]});
  P[kPocketBottomOnAxis] = mean({P[kPocketInner], P[kPocketInnerMirror]});
}

// The hole between the pocket and RI: BH under the pocket bottom, BW wide.
void place_hole(MagnetInIronLayout& L, const PoleFrame& F) {
  auto& P = L.p;
  const double rho20 = norm(P[kPocketBottomOnAxis]) - L.bh;
  const double d20 = std::asin(std::clamp(L.bw / (2.0 * rho20), -1.0, 1.0));
  P[kHoleTopCorner] = polar(rho20, F.th - d20);
  P[kHoleTopOnAxis] = scale(F.u, rho20);
  P[kHoleBottomOnAxis] = P[kHoleBottomOnAxisAgain] = scale(F.u, L.ri + L.bh);
  P[kHoleBottomCorner] = {std::sqrt(std::max(0.0, std::pow(L.ri + L.bh, 2) - L.bw * L.bw)), L.bw};
  P[kHoleSideCorner] = {std::sqrt(std::max(0.0, std::pow(L.ri + 2.0 * L.bh, 2) - L.bw * L.bw)),
                        L.bw};
}

// The pocket end: the air triangle's outer corner and its feet on both sides; without a
// triangle the pocket's outer corner and the feet at its radius.
void place_pocket_end(MagnetInIronLayout& L, const PoleFrame& F) {
  auto& P = L.p;
  if (!L.stator) {
    double a = P[kContourOnSide].x - L.hs;
    if (F.rho10 <= a) a = F.rho10;
    P[kTriangleCorner] = {a, P[kPocketInner].y};
    P[kTriangleFootOnSide] = {a, 0.0};
  } else {
    P[kTriangleCorner] = {F.al, P[kPocketOuter].y};
    P[kEndFootOnSide].x = norm(P[kTriangleCorner]);
    P[kTriangleFootOnSide] = {F.rho10, 0.0};
  }
  P[kTriangleFootOnFarSide] = polar(P[kTriangleFootOnSide].x, L.pitch);
  if (!L.air_triangle) {
    P[kTriangleFootOnSide] = {F.rho10, 0.0};
    P[kTriangleCorner] = P[kPocketOuter];
    P[kTriangleFootOnFarSide] = polar(F.rho10, L.pitch);
  }
}

// The outer corner of the air triangle lies at the pocket corner's radius on the level of the
// pocket bottom; with a narrow magnet in a wide pole that can reach the pole contour (or pass
// it) and leave no iron over the triangle: it is then pulled in to keep the iron height.
void pull_in_triangle(MagnetInIronLayout& L, const PoleFrame& F, int poles_total) {
  if (!L.air_triangle || L.stator) return;
  auto& P = L.p;
  const TplPoint corner = P[kTriangleCorner];
  const double phi28 = std::atan2(corner.y, corner.x);
  const double rc = contour_radius(L.contour, L.ra, L.pitch, poles_total, F.th - phi28);
  const double inner = rc - L.hs;
  if (norm(corner) > rc - kTriangleIronShare * L.hs && inner > std::abs(corner.y)) {
    const double x = std::sqrt(inner * inner - corner.y * corner.y);
    if (x > P[kPocketInner].x) P[kTriangleCorner].x = x;
  }
}

// The magnet in the pocket: the air layer DE under it and beside its end; with an air
// triangle the magnet fills the pocket up to the triangle.
void place_magnet(MagnetInIronLayout& L, const PoleFrame& F) {
  auto& P = L.p;
  const double ade = std::abs(L.de);
  P[kLayerOnBottom] = add(P[kPocketInner], scale(F.t, ade));
  P[kLayerOnEnd] = add(P[kPocketInner], scale(F.u, L.de));
  P[kMagnetInner] = add(add(P[kPocketInner], scale(F.t, ade)), scale(F.u, L.de));
  P[kMagnetOuter] = add(P[kMagnetInner], scale(F.u, L.hm));
  P[kMagnetBottomOnAxis] = add(P[kPocketBottomOnAxis], scale(F.u, L.de));
  if (L.air_triangle) {
    P[kMagnetOuter] = P[kPocketOuter];
    P[kMagnetInner] = P[kLayerOnEnd];
    P[kLayerOnBottom] = P[kPocketInner];
  }
}

// The shaft radius on both axes; a yoke too thin under the pocket end moves the end out.
void place_shaft_and_yoke_end(MagnetInIronLayout& L, const PoleFrame& F) {
  auto& P = L.p;
  P[kShaftOnSide] = {L.rs, 0.0};
  P[kShaftOnAxis] = scale(F.u, L.rs);
  if (kThinYokeSteps * L.h > P[kEndFootOnSide].x - L.ri) {
    P[kEndFootOnSide].x = L.ri + kThinYokeShift * (P[kTriangleFootOnSide].x - L.ri);
    P[kEndFootOnSide].y = 0.0;
    P[kBottomFootOnSide] = P[kEndFootOnSide];
  }
}

// Coincident neighbours P(i), P(i+1) are merged into P(i); the lengths between neighbours, with
// the arcs and the chains that do not join neighbours at their own lengths.
std::array<double, kMergedPoints + 1> merge_coincident_points(MagnetInIronLayout& L,
                                                              const PoleFrame& F) {
  auto& P = L.p;
  std::array<double, kMergedPoints + 1> len{};
  for (int i = 1; i <= kMergedPoints; ++i) {
    len[i] = norm(sub(P[i + 1], P[i]));
    if (len[i] < F.tol) {
      len[i] = 0.0;
      if (std::abs(P[i].x) < F.tol) P[i].x = 0.0;
      if (std::abs(P[i].y) < F.tol) P[i].y = 0.0;
      P[i + 1] = P[i];
    }
  }
  len[6] = L.ri * F.th;
  len[8] = L.hm;
  len[10] = L.a5;
  len[13] = len[14] = L.ra * F.th;
  len[19] = std::abs(P[kBandMiddleOnSide].x - P[kContourOnSide].x);
  return len;
}

// The node counts N(1..25) of the chains between neighbours, of the contour, the band arcs and
// the shaft ring's sides.
void count_nodes(const MagnetInIronInput& in, MagnetInIronLayout& L,
                 const std::array<double, kMergedPoints + 1>& len) {
  const double h = L.h, f = L.nf.f, dC = L.d_coarse;
  auto& N = L.n;
  N[1] = std::max(2, count_for(len[1], kYokeSideDistance * dC));
  for (int i = 2; i <= 25; ++i) N[i] = std::max(2, count_for(len[i], h));
  N[10] = std::max(2, count_for(L.a5, kMagnetEndSteps * h));
  N[6] = count_for(len[6], dC * f);
  L.n_contour = embedded_nint(L.theta / in.airgap_step) + 1;
  // The band arcs carry the air-gap step over the whole pitch, so that the other part's nodes
  // meet them (twice the count of a half pitch misses by one step for an odd step count).
  L.n_band = embedded_nint(L.pitch / in.airgap_step) + 1;
  L.n_shaft = embedded_nint((L.ri - L.rs) * kShaftSideShare / (h * f)) + 1;
}

// The magnet and its pocket.
void lay_magnet_and_pocket(const MagnetInIronLayout& L, std::vector<TplChain>& ch) {
  const auto& P = L.p;
  const double dF = L.d_fine;
  const int n_end = L.n[10];
  ch.push_back(tpl_dist_chain(P[kPocketInner], P[kLayerOnEnd], dF));
  ch.push_back(tpl_dist_chain(P[kPocketBottomOnAxis], P[kMagnetBottomOnAxis], dF));
  ch.push_back(tpl_dist_chain(P[kLayerOnEnd], P[kPocketOuter], dF));
  ch.push_back(tpl_dist_chain(P[kMagnetOuter], P[kMagnetInner], dF));
  ch.push_back(tpl_dist_chain(P[kLayerOnEnd], P[kMagnetInner], dF));
  ch.push_back(tpl_dist_chain(P[kPocketInner], P[kLayerOnBottom], dF));
  ch.push_back(tpl_dist_chain(P[kPocketOuter], P[kMagnetOuter], dF));
  ch.push_back(tpl_chain(TplChainKind::line, P[kLayerOnBottom], P[kPocketBottomOnAxis], n_end));
  ch.push_back(tpl_chain(TplChainKind::line, P[kMagnetOuter], P[kPocketTopOnAxis], n_end));
  ch.push_back(tpl_chain(TplChainKind::line, P[kMagnetInner], P[kMagnetBottomOnAxis], n_end));
}

// The yoke, with or without the hole under the pocket.
void lay_yoke(MagnetInIronLayout& L, const PoleFrame& F, std::vector<TplChain>& ch) {
  const auto& P = L.p;
  auto& N = L.n;
  const double dF = L.d_fine, dC = L.d_coarse;
  if (L.hole) {
    ch.push_back(tpl_dist_chain(P[kHoleTopCorner], P[kHoleSideCorner], dF));
    ch.push_back(tpl_chain(TplChainKind::line, P[kHoleBottomCorner], P[kHoleSideCorner], N[23]));
    ch.push_back(tpl_chain(TplChainKind::arc_origin, P[kHoleTopCorner], P[kHoleTopOnAxis], N[20]));
    ch.push_back(
        tpl_chain(TplChainKind::arc_origin, P[kHoleBottomCorner], P[kHoleBottomOnAxis], N[22]));
    ch.push_back(tpl_dist_chain(P[kHoleBottomOnAxis], P[kYokeOnAxis], dF));
    ch.push_back(tpl_dist_chain(P[kPocketBottomOnAxis], P[kHoleTopOnAxis], dF));
    ch.push_back(tpl_chain(TplChainKind::line, P[kBottomFootOnSide], P[kYokeOnSide], N[1]));
    ch.push_back(tpl_chain(TplChainKind::arc_origin, {L.ri, 0.0}, polar(L.ri, F.th), N[6]));
  } else {
    ch.push_back(tpl_chain(TplChainKind::half_ends, P[kBottomFootOnSide], P[kYokeOnSide], N[1]));
    const int n18 = embedded_nint(norm(sub(P[kPocketBottomOnAxis], P[kYokeOnAxis])) /
                                  (kAxisUnderPocketDistance * dC)) +
                    1;
    ch.push_back(tpl_chain(TplChainKind::half_ends, P[kPocketBottomOnAxis], P[kYokeOnAxis], n18));
    N[6] = embedded_nint(L.ri * L.pitch / (dC * L.nf.nodedist)) + 1;
    ch.push_back(tpl_chain(TplChainKind::arc_origin, {L.ri, 0.0}, polar(L.ri, F.th),
                           std::max(kMinArcNodes, N[6])));
  }
}

// The shaft ring, its area at once.
void lay_shaft(const MagnetInIronInput& in, MagnetInIronLayout& L, const PoleFrame& F) {
  if (!L.shaft) return;
  const auto& P = L.p;
  TplSector& S = L.sector;
  auto& ch = S.chains;
  ch.push_back(tpl_chain(TplChainKind::half_ends, P[kYokeOnAxis], P[kShaftOnAxis], L.n_shaft));
  ch.push_back(tpl_chain(TplChainKind::half_ends, P[kYokeOnSide], P[kShaftOnSide], L.n_shaft));
  if (L.rs > 0.0) {
    const int ns =
        std::max(kMinArcNodes, embedded_nint(L.rs * F.th / (L.nf.f * L.d_fine)) + 1);
    ch.push_back(tpl_chain(TplChainKind::arc_origin, P[kShaftOnSide], polar(L.rs, F.th), ns));
  }
  if (in.nodes) {
    S.areas.push_back(shaft_ring_area(mean({P[kYokeOnAxis], P[kYokeOnSide], P[kShaftOnAxis]}),
                                      in.shaft_curve_key));
  }
}

// The field-shaped contour from the pole axis down to the cut at the pocket corner, joined to
// the contour point on the side by an arc.
void lay_field_shaped_contour(const MagnetInIronInput& in, const MagnetInIronLayout& L,
                              const PoleFrame& F, std::vector<TplChain>& ch) {
  const double th = F.th;
  FieldContourArgs fa;
  fa.ra = L.ra;
  fa.delta = L.contour.delta;
  fa.poles = in.poles_total;
  fa.cut_radius = F.rho10 + L.hs;
  fa.half_pitch = th;
  fa.max_points = L.n_contour - 1;
  fa.base_step = L.n_contour > 1 ? th / (L.n_contour - 1) : th;
  const std::vector<TplPoint> pts = contour_to_local(field_shaped_points(fa), th, -1);
  if (pts.size() >= 2) {
    TplChain cc;
    cc.kind = TplChainKind::points;
    cc.points = pts;
    ch.push_back(cc);
  }
  const TplPoint last = pts.back();
  const TplPoint side = L.p[kContourOnSide];
  const int nl = embedded_nint(norm(sub(last, side)) / L.d_fine) + 1;
  ch.push_back(tpl_chain(TplChainKind::arc_origin, side, last, nl));
}

// The pole axis above the magnet and the pole contour of the half pole.
void lay_contour(const MagnetInIronInput& in, const MagnetInIronLayout& L, const PoleFrame& F,
                 std::vector<TplChain>& ch) {
  const auto& P = L.p;
  const double th = F.th;
  if (in.nodes) ch.push_back(tpl_dist_chain(P[kPocketTopOnAxis], P[kAirgapOnAxisAgain], L.d_fine));
  const TplPoint top = scale(F.u, L.ra);
  switch (L.contour.kind) {
    case PoleContourKind::round:
      ch.push_back(tpl_arc_chain(P[kContourOnSide], top, {0.0, 0.0}, L.ra, L.n_contour));
      break;
    case PoleContourKind::eccentric:
      ch.push_back(tpl_arc_chain(P[kContourOnSide], top, scale(F.u, L.contour.centre_dist),
                                 L.contour.arc_radius, L.n_contour));
      break;
    case PoleContourKind::cosine: {
      TplChain cc;
      cc.kind = TplChainKind::points;
      const int nc = std::max(2, L.n_contour);
      for (int k = 0; k <= nc - 2; ++k) {
        const double psi = k * th / (nc - 1);
        cc.points.push_back(
            polar(cosine_contour_radius(L.ra, L.contour.depth, L.pitch, psi), th - psi));
      }
      cc.points.push_back(P[kContourOnSide]);
      ch.push_back(cc);
      break;
    }
    case PoleContourKind::field_shaped:
      lay_field_shaped_contour(in, L, F, ch);
      break;
  }
}

// The pocket end: the air triangle or the layer along the magnet end.
void lay_pocket_end(const MagnetInIronInput& in, const MagnetInIronLayout& L,
                    std::vector<TplChain>& ch) {
  const auto& P = L.p;
  const double dF = L.d_fine;
  if (in.nodes) ch.push_back(tpl_dist_chain(P[kBottomFootOnSide], P[kTriangleFootOnSide], dF));
  if (L.air_triangle) ch.push_back(tpl_dist_chain(P[kPocketInner], P[kTriangleCorner], dF));
  if (in.nodes) ch.push_back(tpl_dist_chain(P[kContourOnSide], P[kTriangleFootOnSide], dF));
  if (!L.air_triangle) {
    ch.push_back(tpl_dist_chain(P[kBottomFootOnSide], P[kPocketInner], dF));
    ch.push_back(tpl_dist_chain(P[kPocketOuter], P[kTriangleFootOnSide], dF));
  } else if (!L.stator) {
    if (in.nodes) {
      ch.push_back(
          tpl_dist_chain(P[kTriangleCorner], P[kTriangleFootOnSide], kTriangleDistance * dF));
      ch.push_back(
          tpl_dist_chain(P[kBottomFootOnSide], P[kPocketInner], kTriangleDistance * dF));
    }
    ch.push_back(tpl_dist_chain(P[kPocketOuter], P[kTriangleCorner], kTriangleDistance * dF));
  } else {
    ch.push_back(tpl_dist_chain(P[kTriangleCorner], P[kEndFootOnSide], dF));
    ch.push_back(tpl_dist_chain(P[kTriangleFootOnSide], P[kPocketOuter], dF));
    ch.push_back(tpl_dist_chain(P[kPocketOuter], P[kTriangleCorner], dF));
  }
}

// The areas of the half pole: the pole shoe (a new subregion), the yoke, the iron beside the
// pocket end, the air triangle or the layer beside the magnet end, the layer under the magnet.
void half_pole_areas(const MagnetInIronInput& in, MagnetInIronLayout& L) {
  const auto& P = L.p;
  TplSector& S = L.sector;
  const double q20 = L.pitch / kShoeRefPitchDivisor, q4 = L.pitch / kYokeRefPitchDivisor;
  L.shoe_ref = polar((P[kContourOnSide].x + P[kTriangleFootOnSide].x) / 2.0, q20);
  // The yoke reference: in the bridge ring above RI when there is a hole (a point further out
  // could fall into the hole), else a fifth of the magnet height above RI.
  double rho2 = L.stator ? L.ri - kYokeRefShare * std::max(std::abs(L.bh), std::abs(L.hm))
                         : L.ri + kYokeRefShare * std::max(L.hm, L.bh);
  if (L.hole) rho2 = L.ri + kHoleRingRefShare * L.bh;
  const TplPoint yoke_ref = polar(rho2, q4);
  S.areas.push_back(embedded_iron_area(L.shoe_ref, in.iron_curve_key));
  S.areas.back().new_subregion = true;
  S.areas.push_back(embedded_iron_area(yoke_ref, in.iron_curve_key));
  if (norm(sub(P[kPocketInner], P[kBottomFootOnSide])) > 0.0) {
    const TplPoint m3 = L.stator ? mean({P[kTriangleFootOnSide], P[kPocketOuter],
                                         P[kTriangleCorner], P[kEndFootOnSide]})
                                 : mean({P[kTriangleFootOnSide], P[kPocketInner],
                                         P[kTriangleCorner], P[kEndFootOnSide]});
    S.areas.push_back(embedded_iron_area(m3, in.iron_curve_key));
  }
  if (L.air_triangle) {
    S.areas.push_back(
        embedded_air_area(mean({P[kPocketInner], P[kPocketOuter], P[kTriangleCorner]})));
  } else if (L.de != 0.0) {
    S.areas.push_back(embedded_air_area(
        mean({P[kMagnetOuter], P[kMagnetInner], P[kLayerOnEnd], P[kPocketOuter]})));
  }
  if (L.de != 0.0) {
    S.areas.push_back(embedded_air_area(mean(
        {P[kMagnetInner], P[kLayerOnBottom], P[kMagnetBottomOnAxis], P[kPocketBottomOnAxis]})));
  }
  if (!in.nodes) S.areas.clear();
  // The frame skips a point with a zero coordinate.
  std::erase_if(S.areas, [](const TplArea& a) { return a.ref.x == 0.0 || a.ref.y == 0.0; });
}

// The mirror about the pole axis; then the areas across it (the hole, the magnet) and the band.
void mirror_and_band(const MagnetInIronInput& in, MagnetInIronLayout& L, const PoleFrame& F) {
  const auto& P = L.p;
  TplSector& S = L.sector;
  S.mirror_axis = {scale(F.u, L.ra), scale(F.u, L.shaft ? L.rs : L.ri)};
  S.bcond = false;
  L.magnet_ref =
      mean({P[kMagnetOuter], P[kMagnetInner], P[kMagnetBottomOnAxis], P[kPocketTopOnAxis]});
  if (in.nodes) {
    if (L.hole) {
      S.areas_after.push_back(embedded_air_area(
          mean({P[kHoleTopOnAxis], P[kHoleBottomOnAxis], P[kHoleSideCorner]})));
    }
    S.areas_after.push_back(embedded_air_area(L.magnet_ref));
  }
  if (L.band) {
    EmbeddedBand b;
    b.ra = L.ra;
    b.height = L.gap;
    b.pitch = L.pitch;
    b.arc_nodes = L.n_band;
    b.h = L.h;
    b.contour_start = P[kContourOnSide];
    b.contour_end = polar(norm(P[kContourOnSide]), L.pitch);
    add_embedded_band(b, S.chains_after, S.areas_after);
  }
}

// The sector corners: the yoke side (shaft or RI) and the air-gap side (band or contour).
void sector_corners(const MagnetInIronInput& in, MagnetInIronLayout& L) {
  TplSector& S = L.sector;
  const bool band_corner = !in.band_done && std::abs(L.gap) > kNoBandBelow;
  L.band_radius = band_corner ? L.ra + L.gap : (L.stator ? L.ra : norm(L.p[kContourOnSide]));
  const double ry = L.shaft ? L.rs : L.ri;
  S.corners = {polar(ry, 0.0), polar(L.band_radius, 0.0), polar(L.band_radius, L.pitch),
               polar(ry, L.pitch)};
  S.open_area = pole_contour_allowance(L.contour, L.ra, L.pitch);
  S.magnets.clear();
}

}  // namespace magnet_in_iron_detail

MagnetInIronLayout magnet_in_iron_layout(const MagnetInIronInput& in) {
  using namespace magnet_in_iron_detail;
  MagnetInIronLayout L;
  PoleFrame F = read_dimensions(in, L);
  pick_contour_and_distances(in, L, F);

  place_pocket(L, F);
  place_axis_and_band(L, F);
  place_hole(L, F);
  place_pocket_end(L, F);
  place_magnet(L, F);
  pull_in_triangle(L, F, in.poles_total);
  place_shaft_and_yoke_end(L, F);
  count_nodes(in, L, merge_coincident_points(L, F));

  TplSector& S = L.sector;
  S.window = {{-L.ri, 0.0}, {std::max(L.ra, L.ri), L.ra * std::sin(L.pitch)}};
  lay_magnet_and_pocket(L, S.chains);
  lay_yoke(L, F, S.chains);
  lay_shaft(in, L, F);
  lay_contour(in, L, F, S.chains);
  lay_pocket_end(in, L, S.chains);

  half_pole_areas(in, L);
  mirror_and_band(in, L, F);
  sector_corners(in, L);
  return L;
}

}  // namespace quelm::model
