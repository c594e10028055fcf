#include "model/templates/magnets/magnet_iron2_layout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "base/numbers.h"

namespace quelm::model {

namespace magnet_iron2_detail {

TplPoint mi2_add(TplPoint a, TplPoint b) { return {a.x + b.x, a.y + b.y}; }
TplPoint mi2_sub(TplPoint a, TplPoint b) { return {a.x - b.x, a.y - b.y}; }
TplPoint mi2_scale(TplPoint a, double k) { return {a.x * k, a.y * k}; }
double mi2_norm(TplPoint a) { return std::hypot(a.x, a.y); }
TplPoint mi2_polar(double r, double phi) { return {r * std::cos(phi), r * std::sin(phi)}; }
TplPoint mi2_mean(std::initializer_list<TplPoint> pts) {
  TplPoint s;
  for (const TplPoint& p : pts) s = mi2_add(s, p);
  return mi2_scale(s, 1.0 / static_cast<double>(pts.size()));
}
// The mirror image of p about the line through the origin in the direction u (unit).
TplPoint mi2_mirror(TplPoint p, TplPoint u) {
  const double d = p.x * u.x + p.y * u.y;
  return {2.0 * d * u.x - p.x, 2.0 * d * u.y - p.y};
}

// An air layer under the magnet thinner than this (mm) is none.
constexpr float kNoLayerBelowMm = 0.01f;
// Points closer than this share of RA are one point.
constexpr double kPointTolerance = 1e-5;
// A shaft radius of 98 % of RI or more leaves a ring too thin to mesh: the yoke runs to RI; a
// yoke radius below a micrometre is none (the value-zero condition then has no boundary).
constexpr double kShaftRingLimit = 0.98;
constexpr double kNoRadiusBelow = 1e-6;
// A band lower than this (m) is none.
constexpr double kNoBandBelow = 1e-8;
// The node distances in air-gap steps: the pocket at 1.7 steps, the iron at 3.5 steps times
// the node factor.
constexpr double kFineSteps = 1.7, kCoarseSteps = 3.5;
// A yoke under the pocket ends thinner than three air-gap steps cannot be meshed: the pocket
// ends' corners on the inter-pole axes move to 60 % of the way from RI to the pocket's outer
// corner.
constexpr double kThinYokeSteps = 3.0;
constexpr double kThinYokeShift = 0.6;
// The yoke sides on the inter-pole axes at 1.3 coarse distances: their long straight run needs
// fewer nodes than the iron round the pocket.
constexpr double kYokeSideDistance = 1.3;
// The shaft ring's sides: 55 % of the ring's depth in steps of the iron's distance.
constexpr double kShaftSideShare = 0.55;
// The fewest nodes of the yoke arc and the shaft arc over the pitch, of the cosine contour.
constexpr int kMinPitchArcNodes = 10;
constexpr int kMinCosineNodes = 3;
// The field-shaped contour is marched in steps of 1.2 times an even share of the pitch, so
// that its points stay no denser than the band's.
constexpr double kFieldStepFactor = 1.2;

// The key points P(1..80) by what they are; "side" is the inter-pole axis at angle 0, "far side"
// the one at the pitch, "axis" the pole axis at half a pitch. The pocket's low end lies towards
// the side, its high end towards the far side. The narrow (GS) and the wide (GL) gap lines run
// across the pocket, parallel to the axis, from its bottom over the air layer's top (the
// magnet's inner face) to the magnet's outer face.
enum Point : std::size_t {
  kYokeOnSide = 1,            // RI on the side
  kLowFootOnSide = 2,         // the low end's inner corner dropped onto the side
  kLowInner = 3,              // the pocket's inner corner at the low end
  kHighInner = 4,             // the pocket's inner corner at the high end
  kHighFootOnFarSide = 5,     // the high end's foot on the far side
  kYokeOnFarSide = 6,         // RI on the far side
  kYokeOnSideAgain = 7,       // RI on the side, the start of the yoke arc
  kLowFootOnSideAgain = 8,    // the same foot, the corner of the iron beside the low end
  kContourOnSide = 9,         // the pole contour on the side
  kLowOuter = 10,             // the pocket's outer corner at the low end
  kHighOuter = 11,            // the pocket's outer corner at the high end
  kAirgapOnAxis = 12,         // RA on the axis
  kPocketTopOnAxis = 17,      // the pocket's outer face on the axis
  kPocketBottomOnAxis = 18,   // the pocket bottom on the axis
  kHighTriangle = 26,         // the air triangle's corner at the high end
  kOuterFootOnFarSide = 27,   // the outer corners' radius on the far side
  kLowTriangle = 28,          // the air triangle's corner at the low end
  kOuterFootOnSide = 29,      // the outer corners' radius on the side
  kNarrowLowBottom = 31,      // the narrow gap line at the low end: bottom, layer, top
  kLayerOnLowEnd = 32,        // the air layer's top on the low end wall
  kNarrowLowLayer = 33,
  kNarrowLowTop = 34,
  kContourOnFarSide = 35,     // the pole contour on the far side
  kNarrowHighBottom = 41,     // the narrow gap line at the high end: bottom, layer, top
  kLayerOnHighEnd = 42,       // the air layer's top on the high end wall
  kNarrowHighLayer = 43,
  kNarrowHighTop = 44,
  kLayerOnAxis = 45,          // the air layer's top on the axis
  kYokeOnAxis = 46,           // RI on the axis
  kOverLowOuter = 49,         // HS over the low outer corner, along the axis: the contour's cut
  kWideHighBottom = 51,       // the wide gap line at the high end: bottom, layer, top
  kWideHighLayer = 53,
  kWideHighTop = 54,
  kWideLowBottom = 61,        // the wide gap line at the low end: bottom, layer, top
  kWideLowLayer = 63,
  kWideLowTop = 64,
  kShaftOnFarSide = 76,       // RS on the far side
  kShaftOnSide = 77,          // RS on the side
};

// The lines of the pocket along its bottom, the magnet's inner face and its outer face.
constexpr std::pair<Point, Point> kMi2PocketLines[] = {
    {kLayerOnLowEnd, kNarrowLowLayer},   {kLowInner, kNarrowLowBottom},
    {kLowOuter, kNarrowLowTop},          {kWideLowLayer, kNarrowLowLayer},
    {kWideLowBottom, kNarrowLowBottom},  {kWideLowTop, kNarrowLowTop},
    {kHighInner, kNarrowHighBottom},     {kLayerOnHighEnd, kNarrowHighLayer},
    {kHighOuter, kNarrowHighTop},        {kWideHighBottom, kNarrowHighBottom},
    {kWideHighLayer, kNarrowHighLayer},  {kWideHighTop, kNarrowHighTop},
    {kWideLowTop, kWideHighTop},         {kWideLowBottom, kWideHighBottom},
    {kWideLowLayer, kWideHighLayer}};

// The area of the quadrilateral a-b-c-d (any orientation).
double mi2_quad_area(TplPoint a, TplPoint b, TplPoint c, TplPoint d) {
  const TplPoint q[4] = {a, b, c, d};
  double s = 0.0;
  for (int i = 0; i < 4; ++i) s += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
  return 0.5 * std::abs(s);
}

// The chains of the pole in laying order. Chains that coincide with one laid before (the gap
// lines fall onto the pocket ends when a gap is 0, the strip lines onto each other when the
// gaps are equal) or that have no length are dropped, so that no chain is laid twice.
class Mi2Chains {
 public:
  Mi2Chains(std::vector<TplChain>& out, double tol) : out_(out), tol_(tol) {}

