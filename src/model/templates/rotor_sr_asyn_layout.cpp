#include "model/templates/rotor_sr_asyn_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <utility>

#include "base/numbers.h"
#include "model/templates/slot_layer_absorb.h"

namespace quelm::model {

namespace {

double sr_len(SrPoint a, SrPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }
double sr_abs(SrPoint a) { return std::hypot(a.x, a.y); }
SrPoint sr_pol(double r, double phi) { return {r * std::cos(phi), r * std::sin(phi)}; }
SrPoint sr_mean(std::initializer_list<SrPoint> pts) {
  SrPoint s;
  for (const SrPoint& q : pts) {
    s.x += q.x / static_cast<double>(pts.size());
    s.y += q.y / static_cast<double>(pts.size());
  }
  return s;
}
int sr_nint(double v) { return static_cast<int>(std::lround(v)); }

constexpr double kSrShortLength = 1.0e-6;  // a chain shorter than this is not laid

// Collects the chains in their order; a chain of vanishing length, or one whose two ends were
// already joined by a chain of the list (the same edge seen from two regions), is left out.
class SrChainList {
 public:
  explicit SrChainList(std::vector<SrChain>& out) : out_(out) {}
  void add(SrChainKind kind, SrPoint a, SrPoint b, int count, SrPoint centre = {},
           double radius = 0.0) {
    if (sr_len(a, b) <= kSrShortLength || count <= 0) return;
    for (const SrChain& c : out_) {
      if (c.kind != kind) continue;
      const bool same = sr_len(c.a, a) < kSrShortLength && sr_len(c.b, b) < kSrShortLength;
      const bool reversed = sr_len(c.a, b) < kSrShortLength && sr_len(c.b, a) < kSrShortLength;
      if (same || reversed) return;
    }
    out_.push_back({kind, a, b, std::max(count, 2), centre, radius});
  }
  void line(SrPoint a, SrPoint b, int count) { add(SrChainKind::Line, a, b, count); }

