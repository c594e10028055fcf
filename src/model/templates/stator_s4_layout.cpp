#include "model/templates/stator_s4_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/numbers.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/geometry/construction_helpers.h"
#include "model/templates/slot_contour_layout.h"
#include "model/templates/template_airgap.h"

namespace quelm::model {

namespace stator_s4_detail {

constexpr float kS4Tiny = 1e-6f;

// The key points of the half pitch by number (S4Points::p). The contour runs through them in
// this order; several numbers stand for the same point so that each segment names its own ends.
enum S4Key : std::size_t {
  kS4BoreAxis = 1,        // P1: the bore on the slot axis
  kS4OpeningBore = 2,     // P2: the opening's side on the bore
  kS4BoreTooth = 3,       // P3: the bore on the tooth middle
  kS4ToothTop = 4,        // P4: the tooth middle at the top of the winding area (depth H4)
  kS4WedgeSide = 5,       // P5: the width B1 at the depth H3, the wedge's side
  kS4OpeningStep = 6,     // P6: the width B1 at the depth H2
  kS4OpeningFoot = 7,     // P7: the opening's side at the depth H1
  kS4OpeningAxis = 8,     // P8: the slot axis at the depth H1
  kS4BoreAxisCopy = 9,    // P9: P1 again
  kS4ToothTopCopy = 10,   // P10: P4 again
  kS4WedgeCorner = 11,    // P11: the width B1 at the depth H4 (P12 when B2 is wider)
  kS4FlankTop = 12,       // P12: the flank's top, the width B2 at the depth H4
  kS4WindingAxis = 13,    // P13: the slot axis at the top of the winding area
  kS4ToothTopCopy2 = 14,  // P14: P4 again
  kS4ToothEnd = 15,       // P15: the tooth middle at the radius of the flank's end
  kS4YokeTooth = 16,      // P16: the yoke circle on the tooth middle
  kS4YokeAxis = 17,       // P17: the yoke circle on the slot axis
  kS4ToothEndCopy = 18,   // P18: P15 again
  kS4FlankEndCopy = 19,   // P19: P22 again
  kS4BottomAxis = 20,     // P20: the slot bottom on the slot axis
  kS4BottomCorner = 21,   // P21: the flat bottom's end, where the corner arc begins
  kS4FlankEnd = 22,       // P22: the flank's end, tangent to the corner arc
  kS4LayerFlank = 23,     // P23: P12 again; with two layers the layer boundary on the flank
  kS4ContourEnd = 24,     // P24: the contour's end (P12 with two layers)
};

// The contour segments by the number of their first point: segment i runs from P(i) to
// P(i + 1), and its node count is N(i) (S4Layout::n).
enum S4Seg : int {
  kS4BoreOpeningSeg = 1,  // P1-P2: the bore across the half opening
  kS4BoreToothSeg = 2,    // P2-P3: the bore over the half tooth
  kS4ToothTipSeg = 3,     // P3-P4: the tooth middle from the bore to the depth H4
  kS4WedgeSideSeg = 5,    // P5-P6: the side of width B1 from H3 to H2
  kS4OpeningStepSeg = 6,  // P6-P7: from the width B1 to the opening's foot
  kS4ToothTopSeg = 10,    // P10-P11: across the tooth at the depth H4 to the wedge's corner
  kS4WedgeTopSeg = 11,    // P11-P12: from the wedge's corner to the flank's top
  kS4WindingTopSeg = 12,  // P12-P13: the top of the winding area
  kS4FlankSeg = 14,       // P14-P15: the tooth middle beside the flank (the flank's count)
  kS4YokeArcSeg = 16,     // P16-P17: the yoke arc
  kS4ToothEndSeg = 18,    // P18-P19: across the tooth at the flank's end
  kS4BottomSeg = 20,      // P20-P21: the flat slot bottom
  kS4CornerSeg = 21,      // P21-P22: the corner arc
  kS4LayerFlankSeg = 22,  // P22-P23: the lower layer's flank
};

// Millimetres in metres, and a diameter in millimetres as a radius in metres.
constexpr float kS4Mm = 0.001f;
constexpr float kS4MmRadius = 0.0005f;
// A layer setting up to 0.01 under a whole number counts as that number.
constexpr float kS4LayerRounding = 0.01f;
// A relative node distance up to 0.2 is the standard one, up to 0.5 half of it (with its square
// root in single precision).
constexpr float kS4NodeDistStandard = 0.2f;
constexpr float kS4NodeDistHalf = 0.5f;
constexpr float kS4NodeDistHalfRoot = 0.70710677f;
// A lining thinner than H/50 or SW/25 is dropped (too thin to mesh beside the slot); one
// thicker than SW/10 is cut to SW/10.
constexpr float kS4LiningDepthParts = 50.0f;
constexpr float kS4LiningWidthParts = 25.0f;
constexpr float kS4LiningWidthMost = 10.0f;
// Without opening depths the opening is a twentieth of the slot deep.
constexpr float kS4OpeningDepthShare = 0.05f;
// A corner radius under B3/15 is no corner (the flat bottom takes its width); one with 0.24 R1
// above B3 takes the flat bottom into the corner.
constexpr float kS4CornerSmallParts = 15.0f;
constexpr float kS4CornerLargeShare = 0.24f;
// The slot bottom's size g: 4.3 w0 f^0.8 at coarser distances, else 4.8 w0 / sqrt(f), or 2.6
// times the air-gap elements' reference height when one is set.
constexpr float kS4BottomCoarse = 4.3f;
constexpr float kS4BottomCoarsePower = 0.8f;
constexpr float kS4BottomSize = 4.8f;
constexpr float kS4BottomRefHeight = 2.6f;
// The air-gap size w grows with a high band: 2.5 times when under 0.6 of its height, 3.5 times
// more when still under 0.4 of it, so that the band's elements stay about as wide as high.
constexpr float kS4BandHigh = 0.6f;
constexpr float kS4BandHighGrowth = 2.5f;
constexpr float kS4BandHigher = 0.4f;
constexpr float kS4BandHigherGrowth = 3.5f;
// The iron size e: 0.9 w at finer distances, else w f^0.6 (the iron coarsens more slowly than
// the distance asks).
constexpr float kS4IronFine = 0.9f;
constexpr float kS4IronPower = 0.6f;
// A corner that reaches within 0.1 % of the top of the winding area does not fit.
constexpr float kS4CornerFit = 0.999f;
// Every position step of the multi-position calculation falls on a node: twelve air-gap steps
// at most to the smallest step.
constexpr float kS4StepsPerPosition = 12.0f;
// The element limit: on an (almost) empty model, fewer than ten elements, the part may take
// 24500 elements, beside other parts 52500.
constexpr int kS4EmptyModelElements = 10;
constexpr int kS4ElementsAlone = 24500;
constexpr int kS4ElementsBeside = 52500;
// An over-limit pass coarsens the relative node distance by 0.5 above 2.5, else by 0.25.
constexpr float kS4CoarserFrom = 2.5f;
constexpr float kS4CoarserLarge = 0.5f;
constexpr float kS4CoarserSmall = 0.25f;

float par_at(std::span<const float> par, int i) {
  const auto k = static_cast<std::size_t>(i - 1);
  return k < par.size() ? std::fabs(par[k]) : 0.0f;
}

float dist(S4Point a, S4Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

S4Point mid(S4Point a, S4Point b) { return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f}; }

// A rounded count below 3 becomes 2 (a plain chain without inner nodes).
int floor_two(int n) { return n < 3 ? 2 : n; }

}  // namespace stator_s4_detail

S4Dims s4_dims(std::span<const float> par) {
  using namespace stator_s4_detail;
  using stator_s4_detail::par_at;
  S4Dims d;
  d.ry = kS4MmRadius * par_at(par, 1);
  d.h = kS4Mm * par_at(par, 2);
  d.h1 = kS4Mm * par_at(par, 3);
  d.h2 = kS4Mm * par_at(par, 4);
  d.h3 = kS4Mm * par_at(par, 5);
  d.h4 = kS4Mm * par_at(par, 6);
  d.rb = kS4MmRadius * par_at(par, 7);
  d.r1 = kS4Mm * par_at(par, 8);
  d.sw = kS4Mm * par_at(par, 9);
  d.b1 = kS4Mm * par_at(par, 10);
  d.b2 = kS4Mm * par_at(par, 11);
  d.b3 = kS4Mm * par_at(par, 12);
  d.hag = kS4Mm * par_at(par, 15);
  return d;
}

S4Options s4_options(float layers_par, float nodedist_par) {
  using namespace stator_s4_detail;
  S4Options o;
  int l = nint(layers_par + kS4LayerRounding);
  if (l == 1) l = 0;
  if (l > 2) {
    l = 2;
    o.layers_cut = true;
  }
  o.layers = l;
  float f = std::fabs(nodedist_par);
  if (f <= kS4NodeDistStandard) {
    o.f = 1.0f;
    o.fs = 1.0f;
  } else if (f <= kS4NodeDistHalf) {
    o.f = kS4NodeDistHalf;
    o.fs = kS4NodeDistHalfRoot;
  } else {
    o.f = f;
    o.fs = std::sqrt(f);
  }
  o.begins_in_slot = nodedist_par < 0.0f;
  o.vertical = o.begins_in_slot || layers_par < 0.0f;
  return o;
}

float s4_insulation(float thick_mm, const S4Dims& d, float layers_par, float& clamped_mm) {
  using namespace stator_s4_detail;
  float t = slot_lining_least(thick_mm, clamped_mm);
  if (t <= 0.0f) return 0.0f;
  if (t < d.h / kS4LiningDepthParts || t < d.sw / kS4LiningWidthParts) t = 0.0f;
  t = std::min(t, d.sw / kS4LiningWidthMost);
  if (layers_par < 0.0f) t = 0.0f;
  return t;
}

void s4_order_depths(S4Dims& d, float& rr) {
  using namespace stator_s4_detail;
  if (d.sw <= 0.0f) d.sw = d.b1;
  rr = d.b3 > 0.0f ? d.r1 / d.b3 : 0.0f;
  if (d.h1 <= 0.0f && d.h2 <= 0.0f && d.h3 <= 0.0f) d.h1 = kS4OpeningDepthShare * d.h;
  d.h2 = std::max(d.h2, d.h1);
  d.h3 = std::max(d.h3, d.h2);
  d.h4 = std::max(d.h4, d.h3);
  if (d.h2 == d.h1 && d.h3 == d.h1 && d.h4 == d.h1) d.b1 = d.sw;
  if (d.r1 < d.b3 / kS4CornerSmallParts) {
    d.b3 += 2.0f * d.r1;
    d.r1 = 0.0f;
    rr = 0.0f;
  } else if (kS4CornerLargeShare * d.r1 > d.b3) {
    d.r1 += d.b3 / 2.0f;
    d.b3 = 0.0f;
  }
  if (d.b3 < kS4Tiny && d.r1 > kS4Tiny) rr = 1.0f;
}

bool s4_fit_yoke(S4Dims& d, float side) {
  if (side > 0.0f && d.ry <= d.rb + d.h) {
    d.ry = d.rb + d.h;
    return false;
  }
  if (side < 0.0f && d.ry > d.rb - d.h) {
    d.ry = d.rb - d.h;
    return false;
  }
  return true;
}

S4Sizes s4_sizes(float w0, const S4Options& o, float hag, float height_ref) {
  using namespace stator_s4_detail;
  S4Sizes z;
  if (o.f > 1.0f)
    z.g = kS4BottomCoarse * w0 * std::pow(o.f, kS4BottomCoarsePower);
  else
    z.g = height_ref < kS4Tiny ? kS4BottomSize * w0 / o.fs : kS4BottomRefHeight * height_ref;
  float w = w0;
  if (w < std::fabs(kS4BandHigh * hag)) w *= kS4BandHighGrowth;
  if (w < std::fabs(kS4BandHigher * hag)) w *= kS4BandHigherGrowth;
  z.w = w;
  z.e = o.f < 1.0f ? kS4IronFine * w : w * std::pow(o.f, kS4IronPower);
  return z;
}

bool s4_check_corner(S4Dims& d, float w) {
  if (d.r1 < w / kPi) {
    d.r1 = 0.0f;
    return true;
  }
  const float bx = d.b2 / 2.0f - d.b3 / 2.0f, by = d.h - d.r1 - d.h4;
  return !(stator_s4_detail::kS4CornerFit * d.r1 > std::sqrt(bx * bx + by * by));
}

namespace stator_s4_detail {

// Depths H2 and H3 closer than this (m) are one depth: the opening has no step between them.
constexpr float kS4SameDepth = 2.1e-4f;

// The points of the slot as laid at the given depths: bore, opening, wedge and the top of the
// winding area, the yoke circle and the slot bottom, and the corner's centre.
void s4_depth_points(const S4Dims& d, float s, float sn, float cs, S4Points& out) {
  auto& p = out.p;
  const auto depth = [&](float v) { return d.rb + s * v; };
  const float r4 = depth(d.h4);
  p[kS4BoreAxis] = {0.0f, d.rb};
  p[kS4OpeningBore] = {d.sw / 2.0f, std::sqrt(d.rb * d.rb - (d.sw / 2.0f) * (d.sw / 2.0f))};
  p[kS4BoreTooth] = {sn * d.rb, cs * d.rb};
  p[kS4ToothTop] = {sn * r4, cs * r4};
  p[kS4ToothTopCopy] = p[kS4ToothTop];
  p[kS4ToothTopCopy2] = p[kS4ToothTop];
  p[kS4WedgeSide] = {d.b1 / 2.0f, depth(d.h3)};
  p[kS4OpeningStep] = {d.b1 / 2.0f, depth(d.h2)};
  p[kS4OpeningFoot] = {d.sw / 2.0f, depth(d.h1)};
  p[kS4OpeningAxis] = {0.0f, depth(d.h1)};
  p[kS4BoreAxisCopy] = {0.0f, d.rb};
  p[kS4FlankTop] = {d.b2 / 2.0f, depth(d.h4)};
  p[kS4WedgeCorner] = d.b2 > d.b1 ? p[kS4FlankTop] : S4Point{d.b1 / 2.0f, depth(d.h4)};
  p[kS4WindingAxis] = {0.0f, depth(d.h4)};
  p[kS4YokeTooth] = {sn * d.ry, cs * d.ry};
  p[kS4YokeAxis] = {0.0f, d.ry};
  p[kS4BottomAxis] = {0.0f, depth(d.h)};
  p[kS4BottomCorner] = {d.b3 / 2.0f, depth(d.h)};
  p[kS4LayerFlank] = p[kS4FlankTop];
  out.c = {d.b3 / 2.0f, depth(d.h - d.r1)};
}

// Depths that coincide give one height: a step of the opening without height is left out, and
// with all of them equal the opening, the wedge and the top of the winding area lie at H1.
void s4_merge_depths(const S4Dims& d, float t, S4Points& out) {
  auto& p = out.p;
  const bool flat43 = d.h4 - d.h3 < kS4Tiny, flat32 = d.h3 - d.h2 < kS4Tiny,
             flat21 = d.h2 - d.h1 < kS4Tiny;
  if (flat43) p[kS4WedgeSide].y = p[kS4WedgeCorner].y;
  if (flat32) p[kS4OpeningStep].y = p[kS4WedgeSide].y;
  if (flat21) p[kS4OpeningFoot].y = p[kS4OpeningStep].y;
  if (d.h1 == 0.0f) {
    p[kS4OpeningFoot].y = p[kS4OpeningBore].y;
    p[kS4OpeningAxis].y = d.rb;
  }
  if (flat43 && flat32 && flat21)
    for (S4Key i : {kS4WedgeSide, kS4OpeningStep, kS4OpeningFoot, kS4WedgeCorner, kS4FlankTop,
                    kS4WindingAxis, kS4LayerFlank})
      p[i].y = p[kS4OpeningAxis].y;
  if (std::fabs(d.h3 - d.h2) < kS4SameDepth) p[kS4OpeningStep].y = p[kS4WedgeSide].y;
  // A flat bottom narrower than the lining is no bottom: the corner reaches the axis.
  if (d.b3 / 2.0f < t / 2.0f) p[kS4BottomCorner].x = 0.0f;
}

}  // namespace stator_s4_detail

bool s4_points(const S4Dims& d, float side, float h, int layers, float t, S4Points& out) {
  using namespace stator_s4_detail;
  out = S4Points{};
  auto& p = out.p;
  const float s = side, sn = std::sin(h), cs = std::cos(h);
  s4_depth_points(d, s, sn, cs, out);
  s4_merge_depths(d, t, out);

  // The flank's end: tangent from the flank's top to the corner circle.
  if (d.r1 > 0.0f) {
    S4Point other;
    if (circle_tangent_points(p[kS4LayerFlank].x, p[kS4LayerFlank].y, d.r1, out.c.x, out.c.y,
                              p[kS4FlankEnd].x, p[kS4FlankEnd].y, other.x, other.y) != 0)
      return false;
  } else {
    p[kS4FlankEnd] = p[kS4BottomCorner];
  }
  p[kS4FlankEndCopy] = p[kS4FlankEnd];
  const float r22 = std::hypot(p[kS4FlankEnd].x, p[kS4FlankEnd].y);
  p[kS4ToothEnd] = {sn * r22, cs * r22};
  p[kS4ToothEndCopy] = p[kS4ToothEnd];
  if (layers == 2) {
    p[kS4LayerFlank] = mid(p[kS4FlankTop], p[kS4FlankEnd]);
    p[kS4ContourEnd] = p[kS4FlankTop];
    out.last = static_cast<int>(kS4LayerFlank);
  } else {
    p[kS4ContourEnd] = d.r1 > 0.0f ? mid(p[kS4LayerFlank], p[kS4FlankEnd]) : p[kS4FlankTop];
    out.last = static_cast<int>(kS4FlankEnd);
  }
  return true;
}

namespace stator_s4_detail {

// An opening wider than this share of B2 leaves short bore arcs: each takes at least four
// nodes then, not two.
constexpr float kS4WideOpening = 0.8f;
constexpr int kS4WideOpeningNodes = 4;
// Shares of a segment's length over the iron node distance that set its count (below one the
// segment is laid coarser than the iron): the tooth top at four fifths, the wedge's top and the
// opening's step at five sixths, the tooth end and the slot bottom at a third.
constexpr float kS4ToothTopShare = 0.8f;
constexpr float kS4WedgeTopShare = 0.83333f;
constexpr float kS4ToothEndShare = 0.3333f;
constexpr float kS4BottomShare = 0.3333f;
constexpr float kS4OpeningStepShare = 0.833333f;
// The tooth's middle line above the winding area and the tooth top have at least three nodes,
// a corner arc at least four.
constexpr int kS4ToothLineLeast = 3;
constexpr int kS4CornerLeast = 4;
// A corner radius under this share of the bottom width is laid without its own count.
constexpr float kS4CornerRatioLeast = 0.06f;
// The corner arc's length taken for its count at the slot bottom's size g: 0.7 pi R1, 1.4
// times the quarter circle it turns at most, so the corner is laid finer than its length.
constexpr float kS4CornerArcLength = 2.1991148f;
// Bore arcs of up to this count are doubled less one (their nodes halve the intervals).
constexpr int kS4BoreArcDoubled = 4;

}  // namespace stator_s4_detail

std::array<int, 24> s4_counts(const S4Points& k, const S4Dims& d, float rr, float m, float h,
                              const S4Sizes& z) {
  using namespace stator_s4_detail;
  std::array<int, 24> n{};
  std::array<float, 24> dd{};
  const auto P = [&](std::size_t i) { return k.p[i]; };
  auto N = [&](int i) -> int& { return n[static_cast<std::size_t>(i)]; };
  auto D = [&](int i) { return dd[static_cast<std::size_t>(i)]; };
  for (int i = 1; i <= k.last; ++i) {
    const auto u = static_cast<std::size_t>(i);
    dd[u] = dist(P(u), P(u + 1));
  }
  for (int i = 3; i <= k.last; ++i) N(i) = D(i) > kS4Tiny ? nint(D(i) / z.w) + 1 : 0;

  const bool wide_opening = kS4WideOpening * d.b2 < d.sw;
  const float a2 = std::atan2(P(kS4BoreTooth).x, P(kS4BoreTooth).y) -
                   std::atan2(P(kS4OpeningBore).x, P(kS4OpeningBore).y);
  if (a2 > kS4Tiny) {
    N(kS4BoreToothSeg) = nint(a2 / m) + 1;
    if (N(kS4BoreToothSeg) <= 2 && wide_opening) N(kS4BoreToothSeg) = kS4WideOpeningNodes;
  }
  if (D(kS4ToothTopSeg) > kS4Tiny)
    N(kS4ToothTopSeg) =
        std::max(kS4ToothLineLeast, nint(kS4ToothTopShare * D(kS4ToothTopSeg) / z.e) + 1);
  if (D(kS4WedgeTopSeg) > kS4Tiny)
    N(kS4WedgeTopSeg) = floor_two(nint(kS4WedgeTopShare * D(kS4WedgeTopSeg) / z.e) + 1);
  if (D(kS4ToothTipSeg) > kS4Tiny)
    N(kS4ToothTipSeg) = std::max(kS4ToothLineLeast, nint(D(kS4ToothTipSeg) / z.e) + 1);
  if (D(kS4WedgeSideSeg) > kS4Tiny)
    N(kS4WedgeSideSeg) = floor_two(nint(D(kS4WedgeSideSeg) / z.e) + 1);
  if (D(kS4ToothEndSeg) > kS4Tiny)
    N(kS4ToothEndSeg) = floor_two(nint(kS4ToothEndShare * D(kS4ToothEndSeg) / z.e) + 1);
  if (D(kS4BottomSeg) > kS4Tiny)
    N(kS4BottomSeg) = floor_two(nint(kS4BottomShare * D(kS4BottomSeg) / z.e) + 1);
  if (D(kS4OpeningStepSeg) > kS4Tiny)
    N(kS4OpeningStepSeg) = nint(kS4OpeningStepShare * D(kS4OpeningStepSeg) / z.e) + 1;
  if (rr > kS4CornerRatioLeast && d.r1 > kS4Tiny)
    N(kS4CornerSeg) = std::max(kS4CornerLeast, nint(kS4CornerArcLength * d.r1 / z.g) + 1);
  if (N(kS4BoreToothSeg) <= kS4BoreArcDoubled) N(kS4BoreToothSeg) = 2 * N(kS4BoreToothSeg) - 1;
  // The two bore arcs together carry the air-gap nodes of the half pitch.
  const int nh = nint(h / m) + 1;
  N(kS4BoreOpeningSeg) = std::abs(nh - N(kS4BoreToothSeg) + 1);
  if (N(kS4BoreOpeningSeg) <= 2 && wide_opening) N(kS4BoreOpeningSeg) = kS4WideOpeningNodes;
  for (int i = 2; i <= 11; ++i) N(i) = std::max(N(i), 2);
  N(kS4WindingTopSeg) = N(kS4BoreOpeningSeg);
  if (D(kS4BottomSeg) > 0.0f) N(kS4BottomSeg) = N(kS4BoreOpeningSeg);
  return n;
}

}  // namespace quelm::model