  void dist(TplPoint a, TplPoint b, double d) {
    TplChain c;
    c.kind = TplChainKind::line_dist;
    c.a = a;
    c.b = b;
    c.dist = d;
    add(c);
  }
  void line(TplPoint a, TplPoint b, int nodes) {
    add(tpl_chain(TplChainKind::line, a, b, std::max(2, nodes)));
  }
  void add(const TplChain& c) {
    if (c.kind == TplChainKind::line || c.kind == TplChainKind::line_dist) {
      if (mi2_norm(mi2_sub(c.a, c.b)) < tol_) return;
      for (const TplChain& o : out_) {
        if (o.kind != TplChainKind::line && o.kind != TplChainKind::line_dist) continue;
        const bool same = (near(o.a, c.a) && near(o.b, c.b)) || (near(o.a, c.b) && near(o.b, c.a));
        if (same) return;
      }
    }
    out_.push_back(c);
  }

 private:
  bool near(TplPoint a, TplPoint b) const { return mi2_norm(mi2_sub(a, b)) < tol_; }
  std::vector<TplChain>& out_;
  double tol_;
};

// What the parts of the layout share beyond the layout record.
struct PoleFrame {
  double th = 0.0;              // half the pitch: the angle of the pole axis
  double c = 0.0, s = 0.0;
  TplPoint u, t;                // along the pole axis and across it, towards the larger angle
  double tol = 0.0;             // points closer than this are one point
  double br_gap = 0.0, bl_gap = 0.0;  // the side gaps BR and BL as given
  double ha = 0.0;              // the contour's shape value HA
  double band_height = 0.0;     // the band height as given (also with a band in the model)
  double a0 = 0.0;              // the contour's depth on the inter-pole axis
};

// The working quantities of the argument record; the narrow and the wide side gap.
PoleFrame read_dimensions(const MagnetIron2Input& in, MagnetIron2Layout& L) {
  const TplPar& par = in.par;
  PoleFrame F;
  L.ra = kMetresPerMm * par[0];
  L.ri = kMetresPerMm * par[1];
  L.hm = kMetresPerMm * par[2];
  L.bm = kMetresPerMm * par[3];
  L.de = par[4] < kNoLayerBelowMm ? 0.0 : kMetresPerMm * par[4];
  L.air_triangle = par[5] != 0.0f;
  L.hs = kMetresPerMm * std::abs(par[6]);
  F.br_gap = kMetresPerMm * std::abs(par[7]);
  F.bl_gap = kMetresPerMm * std::abs(par[8]);
  L.rs = kMetresPerMm * par[10];
  F.ha = kMetresPerMm * par[12];
  F.band_height = kMetresPerMm * std::abs(par[14]);
  L.gap = in.band_done ? 0.0 : F.band_height;
  F.tol = kPointTolerance * L.ra;
  L.gs = std::min(F.bl_gap, F.br_gap);
  L.gl = std::max(F.bl_gap, F.br_gap);
  L.bl_narrow = F.bl_gap <= F.br_gap;
  // Gaps closer than the point tolerance count as equal (no side strips).
  if (L.gl - L.gs < F.tol) L.gs = L.gl;
  if (L.gs < F.tol) L.gs = 0.0;
  L.strips = L.gl > L.gs;
  L.shaft = L.rs < kShaftRingLimit * L.ri && L.ra > L.ri && L.ri > kNoRadiusBelow;
  L.band = in.nodes && L.gap > kNoBandBelow;
  L.pitch = 2.0 * kPiDouble / in.poles;
  L.theta = L.pitch / 2.0;
  F.th = L.theta;
  F.c = std::cos(F.th);
  F.s = std::sin(F.th);
  F.u = {F.c, F.s};
  F.t = {-F.s, F.c};
  return F;
}

// The pole contour and the node distances of the pocket (fine) and the iron (coarse).
void pick_contour_and_distances(const MagnetIron2Input& in, MagnetIron2Layout& L,
                                PoleFrame& F) {
  L.contour = pick_pole_contour(F.ha, L.ra, F.th, F.band_height, L.ri > L.ra);
  F.a0 = L.contour.depth;
  L.nf = embedded_node_factor(in.par[13]);
  L.h = L.ra * in.airgap_step;
  L.d_fine = kFineSteps * L.h;
  L.d_coarse = kCoarseSteps * L.h * L.nf.f;
}

// The pocket's corners at both ends: a pocket wider than the chord of the pole, or one whose
// inner corner would fall beyond the inter-pole axis, is narrowed to the chord.
void place_pocket(MagnetIron2Layout& L, const PoleFrame& F) {
  auto& P = L.p;
  const double th = F.th, c = F.c, s = F.s;
  const double H = L.hm + L.de;
  double W = L.bm + F.br_gap + F.bl_gap;
  L.a5 = W / 2.0;
  P[kYokeOnSide] = P[kYokeOnSideAgain] = {L.ri, 0.0};
  P[kYokeOnFarSide] = mi2_polar(L.ri, L.pitch);
  P[kContourOnSide] = {L.contour.edge_radius, 0.0};
  const double rm = P[kContourOnSide].x - L.hs;
  const double al0 = rm - c * H;
  // The widest pocket of the pole: its inner corners on the two inter-pole axes.
  auto narrow_to_chord = [&] {
    L.narrowed = true;
    W = 2.0 * al0 * s;
    L.a5 = al0 * s;
    P[kLowOuter] = {rm, H * s};
  };
  if (W > 2.0 * al0 * s) {
    narrow_to_chord();
  } else if (F.a0 < F.tol) {
    const double rho = L.ra - L.hs / c;
    const double phi = std::asin(std::clamp(L.a5 / rho, -1.0, 1.0));
    P[kLowOuter] = mi2_polar(rho, th - phi);
    // A pocket whose inner corner would fall beyond the inter-pole axis is narrowed as well.
    if (P[kLowOuter].y - H * s < 0.0) narrow_to_chord();
  } else {
    P[kLowOuter] = {rm, (rm - L.a5 / s) * std::tan(th)};
  }
  const double rho10 = mi2_norm(P[kLowOuter]);
  const double phi10 = std::asin(std::clamp(L.a5 / rho10, -1.0, 1.0));
  P[kHighOuter] = mi2_polar(rho10, th + phi10);
  P[kLowInner] = mi2_sub(P[kLowOuter], mi2_scale(F.u, H));
  P[kHighInner] = mi2_sub(P[kHighOuter], mi2_scale(F.u, H));
  if (L.narrowed) {
    P[kLowInner].y = 0.0;
    P[kHighInner] = mi2_polar(P[kLowInner].x, L.pitch);
  }
  P[kLowFootOnSide] = P[kLowFootOnSideAgain] = {P[kLowInner].x, 0.0};
}

// RA and the pocket's faces on the axis; the air triangles at both ends (without them the
// triangle corners are the pocket's outer corners) and their feet on the inter-pole axes.
void place_axis_and_triangles(MagnetIron2Layout& L, const PoleFrame& F) {
  auto& P = L.p;
  P[kAirgapOnAxis] = mi2_scale(F.u, L.ra);
  P[kPocketTopOnAxis] = mi2_mean({P[kLowOuter], P[kHighOuter]});
  P[kPocketBottomOnAxis] = mi2_mean({P[kLowInner], P[kHighInner]});
  P[kLowTriangle] = {P[kLowOuter].x, P[kLowInner].y};
  P[kOuterFootOnSide] = {P[kLowOuter].x, 0.0};
  P[kHighTriangle] = mi2_mirror(P[kLowTriangle], F.u);
  P[kOuterFootOnFarSide] = mi2_polar(P[kLowOuter].x, L.pitch);
  if (!L.air_triangle) {
    P[kLowTriangle] = P[kLowOuter];
    P[kHighTriangle] = P[kHighOuter];
  }
}

// The narrow and the wide gap lines from both pocket ends, from the bottom over the layer's top
// to the magnet's outer face.
void place_gap_lines(MagnetIron2Layout& L, const PoleFrame& F) {
  auto& P = L.p;
  const TplPoint u = F.u, t = F.t;
  P[kNarrowLowBottom] = mi2_add(P[kLowInner], mi2_scale(t, L.gs));
  P[kLayerOnLowEnd] = mi2_add(P[kLowInner], mi2_scale(u, L.de));
  P[kNarrowLowLayer] = mi2_add(P[kNarrowLowBottom], mi2_scale(u, L.de));
  P[kNarrowLowTop] = mi2_add(P[kNarrowLowLayer], mi2_scale(u, L.hm));
  P[kNarrowHighBottom] = mi2_sub(P[kHighInner], mi2_scale(t, L.gs));
  P[kLayerOnHighEnd] = mi2_add(P[kHighInner], mi2_scale(u, L.de));
  P[kNarrowHighLayer] = mi2_add(P[kNarrowHighBottom], mi2_scale(u, L.de));
  P[kNarrowHighTop] = mi2_add(P[kNarrowHighLayer], mi2_scale(u, L.hm));
  P[kWideHighBottom] = mi2_sub(P[kHighInner], mi2_scale(t, L.gl));
  P[kWideHighLayer] = mi2_add(P[kWideHighBottom], mi2_scale(u, L.de));
  P[kWideHighTop] = mi2_add(P[kWideHighLayer], mi2_scale(u, L.hm));
  P[kWideLowBottom] = mi2_add(P[kLowInner], mi2_scale(t, L.gl));
  P[kWideLowLayer] = mi2_add(P[kWideLowBottom], mi2_scale(u, L.de));
  P[kWideLowTop] = mi2_add(P[kWideLowLayer], mi2_scale(u, L.hm));
}

// The contour on the far side, the layer's top and RI on the axis, the contour's cut over the
// low outer corner, the shaft on both sides; a yoke too thin under the pocket ends moves their
// feet out.
void place_yoke_and_shaft(MagnetIron2Layout& L, const PoleFrame& F) {
  auto& P = L.p;
  P[kContourOnFarSide] = mi2_polar(P[kContourOnSide].x, L.pitch);
  P[kLayerOnAxis] = mi2_add(P[kPocketBottomOnAxis], mi2_scale(F.u, L.de));
  P[kYokeOnAxis] = mi2_scale(F.u, L.ri);
  P[kOverLowOuter] = mi2_add(P[kLowOuter], mi2_scale(F.u, L.hs / F.c));
  P[kShaftOnFarSide] = mi2_polar(L.rs, L.pitch);
  P[kShaftOnSide] = {L.rs, 0.0};
  // A thin yoke under the pocket ends: their corners on the inter-pole axes move out (a
  // narrowed pocket has its inner corners on these axes already).
  if (!L.narrowed && kThinYokeSteps * L.h > P[kLowFootOnSide].x - L.ri) {
    P[kLowFootOnSide].x = P[kLowFootOnSideAgain].x =
        L.ri + kThinYokeShift * (P[kLowOuter].x - L.ri);
  }
  P[kHighFootOnFarSide] = mi2_polar(P[kLowFootOnSide].x, L.pitch);
}

// The message when the dimensions leave no sound pole, else empty.
std::string refusal_of(const MagnetIron2Layout& L, const PoleFrame& F) {
  const auto& P = L.p;
  if (L.hs < F.tol) return " Iron height HS too small ";
  if (2.0 * L.a5 - 2.0 * L.gl < F.tol) return " Magnet too narrow for its side gaps BR, BL ";
  if (mi2_norm(P[kPocketBottomOnAxis]) - L.ri < F.tol || P[kLowFootOnSide].x - L.ri < F.tol) {
    return " Magnet pocket reaches the radius RI ";
  }
  return {};
}

// The pocket: its ends, the gap and strip lines across it and the magnet faces.
void lay_pocket(const MagnetIron2Layout& L, bool nodes, Mi2Chains& ch) {
  const auto& P = L.p;
  const double dF = L.d_fine;
  if (nodes) {
    ch.dist(P[kLowInner], P[kLayerOnLowEnd], dF);
    ch.dist(P[kHighInner], P[kLayerOnHighEnd], dF);
    ch.dist(P[kNarrowLowBottom], P[kNarrowLowLayer], dF);
    ch.dist(P[kWideLowBottom], P[kWideLowLayer], dF);
    ch.dist(P[kNarrowHighBottom], P[kNarrowHighLayer], dF);
    ch.dist(P[kWideHighBottom], P[kWideHighLayer], dF);
  }
  ch.dist(P[kLayerOnLowEnd], P[kLowOuter], dF);
  ch.dist(P[kLayerOnHighEnd], P[kHighOuter], dF);
  if (nodes) {
    ch.dist(P[kNarrowLowTop], P[kNarrowLowLayer], dF);
    ch.dist(P[kWideLowTop], P[kWideLowLayer], dF);
    ch.dist(P[kNarrowHighTop], P[kNarrowHighLayer], dF);
    ch.dist(P[kWideHighTop], P[kWideHighLayer], dF);
  }
  for (const auto& [a, b] : kMi2PocketLines) ch.dist(P[a], P[b], dF);
}

// The pocket ends: the air triangles or straight walls, down to the inter-pole axes.
void lay_pocket_ends(const MagnetIron2Layout& L, bool nodes, Mi2Chains& ch) {
  const auto& P = L.p;
  const double dF = L.d_fine;
  if (L.air_triangle) {
    ch.dist(P[kLowInner], P[kLowTriangle], dF);
    ch.dist(P[kHighInner], P[kHighTriangle], dF);
    if (nodes) {
      ch.dist(P[kLowFootOnSide], P[kOuterFootOnSide], dF);
      ch.dist(P[kHighFootOnFarSide], P[kOuterFootOnFarSide], dF);
      ch.dist(P[kLowTriangle], P[kOuterFootOnSide], dF);
      ch.dist(P[kLowFootOnSide], P[kLowInner], dF);
      ch.dist(P[kHighTriangle], P[kOuterFootOnFarSide], dF);
      ch.dist(P[kHighInner], P[kHighFootOnFarSide], dF);
    }
    ch.dist(P[kLowOuter], P[kLowTriangle], dF);
    ch.dist(P[kHighOuter], P[kHighTriangle], dF);
  } else {
    ch.dist(P[kOuterFootOnFarSide], P[kHighOuter], dF);
    ch.dist(P[kOuterFootOnSide], P[kLowOuter], dF);
    ch.dist(P[kLowFootOnSide], P[kOuterFootOnSide], dF);
    ch.dist(P[kHighFootOnFarSide], P[kOuterFootOnFarSide], dF);
    ch.dist(P[kHighInner], P[kHighFootOnFarSide], dF);
    ch.dist(P[kLowFootOnSide], P[kLowInner], dF);
  }
}

// The yoke arc and the yoke sides on the inter-pole axes.
void lay_yoke(const MagnetIron2Layout& L, bool nodes, Mi2Chains& ch) {
  const auto& P = L.p;
  const double l1 = mi2_norm(mi2_sub(P[kLowFootOnSide], P[kYokeOnSide]));
  const int n1 = std::max(2, embedded_nint(l1 / (kYokeSideDistance * L.d_coarse)) + 1);
  const int n6 = embedded_nint(L.ri * L.pitch / (L.d_coarse * L.nf.f)) + 1;
  ch.add(tpl_chain(TplChainKind::arc_origin, P[kYokeOnSideAgain], P[kYokeOnFarSide],
                   std::max(n6, kMinPitchArcNodes)));
  if (nodes) {
    ch.line(P[kLowFootOnSide], P[kYokeOnSide], n1);
    ch.line(P[kHighFootOnFarSide], P[kYokeOnFarSide], n1);
  }
}

// The field-shaped contour in two halves from the pole axis down to the cut over the pocket
// corners, each joined to its inter-pole point by an arc.
void lay_field_shaped_contour(const MagnetIron2Input& in, const MagnetIron2Layout& L,
                              const PoleFrame& F, Mi2Chains& ch) {
  const auto& P = L.p;
  const double th = F.th;
  FieldContourArgs fa;
  fa.ra = L.ra;
  fa.delta = L.contour.delta;
  fa.poles = in.poles_total;
  fa.cut_radius = mi2_norm(P[kOverLowOuter]);
  fa.half_pitch = th;
  fa.max_points = L.n_contour - 1;
  fa.base_step = L.n_contour > 1 ? kFieldStepFactor * L.pitch / (L.n_contour - 1) : th;
  fa.stop_at_cut = true;
  const std::vector<ContourPoint> pts = field_shaped_points(fa);
  // The half towards the angle 0, then the other; each joined to its inter-pole point.
  for (const int sign : {-1, 1}) {
    const std::vector<TplPoint> local = contour_to_local(pts, th, sign);
    if (local.size() >= 2) {
      TplChain cc;
      cc.kind = TplChainKind::points;
      cc.points = local;
      ch.add(cc);
    }
    const TplPoint end = sign < 0 ? P[kContourOnSide] : P[kContourOnFarSide];
    const int nl = std::max(2, embedded_nint(mi2_norm(mi2_sub(local.back(), end)) / L.h) + 1);
    ch.add(tpl_chain(TplChainKind::arc_origin, sign < 0 ? end : local.back(),
                     sign < 0 ? local.back() : end, nl));
  }
}

// The pole contour from the inter-pole axis at angle 0 to the one at the pitch.
void lay_contour(const MagnetIron2Input& in, const MagnetIron2Layout& L, const PoleFrame& F,
                 Mi2Chains& ch) {
  const auto& P = L.p;
  switch (L.contour.kind) {
    case PoleContourKind::round:
      ch.add(tpl_chain(TplChainKind::arc_origin, P[kContourOnSide], P[kContourOnFarSide],
                       L.n_contour));
      break;
    case PoleContourKind::eccentric: {
      TplChain e =
          tpl_chain(TplChainKind::arc, P[kContourOnSide], P[kContourOnFarSide], L.n_contour);
      e.centre = mi2_scale(F.u, L.contour.centre_dist);
      e.radius = L.contour.arc_radius;
      ch.add(e);
      break;
    }
    case PoleContourKind::cosine: {
      TplChain cc;
      cc.kind = TplChainKind::points;
      const int nc = std::max(kMinCosineNodes, L.n_contour);
      for (int k = 0; k <= nc - 2; ++k) {
        const double psi = k * L.pitch / (nc - 1);
        cc.points.push_back(
            mi2_polar(cosine_contour_radius(L.ra, F.a0, L.pitch, F.th - psi), psi));
      }
      cc.points.push_back(P[kContourOnFarSide]);
      ch.add(cc);
      break;
    }
    case PoleContourKind::field_shaped:
      lay_field_shaped_contour(in, L, F, ch);
      break;
  }
}

// The shaft ring, its area at once.
void lay_shaft(const MagnetIron2Input& in, MagnetIron2Layout& L, const PoleFrame& F,
               Mi2Chains& ch) {
  if (!L.shaft) return;
  const auto& P = L.p;
  ch.add(tpl_chain(TplChainKind::line, P[kYokeOnFarSide], P[kShaftOnFarSide], L.n_shaft));
  ch.add(tpl_chain(TplChainKind::line, P[kYokeOnSideAgain], P[kShaftOnSide], L.n_shaft));
  if (L.rs > 0.0) {
    const int ns =
        std::max(kMinPitchArcNodes, embedded_nint(L.rs * L.pitch / (L.d_fine * L.nf.f)) + 1);
    ch.add(tpl_chain(TplChainKind::arc_origin, P[kShaftOnSide], P[kShaftOnFarSide], ns));
  }
  if (in.nodes) {
    L.sector.areas.push_back(
        shaft_ring_area(mi2_polar(0.5 * (L.rs + L.ri), F.th), in.shaft_curve_key));
  }
}

// The inter-pole axes from the contour to the pocket ends, and the band.
void lay_sides_and_band(const MagnetIron2Input& in, MagnetIron2Layout& L, Mi2Chains& ch) {
  const auto& P = L.p;
  if (in.nodes) {
    ch.dist(P[kContourOnSide], P[kOuterFootOnSide], L.h);
    ch.dist(P[kOuterFootOnFarSide], P[kContourOnFarSide], L.h);
  }
  if (L.band) {
    EmbeddedBand b;
    b.ra = L.ra;
    b.height = L.gap;
    b.pitch = L.pitch;
    b.arc_nodes = L.n_contour;
    b.h = L.h;
    b.contour_start = P[kContourOnSide];
    b.contour_end = P[kContourOnFarSide];
    add_embedded_band(b, L.sector.chains, L.sector.areas);
  }
}

// The iron: pole shoe, yoke and the iron beside the pocket ends on both inter-pole axes.
void iron_areas(const MagnetIron2Input& in, MagnetIron2Layout& L, const PoleFrame& F) {
  const auto& P = L.p;
  auto& areas = L.sector.areas;
  L.shoe_ref = mi2_mean({P[kAirgapOnAxis], P[kPocketTopOnAxis]});
  areas.push_back(embedded_iron_area(L.shoe_ref, in.iron_curve_key, true));
  areas.push_back(embedded_iron_area(mi2_mean({P[kYokeOnAxis], P[kPocketBottomOnAxis]}),
                                     in.iron_curve_key, false));
  // Beside a pocket end lies iron unless the pocket (or its air triangle) reaches the axis.
  if (mi2_quad_area(P[kLowFootOnSideAgain], P[kOuterFootOnSide], P[kLowTriangle],
                    P[kLowInner]) > F.tol * F.tol) {
    areas.push_back(embedded_iron_area(mi2_mean({P[kLowInner], P[kLowTriangle],
                                                 P[kLowFootOnSideAgain], P[kOuterFootOnSide]}),
                                       in.iron_curve_key, false));
    areas.push_back(embedded_iron_area(mi2_mean({P[kHighInner], P[kHighTriangle],
                                                 P[kOuterFootOnFarSide], P[kHighFootOnFarSide]}),
                                       in.iron_curve_key, false));
  }
}

// Air and magnet areas: meshed here, the magnets get their material once the pole is copied.
void pocket_areas(bool nodes, MagnetIron2Layout& L) {
  const auto& P = L.p;
  auto& areas = L.sector.areas;
  if (L.air_triangle) {
    areas.push_back(embedded_air_area(mi2_mean({P[kLowInner], P[kLowOuter], P[kLowTriangle]})));
    areas.push_back(
        embedded_air_area(mi2_mean({P[kHighInner], P[kHighOuter], P[kHighTriangle]})));
  }
  const bool layer = L.de > 0.0;
  if (L.gs > 0.0) {
    areas.push_back(
        embedded_air_area(mi2_mean({P[kLayerOnLowEnd], P[kLowOuter], P[kNarrowLowTop]})));
    if (layer) {
      areas.push_back(
          embedded_air_area(mi2_mean({P[kLowInner], P[kLayerOnLowEnd], P[kNarrowLowLayer]})));
    }
    areas.push_back(
        embedded_air_area(mi2_mean({P[kLayerOnHighEnd], P[kHighOuter], P[kNarrowHighTop]})));
    if (layer) {
      areas.push_back(embedded_air_area(
          mi2_mean({P[kHighInner], P[kLayerOnHighEnd], P[kNarrowHighLayer]})));
    }
  }
  L.low_strip_ref =
      mi2_mean({P[kWideLowTop], P[kWideLowLayer], P[kNarrowLowTop], P[kNarrowLowLayer]});
  L.high_strip_ref =
      mi2_mean({P[kNarrowHighTop], P[kNarrowHighLayer], P[kWideHighTop], P[kWideHighLayer]});
  L.centre_ref =
      mi2_mean({P[kWideLowLayer], P[kWideLowTop], P[kWideHighLayer], P[kWideHighTop]});
  if (L.strips) {
    areas.push_back(embedded_air_area(L.low_strip_ref));
    if (layer) {
      areas.push_back(embedded_air_area(
          mi2_mean({P[kNarrowLowBottom], P[kWideLowLayer], P[kNarrowLowLayer]})));
    }
    areas.push_back(embedded_air_area(L.high_strip_ref));
    if (layer) {
      areas.push_back(embedded_air_area(
          mi2_mean({P[kNarrowHighBottom], P[kWideHighLayer], P[kNarrowHighLayer]})));
    }
  }
  areas.push_back(embedded_air_area(L.centre_ref));
  if (layer) {
    areas.push_back(embedded_air_area(mi2_mean({P[kPocketBottomOnAxis], P[kLayerOnAxis]})));
  }
  if (!nodes) areas.clear();
  // The frame skips a point with a zero coordinate.
  std::erase_if(areas, [](const TplArea& a) { return a.ref.x == 0.0 || a.ref.y == 0.0; });
}

// Sector corners: the yoke side (shaft or RI) and the air-gap side (band or contour). The
// value-zero condition runs along the inner boundary of the pole: the shaft's bore or RI; a
// full shaft has none.
void sector_corners(MagnetIron2Layout& L, double rg) {
  TplSector& S = L.sector;
  L.band_radius = rg;
  const double ry = L.shaft ? L.rs : L.ri;
  S.corners = {mi2_polar(ry, 0.0), mi2_polar(rg, 0.0), mi2_polar(rg, L.pitch),
               mi2_polar(ry, L.pitch)};
  S.open_area = pole_contour_allowance(L.contour, L.ra, L.pitch);
  S.bcond = ry > kNoRadiusBelow;
  S.bcond_line = {S.corners[3], S.corners[0]};
}

}  // namespace magnet_iron2_detail

MagnetIron2Layout magnet_iron2_layout(const MagnetIron2Input& in) {
  using namespace magnet_iron2_detail;
  MagnetIron2Layout L;
  PoleFrame F = read_dimensions(in, L);
  pick_contour_and_distances(in, L, F);
  place_pocket(L, F);
  place_axis_and_triangles(L, F);
  place_gap_lines(L, F);
  place_yoke_and_shaft(L, F);
  L.refusal = refusal_of(L, F);
  if (!L.refusal.empty()) return L;

  L.n_contour = embedded_nint(L.pitch * L.ra / L.h) + 1;
  L.n_shaft = std::max(2, embedded_nint(kShaftSideShare * (L.ri - L.rs) / (L.h * L.nf.f)) + 1);

  TplSector& S = L.sector;
  S.mirror = false;
  const double rg = L.band ? L.ra + L.gap : L.p[kContourOnSide].x;
  S.window = {{0.0, 0.0}, {rg, 0.0}, mi2_polar(rg, F.th), mi2_polar(rg, L.pitch)};
  Mi2Chains ch(S.chains, F.tol);
  lay_pocket(L, in.nodes, ch);
  lay_pocket_ends(L, in.nodes, ch);
  lay_yoke(L, in.nodes, ch);
  lay_contour(in, L, F, ch);
  lay_shaft(in, L, F, ch);
  lay_sides_and_band(in, L, ch);

  iron_areas(in, L, F);
  pocket_areas(in.nodes, L);
  sector_corners(L, rg);
  return L;
}

}  // namespace quelm::model