 private:
  std::vector<SrChain>& out_;
};

// The count of a group of chains laid at one node distance: taken from the first chain of the
// group that has a length, so that a vanished layer does not decide the count of the others.
int sr_group_count(std::initializer_list<std::pair<SrPoint, SrPoint>> chains, double dist) {
  for (const auto& [a, b] : chains)
    if (sr_len(a, b) > kSrShortLength) return sr_asyn_count_at(sr_len(a, b), dist);
  return 2;
}

// The key points by number (SrAsynLayout::p).
enum SrKey : std::size_t {
  kGapAxis = 1,           // P1: the air-gap circle on the slot centre line
  kOpeningGap = 2,        // P2: the opening's corner on the air-gap circle
  kGapTooth = 3,          // P3: the air-gap circle on the tooth centre line
  kHeadTooth = 4,         // P4: the tooth centre line at the radius of P5
  kHeadFoot = 5,          // P5: the wedge zone's lower corner on the slot side
  kOpeningFoot = 6,       // P6: the opening's lower corner
  kOpeningGapCopy = 7,    // P7: P2 again
  kOpeningAxis = 8,       // P8: the opening's foot on the slot centre line
  kLeakFoot = 9,          // P9: the leakage zone's lower corner on the slot side
  kLeakTooth = 10,        // P10: the tooth centre line at the radius of P9
  kUpperTooth = 11,       // P11: the tooth centre line at the radius of P12
  kUpperFoot = 12,        // P12: the upper winding layer's lower corner on the slot side
  kMiddleFoot = 13,       // P13: the intermediate layer's lower corner on the slot side
  kMiddleTooth = 14,      // P14: the tooth centre line at the radius of P13
  kBottomTooth = 15,      // P15: the tooth centre line at the radius of P16
  kSideFoot = 16,         // P16: the slot side's lower end (the rounding's start)
  kBottomEnd = 17,        // P17: the slot bottom's end of the rounding
  kBottomAxis = 18,       // P18: the slot bottom on the slot centre line
  kShaftAxis = 19,        // P19: the shaft line on the slot centre line
  kShaftTooth = 20,       // P20: the shaft line on the tooth centre line
  kBandOuterTooth = 21,   // P21: the band's outer circle on the tooth centre line
  kBandOuterAxis = 22,    // P22: the band's outer circle on the slot centre line
  kBandMidTooth = 23,     // P23: the band's middle circle on the tooth centre line
  kBandMidAxis = 24,      // P24: the band's middle circle on the slot centre line
  kBottomToothCopy = 25,  // P25: P15 again (the yoke's edge on the tooth centre line)
  kLeakAxis = 26,         // P26: the leakage zone's foot on the slot centre line
};

constexpr double kSrMm = 0.001;
// A rounding this close to half the bottom width is a semicircle.
constexpr double kSrSemicircle = 0.9;
// A slot bottom reaching past this share of the air-gap radius moves the circle out by a
// tenth of a percent beyond it.
constexpr double kSrBottomReach = 0.999;
constexpr double kSrGapEnlarge = 1.001;
// A slot side closer than this factor to the tooth centre line is narrowed to this share of
// the tooth line's position.
constexpr double kSrSideReach = 1.001;
constexpr double kSrNarrowed = 0.99;
// The counts of the tooth head's chains: at this share of their length over the node
// distance, at most this many nodes.
constexpr double kSrHeadShare = 0.7;
constexpr int kSrHeadMost = 4;
// Across the slot at the same share: a slot narrower than that takes no node on its centre line.
constexpr double kSrAcrossShare = 0.7;
// The layer sides at twice the tooth's node distance, the middle layer at 2.6 times the upper
// layer's.
constexpr double kSrLayerSpacing = 2.0;
constexpr double kSrMiddleSpacing = 2.6;
// The shaft line at one and a half times the node distance.
constexpr double kSrShaftSpacing = 1.5;

// The slot bottom: flat, or rounded with HKR (a semicircle when HKR nearly reaches BNS/2).
void sr_slot_bottom(const SrAsynDims& d, double y16, SrAsynLayout& out) {
  auto& P = out.p;
  if (d.hkr > 0.0) {
    const double x17 = d.hkr > kSrSemicircle * d.bns / 2.0 ? 0.0 : d.bns / 2.0 - d.hkr;
    P[kSideFoot] = {d.bns / 2.0, y16 + d.hkr};
    P[kBottomEnd] = {x17, y16};
    out.rounding_centre = {x17, y16 + d.hkr};
  } else {
    P[kSideFoot] = P[kBottomEnd] = {d.bns / 2.0, y16};
  }
}

// The key points: the slot bottom (the air-gap circle enlarged when it reaches it), the
// opening and head, the slot narrowed where it would cross the tooth centre line, the slot
// side's layer corners and the band. `bs` is the opening's width (0 without an opening).
void sr_key_points(SrAsynDims& d, const SrAsynFrame& fr, double bs, SrAsynLayout& out) {
  auto& P = out.p;
  const double tau = fr.tau, g = fr.g;
  const double phi_t = kPiDouble / 2.0 - tau / 2.0;
  double R = fr.r;
  const double y16 = R - d.htot;
  sr_slot_bottom(d, y16, out);
  if (sr_abs(P[kBottomEnd]) > kSrBottomReach * R) {
    R = kSrGapEnlarge * sr_abs(P[kBottomEnd]);
    out.r_enlarged = true;
  }
  out.r = R;
  P[kGapAxis] = {0.0, R};
  P[kOpeningGap] = {bs / 2.0, std::sqrt(R * R - bs * bs / 4.0)};
  P[kGapTooth] = sr_pol(R, phi_t);
  P[kOpeningFoot] = {bs / 2.0, R - d.hs};
  P[kHeadFoot] = {d.bn / 2.0, R - d.hs - d.hk};
  P[kHeadTooth] = sr_pol(sr_abs(P[kHeadFoot]), phi_t);
  P[kOpeningGapCopy] = P[kOpeningGap];
  P[kOpeningAxis] = {0.0, R - d.hs};
  // A slot whose lower end would cross the tooth centre line is narrowed to 0.99 of the
  // tooth line's position there; the rounding follows the narrower bottom.
  if (std::atan2(P[kSideFoot].y, P[kSideFoot].x) < kSrSideReach * phi_t) {
    d.bns = 2.0 * kSrNarrowed * P[kSideFoot].y * std::tan(tau / 2.0);
    d.hkr = std::min(d.hkr, d.bns / 2.0);
    out.bns_narrowed = true;
    sr_slot_bottom(d, y16, out);
  }
  out.bns = d.bns;
  out.hkr = d.hkr;
  // The slot side: vertical when BN = BNS, else the line from P5 to the side's lower end.
  const SrPoint low = P[kSideFoot];
  auto side_at = [&](double y) -> SrPoint {
    if (d.bn == d.bns || std::abs(low.y - P[kHeadFoot].y) < 1e-12) return {d.bn / 2.0, y};
    return {
        P[kHeadFoot].x + (low.x - P[kHeadFoot].x) * (y - P[kHeadFoot].y) / (low.y - P[kHeadFoot].y),
        y};
  };
  const double y9 = P[kHeadFoot].y - d.ho, y12 = y9 - d.hcuo, y13 = y12 - d.hzw;
  P[kLeakFoot] = d.ho == 0.0 ? P[kHeadFoot] : side_at(y9);
  P[kUpperFoot] = side_at(y12);
  P[kMiddleFoot] = side_at(y13);
  P[kLeakTooth] = sr_pol(sr_abs(P[kLeakFoot]), phi_t);
  P[kUpperTooth] = sr_pol(sr_abs(P[kUpperFoot]), phi_t);
  P[kMiddleTooth] = sr_pol(sr_abs(P[kMiddleFoot]), phi_t);
  P[kBottomTooth] = P[kBottomToothCopy] = sr_pol(sr_abs(P[kSideFoot]), phi_t);
  P[kBottomAxis] = {0.0, P[kBottomEnd].y};
  P[kShaftAxis] = {0.0, fr.rsh};
  P[kShaftTooth] = sr_pol(fr.rsh, phi_t);
  P[kLeakAxis] = {0.0, y9};
  P[kBandOuterTooth] = sr_pol(R + g, phi_t);
  P[kBandOuterAxis] = sr_pol(R + g, kPiDouble / 2.0);
  P[kBandMidTooth] = sr_pol(R + g / 2.0, phi_t);
  P[kBandMidAxis] = sr_pol(R + g / 2.0, kPiDouble / 2.0);
}

// The mesh reference points M1..M13.
void sr_reference_points(const SrAsynDims& d, const SrAsynFrame& fr, double bs, SrAsynLayout& out) {
  const auto& P = out.p;
  auto& M = out.m;
  const double R = out.r, g = fr.g;
  const double phi_t = kPiDouble / 2.0 - fr.tau / 2.0;
  const double y9 = P[kLeakAxis].y, y12 = y9 - d.hcuo, y13 = y12 - d.hzw;
  // The slot bottom's height as given, before the air-gap circle was enlarged.
  const double y16 = fr.r - d.htot;
  const double phi_band = (phi_t + kPiDouble / 2.0) / 2.0;
  M[1] = {bs / 4.0, (P[kGapAxis].y + P[kOpeningFoot].y) / 2.0};
  // Without a wedge zone the head is only as high as the opening: its reference point is the
  // mean of its corners, which stays above the line from P4 to P5.
  const SrPoint head_mean =
      sr_mean({P[kOpeningGap], P[kGapTooth], P[kHeadTooth], P[kHeadFoot], P[kOpeningFoot]});
  M[2] = d.hk != 0.0 ? SrPoint{(P[kOpeningGap].x + P[kGapTooth].x) / 2.0,
                               (P[kGapTooth].y + P[kHeadTooth].y) / 2.0}
                     : head_mean;
  // A wide tooth (few slots) lowers the line from P4 to P5 less than the midpoint rule above
  // assumes: a point below that line would mesh the area under the head in its place.
  const double below_head = (P[kHeadFoot].x - P[kHeadTooth].x) * (M[2].y - P[kHeadTooth].y) -
                            (P[kHeadFoot].y - P[kHeadTooth].y) * (M[2].x - P[kHeadTooth].x);
  if (below_head >= 0.0) M[2] = head_mean;
  M[3] = sr_mean({P[kHeadTooth], P[kHeadFoot], P[kLeakFoot], P[kLeakTooth]});
  M[4] = sr_mean({P[kLeakFoot], P[kLeakTooth], P[kUpperTooth]});
  M[5] = sr_mean({P[kUpperTooth], P[kUpperFoot], P[kMiddleFoot]});
  M[6] = sr_mean({P[kMiddleFoot], P[kMiddleTooth], P[kBottomTooth]});
  M[7] = sr_mean({P[kBottomTooth], P[kSideFoot], P[kShaftTooth]});
  M[8] = sr_pol((2.0 * R + 1.5 * g) / 2.0, phi_band);
  M[9] = sr_pol((2.0 * R + 0.5 * g) / 2.0, phi_band);
  M[10] = {P[kLeakFoot].x / 2.0, (P[kLeakFoot].y + P[kOpeningFoot].y) / 2.0};
  M[11] = {0.0, (y9 + y12) / 2.0};
  M[12] = {0.0, (y13 + y12) / 2.0};
  M[13] = {0.0, (y13 + y16) / 2.0};
}

// The lengths L1..L21 and node counts N1..N21.
std::array<double, 22> sr_counts(const SrAsynDims& d, const SrAsynFrame& fr, SrAsynLayout& out) {
  const auto& P = out.p;
  const double h = fr.h, f = fr.f;
  std::array<double, 22> L{};
  for (std::size_t k = 1; k <= 20; ++k) L[k] = sr_len(P[k], P[k + 1]);
  L[16] = d.hkr * kPiDouble / 2.0;
  L[21] = L[1] + L[2];
  auto& N = out.n;
  for (std::size_t k = 1; k <= 21; ++k) N[k] = L[k] > kSrShortLength ? sr_nint(L[k] / h) + 1 : 0;
  for (std::size_t k : {3u, 4u, 5u}) {
    int n = L[k] > kSrShortLength ? sr_nint(kSrHeadShare * L[k] / (h * f)) + 1 : 0;
    if (n == 1) n = 2;
    N[k] = std::min(n, kSrHeadMost);
  }
  if (N[3] <= 2) N[3] = 4;
  if (N[4] <= 2) N[4] = 3;
  if (N[5] <= 2) N[5] = 3;
  N[10] = N[11] = N[14] = N[15] = N[4];
  // The band's arcs carry the shared angular step, so that the air-gap side of the part meets
  // the nodes of the other part at the same step.
  N[21] = fr.step > 0.0 ? std::max(2, sr_nint((fr.tau / 2.0) / fr.step) + 1) : N[1] + N[2] - 1;
  return L;
}

// The chains of the half slot pitch: the air gap and head, the slot side and tooth centre line
// layer by layer, the yoke and the slot bottom.
void sr_half_chains(const SrAsynDims& d, const SrAsynFrame& fr, const std::array<double, 22>& L,
                    SrAsynLayout& out) {
  const auto& P = out.p;
  const auto& N = out.n;
  SrChainList half(out.half);
  half.add(SrChainKind::ArcOrigin, P[kOpeningGap], P[kGapAxis], N[1]);
  half.add(SrChainKind::ArcOrigin, P[kGapTooth], P[kOpeningGap], N[2]);
  half.add(SrChainKind::HalfFirst, P[kGapTooth], P[kHeadTooth], N[3]);
  half.line(P[kHeadTooth], P[kHeadFoot], N[4]);
  half.line(P[kHeadFoot], P[kOpeningFoot], N[5]);
  half.line(P[kOpeningFoot], P[kOpeningGapCopy], N[6]);
  half.line(P[kOpeningFoot], P[kOpeningAxis], N[1]);
  half.line(P[kGapAxis], P[kOpeningAxis], N[6]);
  const double d_tooth = L[4] / (N[4] - 1);
  const int c1 =
      sr_group_count({{P[kHeadFoot], P[kLeakFoot]}, {P[kHeadTooth], P[kLeakTooth]}}, d_tooth);
  half.line(P[kHeadFoot], P[kLeakFoot], c1);
  half.line(P[kHeadTooth], P[kLeakTooth], c1);
  half.line(P[kOpeningAxis], P[kLeakAxis], c1 + N[5]);
  if (d.ho != 0.0) half.line(P[kLeakFoot], P[kLeakTooth], N[4]);
  half.line(P[kUpperTooth], P[kUpperFoot], N[4]);
  half.line(P[kMiddleFoot], P[kMiddleTooth], N[4]);
  half.line(P[kBottomTooth], P[kSideFoot], N[4]);
  const int c_layers = sr_group_count({{P[kLeakTooth], P[kUpperTooth]},
                                       {P[kLeakFoot], P[kUpperFoot]},
                                       {P[kMiddleFoot], P[kSideFoot]},
                                       {P[kMiddleTooth], P[kBottomTooth]}},
                                      kSrLayerSpacing * d_tooth);
  half.line(P[kLeakTooth], P[kUpperTooth], c_layers);
  half.line(P[kLeakFoot], P[kUpperFoot], c_layers);
  half.line(P[kMiddleFoot], P[kSideFoot], c_layers);
  half.line(P[kMiddleTooth], P[kBottomTooth], c_layers);
  const int c_yoke =
      sr_group_count({{P[kShaftTooth], P[kBottomToothCopy]}, {P[kBottomAxis], P[kShaftAxis]}},
                     kSrLayerSpacing * d_tooth);
  half.line(P[kShaftTooth], P[kBottomToothCopy], c_yoke);
  half.line(P[kBottomAxis], P[kShaftAxis], c_yoke);
  const int c_mid =
      sr_group_count({{P[kUpperFoot], P[kMiddleFoot]}, {P[kUpperTooth], P[kMiddleTooth]}},
                     kSrMiddleSpacing * L[11] / (N[4] - 1));
  half.line(P[kUpperFoot], P[kMiddleFoot], c_mid);
  half.line(P[kUpperTooth], P[kMiddleTooth], c_mid);
  // Across the half slot two nodes: the slot is split only at its centre line.
  half.line(P[kLeakFoot], P[kLeakAxis], 2);
  if (d.hkr > 0.0) {
    half.add(SrChainKind::ArcAbout, P[kBottomEnd], P[kSideFoot], N[16], out.rounding_centre, d.hkr);
  }
  half.line(P[kBottomEnd], P[kBottomAxis], 2);
  half.line(P[kShaftAxis], P[kShaftTooth], sr_asyn_count_at(L[19], kSrShaftSpacing * fr.h * fr.f));
}

// The two layers of the air-gap band.
void sr_band_chains(SrAsynLayout& out) {
  const auto& P = out.p;
  const auto& N = out.n;
  SrChainList band(out.band);
  band.add(SrChainKind::ArcOrigin, P[kBandOuterTooth], P[kBandOuterAxis], N[21]);
  band.add(SrChainKind::ArcOrigin, P[kBandMidTooth], P[kBandMidAxis], N[21]);
  band.line(P[kGapTooth], P[kBandMidTooth], 2);
  band.line(P[kGapAxis], P[kBandMidAxis], 2);
  band.line(P[kBandOuterAxis], P[kBandMidAxis], 2);
  band.line(P[kBandOuterTooth], P[kBandMidTooth], 2);
}

// The regions meshed before the mirror.
void sr_regions_before(const SrAsynDims& d, const SrAsynFrame& fr, bool bridge, SrAsynLayout& out) {
  const auto& M = out.m;
  auto& before = out.before_mirror;
  if (bridge) before.push_back({M[1], SrRole::Air, 1});
  // The tooth head has iron whenever the slot has an opening or a wedge zone above the
  // leakage zone.
  if (d.hk != 0.0 || d.hs != 0.0) before.push_back({M[2], SrRole::Tooth, 2});
  if (d.ho != 0.0) before.push_back({M[3], SrRole::Tooth, 3});
  if (d.hcuo != 0.0) before.push_back({M[4], SrRole::Tooth, 4});
  if (d.hzw != 0.0) before.push_back({M[5], SrRole::Tooth, 5});
  before.push_back({M[6], SrRole::Tooth, 6});
  if (fr.rsh < out.p[kBottomAxis].y) before.push_back({M[7], SrRole::Yoke, 7});
  if (fr.band) {
    before.push_back({M[8], SrRole::Air, 8});
    before.push_back({M[9], SrRole::Air, 9});
  }
  if (d.hk > 0.0 || d.ho > 0.0) before.push_back({M[10], SrRole::Wedge, 10});
}

// The winding zones close only after the mirror: chains across the whole slot and the layers.
void sr_winding_after(const SrAsynDims& d, const SrAsynFrame& fr, SrAsynLayout& out) {
  const auto& P = out.p;
  const auto& M = out.m;
  SrChainList across(out.across);
  // Three nodes across the slot (one on its centre line), two where the slot is very narrow.
  const int n_across = sr_nint(kSrAcrossShare * P[kLeakFoot].x / (fr.h * fr.f)) == 0 ? 2 : 3;
  auto& after = out.after_mirror;
  if (out.layers == 2) {
    across.line(P[kUpperFoot], {-P[kUpperFoot].x, P[kUpperFoot].y}, n_across);
    across.line(P[kMiddleFoot], {-P[kMiddleFoot].x, P[kMiddleFoot].y}, n_across);
    if (d.hzw > 0.0) after.push_back({M[12], SrRole::Winding, 12});
    after.push_back({M[13], SrRole::Winding, 13});
    after.push_back({M[11], SrRole::Winding, 11});
  } else {
    after.push_back({M[13], SrRole::Winding, 13});
  }
  out.upper_layer = M[11];
  out.lower_layer = M[13];
}

}  // namespace

SrAsynDims sr_asyn_dims(std::span<const float> par) {
  auto mm = [&par](int i) {
    return std::fabs(static_cast<double>(par[static_cast<std::size_t>(i - 1)])) * kSrMm;
  };
  SrAsynDims d;
  d.da = mm(1);
  d.di = mm(2);
  d.hs = mm(3);
  d.bs = mm(4);
  d.hk = mm(5);
  d.bn = mm(6);
  d.bns = mm(7);
  d.hkr = mm(8);
  d.ho = mm(9);
  d.hcuo = mm(10);
  d.hzw = mm(11);
  d.hcuu = mm(12);
  d.nodedist = static_cast<double>(par[12]);
  d.g = mm(14);
  d.mu_wedge = static_cast<double>(par[14]);
  d.lfe = static_cast<double>(par[15]);
  d.htot = d.hk + d.hs + d.ho + d.hcuo + d.hzw + d.hcuu;
  return d;
}

void sr_asyn_redistribute(SrAsynDims& d, double h0) {
  absorb_thin_slot_layers<double>({d.hs, d.hk, d.ho, d.hcuo, d.hzw, d.hcuu, d.hkr}, d.bns, d.di,
                                  d.htot, h0);
}

int sr_asyn_count_at(double len, double dist) {
  if (dist > 0.0 && 1.3 * len > dist) return std::max(2, sr_nint(len / dist) + 1);
  return 2;
}

SrAsynLayout sr_asyn_layout(SrAsynDims& d, const SrAsynFrame& fr) {
  SrAsynLayout out;
  out.layers = d.hcuo > 0.0 ? 2 : 1;
  if (out.layers == 1) d.hcuo = d.hzw = 0.0;
  // Without an opening (no height or no width) the slot is closed by the tooth iron: the
  // opening's width does not enter the key points.
  const bool bridge = d.hs != 0.0 && d.bs != 0.0;
  const double bs = bridge ? d.bs : 0.0;
  sr_key_points(d, fr, bs, out);
  sr_reference_points(d, fr, bs, out);
  const std::array<double, 22> L = sr_counts(d, fr, out);
  sr_half_chains(d, fr, L, out);
  if (fr.band) sr_band_chains(out);
  sr_regions_before(d, fr, bridge, out);
  sr_winding_after(d, fr, out);
  const auto& P = out.p;
  const SrPoint outer = fr.band ? P[kBandOuterTooth] : P[kGapTooth];
  out.sides = {P[kShaftTooth], outer, SrPoint{-outer.x, outer.y},
               SrPoint{-P[kShaftTooth].x, P[kShaftTooth].y}};
  return out;
}

}  // namespace quelm::model