namespace quelm::model {

namespace stator_s4_detail {

// The node count `ndchn_line_n` settles for a length at a node distance.
int count_at(float len, float node_dist) {
  if (node_dist > 0.0f && 1.3f * len > node_dist) return nint(len / node_dist) + 1;
  return 2;
}

S4Point centroid(S4Point a, S4Point b, S4Point c) {
  return {(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f};
}

S4Point on_ray(float r, float sn, float cs) { return {sn * r, cs * r}; }

class S4Builder {
 public:
  explicit S4Builder(std::vector<S4Step>& out) : out_(out) {}
  void line(S4Point a, S4Point b, int count) { add({S4ChainKind::Line, a, b, count, {}, 0.0f}); }
  // A straight chain by node distance; returns the count it takes.
  int line_dist(S4Point a, S4Point b, float node_dist) {
    const int c = count_at(dist(a, b), node_dist);
    line(a, b, c);
    return c;
  }
  void polar(S4Point a, S4Point b, int count) {
    add({S4ChainKind::Polar, a, b, count, {}, 0.0f});
  }
  void arc(S4Point a, S4Point b, int count) {
    add({S4ChainKind::ArcOrigin, a, b, count, {}, 0.0f});
  }
  void slot_arc(S4Point a, S4Point b, S4Point c, float r, int count) {
    add({S4ChainKind::SlotArc, a, b, count, c, r});
  }
  void centre_arc(S4Point a, S4Point b, S4Point c, float r, int count) {
    add({S4ChainKind::Arc, a, b, count, c, r});
  }
  void region(const S4Region& r) {
    S4Step s;
    s.region = true;
    s.area = r;
    out_.push_back(s);
  }

 private:
  void add(const S4Chain& c) {
    S4Step s;
    s.chain = c;
    out_.push_back(s);
  }
  std::vector<S4Step>& out_;
};

S4Point polar_point(float r, float phi) { return S4Point{r * std::cos(phi), r * std::sin(phi)}; }

// The opening's sides and the wedge at 1.2 times the iron size.
constexpr float kS4WedgeSpacing = 1.2f;
// The opening's side of a slot without an overhanging tip: 1.2 H1 over the air-gap size, at
// most the count of the tooth's middle line beside it.
constexpr float kS4OpeningSideShare = 1.2f;
// The slot axis from the top of the winding area to the opening at 0.8 of the iron size.
constexpr float kS4AxisSpacing = 0.8f;
// The slot bottom at twice the air-gap size.
constexpr float kS4BottomSpacing = 2.0f;
// A divided tooth body: its first piece takes 15 % of the flank from the top, at 0.3 of its
// length over the iron size; on the rest of the flank the node distance grows to 1.2 times
// (with the relative distance's 0.6 power) that across the tooth, and the count takes 0.55 of
// the length over it.
constexpr float kS4FlankTopPiece = 0.15f;
constexpr float kS4FlankTopShare = 0.3f;
constexpr float kS4FlankGrowth = 1.2f;
constexpr float kS4FlankShare = 0.55f;
// The ring under a rounded slot bottom lies 1.5 corner radii beyond it; its sides at 0.6 of
// their length over the ring's interval.
constexpr float kS4RingDepth = 1.5f;
constexpr float kS4RingSideShare = 0.6f;
// The yoke's sides at half their length over the interval across the tooth end; four nodes
// when that gives fewer than three or there is no such interval.
constexpr float kS4YokeSideShare = 0.5f;
constexpr int kS4YokeSideNodes = 4;
// A rotor's yoke arc (the shaft side) at half its length over the iron size.
constexpr float kS4ShaftArcShare = 0.5f;
// The lower layer's flank at 1.6 times the iron size.
constexpr float kS4LayerSpacing = 1.6f;
// The lining's corner: an arc when its ends lie more than two linings apart, else a line (or
// one point under half a lining). Its bottom strip is laid when the corner ends more than 0.3
// linings off the slot axis.
constexpr float kS4LiningArcLeast = 2.0f;
constexpr float kS4LiningBottomLeast = 0.3f;
// The band's two rows, seeded a quarter and three quarters into the band.
constexpr std::array<float, 2> kS4BandRowDepths = {0.25f, 0.75f};

// The chains and regions of one half pitch, laid step by step in the order the mesh needs them.
class S4HalfPitch {
 public:
  S4HalfPitch(const S4Dims& d, const S4Options& o, const S4Points& k,
              const std::array<int, 24>& counts, const S4Sizes& z, const S4Frame& fr)
      : d_(d), o_(o), k_(k), fr_(fr), s_(fr.side), sn_(std::sin(fr.h)), cs_(std::cos(fr.h)),
        w_(z.w), e_(z.e), f6_(std::pow(o.f, kS4IronPower)), nodes_(fr.nodes),
        divided_(o.vertical || o.layers == 0),
        // Without a yoke the slot bottom borders the winding area alone, which is meshed after
        // the mirror: a bottom laid before it would hang loose on the half pitch's boundary and
        // stop the mirror, so it is laid across the whole slot afterwards. A lining borders it
        // before the mirror and needs it closed there.
        late_bottom_(!fr.yoke && !o.vertical && !(fr.t > 0.0f && fr.nodes)),
        offset_(o.begins_in_slot ? fr.h : 0.0f) {
    out_.n = counts;
    layer_top_ = k.p[kS4LayerFlank];
  }

  S4Layout run() {
    bore_arcs();
    if (d_.b2 > d_.b1)
      overhanging_tip();
    else
      straight_tip();
    have_tooth_ = d_.b2 <= d_.b1;
    slot_bottom();
    tooth_body();
    flank_end();
    yoke_ring();
    if (fr_.yoke) yoke();
    tooth_end_region();
    if (fr_.yoke) yoke_regions();
    if (o_.layers == 2 && !o_.vertical) two_layer_tooth();
    if (fr_.t > 0.0f && nodes_) lining();
    if (o_.vertical && nodes_) vertical_coil();
    mirror_line();
    S4Builder after(out_.whole);
    if (late_bottom_) late_slot_bottom(after);
    if (!o_.vertical) winding_layers(after);
    band(after);
    corners();
    return std::move(out_);
  }

 private:
  S4Point P(std::size_t i) const { return k_.p[i]; }
  int& N(int i) { return out_.n[static_cast<std::size_t>(i)]; }
  bool two_layers() const { return o_.layers == 2 && !o_.vertical; }

  void bore_arcs();
  void overhanging_tip();
  void straight_tip();
  void slot_bottom();
  void tooth_body();
  void corner_arc(S4Builder& to, float mirror);
  void flank_end();
  void yoke_ring();
  void yoke();
  void tooth_end_region();
  void yoke_regions();
  void two_layer_tooth();
  void lining();
  void lining_flank(S4Point strip_flank, S4Point flank_foot, int single_count);
  S4Point sharp_corner_lining(S4Point strip_flank, S4Region& flank);
  S4Point rounded_corner_lining(S4Point strip_flank, S4Region& flank);
  void vertical_coil();
  void mirror_line();
  void late_slot_bottom(S4Builder& after);
  void winding_layers(S4Builder& after);
  void band(S4Builder& after);
  void corners();

  const S4Dims& d_;
  const S4Options& o_;
  const S4Points& k_;
  const S4Frame& fr_;
  const float s_, sn_, cs_, w_, e_, f6_;
  const bool nodes_, divided_, late_bottom_;
  const float offset_;  // the pitch's middle off the slot axis (the sector begins in a slot)
  S4Layout out_;
  S4Builder b_{out_.half};
  bool have_tooth_ = false;
  // The divided tooth body: the flank's point and the slot axis's and the tooth middle's at its
  // height, the node distance along the flank and the count of the flank's first piece.
  S4Point pc_, pb_, pd_;
  float g2_ = 0.0f;
  int body_count_ = 0;
  // The ring under the slot bottom on the tooth middle and on the slot axis.
  S4Point pg_, ph_;
  // The lower layer's top on the flank (on the lining when there is one).
  S4Point layer_top_;
  int lining_nodes_ = 0, flank_lining_nodes_ = 0;
  // The lining's ends on the slot axis: under the strip and over the bottom.
  S4Point strip_axis_, bottom_axis_;
};

// The bore arcs in front of the tooth and of the opening.
void S4HalfPitch::bore_arcs() {
  b_.arc(P(kS4BoreTooth), P(kS4OpeningBore), N(kS4BoreToothSeg));
  if (nodes_) b_.arc(P(kS4OpeningBore), P(kS4BoreAxis), N(kS4BoreOpeningSeg));
}

// A winding area wider than the opening (B2 > B1): the opening, the wedge and the tooth tip
// that overhangs the winding area, a subregion of its own.
void S4HalfPitch::overhanging_tip() {
  N(kS4ToothEndSeg) = 0;
  if (nodes_) N(kS4ToothEndSeg) = b_.line_dist(P(kS4FlankTop), P(kS4ToothTopCopy2), o_.fs * w_);
  const bool wedge = d_.h4 > d_.h3;
  const S4Point wedge_axis{0.0f, P(kS4WedgeSide).y};
  if (d_.sw > 0.0f) {
    b_.line_dist(P(kS4OpeningBore), P(kS4OpeningFoot), o_.fs * w_);
    if (nodes_) b_.line_dist(P(kS4BoreTooth), P(kS4ToothTopCopy), o_.fs * w_);
    b_.line(P(kS4OpeningStep), P(kS4OpeningFoot), N(kS4OpeningStepSeg));
    b_.line(P(kS4OpeningStep), P(kS4WedgeSide), N(kS4WedgeSideSeg));
    b_.line_dist(P(kS4FlankTop), P(kS4WedgeSide), kS4WedgeSpacing * e_);
    if (wedge) {
      b_.line(P(kS4FlankTop), P(kS4WindingAxis), N(kS4BoreOpeningSeg));
      b_.line_dist(P(kS4BoreAxis), wedge_axis, w_ * f6_);
      b_.line_dist(P(kS4WindingAxis), wedge_axis, kS4WedgeSpacing * e_);
      // The wedge ends at the depth H3 across the half slot, apart from the opening.
      b_.line_dist(wedge_axis, P(kS4WedgeSide), kS4WedgeSpacing * e_);
    } else if (nodes_) {
      b_.line_dist(P(kS4WindingAxis), P(kS4WedgeSide), kS4WedgeSpacing * e_);
      b_.line_dist(P(kS4BoreAxis), P(kS4OpeningAxis), w_ * f6_);
      b_.line_dist(P(kS4WindingAxis), P(kS4OpeningAxis), kS4WedgeSpacing * e_);
    }
  }
  if (wedge)
    b_.region({centroid(wedge_axis, P(kS4FlankTop), P(kS4WindingAxis)), S4Role::Wedge, "Wedg"});
  b_.region({centroid(P(kS4OpeningBore), P(kS4BoreAxis), P(kS4OpeningFoot)), S4Role::Air});
  // The tooth tip is seeded at the mean of its four corners: the centroid of the opening
  // corner, the tooth middle on the bore and P7 falls into the air gap once the bore arc
  // bulges (wide pitches).
  const S4Point tip{
      (P(kS4OpeningBore).x + P(kS4BoreTooth).x + P(kS4ToothTopCopy).x + P(kS4FlankTop).x) / 4.0f,
      (P(kS4OpeningBore).y + P(kS4BoreTooth).y + P(kS4ToothTopCopy).y + P(kS4FlankTop).y) / 4.0f};
  b_.region({tip, S4Role::Tooth, "StZa"});
}

// A winding area not wider than the opening: the opening, the wedge and the tooth top, which
// opens the tooth subregion.
void S4HalfPitch::straight_tip() {
  b_.line(P(kS4OpeningStep), P(kS4OpeningFoot), N(kS4OpeningStepSeg));
  if (nodes_) b_.line(P(kS4BoreTooth), P(kS4ToothTop), N(kS4ToothTipSeg));
  const bool opening = d_.h1 > 0.0f && d_.sw > 0.0f;
  if (opening) {
    const int kk =
        std::min(std::max(2, nint(kS4OpeningSideShare * d_.h1 / w_)), N(kS4ToothTipSeg));
    b_.polar(P(kS4OpeningBore), P(kS4OpeningFoot), kk);
    if (nodes_) {
      b_.polar(P(kS4BoreAxis), P(kS4OpeningAxis), kk);
      b_.line(P(kS4OpeningFoot), P(kS4OpeningAxis), N(kS4BoreOpeningSeg));
    }
  }
  if (nodes_) b_.line(P(kS4ToothTopCopy), P(kS4WedgeCorner), N(kS4ToothTopSeg));
  if (nodes_ || d_.h4 - d_.h3 < kS4Tiny)
    b_.line(P(kS4WedgeCorner), P(kS4FlankTop), N(kS4WedgeTopSeg));
  if (nodes_) b_.line(P(kS4FlankTop), P(kS4WindingAxis), N(kS4WindingTopSeg));
  // The wedge's side at the share of its top.
  if (d_.h4 > d_.h3)
    b_.line(P(kS4WedgeSide), P(kS4FlankTop),
            std::max(2, nint(kS4WedgeTopShare * dist(P(kS4FlankTop), P(kS4WedgeSide)) / e_) + 1));
  if (d_.h3 > d_.h2) b_.line(P(kS4WedgeSide), P(kS4OpeningStep), N(kS4WedgeSideSeg));
  if (d_.h4 > d_.h1 && nodes_)
    b_.line_dist(P(kS4WindingAxis), P(kS4OpeningAxis), kS4AxisSpacing * e_);
  if (opening)
    b_.region({centroid(P(kS4OpeningBore), P(kS4BoreAxis), P(kS4OpeningFoot)), S4Role::Air});
  // Across the tooth at the top of the winding area: the tooth top and the wedge's top.
  if (N(kS4ToothTopSeg) > 0 && N(kS4WedgeTopSeg) > 0)
    N(kS4ToothEndSeg) = N(kS4WedgeTopSeg) + N(kS4ToothTopSeg) - 1;
  else if (N(kS4ToothTopSeg) == 0)
    N(kS4ToothEndSeg) = N(kS4WedgeTopSeg);
  else
    N(kS4ToothEndSeg) = N(kS4ToothTopSeg);
  if (d_.h4 > d_.h1) {
    S4Region wedge{centroid(P(kS4OpeningAxis), P(kS4FlankTop), P(kS4OpeningFoot)), S4Role::Wedge,
                   "Wedg"};
    wedge.wedge_curve = true;
    b_.region(wedge);
  }
  S4Region tip{centroid(P(kS4OpeningBore), P(kS4BoreTooth), P(kS4WedgeSide)), S4Role::Tooth,
               "Iron"};
  tip.becomes_tooth = true;
  b_.region(tip);
}

// The flat slot bottom, unless it is laid across the whole slot after the mirror.
void S4HalfPitch::slot_bottom() {
  N(kS4BottomSeg) =
      count_at(dist(P(kS4BottomAxis), P(kS4BottomCorner)), kS4BottomSpacing * o_.fs * w_);
  if (!late_bottom_) b_.line(P(kS4BottomAxis), P(kS4BottomCorner), N(kS4BottomSeg));
}

// The tooth body beside the flank. Undivided layers (or a half slot closed along the axis)
// divide it at the flank's top: a short piece there and the rest of the flank.
void S4HalfPitch::tooth_body() {
  pc_ = P(kS4FlankTop);
  pb_ = {0.0f, P(kS4WindingAxis).y};
  pd_ = on_ray(std::hypot(P(kS4FlankTop).x, P(kS4FlankTop).y), sn_, cs_);
  if (!divided_) return;
  pc_ = {P(kS4FlankTop).x + kS4FlankTopPiece * (P(kS4FlankEnd).x - P(kS4FlankTop).x),
         P(kS4FlankTop).y + kS4FlankTopPiece * (P(kS4FlankEnd).y - P(kS4FlankTop).y)};
  pb_ = {0.0f, pc_.y};
  pd_ = on_ray(std::hypot(pc_.x, pc_.y), sn_, cs_);
  int kk = nint(kS4FlankTopShare * std::fabs(pc_.y - P(kS4WindingAxis).y) / e_);
  kk = kk <= 2 ? 3 : kk + 1;
  body_count_ = kk;
  if (o_.vertical && fr_.t == 0.0f) b_.line(P(kS4WindingAxis), pb_, kk);
  b_.line(P(kS4FlankTop), pc_, kk);
  if (nodes_) {
    b_.line(P(kS4ToothTopCopy2), pd_, kk);
    b_.line(pc_, pd_, N(kS4ToothEndSeg));
  }
  S4Region body{centroid(pc_, P(kS4FlankTop), P(kS4ToothTopCopy2)), S4Role::Tooth,
                have_tooth_ ? "" : "SR02"};
  body.becomes_tooth = !have_tooth_;
  b_.region(body);
  have_tooth_ = true;
  g2_ = dist(pc_, pd_) * kS4FlankGrowth * f6_ /
        static_cast<float>(std::max(N(kS4ToothEndSeg) - 1, 1));
  N(kS4FlankSeg) = std::max(3, nint(kS4FlankShare * dist(pc_, P(kS4FlankEnd)) / g2_) + 1);
  b_.line(pc_, P(kS4FlankEnd), N(kS4FlankSeg));
  if (nodes_) b_.line(pd_, P(kS4ToothEnd), N(kS4FlankSeg));
}

// The corner arc on this side of the slot axis (`mirror` 1) or on the other (-1), laid
// counter-clockwise.
void S4HalfPitch::corner_arc(S4Builder& to, float mirror) {
  const S4Point p21{mirror * P(kS4BottomCorner).x, P(kS4BottomCorner).y};
  const S4Point p22{mirror * P(kS4FlankEnd).x, P(kS4FlankEnd).y};
  const S4Point c{mirror * k_.c.x, k_.c.y};
  if (s_ * mirror > 0.0f)
    to.slot_arc(p22, p21, c, d_.r1, N(kS4CornerSeg));
  else
    to.slot_arc(p21, p22, c, d_.r1, N(kS4CornerSeg));
}

// The corner arc, the slot axis along a half slot closed there, and the chain across the tooth
// at the flank's end.
void S4HalfPitch::flank_end() {
  if (d_.r1 > 0.0f && !late_bottom_) corner_arc(b_, 1.0f);
  if (divided_ && o_.vertical && fr_.t == 0.0f)
    b_.line(pb_, P(kS4BottomAxis),
            d_.r1 > 0.0f ? nint(dist(pb_, P(kS4BottomAxis)) / g2_) + 1 : N(kS4FlankSeg));
  if (nodes_) b_.line(P(kS4FlankEndCopy), P(kS4ToothEndCopy), N(kS4ToothEndSeg));
}

// The ring under a rounded slot bottom, when it lies short of the yoke circle; the yoke arc's
// count follows from the chains it spans.
void S4HalfPitch::yoke_ring() {
  pg_ = P(kS4ToothEndCopy);
  ph_ = P(kS4BottomAxis);
  const float ring = P(kS4BottomAxis).y + kS4RingDepth * d_.r1;
  if (d_.r1 > 0.0f && ring < d_.ry) {
    ph_ = {0.0f, ring};
    pg_ = on_ray(ring, sn_, cs_);
    const int kk = std::max(3, N(kS4ToothEndSeg) + N(kS4CornerSeg) + N(kS4BottomSeg) - 3);
    if (nodes_) b_.arc(pg_, ph_, kk);
    N(kS4YokeArcSeg) = kk;
    const float lt = dist(ph_, pg_) / static_cast<float>(kk - 1);
    if (nodes_) {
      b_.line(P(kS4ToothEnd), pg_, nint(kS4RingSideShare * dist(P(kS4ToothEnd), pg_) / lt) + 1);
      b_.line(ph_, P(kS4BottomAxis), nint(kS4RingSideShare * dist(ph_, P(kS4BottomAxis)) / lt) + 1);
    }
  } else {
    N(kS4YokeArcSeg) = N(kS4ToothEndSeg) + N(kS4BottomSeg) - 1;
  }
}

// The yoke's sides and its arc.
void S4HalfPitch::yoke() {
  int kk = kS4YokeSideNodes;
  if (N(kS4YokeArcSeg) >= 2) {
    kk = nint(kS4YokeSideShare * dist(pg_, P(kS4YokeTooth)) /
              (dist(P(kS4BottomAxis), P(kS4ToothEndCopy)) /
               static_cast<float>(N(kS4YokeArcSeg) - 1))) + 1;
    if (kk < 3) kk = kS4YokeSideNodes;
  }
  if (nodes_) {
    b_.line(pg_, P(kS4YokeTooth), kk);
    b_.line(ph_, P(kS4YokeAxis), kk);
  }
  // A rotor's yoke arc (the shaft side) is laid coarser; the count per pitch is that of the
  // arc as laid, so that it matches the nodes on the circle.
  if (s_ < 0.0f)
    N(kS4YokeArcSeg) =
        std::max(2, nint(kS4ShaftArcShare * dist(P(kS4YokeTooth), P(kS4YokeAxis)) / e_) + 1);
  out_.yoke_arc_nodes = 2 * N(kS4YokeArcSeg) - 2;
  b_.arc(P(kS4YokeTooth), P(kS4YokeAxis), N(kS4YokeArcSeg));
}

// The rest of a divided tooth body, beside the flank.
void S4HalfPitch::tooth_end_region() {
  if (!divided_) return;
  S4Region body{centroid(pd_, P(kS4ToothEndCopy), pc_), S4Role::Tooth};
  body.only_if_empty = true;
  b_.region(body);
  out_.tooth_point = body.at;
}

// The yoke and the ring under the slot bottom.
void S4HalfPitch::yoke_regions() {
  // The yoke lies beyond the ring, or beyond the slot bottom and the tooth end. On a wide
  // pitch the centroid of its corners falls short of it (into the tooth or the ring): the
  // point half-way through the yoke on the half-pitch's middle line stands in then.
  const bool ring_made = ph_.y != P(kS4BottomAxis).y;
  float inner = std::hypot(ph_.x, ph_.y);
  if (!ring_made) {
    for (S4Key i : {kS4ToothEndCopy, kS4BottomAxis, kS4BottomCorner, kS4FlankEnd}) {
      const float r = std::hypot(P(i).x, P(i).y);
      inner = s_ > 0.0f ? std::max(inner, r) : std::min(inner, r);
    }
  }
  S4Point yoke_at = centroid(P(kS4YokeAxis), ph_, P(kS4YokeTooth));
  const float ry = std::hypot(yoke_at.x, yoke_at.y);
  if (s_ * (ry - inner) <= 0.0f || s_ * (d_.ry - ry) <= 0.0f)
    yoke_at = on_ray((inner + d_.ry) / 2.0f, std::sin(fr_.h / 2.0f), std::cos(fr_.h / 2.0f));
  S4Region yoke{yoke_at, S4Role::Yoke, "StJo"};
  yoke.only_if_empty = true;
  b_.region(yoke);
  out_.yoke_point = yoke.at;
  if (pg_.x != P(kS4ToothEndCopy).x && d_.r1 > 0.0f) {
    S4Region ring_area{centroid(P(kS4FlankEndCopy), P(kS4ToothEndCopy), pg_), S4Role::Yoke};
    ring_area.only_if_empty = true;
    b_.region(ring_area);
    out_.yoke_point = ring_area.at;
  }
}

// Two layers one above the other: the tooth beside them in two parts.
void S4HalfPitch::two_layer_tooth() {
  const int kk = b_.line_dist(P(kS4FlankEnd), P(kS4LayerFlank), kS4LayerSpacing * e_);
  const S4Point pr = on_ray(std::hypot(P(kS4LayerFlank).x, P(kS4LayerFlank).y), sn_, cs_);
  if (nodes_) {
    b_.line(P(kS4ToothEnd), pr, kk);
    b_.line(pr, P(kS4LayerFlank), N(kS4ToothEndSeg));
  }
  N(kS4LayerFlankSeg) = kk;
  b_.line(P(kS4FlankTop), P(kS4LayerFlank), kk);
  if (nodes_) b_.line(P(kS4ToothTopCopy2), pr, kk);
  S4Region upper{centroid(P(kS4ContourEnd), pr, P(kS4ToothTopCopy2)), S4Role::Tooth,
                 have_tooth_ ? "" : "StZa"};
  upper.becomes_tooth = !have_tooth_;
  upper.only_if_empty = true;
  b_.region(upper);
  have_tooth_ = true;
  out_.tooth_point = upper.at;
  if (nodes_) {
    S4Region lower{centroid(P(kS4LayerFlank), P(kS4FlankEnd), pr), S4Role::Tooth};
    lower.only_if_empty = true;
    b_.region(lower);
  }
}

// Slot insulation: a strip under the wedge, along the flank and the corner and over the
// bottom, each a piece of the lining subregion.
void S4HalfPitch::lining() {
  const float t = fr_.t;
  const float wf = w_ * f6_;
  strip_axis_ = {0.0f, P(kS4WindingAxis).y + s_ * t};
  const S4Point strip_flank{P(kS4FlankTop).x - t, P(kS4FlankTop).y + s_ * t};
  lining_nodes_ = b_.line_dist(strip_axis_, strip_flank, wf);
  b_.line(strip_axis_, P(kS4WindingAxis), 2);
  b_.line(strip_flank, P(kS4FlankTop), 2);
  S4Region strip{centroid(P(kS4WindingAxis), strip_axis_, P(kS4FlankTop)), S4Role::Lining, "Insu"};
  b_.region(strip);
  S4Region flank{{}, S4Role::Lining};
  const S4Point corner_bottom = d_.r1 < kS4Tiny ? sharp_corner_lining(strip_flank, flank)
                                              : rounded_corner_lining(strip_flank, flank);
  b_.region(flank);
  bottom_axis_ = {P(kS4BottomAxis).x, P(kS4BottomAxis).y - s_ * t};
  if (std::fabs(P(kS4BottomAxis).x - corner_bottom.x) > kS4LiningBottomLeast * t) {
    lining_nodes_ = b_.line_dist(corner_bottom, bottom_axis_, wf);
    b_.line(bottom_axis_, P(kS4BottomAxis), 2);
    b_.region({centroid(bottom_axis_, P(kS4BottomAxis), corner_bottom), S4Role::Lining});
  }
}

// The lining's inner edge along the flank, in two pieces at the layer boundary with two
// layers, else in one of `single_count` nodes.
void S4HalfPitch::lining_flank(S4Point strip_flank, S4Point flank_foot, int single_count) {
  if (two_layers()) {
    const S4Point layer = mid(flank_foot, strip_flank);
    b_.line(strip_flank, layer, N(kS4LayerFlankSeg));
    b_.line(layer, flank_foot, N(kS4LayerFlankSeg));
    layer_top_ = layer;
    flank_lining_nodes_ = 2;
  } else {
    flank_lining_nodes_ = single_count;
    b_.line(strip_flank, flank_foot, flank_lining_nodes_);
  }
}

// The lining at a sharp slot-bottom corner: the flank's inner edge meets the bottom's on the
// corner's bisector. Returns that meeting point.
S4Point S4HalfPitch::sharp_corner_lining(S4Point strip_flank, S4Region& flank) {
  const float t = fr_.t;
  const float a1 = std::atan2(P(kS4BottomAxis).y - P(kS4BottomCorner).y,
                              P(kS4BottomAxis).x - P(kS4BottomCorner).x);
  const float a2 = std::atan2(P(kS4BottomCorner).y - P(kS4FlankTop).y,
                              P(kS4BottomCorner).x - P(kS4FlankTop).x);
  const float bb = (kPi - (a2 - a1)) / 2.0f, cc = kPi - a2 - bb;
  const float dd = s_ * t / std::sin(bb);
  const S4Point flank_foot{P(kS4BottomCorner).x - std::cos(cc) * dd,
                           P(kS4BottomCorner).y + std::sin(cc) * dd};
  lining_flank(strip_flank, flank_foot, body_count_ + N(kS4FlankSeg) - 1);
  b_.line(flank_foot, P(kS4BottomCorner), 2);
  flank.at = centroid(flank_foot, strip_flank, P(kS4BottomCorner));
  return flank_foot;
}

// The lining along a rounded corner: its inner arc about the corner's centre, one lining
// thickness in, and the corner piece between. Returns the inner arc's end at the bottom.
S4Point S4HalfPitch::rounded_corner_lining(S4Point strip_flank, S4Region& flank) {
  const float t = fr_.t;
  const S4Point c = k_.c, p21 = P(kS4BottomCorner), p22 = P(kS4FlankEnd);
  const float q = t / d_.r1;
  const S4Point corner_flank{p22.x + (c.x - p22.x) * q, p22.y + (c.y - p22.y) * q};
  S4Point corner_bottom{p21.x + (c.x - p21.x) * q, p21.y + (c.y - p21.y) * q};
  S4Point bottom_end = p21;
  if (corner_bottom.x < t / 2.0f) {
    corner_bottom.x = 0.0f;
    bottom_end.x = 0.0f;
  }
  S4Point flank_foot = corner_flank;
  const float r = dist(corner_flank, corner_bottom);
  if (r > kS4LiningArcLeast * t) {
    if (s_ > 0.0f)
      b_.centre_arc(corner_flank, corner_bottom, c, d_.r1 - t, N(kS4CornerSeg));
    else
      b_.centre_arc(corner_bottom, corner_flank, c, d_.r1 - t, N(kS4CornerSeg));
  } else if (r > t / 2.0f) {
    b_.line(corner_flank, corner_bottom, 2);
  } else {
    flank_foot = mid(corner_flank, corner_bottom);
    corner_bottom = flank_foot;
  }
  b_.line(flank_foot, p22, 2);
  b_.line(corner_bottom, bottom_end, 2);
  // The corner piece, seeded at the first inner node of its middle arc.
  const S4Point middle_flank{p22.x + 0.5f * (c.x - p22.x) * q, p22.y + 0.5f * (c.y - p22.y) * q};
  const S4Point middle_bottom{p21.x + 0.5f * (c.x - p21.x) * q,
                              p21.y + 0.5f * (c.y - p21.y) * q};
  const S4Point from = s_ > 0.0f ? middle_flank : middle_bottom;
  const S4Point to = s_ > 0.0f ? middle_bottom : middle_flank;
  S4Region corner{{}, S4Role::Lining};
  arc_first_node(std::hypot(from.x, from.y), std::atan2(from.y, from.x), std::hypot(to.x, to.y),
                 std::atan2(to.y, to.x), c.x, c.y, d_.r1 - t / 2.0f, corner.at.x, corner.at.y,
                 N(kS4CornerSeg));
  b_.region(corner);
  lining_flank(strip_flank, flank_foot, body_count_ + N(kS4FlankSeg));
  flank.at = two_layers() ? centroid(strip_flank, layer_top_, P(kS4LayerFlank))
                          : centroid(strip_flank, flank_foot, P(kS4FlankTop));
  return corner_bottom;
}

// A half slot closed along the axis holds one coil side.
void S4HalfPitch::vertical_coil() {
  if (fr_.t > 0.0f) b_.line(strip_axis_, bottom_axis_, flank_lining_nodes_);
  const S4Point q{
      (P(kS4FlankTop).x + P(kS4BottomAxis).x + P(kS4WindingAxis).x + P(kS4FlankEnd).x) / 4.0f,
      (P(kS4FlankTop).y + P(kS4BottomAxis).y + P(kS4WindingAxis).y + P(kS4FlankEnd).y) / 4.0f};
  b_.region({q, S4Role::Winding});
  out_.coil_points = {q, {-q.x, q.y}};
}

// The mirror line: the slot axis when the sector begins in a tooth, else the tooth middle.
// Without a yoke (and the slot bottom laid later) the axis ends at the top of the winding
// area.
void S4HalfPitch::mirror_line() {
  const S4Point axis_end = late_bottom_ ? P(kS4WindingAxis) : P(kS4YokeAxis);
  out_.mirror_axis = o_.begins_in_slot
                         ? std::array<S4Point, 2>{P(kS4BoreTooth), P(kS4YokeTooth)}
                         : std::array<S4Point, 2>{axis_end, P(kS4BoreAxis)};
}

// After the mirror: the slot bottom and its corners across the whole slot.
void S4HalfPitch::late_slot_bottom(S4Builder& after) {
  for (float mirror : {1.0f, -1.0f}) {
    after.line(P(kS4BottomAxis), {mirror * P(kS4BottomCorner).x, P(kS4BottomCorner).y},
               N(kS4BottomSeg));
    if (d_.r1 > 0.0f) corner_arc(after, mirror);
  }
}

// After the mirror: the layer line across the slot and the winding areas.
void S4HalfPitch::winding_layers(S4Builder& after) {
  float u = std::fabs(P(kS4FlankEnd).y - P(kS4FlankTop).y) / 2.0f;
  std::vector<S4Point> centres;
  if (o_.layers == 2) {
    u = std::fabs(P(kS4FlankEnd).y - layer_top_.y) / 2.0f;
    if (nodes_) {
      const S4Point axis{0.0f, layer_top_.y};
      const int across = fr_.t > 0.0f ? lining_nodes_ : N(kS4WindingTopSeg);
      after.line(layer_top_, axis, across);
      after.line({-layer_top_.x, layer_top_.y}, axis, across);
    }
    centres.push_back({0.0f, layer_top_.y + s_ * u});
  }
  if (nodes_) {
    centres.push_back({0.0f, P(kS4WindingAxis).y + s_ * u});
    out_.coil_points.clear();
    for (auto it = centres.rbegin(); it != centres.rend(); ++it) {
      S4Region layer{*it, S4Role::Winding};
      layer.only_if_empty = true;
      after.region(layer);
      out_.coil_points.push_back(*it);
    }
  }
}

// The air-gap band in the pitch: two rows in front of the bore, centred on the pitch (on the
// tooth middle when the sector begins in a slot).
void S4HalfPitch::band(S4Builder& after) {
  out_.airgap_side_radius = d_.rb;
  if (!fr_.band || !nodes_) return;
  const float r1 = d_.rb - s_ * d_.hag / 2.0f, r2 = d_.rb - s_ * d_.hag;
  const int nh = nint(fr_.h / fr_.m) + 1;
  const float mid_angle = kPi / 2.0f - offset_;
  const float ends[2] = {mid_angle - fr_.h, mid_angle + fr_.h};
  after.arc(polar_point(r1, ends[0]), polar_point(r1, mid_angle), nh);
  after.arc(polar_point(r1, mid_angle), polar_point(r1, ends[1]), nh);
  after.arc(polar_point(r2, ends[0]), polar_point(r2, mid_angle), nh);
  after.arc(polar_point(r2, mid_angle), polar_point(r2, ends[1]), nh);
  for (float end : ends) {
    after.line(polar_point(d_.rb, end), polar_point(r1, end), 2);
    after.line(polar_point(r1, end), polar_point(r2, end), 2);
  }
  for (const float depth : kS4BandRowDepths) {
    S4Region row{polar_point(d_.rb - depth * s_ * d_.hag, mid_angle), S4Role::Air};
    row.airgap_band = true;
    after.region(row);
  }
  out_.airgap_side_radius = r2;
}

// Sector corners at the polar angles of the sector ends.
void S4HalfPitch::corners() {
  const float pa = kPi / 2.0f - fr_.h - offset_, pb = kPi / 2.0f + fr_.h - offset_;
  const float ra = out_.airgap_side_radius;
  if (s_ > 0.0f)
    out_.corners = {polar_point(ra, pa), polar_point(d_.ry, pa), polar_point(d_.ry, pb),
                    polar_point(ra, pb)};
  else
    out_.corners = {polar_point(d_.ry, pa), polar_point(ra, pa), polar_point(ra, pb),
                    polar_point(d_.ry, pb)};
}

}  // namespace stator_s4_detail

S4Layout s4_layout(const S4Dims& d, const S4Options& o, const S4Points& k,
                   const std::array<int, 24>& counts, const S4Sizes& z, const S4Frame& fr) {
  return stator_s4_detail::S4HalfPitch(d, o, k, counts, z, fr).run();
}

}  // namespace quelm::model

namespace quelm::model {

S4Pitch s4_pitch(int total, int generated, float total_real) {
  S4Pitch p;
  const int q = total != 0 ? total : nint(total_real);
  if (q < 1) return p;
  p.q = q;
  p.generated = std::min(q, generated);
  p.total_word = q;
  if (q <= 1) {
    p.total_word = 2;
    p.pitch = kPi;
    p.h = kPi / 2.0f;
  } else {
    p.pitch = 2.0f * kPi / static_cast<float>(q);
    p.h = p.pitch / 2.0f;
  }
  return p;
}

float s4_start_angle(float ref_deg, float h, bool begins_in_slot) {
  return (ref_deg - 90.0f) * kPi / 180.0f + h + (begins_in_slot ? h : 0.0f);
}

float s4_airgap_step(float computed, float preset, int lcm, bool asked) {
  float m = airgap_preset_step(computed, preset, asked);
  if (lcm > 0)
    m = std::min(m, 2.0f * kPi / (stator_s4_detail::kS4StepsPerPosition * static_cast<float>(lcm)));
  return m;
}

int s4_element_limit(int elements_at_start) {
  using namespace stator_s4_detail;
  return elements_at_start < kS4EmptyModelElements ? kS4ElementsAlone : kS4ElementsBeside;
}

float s4_coarser_nodedist(float nodedist_par, float f) {
  using namespace stator_s4_detail;
  const float next = f > kS4CoarserFrom ? f + kS4CoarserLarge : f + kS4CoarserSmall;
  return nodedist_par < 0.0f ? -next : next;
}

}  // namespace quelm::model
