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

constexpr float kTiny = 1e-6f;

// The key points of the half pitch by number (S4Points::p). The contour runs through them in
// this order; several numbers stand for the same point so that each segment names its own ends.
enum S4Key : std::size_t {
  kBoreAxis = 1,        // P1: the bore on the slot axis
  kOpeningBore = 2,     // P2: the opening's side on the bore
  kBoreTooth = 3,       // P3: the bore on the tooth middle
  kToothTop = 4,        // P4: the tooth middle at the top of the winding area (depth H4)
  kWedgeSide = 5,       // P5: the width B1 at the depth H3, the wedge's side
  kOpeningStep = 6,     // P6: the width B1 at the depth H2
  kOpeningFoot = 7,     // P7: the opening's side at the depth H1
  kOpeningAxis = 8,     // P8: the slot axis at the depth H1
  kBoreAxisCopy = 9,    // P9: P1 again
  kToothTopCopy = 10,   // P10: P4 again
  kWedgeCorner = 11,    // P11: the width B1 at the depth H4 (P12 when B2 is wider)
  kFlankTop = 12,       // P12: the flank's top, the width B2 at the depth H4
  kWindingAxis = 13,    // P13: the slot axis at the top of the winding area
  kToothTopCopy2 = 14,  // P14: P4 again
  kToothEnd = 15,       // P15: the tooth middle at the radius of the flank's end
  kYokeTooth = 16,      // P16: the yoke circle on the tooth middle
  kYokeAxis = 17,       // P17: the yoke circle on the slot axis
  kToothEndCopy = 18,   // P18: P15 again
  kFlankEndCopy = 19,   // P19: P22 again
  kBottomAxis = 20,     // P20: the slot bottom on the slot axis
  kBottomCorner = 21,   // P21: the flat bottom's end, where the corner arc begins
  kFlankEnd = 22,       // P22: the flank's end, tangent to the corner arc
  kLayerFlank = 23,     // P23: P12 again; with two layers the layer boundary on the flank
  kContourEnd = 24,     // P24: the contour's end (P12 with two layers)
};

// The contour segments by the number of their first point: segment i runs from P(i) to
// P(i + 1), and its node count is N(i) (S4Layout::n).
enum S4Seg : int {
  kBoreOpeningSeg = 1,  // P1-P2: the bore across the half opening
  kBoreToothSeg = 2,    // P2-P3: the bore over the half tooth
  kToothTipSeg = 3,     // P3-P4: the tooth middle from the bore to the depth H4
  kWedgeSideSeg = 5,    // P5-P6: the side of width B1 from H3 to H2
  kOpeningStepSeg = 6,  // P6-P7: from the width B1 to the opening's foot
  kToothTopSeg = 10,    // P10-P11: across the tooth at the depth H4 to the wedge's corner
  kWedgeTopSeg = 11,    // P11-P12: from the wedge's corner to the flank's top
  kWindingTopSeg = 12,  // P12-P13: the top of the winding area
  kFlankSeg = 14,       // P14-P15: the tooth middle beside the flank (the flank's count)
  kYokeArcSeg = 16,     // P16-P17: the yoke arc
  kToothEndSeg = 18,    // P18-P19: across the tooth at the flank's end
  kBottomSeg = 20,      // P20-P21: the flat slot bottom
  kCornerSeg = 21,      // P21-P22: the corner arc
  kLayerFlankSeg = 22,  // P22-P23: the lower layer's flank
};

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
  using stator_s4_detail::par_at;
  S4Dims d;
  d.ry = 0.0005f * par_at(par, 1);
  d.h = 0.001f * par_at(par, 2);
  d.h1 = 0.001f * par_at(par, 3);
  d.h2 = 0.001f * par_at(par, 4);
  d.h3 = 0.001f * par_at(par, 5);
  d.h4 = 0.001f * par_at(par, 6);
  d.rb = 0.0005f * par_at(par, 7);
  d.r1 = 0.001f * par_at(par, 8);
  d.sw = 0.001f * par_at(par, 9);
  d.b1 = 0.001f * par_at(par, 10);
  d.b2 = 0.001f * par_at(par, 11);
  d.b3 = 0.001f * par_at(par, 12);
  d.hag = 0.001f * par_at(par, 15);
  return d;
}

S4Options s4_options(float layers_par, float nodedist_par) {
  S4Options o;
  int l = nint(layers_par + 0.01f);
  if (l == 1) l = 0;
  if (l > 2) {
    l = 2;
    o.layers_cut = true;
  }
  o.layers = l;
  float f = std::fabs(nodedist_par);
  if (f <= 0.2f) {
    o.f = 1.0f;
    o.fs = 1.0f;
  } else if (f <= 0.5f) {
    o.f = 0.5f;
    o.fs = 0.70710677f;
  } else {
    o.f = f;
    o.fs = std::sqrt(f);
  }
  o.begins_in_slot = nodedist_par < 0.0f;
  o.vertical = o.begins_in_slot || layers_par < 0.0f;
  return o;
}

float s4_insulation(float thick_mm, const S4Dims& d, float layers_par, float& clamped_mm) {
  float t = slot_lining_least(thick_mm, clamped_mm);
  if (t <= 0.0f) return 0.0f;
  if (t < d.h / 50.0f || t < d.sw / 25.0f) t = 0.0f;
  t = std::min(t, d.sw / 10.0f);
  if (layers_par < 0.0f) t = 0.0f;
  return t;
}

