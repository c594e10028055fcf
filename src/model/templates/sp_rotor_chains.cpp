#include "model/templates/sp_rotor_chains.h"

#include <algorithm>
#include <cmath>

#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_ellipse.h"
#include "model/chains/ndchn_line.h"
#include "model/draw/text_bar.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {

namespace sp_chains {

using namespace sp_key;

bool given(double v) { return v != 0.0; }

double dist(const SpPoint& a, const SpPoint& b) {
  return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

SpPoint at_xy(float x, float y) {
  SpPoint p{x, y, 0.0f, 0.0f};
  cart_to_pol(p.x, p.y, p.r, p.phi);
  return p;
}

// The point turned by `angle` about (cx, 0).
SpPoint turned(const SpPoint& p, double angle, double cx) {
  const double dx = p.x - cx, dy = p.y;
  const double c = std::cos(angle), s = std::sin(angle);
  return at_xy(static_cast<float>(dx * c - dy * s + cx), static_cast<float>(dx * s + dy * c));
}

// Perimeter estimate of the whole ellipse of semi-axes a and b.
double ellipse_perimeter(double a, double b) {
  return 3.14159265358979 * (1.5 * (a + b) - std::sqrt(a * b));
}


// The node distance of the rotor: a tenth of its radial depth, scaled by the designer's node
// density coefficient COEFF_R.
constexpr double kSpDepthDivisions = 10.0;
// The winding spaces beside the pole core take half again the node distance of the iron: the
// field there is nearly uniform.
constexpr double kSpWindingSpacing = 1.5;
// The shaft's inner points lie at a third of the yoke's inner radius.
constexpr double kSpShaftInnerShare = 3.0;
// The finest count, on the chains along the narrow places: the damper-slot outline, the foot of
// a dovetail or a T-head and the pocket bottoms, where the field changes fastest.
constexpr double kSpFineDensity = 12.0;

// Sets the node count of chain i from its length xl: the count k times the length over the
// node distance, in the single precision the counts were first worked in, or over a distance of
// its own (`over`, `over32`).
struct SpCounter {
  const SpRotorCommon& sp;
  const SpPitchPoints& g;
  SpNodeCounts& n;
  bool plain, bw2, hw_differs, delta, flank_gap;
  double h, hd, rs;

  SpCounter(const SpRotorCommon& sp_, const SpPitchPoints& g_, SpNodeCounts& n_)
      : sp(sp_), g(g_), n(n_) {
    const SpWorkValues& v = sp.v;
    n.h = static_cast<float>((static_cast<double>(sp.RSA) - sp.RSI) * v.COEFF_R /
                             kSpDepthDivisions);
    h = n.h;
    plain = g.edge == SpEdge::Plain;
    bw2 = given(v.BW2);
    hw_differs = v.HW2 != v.HPK;
    delta = given(v.DELTA);
    flank_gap = given(v.DELTA_R) && g.suspension >= 0;
    hd = v.COEFF_D * h;
    rs = g.rho;
  }
  const SpPoint& kp(int i) const { return g.kp[static_cast<std::size_t>(i)]; }
  void set(int i, double xl, double k) const {
    n.xl[static_cast<std::size_t>(i)] = static_cast<float>(xl);
    n.nc[static_cast<std::size_t>(i)] =
        nint(static_cast<float>(k) * static_cast<float>(xl) / n.h) + 1;
  }
  void over(int i, double xl, double k, double divisor) const {
    n.xl[static_cast<std::size_t>(i)] = static_cast<float>(xl);
    n.nc[static_cast<std::size_t>(i)] = static_cast<int>(std::lround(k * xl / divisor)) + 1;
  }
  void over32(int i, double xl, double k, double divisor) const {
    n.xl[static_cast<std::size_t>(i)] = static_cast<float>(xl);
    n.nc[static_cast<std::size_t>(i)] =
        nint(static_cast<float>(k) * static_cast<float>(xl) / static_cast<float>(divisor)) + 1;
  }

  void shoe() const;
  void core() const;
  void foot() const;
  void winding_spaces() const;
  void yoke_and_gaps() const;
  void damper_slots() const;
  void pole_face_layer() const;
  void shoe_edges() const;
  void flank_gaps() const;
  void t_heads() const;
  void shaft() const;
};

// The shoe's plain edges, its underside and the surface over a damper cage.
void SpCounter::shoe() const {
  if (plain) {
    set(1, kp(kShoeTip).x - kp(kShoeEdge).x, 4);
    set(7, kp(kShoeTip).x - kp(kShoeEdge).x, 4);
  }
  const double xl2 = bw2 ? std::fabs(kp(kWindingUnderShoe).y - kp(kShoeEdge).y)
                         : std::fabs(kp(kWindingUnderShoe).y - kp(kCoreTop).y);
  set(2, xl2, 4);
  set(6, xl2, 4);
  if (bw2) {
    set(3, std::fabs(kp(kCoreTop).y - kp(kWindingUnderShoe).y), 2);
    set(5, std::fabs(kp(kCoreTop).y - kp(kWindingUnderShoe).y), 2);
  }
  set(4, 2.0 * std::fabs(kp(kCoreTopM).y), 2);
  if (plain && g.damper) {
    const double xl = g.eccentric ? 2.0 * std::asin(std::fabs(kp(kShoeTip).y) / rs) * rs
                                  : 2.0 * std::fabs(kp(kShoeTipM).phi) * kp(kShoeTip).r;
    over(8, xl, 8, hd);
  }
}

// The pole core's flanks, in two pieces where the winding ends below the shoe.
void SpCounter::core() const {
  if (hw_differs) {
    set(9, kp(kCoreTop).x - kp(kWindingEnd).x, 2);
    set(17, kp(kCoreTop).x - kp(kWindingEnd).x, 2);
  }
  const double xl10 =
      hw_differs ? kp(kWindingEnd).x - kp(kCoreFoot).x : kp(kCoreTop).x - kp(kCoreFoot).x;
  set(10, xl10, 2);
  set(16, xl10, 2);
}

// The pole foot: the dovetail's sides and the yoke's slot around it, or the plain foot.
void SpCounter::foot() const {
  if (g.suspension == 0) {
    set(11, std::fabs(kp(kNeck).y - kp(kCoreFoot).y), 6);
    const double xl12 =
        flank_gap ? std::fabs(kp(kNeck).x - kp(kFlankGapNeck).x) : dist(kp(kNeck), kp(kFootCorner));
    set(12, xl12, 8);
    set(14, xl12, 8);
    set(13, 2.0 * std::fabs(kp(kFootCornerM).y), kSpFineDensity);
    set(15, std::fabs(kp(kNeck).y - kp(kCoreFoot).y), 6);
    set(22, kp(kFootCorner).x - kp(kYokeSlotFloor).x, 8);
    set(24, kp(kFootCorner).x - kp(kYokeSlotFloor).x, 8);
    set(23, 2.0 * std::fabs(kp(kYokeSlotFloorM).y), kSpFineDensity);
  } else if (g.suspension < 0) {
    set(11, 2.0 * std::fabs(kp(kCoreFootM).y), 4);
  }
}

// The winding spaces beside the core, at their own coarser node distance.
void SpCounter::winding_spaces() const {
  const double xl18 =
      bw2 ? kp(kWindingUnderShoe).x - kp(kWindingFloor).x : kp(kShoeEdge).x - kp(kWindingFloor).x;
  over32(18, xl18, 2, kSpWindingSpacing * h);
  over32(20, xl18, 2, kSpWindingSpacing * h);
  const double xl19 =
      hw_differs ? kp(kWindingEnd).y - kp(kWindingFloor).y : kp(kCoreFoot).y - kp(kWindingFloor).y;
  over32(19, xl19, 2, kSpWindingSpacing * h);
  over32(21, xl19, 2, kSpWindingSpacing * h);
}

// The yoke surface, the inter-polar spaces and the air gap over the pitch.
void SpCounter::yoke_and_gaps() const {
  set(25, kp(kYokeInner).r * sp.TAUP, delta ? 2 : 1);
  if (delta && flank_gap) {
    set(26, kp(kCoreFoot).x - kp(kFlankGapFoot).x, 8);
    set(27, kp(kCoreFoot).x - kp(kFlankGapFoot).x, 8);
  } else {
    set(26, dist(kp(kCoreFoot), kp(kYokeOnAxis)), 4);
    set(27, dist(kp(kCoreFoot), kp(kYokeOnAxis)), 4);
  }
  set(28, kp(kGapThird).r * sp.TAUP, 5);
  n.xl[29] = n.xl[28];
  n.nc[29] = n.nc[28];
  set(30, kp(kGapTwoThirds).r - kp(kEdgeLevel).r, 8);
  set(52, kp(kGapTwoThirds).r - kp(kEdgeLevel).r, 8);
  set(31, kp(kYokeOnAxis).r - kp(kYokeInner).r, delta ? 2 : 1);
  set(35, kp(kYokeOnAxis).r - kp(kYokeInner).r, delta ? 2 : 1);
  set(32, kp(kEdgeLevel).r - kp(kYokeOnAxis).r, 3);
  set(36, kp(kEdgeLevel).r - kp(kYokeOnAxis).r, 3);
  n.xl[33] = n.xl[37] = kp(kGapThird).r - kp(kGapTwoThirds).r;
  n.nc[33] = n.nc[37] = 2;
  set(34, (g.E.phi - kp(kEdgeLevel).phi) * kp(kEdgeLevel).r, 10);
  set(38, (g.E.phi - kp(kEdgeLevel).phi) * kp(kEdgeLevel).r, 10);
}

// The damper slot: its opening, its top and bottom ends (elliptic, circular or straight) and
// its sides.
void SpCounter::damper_slots() const {
  const SpWorkValues& v = sp.v;
  set(39, kp(kOpeningOuter).x - kp(kOpeningInner).x, 15);
  set(40, kp(kOpeningOuter).x - kp(kOpeningInner).x, 15);
  double top = 0.0, under = 0.0;
  if (g.top == SpSlotEnd::Ellipse) {
    top = ellipse_perimeter(v.H13, v.BN3 / 2.0);
    under = 2.0 * kp(kOpeningInnerM).y;
  } else if (g.top == SpSlotEnd::Circle) {
    const double rt = g.top_radius;
    top = (std::asin(std::fabs(kp(kSlotTop).y) / rt) -
           std::asin(std::fabs(kp(kOpeningInner).y) / rt)) *
          rt;
    under = 2.0 * std::asin(std::fabs(kp(kOpeningInner).y) / rt) * rt;
  } else {
    top = kp(kOpeningInner).y - kp(kSlotTop).y;
    under = 2.0 * kp(kOpeningInnerM).y;
  }
  set(41, top, kSpFineDensity);
  set(43, top, kSpFineDensity);
  set(42, under, kSpFineDensity);
  set(44, dist(kp(kSlotTop), kp(kSlotFoot)), kSpFineDensity);
  set(46, dist(kp(kSlotTop), kp(kSlotFoot)), kSpFineDensity);
  double bottom = 2.0 * kp(kSlotFootM).y;
  if (g.bottom == SpSlotEnd::Ellipse)
    bottom = ellipse_perimeter(v.H33, v.BN3S / 2.0);
  else if (g.bottom == SpSlotEnd::Circle)
    bottom = 2.0 * std::asin(std::fabs(kp(kSlotFoot).y) / g.bottom_radius) * g.bottom_radius;
  set(45, bottom, kSpFineDensity);
}

// Without a damper cage the layer under the pole face: across it, along the surface and along
// its inner line; a centred shoe takes one node more along both.
void SpCounter::pole_face_layer() const {
  const SpWorkValues& v = sp.v;
  set(39, v.DELTAG, 4);
  set(40, rs * g.layer_step, 4);
  set(41, (rs - v.DELTAG) * g.layer_step, 4);
  if (!g.eccentric) {
    ++n.nc[40];
    ++n.nc[41];
  }
}

// The rounded or bevelled shoe edges and the surface between them over a damper cage.
void SpCounter::shoe_edges() const {
  set(47, g.E.x - kp(kShoeEdge).x, 4);
  set(48, g.E.x - kp(kShoeEdge).x, 4);
  const double edge = g.edge == SpEdge::Rounded ? dist(g.F, g.T) : dist(g.B, g.S);
  over(49, edge, 10, hd);
  over(50, edge, 10, hd);
  if (g.damper) {
    const double xl = g.eccentric ? 2.0 * std::asin(std::fabs(g.Es.y) / rs) * rs
                                  : 2.0 * std::fabs(g.Es.phi) * kp(kShoeTip).r;
    over(51, xl, 10, hd);
  }
}

// The air gaps along the flanks of a suspended pole foot.
void SpCounter::flank_gaps() const {
  set(53, dist(kp(kFlankGapFoot), kp(kYokeOnAxis)), 4);
  set(56, dist(kp(kFlankGapFoot), kp(kYokeOnAxis)), 4);
  if (g.suspension == 0) {
    set(54, std::fabs(kp(kFlankGapNeck).y - kp(kFlankGapFoot).y), 6);
    set(57, std::fabs(kp(kFlankGapNeck).y - kp(kFlankGapFoot).y), 6);
    set(55, dist(kp(kFlankGapNeck), kp(kFootCorner)), 8);
    set(58, dist(kp(kFlankGapNeck), kp(kFootCorner)), 8);
  }
}

// The T-heads: a head's outline, its pocket in the yoke and the stretches between the heads.
void SpCounter::t_heads() const {
  set(59, std::fabs(kp(kHeadNeck).y - kp(kHeadShoulder).y), 8);
  set(60, std::fabs(kp(kHeadShoulder).x - kp(kFootCorner).x), 8);
  set(61, std::fabs(kp(kPocketShoulder).y - kp(kHeadShoulder).y), kSpFineDensity);
  set(62, kp(kFootCorner).x - kp(kYokeSlotFloor).x, 8);
  set(63, 2.0 * std::fabs(kp(kFootCornerM).y), kSpFineDensity);
  set(64, flank_gap ? kp(kFlankGapNeck).x - kp(kHeadNeck).x : kp(kNeck).x - kp(kHeadNeck).x, 8);
  if (flank_gap) set(65, kp(kNeck).x - kp(kFlankGapNeck).x, 8);
  set(66, std::fabs(kp(kHeadFirst).y - kp(kCoreFoot).y), 6);
  set(67, 2.0 * n.xl[66], 6);
  set(68, std::fabs(kp(kSlitFirst).y - kp(kHeadFirst + 2).y), 6);
  set(69, 2.0 * n.xl[66] - 2.0 * n.xl[61], 6);
  set(70, n.xl[66] - n.xl[61], 6);
}

// The shaft sector: its radial sides, the stretch to the centre and its arc.
void SpCounter::shaft() const {
  const double r13 = kp(kYokeInner).r;
  n.shaft_radial = nint(static_cast<float>((r13 - r13 / kSpShaftInnerShare) / h)) + 1;
  n.shaft_centre = nint(static_cast<float>(0.5 * (r13 / kSpShaftInnerShare) / h)) + 1;
  n.shaft_arc = nint(static_cast<float>(sp.TAUP * r13 / kSpShaftInnerShare / h)) + 1;
}

SpNodeCounts node_counts(const SpRotorCommon& sp, const SpPitchPoints& g) {
  SpNodeCounts n;
  const SpCounter c(sp, g, n);
  c.shoe();
  c.core();
  c.foot();
  c.winding_spaces();
  c.yoke_and_gaps();
  if (g.damper)
    c.damper_slots();
  else
    c.pole_face_layer();
  if (!c.plain) c.shoe_edges();
  if (c.delta && c.flank_gap) c.flank_gaps();
  if (g.suspension == 1) c.t_heads();
  c.shaft();
  return n;
}

void region_seeds(SpRotorCommon& sp, const SpPitchPoints& g) {
  const SpWorkValues& v = sp.v;
  auto kp = [&](int i) -> const SpPoint& { return g.kp[static_cast<std::size_t>(i)]; };
  sp.sp_region_seeds.fill(SpPoint{});
  sp.sp_layer_seeds.fill(SpPoint{});
  auto seed = [&](int i, double x, double y) {
    sp.sp_region_seeds[static_cast<std::size_t>(i - 1)] =
        at_xy(static_cast<float>(x), static_cast<float>(y));
  };
  const double rsi = sp.RSI, rr = rsi - v.DELTAG;
  const bool flank_gap = given(v.DELTA_R) && g.suspension >= 0;
  seed(1, rsi - v.DELTAG / 2.0, 0.0);
  seed(2, rr - (v.H13 + v.H23 + v.H33 + v.HS3 + v.HSCH) / 2.0, 0.0);
  seed(3, rr - v.HSCH - v.HPK / 2.0, 0.0);
  const double gap = flank_gap ? v.DELTA_R : 0.0;
  if (g.suspension == 0) seed(4, rr - v.HSCH - v.HPK - v.HSCHW - v.DELTA / 2.0 - gap, 0.0);
  if (g.suspension == 1)
    seed(4, rr - v.HSCH - v.HPK - v.HHAMO - v.HHAMU - v.DELTA / 2.0 - gap, 0.0);
  seed(5, (kp(kYokeInnerM).r + (g.suspension >= 0 ? kp(kYokeSlotFloor).x : kp(kCoreFoot).x)) / 2.0,
       0.0);
  const double x6 = v.HW2 != v.HPK ? (kp(kCoreTopM).x + kp(kWindingEndM).x) / 2.0
                                   : (kp(kCoreTopM).x + kp(kCoreFootM).x) / 2.0;
  const double y6 = given(v.BW2) ? (kp(kCoreTopM).y + kp(kWindingUnderShoeM).y) / 2.0
                                 : (kp(kCoreTopM).y + kp(kShoeEdgeM).y) / 2.0;
  seed(6, x6, y6);
  seed(7, x6, -y6);
  if (g.damper) {
    seed(8, rr - v.HS3 / 2.0, 0.0);
    seed(9, rr - v.HS3 - v.H13 - v.H23 / 2.0, 0.0);
  }
  seed(10, rsi - 5.0 * v.DELTAG / 6.0, 0.0);
  if (flank_gap) {
    const double x = (kp(kNeck).x + kp(kFlankGapNeck).x) / 2.0,
                 y = (kp(kCoreFoot).y + kp(kNeck).y) / 2.0;
    seed(11, x, -y);
    seed(12, x, y);
    if (g.suspension == 1) {
      const double b = v.BPKU;
      switch (g.heads) {
        case 2: seed(13, x, 0.0); break;
        case 3: seed(13, x, -b / 6.0); seed(14, x, b / 6.0); break;
        case 4: seed(13, x, -b / 4.0); seed(14, x, 0.0); seed(15, x, b / 4.0); break;
        case 5:
          seed(13, x, -0.3 * b); seed(14, x, -0.1 * b); seed(15, x, 0.1 * b);
          seed(16, x, 0.3 * b);
          break;
        default: break;
      }
    }
  }
  {
    const double r = (static_cast<double>(kp(kYokeOnAxis).r) + kp(kEdgeLevel).r) / 2.0;
    const double h = (static_cast<double>(sp.RSA) - sp.RSI) * v.COEFF_R / 10.0;
    const double inset = 0.25 * std::min(h, (kp(kEdgeLevel).r - kp(kYokeOnAxis).r) / 2.0) / r;
    for (int side = 0; side < 2; ++side) {
      SpPoint& s = sp.sp_interpolar_seeds[static_cast<std::size_t>(side)];
      s.r = static_cast<float>(r);
      s.phi = static_cast<float>((side == 0 ? -1.0 : 1.0) * (sp.TAUP / 2.0 - inset));
      pol_to_cart(s.r, s.phi, s.x, s.y);
    }
  }
  const float r13 = kp(kYokeInner).r, mid = (kp(kYokeInner).phi + kp(kYokeInnerM).phi) / 2.0f;
  for (int i = 0; i < 2; ++i) {
    SpPoint& s = sp.sp_inner_seeds[static_cast<std::size_t>(i)];
    s.r = i == 0 ? r13 / 6.0f : 2.0f * r13 / 3.0f;
    s.phi = mid;
    pol_to_cart(s.r, s.phi, s.x, s.y);
  }
  if (!g.damper) {
    const double cx = g.eccentric ? g.xc : 0.0;
    float rho0 = 0.0f, psi0 = 0.0f;
    cart_to_pol(static_cast<float>(g.layer[1].x - cx), g.layer[1].y, rho0, psi0);
    for (int j = 1; j <= kSpLayerSeeds; ++j) {
      const double r = rho0 + 0.05 * v.DELTAG, a = psi0 + (j - 0.5) * g.layer_step;
      sp.sp_layer_seeds[static_cast<std::size_t>(j - 1)] =
          at_xy(static_cast<float>(r * std::cos(a) + cx), static_cast<float>(r * std::sin(a)));
    }
  }
}

SpDamperCage damper_cage(SpRotorCommon& sp, const SpPitchPoints& g) {
  SpDamperCage cage;
  sp.sp_damper_slot_seeds.fill(SpPoint{});
  sp.sp_damper_slots = 0;
  if (!g.damper) return cage;
  const SpWorkValues& v = sp.v;
  const int n = v.N3 / (2 * v.P);
  cage.n = n;
  const float phi0 = -sp.TAUP * static_cast<float>(v.AL_D) / 2.0f;
  double start = 0.0, step = 0.0, cx = 0.0;
  if (n > 1 && !g.eccentric) {
    const float p = std::fabs(2.0f * phi0 / static_cast<float>(n - 1));
    if (p <= 0.013f) show_message_gr(0, 0, 4, kSpDamperWarning);
    start = phi0;
    step = p;
    cage.pitch = p;
  } else if (n > 1) {
    cx = g.xc;
    const double r = sp.RSI - v.DELTAG / std::cos(v.P * sp.TAUP * v.AL_D * 0.5);
    const double x = r * std::cos(phi0), y = r * std::sin(phi0);
    const double psi0 = std::atan2(y, x - cx);
    const float q = std::fabs(static_cast<float>(2.0 * psi0 / (n - 1)));
    if (q <= 0.053f) show_message_gr(0, 0, 4, kSpDamperWarningEccentric);
    start = psi0;
    step = q;
    cage.pitch = q;
  }
  const SpPoint open = sp.sp_region_seeds[7], bar = sp.sp_region_seeds[8];
  for (int j = 0; j < n; ++j) {
    const double a = n > 1 ? start + j * step : 0.0;
    SpDamperSlot& s = cage.slots[static_cast<std::size_t>(j)];
    for (int i = 0; i < 8; ++i)
      s.o[static_cast<std::size_t>(i)] =
          turned(g.kp[static_cast<std::size_t>(kOpeningOuter + i)], a, cx);
    s.top_centre = turned(g.top_centre, a, cx);
    s.bottom_centre = turned(g.bottom_centre, a, cx);
    s.axis = static_cast<float>(a);
    if (v.BS3 != 0.0) sp.sp_damper_slot_seeds[static_cast<std::size_t>(2 * j)] = turned(open, a, cx);
    sp.sp_damper_slot_seeds[static_cast<std::size_t>(2 * j + 1)] = turned(bar, a, cx);
  }
  sp.sp_damper_slots = n;
  return cage;
}


// The laying primitives with the model's turn.
struct Layer {
  float alpha;
  void line(const SpPoint& a, const SpPoint& b, int n) const {
    if (n <= 0) return;
    float x2 = b.x, y2 = b.y;
    ndchn_line(a.x, a.y, x2, y2, n, alpha);
  }
  // Arc about the origin, counter-clockwise from a to b.
  void arc0(const SpPoint& a, const SpPoint& b, int n) const {
    if (n <= 0) return;
    float r1 = a.r, p1 = a.phi, r2 = b.r, p2 = b.phi;
    ndchn_arc_center(r1, p1, r2, p2, n, alpha);
  }
  // Arc about (cx, cy), counter-clockwise from a to b.
  void arc(const SpPoint& a, const SpPoint& b, float cx, float cy, float radius, int n) const {
    if (n <= 0) return;
    float r2 = b.r, p2 = b.phi;
    ndchn_arc(a.r, a.phi, r2, p2, cx, cy, radius, n, alpha);
  }
  void ellipse(const SpPoint& c, float a, float b, const SpPoint& s, const SpPoint& e,
               float tilt, int n) const {
    if (n <= 0) return;
    ndchn_ellipse_arc(c.x, c.y, a, b, s.x, s.y, e.x, e.y, alpha, tilt,
                      std::min(n, kMaxEllipseSamples));
  }
};

// Lays the chains of pole 1 step by step: the shoe, the core, the suspension, the winding
// spaces, the yoke and the air gap, the flank gaps, the shaft, the damper slots or the
// pole-face layer. Key points by their numbers in `sp_key_points`.
struct SpChainLayer {
  const SpWorkValues& v;
  const SpPitchPoints& g;
  const SpNodeCounts& n;
  const Layer L;
  bool bw2, hw_differs, flank_gap;
  float cx;

  SpChainLayer(const SpRotorCommon& sp, const SpPitchPoints& g_, const SpNodeCounts& n_)
      : v(sp.v), g(g_), n(n_), L{static_cast<float>(sp.v.ALPHAX)} {
    bw2 = given(v.BW2);
    hw_differs = v.HW2 != v.HPK;
    flank_gap = given(v.DELTA_R) && g.suspension >= 0;
    cx = g.eccentric ? g.xc : 0.0f;
  }
  const SpPoint& kp(int i) const { return g.kp[static_cast<std::size_t>(i)]; }
  int nc(int i) const { return n.nc[static_cast<std::size_t>(i)]; }
  // The pole surface: about its own centre on the eccentric shoe, else about the origin.
  void surface_arc(const SpPoint& a, const SpPoint& b, int count) const {
    if (g.eccentric)
      L.arc(a, b, cx, 0.0f, g.rho, count);
    else
      L.arc0(a, b, count);
  }

  void shoe_edges() const;
  void shoe_and_core() const;
  void foot() const;
  void t_head(int h) const;
  void t_head_stretches() const;
  void winding_spaces() const;
  void yoke_and_gaps() const;
  void flank_gaps() const;
  void shaft(const SpRotorCommon& sp) const;
  void damper_slot(const SpDamperSlot& s) const;
  void pole_face_layer() const;
};

// The shoe edges, rounded, bevelled or plain, and the surface between them over a damper cage.
void SpChainLayer::shoe_edges() const {
  if (g.edge == SpEdge::Rounded) {
    L.line(kp(kShoeEdge), g.F, nc(47));
    L.line(kp(kShoeEdgeM), g.Fm, nc(48));
    L.arc(g.F, g.T, g.Cr.x, g.Cr.y, static_cast<float>(v.R_RDG), nc(49));
    L.arc(g.Tm, g.Fm, g.Crm.x, g.Crm.y, static_cast<float>(v.R_RDG), nc(50));
    if (g.damper) surface_arc(g.T, g.Tm, nc(51));
  } else if (g.edge == SpEdge::Bevelled) {
    L.line(kp(kShoeEdge), g.B, nc(47));
    L.line(kp(kShoeEdgeM), g.Bm, nc(48));
    L.line(g.B, g.S, nc(49));
    L.line(g.Sm, g.Bm, nc(50));
    if (g.damper) surface_arc(g.S, g.Sm, nc(51));
  } else {
    L.line(kp(kShoeTip), kp(kShoeEdge), nc(1));
    L.line(kp(kShoeEdgeM), kp(kShoeTipM), nc(7));
    if (g.damper) surface_arc(kp(kShoeTip), kp(kShoeTipM), nc(8));
  }
}

// The shoe's underside (split where the winding is narrower than the shoe) and the pole core's
// flanks (split where the winding ends below the shoe).
void SpChainLayer::shoe_and_core() const {
  if (bw2) {
    L.line(kp(kShoeEdge), kp(kWindingUnderShoe), nc(2));
    L.line(kp(kWindingUnderShoe), kp(kCoreTop), nc(3));
  } else {
    L.line(kp(kShoeEdge), kp(kCoreTop), nc(2));
  }
  L.line(kp(kCoreTop), kp(kCoreTopM), nc(4));
  if (bw2) {
    L.line(kp(kCoreTopM), kp(kWindingUnderShoeM), nc(5));
    L.line(kp(kWindingUnderShoeM), kp(kShoeEdgeM), nc(6));
  } else {
    L.line(kp(kCoreTopM), kp(kShoeEdgeM), nc(6));
  }
  if (hw_differs) {
    L.line(kp(kWindingEnd), kp(kCoreTop), nc(9));
    L.line(kp(kCoreFoot), kp(kWindingEnd), nc(10));
  } else {
    L.line(kp(kCoreFoot), kp(kCoreTop), nc(10));
  }
}

// The pole foot: plain, a dovetail in its slot in the yoke, or T-heads.
void SpChainLayer::foot() const {
  if (g.suspension < 0) {
    L.line(kp(kCoreFoot), kp(kCoreFootM), nc(11));
  } else if (g.suspension == 0) {
    L.line(kp(kCoreFoot), kp(kNeck), nc(11));
    L.line(flank_gap ? kp(kFlankGapNeck) : kp(kFootCorner), kp(kNeck), nc(12));
    L.line(kp(kFootCorner), kp(kFootCornerM), nc(13));
    L.line(kp(kNeckM), flank_gap ? kp(kFlankGapNeckM) : kp(kFootCornerM), nc(14));
    L.line(kp(kNeckM), kp(kCoreFootM), nc(15));
    L.line(kp(kFootCorner), kp(kYokeSlotFloor), nc(22));
    L.line(kp(kYokeSlotFloor), kp(kYokeSlotFloorM), nc(23));
    L.line(kp(kYokeSlotFloorM), kp(kFootCornerM), nc(24));
  } else {
    for (int h = 0; h < g.heads; ++h) t_head(h);
    t_head_stretches();
  }
}

// A T-head: its iron outline (o), the pocket in the yoke around it, the gap under it and, with
// a flank gap, the gap's points beside the neck (o 16 and 17); its slit walls (gp).
void SpChainLayer::t_head(int h) const {
  auto o = [&](int i) -> const SpPoint& { return kp(kHeadFirst + kHeadStride * h + i); };
  auto gp = [&](int i) -> const SpPoint& { return kp(kSlitFirst + kSlitStride * h + i); };
  if (flank_gap) {
    L.line(o(0), o(16), nc(65));
    L.line(o(16), o(1), nc(64));
    L.line(o(15), o(17), nc(65));
    L.line(o(17), o(14), nc(64));
  } else {
    L.line(o(0), o(1), nc(64));
    L.line(o(15), o(14), nc(64));
  }
  L.line(o(1), o(2), nc(59));  // shoulders
  L.line(o(14), o(12), nc(59));
  L.line(o(2), o(4), nc(60));  // head flanks
  L.line(o(12), o(10), nc(60));
  L.line(o(4), o(10), nc(63));   // head foot
  L.line(gp(2), gp(0), nc(64));  // slit walls beside the neck
  L.line(gp(3), gp(1), nc(64));
  L.line(gp(0), o(3), nc(68));  // pocket shoulders
  L.line(gp(1), o(13), nc(68));
  L.line(o(3), o(5), nc(60));  // pocket walls
  L.line(o(13), o(11), nc(60));
  L.line(o(5), o(7), nc(62));
  L.line(o(11), o(9), nc(62));
  L.line(o(7), o(6), nc(61));  // pocket bottom
  L.line(o(6), o(8), nc(63));
  L.line(o(8), o(9), nc(61));
  L.line(o(4), o(6), nc(62));  // sides of the gap under the head
  L.line(o(10), o(8), nc(62));
  if (!flank_gap) {
    L.line(gp(2), o(0), nc(61));  // slit tops on the pole foot
    L.line(o(15), gp(3), nc(61));
  }
}

// Along the pole foot (and the yoke surface with a flank gap) from head to head.
void SpChainLayer::t_head_stretches() const {
  const int last = g.heads - 1;
  auto o = [&](int h, int i) -> const SpPoint& { return kp(kHeadFirst + kHeadStride * h + i); };
  auto gp = [&](int h, int i) -> const SpPoint& { return kp(kSlitFirst + kSlitStride * h + i); };
  if (flank_gap) {
    L.line(kp(kCoreFoot), o(0, 0), nc(66));
    L.line(kp(kFlankGapFoot), gp(0, 2), nc(66));
    for (int h = 0; h < last; ++h) {
      L.line(o(h, 15), o(h + 1, 0), nc(69));
      L.line(gp(h, 3), gp(h + 1, 2), nc(67));
    }
    L.line(o(last, 15), kp(kCoreFootM), nc(70));
    L.line(gp(last, 3), kp(kFlankGapFootM), nc(70));
  } else {
    L.line(kp(kCoreFoot), gp(0, 2), nc(66));
    for (int h = 0; h < last; ++h) L.line(gp(h, 3), gp(h + 1, 2), nc(69));
    L.line(gp(last, 3), kp(kCoreFootM), nc(70));
  }
}

// The upper core flank and the winding spaces beside the core.
void SpChainLayer::winding_spaces() const {
  if (hw_differs) {
    L.line(kp(kWindingEndM), kp(kCoreFootM), nc(16));
    L.line(kp(kCoreTopM), kp(kWindingEndM), nc(17));
  } else {
    L.line(kp(kCoreTopM), kp(kCoreFootM), nc(16));
  }
  L.line(kp(kWindingFloor), bw2 ? kp(kWindingUnderShoe) : kp(kShoeEdge), nc(18));
  L.line(kp(kWindingFloor), hw_differs ? kp(kWindingEnd) : kp(kCoreFoot), nc(19));
  L.line(bw2 ? kp(kWindingUnderShoeM) : kp(kShoeEdgeM), kp(kWindingFloorM), nc(20));
  L.line(kp(kWindingFloorM), hw_differs ? kp(kWindingEndM) : kp(kCoreFootM), nc(21));
}

// The rotor yoke, the inter-polar spaces and the air gap over the pitch.
void SpChainLayer::yoke_and_gaps() const {
  L.arc0(kp(kYokeInner), kp(kYokeInnerM), nc(25));
  if (given(v.DELTA) && flank_gap) {
    L.line(kp(kCoreFoot), kp(kFlankGapFoot), nc(26));
    L.line(kp(kCoreFootM), kp(kFlankGapFootM), nc(27));
  } else {
    L.line(kp(kCoreFoot), kp(kYokeOnAxis), nc(26));
    L.line(kp(kCoreFootM), kp(kYokeOnAxisM), nc(27));
  }
  L.arc0(kp(kGapThird), kp(kGapThirdM), nc(28));
  L.arc0(kp(kGapTwoThirds), kp(kGapTwoThirdsM), nc(29));
  L.line(kp(kEdgeLevel), kp(kGapTwoThirds), nc(30));
  L.line(kp(kYokeInner), kp(kYokeOnAxis), nc(31));
  L.line(kp(kYokeOnAxis), kp(kEdgeLevel), nc(32));
  L.line(kp(kGapTwoThirds), kp(kGapThird), nc(33));
  L.arc0(kp(kEdgeLevel), g.E, nc(34));
  L.line(kp(kYokeInnerM), kp(kYokeOnAxisM), nc(35));
  L.line(kp(kYokeOnAxisM), kp(kEdgeLevelM), nc(36));
  L.line(kp(kGapTwoThirdsM), kp(kGapThirdM), nc(37));
  L.arc0(g.Em, kp(kEdgeLevelM), nc(38));
  L.line(kp(kEdgeLevelM), kp(kGapTwoThirdsM), nc(52));
}

// The air gaps along the flanks of a suspended pole foot.
void SpChainLayer::flank_gaps() const {
  L.line(kp(kFlankGapFoot), kp(kYokeOnAxis), nc(53));
  L.line(kp(kFlankGapFootM), kp(kYokeOnAxisM), nc(56));
  if (g.suspension == 0) {
    L.line(kp(kFlankGapNeck), kp(kFootCorner), nc(55));
    L.line(kp(kFlankGapNeckM), kp(kFootCornerM), nc(58));
    L.line(kp(kFlankGapFoot), kp(kFlankGapNeck), nc(54));
    L.line(kp(kFlankGapNeckM), kp(kFlankGapFootM), nc(57));
  }
}

// The shaft sector: its radial sides, the stretches to the centre and its arc.
void SpChainLayer::shaft(const SpRotorCommon& sp) const {
  const SpPoint& p1 = sp.sp_inner_points[0];
  const SpPoint& p2 = sp.sp_inner_points[1];
  const SpPoint& origin = sp.sp_inner_points[2];
  L.line(kp(kYokeInner), p1, n.shaft_radial);
  L.line(p1, origin, n.shaft_centre);
  L.line(kp(kYokeInnerM), p2, n.shaft_radial);
  L.line(p2, origin, n.shaft_centre);
  L.arc0(p1, p2, n.shaft_arc);
}

// A damper slot: its opening, its top end (elliptic, circular or straight), its sides and its
// bottom end.
void SpChainLayer::damper_slot(const SpDamperSlot& s) const {
  const bool open = given(v.BS3);
  auto o = [&](int i) -> const SpPoint& { return s.o[static_cast<std::size_t>(i - 1)]; };
  if (open) {
    L.line(o(1), o(2), nc(39));
    L.line(o(4), o(3), nc(40));
  }
  if (g.top == SpSlotEnd::Ellipse) {
    const float a = static_cast<float>(v.H13), b = static_cast<float>(v.BN3 / 2.0);
    L.ellipse(s.top_centre, a, b, o(5), o(2), s.axis, nc(41));
    L.ellipse(s.top_centre, a, b, o(4), o(8), s.axis, nc(43));
    if (open) L.line(o(2), o(4), nc(42));
  } else if (g.top == SpSlotEnd::Circle) {
    L.arc(o(5), o(2), s.top_centre.x, s.top_centre.y, g.top_radius, nc(41));
    L.arc(o(4), o(8), s.top_centre.x, s.top_centre.y, g.top_radius, nc(43));
    if (open) L.arc(o(2), o(4), s.top_centre.x, s.top_centre.y, g.top_radius, nc(42));
  } else {
    L.line(o(2), o(5), nc(41));
    if (open) L.line(o(2), o(4), nc(42));
    L.line(o(8), o(4), nc(43));
  }
  L.line(o(5), o(6), nc(44));
  L.line(o(7), o(8), nc(46));
  if (g.bottom == SpSlotEnd::Ellipse) {
    // The bottom's semi-axis H33 lies along the slot axis like the top's H13 (its end points
    // 32 and 33 are BN3S / 2 off the axis): the ellipse takes the slot's own axis angle. Turned
    // a quarter turn further it would cross the slot and miss both ends.
    L.ellipse(s.bottom_centre, static_cast<float>(v.H33), static_cast<float>(v.BN3S / 2.0), o(7),
              o(6), s.axis, nc(45));
  } else if (g.bottom == SpSlotEnd::Circle) {
    L.arc(o(7), o(6), s.bottom_centre.x, s.bottom_centre.y, g.bottom_radius, nc(45));
  } else {
    L.line(o(6), o(7), nc(45));
  }
}

// Without a damper cage the layer under the pole face: the lines across it (from the edge
// with rounded or bevelled edges), its sectors along the surface and along its inner line.
void SpChainLayer::pole_face_layer() const {
  auto ly = [&](int i) -> const SpPoint& { return g.layer[static_cast<std::size_t>(i)]; };
  const bool edges = g.edge != SpEdge::Plain;
  for (int i = edges ? 1 : 2; i <= (edges ? 21 : 20); ++i) L.line(ly(i), ly(21 + i), nc(39));
  for (int i = 1; i <= 20; ++i) {
    surface_arc(ly(21 + i), ly(22 + i), nc(40));
    if (g.eccentric)
      L.arc(ly(i), ly(i + 1), cx, 0.0f, g.rho, nc(41));
    else
      L.arc0(ly(i), ly(i + 1), nc(41));
  }
}

void lay_chains(const SpRotorCommon& sp, const SpPitchPoints& g, const SpNodeCounts& n,
                const SpDamperCage& cage, bool shaft) {
  const SpChainLayer c(sp, g, n);
  c.shoe_edges();
  c.shoe_and_core();
  c.foot();
  c.winding_spaces();
  c.yoke_and_gaps();
  if (given(c.v.DELTA) && c.flank_gap) c.flank_gaps();
  if (shaft) c.shaft(sp);
  if (g.damper) {
    for (int j = 0; j < cage.n; ++j) c.damper_slot(cage.slots[static_cast<std::size_t>(j)]);
  } else {
    c.pole_face_layer();
  }
}

}  // namespace sp_chains

SpNodeCounts sp_node_counts(const SpRotorCommon& sp, const SpPitchPoints& g) {
  return sp_chains::node_counts(sp, g);
}
void sp_region_seeds(SpRotorCommon& sp, const SpPitchPoints& g) { sp_chains::region_seeds(sp, g); }
SpDamperCage sp_damper_cage(SpRotorCommon& sp, const SpPitchPoints& g) {
  return sp_chains::damper_cage(sp, g);
}
void sp_lay_chains(const SpRotorCommon& sp, const SpPitchPoints& g, const SpNodeCounts& n,
                   const SpDamperCage& cage, bool shaft) {
  sp_chains::lay_chains(sp, g, n, cage, shaft);
}

}  // namespace quelm::model
