#include "model/templates/magnets/magnet_sector_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/numbers.h"
#include "model/chains/ndchn_line.h"

namespace quelm::model {

namespace magnet_sector_detail {
namespace {

using namespace magnet_sector_point;

constexpr int kSectorMaxNodes = 499;            // nodes of one chain
constexpr double kSectorTiny = 1e-6;            // a piece shorter than this is no piece
constexpr double kAngleStep = 1e-4;             // step of the corner angle searches, rad
constexpr double kFlatTopArcAngle = 0.2617994;  // a flat top wider than this gets an air cap

// The surface circle may cut into the magnet by at most these shares of the depth a ring
// sector (0.8) or a flat-sided magnet (0.5) leaves under it; a deeper cut raises the surface
// radius to 5 % beyond the limit.
constexpr double kRingCutShare = 0.8;
constexpr double kFlatCutShare = 0.5;
constexpr double kSurfaceRaise = 1.05;

// The inverse-cosine contour: it stops short of the pole boundary (where the cosine vanishes),
// shortens a step by a hundredth of the node distance at a time, at most 250 (rotor) or 450
// (stator, whose contour bends the other way) times and never below two hundredths, and gives
// up after 80000 points.
constexpr double kContourEndShare = 1e-9;
constexpr int kRotorStepReductions = 250;
constexpr int kStatorStepReductions = 450;
constexpr double kStepReductionParts = 100.0;
constexpr double kMinStepParts = 2.0;
constexpr std::size_t kMaxContourPoints = 80000;

// A shell magnet's inner corner nearer than a tenth of the magnet height to the pole boundary
// is put on it: the sliver between would not mesh.
constexpr double kShellSliverShare = 10.0;
// The magnet fills the part (no yoke) when its height reaches the part's depth within this
// ratio.
constexpr double kYokeDepthRatio = 0.9999999;

// Node distances along the air gap grow with the relative node distance d to a power: the
// arcs over the magnet at 0.3, the other air-gap pieces at 0.7, the magnet sides at 0.4, the
// section boundaries at 0.6, the radial and side pieces at 0.8 (the farther from the air gap,
// the more the distance grows).
constexpr double kArcExponent = 0.3;
constexpr double kPieceExponent = 0.7;
constexpr double kSideExponent = 0.4;
constexpr double kSectionExponent = 0.6;
constexpr double kRadialExponent = 0.8;
// Below this relative node distance one section fits its arc to the air-gap steps.
constexpr double kFitArcNodeDistance = 2.0;
// An arc node step of the air gap at 80 % of the gap's own pieces adds a node to the arc, as
// does a first band layer of more than three nodes on the pole boundary.
constexpr double kGapStepShare = 0.8;
constexpr int kLongFirstBandLayer = 3;
// A section boundary with fewer than seven nodes on its arc gets seven, the air-gap steps
// divided to match (3.3 / 6 of the section width against 1.65 node distances).
constexpr int kFewSectionNodes = 6;
constexpr int kMinSectionNodes = 7;
constexpr double kSectionWidthFactor = 3.3;
constexpr double kSectionWidthParts = 6.0;
constexpr double kSectionStepFactor = 1.65;
// The gap beside the sections takes the half pole's remaining air-gap nodes when they are
// more than six and within one of its own count.
constexpr int kMinHalfGapNodes = 6;
// The magnet side at 80 % of its length in node distances; at least three nodes, four when
// the side is longer than 80 % of the magnet height; the radial pieces at 90 % of the height.
constexpr double kSideShare = 0.8;
constexpr double kLongSideShare = 0.8;
constexpr double kRadialShare = 0.9;
// The iron between the magnets reaches the surface when its radius lies within 1 % of it.
constexpr double kSurfaceIronLow = 0.99;
constexpr double kSurfaceIronHigh = 1.01;
// Bridges: the bridge pieces at one region distance, the piece from the pocket to the limit at
// three.
constexpr double kBridgeWeight = 1.0;
constexpr double kPocketWeight = 3.0;
// The yoke's pole boundary is straight when the yoke is no deeper than 2.5 magnet heights; its
// nodes then follow the air-gap nodes scaled to three times the yoke-side arc, else 30 % of its
// length in node distances (at least four).
constexpr double kStraightYokeHeights = 2.5;
constexpr double kYokeArcScale = 3.0;
constexpr int kMinYokeSideNodes = 4;
constexpr double kCurvedYokeShare = 0.3;
// The limit arc: under bridges 2.5 times the half arc in region distances; else 60 % of the
// arc in node distances, the growth capped at 1.75 for a block on a coarse mesh (d > 3).
constexpr double kBridgedLimitFactor = 2.5;
constexpr double kLimitShare = 0.6;
constexpr double kCoarseBlockNodeDistance = 3.0;
constexpr double kCoarseBlockGrowth = 1.75;
// One section: a shell's arcs take two nodes beyond the yoke-side arc; a top that is curved
// more than the yoke side (a flat bottom, or a surface radius below 85 % of RA) and a block's
// flat top on a wide pole (up to seven poles) take two nodes more.
constexpr double kCurvedTopRadiusShare = 0.85;
constexpr int kWidePoleCount = 7;
constexpr int kExtraTopNodes = 2;
// The shaft sides at a fifth of their length in section distances.
constexpr double kShaftSideShare = 0.2;
// The band's outer layer takes 20 % longer pieces than its inner one.
constexpr double kOuterBandFactor = 1.2;

int nint(double v) { return static_cast<int>(std::lround(v)); }
// The frame's plane helpers under the short names of this layout's formulas.
constexpr auto len = tpl_distance;
constexpr auto ang = tpl_angle;
constexpr auto rad = tpl_radius;
constexpr auto polar = tpl_polar;
constexpr auto flip = tpl_flip;
TplPoint mean4(TplPoint a, TplPoint b, TplPoint c, TplPoint d) {
  return {(a.x + b.x + c.x + d.x) / 4.0, (a.y + b.y + c.y + d.y) / 4.0};
}
int cap(int n) { return std::clamp(n, 0, kSectorMaxNodes); }

// The point of the circle of radius r about (c, 0) on the ray phi (c < r).
TplPoint on_circle_ray(double c, double r, double phi) {
  const double s = std::sin(phi);
  const double t = c * std::cos(phi) + std::sqrt(std::max(0.0, r * r - c * c * s * s));
  return polar(t, phi);
}

// The point of the circle of radius r about (c, 0) at the height y (outer intersection).
TplPoint on_circle_height(double c, double r, double y) {
  return {c + std::sqrt(std::max(0.0, r * r - y * y)), y};
}

struct Builder {
  std::vector<TplChain>& chains;