void s4_order_depths(S4Dims& d, float& rr) {
  using stator_s4_detail::kTiny;
  if (d.sw <= 0.0f) d.sw = d.b1;
  rr = d.b3 > 0.0f ? d.r1 / d.b3 : 0.0f;
  if (d.h1 <= 0.0f && d.h2 <= 0.0f && d.h3 <= 0.0f) d.h1 = 0.05f * d.h;
  d.h2 = std::max(d.h2, d.h1);
  d.h3 = std::max(d.h3, d.h2);
  d.h4 = std::max(d.h4, d.h3);
  if (d.h2 == d.h1 && d.h3 == d.h1 && d.h4 == d.h1) d.b1 = d.sw;
  if (d.r1 < d.b3 / 15.0f) {
    d.b3 += 2.0f * d.r1;
    d.r1 = 0.0f;
    rr = 0.0f;
  } else if (0.24f * d.r1 > d.b3) {
    d.r1 += d.b3 / 2.0f;
    d.b3 = 0.0f;
  }
  if (d.b3 < kTiny && d.r1 > kTiny) rr = 1.0f;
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
  S4Sizes z;
  if (o.f > 1.0f)
    z.g = 4.3f * w0 * std::pow(o.f, 0.8f);
  else
    z.g = height_ref < 1e-6f ? 4.8f * w0 / o.fs : 2.6f * height_ref;
  float w = w0;
  if (w < std::fabs(0.6f * hag)) w *= 2.5f;
  if (w < std::fabs(0.4f * hag)) w *= 3.5f;
  z.w = w;
  z.e = o.f < 1.0f ? 0.9f * w : w * std::pow(o.f, 0.6f);
  return z;
}

bool s4_check_corner(S4Dims& d, float w) {
  if (d.r1 < w / kPi) {
    d.r1 = 0.0f;
    return true;
  }
  const float bx = d.b2 / 2.0f - d.b3 / 2.0f, by = d.h - d.r1 - d.h4;
  return !(0.999f * d.r1 > std::sqrt(bx * bx + by * by));
}

namespace stator_s4_detail {

// Depths H2 and H3 closer than this (m) are one depth: the opening has no step between them.
constexpr float kSameDepth = 2.1e-4f;

// The points of the slot as laid at the given depths: bore, opening, wedge and the top of the
// winding area, the yoke circle and the slot bottom, and the corner's centre.
void s4_depth_points(const S4Dims& d, float s, float sn, float cs, S4Points& out) {
  auto& p = out.p;
  const auto depth = [&](float v) { return d.rb + s * v; };
  const float r4 = depth(d.h4);
  p[kBoreAxis] = {0.0f, d.rb};
  p[kOpeningBore] = {d.sw / 2.0f, std::sqrt(d.rb * d.rb - (d.sw / 2.0f) * (d.sw / 2.0f))};
  p[kBoreTooth] = {sn * d.rb, cs * d.rb};
  p[kToothTop] = {sn * r4, cs * r4};
  p[kToothTopCopy] = p[kToothTop];
  p[kToothTopCopy2] = p[kToothTop];
  p[kWedgeSide] = {d.b1 / 2.0f, depth(d.h3)};
  p[kOpeningStep] = {d.b1 / 2.0f, depth(d.h2)};
  p[kOpeningFoot] = {d.sw / 2.0f, depth(d.h1)};
  p[kOpeningAxis] = {0.0f, depth(d.h1)};
  p[kBoreAxisCopy] = {0.0f, d.rb};
  p[kFlankTop] = {d.b2 / 2.0f, depth(d.h4)};
  p[kWedgeCorner] = d.b2 > d.b1 ? p[kFlankTop] : S4Point{d.b1 / 2.0f, depth(d.h4)};
  p[kWindingAxis] = {0.0f, depth(d.h4)};
  p[kYokeTooth] = {sn * d.ry, cs * d.ry};
  p[kYokeAxis] = {0.0f, d.ry};
  p[kBottomAxis] = {0.0f, depth(d.h)};
  p[kBottomCorner] = {d.b3 / 2.0f, depth(d.h)};
  p[kLayerFlank] = p[kFlankTop];
  out.c = {d.b3 / 2.0f, depth(d.h - d.r1)};
}

// Depths that coincide give one height: a step of the opening without height is left out, and
// with all of them equal the opening, the wedge and the top of the winding area lie at H1.
void s4_merge_depths(const S4Dims& d, float t, S4Points& out) {
  auto& p = out.p;
  const bool flat43 = d.h4 - d.h3 < kTiny, flat32 = d.h3 - d.h2 < kTiny,
             flat21 = d.h2 - d.h1 < kTiny;
  if (flat43) p[kWedgeSide].y = p[kWedgeCorner].y;
  if (flat32) p[kOpeningStep].y = p[kWedgeSide].y;
  if (flat21) p[kOpeningFoot].y = p[kOpeningStep].y;
  if (d.h1 == 0.0f) {
    p[kOpeningFoot].y = p[kOpeningBore].y;
    p[kOpeningAxis].y = d.rb;
  }
  if (flat43 && flat32 && flat21)
    for (S4Key i : {kWedgeSide, kOpeningStep, kOpeningFoot, kWedgeCorner, kFlankTop,
                    kWindingAxis, kLayerFlank})
      p[i].y = p[kOpeningAxis].y;
  if (std::fabs(d.h3 - d.h2) < kSameDepth) p[kOpeningStep].y = p[kWedgeSide].y;
  // A flat bottom narrower than the lining is no bottom: the corner reaches the axis.
  if (d.b3 / 2.0f < t / 2.0f) p[kBottomCorner].x = 0.0f;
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
    if (circle_tangent_points(p[kLayerFlank].x, p[kLayerFlank].y, d.r1, out.c.x, out.c.y,
                              p[kFlankEnd].x, p[kFlankEnd].y, other.x, other.y) != 0)
      return false;
  } else {
    p[kFlankEnd] = p[kBottomCorner];
  }
  p[kFlankEndCopy] = p[kFlankEnd];
  const float r22 = std::hypot(p[kFlankEnd].x, p[kFlankEnd].y);
  p[kToothEnd] = {sn * r22, cs * r22};
  p[kToothEndCopy] = p[kToothEnd];
  if (layers == 2) {
    p[kLayerFlank] = mid(p[kFlankTop], p[kFlankEnd]);
    p[kContourEnd] = p[kFlankTop];
    out.last = static_cast<int>(kLayerFlank);
  } else {
    p[kContourEnd] = d.r1 > 0.0f ? mid(p[kLayerFlank], p[kFlankEnd]) : p[kFlankTop];
    out.last = static_cast<int>(kFlankEnd);
  }
  return true;
}

