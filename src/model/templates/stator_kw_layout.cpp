#include "model/templates/stator_kw_layout.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "model/chains/ndchn_line.h"

namespace quelm::model {

namespace stator_kw_layout {
namespace {

constexpr float kKwMinLength = 1e-6f;
// The chains beside the coil top (P5 -> P6 and its like) share one count at 1.4 air-gap
// distances, settled by the first of them when it is 1.3 times that long at least.
constexpr float kCoilTopSpread = 1.4f, kCoilTopReach = 1.3f;

float kw_dist(KwPt a, KwPt b) { return std::hypot(b.x - a.x, b.y - a.y); }
float kw_radius(KwPt a) { return std::hypot(a.x, a.y); }
KwPt kw_on_pitch(float r, float s, float c) { return {r * s, r * c}; }
TplPoint kw_tp(KwPt p) { return {p.x, p.y}; }
TplPoint kw_neg_x(KwPt p) { return {-static_cast<double>(p.x), p.y}; }

// The key points that depend on the slot only (P1..P25 and their aliases); the air-gap points
// P26..P30 are set by the caller. d carries the signs of kw_sign.
struct KwPoints {
  std::array<KwPt, 47> p{};
  float j = 0, g = 0, o = 0, t = 0;
  float i = 0, k = 0, l = 0, dc = 0, m = 0;
  int flank_case = 0;
  bool finite = true;
};

KwPoints kw_key_points(const KwDims& d, float F, float h) {
  KwPoints q;
  auto& P = q.p;
  const float s = std::sin(h), c = std::cos(h);
  q.t = d.tb / 2.0f;
  q.o = d.tw / 2.0f;
  q.j = d.sw + d.tw / 2.0f;
  q.g = (d.kw - d.sw) / 2.0f;
  q.i = F + d.t1;
  q.k = q.i + d.t2;
  q.l = q.k + d.t3;
  q.dc = q.l + d.hs;
  q.m = 2.0f * d.t1;
  const float j = q.j, o = q.o;
  const float af2 = F * F - j * j, tip2 = F * F - q.t * q.t;
  q.finite = af2 > 0.0f && tip2 > 0.0f;
  const float af = std::sqrt(std::max(af2, 0.0f));
  P[kKwBoreAxis] = {0.0f, F};
  P[kKwTipCorner] = {q.t, std::sqrt(std::max(tip2, 0.0f))};
  P[kKwTipFoot] = {o, q.i};
  P[kKwCornerInner] = {o - q.g, q.k};
  P[kKwCoilTop] = {o, q.l};
  P[kKwCoilSide] = {o, q.l + q.m};
  P[kKwCoilFoot] = {o, q.dc};
  P[kKwFarSlotBottom] = {j, q.dc};
  // The flank of the unwound tooth: on the circle through the tip corner P3 when the bore lies
  // outside the tip height there (a rotor), else from the bore or from the tip height.
  float y12 = 0.0f;
  const float through_tip = o * o + q.i * q.i - j * j;
  if (F > std::sqrt((d.t1 + af) * (d.t1 + af) + j * j)) {
    q.flank_case = 1;
    if (through_tip <= 0.0f) q.finite = false;
    y12 = std::sqrt(std::max(through_tip, 0.0f));
  } else if (d.closing != 0.0f) {
    q.flank_case = 2;
    y12 = d.t1 + af;
  } else {
    q.flank_case = 3;
    y12 = q.i;
  }
  float y11 = y12 + d.t2, y10 = y11 + d.t3, y9 = y10 + q.m;
  if (q.flank_case == 3) y11 = q.k, y10 = q.l, y9 = q.l + q.m;
  P[kKwFarCoilSide] = {j, y9};
  P[kKwFarCoilTop] = {j, y10};
  P[kKwFarCorner] = {j + q.g, y11};
  P[kKwFarTipFoot] = {j, y12};
  P[kKwFarBore] = {j, af};
  const float cr = d.closing > 0.0f ? std::fabs(y10) : q.l;
  const float er = d.closing > 0.0f ? q.m + cr : q.l + q.m;
  P[kKwBorePitch] = kw_on_pitch(F, s, c);
  P[kKwPitchCoilTop] = kw_on_pitch(cr, s, c);
  P[kKwPitchCoilSide] = kw_on_pitch(er, s, c);
  P[kKwPitchSlotBottom] = kw_on_pitch(kw_radius(P[kKwFarSlotBottom]), s, c);
  P[kKwYokePitch] = kw_on_pitch(d.ra, s, c);
  P[kKwYokeAxis] = {0.0f, d.ra};
  P[kKwAxisSlotBottom] = {0.0f, q.dc};
  P[kKwAxisCoilSide] = {0.0f, q.l + q.m};
  P[kKwAxisCoilTop] = {0.0f, q.l};
  P[kKwBoreAxisAgain] = {0.0f, F};
  P[kKwTipCornerAgain] = P[kKwTipCorner];
  P[kKwFarBoreAgain] = P[kKwFarBore];
  P[kKwBorePitchAgain] = P[kKwBorePitchCut] = P[kKwBorePitch];
  P[kKwCutTopAxis] = P[kKwAxisCoilTop];
  const bool no_t3 = d.t3 < 1e-6f && d.t3 > -1e-6f;
  P[kKwCutTopTooth] = no_t3 ? P[kKwCornerInner] : P[kKwCoilTop];
  P[kKwCutFarTop] = no_t3 ? P[kKwFarCorner] : P[kKwFarCoilTop];
  P[kKwCutFarTopPitch] = P[kKwPitchCoilTop];
  P[kKwCutCoilTop] = P[kKwCoilTop];
  P[kKwCutFarCoilTop] = P[kKwFarCoilTop];
  P[kKwCutSideTooth] = P[kKwCoilSide];
  P[kKwCutSideAxis] = P[kKwAxisCoilSide];
  P[kKwCutFarSide] = P[kKwFarCoilSide];
  P[kKwCutFarSidePitch] = P[kKwPitchCoilSide];
  P[kKwCutBottomAxis] = P[kKwAxisSlotBottom];
  P[kKwCutBottomTooth] = P[kKwCoilFoot];
  P[kKwCutFarBottom] = P[kKwFarSlotBottom];
  P[kKwCutFarBottomPitch] = P[kKwPitchSlotBottom];
  return q;
}

// The distance of a point from the pitch boundary, positive on the tooth side.
float kw_from_pitch(KwPt p, float h) { return p.y * std::sin(h) - p.x * std::cos(h); }

}  // namespace
}  // namespace stator_kw_layout

KwDims kw_dims(std::span<const float> par) {
  auto mm = [&par](std::size_t i) { return i < par.size() ? par[i] * 0.001f : 0.0f; };
  KwDims d;
  d.ri = mm(0);
  d.ra = mm(1);
  d.t1 = mm(2);
  d.t2 = mm(3);
  d.t3 = mm(4);
  d.hs = mm(5);
  d.sw = mm(6);
  d.kw = mm(7);
  d.tw = mm(8);
  d.tb = mm(9);
  d.f = par.size() > 10 ? par[10] : 0.0f;
  d.hag = mm(11);
  d.closing = par.size() > 12 ? par[12] : 0.0f;
  if (d.t1 < 1e-6f) {
    d.t1 = d.tw / 5.0f;
    if (d.t1 > d.hs / 2.0f) d.t1 = d.hs / 5.0f;
  }
  if (d.t2 < 1e-6f && d.t3 < 1e-6f) d.kw = d.sw;
  return d;
}

KwDims kw_sign(const KwDims& d) {
  KwDims s = d;
  if (!d.stator()) {
    s.t1 = -d.t1;
    s.t2 = -d.t2;
    s.t3 = -d.t3;
    s.hs = -d.hs;
    s.hag = -d.hag;
  }
  return s;
}

std::string kw_refusal_text(KwRefusal r) {
  using namespace stator_kw_layout;
  switch (r) {
    case KwRefusal::none:
      return {};
    case KwRefusal::widths:
      return std::string(kKwWidthsText);
    case KwRefusal::airgap:
      return std::string(kKwAirgapText);
    case KwRefusal::tip:
      return std::string(kKwTipText);
    case KwRefusal::depths:
      return std::string(kKwDepthsText);
  }
  return {};
}

KwRefusal kw_check(const KwDims& d, float f_radius, float h) {
  using namespace stator_kw_layout;
  if (0.6f * d.tw + d.sw > h * f_radius) return KwRefusal::widths;
  if (d.hag < 0.0002f) return KwRefusal::airgap;
  // The shapes the half pitch needs: every width and depth positive, the slot and the corner
  // inside the pitch with an unwound tooth left beside them, the tip short of the unwound
  // tooth, the coil space deeper than the two tip heights and the slot clear of the yoke circle.
  if (d.sw <= 0.0f || d.tw <= 0.0f || d.kw <= 0.0f || d.tb < 0.0f) return KwRefusal::widths;
  const KwPoints q = kw_key_points(kw_sign(d), f_radius, h);
  const auto& P = q.p;
  if (!q.finite || q.g >= q.o) return KwRefusal::widths;
  // The unwound tooth keeps at least a tenth of the wound tooth's width along its flank.
  for (int i : {8, 9, 10, 11, 12, 13}) {
    if (2.0f * kw_from_pitch(P[static_cast<std::size_t>(i)], h) < d.tw / 10.0f) {
      return KwRefusal::widths;
    }
  }
  if (q.t >= q.j) return KwRefusal::tip;
  if (d.t2 < 0.0f || d.t3 < 0.0f || d.hs <= 2.0f * d.t1) return KwRefusal::depths;
  // Along the wound tooth and along the unwound tooth the points follow each other into the
  // depth (s = 1 away from the centre for a stator, towards it for a rotor).
  const float s = d.stator() ? 1.0f : -1.0f;
  if (s * (q.i - P[2].y) <= 0.0f) return KwRefusal::depths;
  const int along_j[] = {13, 12, 10, 9, 8};
  for (std::size_t i = 0; i + 1 < std::size(along_j); ++i) {
    const float a = P[static_cast<std::size_t>(along_j[i])].y;
    const float b = P[static_cast<std::size_t>(along_j[i + 1])].y;
    if (s * (b - a) < 0.0f) return KwRefusal::depths;
  }
  if (s * (P[8].y - P[9].y) <= 0.0f) return KwRefusal::depths;
  if (d.stator()) {
    const float far = std::max({kw_radius(P[8]), kw_radius(P[11]), kw_radius(P[7])});
    if (far >= d.ra) return KwRefusal::depths;
  } else if (q.dc <= d.ra) {
    return KwRefusal::depths;
  }
  return KwRefusal::none;
}

float kw_coarser(float rel) { return rel > 2.5f ? rel + 0.5f : rel + 0.25f; }

namespace stator_kw_layout {
namespace {

// The band in front of the bore: its middle and its full height.
void place_band_points(const KwDims& d, const KwFrame& fr, std::array<KwPt, 47>& P) {
  const float F = fr.f_radius, h = fr.h;
  const float sn = std::sin(h), cs = std::cos(h);
  const float rm = fr.band ? F - d.hag / 2.0f : F;
  const float ro = fr.band ? F - d.hag : F;
  P[kKwBandMidAxis] = {0.0f, rm};
  P[kKwBandMidPitch] = kw_on_pitch(rm, sn, cs);
  P[kKwBandOuterAxis] = {0.0f, ro};
  P[kKwBandOuterPitch] = kw_on_pitch(ro, sn, cs);
  P[kKwBandMidPitchAgain] = P[kKwBandMidPitch];
}

// The relative node distance has the lower limits 0.5 (below 0.2: not given, 1); the iron's
// element size grows with its 0.6th power (0.6597539 = 0.5^0.6).
constexpr float kUnsetNodeDistance = 0.2f, kMinNodeDistance = 0.5f;
constexpr float kNodeDistanceExponent = 0.6f;
constexpr float kMinNodeDistancePower = 0.6597539f;
// Below a band of 1.5 mm the iron's elements are 5.5 air-gap distances, else 3.5: a thin band
// would otherwise fill the iron with nodes.
constexpr float kThinBand = 0.0015f;
constexpr float kIronSpreadThin = 5.5f, kIronSpread = 3.5f;

// Node distances: w along the air gap, b in the iron; the nodes of the half pitch on the band.
void set_node_distances(const KwDims& d, const KwFrame& fr, KwLayout& out) {
  float rel = d.f, p = 0.0f;
  if (rel < kUnsetNodeDistance) {
    rel = 1.0f;
    p = 1.0f;
  } else if (rel < kMinNodeDistance) {
    rel = kMinNodeDistance;
    p = kMinNodeDistancePower;
  } else {
    p = std::pow(rel, kNodeDistanceExponent);
  }
  out.rel = rel;
  float w = fr.f_radius * fr.step;
  const int nh = nint(fr.h / fr.step) + 1;
  const float hag = std::fabs(d.hag);
  const float b = hag < kThinBand ? p * kIronSpreadThin * w : p * kIronSpread * w;
  if (w > b) w = b;
  out.w = w;
  out.b = b;
  out.nh = nh;
}

// The slot's bottom side is 1.5 times as fine as the iron elsewhere.
constexpr float kSlotBottomDensity = 1.5f;

// The segment counts at the node distances, opposite sides of the slot's pieces alike.
void set_segment_counts(const std::array<KwPt, 47>& P, KwLayout& out) {
  const float w = out.w, b = out.b;
  auto& N = out.n;
  std::array<float, 47> D{};
  for (std::size_t i = 1; i <= 45; ++i) {
    D[i] = kw_dist(P[i], P[i + 1]);
    N[i] = D[i] > kKwMinLength ? nint(D[i] / w) + 1 : 0;
  }
  // The ways in the iron away from the air gap.
  for (std::size_t i :
       {kKwCoilFoot, kKwFarSlotBottom, kKwPitchSlotBottom, kKwCutTopAxis, kKwCutSideTooth}) {
    N[i] = D[i] > kKwMinLength ? nint(D[i] / b) + 1 : 0;
  }
  if (D[kKwCutSideTooth] > kKwMinLength)
    N[kKwCutSideTooth] = nint(kSlotBottomDensity * D[kKwCutSideTooth] / b) + 1;
  if (N[kKwFarSlotBottom] <= 3) N[kKwFarSlotBottom] = 4;
  if (N[kKwCoilFoot] <= 2) N[kKwCoilFoot] = 3;
  N[kKwTipCorner] = std::min(N[kKwTipCorner], 3);
  N[kKwTipFoot] = std::min(N[kKwTipFoot], 3);
  N[kKwCornerInner] = std::min(N[kKwCornerInner], 3);
  N[kKwFarTipFoot] = N[kKwTipCorner];
  N[kKwFarCorner] = N[kKwTipFoot];
  N[kKwCoilSide] = N[kKwFarSlotBottom];
  N[kKwPitchCoilSide] = N[kKwFarSlotBottom];
  N[kKwAxisSlotBottom] = N[kKwFarSlotBottom];
  N[kKwFarCoilTop] = N[kKwCornerInner];
  // Without T3 the corner piece P10 -> P11 still closes the coil-space side of the unwound tooth.
  if (N[kKwFarCoilTop] == 0 && D[kKwFarCoilTop] > kKwMinLength)
    N[kKwFarCoilTop] = std::max(nint(D[kKwFarCoilTop] / w) + 1, 2);
  if (N[kKwCutSideTooth] <= 2) N[kKwCutSideTooth] += 1;
  N[kKwAxisCoilTop] = std::max(N[kKwTipCorner] + N[kKwTipFoot] + N[kKwCornerInner] - 3, 3);
  N[kKwYokeAxis] = N[kKwPitchSlotBottom];
  N[kKwCutTopAxis] = (2 * N[kKwCutTopAxis] == 2 || 2 * N[kKwCutTopAxis] < 1)
                         ? 2 * N[kKwCutTopAxis] + 2
                         : 2 * N[kKwCutTopAxis] + 1;
  for (std::size_t i = 1; i <= 45; ++i) {
    if (N[i] == 1) N[i] = 2;
  }
  if (N[kKwFarBore] <= 3) N[kKwFarBore] += 1;
  N[kKwPitchSlotBottom] = std::max(N[kKwPitchSlotBottom], 3);
  N[kKwYokeAxis] = std::max(N[kKwYokeAxis], 3);
  N[kKwCutSideTooth] = std::max(N[kKwCutSideTooth], 3);
  N[kKwYokePitch] = N[kKwCoilFoot] + 2 * N[kKwCutSideTooth] - 2;
  N[kKwTipCornerAgain] = out.nh - N[kKwBoreAxis] - N[kKwFarBore] + 2;
  // The count of the chains at the node distance 1.4 w, as the first of them settles it.
  const float dk = kCoilTopSpread * w, len56 = D[kKwCoilTop];
  out.k = (dk > 0.0f && kCoilTopReach * len56 > dk) ? nint(len56 / dk) + 1 : 2;
}

// The chains of the tooth, the slot and the yoke. The opening's share of the bore nodes may
// come out below two: its chains keep two nodes.
void lay_slot_chains(const std::array<KwPt, 47>& P, bool on, KwLayout& out) {
  TplSector& s = out.sector;
  const auto& N = out.n;
  const int k = out.k;
  const int n24 = std::max(N[kKwTipCornerAgain], 2);
  auto chain = [&s, &P](TplChainKind kind, std::size_t a, std::size_t b2, int nodes) {
    s.chains.push_back(tpl_chain(kind, kw_tp(P[a]), kw_tp(P[b2]), nodes));
  };
  using K = TplChainKind;
  chain(K::arc_origin, kKwTipCorner, kKwBoreAxis, N[kKwBoreAxis]);
  chain(K::line, kKwTipCorner, kKwTipFoot, N[kKwTipCorner]);
  chain(K::line, kKwTipFoot, kKwCornerInner, N[kKwTipFoot]);
  chain(K::line, kKwCornerInner, kKwCoilTop, N[kKwCornerInner]);
  chain(K::line, kKwCoilTop, kKwCoilSide, k);
  if (on) chain(K::line, kKwAxisCoilSide, kKwAxisCoilTop, k);
  chain(K::line, kKwFarCoilSide, kKwFarCoilTop, k);
  if (on) chain(K::line, kKwPitchCoilTop, kKwPitchCoilSide, k);
  chain(K::polar, kKwCoilSide, kKwCoilFoot, N[kKwCoilSide]);
  chain(K::line, kKwCoilFoot, kKwFarSlotBottom, N[kKwCoilFoot]);
  chain(K::polar, kKwFarSlotBottom, kKwFarCoilSide, N[kKwFarSlotBottom]);
  chain(K::line, kKwFarCoilTop, kKwFarCorner, N[kKwFarCoilTop]);
  chain(K::line, kKwFarCorner, kKwFarTipFoot, N[kKwFarCorner]);
  chain(K::line, kKwFarTipFoot, kKwFarBore, N[kKwFarTipFoot]);
  if (on) {
    chain(K::polar, kKwPitchCoilSide, kKwPitchSlotBottom, N[kKwPitchCoilSide]);
    chain(K::line, kKwPitchSlotBottom, kKwYokePitch, N[kKwPitchSlotBottom]);
    chain(K::line, kKwYokeAxis, kKwAxisSlotBottom, N[kKwYokeAxis]);
    chain(K::polar, kKwAxisSlotBottom, kKwAxisCoilSide, N[kKwAxisSlotBottom]);
    chain(K::line, kKwBoreAxisAgain, kKwAxisCoilTop, N[kKwAxisCoilTop]);
    chain(K::line, kKwBorePitch, kKwPitchCoilTop, N[kKwAxisCoilTop]);
  }
  chain(K::arc_origin, kKwBorePitch, kKwFarBore, N[kKwFarBore]);
  if (on) {
    chain(K::line, kKwCutTopAxis, kKwCutTopTooth, N[kKwCutTopAxis]);
    chain(K::line, kKwCutFarTop, kKwCutFarTopPitch, N[kKwCutTopAxis]);
    // Without the closing region the line across the slot would run beside the arc that closes
    // the opening, between the same two points: the opening's arc bounds the coil space then.
    if (out.closing_region) chain(K::line, kKwCoilTop, kKwFarCoilTop, n24);
    chain(K::line, kKwCutSideTooth, kKwCutSideAxis, N[kKwCutSideTooth]);
    chain(K::line, kKwCutFarSide, kKwCutFarSidePitch, N[kKwCutSideTooth]);
    chain(K::line, kKwCutBottomAxis, kKwCutBottomTooth, N[kKwCutSideTooth]);
    chain(K::line, kKwCutFarBottom, kKwCutFarBottomPitch, N[kKwCutSideTooth]);
  }
  chain(K::arc_origin, kKwYokePitch, kKwYokeAxis, N[kKwYokePitch]);
  if (on) {
    chain(K::arc_origin, kKwFarBoreAgain, kKwTipCornerAgain, n24);
    chain(K::arc_origin, kKwFarTipFoot, kKwTipFoot, n24);
  }
}

// The band in two layers: radial pieces at the tooth axis and the pitch boundary, arcs of nh
// nodes at the middle and the full band height.
void lay_band_chains(const std::array<KwPt, 47>& P, KwLayout& out) {
  TplSector& s = out.sector;
  const int nh = out.nh;
  auto chain = [&s, &P](TplChainKind kind, std::size_t a, std::size_t b2, int nodes) {
    s.chains.push_back(tpl_chain(kind, kw_tp(P[a]), kw_tp(P[b2]), nodes));
  };
  using K = TplChainKind;
  chain(K::line, kKwBoreAxis, kKwBandMidAxis, 2);
  chain(K::line, kKwBorePitch, kKwBandMidPitch, 2);
  chain(K::arc_origin, kKwBandMidPitch, kKwBandMidAxis, nh);
  chain(K::line, kKwBandMidAxis, kKwBandOuterAxis, 2);
  chain(K::line, kKwBandMidPitch, kKwBandOuterPitch, 2);
  chain(K::arc_origin, kKwBandOuterPitch, kKwBandOuterAxis, nh);
}

// The band's air at a quarter and at three quarters of its height.
constexpr float kBandLowerShare = 0.75f;

// The areas: the band's two layers, the stator iron (the tooth tip first), the slot's air.
void add_areas(const KwDims& d, const KwFrame& fr, const std::array<KwPt, 47>& P, bool band,
               int curve_key, KwLayout& out) {
  TplSector& s = out.sector;
  const float F = fr.f_radius, h = fr.h;
  auto seed = [&P](std::size_t a, std::size_t b2, std::size_t c) {
    const KwPt& pa = P[a];
    const KwPt& pb = P[b2];
    const KwPt& pc = P[c];
    return TplPoint{(pa.x + pb.x + pc.x) / 3.0f, (pa.y + pb.y + pc.y) / 3.0f};
  };
  auto air = [&s](TplPoint at) {
    TplArea a;
    a.ref = at;
    s.areas.push_back(a);
  };
  if (band) {
    const float phi = kPi / 2.0f - h / 2.0f;
    for (float r : {F - d.hag / 4.0f, F - kBandLowerShare * d.hag}) {
      air(TplPoint{r * std::cos(phi), r * std::sin(phi)});
    }
  }
  const TplPoint iron[] = {seed(kKwBoreAxis, kKwTipCorner, kKwTipFoot),
                           seed(kKwAxisCoilTop, kKwCoilTop, kKwCoilSide),
                           seed(kKwAxisCoilSide, kKwCoilFoot, kKwCoilSide),
                           seed(kKwAxisSlotBottom, kKwCoilFoot, kKwYokeAxis),
                           seed(kKwFarCoilSide, kKwPitchCoilSide, kKwPitchSlotBottom),
                           seed(kKwPitchCoilSide, kKwFarCoilTop, kKwPitchCoilTop),
                           seed(kKwFarTipFoot, kKwFarBore, kKwBorePitch)};
  out.iron_seed = iron[0];
  bool first = true;
  for (const TplPoint& at : iron) {
    TplArea a;
    a.ref = at;
    a.name = "stat";
    a.colour = 15;
    a.group = "stat";
    a.new_subregion = first;
    first = false;
    a.material = {true, 4, curve_key, 1000.0, 1.0};
    s.areas.push_back(a);
  }
  air(seed(kKwCoilSide, kKwCoilFoot, kKwFarSlotBottom));
  air(seed(kKwFarBore, kKwTipCorner, kKwTipFoot));
  // The closing region between the opening's arc and the line across the slot: in the middle of
  // the slot, half way between them (a centroid of P3, P4 and P11 falls onto the arc without T2).
  if (out.closing_region) {
    const KwPt& a = P[kKwTipFoot];
    const KwPt& b2 = P[kKwCoilTop];
    const KwPt& c = P[kKwFarCoilTop];
    const KwPt& e = P[kKwFarTipFoot];
    air(TplPoint{(a.x + b2.x + c.x + e.x) / 4.0f, (a.y + b2.y + c.y + e.y) / 4.0f});
  }
}

// Mirror about the tooth axis, from the yoke to the band for a stator, the other way round for
// a rotor; the corners of the pitch and the value zero along the yoke arc.
void close_sector(const KwDims& d, const std::array<KwPt, 47>& P, bool on, TplSector& s) {
  const TplPoint yoke_axis = kw_tp(P[kKwYokeAxis]), band_axis = kw_tp(P[kKwBandOuterAxis]);
  s.mirror_axis = d.stator() ? std::array<TplPoint, 2>{yoke_axis, band_axis}
                             : std::array<TplPoint, 2>{band_axis, yoke_axis};
  s.corners = {kw_tp(P[kKwYokePitch]), kw_tp(P[kKwBandOuterPitch]), kw_neg_x(P[kKwBandOuterPitch]),
               kw_neg_x(P[kKwYokePitch])};
  s.bcond_line = d.stator()
                     ? std::array<TplPoint, 2>{kw_tp(P[kKwYokePitch]), kw_neg_x(P[kKwYokePitch])}
                     : std::array<TplPoint, 2>{kw_neg_x(P[kKwYokePitch]), kw_tp(P[kKwYokePitch])};
  s.bcond = on;
}

}  // namespace
}  // namespace stator_kw_layout

KwLayout kw_layout(const KwDims& d, const KwFrame& fr, int curve_key) {
  using namespace stator_kw_layout;
  KwLayout out;
  KwPoints q = kw_key_points(d, fr.f_radius, fr.h);
  auto& P = q.p;
  out.flank_case = q.flank_case;
  place_band_points(d, fr, P);
  set_node_distances(d, fr, out);
  set_segment_counts(P, out);

  TplSector& s = out.sector;
  s.window = {kw_tp(P[kKwBorePitch]), kw_tp(P[kKwYokePitch]), kw_tp(P[kKwYokeAxis]),
              kw_tp(P[kKwBoreAxis])};
  const bool on = fr.nodes;
  out.closing_region = d.t2 != 0.0f || d.t3 != 0.0f;
  lay_slot_chains(P, on, out);
  const bool band = fr.band && on;
  if (band) lay_band_chains(P, out);
  add_areas(d, fr, P, band, curve_key, out);
  close_sector(d, P, on, s);
  for (std::size_t i = 0; i <= 46; ++i) out.p[i] = P[i];
  return out;
}

}  // namespace quelm::model
