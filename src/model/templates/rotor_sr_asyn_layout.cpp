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

}  // namespace

SrAsynDims sr_asyn_dims(std::span<const float> par) {
  auto mm = [&par](int i) {
    return std::fabs(static_cast<double>(par[static_cast<std::size_t>(i - 1)])) * 0.001;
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
  auto& P = out.p;
  auto& M = out.m;
  const double tau = fr.tau;
  const double phi_t = kPiDouble / 2.0 - tau / 2.0;
  const double h = fr.h, f = fr.f, g = fr.g;
  double R = fr.r;
  const double rsh = fr.rsh;
  out.layers = d.hcuo > 0.0 ? 2 : 1;
  if (out.layers == 1) d.hcuo = d.hzw = 0.0;
  // Without an opening (no height or no width) the slot is closed by the tooth iron: the
  // opening's width does not enter the key points.
  const bool bridge = d.hs != 0.0 && d.bs != 0.0;
  const double bs = bridge ? d.bs : 0.0;

  // Slot bottom: flat, or rounded with HKR (a semicircle when HKR nearly reaches BNS/2).
  const double y16 = R - d.htot;
  auto bottom = [&] {
    if (d.hkr > 0.0) {
      const double x17 = d.hkr > 0.9 * d.bns / 2.0 ? 0.0 : d.bns / 2.0 - d.hkr;
      P[16] = {d.bns / 2.0, y16 + d.hkr};
      P[17] = {x17, y16};
      out.rounding_centre = {x17, y16 + d.hkr};
    } else {
      P[16] = P[17] = {d.bns / 2.0, y16};
    }
  };
  bottom();
  if (sr_abs(P[17]) > 0.999 * R) {
    R = 1.001 * sr_abs(P[17]);
    out.r_enlarged = true;
  }
  out.r = R;

  P[1] = {0.0, R};
  P[2] = {bs / 2.0, std::sqrt(R * R - bs * bs / 4.0)};
  P[3] = sr_pol(R, phi_t);
  P[6] = {bs / 2.0, R - d.hs};
  P[5] = {d.bn / 2.0, R - d.hs - d.hk};
  P[4] = sr_pol(sr_abs(P[5]), phi_t);
  P[7] = P[2];
  P[8] = {0.0, R - d.hs};

  // A slot whose lower end would cross the tooth centre line is narrowed to 0.99 of the
  // tooth line's position there; the rounding follows the narrower bottom.
  if (std::atan2(P[16].y, P[16].x) < 1.001 * phi_t) {
    d.bns = 2.0 * 0.99 * P[16].y * std::tan(tau / 2.0);
    d.hkr = std::min(d.hkr, d.bns / 2.0);
    out.bns_narrowed = true;
    bottom();
  }
  out.bns = d.bns;
  out.hkr = d.hkr;

  // The slot side: vertical when BN = BNS, else the line from P5 to the side's lower end.
  const SrPoint low = P[16];
  auto side_at = [&](double y) -> SrPoint {
    if (d.bn == d.bns || std::abs(low.y - P[5].y) < 1e-12) return {d.bn / 2.0, y};
    return {P[5].x + (low.x - P[5].x) * (y - P[5].y) / (low.y - P[5].y), y};
  };
  const double y9 = P[5].y - d.ho, y12 = y9 - d.hcuo, y13 = y12 - d.hzw;
  P[9] = d.ho == 0.0 ? P[5] : side_at(y9);
  P[12] = side_at(y12);
  P[13] = side_at(y13);
  P[10] = sr_pol(sr_abs(P[9]), phi_t);
  P[11] = sr_pol(sr_abs(P[12]), phi_t);
  P[14] = sr_pol(sr_abs(P[13]), phi_t);
  P[15] = P[25] = sr_pol(sr_abs(P[16]), phi_t);
  P[18] = {0.0, P[17].y};
  P[19] = {0.0, rsh};
  P[20] = sr_pol(rsh, phi_t);
  P[26] = {0.0, y9};
  P[21] = sr_pol(R + g, phi_t);
  P[22] = sr_pol(R + g, kPiDouble / 2.0);
  P[23] = sr_pol(R + g / 2.0, phi_t);
  P[24] = sr_pol(R + g / 2.0, kPiDouble / 2.0);

  // Mesh reference points.
  const double phi_band = (phi_t + kPiDouble / 2.0) / 2.0;
  M[1] = {bs / 4.0, (P[1].y + P[6].y) / 2.0};
  // Without a wedge zone the head is only as high as the opening: its reference point is the
  // mean of its corners, which stays above the line from P4 to P5.
  M[2] = d.hk != 0.0 ? SrPoint{(P[2].x + P[3].x) / 2.0, (P[3].y + P[4].y) / 2.0}
                     : sr_mean({P[2], P[3], P[4], P[5], P[6]});
  // A wide tooth (few slots) lowers the line from P4 to P5 less than the midpoint rule above
  // assumes: a point below that line would mesh the area under the head in its place.
  const double below_head = (P[5].x - P[4].x) * (M[2].y - P[4].y) -
                            (P[5].y - P[4].y) * (M[2].x - P[4].x);
  if (below_head >= 0.0) M[2] = sr_mean({P[2], P[3], P[4], P[5], P[6]});
  M[3] = sr_mean({P[4], P[5], P[9], P[10]});
  M[4] = sr_mean({P[9], P[10], P[11]});
  M[5] = sr_mean({P[11], P[12], P[13]});
  M[6] = sr_mean({P[13], P[14], P[15]});
  M[7] = sr_mean({P[15], P[16], P[20]});
  M[8] = sr_pol((2.0 * R + 1.5 * g) / 2.0, phi_band);
  M[9] = sr_pol((2.0 * R + 0.5 * g) / 2.0, phi_band);
  M[10] = {P[9].x / 2.0, (P[9].y + P[6].y) / 2.0};
  M[11] = {0.0, (y9 + y12) / 2.0};
  M[12] = {0.0, (y13 + y12) / 2.0};
  M[13] = {0.0, (y13 + y16) / 2.0};

  // Lengths and node counts.
  std::array<double, 22> L{};
  for (std::size_t k = 1; k <= 20; ++k) L[k] = sr_len(P[k], P[k + 1]);
  L[16] = d.hkr * kPiDouble / 2.0;
  L[21] = L[1] + L[2];
  auto& N = out.n;
  for (std::size_t k = 1; k <= 21; ++k) N[k] = L[k] > kSrShortLength ? sr_nint(L[k] / h) + 1 : 0;
  for (std::size_t k : {3u, 4u, 5u}) {
    int n = L[k] > kSrShortLength ? sr_nint(0.7 * L[k] / (h * f)) + 1 : 0;
    if (n == 1) n = 2;
    N[k] = std::min(n, 4);
  }
  if (N[3] <= 2) N[3] = 4;
  if (N[4] <= 2) N[4] = 3;
  if (N[5] <= 2) N[5] = 3;
  N[10] = N[11] = N[14] = N[15] = N[4];
  // The band's arcs carry the shared angular step, so that the air-gap side of the part meets
  // the nodes of the other part at the same step.
  N[21] = fr.step > 0.0 ? std::max(2, sr_nint((tau / 2.0) / fr.step) + 1) : N[1] + N[2] - 1;

  SrChainList half(out.half);
  half.add(SrChainKind::ArcOrigin, P[2], P[1], N[1]);
  half.add(SrChainKind::ArcOrigin, P[3], P[2], N[2]);
  half.add(SrChainKind::HalfFirst, P[3], P[4], N[3]);
  half.line(P[4], P[5], N[4]);
  half.line(P[5], P[6], N[5]);
  half.line(P[6], P[7], N[6]);
  half.line(P[6], P[8], N[1]);
  half.line(P[1], P[8], N[6]);
  const double d_tooth = L[4] / (N[4] - 1);
  const int c1 = sr_group_count({{P[5], P[9]}, {P[4], P[10]}}, d_tooth);
  half.line(P[5], P[9], c1);
  half.line(P[4], P[10], c1);
  half.line(P[8], P[26], c1 + N[5]);
  if (d.ho != 0.0) half.line(P[9], P[10], N[4]);
  half.line(P[11], P[12], N[4]);
  half.line(P[13], P[14], N[4]);
  half.line(P[15], P[16], N[4]);
  const int c_layers = sr_group_count(
      {{P[10], P[11]}, {P[9], P[12]}, {P[13], P[16]}, {P[14], P[15]}}, 2.0 * d_tooth);
  half.line(P[10], P[11], c_layers);
  half.line(P[9], P[12], c_layers);
  half.line(P[13], P[16], c_layers);
  half.line(P[14], P[15], c_layers);
  const int c_yoke = sr_group_count({{P[20], P[25]}, {P[18], P[19]}}, 2.0 * d_tooth);
  half.line(P[20], P[25], c_yoke);
  half.line(P[18], P[19], c_yoke);
  const int c_mid = sr_group_count({{P[12], P[13]}, {P[11], P[14]}}, 2.6 * L[11] / (N[4] - 1));
  half.line(P[12], P[13], c_mid);
  half.line(P[11], P[14], c_mid);
  // Across the half slot two nodes: the slot is split only at its centre line.
  half.line(P[9], P[26], 2);
  if (d.hkr > 0.0)
    half.add(SrChainKind::ArcAbout, P[17], P[16], N[16], out.rounding_centre, d.hkr);
  half.line(P[17], P[18], 2);
  half.line(P[19], P[20], sr_asyn_count_at(L[19], 1.5 * h * f));

  if (fr.band) {
    SrChainList band(out.band);
    band.add(SrChainKind::ArcOrigin, P[21], P[22], N[21]);
    band.add(SrChainKind::ArcOrigin, P[23], P[24], N[21]);
    band.line(P[3], P[23], 2);
    band.line(P[1], P[24], 2);
    band.line(P[22], P[24], 2);
    band.line(P[21], P[23], 2);
  }

  // Regions meshed before the mirror.
  auto& before = out.before_mirror;
  if (bridge) before.push_back({M[1], SrRole::Air, 1});
  // The tooth head has iron whenever the slot has an opening or a wedge zone above the
  // leakage zone.
  if (d.hk != 0.0 || d.hs != 0.0) before.push_back({M[2], SrRole::Tooth, 2});
  if (d.ho != 0.0) before.push_back({M[3], SrRole::Tooth, 3});
  if (d.hcuo != 0.0) before.push_back({M[4], SrRole::Tooth, 4});
  if (d.hzw != 0.0) before.push_back({M[5], SrRole::Tooth, 5});
  before.push_back({M[6], SrRole::Tooth, 6});
  if (rsh < P[18].y) before.push_back({M[7], SrRole::Yoke, 7});
  if (fr.band) {
    before.push_back({M[8], SrRole::Air, 8});
    before.push_back({M[9], SrRole::Air, 9});
  }
  if (d.hk > 0.0 || d.ho > 0.0) before.push_back({M[10], SrRole::Wedge, 10});

  // The winding zones close only after the mirror: chains across the whole slot.
  SrChainList across(out.across);
  // Three nodes across the slot (one on its centre line), two where the slot is very narrow.
  const int n_across = sr_nint(0.7 * P[9].x / (h * f)) == 0 ? 2 : 3;
  auto& after = out.after_mirror;
  if (out.layers == 2) {
    across.line(P[12], {-P[12].x, P[12].y}, n_across);
    across.line(P[13], {-P[13].x, P[13].y}, n_across);
    if (d.hzw > 0.0) after.push_back({M[12], SrRole::Winding, 12});
    after.push_back({M[13], SrRole::Winding, 13});
    after.push_back({M[11], SrRole::Winding, 11});
  } else {
    after.push_back({M[13], SrRole::Winding, 13});
  }
  out.upper_layer = M[11];
  out.lower_layer = M[13];

  const SrPoint outer = fr.band ? P[21] : P[3];
  out.sides = {P[20], outer, SrPoint{-outer.x, outer.y}, SrPoint{-P[20].x, P[20].y}};
  return out;
}

}  // namespace quelm::model
