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

// The key points of the pitch (numbered as the drawing of the machine: p[k] is point k) and the
// corner centres.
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
  p[1] = {d.ri, 0.0};
  p[2] = {d.ri * c, d.ri * sa};
  p[3] = {t * c, t * sa};
  p[4] = ebm1_polar(t, a - s / t);
  // Root fillet about (e, w + R1), touching the yoke circle and the tooth side.
  const double e = std::sqrt(std::max(0.0, (t + d.r1) * (t + d.r1) - (w + d.r1) * (w + d.r1)));
  k.root.centre = {e, w + d.r1};
  k.root.arc = d.r1 >= kEbm1Tiny;
  p[5] = {t / (t + d.r1) * e, t / (t + d.r1) * (w + d.r1)};
  p[6] = {e, w};
  k.p7o = {t + d.h, w};
  const double d2 = d.ra - d.dr3 - d.h3, d1 = d.ra - d.dr3, d3 = d.ra - d.h2;
  k.p9o = ebm1_polar(std::hypot(d2, s), a - std::atan2(s, d2));
  p[11] = ebm1_polar(d1, a - std::atan2(s, d1));
  p[12] = {d.ra * c, d.ra * sa};
  p[13] = {(d.ra - d.h2) * c, (d.ra - d.h2) * sa};
  p[14] = p[3];
  p[15] = p[4];
  k.p17o = {t + d.h, -w};
  k.p18o = ebm1_polar(std::hypot(d3, s), -(a - std::atan2(s, d3)));
  p[20] = ebm1_polar(d.ra, -(a - std::atan2(s, d.ra)));
  p[21] = ebm1_mirror(p[12]);
  p[22] = ebm1_mirror(p[13]);
  p[23] = ebm1_mirror(p[3]);
  p[24] = ebm1_mirror(p[4]);
  p[27] = {d.ra - d.dr1, 0.0};
  p[28] = ebm1_polar(d.ra - d.dr2, std::atan2(s, d.ra) + d.betat - a);
  p[29] = ebm1_polar(d1, a - std::atan2(d.bk, d1) - std::atan2(s, d1));
  p[30] = p[11];
  const double g = d.delta;
  p[31] = ebm1_polar(d.ra + g / 3.0, -a);
  p[32] = ebm1_polar(d.ra + g / 3.0, a);
  p[33] = ebm1_polar(d.ra + 2.0 * g / 3.0, -a);
  p[34] = ebm1_polar(d.ra + 2.0 * g / 3.0, a);
  const std::array<double, 4> ang{-a, -d.gamma, d.gamma, a};
  for (std::size_t i = 0; i < 4; ++i) {
    p[35 + i] = ebm1_polar(d.rm, ang[i]);
    p[39 + i] = ebm1_polar(d.rm + d.hm, ang[i]);
    p[43 + i] = ebm1_polar(d.rm + d.hm + d.hr, ang[i]);
  }
  p[47] = ebm1_polar(d.ru, -a);
  p[48] = ebm1_polar(d.ru, a);
  k.rin = d.ri - 0.75 * d.hj;
  const double r49 = k.rin > 0.0 ? k.rin : d.ri;
  p[49] = ebm1_polar(r49, -a);
  p[50] = ebm1_polar(r49, a);

  // The corners: the tooth corners with R2, then the shoe ends with R4 (upper) and R3 (lower).
  k.upper_r2 = ebm1_round(p[6], k.p7o, k.p9o, d.r2);
  p[7] = k.upper_r2.t1;
  p[8] = k.upper_r2.t2;
  k.lower_r2 = ebm1_round(k.p18o, k.p17o, ebm1_mirror(p[6]), d.r2);
  p[17] = k.lower_r2.t1;
  p[26] = k.lower_r2.t2;
  k.r4 = ebm1_round(p[11], k.p9o, p[8], d.r4);
  p[10] = k.r4.t1;
  p[9] = k.r4.t2;
  k.r3 = ebm1_round(p[17], k.p18o, p[20], d.r3);
  p[18] = k.r3.t1;
  p[19] = k.r3.t2;
  p[16] = p[9];
  p[25] = p[18];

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
      p[6].x > 0.0 && p[5].x > 0.0 && within(ebm1_dist(k.p7o, p[7]), ebm1_dist(p[6], k.p7o)) &&
      within(ebm1_dist(k.p7o, p[8]) + ebm1_dist(k.p9o, p[9]), ebm1_dist(k.p7o, k.p9o)) &&
      within(ebm1_dist(k.p9o, p[10]), ebm1_dist(k.p9o, p[11])) &&
      within(ebm1_dist(k.p17o, p[26]), ebm1_dist(k.p17o, ebm1_mirror(p[6]))) &&
      within(ebm1_dist(k.p17o, p[17]) + ebm1_dist(k.p18o, p[18]), ebm1_dist(k.p17o, k.p18o)) &&
      within(ebm1_dist(k.p18o, p[19]), ebm1_dist(k.p18o, p[20])) && p[7].x > p[6].x + kEbm1Tiny &&
      clear_of(k.upper_r2, d.r2, p[4], p[9]) && clear_of(k.root, d.r1, p[4], p[9]) &&
      clear_of(k.lower_r2, d.r2, ebm1_mirror(p[4]), p[18]) &&
      clear_of({{}, {}, ebm1_mirror(k.root.centre), k.root.arc}, d.r1, ebm1_mirror(p[4]), p[18]);

  // The tooth tip: the circle through P20, P27 and P28, and the arc from P28 to P29 whose centre
  // lies on the line from P28 through the tip centre.
  float r = 0, xc = 0, yc = 0;
  const int s3 = circle_three_pts(static_cast<float>(p[20].x), static_cast<float>(p[20].y),
                                  static_cast<float>(p[27].x), static_cast<float>(p[27].y),
                                  static_cast<float>(p[28].x), static_cast<float>(p[28].y), r, xc,
                                  yc);
  k.tip_centre = {xc, yc};
  const int s2 = circle_two_pts_axis(static_cast<float>(p[28].x), static_cast<float>(p[28].y),
                                     static_cast<float>(p[29].x), static_cast<float>(p[29].y), xc,
                                     yc, r, xc, yc);
  k.bend_centre = {xc, yc};
  // The pocket under the arc from (RA - DR1/2, 0) to P29 stays open above the tip at P28.
  const double phi28 = ebm1_angle(p[28]), phi29 = ebm1_angle(p[29]);
  const double r_mid = d.ra - d.dr1 / 2.0;
  const double r_over = r_mid + (d1 - r_mid) * phi28 / phi29;
  k.tip_fits = s3 == 0 && s2 == 0 && d.dr1 > kEbm1Tiny && d.dr2 >= 0.0 && d.dr3 >= 0.0 &&
               phi28 > 0.0 && phi28 < phi29 && r_over > d.ra - d.dr2 + kEbm1Tiny &&
               ebm1_angle(p[29]) < ebm1_angle(p[11]) - kEbm1Tiny;
  // The tip stays in the first air-gap row, rising at most three quarters of the row above RA
  // (air stays above it), and beyond the axis under the arc that closes the pocket (from
  // (RA - DR1/2, 0) to P29, its radius changing in step with the angle).
  auto under_pocket = [&](TplPoint q) {
    const double phi = ebm1_angle(q);
    if (phi <= 0.0 || phi >= phi29) return true;
    return std::hypot(q.x, q.y) < r_mid + (d1 - r_mid) * phi / phi29 - kEbm1Tiny;
  };
  if (k.tip_fits) {
    for (const auto& [from, to, centre] : {std::array{p[20], p[27], k.tip_centre},
                                           std::array{p[27], p[28], k.tip_centre},
                                           std::array{p[28], p[29], k.bend_centre}}) {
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
  const double sweep = std::remainder(std::atan2(b.y - centre.y, b.x - centre.x) -
                                          std::atan2(a.y - centre.y, a.x - centre.x),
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
    d.betat = std::min(2.0 * d.alpha - d.sw / d.ra - d.bk / d.ra - std::fabs(d.dr2) / d.ra,
                       d.beta2);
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
  const double lowest_tip = std::min({d.ra - d.dr3 - d.h3, d.ra - d.h2, d.ra - d.dr1,
                                      d.ra - d.dr2});
  if (d.h < 0.0 || top > lowest_tip - kEbm1Tiny) return kEbm1ToothHigh;
  const double w = d.tw / 2.0;
  if (d.tw < kEbm1Tiny || d.s < kEbm1Tiny || d.betat <= kEbm1Tiny || w + d.r1 >= d.t) {
    return kEbm1ToothWide;
  }
  const Ebm1Points k = ebm1_points(d);
  // The root fillet ends before the slot side, the tooth corner lies below the shoe end.
  if (ebm1_angle(k.p[5]) >= ebm1_angle(k.p[4]) - kEbm1Tiny ||
      ebm1_angle(k.p7o) >= ebm1_angle(k.p9o) - kEbm1Tiny) {
    return kEbm1ToothWide;
  }
  // The pocket beside the axis is at least one air-gap step wide.
  if (!k.tip_fits || ebm1_angle(k.p[28]) < ebm1_spacing(d, 0.0).dphi) return kEbm1TipDepths;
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

Ebm1Layout ebm1_layout(const Ebm1Dims& d, const Ebm1Spacing& sp) {
  Ebm1Layout out;
  const Ebm1Points k = ebm1_points(d);
  const auto& p = k.p;
  const double a = d.alpha, hfe = sp.h_fe, hag = sp.h_ag, pi = kPiDouble;
  // A count of a segment shortened by its corners may come out at 0: the segment still exists
  // (a segment of no length is not laid at all).
  auto at_least = [](int n, int lo) { return std::max(n, lo); };
  auto fe = [hfe, &at_least](double l, int lo = 2) {
    return at_least(ebm1_nodes(l, 1.0, hfe), lo);
  };
  auto ag = [hag, &at_least](double l, double f = 1.0, int lo = 2) {
    return at_least(ebm1_nodes(l, f, hag), lo);
  };
  if (d.delta <= 0.00051) {
    out.rotor_factor = 0.3;
  } else if (d.delta < 0.001) {
    out.rotor_factor = 0.4;
  }
  const double fr = out.rotor_factor;

  // Node counts, from the key points before the corners are rounded.
  const int n1 = fe(d.ri * a, 3);
  const int n2 = fe(d.hj);
  const int n3 = fe(ebm1_dist(p[3], p[4]));
  const int n4 = fe(ebm1_dist(p[4], p[5]) - pi * d.r1 / 4.0);
  const int n5 = fe(pi * d.r1 / 2.0, 3);
  const int n6 = fe(ebm1_dist(p[6], k.p7o) - pi * (d.r1 + d.r2) / 4.0);
  const int n7 = fe(pi * d.r2 / 2.0, 3);
  const int n8 = fe(ebm1_dist(k.p7o, k.p9o) - pi * (d.r2 + d.r4) / 4.0);
  const int n9 = ag(pi * d.r4 / 2.0, 0.7, 3);
  const int n10 = ag(ebm1_dist(k.p9o, p[11]) - pi * d.r4 / 8.0);
  const int n11 = ag(ebm1_dist(p[11], p[12]));
  const int n13 = fe(ebm1_dist(p[13], p[14]));
  const int n15 = fe(ebm1_dist(p[15], k.p9o));
  const int n17 = fe(ebm1_dist(k.p17o, k.p18o) - pi * (d.r2 + d.r3) / 4.0);
  const int n18 = ag(pi * d.r3 / 2.0, 0.7, 3);
  const int n19 = ag(ebm1_dist(k.p18o, p[20]) - pi * d.r3 / 8.0);
  const int n20 = ag(ebm1_dist(p[20], p[21]));
  const int n21 = ag(ebm1_dist(p[21], p[22]), 0.4);
  const int n25 = fe(d.tw);
  const int n28 = ag(1.5 * std::fabs(d.dr2 - d.dr3), 1.0, 3);
  const int n29 = ag(d.bk, 1.0, 2);
  Ebm1Counts& c = out.counts;
  c.n31 = ag(d.ra * a);
  c.n36 = std::min(ag(d.ra * d.gamma), c.n31);
  c.gap = c.n31 - c.n36 + 1;
  c.n37 = ag(d.hm, fr);
  const int n38 = ag(d.hr, fr);
  const int n39 = ag(d.ra * (a - d.gamma), fr);
  c.n40 = ag(d.ra * d.gamma, fr);
  const double rr = d.rm + d.hm + d.hr;
  const int n46 = at_least(ebm1_nodes(d.ru - rr, 0.5, hfe), 2);
  const int n47 = at_least(ebm1_nodes(2.0 * a * d.ru, 0.5, hfe), 3);
  const int n49 = at_least(ebm1_nodes(0.75 * d.hj, 1.1, hfe), 2);

  std::vector<TplChain>& ch = out.chains;
  auto add = [&ch](TplChainKind kind, TplPoint from, TplPoint to, int nodes) {
    ch.push_back(tpl_chain(kind, from, to, nodes));
  };
  using K = TplChainKind;
  const TplPoint m6 = ebm1_mirror(p[6]), m5 = ebm1_mirror(p[5]), m2 = ebm1_mirror(p[2]);
  const TplPoint m3 = ebm1_mirror(p[3]), m4 = ebm1_mirror(p[4]);

  // The ring inside the stator yoke.
  out.ring = k.rin > kEbm1Tiny;
  if (out.ring) {
    const TplPoint q0{k.rin, 0.0};
    add(K::arc_origin, p[49], q0, n1);
    add(K::arc_origin, q0, p[50], n1);
    add(K::line, p[49], m2, n49);
    add(K::line, p[50], p[2], n49);
  }
  // Stator bore, pitch edges and yoke arcs (arcs counter-clockwise).
  add(K::arc_origin, m2, p[1], n1);
  add(K::arc_origin, p[1], p[2], n1);
  add(K::line, p[2], p[3], n2);
  add(K::line, m2, m3, n2);
  add(K::arc_origin, p[4], p[3], n3);
  add(K::arc_origin, m3, m4, n3);
  // Root fillets and the yoke arcs up to them.
  if (k.root.arc) {
    ch.push_back(ebm1_arc(p[5], p[6], k.root.centre, n5));
    ch.push_back(ebm1_arc(m6, m5, ebm1_mirror(k.root.centre), n5));
  }
  add(K::arc_origin, p[5], p[4], n4);
  add(K::arc_origin, m4, m5, n4);
  // Tooth body and its corners.
  if (k.upper_r2.arc) ch.push_back(ebm1_arc(p[7], p[8], k.upper_r2.centre, n7));
  add(K::line, p[6], p[7], n6);
  add(K::line, p[6], m6, n25);
  if (k.lower_r2.arc) ch.push_back(ebm1_arc(p[17], p[26], k.lower_r2.centre, n7));
  add(K::line, p[7], p[26], n25);
  add(K::line, m6, p[26], n6);
  if (k.r4.arc) ch.push_back(ebm1_arc(p[10], p[9], k.r4.centre, n9));
  if (k.r3.arc) ch.push_back(ebm1_arc(p[18], p[19], k.r3.centre, n18));
  // Shoe sides.
  add(K::polar, p[9], p[8], n8);
  add(K::polar, p[18], p[17], n17);
  add(K::polar, p[11], p[10], n10);
  add(K::polar, p[20], p[19], n19);
  // The slot: the opening, the strips along the pitch edges.
  add(K::half_ends, p[11], p[12], n11);
  add(K::line, p[10], p[13], n11);
  add(K::half_ends, p[12], p[13], n21);
  add(K::half_ends, p[21], p[22], n21);
  add(K::polar, p[13], p[14], n13);
  add(K::polar, p[16], p[15], n15);
  add(K::half_ends, p[20], p[21], n20);
  add(K::line, p[22], p[19], n20);
  add(K::polar, p[22], p[23], n13);
  add(K::polar, p[25], p[24], n15);

  // Tooth tip: refined at the slot opening, an air pocket under the arc to the upper shoe end.
  const double r_tip = std::hypot(d.ra - d.h2, d.s);
  const double phi20 = ebm1_angle(p[20]), phi28 = ebm1_angle(p[28]), phi29 = ebm1_angle(p[29]);
  auto tip = [r_tip, hag](double dphi) {
    return std::max(3, ebm1_nint(std::fabs(dphi) * 0.8 * r_tip / hag) + 1);
  };
  out.graded.push_back(ebm1_graded(p[20], p[27], k.tip_centre, tip(phi20)));
  ch.push_back(ebm1_arc(p[27], p[28], k.tip_centre, tip(phi28)));
  const TplPoint q_mid{d.ra - d.dr1 / 2.0, 0.0}, q_row{d.ra + d.delta / 3.0, 0.0};
  TplChain axis = tpl_chain(K::line_dist, p[27], q_mid, 0);
  axis.dist = 1.3 * hag;
  ch.push_back(axis);
  axis.a = q_mid;
  axis.b = q_row;
  ch.push_back(axis);
  add(K::arc_origin, q_mid, p[29], tip(phi29));
  out.graded.push_back(ebm1_graded(p[28], p[29], k.bend_centre, n28));
  add(K::half_ends, p[29], p[30], n29);

  // Air gap: two rows of arcs with a node on the axis, the magnet arcs at RM matching them.
  const int row = 2 * c.n31 - 1;
  add(K::arc_origin, p[31], p[32], row);
  add(K::arc_origin, p[33], p[34], row);
  const bool gaps = d.gamma < a - kEbm1Tiny;
  if (gaps) add(K::arc_origin, p[35], p[36], c.gap);
  add(K::arc_origin, p[36], p[37], 2 * c.n36 - 1);
  if (gaps) add(K::arc_origin, p[37], p[38], c.gap);
  add(K::line, p[21], p[31], 2);
  add(K::line, p[12], p[32], 2);
  add(K::line, p[31], p[33], 2);
  add(K::line, p[32], p[34], 2);
  add(K::line, p[33], p[35], 2);
  add(K::line, p[34], p[38], 2);

  // Rotor: magnet, the gaps beside it, the yoke and the outer air ring.
  const int top = 2 * c.n40 - 1;
  if (gaps) add(K::arc_origin, p[39], p[40], n39);
  add(K::arc_origin, p[40], p[41], top);
  if (gaps) add(K::arc_origin, p[41], p[42], n39);
  add(K::polar, p[35], p[39], c.n37);
  if (gaps) {
    add(K::polar, p[36], p[40], c.n37);
    add(K::polar, p[37], p[41], c.n37);
  }
  add(K::polar, p[38], p[42], c.n37);
  if (gaps) add(K::arc_origin, p[43], p[44], n39);
  add(K::arc_origin, p[44], p[45], top);
  if (gaps) add(K::arc_origin, p[45], p[46], n39);
  add(K::line, p[43], p[39], n38);
  add(K::line, p[46], p[42], n38);
  add(K::arc_origin, p[47], p[48], n47);
  add(K::polar, p[43], p[47], n46);
  add(K::polar, p[46], p[48], n46);

  // Regions: the stator iron (yoke, tooth, shoe) first.
  std::vector<Ebm1Area>& ar = out.areas;
  using R = Ebm1Region;
  ar.push_back({{d.ri + d.hj / 2.0, 0.0}, R::stator_iron});
  ar.push_back({{(p[6].x + std::min(p[7].x, p[26].x)) / 2.0, 0.0}, R::stator_iron});
  ar.push_back({{(std::max(p[8].x, p[17].x) + d.ra - d.dr1) / 2.0, 0.0}, R::stator_iron});
  // Air: the first row below and above the axis, the tip pocket, the other two rows.
  // Below the axis: half-way between the tip and the row, half-way between P20 and the axis.
  {
    const double phi = phi20 / 2.0;
    const TplPoint tc = k.tip_centre;
    const double uc = tc.x * std::cos(phi) + tc.y * std::sin(phi);
    const double rc = ebm1_dist(p[27], tc);
    const double r_at =
        uc + std::sqrt(std::max(0.0, uc * uc - tc.x * tc.x - tc.y * tc.y + rc * rc));
    ar.push_back({ebm1_polar((r_at + d.ra + d.delta / 3.0) / 2.0, phi), R::air});
  }
  ar.push_back({ebm1_polar(d.ra + d.delta / 6.0, phi29 / 2.0), R::air});
  const double r_over = q_mid.x + (ebm1_dist({}, p[29]) - q_mid.x) * phi28 / phi29;
  ar.push_back({ebm1_polar((r_over + ebm1_dist({}, p[28])) / 2.0, phi28), R::air});
  ar.push_back({{d.ra + d.delta / 2.0, 0.0}, R::air});
  ar.push_back({{d.ra + 5.0 * d.delta / 6.0, 0.0}, R::air});
  // The slot: opening, strip along the pitch edge and the coil space, on either side.
  ar.push_back({ebm1_centroid(p[11], p[12], p[13]), R::air});
  ar.push_back({ebm1_centroid(p[3], p[4], p[9]), R::air});
  ar.push_back({ebm1_centroid(p[4], k.p7o, k.p9o), R::air});
  ar.push_back({ebm1_centroid(p[20], p[21], p[22]), R::air});
  ar.push_back({ebm1_centroid(m3, m4, p[18]), R::air});
  ar.push_back({ebm1_centroid(m4, k.p17o, k.p18o), R::air});
  ar.push_back({{(d.ru + rr) / 2.0, 0.0}, R::air});
  if (gaps) {
    auto mean4 = [&p](int i, int j, int m, int n) {
      const auto u = [](int q) { return static_cast<std::size_t>(q); };
      return TplPoint{(p[u(i)].x + p[u(j)].x + p[u(m)].x + p[u(n)].x) / 4.0,
                      (p[u(i)].y + p[u(j)].y + p[u(m)].y + p[u(n)].y) / 4.0};
    };
    ar.push_back({mean4(35, 36, 39, 40), R::air});
    ar.push_back({mean4(37, 38, 41, 42), R::air});
  }
  if (out.ring) ar.push_back({{d.ri - d.hj / 4.0, 0.0}, R::air});
  out.magnet = {d.rm + d.hm / 2.0, 0.0};
  ar.push_back({out.magnet, R::magnet});
  ar.push_back({{d.rm + d.hm + d.hr / 2.0, 0.0}, R::rotor_yoke});

  // The coil sides in the coil spaces beside the tooth; the sector sides.
  const TplPoint foot{std::sqrt(d.t * d.t - d.tw * d.tw / 4.0), d.tw / 2.0};
  out.coil_upper = ebm1_centroid(k.p7o, foot, p[4]);
  out.coil_lower = ebm1_mirror(out.coil_upper);
  out.side_inner_lo = p[49];
  out.side_outer_lo = p[47];
  out.side_outer_hi = p[48];
  out.side_inner_hi = p[50];
  return out;
}

}  // namespace quelm::model
