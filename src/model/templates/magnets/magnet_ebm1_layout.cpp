#include "model/templates/magnets/magnet_ebm1_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "base/numbers.h"
#include "model/geometry/construction_helpers.h"

namespace quelm::model {

namespace magnet_ebm1_layout_detail {

constexpr double kEbm1Tiny = 1e-6;
// The ring inside the stator yoke lies three quarters of the yoke height under RI.
constexpr double kRingDepthShare = 0.75;

int ebm1_nint(double x) { return static_cast<int>(std::lround(x)); }

// Nodes of a segment of length l at the spacing h scaled by f: 0 for a vanishing segment.
int ebm1_nodes(double l, double f, double h) {
  if (l <= kEbm1Tiny || h <= 0.0) return 0;
  return ebm1_nint(f * l / h) + 1;
}

TplPoint ebm1_polar(double r, double phi) { return {r * std::cos(phi), r * std::sin(phi)}; }
TplPoint ebm1_mirror(TplPoint p) { return {p.x, -p.y}; }
double ebm1_dist(TplPoint a, TplPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }
double ebm1_angle(TplPoint p) { return std::atan2(p.y, p.x); }
TplPoint ebm1_centroid(TplPoint a, TplPoint b, TplPoint c) {
  return {(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0};
}

// A corner rounded with a radius on the left of the path a -> b -> c.
struct Ebm1Fillet {
  TplPoint t1, t2, centre;
  bool arc = false;  // a radius was given: the corner is an arc
};
Ebm1Fillet ebm1_round(TplPoint a, TplPoint b, TplPoint c, double radius) {
  Ebm1Fillet f;
  f.t1 = f.t2 = f.centre = b;
  if (radius < kEbm1Tiny) return f;
  float t1x = 0, t1y = 0, t2x = 0, t2y = 0, cx = 0, cy = 0;
  round_corner(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
               static_cast<float>(b.y), static_cast<float>(c.x), static_cast<float>(c.y),
               static_cast<float>(radius), t1x, t1y, t2x, t2y, cx, cy);
  f.t1 = {t1x, t1y};
  f.t2 = {t2x, t2y};
  f.centre = {cx, cy};
  f.arc = true;
  return f;
}

// Points along the arc about the centre from a to b the shorter way round, both ends left out.
std::vector<TplPoint> ebm1_arc_points(TplPoint a, TplPoint b, TplPoint centre, int n) {
  const double r = ebm1_dist(a, centre);
  const double phi_a = std::atan2(a.y - centre.y, a.x - centre.x);
  const double sweep =
      std::remainder(std::atan2(b.y - centre.y, b.x - centre.x) - phi_a, kTwoPiDouble);
  std::vector<TplPoint> out;
  for (int i = 1; i < n; ++i) {
    const double phi = phi_a + sweep * i / n;
    out.push_back({centre.x + r * std::cos(phi), centre.y + r * std::sin(phi)});
  }
  return out;
}

// The key points of the pitch by index (the pole axis is the x axis, the pitch edges the rays
// at -alpha and +alpha; "Low" the point's mirror image below the axis).
enum Ebm1Point : std::size_t {
  kE1YokeInnerAxis = 1,      // the stator yoke's inner circle RI on the axis
  kE1YokeInnerEdge = 2,      //   and on the pitch edge
  kE1YokeOuterEdge = 3,      // the yoke's outer circle RI + HJ on the pitch edge
  kE1SlotYokeCorner = 4,     //   where the slot strip along the edge meets it
  kE1RootOnYoke = 5,         // the tooth root's rounding R1: on the yoke circle
  kE1RootOnTooth = 6,        //   and on the tooth side
  kE1CornerOnTooth = 7,      // the rounding R2 under the shoe: on the tooth side
  kE1CornerOnShoe = 8,       //   and on the shoe's side
  kE1ShoeEndOnSide = 9,      // the rounding R4 at the shoe's end: on the shoe's side
  kE1ShoeEndOnTip = 10,      //   and towards the tip
  kE1TipOpening = 11,        // the tip at the slot opening (RA - DR3)
  kE1BoreEdge = 12,          // RA on the pitch edge
  kE1StripTop = 13,          // the strip along the pitch edge: its top (RA - H2)
  kE1StripFoot = 14,         //   its foot on the yoke
  kE1SlotStripFoot = 15,     // the coil space's side of the strip: its foot
  kE1SlotStripTop = 16,      //   its top
  kE1LowCornerOnShoe = 17,   // the lower rounding R2: on the shoe's side
  kE1LowShoeEndOnSide = 18,  // the lower shoe end's rounding R3: on the shoe's side
  kE1LowShoeEndOnTip = 19,   //   and towards the tip
  kE1LowOpening = 20,        // the bore at the lower slot opening
  kE1BoreEdgeLow = 21,
  kE1StripTopLow = 22,
  kE1StripFootLow = 23,
  kE1SlotStripFootLow = 24,
  kE1SlotStripTopLow = 25,
  kE1LowCornerOnTooth = 26,  // the lower rounding R2: on the tooth side
  kE1TipAxis = 27,           // the tooth tip on the axis (RA - DR1)
  kE1TipUpperEnd = 28,       // the tip's upper end (RA - DR2)
  kE1PocketEnd = 29,         // the air pocket's end under the upper shoe
  kE1PocketOpening = 30,     // the pocket's opening at the slot (kE1TipOpening)
  kE1Row1Low = 31,           // the air gap's first row (RA + delta / 3) on the edges
  kE1Row1High = 32,
  kE1Row2Low = 33,  // its second row (RA + 2 delta / 3)
  kE1Row2High = 34,
  // Four points each at -alpha, -gamma, gamma, alpha: the magnet's inner circle RM, its outer
  // circle RM + HM and the rotor yoke's outer circle.
  kE1MagnetInner = 35,
  kE1MagnetOuter = 39,
  kE1RotorYoke = 43,
  kE1OuterAirLow = 47,  // the outer air ring's circle RU on the edges
  kE1OuterAirHigh = 48,
  kE1RingLow = 49,  // the ring inside the yoke (or RI) on the edges
  kE1RingHigh = 50,
};

// The key points of the pitch by `Ebm1Point` and the corner centres.
struct Ebm1Points {
  std::array<TplPoint, 51> p{};
  // Before the corners are rounded (the counts are taken from them).
  TplPoint p7o, p9o, p17o, p18o;
  Ebm1Fillet root, upper_r2, lower_r2, r4, r3;
  TplPoint tip_centre, bend_centre;  // the tooth-tip circle and the arc from P28 to P29
  double rin = 0;                    // inner radius of the ring inside the yoke
  bool corners_fit = true;
  bool tip_fits = true;
};

Ebm1Points ebm1_points(const Ebm1Dims& d) {
  Ebm1Points k;
  auto& p = k.p;
  const double a = d.alpha, c = std::cos(a), sa = std::sin(a), t = d.t, s = d.s;
  const double w = d.tw / 2.0;
  p[kE1YokeInnerAxis] = {d.ri, 0.0};
  p[kE1YokeInnerEdge] = {d.ri * c, d.ri * sa};
  p[kE1YokeOuterEdge] = {t * c, t * sa};
  p[kE1SlotYokeCorner] = ebm1_polar(t, a - s / t);
  // Root fillet about (e, w + R1), touching the yoke circle and the tooth side.
  const double e = std::sqrt(std::max(0.0, (t + d.r1) * (t + d.r1) - (w + d.r1) * (w + d.r1)));
  k.root.centre = {e, w + d.r1};
  k.root.arc = d.r1 >= kEbm1Tiny;
  p[kE1RootOnYoke] = {t / (t + d.r1) * e, t / (t + d.r1) * (w + d.r1)};
  p[kE1RootOnTooth] = {e, w};
  k.p7o = {t + d.h, w};
  const double d2 = d.ra - d.dr3 - d.h3, d1 = d.ra - d.dr3, d3 = d.ra - d.h2;
  k.p9o = ebm1_polar(std::hypot(d2, s), a - std::atan2(s, d2));
  p[kE1TipOpening] = ebm1_polar(d1, a - std::atan2(s, d1));
  p[kE1BoreEdge] = {d.ra * c, d.ra * sa};
  p[kE1StripTop] = {(d.ra - d.h2) * c, (d.ra - d.h2) * sa};
  p[kE1StripFoot] = p[kE1YokeOuterEdge];
  p[kE1SlotStripFoot] = p[kE1SlotYokeCorner];
  k.p17o = {t + d.h, -w};
  k.p18o = ebm1_polar(std::hypot(d3, s), -(a - std::atan2(s, d3)));
  p[kE1LowOpening] = ebm1_polar(d.ra, -(a - std::atan2(s, d.ra)));
  p[kE1BoreEdgeLow] = ebm1_mirror(p[kE1BoreEdge]);
  p[kE1StripTopLow] = ebm1_mirror(p[kE1StripTop]);
  p[kE1StripFootLow] = ebm1_mirror(p[kE1YokeOuterEdge]);
  p[kE1SlotStripFootLow] = ebm1_mirror(p[kE1SlotYokeCorner]);
  p[kE1TipAxis] = {d.ra - d.dr1, 0.0};
  p[kE1TipUpperEnd] = ebm1_polar(d.ra - d.dr2, std::atan2(s, d.ra) + d.betat - a);
  p[kE1PocketEnd] = ebm1_polar(d1, a - std::atan2(d.bk, d1) - std::atan2(s, d1));
  p[kE1PocketOpening] = p[kE1TipOpening];
  const double g = d.delta;
  p[kE1Row1Low] = ebm1_polar(d.ra + g / 3.0, -a);
  p[kE1Row1High] = ebm1_polar(d.ra + g / 3.0, a);
  p[kE1Row2Low] = ebm1_polar(d.ra + 2.0 * g / 3.0, -a);
  p[kE1Row2High] = ebm1_polar(d.ra + 2.0 * g / 3.0, a);
  const std::array<double, 4> ang{-a, -d.gamma, d.gamma, a};
  for (std::size_t i = 0; i < 4; ++i) {
    p[kE1MagnetInner + i] = ebm1_polar(d.rm, ang[i]);
    p[kE1MagnetOuter + i] = ebm1_polar(d.rm + d.hm, ang[i]);
    p[kE1RotorYoke + i] = ebm1_polar(d.rm + d.hm + d.hr, ang[i]);
  }
  p[kE1OuterAirLow] = ebm1_polar(d.ru, -a);
  p[kE1OuterAirHigh] = ebm1_polar(d.ru, a);
  k.rin = d.ri - kRingDepthShare * d.hj;
  const double r49 = k.rin > 0.0 ? k.rin : d.ri;
  p[kE1RingLow] = ebm1_polar(r49, -a);
  p[kE1RingHigh] = ebm1_polar(r49, a);

  // The corners: the tooth corners with R2, then the shoe ends with R4 (upper) and R3 (lower).
  k.upper_r2 = ebm1_round(p[kE1RootOnTooth], k.p7o, k.p9o, d.r2);
  p[kE1CornerOnTooth] = k.upper_r2.t1;
  p[kE1CornerOnShoe] = k.upper_r2.t2;
  k.lower_r2 = ebm1_round(k.p18o, k.p17o, ebm1_mirror(p[kE1RootOnTooth]), d.r2);
  p[kE1LowCornerOnShoe] = k.lower_r2.t1;
  p[kE1LowCornerOnTooth] = k.lower_r2.t2;
  k.r4 = ebm1_round(p[kE1TipOpening], k.p9o, p[kE1CornerOnShoe], d.r4);
  p[kE1ShoeEndOnTip] = k.r4.t1;
  p[kE1ShoeEndOnSide] = k.r4.t2;
  k.r3 = ebm1_round(p[kE1LowCornerOnShoe], k.p18o, p[kE1LowOpening], d.r3);
  p[kE1LowShoeEndOnSide] = k.r3.t1;
  p[kE1LowShoeEndOnTip] = k.r3.t2;
  p[kE1SlotStripTop] = p[kE1ShoeEndOnSide];
  p[kE1SlotStripTopLow] = p[kE1LowShoeEndOnSide];

  // Every tangent point on its own segment, the two corners of a side not overlapping.
  auto within = [](double used, double length) { return used <= length + kEbm1Tiny; };
  // A corner arc stays on its side of the line that parts the slot strip from the coil space.
  auto clear_of = [](const Ebm1Fillet& f, double radius, TplPoint u, TplPoint v) {
    if (!f.arc) return true;
    const double l = ebm1_dist(u, v);
    if (l <= kEbm1Tiny) return true;
    const double cross = (v.x - u.x) * (f.centre.y - u.y) - (v.y - u.y) * (f.centre.x - u.x);
    return std::fabs(cross) / l >= radius - kEbm1Tiny;
  };
  k.corners_fit =
      p[kE1RootOnTooth].x > 0.0 && p[kE1RootOnYoke].x > 0.0 &&
      within(ebm1_dist(k.p7o, p[kE1CornerOnTooth]), ebm1_dist(p[kE1RootOnTooth], k.p7o)) &&
      within(ebm1_dist(k.p7o, p[kE1CornerOnShoe]) + ebm1_dist(k.p9o, p[kE1ShoeEndOnSide]),
             ebm1_dist(k.p7o, k.p9o)) &&
      within(ebm1_dist(k.p9o, p[kE1ShoeEndOnTip]), ebm1_dist(k.p9o, p[kE1TipOpening])) &&
      within(ebm1_dist(k.p17o, p[kE1LowCornerOnTooth]),
             ebm1_dist(k.p17o, ebm1_mirror(p[kE1RootOnTooth]))) &&
      within(ebm1_dist(k.p17o, p[kE1LowCornerOnShoe]) + ebm1_dist(k.p18o, p[kE1LowShoeEndOnSide]),
             ebm1_dist(k.p17o, k.p18o)) &&
      within(ebm1_dist(k.p18o, p[kE1LowShoeEndOnTip]), ebm1_dist(k.p18o, p[kE1LowOpening])) &&
      p[kE1CornerOnTooth].x > p[kE1RootOnTooth].x + kEbm1Tiny &&
      clear_of(k.upper_r2, d.r2, p[kE1SlotYokeCorner], p[kE1ShoeEndOnSide]) &&
      clear_of(k.root, d.r1, p[kE1SlotYokeCorner], p[kE1ShoeEndOnSide]) &&
      clear_of(k.lower_r2, d.r2, ebm1_mirror(p[kE1SlotYokeCorner]), p[kE1LowShoeEndOnSide]) &&
      clear_of({{}, {}, ebm1_mirror(k.root.centre), k.root.arc}, d.r1,
               ebm1_mirror(p[kE1SlotYokeCorner]), p[kE1LowShoeEndOnSide]);

  // The tooth tip: the circle through P20, P27 and P28, and the arc from P28 to P29 whose centre
  // lies on the line from P28 through the tip centre.
  float r = 0, xc = 0, yc = 0;
  const int s3 = circle_three_pts(
      static_cast<float>(p[kE1LowOpening].x), static_cast<float>(p[kE1LowOpening].y),
      static_cast<float>(p[kE1TipAxis].x), static_cast<float>(p[kE1TipAxis].y),
      static_cast<float>(p[kE1TipUpperEnd].x), static_cast<float>(p[kE1TipUpperEnd].y), r, xc, yc);
  k.tip_centre = {xc, yc};
  const int s2 = circle_two_pts_axis(static_cast<float>(p[kE1TipUpperEnd].x),
                                     static_cast<float>(p[kE1TipUpperEnd].y),
                                     static_cast<float>(p[kE1PocketEnd].x),
                                     static_cast<float>(p[kE1PocketEnd].y), xc, yc, r, xc, yc);
  k.bend_centre = {xc, yc};
  // The pocket under the arc from (RA - DR1/2, 0) to P29 stays open above the tip at P28.
  const double phi28 = ebm1_angle(p[kE1TipUpperEnd]), phi29 = ebm1_angle(p[kE1PocketEnd]);
  const double r_mid = d.ra - d.dr1 / 2.0;
  const double r_over = r_mid + (d1 - r_mid) * phi28 / phi29;
  k.tip_fits = s3 == 0 && s2 == 0 && d.dr1 > kEbm1Tiny && d.dr2 >= 0.0 && d.dr3 >= 0.0 &&
               phi28 > 0.0 && phi28 < phi29 && r_over > d.ra - d.dr2 + kEbm1Tiny &&
               ebm1_angle(p[kE1PocketEnd]) < ebm1_angle(p[kE1TipOpening]) - kEbm1Tiny;
  // The tip stays in the first air-gap row, rising at most three quarters of the row above RA
  // (air stays above it), and beyond the axis under the arc that closes the pocket (from
  // (RA - DR1/2, 0) to P29, its radius changing in step with the angle).
  auto under_pocket = [&](TplPoint q) {
    const double phi = ebm1_angle(q);
    if (phi <= 0.0 || phi >= phi29) return true;
    return std::hypot(q.x, q.y) < r_mid + (d1 - r_mid) * phi / phi29 - kEbm1Tiny;
  };
  if (k.tip_fits) {
    for (const auto& [from, to, centre] :
         {std::array{p[kE1LowOpening], p[kE1TipAxis], k.tip_centre},
          std::array{p[kE1TipAxis], p[kE1TipUpperEnd], k.tip_centre},
          std::array{p[kE1TipUpperEnd], p[kE1PocketEnd], k.bend_centre}}) {
      for (const TplPoint& q : ebm1_arc_points(from, to, centre, 64)) {
        if (std::hypot(q.x, q.y) > d.ra + d.delta / 4.0 || !under_pocket(q)) k.tip_fits = false;
      }
    }
  }
  return k;
}

// An arc about a centre laid counter-clockwise from a to b; the ends change places when the
// shorter way round runs the other way.
TplChain ebm1_arc(TplPoint a, TplPoint b, TplPoint centre, int nodes) {
  const double sweep = std::remainder(
      std::atan2(b.y - centre.y, b.x - centre.x) - std::atan2(a.y - centre.y, a.x - centre.x),
      kTwoPiDouble);
  TplChain ch = sweep >= 0.0 ? tpl_chain(TplChainKind::arc, a, b, nodes)
                             : tpl_chain(TplChainKind::arc, b, a, nodes);
  ch.centre = centre;
  ch.radius = ebm1_dist(a, centre);
  return ch;
}

// The same for an arc refined at its start; when the ends change places the refinement moves
// to the other end.
Ebm1GradedArc ebm1_graded(TplPoint a, TplPoint b, TplPoint centre, int nodes) {
  const TplChain c = ebm1_arc(a, b, centre, nodes);
  return {c.a, c.b, centre, nodes};
}

}  // namespace magnet_ebm1_layout_detail

using namespace magnet_ebm1_layout_detail;

void ebm1_correct_par(TplPar& par) {
  if (par[16] < 0.1f) par[16] = 0.1f;
  if (par[27] <= 0.0f) par[27] = 1.0f;
}

Ebm1Dims ebm1_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  Ebm1Dims d;
  auto mm = [&par](int k) { return 0.001 * par.at(static_cast<std::size_t>(k - 1)); };
  d.poles = ipar[0];
  d.generated = std::min(ipar[1], ipar[0]);
  d.ri = mm(1);
  d.hj = mm(2);
  d.r1 = mm(3);
  d.r2 = mm(4);
  d.r3 = std::min(mm(5), mm(9));
  d.r4 = std::min(mm(6), mm(10));
  d.tw = mm(7);
  d.h = mm(8);
  d.h2 = mm(9);
  d.h3 = mm(10);
  d.sw = mm(11);
  d.ra = mm(12);
  d.dr1 = mm(13);
  d.dr2 = mm(14);
  d.dr3 = mm(15);
  d.beta2 = par[15] * kPiDouble / 180.0;
  d.bk = std::max(mm(17), 0.0001);
  d.rm = mm(18);
  d.hm = mm(19);
  d.bm = par[19] * kPiDouble / 180.0;
  d.lm = par[20] / 100.0;
  d.mu_r = par[21];
  d.br = par[22];
  d.orientation = ebm1_nint(par[23]);
  d.hr = mm(25);
  d.yoke_length = par[25] > 0.0f ? par[25] / 100.0 : 1.0;
  d.ru = mm(27);
  d.nd = par[27] > 0.0f ? par[27] : 1.0;
  d.turns = par[28];
  d.current = par[29];
  if (d.poles <= 0) return d;
  d.alpha = kPiDouble / d.poles;
  d.theta0 = gpar[2] * kPiDouble / 180.0 + d.alpha;
  d.gamma = std::min(d.alpha, d.bm / 2.0);
  d.delta = d.rm - d.ra;
  d.s = d.sw / 2.0;
  d.t = d.ri + d.hj;
  // An outer radius that leaves no air ring outside the rotor yoke is raised.
  const double rotor_out = d.rm + d.hm + d.hr;
  if (d.ru < rotor_out + kEbm1Tiny) d.ru = d.rm + d.hm + 3.0 * d.hr;
  if (d.ra > 0.0) {
    d.betat =
        std::min(2.0 * d.alpha - d.sw / d.ra - d.bk / d.ra - std::fabs(d.dr2) / d.ra, d.beta2);
  }
  return d;
}

std::string ebm1_refusal(const Ebm1Dims& d) {
  if (d.lm > 1.15) return kEbm1MagnetTooLong;
  if (d.poles <= 0 || d.generated <= 0) return kEbm1NoPoles;
  if (d.poles % 2 != 0) return kEbm1OddPoles;
  if (d.ri < kEbm1Tiny) return kEbm1NoRadius;
  if (d.hj < kEbm1Tiny) return kEbm1NoYoke;
  if (d.delta < kEbm1Tiny) return kEbm1NoAirgap;
  if (d.hm < kEbm1Tiny || d.gamma < kEbm1Tiny) return kEbm1NoMagnet;
  if (d.hr < kEbm1Tiny) return kEbm1NoRotorYoke;
  if (d.h2 < kEbm1Tiny || d.h3 < kEbm1Tiny) return kEbm1NoDips;
  const double top = d.t + d.h;
  const double lowest_tip =
      std::min({d.ra - d.dr3 - d.h3, d.ra - d.h2, d.ra - d.dr1, d.ra - d.dr2});
  if (d.h < 0.0 || top > lowest_tip - kEbm1Tiny) return kEbm1ToothHigh;
  const double w = d.tw / 2.0;
  if (d.tw < kEbm1Tiny || d.s < kEbm1Tiny || d.betat <= kEbm1Tiny || w + d.r1 >= d.t) {
    return kEbm1ToothWide;
  }
  const Ebm1Points k = ebm1_points(d);
  // The root fillet ends before the slot side, the tooth corner lies below the shoe end.
  if (ebm1_angle(k.p[kE1RootOnYoke]) >= ebm1_angle(k.p[kE1SlotYokeCorner]) - kEbm1Tiny ||
      ebm1_angle(k.p7o) >= ebm1_angle(k.p9o) - kEbm1Tiny) {
    return kEbm1ToothWide;
  }
  // The pocket beside the axis is at least one air-gap step wide.
  if (!k.tip_fits || ebm1_angle(k.p[kE1TipUpperEnd]) < ebm1_spacing(d, 0.0).dphi)
    return kEbm1TipDepths;
  if (!k.corners_fit) return kEbm1Corners;
  return "";
}

double ebm1_snap_step(double f) {
  if (f < 0.1) return 0.1;
  if (f < 0.21) return 0.2;
  if (f < 0.35) return 0.25;
  if (f < 0.45) return 0.4;
  if (f < 0.6) return 0.5;
  if (f < 1.8) return 1.0;
  if (f < 2.5) return 2.0;
  return ebm1_nint(f);
}

Ebm1Spacing ebm1_spacing(const Ebm1Dims& d, double model_airgap) {
  Ebm1Spacing sp;
  const double h0 = std::max(d.delta, 0.0003) / 3.0;
  sp.step_deg = ebm1_snap_step(h0 / d.ra * 180.0 / kPiDouble);
  sp.dphi = sp.step_deg * kPiDouble / 180.0;
  sp.h_ag = sp.dphi * d.ra;
  if (d.nd > 1.0) {
    sp.h_fe = 2.5 * sp.h_ag * std::pow(d.nd, 0.6);
  } else if (model_airgap < 1e-6) {
    sp.h_fe = 3.8 * sp.h_ag / std::sqrt(d.nd);
  } else {
    sp.h_fe = 2.1 * d.delta;
  }
  if (d.delta > 0.0006 && d.delta < 0.001) {
    sp.h_fe *= 1.6;
  } else if (d.delta <= 0.0006) {
    sp.h_fe *= 2.1;
  }
  return sp;
}

namespace magnet_ebm1_layout_detail {

// A count of a segment shortened by its corners may come out at 0: the segment still exists
// (a segment of no length is not laid at all). In the iron at the iron's node distance, in the
// air gap, the tip and the rotor at the air gap's, scaled by f.
int iron_count(double l, double hfe, int lo = 2) { return std::max(ebm1_nodes(l, 1.0, hfe), lo); }
int gap_count(double l, double hag, double f = 1.0, int lo = 2) {
  return std::max(ebm1_nodes(l, f, hag), lo);
}

// The chains of the pitch in the order laid.
struct Ebm1Chains {
  std::vector<TplChain>& ch;
  void add(TplChainKind kind, TplPoint from, TplPoint to, int nodes) {
    ch.push_back(tpl_chain(kind, from, to, nodes));
  }
};

// An air gap up to 0.51 mm thins the magnet's and the rotor's counts to 0.3, one up to 1 mm to
// 0.4: their elements would otherwise be far smaller than the rotor needs.
constexpr double kThinGap = 0.00051, kNarrowGap = 0.001;
constexpr double kThinGapFactor = 0.3, kNarrowGapFactor = 0.4;

double rotor_thinning(const Ebm1Dims& d) {
  if (d.delta <= kThinGap) return kThinGapFactor;
  if (d.delta < kNarrowGap) return kNarrowGapFactor;
  return 1.0;
}

// The ring's sides take the iron's distance a little coarser.
constexpr double kRingSideDensity = 1.1;

// The ring inside the stator yoke, the bore, the pitch edges and the yoke arcs with the tooth
// root's roundings (arcs counter-clockwise). The counts from the key points before the corners
// are rounded.
void lay_stator_yoke(const Ebm1Dims& d, const Ebm1Points& k, double hfe, Ebm1Layout& out) {
  const auto& p = k.p;
  const double a = d.alpha, pi = kPiDouble;
  const int n1 = iron_count(d.ri * a, hfe, 3);
  const int n2 = iron_count(d.hj, hfe);
  const int n3 = iron_count(ebm1_dist(p[kE1YokeOuterEdge], p[kE1SlotYokeCorner]), hfe);
  const int n4 =
      iron_count(ebm1_dist(p[kE1SlotYokeCorner], p[kE1RootOnYoke]) - pi * d.r1 / 4.0, hfe);
  const int n5 = iron_count(pi * d.r1 / 2.0, hfe, 3);
  const int n49 = std::max(ebm1_nodes(kRingDepthShare * d.hj, kRingSideDensity, hfe), 2);
  const TplPoint m6 = ebm1_mirror(p[kE1RootOnTooth]), m5 = ebm1_mirror(p[kE1RootOnYoke]);
  const TplPoint m2 = ebm1_mirror(p[kE1YokeInnerEdge]);
  const TplPoint m3 = ebm1_mirror(p[kE1YokeOuterEdge]), m4 = ebm1_mirror(p[kE1SlotYokeCorner]);
  std::vector<TplChain>& ch = out.chains;
  Ebm1Chains c{ch};
  using K = TplChainKind;
  out.ring = k.rin > kEbm1Tiny;
  if (out.ring) {
    const TplPoint q0{k.rin, 0.0};
    c.add(K::arc_origin, p[kE1RingLow], q0, n1);
    c.add(K::arc_origin, q0, p[kE1RingHigh], n1);
    c.add(K::line, p[kE1RingLow], m2, n49);
    c.add(K::line, p[kE1RingHigh], p[kE1YokeInnerEdge], n49);
  }
  c.add(K::arc_origin, m2, p[kE1YokeInnerAxis], n1);
  c.add(K::arc_origin, p[kE1YokeInnerAxis], p[kE1YokeInnerEdge], n1);
  c.add(K::line, p[kE1YokeInnerEdge], p[kE1YokeOuterEdge], n2);
  c.add(K::line, m2, m3, n2);
  c.add(K::arc_origin, p[kE1SlotYokeCorner], p[kE1YokeOuterEdge], n3);
  c.add(K::arc_origin, m3, m4, n3);
  // Root fillets and the yoke arcs up to them.
  if (k.root.arc) {
    ch.push_back(ebm1_arc(p[kE1RootOnYoke], p[kE1RootOnTooth], k.root.centre, n5));
    ch.push_back(ebm1_arc(m6, m5, ebm1_mirror(k.root.centre), n5));
  }
  c.add(K::arc_origin, p[kE1RootOnYoke], p[kE1SlotYokeCorner], n4);
  c.add(K::arc_origin, m4, m5, n4);
}

// The roundings at the shoe ends lie in the air gap's field: 0.7 of its density; the strip
// along the pitch edge at the bore 0.4.
constexpr double kShoeEndDensity = 0.7;
constexpr double kStripDensity = 0.4;

// The tooth body and its corners, the shoe's sides, the slot opening and the strips along the
// pitch edges.
void lay_tooth_and_slot(const Ebm1Dims& d, const Ebm1Points& k, const Ebm1Spacing& sp,
                        std::vector<TplChain>& ch) {
  const auto& p = k.p;
  const double hfe = sp.h_fe, hag = sp.h_ag, pi = kPiDouble;
  const int n6 = iron_count(ebm1_dist(p[kE1RootOnTooth], k.p7o) - pi * (d.r1 + d.r2) / 4.0, hfe);
  const int n7 = iron_count(pi * d.r2 / 2.0, hfe, 3);
  const int n8 = iron_count(ebm1_dist(k.p7o, k.p9o) - pi * (d.r2 + d.r4) / 4.0, hfe);
  const int n9 = gap_count(pi * d.r4 / 2.0, hag, kShoeEndDensity, 3);
  const int n10 = gap_count(ebm1_dist(k.p9o, p[kE1TipOpening]) - pi * d.r4 / 8.0, hag);
  const int n11 = gap_count(ebm1_dist(p[kE1TipOpening], p[kE1BoreEdge]), hag);
  const int n13 = iron_count(ebm1_dist(p[kE1StripTop], p[kE1StripFoot]), hfe);
  const int n15 = iron_count(ebm1_dist(p[kE1SlotStripFoot], k.p9o), hfe);
  const int n17 = iron_count(ebm1_dist(k.p17o, k.p18o) - pi * (d.r2 + d.r3) / 4.0, hfe);
  const int n18 = gap_count(pi * d.r3 / 2.0, hag, kShoeEndDensity, 3);
  const int n19 = gap_count(ebm1_dist(k.p18o, p[kE1LowOpening]) - pi * d.r3 / 8.0, hag);
  const int n20 = gap_count(ebm1_dist(p[kE1LowOpening], p[kE1BoreEdgeLow]), hag);
  const int n21 = gap_count(ebm1_dist(p[kE1BoreEdgeLow], p[kE1StripTopLow]), hag, kStripDensity);
  const int n25 = iron_count(d.tw, hfe);
  const TplPoint m6 = ebm1_mirror(p[kE1RootOnTooth]);
  Ebm1Chains c{ch};
  using K = TplChainKind;
  if (k.upper_r2.arc)
    ch.push_back(ebm1_arc(p[kE1CornerOnTooth], p[kE1CornerOnShoe], k.upper_r2.centre, n7));
  c.add(K::line, p[kE1RootOnTooth], p[kE1CornerOnTooth], n6);
  c.add(K::line, p[kE1RootOnTooth], m6, n25);
  if (k.lower_r2.arc)
    ch.push_back(ebm1_arc(p[kE1LowCornerOnShoe], p[kE1LowCornerOnTooth], k.lower_r2.centre, n7));
  c.add(K::line, p[kE1CornerOnTooth], p[kE1LowCornerOnTooth], n25);
  c.add(K::line, m6, p[kE1LowCornerOnTooth], n6);
  if (k.r4.arc) ch.push_back(ebm1_arc(p[kE1ShoeEndOnTip], p[kE1ShoeEndOnSide], k.r4.centre, n9));
  if (k.r3.arc)
    ch.push_back(ebm1_arc(p[kE1LowShoeEndOnSide], p[kE1LowShoeEndOnTip], k.r3.centre, n18));
  // Shoe sides.
  c.add(K::polar, p[kE1ShoeEndOnSide], p[kE1CornerOnShoe], n8);
  c.add(K::polar, p[kE1LowShoeEndOnSide], p[kE1LowCornerOnShoe], n17);
  c.add(K::polar, p[kE1TipOpening], p[kE1ShoeEndOnTip], n10);
  c.add(K::polar, p[kE1LowOpening], p[kE1LowShoeEndOnTip], n19);
  // The slot: the opening, the strips along the pitch edges.
  c.add(K::half_ends, p[kE1TipOpening], p[kE1BoreEdge], n11);
  c.add(K::line, p[kE1ShoeEndOnTip], p[kE1StripTop], n11);
  c.add(K::half_ends, p[kE1BoreEdge], p[kE1StripTop], n21);
  c.add(K::half_ends, p[kE1BoreEdgeLow], p[kE1StripTopLow], n21);
  c.add(K::polar, p[kE1StripTop], p[kE1StripFoot], n13);
  c.add(K::polar, p[kE1SlotStripTop], p[kE1SlotStripFoot], n15);
  c.add(K::half_ends, p[kE1LowOpening], p[kE1BoreEdgeLow], n20);
  c.add(K::line, p[kE1StripTopLow], p[kE1LowShoeEndOnTip], n20);
  c.add(K::polar, p[kE1StripTopLow], p[kE1StripFootLow], n13);
  c.add(K::polar, p[kE1SlotStripTopLow], p[kE1SlotStripFootLow], n15);
}

// The tip's arcs 0.8 of the air gap's density; along the axis under the tip 1.3 air-gap
// distances apart; the bend to the pocket as long as 1.5 times the step between the tip depths.
constexpr double kTipDensity = 0.8;
constexpr double kTipAxisSpread = 1.3;
constexpr double kBendLengthFactor = 1.5;

// The tooth tip: refined at the slot opening, an air pocket under the arc to the upper shoe
// end.
void lay_tooth_tip(const Ebm1Dims& d, const Ebm1Points& k, double hag, Ebm1Layout& out) {
  const auto& p = k.p;
  std::vector<TplChain>& ch = out.chains;
  Ebm1Chains c{ch};
  using K = TplChainKind;
  const int n28 = gap_count(kBendLengthFactor * std::fabs(d.dr2 - d.dr3), hag, 1.0, 3);
  const int n29 = gap_count(d.bk, hag, 1.0, 2);
  const double r_tip = std::hypot(d.ra - d.h2, d.s);
  const double phi20 = ebm1_angle(p[kE1LowOpening]), phi28 = ebm1_angle(p[kE1TipUpperEnd]);
  const double phi29 = ebm1_angle(p[kE1PocketEnd]);
  auto tip = [r_tip, hag](double dphi) {
    return std::max(3, ebm1_nint(std::fabs(dphi) * kTipDensity * r_tip / hag) + 1);
  };
  out.graded.push_back(ebm1_graded(p[kE1LowOpening], p[kE1TipAxis], k.tip_centre, tip(phi20)));
  ch.push_back(ebm1_arc(p[kE1TipAxis], p[kE1TipUpperEnd], k.tip_centre, tip(phi28)));
  const TplPoint q_mid{d.ra - d.dr1 / 2.0, 0.0}, q_row{d.ra + d.delta / 3.0, 0.0};
  TplChain axis = tpl_chain(K::line_dist, p[kE1TipAxis], q_mid, 0);
  axis.dist = kTipAxisSpread * hag;
  ch.push_back(axis);
  axis.a = q_mid;
  axis.b = q_row;
  ch.push_back(axis);
  c.add(K::arc_origin, q_mid, p[kE1PocketEnd], tip(phi29));
  out.graded.push_back(ebm1_graded(p[kE1TipUpperEnd], p[kE1PocketEnd], k.bend_centre, n28));
  c.add(K::half_ends, p[kE1PocketEnd], p[kE1PocketOpening], n29);
}

// The magnet does not fill the pitch: gaps beside it.
bool magnet_gaps(const Ebm1Dims& d) { return d.gamma < d.alpha - kEbm1Tiny; }

// Air gap: two rows of arcs with a node on the axis, the magnet arcs at RM matching them.
void lay_airgap(const Ebm1Dims& d, const Ebm1Points& k, double hag, double fr, Ebm1Layout& out) {
  const auto& p = k.p;
  const double a = d.alpha;
  Ebm1Counts& n = out.counts;
  n.n31 = gap_count(d.ra * a, hag);
  n.n36 = std::min(gap_count(d.ra * d.gamma, hag), n.n31);
  n.gap = n.n31 - n.n36 + 1;
  n.n37 = gap_count(d.hm, hag, fr);
  n.n40 = gap_count(d.ra * d.gamma, hag, fr);
  Ebm1Chains c{out.chains};
  using K = TplChainKind;
  const int row = 2 * n.n31 - 1;
  c.add(K::arc_origin, p[kE1Row1Low], p[kE1Row1High], row);
  c.add(K::arc_origin, p[kE1Row2Low], p[kE1Row2High], row);
  const bool gaps = magnet_gaps(d);
  if (gaps) c.add(K::arc_origin, p[kE1MagnetInner], p[kE1MagnetInner + 1], n.gap);
  c.add(K::arc_origin, p[kE1MagnetInner + 1], p[kE1MagnetInner + 2], 2 * n.n36 - 1);
  if (gaps) c.add(K::arc_origin, p[kE1MagnetInner + 2], p[kE1MagnetInner + 3], n.gap);
  c.add(K::line, p[kE1BoreEdgeLow], p[kE1Row1Low], 2);
  c.add(K::line, p[kE1BoreEdge], p[kE1Row1High], 2);
  c.add(K::line, p[kE1Row1Low], p[kE1Row2Low], 2);
  c.add(K::line, p[kE1Row1High], p[kE1Row2High], 2);
  c.add(K::line, p[kE1Row2Low], p[kE1MagnetInner], 2);
  c.add(K::line, p[kE1Row2High], p[kE1MagnetInner + 3], 2);
}

// The outer air ring: half the iron's density.
constexpr double kOuterAirDensity = 0.5;

// Rotor: magnet, the gaps beside it, the yoke and the outer air ring.
void lay_rotor(const Ebm1Dims& d, const Ebm1Points& k, const Ebm1Spacing& sp, double fr,
               Ebm1Layout& out) {
  const auto& p = k.p;
  const double a = d.alpha, hfe = sp.h_fe, hag = sp.h_ag;
  const Ebm1Counts& n = out.counts;
  const int n38 = gap_count(d.hr, hag, fr);
  const int n39 = gap_count(d.ra * (a - d.gamma), hag, fr);
  const double rr = d.rm + d.hm + d.hr;
  const int n46 = std::max(ebm1_nodes(d.ru - rr, kOuterAirDensity, hfe), 2);
  const int n47 = std::max(ebm1_nodes(2.0 * a * d.ru, kOuterAirDensity, hfe), 3);
  Ebm1Chains c{out.chains};
  using K = TplChainKind;
  const bool gaps = magnet_gaps(d);
  const int top = 2 * n.n40 - 1;
  if (gaps) c.add(K::arc_origin, p[kE1MagnetOuter], p[kE1MagnetOuter + 1], n39);
  c.add(K::arc_origin, p[kE1MagnetOuter + 1], p[kE1MagnetOuter + 2], top);
  if (gaps) c.add(K::arc_origin, p[kE1MagnetOuter + 2], p[kE1MagnetOuter + 3], n39);
  c.add(K::polar, p[kE1MagnetInner], p[kE1MagnetOuter], n.n37);
  if (gaps) {
    c.add(K::polar, p[kE1MagnetInner + 1], p[kE1MagnetOuter + 1], n.n37);
    c.add(K::polar, p[kE1MagnetInner + 2], p[kE1MagnetOuter + 2], n.n37);
  }
  c.add(K::polar, p[kE1MagnetInner + 3], p[kE1MagnetOuter + 3], n.n37);
  if (gaps) c.add(K::arc_origin, p[kE1RotorYoke], p[kE1RotorYoke + 1], n39);
  c.add(K::arc_origin, p[kE1RotorYoke + 1], p[kE1RotorYoke + 2], top);
  if (gaps) c.add(K::arc_origin, p[kE1RotorYoke + 2], p[kE1RotorYoke + 3], n39);
  c.add(K::line, p[kE1RotorYoke], p[kE1MagnetOuter], n38);
  c.add(K::line, p[kE1RotorYoke + 3], p[kE1MagnetOuter + 3], n38);
  c.add(K::arc_origin, p[kE1OuterAirLow], p[kE1OuterAirHigh], n47);
  c.add(K::polar, p[kE1RotorYoke], p[kE1OuterAirLow], n46);
  c.add(K::polar, p[kE1RotorYoke + 3], p[kE1OuterAirHigh], n46);
}

// Regions: the stator iron (yoke, tooth, shoe) first, then the air of the first row below and
// above the axis, the tip pocket and the other two rows.
void add_iron_and_gap_areas(const Ebm1Dims& d, const Ebm1Points& k, Ebm1Layout& out) {
  const auto& p = k.p;
  std::vector<Ebm1Area>& ar = out.areas;
  using R = Ebm1Region;
  const double phi20 = ebm1_angle(p[kE1LowOpening]), phi28 = ebm1_angle(p[kE1TipUpperEnd]);
  const double phi29 = ebm1_angle(p[kE1PocketEnd]);
  ar.push_back({{d.ri + d.hj / 2.0, 0.0}, R::stator_iron});
  ar.push_back(
      {{(p[kE1RootOnTooth].x + std::min(p[kE1CornerOnTooth].x, p[kE1LowCornerOnTooth].x)) / 2.0,
        0.0},
       R::stator_iron});
  ar.push_back(
      {{(std::max(p[kE1CornerOnShoe].x, p[kE1LowCornerOnShoe].x) + d.ra - d.dr1) / 2.0, 0.0},
       R::stator_iron});
  // Below the axis: half-way between the tip and the row, half-way between P20 and the axis.
  {
    const double phi = phi20 / 2.0;
    const TplPoint tc = k.tip_centre;
    const double uc = tc.x * std::cos(phi) + tc.y * std::sin(phi);
    const double rc = ebm1_dist(p[kE1TipAxis], tc);
    const double r_at =
        uc + std::sqrt(std::max(0.0, uc * uc - tc.x * tc.x - tc.y * tc.y + rc * rc));
    ar.push_back({ebm1_polar((r_at + d.ra + d.delta / 3.0) / 2.0, phi), R::air});
  }
  ar.push_back({ebm1_polar(d.ra + d.delta / 6.0, phi29 / 2.0), R::air});
  const TplPoint q_mid{d.ra - d.dr1 / 2.0, 0.0};
  const double r_over = q_mid.x + (ebm1_dist({}, p[kE1PocketEnd]) - q_mid.x) * phi28 / phi29;
  ar.push_back({ebm1_polar((r_over + ebm1_dist({}, p[kE1TipUpperEnd])) / 2.0, phi28), R::air});
  ar.push_back({{d.ra + d.delta / 2.0, 0.0}, R::air});
  ar.push_back({{d.ra + 5.0 * d.delta / 6.0, 0.0}, R::air});
}

// The slot's air: opening, strip along the pitch edge and the coil space, on either side; the
// outer air ring, the gaps beside the magnet, the ring; then the magnet and the rotor yoke.
void add_slot_and_rotor_areas(const Ebm1Dims& d, const Ebm1Points& k, Ebm1Layout& out) {
  const auto& p = k.p;
  std::vector<Ebm1Area>& ar = out.areas;
  using R = Ebm1Region;
  const TplPoint m3 = ebm1_mirror(p[kE1YokeOuterEdge]), m4 = ebm1_mirror(p[kE1SlotYokeCorner]);
  ar.push_back({ebm1_centroid(p[kE1TipOpening], p[kE1BoreEdge], p[kE1StripTop]), R::air});
  ar.push_back(
      {ebm1_centroid(p[kE1YokeOuterEdge], p[kE1SlotYokeCorner], p[kE1ShoeEndOnSide]), R::air});
  ar.push_back({ebm1_centroid(p[kE1SlotYokeCorner], k.p7o, k.p9o), R::air});
  ar.push_back({ebm1_centroid(p[kE1LowOpening], p[kE1BoreEdgeLow], p[kE1StripTopLow]), R::air});
  ar.push_back({ebm1_centroid(m3, m4, p[kE1LowShoeEndOnSide]), R::air});
  ar.push_back({ebm1_centroid(m4, k.p17o, k.p18o), R::air});
  const double rr = d.rm + d.hm + d.hr;
  ar.push_back({{(d.ru + rr) / 2.0, 0.0}, R::air});
  if (magnet_gaps(d)) {
    auto mean4 = [&p](std::size_t i, std::size_t j, std::size_t m, std::size_t n) {
      return TplPoint{(p[i].x + p[j].x + p[m].x + p[n].x) / 4.0,
                      (p[i].y + p[j].y + p[m].y + p[n].y) / 4.0};
    };
    ar.push_back(
        {mean4(kE1MagnetInner, kE1MagnetInner + 1, kE1MagnetOuter, kE1MagnetOuter + 1), R::air});
    ar.push_back(
        {mean4(kE1MagnetInner + 2, kE1MagnetInner + 3, kE1MagnetOuter + 2, kE1MagnetOuter + 3),
         R::air});
  }
  if (out.ring) ar.push_back({{d.ri - d.hj / 4.0, 0.0}, R::air});
  out.magnet = {d.rm + d.hm / 2.0, 0.0};
  ar.push_back({out.magnet, R::magnet});
  ar.push_back({{d.rm + d.hm + d.hr / 2.0, 0.0}, R::rotor_yoke});
}

}  // namespace magnet_ebm1_layout_detail

Ebm1Layout ebm1_layout(const Ebm1Dims& d, const Ebm1Spacing& sp) {
  Ebm1Layout out;
  const Ebm1Points k = ebm1_points(d);
  const auto& p = k.p;
  out.rotor_factor = rotor_thinning(d);
  const double fr = out.rotor_factor;
  lay_stator_yoke(d, k, sp.h_fe, out);
  lay_tooth_and_slot(d, k, sp, out.chains);
  lay_tooth_tip(d, k, sp.h_ag, out);
  lay_airgap(d, k, sp.h_ag, fr, out);
  lay_rotor(d, k, sp, fr, out);
  add_iron_and_gap_areas(d, k, out);
  add_slot_and_rotor_areas(d, k, out);

  // The coil sides in the coil spaces beside the tooth; the sector sides.
  const TplPoint foot{std::sqrt(d.t * d.t - d.tw * d.tw / 4.0), d.tw / 2.0};
  out.coil_upper = ebm1_centroid(k.p7o, foot, p[kE1SlotYokeCorner]);
  out.coil_lower = ebm1_mirror(out.coil_upper);
  out.side_inner_lo = p[kE1RingLow];
  out.side_outer_lo = p[kE1OuterAirLow];
  out.side_outer_hi = p[kE1OuterAirHigh];
  out.side_inner_hi = p[kE1RingHigh];
  return out;
}

}  // namespace quelm::model