  void line(TplPoint a, TplPoint b, int n) {
    chains.push_back(tpl_chain(TplChainKind::line, a, b, cap(std::max(n, 2))));
  }
  void line_dist(TplPoint a, TplPoint b, double dist) {
    TplChain c = tpl_chain(TplChainKind::line_dist, a, b, 0);
    c.dist = dist;
    chains.push_back(c);
  }
  void polar_line(TplPoint a, TplPoint b, int n) {
    chains.push_back(tpl_chain(TplChainKind::polar, a, b, cap(std::max(n, 2))));
  }
  void half_ends(TplPoint a, TplPoint b, int n) {
    chains.push_back(tpl_chain(TplChainKind::half_ends, a, b, cap(std::max(n, 2))));
  }
  // Arc about the origin, laid counter-clockwise from the smaller to the larger angle.
  void arc0(TplPoint a, TplPoint b, int n) {
    if (ang(a) > ang(b)) std::swap(a, b);
    chains.push_back(tpl_chain(TplChainKind::arc_origin, a, b, cap(std::max(n, 2))));
  }
  // Arc of radius r about (c, 0), counter-clockwise about its centre.
  void arc(TplPoint a, TplPoint b, double c, double r, int n) {
    if (std::atan2(a.y, a.x - c) > std::atan2(b.y, b.x - c)) std::swap(a, b);
    TplChain ch = tpl_chain(TplChainKind::arc, a, b, cap(std::max(n, 2)));
    ch.centre = {c, 0.0};
    ch.radius = r;
    chains.push_back(ch);
  }
  // Both halves of a piece of the upper half pole.
  template <typename F>
  void both(F&& lay) {
    lay(false);
    lay(true);
  }
};

// The pole as it is built: the settled quantities of one part of the layout that the later
// parts work with, and the parts in their order.
struct SectorPole {
  MagnetSectorLayout& L;
  MagnetSectorDims& m;
  std::array<TplPoint, 31>& P;
  const double ra, h, rm, th;
  const bool rotor;
  const MagnetSectorType type;
  const bool inverse_cos;
  double ha = 0.0;  // surface radius
  double c = 0.0;   // centre offset of the surface circle
  const double alpha;
  const double sg, d, dr, ah, g, ri;
  const int ns;
  const double dist06;
  // Settled by the contour and the corners.
  bool contour = false, cusp = false, parallel = false, both_on_boundary = false;
  double r1 = 0.0, x4 = 0.0;
  // Settled by the iron points and the counts.
  bool yoke = false, bridges = false, block = false, rfe = false;
  double y1 = 0.0;
  // Settled by the chains.
  TplPoint yoke_end;
  int yoke_nodes = 0;
  bool flat_cap = false;
  int limit_nodes = 0, shaft_nodes = 0;

  explicit SectorPole(MagnetSectorLayout& layout)
      : L(layout),
        m(layout.dims),
        P(layout.p),
        ra(m.ra),
        h(m.h),
        rm(ra - h),
        th(m.theta),
        rotor(!m.stator),
        type(m.type),
        inverse_cos(m.ha < 0.0),
        alpha(std::min(m.alpha, th)),
        sg(m.sg),
        d(m.d),
        dr(m.dr),
        ah(std::fabs(h)),
        g(m.g),
        ri(m.ri),
        ns(std::max(1, m.sections)),
        dist06(sg * std::pow(d, kSectionExponent)) {
    ha = m.ha;
    if (m.stator || ha <= 0.0 || ha > ra) ha = ra;
    c = ra - ha;
  }

  // The surface radius is raised when the surface circle would cut too deep into the magnet.
  void correct_surface(double limit) {
    if (c > limit) {
      ha = std::min(kSurfaceRaise * (ra - limit), ra);
      c = ra - ha;
    }
  }
  // Node counts of the pieces by length: the air-gap pieces, the side pieces and the regions
  // away from the air gap (w region distances).
  int dflt(double l) const { return std::max(2, nint(l / (sg * std::pow(d, kPieceExponent))) + 1); }
  int side_piece(double l) const {
    return std::max(3, nint(l / (sg * std::pow(d, kRadialExponent))) + 1);
  }
  int region(double l, double w) const { return std::max(2, nint(w * l / dr) + 1); }
  TplPoint at(std::size_t i, bool mirrored) const { return mirrored ? flip(P[i]) : P[i]; }

