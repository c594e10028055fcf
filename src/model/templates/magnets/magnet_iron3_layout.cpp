#include "model/templates/magnets/magnet_iron3_layout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "base/numbers.h"
#include "model/geometry/polygon_tests.h"

namespace quelm::model {

namespace magnet_iron3_detail {

TplPoint mi3_add(TplPoint a, TplPoint b) { return {a.x + b.x, a.y + b.y}; }
TplPoint mi3_sub(TplPoint a, TplPoint b) { return {a.x - b.x, a.y - b.y}; }
TplPoint mi3_scale(TplPoint a, double k) { return {a.x * k, a.y * k}; }
double mi3_norm(TplPoint a) { return std::hypot(a.x, a.y); }
TplPoint mi3_polar(double r, double phi) { return {r * std::cos(phi), r * std::sin(phi)}; }
TplPoint mi3_mean(std::initializer_list<TplPoint> pts) {
  TplPoint s;
  for (const TplPoint& p : pts) s = mi3_add(s, p);
  return mi3_scale(s, 1.0 / static_cast<double>(pts.size()));
}

// The distance of the origin from the segment a-b.
double mi3_origin_distance(TplPoint a, TplPoint b) {
  const TplPoint d = mi3_sub(b, a);
  const double l2 = d.x * d.x + d.y * d.y;
  if (l2 <= 0.0) return mi3_norm(a);
  const double t = std::clamp(-(a.x * d.x + a.y * d.y) / l2, 0.0, 1.0);
  return mi3_norm(mi3_add(a, mi3_scale(d, t)));
}

// The area a closed outline of four points encloses.
double mi3_quad_area(TplPoint a, TplPoint b, TplPoint c, TplPoint d) {
  const std::array<float, 4> xs{static_cast<float>(a.x), static_cast<float>(b.x),
                                static_cast<float>(c.x), static_cast<float>(d.x)};
  const std::array<float, 4> ys{static_cast<float>(a.y), static_cast<float>(b.y),
                                static_cast<float>(c.y), static_cast<float>(d.y)};
  return std::abs(static_cast<double>(calc_poly_area(xs, ys)));
}

bool mi3_same(TplPoint a, TplPoint b) { return a.x == b.x && a.y == b.y; }

// A straight chain that repeats one laid before (merged key points can make two chains of the
// pocket fall onto the pole edge) is dropped.
void mi3_drop_repeats(std::vector<TplChain>& chains) {
  std::vector<TplChain> kept;
  for (const TplChain& c : chains) {
    const bool straight = c.kind == TplChainKind::line || c.kind == TplChainKind::line_dist ||
                          c.kind == TplChainKind::half_ends;
    const bool repeat =
        straight && std::any_of(kept.begin(), kept.end(), [&c](const TplChain& k) {
          return (mi3_same(k.a, c.a) && mi3_same(k.b, c.b)) ||
                 (mi3_same(k.a, c.b) && mi3_same(k.b, c.a));
        });
    if (!repeat) kept.push_back(c);
  }
  chains = std::move(kept);
}

// BFE is the whole bridge width; the layout works with half of it on each side of the edge
// (mm to m, halved).
constexpr double kHalfBfePerMm = 0.0005;
// A gap magnet-iron below 0.01 mm is none: the air layer would be thinner than any element.
constexpr float kMinGapMm = 0.01f;
// The iron height over the pocket is at least 0.5 mm, so that the pocket never opens into the
// air gap.
constexpr double kMinIronHeight = 0.0005;
// A shaft ring needs a radius clearly below RI, and RI a length at all.
constexpr double kShaftRadiusRatio = 0.98;
constexpr double kMinLength = 1e-6;
// Points closer than this share (relative to RA) are one point.
constexpr double kMergeTolerance = 1e-5;

// Node distances, in air-gap steps w (or the model's air gap): a coarse mesh (relative node
// distance above 1) keeps the pocket at 1.5 steps and the pole edges at 3.5 (times the node
// factor); a finer one takes the model's air gap and 2.1 of it, else 1.8 and 3.8 steps over the
// root of the node distance.
constexpr double kCoarsePocketSteps = 1.5;
constexpr double kCoarseEdgeSteps = 3.5;
constexpr double kEdgeAirgaps = 2.1;
constexpr double kFinePocketSteps = 1.8;
constexpr double kFineEdgeSteps = 3.8;

// The pocket search starts three iron heights beyond the contour and moves the pocket in by a
// thousandth of that offset a step, at most ten thousand steps.
constexpr double kPocketStartHeights = 3.0;
constexpr double kPocketShrink = 0.999;
constexpr int kMaxPocketSteps = 10000;

// A yoke under the pocket thinner than three air-gap steps moves the bridge foot out to 60 % of
// the way from RI to the end triangle.
constexpr double kThinYokeSteps = 3.0;
constexpr double kThinYokeFootShare = 0.6;

// Node counts: the edge under the bridge at 1.3 edge distances, at least ten nodes on the inner
// arc and the shaft arc, the shaft sides at 0.55 of their length in steps.
constexpr double kEdgeDistanceFactor = 1.3;
constexpr int kMinInnerArcNodes = 10;
constexpr double kShaftSideFactor = 0.55;
constexpr int kMinShaftArcNodes = 10;

// The drawing window reaches 40 % beyond the larger radius.
constexpr double kWindowMargin = 1.4;
// The field-shaped contour is traced with steps 20 % longer than those of the surface arc.
constexpr double kFieldStepFactor = 1.2;

// The frame of the pocket: u across the (near) magnet, v along it, and the mirror at the pole
// axis.
struct PocketFrame {
  TplPoint u, v;
  double ca = 0.0, sa = 0.0;  // cosine and sine of the pitch
  TplPoint mirror(TplPoint q) const { return {q.x * ca + q.y * sa, q.x * sa - q.y * ca}; }
};

// The working quantities of the argument record.
void read_dimensions(const MagnetIron3Input& in, MagnetIron3Layout& L) {
  const TplPar& par = in.par;
  L.ra = kMetresPerMm * par[0];
  L.ri = kMetresPerMm * par[1];
  L.hm = kMetresPerMm * par[2];
  L.b = kHalfBfePerMm * par[3];
  L.de = par[4] < kMinGapMm ? 0.0 : kMetresPerMm * par[4];
  L.air_triangle = par[5] != 0.0f;
  L.hs = std::max(kMetresPerMm * std::abs(par[6]), kMinIronHeight);
  L.br_len = kMetresPerMm * std::abs(par[7]);
  L.bl_len = kMetresPerMm * std::abs(par[8]);
  L.rs = std::max(0.0, kMetresPerMm * par[9]);
  L.two_magnets = embedded_nint(par[10]) == 2;
  const double g_in = kMetresPerMm * std::abs(par[14]);
  L.gap = in.band_done ? 0.0 : g_in;
  L.shaft = L.rs < kShaftRadiusRatio * L.ri && L.ri < L.ra && L.ri > kMinLength;
  L.band = in.nodes && L.gap > 0.0;
  L.pitch = 2.0 * kPiDouble / in.poles;
}

// The pole contour over the pitch and the node distances of the pocket and the pole edges.
void pick_contour_and_distances(const MagnetIron3Input& in, MagnetIron3Layout& L) {
  const TplPar& par = in.par;
  const double half = L.pitch / 2.0;
  const double g_in = kMetresPerMm * std::abs(par[14]);
  L.contour = pick_pole_contour(kMetresPerMm * par[12], L.ra, half, g_in, false);
  L.nf = embedded_node_factor(par[13]);
  const double nd = L.nf.nodedist, f = L.nf.f;
  L.w = L.ra * in.airgap_step;
  const double w = L.w;
  if (nd > 1.0) {
    L.d_pocket = kCoarsePocketSteps * w;
    L.d_edge = f * kCoarseEdgeSteps * w;
  } else if (in.model_airgap >= kMinLength) {
    L.d_pocket = in.model_airgap;
    L.d_edge = kEdgeAirgaps * in.model_airgap;
  } else {
    L.d_pocket = kFinePocketSteps * w / std::sqrt(nd);
    L.d_edge = kFineEdgeSteps * w / std::sqrt(nd);
  }
}

// The pocket search: the pocket floor corner moves inwards until the outer corner of the pocket
// end keeps the iron height under the contour's edge radius. Sets the floor corner, the outer
// corner, the magnet direction and the pocket frame.
PocketFrame search_pocket(MagnetIron3Layout& L) {
  using namespace magnet_iron3_point;
  auto& P = L.p;
  const double alpha = L.pitch, half = alpha / 2.0;
  const double re = L.contour.edge_radius;
  const double H = L.hm + L.de;
  double s = kPocketStartHeights * L.hs;
  PocketFrame fr;
  fr.ca = std::cos(alpha);
  fr.sa = std::sin(alpha);
  auto place = [&]() {
    const double xm = re - L.hs - H + s;
    P[kFloorNear] = {xm, L.b};
    if (L.two_magnets) {
      const double t0 = std::atan2(L.b, xm);
      L.theta_m = t0 + (alpha - 2.0 * t0) / 4.0;
    } else {
      L.theta_m = half;
    }
    fr.u = {std::cos(L.theta_m), std::sin(L.theta_m)};
    fr.v = {-std::sin(L.theta_m), std::cos(L.theta_m)};
    P[kPocketTopNear] = mi3_add(P[kFloorNear], mi3_scale(fr.u, H));
  };
  place();
  while (mi3_norm(P[kPocketTopNear]) + L.hs > re && L.pocket_steps < kMaxPocketSteps) {
    s *= kPocketShrink;
    ++L.pocket_steps;
    place();
  }
  return fr;
}

// The key points of the edges, the contour, the band and the pocket from the settled pocket.
void place_key_points(MagnetIron3Layout& L, const PocketFrame& fr) {
  using namespace magnet_iron3_point;
  auto& P = L.p;
  const double alpha = L.pitch, half = alpha / 2.0;
  const double re = L.contour.edge_radius;
  const double xm = P[kFloorNear].x;
  const TplPoint u = fr.u, v = fr.v;
  auto M = [&fr](TplPoint q) { return fr.mirror(q); };
  P[kContourStart] = {re, 0.0};
  P[kSurfaceAxis] = mi3_polar(L.ra, half);
  P[kTriangleNear] = {re - L.hs, L.b};
  P[kTriangleEdgeStart] = {re - L.hs, 0.0};
  P[kTriangleFar] = M(P[kTriangleNear]);
  P[kTriangleEdgeEnd] = mi3_polar(P[kTriangleEdgeStart].x, alpha);
  P[kFloorFar] = M(P[kFloorNear]);
  P[kPocketTopFar] = M(P[kPocketTopNear]);
  P[kInnerStart] = P[kShaftTopStart] = {L.ri, 0.0};
  P[kInnerEnd] = mi3_polar(L.ri, alpha);
  P[kShaftEnd] = mi3_polar(L.rs, alpha);
  P[kShaftStart] = {L.rs, 0.0};
  P[kContourEnd] = mi3_polar(re, alpha);
  P[kBandMidStart] = {L.ra + L.gap / 2.0, 0.0};
  P[kBandOuterStart] = {L.ra + L.gap, 0.0};
  P[kBandOuterEnd] = mi3_polar(L.ra + L.gap, alpha);
  P[kBandMidEnd] = mi3_polar(L.ra + L.gap / 2.0, alpha);
  P[kLeftFloor] = mi3_add(P[kFloorNear], mi3_scale(v, L.bl_len));
  P[kGapTopNear] = mi3_add(P[kFloorNear], mi3_scale(u, L.de));
  P[kLeftGapTop] = mi3_add(P[kLeftFloor], mi3_scale(u, L.de));
  P[kLeftMagnetTop] = mi3_add(P[kLeftGapTop], mi3_scale(u, L.hm));
  P[kRightFloor] = mi3_add(P[kFloorNear], mi3_scale(v, L.br_len));
  P[kRightGapTop] = mi3_add(P[kRightFloor], mi3_scale(u, L.de));
  P[kRightMagnetTop] = mi3_add(P[kRightGapTop], mi3_scale(u, L.hm));
  P[kLeftFloorFar] = M(P[kLeftFloor]);
  P[kGapTopFar] = M(P[kGapTopNear]);
  P[kLeftGapTopFar] = M(P[kLeftGapTop]);
  P[kLeftMagnetTopFar] = M(P[kLeftMagnetTop]);
  P[kInnerMagnetAxis] = mi3_scale(u, L.ri);
  if (L.two_magnets) {
    P[kAxisGapTop] = mi3_polar(mi3_norm(P[kGapTopNear]), half);
    P[kAxisMagnetTop] = mi3_add(P[kAxisGapTop], mi3_scale(u, L.hm));
    P[kAxisMagnetTopFar] = M(P[kAxisMagnetTop]);
    P[kAxisFloor] = mi3_polar(mi3_norm(P[kFloorNear]), half);
  } else {
    P[kAxisGapTop] = mi3_mean({P[kRightGapTop], M(P[kRightGapTop])});
    P[kAxisMagnetTop] = mi3_mean({P[kRightMagnetTop], M(P[kRightMagnetTop])});
    P[kAxisMagnetTopFar] = P[kAxisMagnetTop];
    P[kAxisFloor] = mi3_mean({P[kFloorNear], P[kFloorFar]});
  }
  if (!L.air_triangle) {
    P[kTriangleNear] = P[kPocketTopNear];
    P[kTriangleFar] = P[kPocketTopFar];
    P[kTriangleEdgeStart] = {P[kPocketTopNear].x, 0.0};
    P[kTriangleEdgeEnd] = mi3_polar(P[kPocketTopNear].x, alpha);
  }
  // A thin yoke under the pocket: the pole edge point moves out towards the bridge; the edge at
  // one pitch moves with it, so that the seams of neighbouring poles meet.
  double x7 = xm;
  if (xm - L.ri < kThinYokeSteps * L.w) {
    x7 = L.ri + kThinYokeFootShare * (P[kTriangleEdgeStart].x - L.ri);
  }
  P[kFootStartCopy] = P[kFootStart] = {x7, 0.0};
  P[kFootEnd] = mi3_polar(x7, alpha);
  P[kShoeRef] = P[kAxisMagnetTop];
  P[kFloorRef] = P[kAxisFloor];
}

// Coincident neighbours (in the numbering) are merged.
void merge_coincident_points(MagnetIron3Layout& L) {
  auto& P = L.p;
  const double tol = kMergeTolerance * L.ra;
  for (int i = 0; i <= static_cast<int>(magnet_iron3_point::kLeftMagnetTopFar); ++i) {
    TplPoint& a = P[static_cast<std::size_t>(i)];
    TplPoint& b = P[static_cast<std::size_t>(i + 1)];
    if (mi3_norm(mi3_sub(b, a)) < tol) {
      if (std::abs(a.x) < tol) a.x = 0.0;
      if (std::abs(a.y) < tol) a.y = 0.0;
      b = a;
    }
  }
}

// Why the pocket cannot be built: its floor reaches the inner radius, or its free ends leave no
// magnet. Empty when it can.
std::string pocket_refusal(const MagnetIron3Layout& L) {
  using namespace magnet_iron3_point;
  const auto& P = L.p;
  const double tol = kMergeTolerance * L.ra;
  const double floor_r = std::min(mi3_origin_distance(P[kFloorNear], P[kAxisFloor]),
                                  mi3_origin_distance(P[kAxisFloor], P[kFloorFar]));
  if (floor_r <= L.ri + tol) return " Magnet pocket reaches the radius RI ";
  const double near_len = mi3_norm(mi3_sub(P[kAxisFloor], P[kFloorNear]));
  const bool no_magnet = L.two_magnets
                             ? L.br_len >= near_len - tol || L.bl_len >= near_len - tol
                             : L.br_len + L.bl_len >= 2.0 * near_len - tol;
  if (no_magnet) return " Air BR, BL leave no room for the magnet ";
  return {};
}

// The node counts of the edge under the bridge, the surface, the inner arc and the shaft sides.
void count_nodes(MagnetIron3Layout& L) {
  using namespace magnet_iron3_point;
  const auto& P = L.p;
  const double alpha = L.pitch, w = L.w, nd = L.nf.nodedist, f = L.nf.f;
  const double l10 = mi3_norm(mi3_sub(P[kFootStart], P[kInnerStart]));
  L.n_edge = embedded_nint(l10 / (kEdgeDistanceFactor * L.d_edge)) + 1;
  if (L.n_edge == 1 && l10 > 0.0) L.n_edge = 2;
  L.n_surf = embedded_nint(alpha * L.ra / w) + 1;
  L.n_in = std::max(kMinInnerArcNodes,
                    embedded_nint(std::abs(L.ri * alpha) / (nd * L.d_pocket)) + 1);
  L.n_shaft = embedded_nint(kShaftSideFactor * (L.ri - L.rs) / (w * f)) + 1;
}

// The chains of the pocket: the free ends, the air layer, the magnets and their sides.
void lay_pocket(const MagnetIron3Layout& L, std::vector<TplChain>& ch) {
  using namespace magnet_iron3_point;
  const auto& P = L.p;
  const double dp = L.d_pocket;
  const bool bs = L.air_triangle;
  if (L.br_len > 0.0 && !bs) {
    ch.push_back(tpl_dist_chain(P[kFloorNear], P[kGapTopNear], dp));
    ch.push_back(tpl_dist_chain(P[kGapTopNear], P[kPocketTopNear], dp));
  }
  if (L.bl_len > 0.0 && !bs) {
    ch.push_back(tpl_dist_chain(P[kFloorFar], P[kGapTopFar], dp));
    ch.push_back(tpl_dist_chain(P[kGapTopFar], P[kPocketTopFar], dp));
  }
  for (const auto& [a, z] : {std::pair{kRightFloor, kRightGapTop}, {kLeftFloorFar, kLeftGapTopFar},
                             {kAxisFloor, kAxisGapTop}, {kRightMagnetTop, kRightGapTop},
                             {kLeftMagnetTopFar, kLeftGapTopFar}}) {
    ch.push_back(tpl_dist_chain(P[a], P[z], dp));
  }
  if (L.two_magnets) {
    ch.push_back(tpl_dist_chain(P[kAxisGapTop], P[kAxisMagnetTop], dp));
    ch.push_back(tpl_dist_chain(P[kAxisGapTop], P[kAxisMagnetTopFar], dp));
  }
  ch.push_back(tpl_dist_chain(P[kAxisMagnetTop], P[kAxisMagnetTopFar], dp));
  for (const auto& [a, z] :
       {std::pair{kFloorNear, kRightFloor}, {kPocketTopNear, kRightMagnetTop},
        {kFloorFar, kLeftFloorFar}, {kPocketTopFar, kLeftMagnetTopFar},
        {kRightMagnetTop, kAxisMagnetTop}, {kAxisMagnetTopFar, kLeftMagnetTopFar},
        {kRightGapTop, kAxisGapTop}, {kAxisGapTop, kLeftGapTopFar}, {kRightFloor, kAxisFloor},
        {kAxisFloor, kLeftFloorFar}}) {
    ch.push_back(tpl_dist_chain(P[a], P[z], dp));
  }
}

// The pocket ends (air triangles or iron) and the bridges to the pole edges.
void lay_pocket_ends(const MagnetIron3Layout& L, bool nodes, std::vector<TplChain>& ch) {
  using namespace magnet_iron3_point;
  const auto& P = L.p;
  const double dp = L.d_pocket;
  if (!L.air_triangle) {
    for (const auto& [a, z] :
         {std::pair{kTriangleEdgeEnd, kPocketTopFar}, {kTriangleEdgeStart, kPocketTopNear},
          {kFootStart, kFloorNear}, {kFloorFar, kFootEnd}, {kFootEnd, kTriangleEdgeEnd},
          {kFootStart, kTriangleEdgeStart}}) {
      ch.push_back(tpl_dist_chain(P[a], P[z], dp));
    }
  } else {
    ch.push_back(tpl_dist_chain(P[kFloorNear], P[kTriangleNear], dp));
    ch.push_back(tpl_dist_chain(P[kFloorFar], P[kTriangleFar], dp));
    if (nodes) ch.push_back(tpl_dist_chain(P[kFootStart], P[kTriangleEdgeStart], dp));
    ch.push_back(tpl_dist_chain(P[kFootEnd], P[kTriangleEdgeEnd], dp));
    if (nodes) ch.push_back(tpl_dist_chain(P[kTriangleNear], P[kTriangleEdgeStart], dp));
    if (nodes) ch.push_back(tpl_dist_chain(P[kFootStart], P[kFloorNear], dp));
    for (const auto& [a, z] :
         {std::pair{kTriangleFar, kTriangleEdgeEnd}, {kFloorFar, kFootEnd},
          {kPocketTopNear, kTriangleNear}, {kPocketTopFar, kTriangleFar}}) {
      ch.push_back(tpl_dist_chain(P[a], P[z], dp));
    }
  }
  // The inner arc and the pole edges under the bridges.
  ch.push_back(tpl_chain(TplChainKind::arc_origin, {L.ri, 0.0}, P[kInnerEnd], L.n_in));
  if (nodes) {
    ch.push_back(tpl_chain(TplChainKind::half_ends, P[kFootStart], P[kInnerStart], L.n_edge));
    ch.push_back(tpl_chain(TplChainKind::half_ends, P[kFootEnd], P[kInnerEnd], L.n_edge));
  }
}

// The pole contour from the start edge to the end edge; false (with the refusal set) when a
// field-shaped contour does not fit over the magnets.
bool lay_pole_contour(const MagnetIron3Input& in, MagnetIron3Layout& L,
                      std::vector<TplChain>& ch) {
  using namespace magnet_iron3_point;
  auto& P = L.p;
  const double alpha = L.pitch, half = alpha / 2.0;
  const double re = L.contour.edge_radius;
  switch (L.contour.kind) {
    case PoleContourKind::round:
      ch.push_back(tpl_arc_chain(P[kContourStart], P[kContourEnd], {0.0, 0.0}, L.ra, L.n_surf));
      break;
    case PoleContourKind::eccentric:
      ch.push_back(tpl_arc_chain(P[kContourStart], P[kContourEnd],
                                 mi3_polar(L.contour.centre_dist, half), L.contour.arc_radius,
                                 L.n_surf));
      break;
    case PoleContourKind::cosine: {
      TplChain cc;
      cc.kind = TplChainKind::points;
      for (int k = 0; k <= L.n_surf - 2; ++k) {
        const double phi = k * alpha / (L.n_surf - 1);
        const double r = cosine_contour_radius(L.ra, L.contour.depth, alpha, phi - half);
        cc.points.push_back(mi3_polar(r, phi));
      }
      cc.points.push_back(P[kContourEnd]);
      ch.push_back(cc);
      break;
    }
    case PoleContourKind::field_shaped: {
      const TplPoint p48{re, P[kPocketTopNear].y + std::tan(half) * L.hs};
      FieldContourArgs fa;
      fa.ra = L.ra;
      fa.delta = L.contour.delta;
      fa.poles = in.poles_total;
      fa.cut_radius = mi3_norm(p48);
      fa.half_pitch = half;
      fa.max_points = L.n_surf - 1;
      fa.base_step = kFieldStepFactor * alpha / std::max(1, L.n_surf - 1);
      fa.stop_at_cut = true;
      const std::vector<ContourPoint> pts = field_shaped_points(fa);
      if (pts.size() < 2) {
        L.refusal = " Airgap shape HA does not fit over the magnets ";
        return false;
      }
      for (const int sign : {-1, 1}) {
        TplChain cc;
        cc.kind = TplChainKind::points;
        cc.points = contour_to_local(pts, half, sign);
        const TplPoint last = cc.points.back();
        ch.push_back(cc);
        const TplPoint edge = sign < 0 ? P[kContourStart] : P[kContourEnd];
        const int nj = embedded_nint(mi3_norm(mi3_sub(last, edge)) / L.d_pocket) + 1;
        if (sign < 0) {
          ch.push_back(tpl_chain(TplChainKind::arc_origin, edge, last, std::max(2, nj)));
        } else {
          P[kFieldContourEnd] = last;
          ch.push_back(tpl_chain(TplChainKind::arc_origin, last, edge, std::max(2, nj)));
        }
      }
      break;
    }
  }
  return true;
}

// The conducting shaft ring and its area.
void lay_shaft(const MagnetIron3Input& in, const MagnetIron3Layout& L, TplSector& S) {
  using namespace magnet_iron3_point;
  const auto& P = L.p;
  auto& ch = S.chains;
  const double alpha = L.pitch, half = alpha / 2.0;
  ch.push_back(tpl_chain(TplChainKind::half_ends, P[kInnerEnd], P[kShaftEnd], L.n_shaft));
  ch.push_back(tpl_chain(TplChainKind::half_ends, P[kShaftTopStart], P[kShaftStart], L.n_shaft));
  if (L.rs > 0.0) {
    const int ns =
        std::max(kMinShaftArcNodes, embedded_nint(L.rs * alpha / (L.nf.f * L.d_pocket)) + 1);
    ch.push_back(tpl_chain(TplChainKind::arc_origin, P[kShaftStart], P[kShaftEnd], ns));
  }
  S.areas.push_back(shaft_ring_area(mi3_polar((L.rs + L.ri) / 2.0, half), in.shaft_curve_key));
}

// The pole edges over the bridges and the band.
void lay_edges_and_band(const MagnetIron3Layout& L, bool nodes, TplSector& S) {
  using namespace magnet_iron3_point;
  const auto& P = L.p;
  auto& ch = S.chains;
  if (nodes) {
    ch.push_back(tpl_dist_chain(P[kContourStart], P[kTriangleEdgeStart], L.w));
    ch.push_back(tpl_dist_chain(P[kTriangleEdgeEnd], P[kContourEnd], L.w));
  }
  if (L.band) {
    EmbeddedBand band;
    band.ra = L.ra;
    band.height = L.gap;
    band.pitch = L.pitch;
    band.arc_nodes = L.n_surf;
    band.h = L.w;
    band.contour_start = P[kContourStart];
    band.contour_end = P[kContourEnd];
    add_embedded_band(band, ch, S.areas);
  }
}

// The iron, air and magnet areas, and the magnets' reference points and axes.
void add_areas(const MagnetIron3Input& in, MagnetIron3Layout& L) {
  using namespace magnet_iron3_point;
  const auto& P = L.p;
  TplSector& S = L.sector;
  const double alpha = L.pitch;
  const int key = in.iron_curve_key;
  L.iron_ref = mi3_mean({P[kSurfaceAxis], P[kShoeRef]});
  S.areas.push_back(embedded_iron_area(L.iron_ref, key));
  S.areas.push_back(embedded_iron_area(mi3_mean({P[kInnerMagnetAxis], P[kFloorRef]}), key));
  // The iron between a pocket end and the pole edge. Without a bridge its foot meets the
  // pocket floor, but with iron at the pocket ends the triangle from the floor corner to the
  // pocket's outer corner and the edge below it is still iron: the area goes by what the outline
  // encloses, not by the bridge width.
  const double tol = kMergeTolerance * L.ra;
  if (mi3_quad_area(P[kFootStart], P[kFloorNear], P[kTriangleNear], P[kTriangleEdgeStart]) >
      tol * tol) {
    S.areas.push_back(embedded_iron_area(
        mi3_mean({P[kFloorNear], P[kTriangleNear], P[kFootStart], P[kTriangleEdgeStart]}), key));
    S.areas.push_back(embedded_iron_area(
        mi3_mean({P[kFloorFar], P[kTriangleFar], P[kTriangleEdgeEnd], P[kFootEnd]}), key));
  }
  if (L.air_triangle) {
    S.areas.push_back(
        embedded_air_area(mi3_mean({P[kFloorNear], P[kTriangleNear], P[kPocketTopNear]})));
    S.areas.push_back(
        embedded_air_area(mi3_mean({P[kFloorFar], P[kTriangleFar], P[kPocketTopFar]})));
  } else {
    if (L.br_len > 0.0) {
      S.areas.push_back(
          embedded_air_area(mi3_mean({P[kFloorNear], P[kRightMagnetTop], P[kPocketTopNear]})));
    }
    if (L.bl_len > 0.0) {
      S.areas.push_back(
          embedded_air_area(mi3_mean({P[kFloorFar], P[kLeftMagnetTopFar], P[kPocketTopFar]})));
    }
  }
  if (L.de > 0.0) {
    S.areas.push_back(
        embedded_air_area(mi3_mean({P[kLeftFloorFar], P[kLeftGapTopFar], P[kAxisFloor]})));
    S.areas.push_back(
        embedded_air_area(mi3_mean({P[kRightFloor], P[kRightGapTop], P[kAxisFloor]})));
  }
  if (L.two_magnets) {
    S.areas.push_back(
        embedded_air_area(mi3_mean({P[kAxisGapTop], P[kAxisMagnetTop], P[kAxisMagnetTopFar]})));
    // Each magnet at the mean of its own four corners.
    L.magnet_refs = {mi3_mean({P[kAxisMagnetTopFar], P[kAxisGapTop], P[kLeftMagnetTopFar],
                               P[kLeftGapTopFar]}),
                     mi3_mean({P[kAxisMagnetTop], P[kAxisGapTop], P[kRightMagnetTop],
                               P[kRightGapTop]})};
    L.magnet_axes = {alpha - L.theta_m, L.theta_m};
  } else {
    L.magnet_refs = {mi3_mean({P[kAxisMagnetTop], P[kAxisGapTop], P[kLeftMagnetTopFar],
                               P[kLeftGapTopFar]})};
    L.magnet_axes = {alpha - L.theta_m};
  }
  for (const TplPoint& r : L.magnet_refs) S.areas.push_back(embedded_air_area(r));
  if (!in.nodes) S.areas.clear();
  // A reference point with a zero coordinate is not meshed.
  std::erase_if(S.areas, [](const TplArea& a) { return a.ref.x == 0.0 || a.ref.y == 0.0; });
}

// The boundary condition on the innermost radius; the sector corners.
void set_corners(MagnetIron3Layout& L) {
  TplSector& S = L.sector;
  const double alpha = L.pitch;
  const double inner = L.shaft ? L.rs : L.ri;
  S.bcond = true;
  S.bcond_line = {mi3_polar(inner, alpha), TplPoint{inner, 0.0}};
  L.outer_radius = L.gap > 0.0 ? L.ra + L.gap : L.contour.edge_radius;
  S.corners = {TplPoint{inner, 0.0}, TplPoint{L.outer_radius, 0.0},
               mi3_polar(L.outer_radius, alpha), mi3_polar(inner, alpha)};
  S.open_area = pole_contour_allowance(L.contour, L.ra, alpha);
}

}  // namespace magnet_iron3_detail

MagnetIron3Layout magnet_iron3_layout(const MagnetIron3Input& in) {
  using namespace magnet_iron3_detail;
  MagnetIron3Layout L;
  read_dimensions(in, L);
  pick_contour_and_distances(in, L);
  const PocketFrame frame = search_pocket(L);
  place_key_points(L, frame);
  merge_coincident_points(L);
  L.refusal = pocket_refusal(L);
  if (!L.refusal.empty()) return L;
  count_nodes(L);

  TplSector& S = L.sector;
  S.mirror = false;
  const double m = std::max(L.ra, L.ri);
  S.window = {{-kWindowMargin * m, 0.0},
              {kWindowMargin * m, 0.0},
              {kWindowMargin * m, kWindowMargin * m},
              {-kWindowMargin * m, kWindowMargin * m}};
  lay_pocket(L, S.chains);
  lay_pocket_ends(L, in.nodes, S.chains);
  if (!lay_pole_contour(in, L, S.chains)) return L;
  if (L.shaft) lay_shaft(in, L, S);
  lay_edges_and_band(L, in.nodes, S);
  mi3_drop_repeats(S.chains);
  add_areas(in, L);
  set_corners(L);
  return L;
}

}  // namespace quelm::model