namespace stator_s4_detail {

// An opening wider than this share of B2 leaves short bore arcs: each takes at least four
// nodes then, not two.
constexpr float kWideOpening = 0.8f;
constexpr int kWideOpeningNodes = 4;
// Shares of a segment's length over the iron node distance that set its count (below one the
// segment is laid coarser than the iron): the tooth top at four fifths, the wedge's top and the
// opening's step at five sixths, the tooth end and the slot bottom at a third.
constexpr float kToothTopShare = 0.8f;
constexpr float kWedgeTopShare = 0.83333f;
constexpr float kToothEndShare = 0.3333f;
constexpr float kBottomShare = 0.3333f;
constexpr float kOpeningStepShare = 0.833333f;
// The tooth's middle line above the winding area and the tooth top have at least three nodes,
// a corner arc at least four.
constexpr int kToothLineLeast = 3;
constexpr int kCornerLeast = 4;
// A corner radius under this share of the bottom width is laid without its own count.
constexpr float kCornerRatioLeast = 0.06f;
// The corner arc's length taken for its count at the slot bottom's size g: 0.7 pi R1, 1.4
// times the quarter circle it turns at most, so the corner is laid finer than its length.
constexpr float kCornerArcLength = 2.1991148f;
// Bore arcs of up to this count are doubled less one (their nodes halve the intervals).
constexpr int kBoreArcDoubled = 4;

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
  for (int i = 3; i <= k.last; ++i) N(i) = D(i) > kTiny ? nint(D(i) / z.w) + 1 : 0;

