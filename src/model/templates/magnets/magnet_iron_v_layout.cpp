#include "model/templates/magnets/magnet_iron_v_layout.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "model/chains/ndchn_line.h"
#include "model/templates/magnets/embedded_magnet_parts.h"

namespace quelm::model {

namespace magnet_iron_v_detail {

TplPoint v_add(TplPoint a, TplPoint b) { return {a.x + b.x, a.y + b.y}; }
TplPoint v_sub(TplPoint a, TplPoint b) { return {a.x - b.x, a.y - b.y}; }
TplPoint v_scale(TplPoint a, double k) { return {a.x * k, a.y * k}; }
double v_norm(TplPoint a) { return std::hypot(a.x, a.y); }
TplPoint v_polar(double r, double phi) { return {r * std::cos(phi), r * std::sin(phi)}; }
TplPoint v_mean3(TplPoint a, TplPoint b, TplPoint c) {
  return {(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0};
}
double v_sqrt(double x) { return std::sqrt(std::max(0.0, x)); }

// nint(x w / d) + 1 for a length above 1e-6 m, else 0 (no chain).
int v_count(double x, double w, double d) {
  if (x <= 1e-6 || d <= 0.0) return 0;
  return embedded_nint(x * w / d) + 1;
}

// The count a chain laid by node distance gets (the rule of the chain store).
int v_dist_count(TplPoint a, TplPoint b, double d) {
  return ndchn_line_count(static_cast<float>(v_norm(v_sub(b, a))), static_cast<float>(d));
}

// A gap magnet-iron below 0.2 mm is none: the strip would be thinner than any element.
constexpr float kMinGapMm = 0.2f;
// The magnet pieces along a leg: one to 49, as the parameter's count is kept everywhere.
constexpr int kMaxPieces = 49;
// The relative node distance is at least 0.2, the least the parameter text allows.
constexpr double kMinNodeDistance = 0.2;
// A V opening below 20 degrees is taken as 20 (the half angle 10 degrees in radians): a
// narrower V leaves the legs' pockets overlapping.
constexpr double kMinOpeningDeg = 20.0;
constexpr double kMinHalfOpening = 0.17453294;
constexpr double kDegPerHalfTurn = 180.0;
// A magnet too wide for the pole is tried once more at 1.1 RA sin(theta) / sin(gamma).
constexpr double kRetryWidthFactor = 1.1;
// Iron node distances in air-gap steps: 5.8 under a surface radius below RA, 4.8 under the
// round contour; on a fine mesh 3.1 model air gaps.
constexpr double kIronStepsShaped = 5.8;
constexpr double kIronStepsRound = 4.8;
constexpr double kIronAirgaps = 3.1;
// The pocket's node distance grows with the relative node distance to this power.
constexpr double kPocketDistanceExponent = 0.6;
// The end corner lies at least a tenth of the pocket width beyond the wall's top.
constexpr double kEndCornerMargin = 0.1;
// Lengths and radii below this are none.
constexpr double kMinLength = 1e-6;
// A shaft needs a radius clearly below RI.
constexpr double kShaftRadiusRatio = 0.98;
// A contour piece over the pocket end shorter than 0.5 mm is dropped.
constexpr double kMinContourPiece = 0.0005;
// Node weights of the chains (nodes per node distance): the contour and the axis at 1, the
// side ray over the pocket end at 0.4, the yoke side at 2.3 (1 with a shaft), the iron below
// the V at 1.3, the pocket ends at 0.5.
constexpr double kUnitWeight = 1.0;
constexpr double kSideWeight = 0.4;
constexpr double kYokeWeight = 2.3;
constexpr double kIronWeight = 1.3;
constexpr double kPocketWeight = 0.5;
// The iron's axis chains take twice the pocket's node distance.
constexpr double kIronDistanceFactor = 2.0;
// One or two long pieces get 80 % of the nodes their length asks for.
constexpr int kFewPieces = 2;
constexpr double kFewPiecesShare = 0.8;
// Shaft nodes: the sides at 1.25, the arc over half its length at 1.5 of the iron distance;
// an arc of fewer than three nodes gets four.
constexpr double kShaftSideFactor = 1.25;
constexpr double kShaftArcFactor = 1.5;
constexpr int kMinShaftArcNodes = 3;
constexpr int kShortShaftArcNodes = 4;
// The iron beside the V bottom is found a little above the pole axis, off its chain.
constexpr double kIronRefLift = 1e-4;
// The window reaches 10 % beyond the larger radius.
constexpr double kWindowMargin = 1.1;

// The quantities every part of the layout works with, settled once from the dimensions.
struct VFrame {
  double sg = 1.0;          // +1 rotor, -1 stator
  double nd = 1.0;          // relative node distance
  double th = 0.0, ct = 0.0, st = 0.0;
  TplPoint ray;             // the unit vector of the side ray
  double g = 0.0, cg = 0.0, sgm = 0.0;  // half the opening, its cosine and sine
  double ha = 0.0, xc = 0.0;
  TplPoint C;               // the contour centre
  double hs2 = 0.0;         // half the iron height between the legs
  double D = 0.0;           // the pocket width: gap and magnet height
  double q0 = 0.0;          // the height of the V bottom's inner face over the axis
  TplPoint dir, nrm;        // along the leg outwards, and towards the pocket wall
  double sA = 0.0, aI = 0.0, sqn = 0.0, f = 0.0;
  int na = 0;               // nodes of the contour over the half pole
  TplPoint side(double r) const { return v_scale(ray, r); }
  // The point of the contour circle in the direction of q from its centre.
  TplPoint project(TplPoint q) const {
    const double b = std::atan2(q.y, q.x - xc);
    return v_add(C, v_polar(ha, b));
  }
};

// The working quantities of the argument record, the V's half opening and the surface radius.
void read_dimensions(const MagnetIronVInput& in, MagnetIronVLayout& L) {
  constexpr double kHalfPi = kPiDouble / 2.0;
  const TplPar& par = in.par;
  L.ra = kMetresPerMm * std::abs(par[0]);
  L.ri = kMetresPerMm * par[1];
  L.stator = L.ra < L.ri;
  L.hm = kMetresPerMm * par[2];
  L.bm = kMetresPerMm * par[3];
  L.hs = kMetresPerMm * std::abs(par[5]);
  L.br = kMetresPerMm * std::abs(par[6]);
  // A gap below 0.2 mm is none; a negative one would put the pocket wall inside the magnet.
  L.de = std::abs(par[7]) < kMinGapMm || par[7] < 0.0f ? 0.0 : kMetresPerMm * par[7];
  L.air_triangles = par[8] > 0.0f;
  L.ha = kMetresPerMm * par[9];
  L.pieces = std::clamp(embedded_nint(par[10]), 1, kMaxPieces);
  L.rs = kMetresPerMm * par[13];
  L.gap = kMetresPerMm * par[14];
  L.theta = kPiDouble / in.poles;
  const double th = L.theta;
  const double alpha = std::abs(par[4]);
  L.gamma = alpha < kMinOpeningDeg ? kMinHalfOpening : 0.5 * alpha * kPiDouble / kDegPerHalfTurn;
  if (!L.stator && 2.0 * L.gamma > kPiDouble + th) L.gamma = kHalfPi + th / 2.0;
  if (L.stator && 2.0 * L.gamma > kPiDouble - th) L.gamma = kHalfPi - th / 2.0;
  L.par_alpha = 2.0 * L.gamma * kDegPerHalfTurn / kPiDouble;
  if (L.stator || L.ha <= 0.0 || L.ha > L.ra) L.ha = L.ra;
}

// The frame of the settled dimensions and the air-gap and iron node distances.
VFrame frame_of(const MagnetIronVInput& in, MagnetIronVLayout& L) {
  constexpr double kHalfPi = kPiDouble / 2.0;
  VFrame F;
  F.sg = L.stator ? -1.0 : 1.0;
  // The relative node distance divides the magnet and iron distances: at least 0.2.
  F.nd = std::max(kMinNodeDistance, static_cast<double>(in.par[12]));
  F.th = L.theta;
  F.ct = std::cos(F.th);
  F.st = std::sin(F.th);
  F.ray = {F.ct, F.st};
  F.g = L.gamma;
  F.cg = std::cos(F.g);
  F.sgm = std::sin(F.g);
  F.ha = L.ha;
  F.xc = L.ra - F.ha;
  F.C = {F.xc, 0.0};
  F.hs2 = L.hs / 2.0;
  F.D = L.de + L.hm;
  F.q0 = F.g > kHalfPi ? F.hs2 + F.D * std::sin(F.g - kHalfPi) : F.hs2;
  // The magnet direction from the V bottom outwards and the normal towards the pocket wall.
  F.dir = {F.sg * F.cg, F.sgm};
  F.nrm = {-F.sg * F.sgm, F.cg};
  L.s_a = L.ra * in.airgap_step;
  F.sA = L.s_a;
  F.sqn = std::sqrt(F.nd);
  if (F.nd >= 1.0 || in.model_airgap <= 0.0) {
    L.a_i = (F.ha < L.ra ? kIronStepsShaped : kIronStepsRound) * F.sA * F.sqn;
  } else {
    L.a_i = kIronAirgaps * in.model_airgap;
  }
  F.aI = L.a_i;
  F.f = std::pow(F.nd, kPocketDistanceExponent);
  F.na = embedded_nint(F.th / in.airgap_step) + 1;
  return F;
}

// The upper leg's outer end, BR inside the pole contour, and the pocket end before it; false
// (with the message set) when the magnet is too wide for the pole.
bool place_pocket_end(MagnetIronVLayout& L, const VFrame& F) {
  using namespace magnet_iron_v_point;
  constexpr double kHalfPi = kPiDouble / 2.0;
  auto& P = L.p;
  const double xc = F.xc, g = F.g, cg = F.cg, sgm = F.sgm, th = F.th, D = F.D, q0 = F.q0;
  P[kContourAxis] = P[kSurfaceAxis] = {L.ra, 0.0};
  // The outer end of the magnet's inner face, BR inside the pole contour.
  const double rin = F.ha - F.sg * L.br;
  double y12 = q0 + L.bm * sgm;
  double rad = rin * rin - y12 * y12;
  if (rad <= 0.0) {
    L.bm = kRetryWidthFactor * L.ra * F.st / sgm;
    y12 = q0 + L.bm * sgm;
    rad = rin * rin - y12 * y12;
    if (rad <= 0.0) {
      L.refused = true;
      L.message = " Magnet width BM too large ";
      return false;
    }
  }
  P[kInnerTop] = {xc + std::sqrt(rad), y12};
  P[kInnerBottom] = v_sub(P[kInnerTop], v_scale(F.dir, L.bm));
  if (!L.stator && v_norm(P[kInnerBottom]) > L.ra - L.br) {
    P[kInnerBottom] = {v_sqrt(std::pow(L.ra - L.br, 2) - q0 * q0), q0};
    P[kInnerTop] = v_add(P[kInnerBottom], v_scale({cg, sgm}, L.bm));
  }
  P[kContourOverTop] = F.project(P[kInnerTop]);
  P[kWallTop] = v_add(P[kInnerTop], v_scale(F.nrm, D));
  {
    const double x0 = P[kWallTop].x - P[kWallTop].y / std::tan(th);
    const TplPoint o{x0, 0.0};
    double t13 = v_norm(v_sub(P[kInnerTop], o));
    // In a narrow V the pocket end faces the air gap: a corner at P12's distance from o would
    // fall short of P14 and fold the end triangle over the magnet. The corner is then taken on
    // P12's circle about the contour centre, and beyond P14 in any case.
    const double t14 = v_norm(v_sub(P[kWallTop], o));
    if (t13 < t14 + kEndCornerMargin * D) {
      const double b = (o.x - xc) * F.ray.x;
      const double c = (o.x - xc) * (o.x - xc) - std::pow(v_norm(v_sub(P[kInnerTop], F.C)), 2);
      t13 = std::max(-b + v_sqrt(b * b - c), t14 + kEndCornerMargin * D);
    }
    P[kEndCorner] = v_add(o, v_scale(F.ray, t13));
  }
  P[kContourOverEnd] = F.project(P[kEndCorner]);
  P[kContourSide] = F.side(v_norm(P[kContourOverEnd]));
  P[kEndSide] = F.side(v_norm(P[kEndCorner]));
  P[kWallSide] = F.side(v_norm(P[kWallTop]));
  L.regular_p3 = true;
  const double beta2 = std::atan2(P[kContourOverTop].y, P[kContourOverTop].x - xc);
  const double beta3 = std::atan2(P[kContourOverEnd].y, P[kContourOverEnd].x - xc);
  if (beta3 < beta2) {
    P[kEndCorner] = v_add(P[kInnerTop], v_scale(F.ray, D * std::cos(th - kHalfPi + g)));
    P[kContourOverEnd] = F.project(P[kEndCorner]);
    P[kEndSide] = F.side(v_norm(P[kInnerTop]));
    P[kWallSide] = F.side(v_norm(P[kEndCorner]));
    L.regular_p3 = false;
  }
  return true;
}

// A pocket that reaches beyond the side ray: the magnet is shortened to end at it.
void shorten_to_side_ray(MagnetIronVLayout& L, const VFrame& F) {
  using namespace magnet_iron_v_point;
  constexpr double kHalfPi = kPiDouble / 2.0;
  auto& P = L.p;
  const double xc = F.xc, g = F.g, cg = F.cg, sgm = F.sgm, th = F.th, ct = F.ct, st = F.st;
  const double D = F.D, hs2 = F.hs2, ha = F.ha;
  if (std::atan2(P[kWallTop].y, P[kWallTop].x) < th) return;
  if (!L.stator) {
    const double r = D * std::cos(g - th);
    const double t = std::tan(th);
    const double v = xc - (hs2 + r) / st;
    const double w = 2.0 * t * t * v;
    const double rr = ha - L.br;
    const double u =
        (v_sqrt(w * w - 4.0 * (t * t + 1.0) * (t * t * v * v - rr * rr)) - w) /
        (2.0 * (t * t + 1.0));
    P[kInnerTop] = {xc + u, v_sqrt(rr * rr - u * u)};
    P[kContourOverTop] = F.project(P[kInnerTop]);
    P[kContourSide] = F.side(v_norm(P[kContourOverTop]));
    P[kEndCorner] = v_add(P[kInnerTop], v_scale({-st, ct}, r));
    P[kWallTop] = v_add(P[kInnerTop], v_scale({-sgm, cg}, D));
    P[kContourOverEnd] =
        v_polar(v_norm(P[kContourOverTop]), std::atan2(P[kEndCorner].y, P[kEndCorner].x));
    P[kEndSide] = F.side(v_norm(P[kContourOverTop]) - L.br);
    P[kWallSide] = F.side(v_norm(P[kContourOverTop]) - L.br - D * std::sin(g - th));
  } else if (g < kHalfPi - th) {
    P[kEndCorner] = {L.ra * ct + hs2 / st, L.ra * st};
    P[kWallTop] = v_add(P[kEndCorner], v_scale(F.ray, D * std::cos(kHalfPi - g - th)));
    P[kInnerTop] = v_sub(P[kWallTop], v_scale({sgm, cg}, D));
    P[kContourOverEnd] = v_polar(L.ra, std::atan2(P[kEndCorner].y, P[kEndCorner].x));
    P[kEndSide] = F.side(v_norm(P[kEndCorner]));
    P[kWallSide] = F.side(v_norm(P[kWallTop]));
  } else {
    P[kInnerTop] = {L.ra * ct + hs2 / st, L.ra * st};
    P[kWallTop] = v_add(P[kInnerTop], v_scale({sgm, cg}, D));
    P[kEndCorner] = v_add(P[kInnerTop], v_scale(F.ray, D * std::cos(th + g - kHalfPi)));
    P[kContourOverEnd] = v_polar(L.ra, std::atan2(P[kInnerTop].y, P[kInnerTop].x));
    P[kEndSide] = F.side(v_norm(P[kInnerTop]));
    P[kWallSide] = F.side(v_norm(P[kEndCorner]));
  }
  L.bm = (P[kInnerTop].y - F.q0) / sgm;
}

// The magnet's faces, the pocket wall and the V bottom; then the yoke radius below it and the
// shaft; false (with the message set) when the V bottom leaves no yoke.
bool place_magnet_and_yoke(MagnetIronVLayout& L, const VFrame& F) {
  using namespace magnet_iron_v_point;
  constexpr double kHalfPi = kPiDouble / 2.0;
  auto& P = L.p;
  const double g = F.g;
  P[kOuterTop] = v_add(P[kInnerTop], v_scale(F.nrm, L.hm));
  P[kInnerTopCopy] = P[kInnerTop];
  P[kContourOverTop] = F.project(P[kInnerTop]);
  P[kInnerBottom] = v_sub(P[kInnerTop], v_scale(F.dir, L.bm));
  P[kOuterBottom] = v_add(P[kInnerBottom], v_scale(F.nrm, L.hm));
  P[kWallBottom] = v_add(P[kInnerBottom], v_scale(F.nrm, F.D));
  P[kWallBottomAxis] = {P[kWallBottom].x, 0.0};
  P[kInnerBottomAxis] = {P[kInnerBottom].x, 0.0};
  if (g < kHalfPi) {
    P[kBottomCorner] = {P[kWallBottom].x, P[kInnerBottom].y};
  } else if (g > kHalfPi) {
    P[kBottomCorner] = {P[kInnerBottom].x, P[kWallBottom].y};
  } else {
    P[kBottomCorner] = P[kWallBottom];
  }
  // The V bottom beyond the yoke radius: the yoke radius leaves BR of iron below it.
  const double r16 = v_norm(P[kBottomCorner]);
  if (!L.stator && L.ri > r16) L.ri = r16 - L.br;
  if (L.stator && r16 > L.ri) L.ri = r16 + L.br;
  if (L.ri <= std::abs(P[kWallBottom].y) + kMinLength) {
    L.refused = true;
    L.message = " Magnet width BM too large ";
    return false;
  }
  L.par_ri = 1000.0 * L.ri;
  L.par_bm = 1000.0 * L.bm;
  P[kYokeSide] = F.side(L.ri);
  P[kYokeAxis] = {L.ri, 0.0};
  L.shaft = !L.stator && L.rs < kShaftRadiusRatio * L.ri;
  if (L.shaft) L.rs = std::max(0.0, L.rs);
  P[kShaftSide] = F.side(L.rs);
  P[kShaftAxis] = {L.rs, 0.0};
  if (L.br == 0.0) {
    P[kInnerTop] = P[kContourOverTop];
    P[kEndCorner] = P[kContourOverEnd];
    P[kEndSide] = P[kContourSide];
    L.regular_p3 = false;
  }
  P[kYokeUnderWall] = {v_sqrt(L.ri * L.ri - P[kWallBottom].y * P[kWallBottom].y),
                       P[kWallBottom].y};
  return true;
}

// The lengths of the pieces from key point k to k + 1 (the yoke arc for the seventh); a contour
// piece over the pocket end too short to mesh is dropped with its neighbours.
std::array<double, 20> piece_lengths(MagnetIronVLayout& L) {
  using namespace magnet_iron_v_point;
  auto& P = L.p;
  std::array<double, 20> len{};
  for (int k = 1; k <= 19; ++k) len[k] = v_norm(v_sub(P[k + 1], P[k]));
  len[7] = L.ri * L.theta;
  if (len[2] < kMinContourPiece) {
    P[kContourOverEnd] = P[kContourOverTop];
    P[kEndCorner] = L.stator ? P[kInnerTop] : P[kWallTop];
    len[2] = len[12] = len[13] = 0.0;
  }
  return len;
}

// The node counts N(k) of the pieces.
void count_nodes(MagnetIronVLayout& L, const VFrame& F, const std::array<double, 20>& len) {
  auto& N = L.n;
  const double sA = F.sA, aI = F.aI;
  const int na = F.na;
  N[2] = v_count(len[2], kUnitWeight, sA);
  N[3] = v_count(len[3], kUnitWeight, sA);
  N[1] = na - N[2] - N[3] + 2;
  N[4] = v_count(len[4], kSideWeight, sA);
  N[5] = v_count(len[5], kSideWeight, sA);
  N[6] = v_count(len[6], kYokeWeight, aI);
  N[7] = v_count(len[7], L.shaft ? kUnitWeight : kYokeWeight, aI);
  N[8] = v_count(len[8], L.shaft ? kUnitWeight : kIronWeight, aI);
  N[9] = v_count(len[9], kUnitWeight, sA);
  N[10] = v_count(len[10], kIronWeight, aI);
  N[11] = v_count(len[11], kIronWeight, aI);
  for (int k = 12; k <= 16; ++k) N[k] = v_count(len[k], kPocketWeight, sA);
  N[17] = v_count(len[17], kPocketWeight, aI);
  N[18] = v_count(len[18], kPocketWeight, aI);
  N[19] = v_count(len[19], kUnitWeight, sA);
  if (N[3] <= 1) N[1] = na - N[2] - N[3] + 1;
  if (N[2] < 2) {
    if (N[1] != 2) N[1] -= 1;
    if (N[2] == 1) N[2] = 2;
  } else if (N[1] == 1) {
    N[1] = 2;
  }
  // A pocket end far out on a short half pole leaves the contour arc to the axis too few nodes.
  N[1] = std::max(N[1], 2);
  for (int k = 3; k <= 16; ++k) {
    if (N[k] == 1) N[k] = 2;
  }
}

// The chains of the half pole in the order laid: lines and arcs with nodes only where the
// part is meshed, contour chains always.
struct VChains {
  std::vector<TplChain>& ch;
  bool nodes;
  const VFrame& F;
  void line(TplPoint a, TplPoint b, int count, bool contour) {
    if (nodes || contour) ch.push_back(tpl_chain(TplChainKind::line, a, b, count));
  }
  // A chain laid by node distance; returns its count.
  int dist(TplPoint a, TplPoint b, double d, bool contour) {
    const int count = v_dist_count(a, b, d);
    if (nodes || contour) ch.push_back(tpl_chain(TplChainKind::line, a, b, count));
    return count;
  }
  void arc_c(TplPoint a, TplPoint b, int count) {
    TplChain c = tpl_chain(TplChainKind::arc, a, b, count);
    c.centre = F.C;
    c.radius = F.ha;
    ch.push_back(c);
  }
  void arc_o(TplPoint a, TplPoint b, int count, bool contour) {
    if (nodes || contour) ch.push_back(tpl_chain(TplChainKind::arc_origin, a, b, count));
  }
};

// The contour, the pocket outline, the side ray and the iron below the V; returns the count of
// the pocket's bottom (wall bottom to outer face) that the gap strips take.
int lay_pole_outline(MagnetIronVLayout& L, VChains& c, const std::array<double, 20>& len) {
  using namespace magnet_iron_v_point;
  constexpr double kHalfPi = kPiDouble / 2.0;
  const auto& P = L.p;
  auto& N = L.n;
  const double g = c.F.g, th = c.F.th;
  const bool rotor = !L.stator;
  const double d1 = c.F.sA * c.F.f, d2 = kIronDistanceFactor * c.F.sA * c.F.f;
  c.arc_c(P[kContourAxis], P[kContourOverTop], N[1]);
  if (len[2] > kMinLength) c.arc_c(P[kContourOverTop], P[kContourOverEnd], N[2]);
  c.arc_o(P[kContourOverEnd], P[kContourSide], N[3], true);
  if (rotor) c.line(P[kWallSide], P[kWallTop], N[3], false);
  if (rotor && L.regular_p3) c.line(P[kEndSide], P[kEndCorner], N[3], false);
  if (N[12] >= 1 && L.br > 0.0) c.line(P[kEndCorner], P[kInnerTop], N[2], true);
  if (rotor) c.line(P[kEndCorner], P[kWallTop], N[5], true);
  c.line(P[kWallSide], P[kEndSide], N[5], false);
  if (c.nodes) c.ch.push_back(tpl_chain(TplChainKind::polar, P[kWallSide], P[kYokeSide], N[6]));
  c.arc_o(P[kYokeUnderWall], P[kYokeSide], N[7], true);
  c.dist(P[kWallBottomAxis], P[kYokeAxis], d2, false);
  c.dist(P[kWallBottom], P[kYokeUnderWall], d2, false);
  N[17] = std::max(N[15], N[16]);
  (g <= kHalfPi ? N[16] : N[15]) = N[17] + (L.de != 0.0 ? 1 : 0);
  if (len[16] > kMinLength) c.dist(P[kBottomCorner], P[kInnerBottom], d1, true);
  c.dist(P[kWallBottomAxis], P[kInnerBottomAxis], d1, false);
  c.dist(P[kInnerBottomAxis], P[kSurfaceAxis], d2, false);
  c.line(P[kWallBottom], P[kBottomCorner], N[15], true);
  c.line(P[kInnerBottom], P[kOuterBottom], N[17], true);
  const int ng = c.dist(P[kWallBottom], P[kOuterBottom], d2, false);
  int nb = 0;
  if (g <= kHalfPi) {
    nb = c.dist(P[kWallBottomAxis], P[kBottomCorner], d1, false);
    c.line(P[kInnerBottomAxis], P[kInnerBottom], nb, false);
  } else {
    nb = c.dist(P[kWallBottomAxis], P[kWallBottom], d1, false);
    c.line(P[kInnerBottomAxis], P[kBottomCorner], nb, false);
  }
  c.arc_o(P[kYokeAxis], P[kYokeUnderWall], std::max(2, (c.nodes ? nb : N[2]) + N[15] - 1), true);
  c.dist(P[kContourOverTop], P[kInnerTop], d1, false);
  if (L.regular_p3) c.dist(P[kEndCorner], P[kContourOverEnd], d1, false);
  c.dist(P[kContourSide], P[kEndSide], d1, false);
  if (L.stator && g > kHalfPi - th) c.arc_o(P[kInnerTop], P[kEndSide], N[3], true);
  return ng;
}

// The magnet pieces along the upper leg, each with its strip of the pocket gap; their
// reference points on both legs.
void lay_magnet_pieces(const MagnetIronVInput& in, MagnetIronVLayout& L, VChains& c, int ng) {
  using namespace magnet_iron_v_point;
  const auto& P = L.p;
  auto& ch = c.ch;
  TplSector& S = L.sector;
  const int nmx = L.pieces;
  const TplPoint step = v_scale(v_sub(P[kInnerTop], P[kInnerBottom]), 1.0 / nmx);
  const double piece = L.bm / nmx;
  const double few = embedded_nint(in.par[10]) <= kFewPieces ? kFewPiecesShare : 1.0;
  const int nm = std::max(2, embedded_nint(few * piece / (c.F.sA * c.F.sqn)) + 1);
  const bool gap_strip = L.de > 0.0;
  auto row = [&](TplPoint start, int i) { return v_add(start, v_scale(step, i - 1)); };
  std::vector<TplPoint> upper;
  for (int i = 1; i <= nmx; ++i) {
    const bool last = i == nmx;
    const TplPoint a0 = row(P[kInnerBottom], i), b0 = row(P[kOuterBottom], i);
    const TplPoint c0 = row(P[kWallBottom], i);
    const TplPoint a1 = last ? P[kInnerTop] : row(P[kInnerBottom], i + 1);
    const TplPoint b1 = last ? P[kOuterTop] : row(P[kOuterBottom], i + 1);
    const TplPoint c1 = last ? P[kWallTop] : row(P[kWallBottom], i + 1);
    ch.push_back(tpl_chain(TplChainKind::line, a0, a1, nm));
    ch.push_back(tpl_chain(TplChainKind::line, b0, b1, nm));
    ch.push_back(tpl_chain(TplChainKind::line, a1, b1, L.n[17]));
    const TplPoint m = v_mean3(a0, a1, b1);
    upper.push_back(m);
    if (c.nodes) S.areas.push_back(embedded_air_area(m));
    if (gap_strip) {
      ch.push_back(tpl_chain(TplChainKind::line, c0, c1, nm));
      ch.push_back(tpl_chain(TplChainKind::line, c1, b1, ng));
      if (c.nodes) S.areas.push_back(embedded_air_area(v_mean3(c0, c1, b1)));
    }
  }
  if (L.stator) c.line(P[kWallSide], P[kWallTop], L.n[3], false);
  L.magnets = upper;
  for (const TplPoint& m : upper) L.magnets.push_back({m.x, -m.y});
}

// The conducting shaft.
void lay_shaft(const MagnetIronVInput& in, MagnetIronVLayout& L, VChains& c) {
  using namespace magnet_iron_v_point;
  const auto& P = L.p;
  L.shaft = L.shaft && L.ri > kMinLength && L.ri < L.ra;
  if (!L.shaft) return;
  const double aI = c.F.aI, sqn = c.F.sqn;
  const int ns = embedded_nint(kShaftSideFactor * (L.ri - L.rs) / (aI * sqn)) + 1;
  c.line(P[kYokeAxis], P[kShaftAxis], ns, true);
  c.line(P[kYokeSide], P[kShaftSide], ns, true);
  int nsa = embedded_nint(kShaftArcFactor * (L.rs * L.theta / 2.0) / (aI * sqn)) + 1;
  if (nsa < kMinShaftArcNodes) nsa = kShortShaftArcNodes;
  if (L.rs > 0.0) c.arc_o(P[kShaftAxis], P[kShaftSide], nsa, true);
  if (c.nodes) {
    L.sector.areas.push_back(shaft_ring_area(
        v_mean3(P[kYokeAxis], P[kYokeSide], P[kShaftSide]), in.shaft_curve_key));
  }
}

// The band's key points; where no band is laid, its outer corners are the contour's.
void place_band_points(const MagnetIronVInput& in, MagnetIronVLayout& L, const VFrame& F) {
  using namespace magnet_iron_v_point;
  auto& P = L.p;
  L.band = in.band && std::abs(L.gap) > kMinLength;
  const double hb = F.sg * L.gap;
  P[kBandMidAxis] = {L.ra + hb / 2.0, 0.0};
  P[kBandOuterAxis] = {L.ra + hb, 0.0};
  P[kBandMidSide] = F.side(L.ra + hb / 2.0);
  P[kBandOuterSide] = F.side(L.ra + hb);
  if (!L.band) {
    P[kBandOuterAxis] = P[kContourAxis];
    P[kBandOuterSide] = P[kContourSide];
  }
}

// The iron areas of the half pole; the end triangles form a second subregion when iron.
void add_iron_areas(const MagnetIronVInput& in, MagnetIronVLayout& L, const VFrame& F) {
  using namespace magnet_iron_v_point;
  constexpr double kHalfPi = kPiDouble / 2.0;
  const auto& P = L.p;
  const auto& N = L.n;
  std::vector<TplArea>& A = L.sector.areas;
  const int key = in.iron_curve_key;
  const bool rotor = !L.stator;
  bool first = true;
  auto iron = [&](TplPoint ref) {
    A.push_back(embedded_iron_area(ref, key, first));
    first = false;
  };
  iron(v_mean3(P[kWallSide], P[kYokeSide], P[kYokeAxis]));
  iron(v_add(v_mean3(P[kContourAxis], P[kInnerBottom], P[kInnerBottomAxis]), {0.0, kIronRefLift}));
  if (L.hs != 0.0) iron(v_mean3(P[kInnerBottomAxis], P[kInnerBottom], P[kWallBottomAxis]));
  if (N[2] > 0 && L.br != 0.0 && L.regular_p3) {
    iron(v_mean3(P[kContourOverTop], P[kContourOverEnd], P[kInnerTop]));
  }
  if (N[3] > 0 && N[4] > 0) {
    const TplPoint other = L.stator ? P[kInnerTop] : P[kEndCorner];
    const double r = 0.5 * (v_norm(P[kContourSide]) + v_norm(other));
    const double phi =
        0.5 * (std::atan2(P[kContourSide].y, P[kContourSide].x) + std::atan2(other.y, other.x));
    iron(v_polar(r, phi));
  }
  if (N[3] > 0 && N[5] > 0 && (rotor || F.g > kHalfPi - F.th)) {
    iron(v_mean3(P[kEndSide], P[kEndCorner], P[kWallTop]));
  }
  iron(v_mean3(P[kYokeAxis], P[kYokeUnderWall], P[kWallBottom]));
  bool first_end = true;
  auto end_triangle = [&](TplPoint ref, bool own_area) {
    TplArea a = L.air_triangles ? embedded_air_area(ref)
                                : embedded_iron_area(ref, key, first_end, "Iron2", 2);
    // A stator's triangle at the air-gap side has no chains of its own: it is part of the
    // iron beside it and is left alone there.
    a.only_if_empty = !own_area;
    if (!L.air_triangles) first_end = false;
    A.push_back(a);
  };
  if (N[15] > 0 && N[16] > 0) {
    end_triangle(v_mean3(P[kWallBottom], P[kBottomCorner], P[kInnerBottom]), true);
  }
  if (N[12] > 0 && N[13] > 0) {
    end_triangle(v_mean3(P[kInnerTop], P[kEndCorner], P[kWallTop]), rotor);
  }
  if (!in.nodes) A.clear();
}

// The band's chains and layers, mirrored with the half pole.
void lay_band(const MagnetIronVInput& in, MagnetIronVLayout& L, const VFrame& F) {
  using namespace magnet_iron_v_point;
  if (!L.band) return;
  TplSector& S = L.sector;
  EmbeddedBand b;
  b.ra = L.ra;
  b.height = F.sg * L.gap;
  b.pitch = F.th;
  b.arc_nodes = F.na;
  b.h = F.sA;
  b.contour_start = L.p[kContourAxis];
  b.contour_end = L.p[kContourSide];
  std::vector<TplChain> band_chains;
  std::vector<TplArea> band_areas;
  add_embedded_band(b, band_chains, band_areas);
  if (in.nodes) {
    S.chains.insert(S.chains.end(), band_chains.begin(), band_chains.end());
    S.areas.insert(S.areas.end(), band_areas.begin(), band_areas.end());
  }
}

// The mirror axis and the corners of the sector.
void set_corners(MagnetIronVLayout& L, const VFrame& F) {
  using namespace magnet_iron_v_point;
  const auto& P = L.p;
  TplSector& S = L.sector;
  S.mirror_axis = !L.stator ? std::array<TplPoint, 2>{P[kYokeAxis], P[kBandOuterAxis]}
                            : std::array<TplPoint, 2>{P[kBandOuterAxis], P[kYokeAxis]};
  S.bcond = false;
  const double ry = L.shaft ? L.rs : L.ri;
  const TplPoint q4 = F.side(ry);
  S.corners = {TplPoint{q4.x, -q4.y}, TplPoint{P[kBandOuterSide].x, -P[kBandOuterSide].y},
               P[kBandOuterSide], q4};
}

}  // namespace magnet_iron_v_detail

MagnetIronVLayout magnet_iron_v_layout(const MagnetIronVInput& in) {
  using namespace magnet_iron_v_detail;
  MagnetIronVLayout L;
  read_dimensions(in, L);
  const VFrame F = frame_of(in, L);
  if (!place_pocket_end(L, F)) return L;
  shorten_to_side_ray(L, F);
  if (!place_magnet_and_yoke(L, F)) return L;
  const std::array<double, 20> len = piece_lengths(L);
  count_nodes(L, F, len);

  TplSector& S = L.sector;
  const double th = F.th;
  const double rmin = std::min(L.ra, L.ri), rmax = kWindowMargin * std::max(L.ra, L.ri);
  S.window = {v_polar(rmin, -th), v_polar(rmin, th), {rmax, 0.0}, v_polar(rmax, -th),
              v_polar(rmax, th)};
  VChains chains{S.chains, in.nodes, F};
  const int ng = lay_pole_outline(L, chains, len);
  lay_magnet_pieces(in, L, chains, ng);
  lay_shaft(in, L, chains);
  place_band_points(in, L, F);
  add_iron_areas(in, L, F);
  lay_band(in, L, F);
  set_corners(L, F);
  return L;
}

}  // namespace quelm::model
