#include "model/templates/stator_6_magn_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "base/numbers.h"
#include "model/geometry/construction_helpers.h"

namespace quelm::model {

namespace stator_6_magn_detail {

constexpr float kS6mTiny = 1e-10f;
constexpr float kS6mDegToRad = kPi / 180.0f;
constexpr int kS6mMaxPoints = 6000;

// The key points of the half pole by number (S6mLayout::p; 0 and 18 unused).
enum S6mKey : std::size_t {
  kFaceAxis = 1,        // P1: the pole face on the centre line
  kFaceEnd = 2,         // P2: the face's end at the angle A2
  kFlankEnd = 3,        // P3: the flank's end, where the pole-end fillet begins
  kFilletEnd = 4,       // P4: the fillet's end on the pole end
  kSideFoot = 5,        // P5: the pole end meets the pole's side (half the width B1)
  kSideTop = 6,         // P6: the pole's side on the arc R4
  kBackStart = 7,       // P7: the housing at the angle A4, where the back begins
  kBackAxis = 8,        // P8: the pole back on the centre line
  kBackStartCopy = 9,   // P9: P7 again, the housing list's start
  kHousingSide = 10,    // P10: the housing in the direction of P6
  kHousingEnd = 11,     // P11: the pole end's line on the housing (the flattening's start)
  kInnerBorder = 12,    // P12: the housing's inner side on the pitch boundary
  kOuterBorder = 13,    // P13: the housing's outer side on the pitch boundary
  kOuterEnd = 14,       // P14: the outer side over P11
  kOuterSide = 15,      // P15: the outer side in the direction of P6
  kOuterBack = 16,      // P16: the outer side at the angle A4
  kOuterAxis = 17,      // P17: the outer side on the centre line
  kAirBorder = 19,      // P19: the outer air boundary on the pitch boundary
  kAirAxis = 20,        // P20: the outer air boundary on the centre line
};

float s6m_len(S6mPoint a, S6mPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }
float s6m_abs(S6mPoint a) { return std::hypot(a.x, a.y); }
// A point r at phi from the y axis.
S6mPoint s6m_at(float r, float phi) { return {r * std::sin(phi), r * std::cos(phi)}; }
// The polar angle of a point, from the y axis towards x.
float s6m_angle(S6mPoint a) { return std::atan2(a.x, a.y); }
S6mPoint s6m_towards(S6mPoint dir, float r) {
  const float l = s6m_abs(dir);
  return l > 0.0f ? S6mPoint{dir.x * r / l, dir.y * r / l} : S6mPoint{0.0f, r};
}

// Points closer than this are one point: far below any node distance, far above the rounding
// error of single-precision coordinates.
float s6m_same(const S6mLayout& l) { return 1e-6f * l.rp; }

// NINT(L / divisor) + 1 of a length above 1e-10 m; 0 (no count) otherwise.
int s6m_nint(float v) { return static_cast<int>(std::lround(v)); }

// The list being built: points that repeat the previous one are left out.
class S6mBuilder {
 public:
  S6mBuilder(int kind, float same) : same_(same) { list_.kind = kind; }
  void add(S6mPoint q) {
    if (!list_.local.empty() && s6m_len(list_.local.back(), q) < same_) return;
    if (static_cast<int>(list_.local.size()) >= kS6mMaxPoints) return;
    list_.local.push_back(q);
  }
  // Straight: the n - 2 inner points from a to b, then b.
  void line(S6mPoint a, S6mPoint b, int n, bool inner) {
    if (inner)
      for (int i = 1; i < n - 1; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        add({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
      }
    add(b);
  }
  // Polar: angle and radius in n - 1 equal steps from a to b, then b.
  void polar(S6mPoint a, S6mPoint b, int n, bool inner) {
    if (inner) {
      const float ra = s6m_abs(a), rb = s6m_abs(b), fa = s6m_angle(a), fb = s6m_angle(b);
      for (int i = 1; i < n - 1; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        add(s6m_at(ra + (rb - ra) * t, fa + (fb - fa) * t));
      }
    }
    add(b);
  }
  // Arc about c from a to b (the shorter way) at equal angles, then b.
  void arc(S6mPoint c, S6mPoint a, S6mPoint b, int n, bool inner) {
    if (inner) {
      const float r = s6m_len(c, a);
      const float fa = std::atan2(a.y - c.y, a.x - c.x);
      float fb = std::atan2(b.y - c.y, b.x - c.x);
      if (fb - fa > kPi) fb -= kTwoPi;
      if (fa - fb > kPi) fb += kTwoPi;
      for (int i = 1; i < n - 1; ++i) {
        const float f = fa + (fb - fa) * static_cast<float>(i) / static_cast<float>(n - 1);
        add({c.x + r * std::cos(f), c.y + r * std::sin(f)});
      }
    }
    add(b);
  }
  std::size_t size() const { return list_.local.size(); }
  S6mList take() { return std::move(list_); }

 private:
  float same_;
  S6mList list_;
};

// The points of the R4 arc from P6 to P7: rays from the origin at equal polar-angle steps meet
// the R4 circle (its outer crossing); a ray that misses the circle takes the chord point.
std::vector<S6mPoint> s6m_r4_inner(const S6mLayout& l, int n) {
  std::vector<S6mPoint> out;
  const S6mPoint p6 = l.p[kSideTop], p7 = l.p[kBackStart];
  const float r4p = std::min(l.r4, l.rp);
  const S6mPoint k4 = s6m_at(l.rp - r4p, l.a4);
  const float f6 = s6m_angle(p6), f7 = s6m_angle(p7);
  for (int i = 1; i < n - 1; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    const S6mPoint u = s6m_at(1.0f, f6 + (f7 - f6) * t);
    const float b = u.x * k4.x + u.y * k4.y;
    const float disc = b * b - (k4.x * k4.x + k4.y * k4.y) + r4p * r4p;
    if (disc >= 0.0f) {
      const float s = b + std::sqrt(disc);
      out.push_back({u.x * s, u.y * s});
    } else {
      out.push_back({p6.x + (p7.x - p6.x) * t, p6.y + (p7.y - p6.y) * t});
    }
  }
  // A circle R4 smaller than the housing touches it at P7: the air between them ends there in
  // a point, and its last element is as thin as the last interval is short. The interval at P7
  // is taken twice as long.
  if (r4p < l.rp && out.size() >= 2) out.pop_back();
  return out;
}

// The points of the back arc from P7 to P8 on the circle through both whose centre lies on the
// y axis, at equal angles about that centre.
std::vector<S6mPoint> s6m_back_inner(const S6mLayout& l, int n) {
  std::vector<S6mPoint> out;
  const S6mPoint p7 = l.p[kBackStart], p8 = l.p[kBackAxis];
  const float dy = p7.y - p8.y;
  const bool straight = std::abs(dy) < 1e-9f;
  const float cy = straight ? 0.0f : (p7.x * p7.x + p7.y * p7.y - p8.y * p8.y) / (2.0f * dy);
  const float rr = std::abs(p8.y - cy);
  const float f7 = std::atan2(p7.y - cy, p7.x), f8 = std::atan2(p8.y - cy, 0.0f);
  for (int i = 1; i < n - 1; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    if (straight) {
      out.push_back({p7.x + (p8.x - p7.x) * t, p7.y + (p8.y - p7.y) * t});
    } else {
      const float f = f7 + (f8 - f7) * t;
      out.push_back({rr * std::cos(f), cy + rr * std::sin(f)});
    }
  }
  return out;
}

// The outer air boundary lies at 2.5 times the housing radius.
constexpr float kS6mOuterAir = 2.5f;
// A pole end is inside the angle A4 when it lies this far (rad) short of it: less is the
// rounding of the points laid at A4.
constexpr float kS6mAngleSlack = 1e-4f;
// A housing more than 0.15 % beyond the pole back leaves a gap between them, meshed of its own.
constexpr float kS6mGapLeast = 1.0015f;

// A refusal: its message, and nothing is built.
bool s6m_refuse(S6mLayout& l, std::string_view m) {
  l.messages.push_back(m);
  l.refused = true;
  return false;
}

// Millimetres in metres.
constexpr float kS6mMm = 0.001f;

// The parameters in metres and radians, the pole counts.
void s6m_read(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar, S6mLayout& l) {
  l.r1 = kS6mMm * par[0];
  l.e1 = kS6mMm * par[1];
  l.a2 = par[2] * kS6mDegToRad;
  l.r2 = kS6mMm * par[3];
  l.r3 = kS6mMm * par[4];
  l.a3 = par[5] * kS6mDegToRad;
  l.b1 = kS6mMm * par[6];
  l.h1 = kS6mMm * par[7];
  l.h2 = kS6mMm * par[8];
  l.rp = kS6mMm * par[9];
  l.a4 = par[10] * kS6mDegToRad;
  l.r4 = kS6mMm * par[11];
  l.d = kS6mMm * par[12];
  l.b2 = kS6mMm * par[13];
  l.g = std::abs(par[14]) * kS6mMm;
  l.rho = gpar[2] * kPi / 180.0f;
  l.total = ipar[0];
  l.generated = ipar[1];
}

// The checks of the dimensions before any point is laid: false on a refusal. A flattening
// narrower than the pole is widened to it; a missing flank radius is R1.
bool s6m_checks(S6mLayout& l) {
  if (l.r1 < kS6mTiny || l.rp < kS6mTiny || l.total <= 0 || l.generated <= 0)
    return s6m_refuse(l, kS6mNoPart);
  if (l.generated > l.total) return s6m_refuse(l, kS6mTooManyPoles);
  l.pitch = kTwoPi / static_cast<float>(l.total);
  if (l.r1 - l.e1 > l.rp) return s6m_refuse(l, kS6mR1AboveRp);
  if (l.b2 > 0.0f && l.b1 > l.b2) {
    l.messages.push_back(kS6mB2BelowB1);
    l.messages.push_back(kS6mB2Adjusted);
    l.b2 = l.b1;
  }
  if (l.r1 + l.h2 - l.e1 > l.rp) l.messages.push_back(kS6mH2AboveRp);
  if (l.r2 < kS6mTiny) l.r2 = l.r1;
  l.flattened = l.b2 > 0.0f && l.b2 < 2.0f * l.rp;
  return true;
}

// The face from P1 to its end P2 at the angle A2, and the corner `c` where the flank (on the
// circle R2, at least through P2) reaches the height R1 + H2 - H1. `corner_on_face`: the
// corner lies on the face itself. False on a refusal.
bool s6m_face_and_corner(S6mLayout& l, S6mPoint& c, bool& corner_on_face) {
  auto& p = l.p;
  const float h = l.r1 + l.h2 - l.h1;
  p[kFaceAxis] = {0.0f, l.r1 - l.e1};
  if (l.a2 < kS6mTiny) {
    p[kFaceEnd] = p[kFaceAxis];
  } else {
    const float t = std::tan(l.a2), q = 1.0f + t * t;
    const float disc = l.e1 * l.e1 - (l.e1 * l.e1 - l.r1 * l.r1) * q;
    if (disc < 0.0f || std::abs(l.a2) >= kHalfPi) return s6m_refuse(l, kS6mNoFace);
    const float y2 = (std::sqrt(disc) - l.e1) / q;
    p[kFaceEnd] = {t * y2, y2};
  }
  const float rho_c = std::max(s6m_abs(p[kFaceEnd]), l.r2);
  if (h >= rho_c) return s6m_refuse(l, kS6mNoFlank);
  c = {std::sqrt(rho_c * rho_c - h * h), h};
  // A corner inward of the face end and not outside the face circle would turn the flank back
  // over the face (with E1 0 and R2 up to R1 it lies on the face itself): the face then runs up
  // to the corner height and the pole has no flank and no rounding there.
  const float same = s6m_same(l);
  corner_on_face = false;
  if (c.x < p[kFaceEnd].x + same && std::hypot(c.x, c.y + l.e1) <= l.r1 + same) {
    const float above = h + l.e1;
    if (std::abs(above) >= l.r1) return s6m_refuse(l, kS6mNoFlank);
    c = {std::sqrt(l.r1 * l.r1 - above * above), h};
    p[kFaceEnd] = c;
    corner_on_face = true;
  }
  return true;
}

// P3..P20 from the corner: the pole end, its side up to the arc R4, the back, the housing
// (circular, or flat between the poles) with its outer side, and the outer air boundary.
void s6m_outline_points(S6mLayout& l, S6mPoint c) {
  auto& p = l.p;
  const float half_b1 = 0.5f * l.b1;
  const float h = l.r1 + l.h2 - l.h1;
  p[kFlankEnd] = p[kFilletEnd] = c;
  p[kSideFoot] = {half_b1, h + (half_b1 - c.x) * std::tan(l.a3)};
  const float r4p = std::min(l.r4, l.rp);
  const S6mPoint k4 = s6m_at(l.rp - r4p, l.a4);
  const float e = half_b1 - k4.x;
  p[kSideTop] = {half_b1, r4p > e ? std::sqrt(r4p * r4p - e * e) + k4.y : p[kSideFoot].y};
  p[kBackStart] = s6m_at(l.rp, l.a4);
  p[kBackAxis] = {0.0f, l.r1 - l.e1 + l.h2};
  p[kBackStartCopy] = p[kBackStart];
  p[kHousingSide] = s6m_towards(p[kSideTop], l.rp);
  const float half_pitch = 0.5f * l.pitch;
  const float w = 0.5f * l.b2;
  if (l.flattened) {
    p[kHousingEnd] = s6m_at(l.rp, half_pitch - std::acos(w / l.rp));
    p[kInnerBorder] = s6m_at(w, half_pitch);
    p[kOuterBorder] = s6m_at(w + l.d, half_pitch);
    const float ro = l.rp + l.d;
    p[kOuterEnd] = {p[kOuterBorder].x,
                    std::sqrt(std::max(0.0f, ro * ro - p[kOuterBorder].x * p[kOuterBorder].x))};
  } else {
    p[kHousingEnd] = s6m_towards(p[kSideFoot], l.rp);
    p[kInnerBorder] = s6m_at(l.rp, half_pitch);
    p[kOuterBorder] = s6m_at(l.rp + l.d, half_pitch);
    p[kOuterEnd] = s6m_towards(p[kSideFoot], l.rp + l.d);
  }
  p[kOuterSide] = s6m_towards(p[kSideTop], l.rp + l.d);
  p[kOuterBack] = s6m_at(l.rp + l.d, l.a4);
  p[kOuterAxis] = {0.0f, l.rp + l.d};
  p[kAirBorder] = s6m_at(kS6mOuterAir * l.rp, half_pitch);
  p[kAirAxis] = {0.0f, kS6mOuterAir * l.rp};
}

// The pole end's corner rounded with R3 between P3 and P4 (with the nodes laid); only a
// convex corner is rounded, none on the face.
void s6m_round_pole_end(S6mLayout& l, S6mPoint c, bool corner_on_face, bool with_nodes) {
  auto& p = l.p;
  l.fillet_centre = c;
  // Only a convex corner is rounded (the fillet lies inside the pole); a flank that leans back
  // inwards meets the pole end in a sharp inner corner.
  const bool convex = (c.x - p[kFaceEnd].x) * (p[kSideFoot].y - c.y) -
                          (c.y - p[kFaceEnd].y) * (p[kSideFoot].x - c.x) >
                      0.0f;
  if (corner_on_face || !convex) l.r3 = 0.0f;
  if (with_nodes && !corner_on_face && convex) {
    S6mPoint t1, t2, f;
    if (round_corner(p[kFaceEnd].x, p[kFaceEnd].y, c.x, c.y, p[kSideFoot].x, p[kSideFoot].y,
                     l.r3, t1.x, t1.y, t2.x, t2.y, f.x, f.y) == 0) {
      p[kFlankEnd] = t1;
      p[kFilletEnd] = t2;
      l.fillet_centre = f;
    }
  }
}

// The narrow-pole rules: a corner beyond the pole's half width moves to the face's edge there;
// a flattening that reaches over the pole's side ends at it. False on a refusal of a pole end
// that would cross the outline.
bool s6m_narrow_pole(S6mLayout& l) {
  auto& p = l.p;
  const float half_b1 = 0.5f * l.b1;
  const float same = s6m_same(l);
  if (p[kFlankEnd].x > half_b1) {
    // The face runs up to the pole width only when the face circle reaches it.
    if (half_b1 > l.r1) return s6m_refuse(l, kS6mPoleTooWide);
    l.r3 = 0.0f;
    const S6mPoint edge{half_b1, std::sqrt(l.r1 * l.r1 - half_b1 * half_b1) - l.e1};
    p[kFlankEnd] = p[kFilletEnd] = edge;
    l.fillet_centre = edge;
    if (half_b1 > p[kFaceEnd].x - same) p[kFaceEnd] = edge;
    if (p[kSideFoot].y < edge.y + same) p[kSideFoot].y = edge.y;
  }
  if (p[kFilletEnd].x > p[kSideFoot].x) p[kFilletEnd] = p[kSideFoot];
  if (l.flattened && p[kHousingSide].y <= p[kHousingEnd].y) {
    p[kHousingSide] = p[kHousingEnd];
    p[kOuterSide] = p[kOuterEnd];
  }
  // A flank that ends above the housing arc R4 while the arc rises above the flank line: the
  // arc from P6 to P7 would cross the flank and the outline itself.
  const float r4p = std::min(l.r4, l.rp);
  const float e = half_b1 - s6m_at(l.rp - r4p, l.a4).x;
  if (r4p > e && p[kSideFoot].y > p[kSideTop].y + same &&
      p[kSideFoot].x > p[kFilletEnd].x + same) {
    const float flank_at_p7 =
        p[kFilletEnd].y + (p[kBackStart].x - p[kFilletEnd].x) *
                              (p[kSideFoot].y - p[kFilletEnd].y) /
                              (p[kSideFoot].x - p[kFilletEnd].x);
    if (p[kBackStart].y > flank_at_p7) return s6m_refuse(l, kS6mPoleEndAboveR4);
  }
  // A pole end nearer the centre line than the angle A4, where the back meets the housing: the
  // arc R4 then runs from the pole end outwards to P7 and the back arc returns from there, so
  // either the two arcs cross or the pole end crosses the back arc; and the housing, laid from
  // A4 to the pole end and on, would lie twice over the same arc with open ends. No value of the
  // other dimensions makes that outline one region.
  if (s6m_len(p[kSideTop], p[kBackStart]) >= same &&
      s6m_angle(p[kSideTop]) < l.a4 - kS6mAngleSlack)
    return s6m_refuse(l, kS6mPoleEndInsideA4);
  return true;
}

// Key points that meet are one point, not two a rounding error apart.
void s6m_merge_points(S6mLayout& l) {
  auto& p = l.p;
  const float same = s6m_same(l);
  for (const auto& [a, b] :
       {std::pair{kFaceAxis, kFaceEnd}, std::pair{kFaceEnd, kFlankEnd},
        std::pair{kFlankEnd, kFilletEnd}, std::pair{kFilletEnd, kSideFoot},
        std::pair{kSideFoot, kSideTop}, std::pair{kSideTop, kBackStart},
        std::pair{kHousingSide, kHousingEnd}, std::pair{kOuterEnd, kOuterSide},
        std::pair{kOuterSide, kOuterBack}})
    if (s6m_len(p[a], p[b]) < same) p[b] = p[a];
  p[kBackStartCopy] = p[kBackStart];
}

}  // namespace stator_6_magn_detail

S6mLayout stator_6_magn_geometry(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar,
                                 bool with_nodes) {
  using namespace stator_6_magn_detail;
  S6mLayout l;
  s6m_read(par, gpar, ipar, l);
  if (!s6m_checks(l)) return l;
  S6mPoint c;
  bool corner_on_face = false;
  if (!s6m_face_and_corner(l, c, corner_on_face)) return l;
  s6m_outline_points(l, c);
  s6m_round_pole_end(l, c, corner_on_face, with_nodes);
  if (!s6m_narrow_pole(l)) return l;
  s6m_merge_points(l);
  l.gap = l.rp > kS6mGapLeast * (l.r1 - l.e1 + l.h2);
  return l;
}

namespace stator_6_magn_detail {

// The node distances of the high density are 0.65 of the low one's.
constexpr float kS6mHighDensity = 0.65f;
// With an air gap the face's node distance follows the air-gap step: 4 pi / 360 (two degrees)
// times the density factor, made finer where its arc on the face exceeds 0.7 of the air gap
// (0.6 or 0.8 of the gap then). A pitch takes its steps in groups of four, at most 2000 steps
// (more become 1998).
constexpr float kS6mStepTurn = 4.0f;
constexpr float kS6mStepGapShare = 0.7f;
constexpr float kS6mStepHigh = 0.6f;
constexpr float kS6mStepLow = 0.8f;
constexpr int kS6mStepGroup = 4;
constexpr float kS6mStepGroupShare = 0.25f;  // 1 / kS6mStepGroup
constexpr int kS6mStepsMost = 2000;
constexpr int kS6mStepsCut = 1998;
// The pole contour at twice the arc of an air-gap step on the face.
constexpr float kS6mFaceSpacing = 2.0f;
// Without an air gap the node distance (mm) follows the face radius (mm), and the pole contour
// is laid at four times it.
struct S6mDistRow {
  float below_mm, dist_mm;
};
constexpr S6mDistRow kS6mDistByRadius[] = {{30.0f, 0.4f}, {100.0f, 0.6f}, {300.0f, 1.0f},
                                           {500.0f, 2.0f}};
constexpr float kS6mDistBeyond = 4.0f;
constexpr float kS6mContourFactor = 4.0f;
constexpr float kS6mMmPerM = 1000.0f;
// The housing and the air: 180 steps round the circle (at least one a pole), the node distance
// twice the arc of a step on R1.
constexpr int kS6mStepsRound = 180;
constexpr float kS6mCoarseFactor = 2.0f;
// The pole end and its side at 1.2 times the contour's distance; the outer air at 3.5 times
// the housing's.
constexpr float kS6mEndSpacing = 1.2f;
constexpr float kS6mOuterSpacing = 3.5f;
// A straight piece shorter than half the housing's distance gets no inner nodes.
constexpr float kS6mInnerLeast = 0.5f;
// P6 on the housing circle within 0.1 % of its radius: the arc R4 is no piece of its own.
constexpr float kS6mOnHousing = 0.001f;
// The outer air's first intervals: half the housing thickness when the outer side has no inner
// node, else its interval; the second point at three of them.
constexpr float kS6mOuterFirst = 0.5f;
constexpr float kS6mOuterSecond = 3.0f;

float s6m_dist_mm(float r_mm) {
  for (const S6mDistRow& row : kS6mDistByRadius)
    if (r_mm < row.below_mm) return row.dist_mm;
  return kS6mDistBeyond;
}

// The node distances: `fine` on the pole contour, `coarse` on the housing and in the air, and
// the air-gap node distance.
void s6m_node_distances(S6mLayout& l, bool high) {
  const float f = high ? kS6mHighDensity : 1.0f;
  const float r0 = l.r1 - l.e1;
  if (l.g > 0.0f) {
    float s = kS6mStepTurn * f * kPi / 360.0f;
    if (r0 * s > kS6mStepGapShare * l.g) s = (high ? kS6mStepHigh : kS6mStepLow) * l.g / r0;
    int m = kS6mStepGroup * s6m_nint(kS6mStepGroupShare * l.pitch / s);
    if (m > kS6mStepsMost) m = kS6mStepsCut;
    // A pitch narrower than the step still gets its four steps.
    m = std::max(m, kS6mStepGroup);
    l.airgap_node_dist = l.pitch / static_cast<float>(m);
    l.fine = kS6mFaceSpacing * r0 * l.pitch / static_cast<float>(m);
  } else {
    const float e = s6m_dist_mm(kS6mMmPerM * r0);
    l.airgap_node_dist = e;
    l.fine = kS6mContourFactor * f * e / kS6mMmPerM;
  }
  // More than 180 poles: one step a pole.
  const int per_pole = std::max(1, kS6mStepsRound / l.total);
  l.coarse = kS6mCoarseFactor * f * l.r1 * l.pitch / static_cast<float>(per_pole);
}

// The angle the fillet turns from P3 to P4 about its centre.
float s6m_fillet_angle(const S6mLayout& l) {
  const S6mPoint fc = l.fillet_centre;
  float f3 = std::atan2(l.p[kFlankEnd].y - fc.y, l.p[kFlankEnd].x - fc.x);
  float f4 = std::atan2(l.p[kFilletEnd].y - fc.y, l.p[kFilletEnd].x - fc.x);
  if (f3 < 0.0f) f3 += kTwoPi;
  if (f4 < 0.0f) f4 += kTwoPi;
  float angle = std::abs(f3 - f4);
  if (angle > kPi) angle = kTwoPi - angle;
  return angle;
}

// NINT(len / div) turned into a count by `rule`; 0 (no count) for a length up to 1e-10 m.
template <class Rule>
int s6m_count(float len, float div, Rule rule) {
  if (!(len > kS6mTiny)) return 0;
  return rule(s6m_nint(len / div));
}

// The node counts of the pieces of the half pole.
void s6m_counts(S6mLayout& l) {
  const float d = l.fine, a = l.coarse, r0 = l.r1 - l.e1;
  const auto& p = l.p;
  auto at_least_2 = [](int k) { return std::max(k + 1, 2); };
  auto zero_to_3 = [](int k) { return k == 0 ? 3 : k + 1; };
  l.face = s6m_count(r0 * l.a2, d, at_least_2);
  l.flank = s6m_count(s6m_len(p[kFaceEnd], p[kFlankEnd]), d, [](int k) {
    const int n = std::max(k + 1, 2);
    return n == 2 ? 4 : n;
  });
  l.fillet = s6m_count(l.r3 * s6m_fillet_angle(l), d, [](int k) {
    const int n = std::max(k + 1, 2);
    return n == 2 ? 3 : n;
  });
  const float d12 = kS6mEndSpacing * d;
  auto raised = [](int k) {
    const int n = std::max(k + 1, 2);
    return n < 3 ? n + 2 : n;
  };
  l.n45 = s6m_count(s6m_len(p[kFilletEnd], p[kSideFoot]), d12, at_least_2);
  l.n56 = s6m_count(s6m_len(p[kSideFoot], p[kSideTop]), d12, raised);
  l.n67 = s6m_count(s6m_len(p[kSideTop], p[kBackStart]), d12, raised);
  l.n78 = s6m_count(l.a4 * l.rp, a, zero_to_3);
  l.n511 = s6m_count(s6m_len(p[kSideFoot], p[kHousingEnd]), d12,
                     [](int k) { return k == 0 ? 2 : k + 1; });
  l.n1112 = s6m_count(s6m_len(p[kHousingEnd], p[kInnerBorder]), a, [](int k) {
    const int n = k == 0 ? 3 : k + 1;
    return n <= 3 ? n + 2 : n;
  });
  l.n1213 = s6m_count(s6m_len(p[kInnerBorder], p[kOuterBorder]), a, zero_to_3);
  l.n1319 = s6m_count(s6m_len(p[kOuterBorder], p[kAirBorder]), kS6mOuterSpacing * a, zero_to_3);
}

// Whether a piece gets its inner nodes: a curve of more than two nodes; a straight piece too,
// when it is longer than half the housing's distance.
bool s6m_curved(int n) { return n > 2; }
bool s6m_straight(const S6mLayout& l, int n, float len) {
  return n > 2 && len > kS6mInnerLeast * l.coarse;
}

// The inner nodes of the arc R4 and of the back arc, shared with the housing's lists.
struct S6mArcNodes {
  std::vector<S6mPoint> r4, back;
};

// 1: the pole contour from P1 to P8.
S6mList s6m_contour_list(const S6mLayout& l, const S6mArcNodes& arcs) {
  const auto& p = l.p;
  S6mBuilder b(1, s6m_same(l));
  b.add(p[kFaceAxis]);
  b.arc({0.0f, -l.e1}, p[kFaceAxis], p[kFaceEnd], l.face, s6m_curved(l.face));
  // The flank is the straight piece the pole-end fillet is tangent to.
  b.line(p[kFaceEnd], p[kFlankEnd], l.flank,
         s6m_straight(l, l.flank, s6m_len(p[kFaceEnd], p[kFlankEnd])));
  b.arc(l.fillet_centre, p[kFlankEnd], p[kFilletEnd], l.fillet,
        s6m_curved(l.fillet) && l.r3 > 0.0f);
  b.line(p[kFilletEnd], p[kSideFoot], l.n45,
         s6m_straight(l, l.n45, s6m_len(p[kFilletEnd], p[kSideFoot])));
  b.line(p[kSideFoot], p[kSideTop], l.n56,
         s6m_straight(l, l.n56, s6m_len(p[kSideFoot], p[kSideTop])));
  for (const S6mPoint q : arcs.r4) b.add(q);
  b.add(p[kBackStart]);
  for (const S6mPoint q : arcs.back) b.add(q);
  b.add(p[kBackAxis]);
  return b.take();
}

// 2: the pole end to the housing.
S6mList s6m_end_list(const S6mLayout& l) {
  const auto& p = l.p;
  S6mBuilder b(2, s6m_same(l));
  b.add(p[kSideFoot]);
  b.line(p[kSideFoot], p[kHousingEnd], l.n511,
         s6m_straight(l, l.n511, s6m_len(p[kSideFoot], p[kHousingEnd])));
  return b.take();
}

// 3: the housing above the pole back, over the back arc's nodes.
S6mList s6m_gap_list(const S6mLayout& l, const S6mArcNodes& arcs) {
  S6mBuilder b(3, s6m_same(l));
  b.add({0.0f, l.rp});
  for (auto it = arcs.back.rbegin(); it != arcs.back.rend(); ++it)
    b.add(s6m_at(l.rp, s6m_angle(*it)));
  b.add(l.p[kBackStart]);
  return b.take();
}

// 4: the housing, from the back's start over the arc R4 round the pitch boundary and back
// along its outer side. `outer_steps`: its intervals from P13 to P17; `outer_step`: the
// interval of the outer side from P13 (when it has inner nodes).
S6mList s6m_housing_list(const S6mLayout& l, const S6mArcNodes& arcs, int& outer_steps,
                         float& outer_step) {
  const auto& p = l.p;
  S6mBuilder b(4, s6m_same(l));
  S6mPoint p10 = p[kHousingSide];
  if (std::abs(s6m_abs(p[kSideTop]) - l.rp) > kS6mOnHousing * l.rp) {
    b.add(p[kBackStartCopy]);
    for (auto it = arcs.r4.rbegin(); it != arcs.r4.rend(); ++it)
      b.add(s6m_at(l.rp, s6m_angle(*it)));
    b.add(p10);
  } else {
    p10 = p[kSideTop];
    b.add(p10);
  }
  auto piece = [&](S6mPoint from, S6mPoint to, int n, bool polar) {
    const bool inner = n - 1 > 1 && s6m_len(from, to) > kS6mInnerLeast * l.coarse;
    if (polar) {
      b.polar(from, to, n, inner);
    } else {
      b.line(from, to, n, inner);
    }
    return inner;
  };
  const bool flat = l.flattened;
  piece(p10, p[kHousingEnd], l.n56, true);
  piece(p[kHousingEnd], p[kInnerBorder], l.n1112, !flat);
  piece(p[kInnerBorder], p[kOuterBorder], l.n1213, true);
  const std::size_t at13 = b.size();
  if (piece(p[kOuterBorder], p[kOuterEnd], l.n1112, !flat))
    outer_step = s6m_len(p[kOuterBorder], p[kOuterEnd]) / static_cast<float>(l.n1112 - 1);
  piece(p[kOuterEnd], p[kOuterSide], l.n56, true);
  piece(p[kOuterSide], p[kOuterBack], l.n67, true);
  piece(p[kOuterBack], p[kOuterAxis], l.n78, true);
  outer_steps = static_cast<int>(b.size() - at13);
  return b.take();
}

// 5: the outer air boundary, from the housing's outer corner out along the pitch boundary
// (finest at the housing) and round at 2.5 RP with as many steps as the housing's outer side.
S6mList s6m_outer_air_list(const S6mLayout& l, int outer_steps, float outer_step) {
  const auto& p = l.p;
  const float same = s6m_same(l);
  S6mBuilder b(5, same);
  b.add(p[kOuterBorder]);
  const float reach = s6m_len(p[kOuterBorder], p[kAirBorder]);
  S6mPoint last = p[kOuterBorder];
  for (const float dist : {outer_step, kS6mOuterSecond * outer_step}) {
    if (dist >= reach) break;  // no point beyond the outer boundary
    const float t = dist / reach;
    last = {p[kOuterBorder].x + (p[kAirBorder].x - p[kOuterBorder].x) * t,
            p[kOuterBorder].y + (p[kAirBorder].y - p[kOuterBorder].y) * t};
    b.add(last);
  }
  if (l.n1319 > 1 && s6m_len(last, p[kAirBorder]) > same) {
    b.line(last, p[kAirBorder], l.n1319 + 1, true);
  } else {
    b.add(p[kAirBorder]);
  }
  b.polar(p[kAirBorder], p[kAirAxis], outer_steps + 1,
          outer_steps > 1 && s6m_len(p[kAirBorder], p[kAirAxis]) > kS6mInnerLeast * l.coarse);
  return b.take();
}

// The lists of one half pole, in the order they are stored.
std::vector<S6mList> s6m_half_pole(const S6mLayout& l) {
  const auto& p = l.p;
  S6mArcNodes arcs;
  if (s6m_straight(l, l.n67, s6m_len(p[kSideTop], p[kBackStart])))
    arcs.r4 = s6m_r4_inner(l, l.n67);
  if (s6m_straight(l, l.n78, l.a4 * l.rp)) arcs.back = s6m_back_inner(l, l.n78);
  std::vector<S6mList> half;
  half.push_back(s6m_contour_list(l, arcs));
  half.push_back(s6m_end_list(l));
  if (l.gap) half.push_back(s6m_gap_list(l, arcs));
  int outer_steps = 0;
  float outer_step = kS6mOuterFirst * l.d;
  half.push_back(s6m_housing_list(l, arcs, outer_steps, outer_step));
  half.push_back(s6m_outer_air_list(l, outer_steps, outer_step));
  return half;
}

// Every pole: the half pole's lists as polar pairs in the model frame.
void s6m_every_pole(S6mLayout& l, const std::vector<S6mList>& half) {
  for (int k = 0; k < l.generated; ++k) {
    const float turn = -kHalfPi + l.rho + 0.5f * l.pitch + static_cast<float>(k) * l.pitch;
    for (const S6mList& h : half) {
      S6mList out = h;
      for (const S6mPoint q : h.local) {
        out.r.push_back(s6m_abs(q));
        out.phi.push_back(std::atan2(q.y, q.x) + turn);
      }
      l.lists.push_back(std::move(out));
    }
  }
}

}  // namespace stator_6_magn_detail

S6mLayout stator_6_magn_layout(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar,
                               bool with_nodes, int density) {
  using namespace stator_6_magn_detail;
  S6mLayout l = stator_6_magn_geometry(par, gpar, ipar, with_nodes);
  if (l.refused) return l;
  s6m_node_distances(l, density == 1);
  s6m_counts(l);
  s6m_every_pole(l, s6m_half_pole(l));
  return l;
}

}  // namespace quelm::model