  const bool wide_opening = kWideOpening * d.b2 < d.sw;
  const float a2 = std::atan2(P(kBoreTooth).x, P(kBoreTooth).y) -
                   std::atan2(P(kOpeningBore).x, P(kOpeningBore).y);
  if (a2 > kTiny) {
    N(kBoreToothSeg) = nint(a2 / m) + 1;
    if (N(kBoreToothSeg) <= 2 && wide_opening) N(kBoreToothSeg) = kWideOpeningNodes;
  }
  if (D(kToothTopSeg) > kTiny)
    N(kToothTopSeg) = std::max(kToothLineLeast, nint(kToothTopShare * D(kToothTopSeg) / z.e) + 1);
  if (D(kWedgeTopSeg) > kTiny)
    N(kWedgeTopSeg) = floor_two(nint(kWedgeTopShare * D(kWedgeTopSeg) / z.e) + 1);
  if (D(kToothTipSeg) > kTiny)
    N(kToothTipSeg) = std::max(kToothLineLeast, nint(D(kToothTipSeg) / z.e) + 1);
  if (D(kWedgeSideSeg) > kTiny) N(kWedgeSideSeg) = floor_two(nint(D(kWedgeSideSeg) / z.e) + 1);
  if (D(kToothEndSeg) > kTiny)
    N(kToothEndSeg) = floor_two(nint(kToothEndShare * D(kToothEndSeg) / z.e) + 1);
  if (D(kBottomSeg) > kTiny)
    N(kBottomSeg) = floor_two(nint(kBottomShare * D(kBottomSeg) / z.e) + 1);
  if (D(kOpeningStepSeg) > kTiny)
    N(kOpeningStepSeg) = nint(kOpeningStepShare * D(kOpeningStepSeg) / z.e) + 1;
  if (rr > kCornerRatioLeast && d.r1 > kTiny)
    N(kCornerSeg) = std::max(kCornerLeast, nint(kCornerArcLength * d.r1 / z.g) + 1);
  if (N(kBoreToothSeg) <= kBoreArcDoubled) N(kBoreToothSeg) = 2 * N(kBoreToothSeg) - 1;
  // The two bore arcs together carry the air-gap nodes of the half pitch.
  const int nh = nint(h / m) + 1;
  N(kBoreOpeningSeg) = std::abs(nh - N(kBoreToothSeg) + 1);
  if (N(kBoreOpeningSeg) <= 2 && wide_opening) N(kBoreOpeningSeg) = kWideOpeningNodes;
  for (int i = 2; i <= 11; ++i) N(i) = std::max(N(i), 2);
  N(kWindingTopSeg) = N(kBoreOpeningSeg);
  if (D(kBottomSeg) > 0.0f) N(kBottomSeg) = N(kBoreOpeningSeg);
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
constexpr float kWedgeSpacing = 1.2f;
// The opening's side of a slot without an overhanging tip: 1.2 H1 over the air-gap size, at
// most the count of the tooth's middle line beside it.
constexpr float kOpeningSideShare = 1.2f;
// The slot axis from the top of the winding area to the opening at 0.8 of the iron size.
constexpr float kAxisSpacing = 0.8f;
// The slot bottom at twice the air-gap size.
constexpr float kBottomSpacing = 2.0f;
// A divided tooth body: its first piece takes 15 % of the flank from the top, at 0.3 of its
// length over the iron size; on the rest of the flank the node distance grows to 1.2 times
// (with the relative distance's 0.6 power) that across the tooth, and the count takes 0.55 of
// the length over it.
constexpr float kFlankTopPiece = 0.15f;
constexpr float kFlankTopShare = 0.3f;
constexpr float kFlankGrowth = 1.2f;
constexpr float kFlankShare = 0.55f;
// The ring under a rounded slot bottom lies 1.5 corner radii beyond it; its sides at 0.6 of
// their length over the ring's interval.
constexpr float kRingDepth = 1.5f;
constexpr float kRingSideShare = 0.6f;
// The yoke's sides at half their length over the interval across the tooth end; four nodes
// when that gives fewer than three or there is no such interval.
constexpr float kYokeSideShare = 0.5f;
constexpr int kYokeSideNodes = 4;
// A rotor's yoke arc (the shaft side) at half its length over the iron size.
constexpr float kShaftArcShare = 0.5f;
// The lower layer's flank at 1.6 times the iron size.
constexpr float kLayerSpacing = 1.6f;
// The lining's corner: an arc when its ends lie more than two linings apart, else a line (or
// one point under half a lining). Its bottom strip is laid when the corner ends more than 0.3
// linings off the slot axis.
constexpr float kLiningArcLeast = 2.0f;
constexpr float kLiningBottomLeast = 0.3f;
// The band's two rows, seeded a quarter and three quarters into the band.
constexpr std::array<float, 2> kBandRowDepths = {0.25f, 0.75f};

// The chains and regions of one half pitch, laid step by step in the order the mesh needs them.
class S4HalfPitch {
 public:
  S4HalfPitch(const S4Dims& d, const S4Options& o, const S4Points& k,
              const std::array<int, 24>& counts, const S4Sizes& z, const S4Frame& fr)
      : d_(d), o_(o), k_(k), fr_(fr), s_(fr.side), sn_(std::sin(fr.h)), cs_(std::cos(fr.h)),
        w_(z.w), e_(z.e), f6_(std::pow(o.f, 0.6f)), nodes_(fr.nodes),
        divided_(o.vertical || o.layers == 0),
        // Without a yoke the slot bottom borders the winding area alone, which is meshed after
        // the mirror: a bottom laid before it would hang loose on the half pitch's boundary and
        // stop the mirror, so it is laid across the whole slot afterwards. A lining borders it
        // before the mirror and needs it closed there.
        late_bottom_(!fr.yoke && !o.vertical && !(fr.t > 0.0f && fr.nodes)),
        offset_(o.begins_in_slot ? fr.h : 0.0f) {
    out_.n = counts;
    layer_top_ = k.p[kLayerFlank];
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
  b_.arc(P(kBoreTooth), P(kOpeningBore), N(kBoreToothSeg));
  if (nodes_) b_.arc(P(kOpeningBore), P(kBoreAxis), N(kBoreOpeningSeg));
}

// A winding area wider than the opening (B2 > B1): the opening, the wedge and the tooth tip
// that overhangs the winding area, a subregion of its own.
void S4HalfPitch::overhanging_tip() {
  N(kToothEndSeg) = 0;
  if (nodes_) N(kToothEndSeg) = b_.line_dist(P(kFlankTop), P(kToothTopCopy2), o_.fs * w_);
  const bool wedge = d_.h4 > d_.h3;
  const S4Point wedge_axis{0.0f, P(kWedgeSide).y};
  if (d_.sw > 0.0f) {
    b_.line_dist(P(kOpeningBore), P(kOpeningFoot), o_.fs * w_);
    if (nodes_) b_.line_dist(P(kBoreTooth), P(kToothTopCopy), o_.fs * w_);
    b_.line(P(kOpeningStep), P(kOpeningFoot), N(kOpeningStepSeg));
    b_.line(P(kOpeningStep), P(kWedgeSide), N(kWedgeSideSeg));
    b_.line_dist(P(kFlankTop), P(kWedgeSide), kWedgeSpacing * e_);
    if (wedge) {
      b_.line(P(kFlankTop), P(kWindingAxis), N(kBoreOpeningSeg));
      b_.line_dist(P(kBoreAxis), wedge_axis, w_ * f6_);
      b_.line_dist(P(kWindingAxis), wedge_axis, kWedgeSpacing * e_);
      // The wedge ends at the depth H3 across the half slot, apart from the opening.
      b_.line_dist(wedge_axis, P(kWedgeSide), kWedgeSpacing * e_);
    } else if (nodes_) {
      b_.line_dist(P(kWindingAxis), P(kWedgeSide), kWedgeSpacing * e_);
      b_.line_dist(P(kBoreAxis), P(kOpeningAxis), w_ * f6_);
      b_.line_dist(P(kWindingAxis), P(kOpeningAxis), kWedgeSpacing * e_);
    }
  }
  if (wedge)
    b_.region({centroid(wedge_axis, P(kFlankTop), P(kWindingAxis)), S4Role::Wedge, "Wedg"});
  b_.region({centroid(P(kOpeningBore), P(kBoreAxis), P(kOpeningFoot)), S4Role::Air});
  // The tooth tip is seeded at the mean of its four corners: the centroid of the opening
  // corner, the tooth middle on the bore and P7 falls into the air gap once the bore arc
  // bulges (wide pitches).
  const S4Point tip{
      (P(kOpeningBore).x + P(kBoreTooth).x + P(kToothTopCopy).x + P(kFlankTop).x) / 4.0f,
      (P(kOpeningBore).y + P(kBoreTooth).y + P(kToothTopCopy).y + P(kFlankTop).y) / 4.0f};
  b_.region({tip, S4Role::Tooth, "StZa"});
}

// A winding area not wider than the opening: the opening, the wedge and the tooth top, which
// opens the tooth subregion.
void S4HalfPitch::straight_tip() {
  b_.line(P(kOpeningStep), P(kOpeningFoot), N(kOpeningStepSeg));
  if (nodes_) b_.line(P(kBoreTooth), P(kToothTop), N(kToothTipSeg));
  const bool opening = d_.h1 > 0.0f && d_.sw > 0.0f;
  if (opening) {
    const int kk =
        std::min(std::max(2, nint(kOpeningSideShare * d_.h1 / w_)), N(kToothTipSeg));
    b_.polar(P(kOpeningBore), P(kOpeningFoot), kk);
    if (nodes_) {
      b_.polar(P(kBoreAxis), P(kOpeningAxis), kk);
      b_.line(P(kOpeningFoot), P(kOpeningAxis), N(kBoreOpeningSeg));
    }
  }
  if (nodes_) b_.line(P(kToothTopCopy), P(kWedgeCorner), N(kToothTopSeg));
  if (nodes_ || d_.h4 - d_.h3 < kTiny) b_.line(P(kWedgeCorner), P(kFlankTop), N(kWedgeTopSeg));
  if (nodes_) b_.line(P(kFlankTop), P(kWindingAxis), N(kWindingTopSeg));
  // The wedge's side at the share of its top.
  if (d_.h4 > d_.h3)
    b_.line(P(kWedgeSide), P(kFlankTop),
            std::max(2, nint(kWedgeTopShare * dist(P(kFlankTop), P(kWedgeSide)) / e_) + 1));
  if (d_.h3 > d_.h2) b_.line(P(kWedgeSide), P(kOpeningStep), N(kWedgeSideSeg));
  if (d_.h4 > d_.h1 && nodes_) b_.line_dist(P(kWindingAxis), P(kOpeningAxis), kAxisSpacing * e_);
  if (opening) b_.region({centroid(P(kOpeningBore), P(kBoreAxis), P(kOpeningFoot)), S4Role::Air});
  // Across the tooth at the top of the winding area: the tooth top and the wedge's top.
  if (N(kToothTopSeg) > 0 && N(kWedgeTopSeg) > 0)
    N(kToothEndSeg) = N(kWedgeTopSeg) + N(kToothTopSeg) - 1;
  else if (N(kToothTopSeg) == 0)
    N(kToothEndSeg) = N(kWedgeTopSeg);
  else
    N(kToothEndSeg) = N(kToothTopSeg);
  if (d_.h4 > d_.h1) {
    S4Region wedge{centroid(P(kOpeningAxis), P(kFlankTop), P(kOpeningFoot)), S4Role::Wedge, "Wedg"};
    wedge.wedge_curve = true;
    b_.region(wedge);
  }
  S4Region tip{centroid(P(kOpeningBore), P(kBoreTooth), P(kWedgeSide)), S4Role::Tooth, "Iron"};
  tip.becomes_tooth = true;
  b_.region(tip);
}

// The flat slot bottom, unless it is laid across the whole slot after the mirror.
void S4HalfPitch::slot_bottom() {
  N(kBottomSeg) = count_at(dist(P(kBottomAxis), P(kBottomCorner)), kBottomSpacing * o_.fs * w_);
  if (!late_bottom_) b_.line(P(kBottomAxis), P(kBottomCorner), N(kBottomSeg));
}

// The tooth body beside the flank. Undivided layers (or a half slot closed along the axis)
// divide it at the flank's top: a short piece there and the rest of the flank.
void S4HalfPitch::tooth_body() {
  pc_ = P(kFlankTop);
  pb_ = {0.0f, P(kWindingAxis).y};
  pd_ = on_ray(std::hypot(P(kFlankTop).x, P(kFlankTop).y), sn_, cs_);
  if (!divided_) return;
  pc_ = {P(kFlankTop).x + kFlankTopPiece * (P(kFlankEnd).x - P(kFlankTop).x),
         P(kFlankTop).y + kFlankTopPiece * (P(kFlankEnd).y - P(kFlankTop).y)};
  pb_ = {0.0f, pc_.y};
  pd_ = on_ray(std::hypot(pc_.x, pc_.y), sn_, cs_);
  int kk = nint(kFlankTopShare * std::fabs(pc_.y - P(kWindingAxis).y) / e_);
  kk = kk <= 2 ? 3 : kk + 1;
  body_count_ = kk;
  if (o_.vertical && fr_.t == 0.0f) b_.line(P(kWindingAxis), pb_, kk);
  b_.line(P(kFlankTop), pc_, kk);
  if (nodes_) {
    b_.line(P(kToothTopCopy2), pd_, kk);
    b_.line(pc_, pd_, N(kToothEndSeg));
  }
  S4Region body{centroid(pc_, P(kFlankTop), P(kToothTopCopy2)), S4Role::Tooth,
                have_tooth_ ? "" : "SR02"};
  body.becomes_tooth = !have_tooth_;
  b_.region(body);
  have_tooth_ = true;
  g2_ = dist(pc_, pd_) * kFlankGrowth * f6_ /
        static_cast<float>(std::max(N(kToothEndSeg) - 1, 1));
  N(kFlankSeg) = std::max(3, nint(kFlankShare * dist(pc_, P(kFlankEnd)) / g2_) + 1);
  b_.line(pc_, P(kFlankEnd), N(kFlankSeg));
  if (nodes_) b_.line(pd_, P(kToothEnd), N(kFlankSeg));
}

// The corner arc on this side of the slot axis (`mirror` 1) or on the other (-1), laid
// counter-clockwise.
void S4HalfPitch::corner_arc(S4Builder& to, float mirror) {
  const S4Point p21{mirror * P(kBottomCorner).x, P(kBottomCorner).y};
  const S4Point p22{mirror * P(kFlankEnd).x, P(kFlankEnd).y};
  const S4Point c{mirror * k_.c.x, k_.c.y};
  if (s_ * mirror > 0.0f)
    to.slot_arc(p22, p21, c, d_.r1, N(kCornerSeg));
  else
    to.slot_arc(p21, p22, c, d_.r1, N(kCornerSeg));
}

// The corner arc, the slot axis along a half slot closed there, and the chain across the tooth
// at the flank's end.
void S4HalfPitch::flank_end() {
  if (d_.r1 > 0.0f && !late_bottom_) corner_arc(b_, 1.0f);
  if (divided_ && o_.vertical && fr_.t == 0.0f)
    b_.line(pb_, P(kBottomAxis),
            d_.r1 > 0.0f ? nint(dist(pb_, P(kBottomAxis)) / g2_) + 1 : N(kFlankSeg));
  if (nodes_) b_.line(P(kFlankEndCopy), P(kToothEndCopy), N(kToothEndSeg));
}

// The ring under a rounded slot bottom, when it lies short of the yoke circle; the yoke arc's
// count follows from the chains it spans.
void S4HalfPitch::yoke_ring() {
  pg_ = P(kToothEndCopy);
  ph_ = P(kBottomAxis);
  const float ring = P(kBottomAxis).y + kRingDepth * d_.r1;
  if (d_.r1 > 0.0f && ring < d_.ry) {
    ph_ = {0.0f, ring};
    pg_ = on_ray(ring, sn_, cs_);
    const int kk = std::max(3, N(kToothEndSeg) + N(kCornerSeg) + N(kBottomSeg) - 3);
    if (nodes_) b_.arc(pg_, ph_, kk);
    N(kYokeArcSeg) = kk;
    const float lt = dist(ph_, pg_) / static_cast<float>(kk - 1);
    if (nodes_) {
      b_.line(P(kToothEnd), pg_, nint(kRingSideShare * dist(P(kToothEnd), pg_) / lt) + 1);
      b_.line(ph_, P(kBottomAxis), nint(kRingSideShare * dist(ph_, P(kBottomAxis)) / lt) + 1);
    }
  } else {
    N(kYokeArcSeg) = N(kToothEndSeg) + N(kBottomSeg) - 1;
  }
}

// The yoke's sides and its arc.
void S4HalfPitch::yoke() {
  int kk = kYokeSideNodes;
  if (N(kYokeArcSeg) >= 2) {
    kk = nint(kYokeSideShare * dist(pg_, P(kYokeTooth)) /
              (dist(P(kBottomAxis), P(kToothEndCopy)) /
               static_cast<float>(N(kYokeArcSeg) - 1))) + 1;
    if (kk < 3) kk = kYokeSideNodes;
  }
  if (nodes_) {
    b_.line(pg_, P(kYokeTooth), kk);
    b_.line(ph_, P(kYokeAxis), kk);
  }
  // A rotor's yoke arc (the shaft side) is laid coarser; the count per pitch is that of the
  // arc as laid, so that it matches the nodes on the circle.
  if (s_ < 0.0f)
    N(kYokeArcSeg) =
        std::max(2, nint(kShaftArcShare * dist(P(kYokeTooth), P(kYokeAxis)) / e_) + 1);
  out_.yoke_arc_nodes = 2 * N(kYokeArcSeg) - 2;
  b_.arc(P(kYokeTooth), P(kYokeAxis), N(kYokeArcSeg));
}

// The rest of a divided tooth body, beside the flank.
void S4HalfPitch::tooth_end_region() {
  if (!divided_) return;
  S4Region body{centroid(pd_, P(kToothEndCopy), pc_), S4Role::Tooth};
  body.only_if_empty = true;
  b_.region(body);
  out_.tooth_point = body.at;
}

// The yoke and the ring under the slot bottom.
void S4HalfPitch::yoke_regions() {
  // The yoke lies beyond the ring, or beyond the slot bottom and the tooth end. On a wide
  // pitch the centroid of its corners falls short of it (into the tooth or the ring): the
  // point half-way through the yoke on the half-pitch's middle line stands in then.
  const bool ring_made = ph_.y != P(kBottomAxis).y;
  float inner = std::hypot(ph_.x, ph_.y);
  if (!ring_made) {
    for (S4Key i : {kToothEndCopy, kBottomAxis, kBottomCorner, kFlankEnd}) {
      const float r = std::hypot(P(i).x, P(i).y);
      inner = s_ > 0.0f ? std::max(inner, r) : std::min(inner, r);
    }
  }
  S4Point yoke_at = centroid(P(kYokeAxis), ph_, P(kYokeTooth));
  const float ry = std::hypot(yoke_at.x, yoke_at.y);
  if (s_ * (ry - inner) <= 0.0f || s_ * (d_.ry - ry) <= 0.0f)
    yoke_at = on_ray((inner + d_.ry) / 2.0f, std::sin(fr_.h / 2.0f), std::cos(fr_.h / 2.0f));
  S4Region yoke{yoke_at, S4Role::Yoke, "StJo"};
  yoke.only_if_empty = true;
  b_.region(yoke);
  out_.yoke_point = yoke.at;
  if (pg_.x != P(kToothEndCopy).x && d_.r1 > 0.0f) {
    S4Region ring_area{centroid(P(kFlankEndCopy), P(kToothEndCopy), pg_), S4Role::Yoke};
    ring_area.only_if_empty = true;
    b_.region(ring_area);
    out_.yoke_point = ring_area.at;
  }
}

// Two layers one above the other: the tooth beside them in two parts.
void S4HalfPitch::two_layer_tooth() {
  const int kk = b_.line_dist(P(kFlankEnd), P(kLayerFlank), kLayerSpacing * e_);
  const S4Point pr = on_ray(std::hypot(P(kLayerFlank).x, P(kLayerFlank).y), sn_, cs_);
  if (nodes_) {
    b_.line(P(kToothEnd), pr, kk);
    b_.line(pr, P(kLayerFlank), N(kToothEndSeg));
  }
  N(kLayerFlankSeg) = kk;
  b_.line(P(kFlankTop), P(kLayerFlank), kk);
  if (nodes_) b_.line(P(kToothTopCopy2), pr, kk);
  S4Region upper{centroid(P(kContourEnd), pr, P(kToothTopCopy2)), S4Role::Tooth,
                 have_tooth_ ? "" : "StZa"};
  upper.becomes_tooth = !have_tooth_;
  upper.only_if_empty = true;
  b_.region(upper);
  have_tooth_ = true;
  out_.tooth_point = upper.at;
  if (nodes_) {
    S4Region lower{centroid(P(kLayerFlank), P(kFlankEnd), pr), S4Role::Tooth};
    lower.only_if_empty = true;
    b_.region(lower);
  }
}

// Slot insulation: a strip under the wedge, along the flank and the corner and over the
// bottom, each a piece of the lining subregion.
void S4HalfPitch::lining() {
  const float t = fr_.t;
  const float wf = w_ * f6_;
  strip_axis_ = {0.0f, P(kWindingAxis).y + s_ * t};
  const S4Point strip_flank{P(kFlankTop).x - t, P(kFlankTop).y + s_ * t};
  lining_nodes_ = b_.line_dist(strip_axis_, strip_flank, wf);
  b_.line(strip_axis_, P(kWindingAxis), 2);
  b_.line(strip_flank, P(kFlankTop), 2);
  S4Region strip{centroid(P(kWindingAxis), strip_axis_, P(kFlankTop)), S4Role::Lining, "Insu"};
  b_.region(strip);
  S4Region flank{{}, S4Role::Lining};
  const S4Point corner_bottom = d_.r1 < kTiny ? sharp_corner_lining(strip_flank, flank)
                                              : rounded_corner_lining(strip_flank, flank);
  b_.region(flank);
  bottom_axis_ = {P(kBottomAxis).x, P(kBottomAxis).y - s_ * t};
  if (std::fabs(P(kBottomAxis).x - corner_bottom.x) > kLiningBottomLeast * t) {
    lining_nodes_ = b_.line_dist(corner_bottom, bottom_axis_, wf);
    b_.line(bottom_axis_, P(kBottomAxis), 2);
    b_.region({centroid(bottom_axis_, P(kBottomAxis), corner_bottom), S4Role::Lining});
  }
}

// The lining's inner edge along the flank, in two pieces at the layer boundary with two
// layers, else in one of `single_count` nodes.
void S4HalfPitch::lining_flank(S4Point strip_flank, S4Point flank_foot, int single_count) {
  if (two_layers()) {
    const S4Point layer = mid(flank_foot, strip_flank);
    b_.line(strip_flank, layer, N(kLayerFlankSeg));
    b_.line(layer, flank_foot, N(kLayerFlankSeg));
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
  const float a1 = std::atan2(P(kBottomAxis).y - P(kBottomCorner).y,
                              P(kBottomAxis).x - P(kBottomCorner).x);
  const float a2 = std::atan2(P(kBottomCorner).y - P(kFlankTop).y,
                              P(kBottomCorner).x - P(kFlankTop).x);
  const float bb = (kPi - (a2 - a1)) / 2.0f, cc = kPi - a2 - bb;
  const float dd = s_ * t / std::sin(bb);
  const S4Point flank_foot{P(kBottomCorner).x - std::cos(cc) * dd,
                           P(kBottomCorner).y + std::sin(cc) * dd};
  lining_flank(strip_flank, flank_foot, body_count_ + N(kFlankSeg) - 1);
  b_.line(flank_foot, P(kBottomCorner), 2);
  flank.at = centroid(flank_foot, strip_flank, P(kBottomCorner));
  return flank_foot;
}

// The lining along a rounded corner: its inner arc about the corner's centre, one lining
// thickness in, and the corner piece between. Returns the inner arc's end at the bottom.
S4Point S4HalfPitch::rounded_corner_lining(S4Point strip_flank, S4Region& flank) {
  const float t = fr_.t;
  const S4Point c = k_.c, p21 = P(kBottomCorner), p22 = P(kFlankEnd);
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
  if (r > kLiningArcLeast * t) {
    if (s_ > 0.0f)
      b_.centre_arc(corner_flank, corner_bottom, c, d_.r1 - t, N(kCornerSeg));
    else
      b_.centre_arc(corner_bottom, corner_flank, c, d_.r1 - t, N(kCornerSeg));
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
                 N(kCornerSeg));
  b_.region(corner);
  lining_flank(strip_flank, flank_foot, body_count_ + N(kFlankSeg));
  flank.at = two_layers() ? centroid(strip_flank, layer_top_, P(kLayerFlank))
                          : centroid(strip_flank, flank_foot, P(kFlankTop));
  return corner_bottom;
}

// A half slot closed along the axis holds one coil side.
void S4HalfPitch::vertical_coil() {
  if (fr_.t > 0.0f) b_.line(strip_axis_, bottom_axis_, flank_lining_nodes_);
  const S4Point q{
      (P(kFlankTop).x + P(kBottomAxis).x + P(kWindingAxis).x + P(kFlankEnd).x) / 4.0f,
      (P(kFlankTop).y + P(kBottomAxis).y + P(kWindingAxis).y + P(kFlankEnd).y) / 4.0f};
  b_.region({q, S4Role::Winding});
  out_.coil_points = {q, {-q.x, q.y}};
}

// The mirror line: the slot axis when the sector begins in a tooth, else the tooth middle.
// Without a yoke (and the slot bottom laid later) the axis ends at the top of the winding
// area.
void S4HalfPitch::mirror_line() {
  const S4Point axis_end = late_bottom_ ? P(kWindingAxis) : P(kYokeAxis);
  out_.mirror_axis = o_.begins_in_slot
                         ? std::array<S4Point, 2>{P(kBoreTooth), P(kYokeTooth)}
                         : std::array<S4Point, 2>{axis_end, P(kBoreAxis)};
}

// After the mirror: the slot bottom and its corners across the whole slot.
void S4HalfPitch::late_slot_bottom(S4Builder& after) {
  for (float mirror : {1.0f, -1.0f}) {
    after.line(P(kBottomAxis), {mirror * P(kBottomCorner).x, P(kBottomCorner).y}, N(kBottomSeg));
    if (d_.r1 > 0.0f) corner_arc(after, mirror);
  }
}

// After the mirror: the layer line across the slot and the winding areas.
void S4HalfPitch::winding_layers(S4Builder& after) {
  float u = std::fabs(P(kFlankEnd).y - P(kFlankTop).y) / 2.0f;
  std::vector<S4Point> centres;
  if (o_.layers == 2) {
    u = std::fabs(P(kFlankEnd).y - layer_top_.y) / 2.0f;
    if (nodes_) {
      const S4Point axis{0.0f, layer_top_.y};
      const int across = fr_.t > 0.0f ? lining_nodes_ : N(kWindingTopSeg);
      after.line(layer_top_, axis, across);
      after.line({-layer_top_.x, layer_top_.y}, axis, across);
    }
    centres.push_back({0.0f, layer_top_.y + s_ * u});
  }
  if (nodes_) {
    centres.push_back({0.0f, P(kWindingAxis).y + s_ * u});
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
  for (const float depth : kBandRowDepths) {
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
  if (lcm > 0) m = std::min(m, 2.0f * kPi / (12.0f * static_cast<float>(lcm)));
  return m;
}

int s4_element_limit(int elements_at_start) { return elements_at_start < 10 ? 24500 : 52500; }

float s4_coarser_nodedist(float nodedist_par, float f) {
  const float next = f > 2.5f ? f + 0.5f : f + 0.25f;
  return nodedist_par < 0.0f ? -next : next;
}

}  // namespace quelm::model