  void cross_section();
  void rotor_cross_section();
  void stator_cross_section();
  void trace_contour();
  void settle_corners();
  void place_band_and_iron_points();
  void place_bridge_points();
  void count_nodes();
  std::pair<TplPoint, TplPoint> section_boundary(double u) const;
  void place_section_boundaries();
  void lay_magnet(Builder& b);
  void lay_sides_and_gap(Builder& b);
  void lay_flat_cap_and_bridges(Builder& b);
  void lay_yoke(Builder& b);
  void lay_shaft(Builder& b);
  void lay_band(Builder& b);
  void add_regions();
  void set_corners();
};

// The cross-section: the outer and inner corners, the surface and the yoke side on the axis.
void SectorPole::cross_section() {
  P[kSurfaceAxis] = {ra, 0.0};
  P[kYokeSideAxis] = {rm, 0.0};
  if (rotor) {
    rotor_cross_section();
  } else {
    stator_cross_section();
  }
}

// The rotor's cross-section (a block moves the axis points to its flat top and bottom).
void SectorPole::rotor_cross_section() {
  switch (type) {
    case MagnetSectorType::ring: {
      const double x2 = rm * std::cos(alpha);
      correct_surface(kRingCutShare * (ra * ra - rm * rm) / (ra - x2));
      P[kInnerCorner] = polar(rm, alpha);
      P[kOuterCorner] = on_circle_ray(c, ha, alpha);
      break;
    }
    case MagnetSectorType::ring_parallel: {
      const double b = std::min(m.w / 2.0, rm * std::sin(th));
      const double x2 = rm > b ? std::sqrt(rm * rm - b * b) : 0.0;
      correct_surface(kFlatCutShare * (ra * ra - x2 * x2 - b * b) / (ra - x2));
      P[kInnerCorner] = {x2, b};
      P[kOuterCorner] = on_circle_height(c, ha, b);
      break;
    }
    case MagnetSectorType::block: {
      const double k = 2.0 * h * std::cos(kPiDouble - th);
      const double b_max = (k + std::sqrt(4.0 * (ra * ra - h * h) + k * k)) / 2.0 * std::sin(th);
      double phi = std::asin(std::min(m.w / 2.0, b_max) / ra);
      P[kOuterCorner] = polar(ra, phi);
      P[kInnerCorner] = {P[kOuterCorner].x - h, P[kOuterCorner].y};
      while (ang(P[kInnerCorner]) > th + kAngleStep && phi > kAngleStep) {
        phi -= kAngleStep;
        P[kOuterCorner] = polar(ra, phi);
        P[kInnerCorner] = {P[kOuterCorner].x - h, P[kOuterCorner].y};
      }
      P[kSurfaceAxis] = {P[kOuterCorner].x, 0.0};
      P[kYokeSideAxis] = {P[kInnerCorner].x, 0.0};
      c = 0.0;
      ha = ra;
      break;
    }
    case MagnetSectorType::flat_bottom: {
      const double b = std::min(rm * std::tan(th), m.w / 2.0);
      correct_surface(kFlatCutShare * (ra * ra - rm * rm - b * b) / (ra - rm));
      P[kInnerCorner] = {rm, b};
      P[kOuterCorner] = on_circle_height(c, ha, b);
      P[kOuterCorner].x = std::max(P[kOuterCorner].x, P[kInnerCorner].x);
      break;
    }
    case MagnetSectorType::shell: {
      const MagnetShellWidth sw = magnet_shell_width(rm, h, alpha, m.w, m.percent, th);
      const double x30 = std::sqrt(std::max(0.0, rm * rm - sw.v * sw.v));
      P[kOuterCorner] = {x30 + h, sw.v};
      P[kShellInnerCorner] = {x30, sw.v};
      P[kInnerCorner] = P[kShellInnerCorner];
      c = 0.0;
      ha = ra;
      break;
    }
  }
}

// The stator's cross-section: its magnets have no surface circle of their own.
void SectorPole::stator_cross_section() {
  switch (type) {
    case MagnetSectorType::ring_parallel: {
      P[kOuterCorner] = polar(ra, alpha);
      const double y1p = std::min(P[kOuterCorner].y, P[kOuterCorner].x * std::tan(th));
      P[kInnerCorner] = {std::sqrt(std::max(0.0, rm * rm - y1p * y1p)), y1p};
      P[kOuterCorner].x = std::min(P[kOuterCorner].x, P[kInnerCorner].x);
      break;
    }
    case MagnetSectorType::block:
    case MagnetSectorType::flat_bottom: {
      double b = m.w / 2.0;
      double phi = std::atan2(b, ra);
      while (phi > th + kAngleStep) {
        phi -= kAngleStep;
        b = ra * std::tan(phi);
      }
      P[kOuterCorner] = {ra, b};
      P[kInnerCorner] = {std::sqrt(std::max(0.0, rm * rm - b * b)), b};
      break;
    }
    default:
      P[kOuterCorner] = polar(ra, alpha);
      P[kInnerCorner] = polar(rm, alpha);
      break;
  }
}

// The inverse-cosine surface: the air gap widens towards the pole boundaries. The contour
// runs from the axis until it meets the magnet side, the flat bottom or the yoke circle;
// that point is the outer corner (and, on the yoke circle, the inner corner as well).
void SectorPole::trace_contour() {
  contour =
      inverse_cos && (type == MagnetSectorType::ring || type == MagnetSectorType::ring_parallel ||
                      (rotor && type == MagnetSectorType::flat_bottom));
  cusp = false;
  if (!contour) return;
  const double sgn = rotor ? 1.0 : -1.0, lg = m.lg;
  auto r_at = [&](double phi) {
    if (lg <= 0.0) return ra;
    return ra - sgn * (lg / std::cos(phi * kPiDouble / (2.0 * th)) - lg);
  };
  const double r2 = rad(P[kInnerCorner]);
  const double side_angle = ang(P[kOuterCorner]), side_y = P[kOuterCorner].y;
  const bool radial_side = type == MagnetSectorType::ring;
  const int reductions = rotor ? kRotorStepReductions : kStatorStepReductions;
  std::vector<TplPoint>& pts = L.contour;
  pts = {{r_at(0.0), 0.0}};
  double phi = 0.0;
  TplPoint end = pts.front();
  while (pts.size() < kMaxContourPoints) {
    double dphi = sg / ra;
    TplPoint q;
    for (int i = 0;; ++i) {
      q = polar(r_at(std::min(phi + dphi, th * (1.0 - kContourEndShare))), phi + dphi);
      if (len(q, pts.back()) <= sg || i >= reductions ||
          dphi <= kMinStepParts * sg / (kStepReductionParts * ra)) {
        break;
      }
      dphi -= sg / (kStepReductionParts * ra);
    }
    const TplPoint prev = pts.back();
    const double ph = phi + dphi;
    auto between = [&](double f) {
      return TplPoint{prev.x + f * (q.x - prev.x), prev.y + f * (q.y - prev.y)};
    };
    if (sgn * (rad(q) - r2) <= 0.0) {  // the yoke circle
      const double f = (rad(prev) - r2) / (rad(prev) - rad(q));
      const double a = phi + f * dphi;
      end = polar(r2, a);
      if (radial_side && a > side_angle) {
        end = polar(r_at(side_angle), side_angle);
      } else {
        cusp = true;
      }
      break;
    }
    if (radial_side && ph >= side_angle) {
      end = polar(r_at(side_angle), side_angle);
      break;
    }
    if (!radial_side && q.y >= side_y) {
      end = between((side_y - prev.y) / (q.y - prev.y));
      break;
    }
    if (type == MagnetSectorType::flat_bottom && q.x <= rm) {
      end = between((prev.x - rm) / (prev.x - q.x));
      cusp = true;
      break;
    }
    pts.push_back(q);
    phi = ph;
  }
  if (pts.size() > 1 && len(pts.back(), end) < sg) pts.pop_back();
  pts.push_back(end);
  P[kSurfaceAxis] = pts.front();
  P[kOuterCorner] = end;
  if (cusp) P[kInnerCorner] = end;
}

// The corners moved onto the pole boundary where they would lie beyond it, their images on
// it, the corner angle of the sections and whether a gap region lies beside the magnet.
void SectorPole::settle_corners() {
  // The inner corner never lies beyond the pole boundary.
  if (ang(P[kInnerCorner]) > th) P[kInnerCorner] = polar(rad(P[kInnerCorner]), th);
  P[kInnerOnBoundary] = polar(rad(P[kInnerCorner]), th);
  if (len(P[kInnerCorner], P[kInnerOnBoundary]) < kSectorTiny)
    P[kInnerCorner] = P[kInnerOnBoundary];
  if (rotor && type == MagnetSectorType::shell &&
      len(P[kInnerCorner], P[kInnerOnBoundary]) < std::fabs(h) / kShellSliverShare) {
    P[kInnerCorner] = P[kInnerOnBoundary];
  }
  if (ang(P[kOuterCorner]) > th) P[kOuterCorner] = polar(rad(P[kOuterCorner]), th);
  P[kOuterOnBoundary] = polar(rad(P[kOuterCorner]), th);
  if (len(P[kOuterCorner], P[kOuterOnBoundary]) < kSectorTiny)
    P[kOuterCorner] = P[kOuterOnBoundary];
  P[kInnerOnBoundaryCopy] = P[kInnerOnBoundary];
  P[kOuterCornerCopy] = P[kOuterCorner];
  L.c = c;
  m.ha = ha;
  parallel = type != MagnetSectorType::ring;
  L.alpha_c = (rotor && type != MagnetSectorType::ring_parallel && type != MagnetSectorType::shell)
                  ? ang(P[kOuterCorner])
                  : ang(P[kInnerCorner]);
  r1 = rad(P[kOuterCorner]);
  L.gap = len(P[kOuterCorner], P[kOuterOnBoundary]) > kSectorTiny ||
          len(P[kInnerCorner], P[kInnerOnBoundary]) > kSectorTiny;
  // A contour that ends on the yoke circle leaves no gap region: the band reaches the yoke.
  L.cusp = cusp && L.gap;
  if (L.cusp) m.iron = MagnetSectorIron::none;
  if (!L.gap) m.iron = MagnetSectorIron::none;
  both_on_boundary = len(P[kOuterCorner], P[kOuterOnBoundary]) < kSectorTiny &&
                     len(P[kInnerCorner], P[kInnerOnBoundary]) < kSectorTiny;
}

// Band points, iron between the magnets, and whether the part has a yoke and bridges.
void SectorPole::place_band_and_iron_points() {
  L.band = std::fabs(m.g) > kSectorTiny;
  if (L.band) {
    P[kBandMidAxis] = {ra + g / 2.0, 0.0};
    P[kBandOuterAxis] = {ra + g, 0.0};
    P[kBandOuterBoundary] = polar(ra + g, th);
    P[kBandMidBoundary] = polar(ra + g / 2.0, th);
  } else {
    P[kBandMidAxis] = P[kBandOuterAxis] = {r1, 0.0};
    P[kBandOuterBoundary] = P[kBandMidBoundary] = polar(r1, th);
  }
  if (m.iron == MagnetSectorIron::up_to_rfe) {
    const double y2 = P[kInnerCorner].y;
    P[kIronTop] = parallel ? TplPoint{std::sqrt(std::max(0.0, m.rfe * m.rfe - y2 * y2)), y2}
                           : polar(m.rfe, L.alpha_c);
    P[kIronTopBoundary] = polar(m.rfe, th);
  } else {
    P[kIronTop] = P[kOuterCorner];
    P[kIronTopBoundary] = P[kOuterOnBoundary];
  }
  x4 = P[kYokeSideAxis].x;
  yoke = std::fabs(h) < kYokeDepthRatio * std::fabs(ra - ri);
  bridges = yoke && std::fabs(m.bh) > kSectorTiny && m.bw > kSectorTiny;
  // The pocket needs room between the two bridges.
  if (bridges && (x4 - m.bh - (ri + m.bh)) * (rotor ? 1.0 : -1.0) <= kSectorTiny) bridges = false;
}

// The yoke's axis and limit points and the bridges round the pocket under the magnet.
void SectorPole::place_bridge_points() {
  P[kYokeSideAxisCopy] = P[kYokeSideAxisCopy2] = {x4, 0.0};
  P[kLimitAxis] = {ri, 0.0};
  P[kLimitBoundary] = polar(ri, th);
  if (bridges) {
    const double rb = ri + m.bh;
    const double gamma = std::asin(std::min(1.0, m.bw / (2.0 * std::fabs(rb))));
    P[kPocketTopAxis] = {x4 - m.bh, 0.0};
    P[kPocketCorner] = {x4 - m.bh, m.bw / 2.0};
    P[kBridgeFoot] = polar(rb, th - gamma);
    P[kBridgeTop] = {P[kBridgeFoot].x + m.bh * std::cos(th),
                     P[kBridgeFoot].y + m.bh * std::sin(th)};
    P[kPocketBottomAxis] = {rb, 0.0};
  } else {
    P[kPocketTopAxis] = P[kPocketCorner] = P[kBridgeTop] = P[kBridgeFoot] =
        P[kPocketBottomAxis] = {x4, 0.0};
  }
}

// The node counts of the arcs, the sections, the gap and the magnet sides.
void SectorPole::count_nodes() {
  L.q = std::max(1, nint(th / m.step));
  L.airgap_nodes = 2 * L.q + 1;
  y1 = P[kOuterCorner].y;
  block = type == MagnetSectorType::block;
  L.n_arc = std::max(2, nint((block ? y1 : alpha * ra) / (sg * std::pow(d, kArcExponent))) + 1);
  const double gap_len = (th - L.alpha_c) * ra;
  const int t0 = dflt(gap_len);
  L.kb = 1;
  if (ns == 1) {
    L.t = t0 + 1;
    if (d < kFitArcNodeDistance && L.gap) {
      L.n_arc = L.q - t0 + 2;
      // One node more when the gap's own pieces are short against the air-gap step, or when
      // the band's first layer on the pole boundary (from the corner's radius to the band's
      // middle) is long: a corner under the band's circle.
      float first_layer_dist = static_cast<float>(sg);
      int first_layer_nodes = 0;
      ndchn_count_dist(static_cast<float>(P[kOuterOnBoundary].x),
                       static_cast<float>(P[kOuterOnBoundary].y),
                       static_cast<float>(P[kBandMidBoundary].x),
                       static_cast<float>(P[kBandMidBoundary].y), first_layer_dist,
                       first_layer_nodes);
      if (kGapStepShare * ra * m.step > (th - alpha) * ra / std::max(1, t0 - 1) ||
          first_layer_nodes > kLongFirstBandLayer)
        L.n_arc += 1;
      L.n_arc = std::max(2, L.n_arc);
    }
    L.k = 0;
  } else {
    L.k = block ? nint(2.0 * y1 / ns / (sg * std::pow(d, kSectionExponent))) + 1
                : nint((2.0 * L.alpha_c / ns) / m.step) + 1;
    L.a = 0;
    if (L.k <= kFewSectionNodes) {
      L.k = kMinSectionNodes;
      const double width =
          kSectionWidthFactor * (block ? y1 : L.alpha_c * ra) / (kSectionWidthParts * ns);
      L.a = nint(kSectionStepFactor * sg * std::pow(d, kArcExponent) / width);
      if (L.a >= 1) {
        L.airgap_nodes = 2 * L.q * L.a + 1;
        L.kb = L.a > 1 ? L.a - 1 : 1;
      }
    }
    L.t = nint(gap_len / (sg * std::pow(d, kArcExponent))) + 1;
    const int half = nint((2.0 * L.q + 1.0 - (L.k - 1.0) * ns - 1.0) / 2.0) + 1;
    if (half > kMinHalfGapNodes && std::abs(half - L.t) <= 1) L.t = half;
    if (L.a >= 1) L.t = L.a * (L.t - 1) + 1;
  }
  L.t = std::max(L.t, 2);
  L.airgap_nodes = cap(L.airgap_nodes);
  const double side_len = len(P[kOuterCorner], P[kInnerCorner]);
  L.n_side = nint(kSideShare * side_len / (sg * std::pow(d, kSideExponent))) + 1;
  if (L.n_side <= 2) L.n_side = side_len > kLongSideShare * ah ? 4 : 3;
  if (L.n_side < 4 && side_len > kLongSideShare * ah) L.n_side = 4;
  L.n_radial =
      std::max({4, nint(kRadialShare * ah / (sg * std::pow(d, kRadialExponent))) + 1, L.n_side});
  if (side_len > kLongSideShare * ah) L.n_side = std::max(L.n_side, L.n_radial);
  rfe = m.iron == MagnetSectorIron::up_to_rfe;
  if (rfe)
    L.n_radial = side_piece(len(P[kInnerCorner], P[kIronTop])) +
                 side_piece(len(P[kOuterCorner], P[kIronTop])) - 1;
}

// The yoke-side and surface points of the section boundary at u in [-1, 1] across the magnet.
std::pair<TplPoint, TplPoint> SectorPole::section_boundary(double u) const {
  if (!rotor) {
    if (type == MagnetSectorType::block || type == MagnetSectorType::flat_bottom) {
      const double y = u * P[kInnerCorner].y;
      return {{std::sqrt(std::max(0.0, rm * rm - y * y)), y}, {P[kOuterCorner].x, y}};
    }
    const double phi = u * ang(P[kInnerCorner]);
    const TplPoint yk = polar(rm, phi);
    if (type == MagnetSectorType::ring_parallel) return {yk, on_circle_height(0.0, ra, yk.y)};
    return {yk, polar(ra, phi)};
  }
  switch (type) {
    case MagnetSectorType::ring: {
      const double phi = u * L.alpha_c;
      return {polar(rm, phi), on_circle_ray(c, ha, phi)};
    }
    case MagnetSectorType::ring_parallel: {
      const TplPoint yk = polar(rm, u * ang(P[kInnerCorner]));
      return {yk, on_circle_height(c, ha, yk.y)};
    }
    case MagnetSectorType::shell: {
      const TplPoint yk = polar(rm, u * ang(yoke_end));
      return {yk, {std::sqrt(std::max(0.0, rm * rm - yk.y * yk.y)) + h, yk.y}};
    }
    case MagnetSectorType::flat_bottom: {
      const double y = u * P[kInnerCorner].y;
      return {{rm, y}, on_circle_height(c, ha, y)};
    }
    case MagnetSectorType::block: {
      const double y = u * P[kInnerCorner].y;
      return {{P[kInnerCorner].x, y}, {P[kOuterCorner].x, y}};
    }
  }
  return {};
}

// Section boundaries from the mirrored corners to the corners.
void SectorPole::place_section_boundaries() {
  yoke_end = P[kInnerCorner];
  for (int j = 0; j <= ns; ++j) {
    if (j == 0) {
      L.yoke_side.push_back(flip(yoke_end));
      L.surface.push_back(flip(P[kOuterCorner]));
    } else if (j == ns) {
      L.yoke_side.push_back(yoke_end);
      L.surface.push_back(P[kOuterCorner]);
    } else {
      const auto [yk, sf] = section_boundary(-1.0 + 2.0 * j / ns);
      L.yoke_side.push_back(yk);
      L.surface.push_back(sf);
    }
  }
}

// The magnet: yoke side, surface and section boundaries.
void SectorPole::lay_magnet(Builder& b) {
  const bool straight_yoke = rotor && (block || type == MagnetSectorType::flat_bottom);
  const bool straight_top = block;
  yoke_nodes = ns == 1 ? 2 * L.n_arc - 1 : L.k;
  int top_nodes = yoke_nodes;
  if (ns == 1) {
    if (rotor && type == MagnetSectorType::shell) yoke_nodes = top_nodes = 2 * L.n_arc + 1;
    if (rotor && (type == MagnetSectorType::flat_bottom || kCurvedTopRadiusShare * ra > ha)) {
      top_nodes += kExtraTopNodes;
    }
    if (block && m.poles <= kWidePoleCount) top_nodes += kExtraTopNodes;
  }
  for (int j = 1; j <= ns; ++j) {
    const TplPoint y0 = L.yoke_side[j - 1], y1p = L.yoke_side[j];
    const TplPoint s0 = L.surface[j - 1], s1 = L.surface[j];
    if (straight_yoke) {
      b.line(y0, y1p, yoke_nodes);
    } else {
      b.arc0(y0, y1p, yoke_nodes);
    }
    if (contour) {
      TplChain ch = tpl_chain(TplChainKind::points, s0, s1, 0);
      for (auto it = L.contour.rbegin(); it != L.contour.rend(); ++it) {
        ch.points.push_back(flip(*it));
      }
      ch.points.insert(ch.points.end(), L.contour.begin() + 1, L.contour.end());
      b.chains.push_back(ch);
    } else if (straight_top) {
      b.line(s0, s1, top_nodes);
    } else if (rotor && type == MagnetSectorType::shell) {
      b.arc(s0, s1, h, rm, top_nodes);
    } else if (c > 0.0) {
      b.arc(s0, s1, c, ha, top_nodes);
    } else {
      b.arc0(s0, s1, top_nodes);
    }
    if (j < ns) {
      if (type == MagnetSectorType::flat_bottom || type == MagnetSectorType::shell) {
        b.line_dist(s1, y1p, sg * std::pow(d, kSectionExponent));
      } else {
        b.line(s1, y1p, L.n_radial);
      }
    }
  }
}

// The magnet sides, the gap beside the magnet and the pole boundary.
void SectorPole::lay_sides_and_gap(Builder& b) {
  const bool rfe_arc = rfe && (m.rfe < kSurfaceIronLow * ra || m.rfe > kSurfaceIronHigh * ra);
  b.both([&](bool mirrored) {
    auto at = [&](std::size_t i) { return this->at(i, mirrored); };
    if (!both_on_boundary) {
      if (rfe) {
        b.line(at(kOuterCorner), at(kIronTop), side_piece(len(P[kOuterCorner], P[kIronTop])));
        b.line(at(kIronTop), at(kInnerCorner), side_piece(len(P[kInnerCorner], P[kIronTop])));
      } else {
        b.line(at(kOuterCorner), at(kInnerCorner), L.n_side);
      }
    }
    if (L.gap) {
      if (len(P[kInnerCorner], P[kInnerOnBoundary]) > kSectorTiny) {
        b.arc0(
            at(kInnerCorner), at(kInnerOnBoundary),
            type == MagnetSectorType::ring ? L.t : dflt(len(P[kInnerCorner], P[kInnerOnBoundary])));
      }
      if (len(P[kOuterCorner], P[kOuterOnBoundary]) > kSectorTiny && !L.cusp)
        b.arc0(at(kOuterCorner), at(kOuterOnBoundary), L.t);
      if (rfe) {
        b.line(at(kOuterOnBoundary), at(kIronTopBoundary),
               side_piece(len(P[kOuterOnBoundary], P[kIronTopBoundary])));
        b.line(at(kIronTopBoundary), at(kInnerOnBoundary),
               side_piece(len(P[kInnerOnBoundary], P[kIronTopBoundary])));
        if (rfe_arc) {
          b.arc0(at(kIronTop), at(kIronTopBoundary),
                 type == MagnetSectorType::ring
                     ? L.t
                     : side_piece(len(P[kIronTop], P[kIronTopBoundary])));
        }
      } else if (len(P[kInnerCorner], P[kInnerOnBoundary]) < kSectorTiny) {
        b.line_dist(at(kOuterOnBoundary), at(kInnerOnBoundary), dist06);
      } else {
        b.line(at(kOuterOnBoundary), at(kInnerOnBoundary), L.n_side);
      }
    } else {
      b.line(at(kOuterOnBoundary), at(kInnerOnBoundary), L.n_side);
    }
  });
}

// The air over a wide flat top, and the bridges round the pocket under the magnet.
void SectorPole::lay_flat_cap_and_bridges(Builder& b) {
  flat_cap = rotor && block && L.alpha_c > kFlatTopArcAngle;
  if (flat_cap)
    b.arc0(flip(P[kOuterCorner]), P[kOuterCorner], std::max(3, L.airgap_nodes - 2 * L.t + 2));
  if (!bridges) return;
  b.both([&](bool mirrored) {
    auto at = [&](std::size_t i) { return this->at(i, mirrored); };
    b.line(at(kPocketTopAxis), at(kPocketCorner),
           region(len(P[kPocketTopAxis], P[kPocketCorner]), kBridgeWeight));
    b.line(at(kPocketCorner), at(kBridgeTop),
           region(len(P[kPocketCorner], P[kBridgeTop]), kBridgeWeight));
    b.line(at(kBridgeTop), at(kBridgeFoot),
           region(len(P[kBridgeTop], P[kBridgeFoot]), kBridgeWeight));
    b.arc0(at(kPocketBottomAxis), at(kBridgeFoot),
           region(len(P[kBridgeFoot], P[kPocketBottomAxis]), kBridgeWeight));
  });
  b.line(P[kPocketBottomAxis], P[kLimitAxis],
         region(len(P[kPocketBottomAxis], P[kLimitAxis]), kPocketWeight));
}

// The yoke: the pole boundary below the magnet and the limit arc.
void SectorPole::lay_yoke(Builder& b) {
  limit_nodes = 0;
  if (!yoke) return;
  const double l1211 = len(P[kInnerOnBoundary], P[kLimitBoundary]);
  const bool straight = kStraightYokeHeights * ah >= std::fabs(ra - ri) && !inverse_cos;
  int n1211 = 0;
  if (straight) {
    const int n212 =
        type == MagnetSectorType::ring ? L.t : dflt(len(P[kInnerCorner], P[kInnerOnBoundary]));
    int mm = ns == 1 ? 2 * L.n_arc + 2 * n212 - 3 : 2 * n212 + ns * (L.k - 1) - 1;
    mm = std::max(mm, 3);
    n1211 = nint(l1211 / (kYokeArcScale * th * std::fabs(x4) / (mm - 1))) + 1;
    if (n1211 <= 2) n1211 = kMinYokeSideNodes;
  } else {
    n1211 = std::max(kMinYokeSideNodes,
                     nint(kCurvedYokeShare * l1211 / (sg * std::pow(d, kRadialExponent))) + 1);
  }
  b.both([&](bool mirrored) {
    const TplPoint a = at(kInnerOnBoundary, mirrored);
    const TplPoint e = at(kLimitBoundary, mirrored);
    if (straight) {
      b.line(a, e, n1211);
    } else {
      b.polar_line(a, e, n1211);
    }
  });
  if (bridges) {
    const int nh =
        std::max(3, nint(kBridgedLimitFactor * ri * th / (dr * std::pow(d, kRadialExponent))) + 1);
    b.arc0(flip(P[kLimitBoundary]), P[kLimitAxis], nh);
    b.arc0(P[kLimitAxis], P[kLimitBoundary], nh);
    limit_nodes = 2 * nh - 1;
  } else {
    const double dexp =
        block && d > kCoarseBlockNodeDistance ? kCoarseBlockGrowth : std::pow(d, kRadialExponent);
    limit_nodes = std::max(3, nint(kLimitShare * ri * th / (sg * dexp)) + 1);
    b.arc0(flip(P[kLimitBoundary]), P[kLimitBoundary], limit_nodes);
  }
}

// The conducting shaft below the yoke.
void SectorPole::lay_shaft(Builder& b) {
  shaft_nodes = 0;
  if (!m.shaft) return;
  const int ns_side = std::max(2, nint((ri - m.rs) * kShaftSideShare / dist06) + 1);
  b.both([&](bool mirrored) {
    const TplPoint a = polar(ri, mirrored ? -th : th), e = polar(m.rs, mirrored ? -th : th);
    b.half_ends(a, e, ns_side);
  });
  if (m.rs > kSectorTiny) {
    shaft_nodes = std::max(3, nint(2.0 * m.rs * th / dist06) + 1);
    b.arc0(polar(m.rs, -th), polar(m.rs, th), shaft_nodes);
  }
}

// This part's air-gap band: two layers over the pole.
void SectorPole::lay_band(Builder& b) {
  if (!L.band) return;
  b.both([&](bool mirrored) {
    auto at = [&](std::size_t i) { return this->at(i, mirrored); };
    b.line_dist(at(kOuterOnBoundary), at(kBandMidBoundary), sg / L.kb);
    b.line_dist(at(kBandMidBoundary), at(kBandOuterBoundary), kOuterBandFactor * sg / L.kb);
  });
  b.arc0(flip(P[kBandMidBoundary]), P[kBandMidBoundary], L.airgap_nodes);
  b.arc0(flip(P[kBandOuterBoundary]), P[kBandOuterBoundary], L.airgap_nodes);
}

// Regions in mesh order: the shaft, the magnet sections, the air over a flat top, the yoke,
// the gap beside the magnets, the bridge pocket, the band.
void SectorPole::add_regions() {
  auto add = [this](TplPoint ref, MagnetSectorRole role) { L.regions.push_back({ref, role}); };
  if (m.shaft) add({(m.rs + ri) / 2.0, 0.0}, MagnetSectorRole::shaft);
  for (int j = 1; j <= ns; ++j) {
    const TplPoint ctr =
        ns == 1 ? TplPoint{(P[kSurfaceAxis].x + P[kYokeSideAxis].x) / 2.0, 0.0}
                : mean4(L.yoke_side[j - 1], L.yoke_side[j], L.surface[j - 1], L.surface[j]);
    L.centres.push_back(ctr);
    add(ctr, MagnetSectorRole::magnet);
  }
  if (flat_cap) add({(2.0 * P[kOuterCorner].x + ra) / 3.0, 0.0}, MagnetSectorRole::air);
  if (yoke) {
    add({bridges ? (x4 + P[kPocketTopAxis].x) / 2.0 : (x4 + ri) / 2.0, 0.0},
        MagnetSectorRole::yoke);
  }
  if (L.gap && !L.cusp) {
    for (bool mirrored : {false, true}) {
      auto at = [&](std::size_t i) { return this->at(i, mirrored); };
      const TplPoint lower =
          mean4(at(kInnerCorner), at(kInnerOnBoundary), at(kIronTop), at(kIronTopBoundary));
      if (m.iron == MagnetSectorIron::none) {
        add(lower, MagnetSectorRole::air);
      } else {
        add(lower, MagnetSectorRole::gap_iron);
        if (rfe)
          add(mean4(at(kIronTop), at(kOuterOnBoundary), at(kIronTopBoundary), at(kOuterCorner)),
              MagnetSectorRole::air);
      }
    }
  }
  if (bridges)
    add({(P[kPocketTopAxis].x + P[kPocketBottomAxis].x) / 2.0, 0.0}, MagnetSectorRole::air);
  if (L.band) {
    add(polar(ra + g / 4.0, th / 2.0), MagnetSectorRole::band_inner);
    add(polar(ra + 3.0 * g / 4.0, th / 2.0), MagnetSectorRole::band_outer);
  }
}

// Corners, value-zero line and the limit arc.
void SectorPole::set_corners() {
  L.r_out = L.band ? ra + g : r1;
  L.r_in = m.shaft ? m.rs : ri;
  L.corners = {polar(L.r_in, -th), polar(L.r_out, -th), polar(L.r_out, th), polar(L.r_in, th)};
  L.bcond_line = rotor ? std::array<TplPoint, 2>{L.corners[3], L.corners[0]}
                       : std::array<TplPoint, 2>{L.corners[0], L.corners[3]};
  if (m.shaft) {
    L.limit_segments = std::max(0, shaft_nodes - 1);
  } else if (yoke) {
    L.limit_segments = limit_nodes - 1;
  } else {
    L.limit_segments = ns * (std::max(yoke_nodes, 2) - 1);
  }
}

}  // namespace
}  // namespace magnet_sector_detail

MagnetShellWidth magnet_shell_width(double rm, double h, double alpha, double w, bool percent,
                                    double theta) {
  MagnetShellWidth out;
  double v = w / 2.0;
  if (percent) {
    for (int i = 0; i < 19; ++i) {
      const double x = std::sqrt(std::max(0.0, rm * rm - v * v)) + h;
      v = std::hypot(x, v) * std::sin(alpha);
    }
  }
  v = std::min(v, rm);
  const double inner = std::atan2(v, std::sqrt(std::max(0.0, rm * rm - v * v)));
  if (inner >= theta) {
    v = rm * std::sin(theta);
    out.cut = true;
  }
  out.v = v;
  out.outer_angle = std::atan2(v, std::sqrt(std::max(0.0, rm * rm - v * v)) + h);
  return out;
}

MagnetSectorLayout magnet_sector_layout(const MagnetSectorDims& dims) {
  using namespace magnet_sector_detail;
  MagnetSectorLayout L;
  L.dims = dims;
  SectorPole pole(L);
  pole.cross_section();
  pole.trace_contour();
  pole.settle_corners();
  pole.place_band_and_iron_points();
  pole.place_bridge_points();
  pole.count_nodes();
  pole.place_section_boundaries();
  Builder b{L.chains};
  pole.lay_magnet(b);
  pole.lay_sides_and_gap(b);
  pole.lay_flat_cap_and_bridges(b);
  pole.lay_yoke(b);
  pole.lay_shaft(b);
  pole.lay_band(b);
  pole.add_regions();
  pole.set_corners();
  return L;
}

}  // namespace quelm::model
