/*
 * Computes one pole of a flat-magnet rotor from its dimensions: key points, node counts, node
 * chains and reference points for the iron and magnet areas. The dimensions are read first and
 * checked by the refusal, then the geometry fills a layout, and the chain step completes that same
 * layout. The chain step also needs the last step of the graded chain down the pole edge, which
 * the geometry cannot know. Only the upper half is constructed; chains marked as mirrored and
 * negated area points supply the lower half. Node counts on facing sides of an area are largely
 * shared or derived from one another, so a changed count usually has a partner to change with it.
 */
#include "model/templates/magnets/rotor_pm_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "model/chains/ndchn_line.h"

namespace quelm::model {

namespace rotor_pm_detail {
namespace {

constexpr float kRpmPi = 3.1415927f;
constexpr float kRpmPiece = 0.002f;  // the 2 mm pieces at the bridge

float rpm_len(RpmPoint a, RpmPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }
float rpm_radius(RpmPoint a) { return std::hypot(a.x, a.y); }

// NINT of the count rule with the per-chain minimum 2.
int rpm_count(float len, float dist, float factor = 1.0f) {
  // A distance of zero or less gives the minimum of 2 nodes and avoids the division. Otherwise the
  // count is pieces plus one: 20 mm at 2 mm gives 11 nodes, and with factor 0.7 it gives 8.
  if (dist <= 0.0f) return 2;
  return std::max(2, nint(factor * len / dist) + 1);
}

}  // namespace
}  // namespace rotor_pm_detail

using rotor_pm_detail::kRpmPi;
using rotor_pm_detail::kRpmPiece;
using rotor_pm_detail::rpm_count;
using rotor_pm_detail::rpm_len;
using rotor_pm_detail::rpm_radius;

int rpm_magnets_per_pole(int variant) {
  const int m = variant < 4 ? variant : variant - 3;
  return m == 3 ? 3 : 1;
}

RpmDims rpm_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar, int variant) {
  RpmDims d;
  d.variant = variant;
  d.new_list = variant == kRotorPm11 || variant == kRotorPm31;
  d.magnets = rpm_magnets_per_pole(variant);
  d.poles = ipar[0];
  d.generated = ipar[1];
  d.ref_deg = gpar[2];
  auto mm = [&](std::size_t i) { return 0.001f * par.at(i); };
  // The old list takes magnitudes, so its ampl is never negative and the contour branch for
  // negative ampl is reached with the new list alone. H2 keeps its sign here because a negative H2
  // selects two channels; a positive H3 forces that sign. The old list has no D4, so D2 serves for
  // both.
  if (!d.new_list) {
    auto am = [&](std::size_t i) { return std::abs(mm(i)); };
    d.da = am(0), d.hm = am(1), d.b1 = am(2), d.b3 = am(3), d.h1 = am(4), d.d2 = am(5);
    d.delta = am(6), d.d3 = am(7), d.ampl = am(8), d.di = am(9), d.dl = am(10);
    d.h2 = mm(11), d.h3 = am(12), d.b2 = am(13), d.h4 = am(14);
    if (d.h3 > 0.0f) d.h2 = -std::abs(d.h2);
    d.d4 = d.d2;
  } else {
    d.da = mm(0), d.hm = mm(1), d.b3 = mm(2), d.h1 = mm(3), d.d2 = mm(4), d.d4 = mm(5);
    d.delta = mm(6), d.d3 = mm(7), d.ampl = mm(8), d.di = mm(9), d.dl = mm(10);
    d.h2 = mm(11), d.b2 = mm(12), d.h4 = mm(13);
    d.b1 = variant == kRotorPm31 ? mm(14) : 0.0f;
  }
  // A channel needs both H2 and H4, so H2 = 0 clears the other channel sizes. Without a pocket
  // width B3 there is no pocket to deepen, and H1 = 0 makes W equal to U.
  if (d.h2 == 0.0f) d.h4 = d.b2 = 0.0f;
  if (d.b3 == 0.0f) d.h1 = 0.0f;
  return d;
}

// Rounds the angle to a fixed ladder of steps, with 0.1 as the floor. From 2.5 on it goes to whole
// degrees: 0.5 stays 0.5, 1.7 becomes 1 and 2.6 becomes 3.
float rpm_step_degrees(float l) {
  if (l < 0.1f) return 0.1f;
  if (l < 0.21f) return 0.2f;
  if (l < 0.35f) return 0.25f;
  if (l < 0.45f) return 0.4f;
  if (l < 0.6f) return 0.5f;
  if (l < 1.8f) return 1.0f;
  if (l < 2.5f) return 2.0f;
  return static_cast<float>(nint(l));
}

RpmLayout rpm_geometry(const RpmDims& d) {
  RpmLayout L;
  // Keeps the division defined for a pole count of zero or below; such counts are turned away by
  // the refusal.
  const float p = static_cast<float>(std::max(d.poles, 1));
  L.h = kRpmPi / p;
  L.c = std::cos(L.h);
  L.s = std::sin(L.h);
  // Turning the pole by the reference angle plus half a pitch puts its lower edge, at -h in the
  // local frame, on the reference angle.
  L.theta = d.ref_deg * kRpmPi / 180.0f + L.h;
  const float c = L.c, s = L.s;
  L.f = d.new_list ? d.d4 : d.d2;
  const float f2 = L.f / 2.0f;
  L.r = d.da / 2.0f - 2.0f * std::abs(d.ampl);
  L.dl = d.delta < 1e-6f ? 0.003f : d.delta;
  L.ro = L.r - L.dl;
  L.r1 = L.ro - d.d2;
  // Solved backwards from the bridge: with this R2 the cover's side corner P12, projected on the
  // pole edge, falls exactly at R1. P2, P13 and P12 therefore lie on one straight line square to
  // the edge, which forms the underside of the bridge. Changing one term here without the points
  // below would bend that line.
  L.r2 = L.r1 - (d.d3 + d.hm) * c + d.b3 * s;
  // U and VT are the point at R2 on the edge, moved half a web width square to it. The pocket's
  // flank thus runs parallel to the edge at that distance.
  L.u = L.r2 * c + f2 * s;
  L.vt = L.r2 * s - f2 * c;
  L.vb = L.vt - d.b3;
  L.w = L.u + d.h1;
  if (d.magnets == 3) {
    // Three equal magnets and two webs of width B1 fill 2 VB, so half the middle magnet is (VB -
    // B1) / 3. With VB 40, B1 10 and F 2 mm the web runs from y1 = 10 to y3 = 20, its neck from y2
    // = 14 to y4 = 16, and the outer magnet from 20 to 40, as wide as the middle one.
    L.y1 = (L.vb - d.b1) / 3.0f;
    L.y2 = L.y1 + (d.b1 - L.f) / 2.0f;
    L.y3 = L.y1 + d.b1;
    L.y4 = L.y1 + (d.b1 + L.f) / 2.0f;
  }

  // The air-gap step and node distance.
  const float l = (2.0f * L.dl / 3.0f) * 0.6f / L.r * 180.0f / kRpmPi;
  L.step_deg = rpm_step_degrees(l);
  L.dag = L.step_deg * kRpmPi / 180.0f * L.r;

  auto& P = L.p;
  const RpmPoint ray{c, s}, perp{s, -c};
  auto on_ray = [&](float r) { return RpmPoint{r * c, r * s}; };
  P[1] = on_ray(L.ro);
  P[2] = on_ray(L.r1);
  P[14] = P[2];
  P[13] = {P[2].x + f2 * perp.x, P[2].y + f2 * perp.y};
  P[4] = on_ray(L.r2);
  P[23] = P[4];
  P[5] = {L.u, L.vt};
  P[9] = P[5];
  // The step from P5 has the slope of the pole edge, so P6 stays half a web away from it. Its foot
  // on the edge becomes P3, which lies as far above P4 as P6 does above P5.
  P[6] = {L.w, L.vt + d.h1 * std::tan(L.h)};
  const float foot = P[6].x * ray.x + P[6].y * ray.y;
  P[3] = on_ray(foot);
  P[7] = {L.w, L.vb};
  P[10] = P[7];
  P[8] = {L.u, L.vb};
  P[20] = P[8];
  P[11] = {L.u + d.hm, L.vb};
  P[17] = P[11];
  P[12] = {L.u + d.hm + d.d3, L.vb};
  P[16] = P[12];
  P[15] = {L.u + d.hm + d.d3, 0.0f};
  P[18] = {L.u + d.hm, 0.0f};
  P[19] = {L.u, 0.0f};
  P[21] = {L.ro, 0.0f};
  P[42] = {P[13].x + kRpmPiece * perp.x, P[13].y + kRpmPiece * perp.y};
  P[43] = {P[13].x - kRpmPiece * ray.x, P[13].y - kRpmPiece * ray.y};
  P[44] = {P[2].x - kRpmPiece * ray.x, P[2].y - kRpmPiece * ray.y};
  // On the circular rotor P22 sits on the surface at the same polar angle as P42, so the line
  // between them is radial and cuts the bridge from the iron over the magnet. The shaped contour
  // lays no such line, and P22 just repeats P1.
  if (d.ampl == 0.0f) {
    const float a = std::atan2(P[42].y, P[42].x);
    P[22] = {L.ro * std::cos(a), L.ro * std::sin(a)};
  } else {
    P[22] = P[1];
  }
  P[40] = on_ray(d.di / 2.0f);
  // The graded chain ends at the shaft unless channels exist; then its end moves to P34, level
  // with the outer channel corner.
  P[24] = P[40];
  P[41] = {d.di / 2.0f, 0.0f};

  // Cooling channels on the pole axis.
  L.channels = d.h2 != 0.0f && d.h4 != 0.0f;
  if (L.channels) {
    const float hb = std::abs(d.h2), b = d.b2 / 2.0f, g = d.dl / 2.0f - hb;
    P[26] = {g, 0.0f};
    P[27] = {g, b};
    P[28] = {d.dl / 2.0f, b + hb * s};
    P[29] = {d.dl / 2.0f, 0.0f};
    P[34] = on_ray(rpm_radius(P[28]));
    P[24] = P[34];
    P[35] = on_ray(rpm_radius(P[27]));
    // For a single channel the points of the second one fall back on the inner corner of the
    // first. Code that asks for the innermost channel can then use P38 and P39 in both cases; two
    // channels overwrite these values below.
    P[36] = P[27];
    P[38] = P[27];
    P[37] = P[35];
    P[39] = P[35];
    L.two_channels = d.h2 < 0.0f;
    if (L.two_channels) {
      // H4 is the iron left between the channels. The channel sides narrow by s per unit of depth,
      // and the second channel continues that same slant.
      const float g2 = g - d.h4, b2 = b - d.h4 * s;
      if (!d.new_list) {
        L.l2 = d.h3;
      } else {
        // Gives the second channel the cross-section of the first. Half the first area is (B2 + hb
        // s) hb / 2 and half the second is b2 l - l² s / 2; equating them gives a quadratic whose
        // smaller root is taken. When the root term is not positive no such depth exists, and the
        // first channel's height is used.
        const float k = (d.b2 + hb * s) * hb * s;
        L.l2 = b2 * b2 > k ? (b2 - std::sqrt(b2 * b2 - k)) / s : hb;
      }
      P[30] = {g2, 0.0f};
      P[31] = {g2, b2};
      P[33] = {g2 - L.l2, 0.0f};
      P[32] = {g2 - L.l2, b2 - L.l2 * s};
      P[38] = P[32];
      P[36] = on_ray(rpm_radius(P[31]));
      P[37] = on_ray(rpm_radius(P[32]));
      P[39] = P[37];
    }
  }

  // Three magnets: the web between the magnets.
  if (d.magnets == 3) {
    const float xs[4] = {L.u, L.w, L.u + d.hm, L.u + d.hm + d.d3};
    // Rows run across the pole, columns outward along the axis. The third row uses y4 and the last
    // y3, because y3 is the far side of the web and y4 the far side of its neck: index 57 is (U +
    // HM, y4).
    const int rows[4][4] = {{45, 46, 47, 48}, {60, 55, 56, 49}, {59, 58, 57, 50}, {54, 53, 52, 51}};
    const float ys[4] = {L.y1, L.y2, L.y4, L.y3};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) P[static_cast<std::size_t>(rows[i][j])] = {xs[j], ys[i]};
  }

  // Counts that do not depend on the growing chain.
  L.len21 = L.r * L.h - f2 - kRpmPiece;
  L.len23 = rpm_len(P[23], P[24]);
  L.len40 = d.di / 2.0f * L.h;
  L.n1 = std::max(4, rpm_count(rpm_len(P[1], P[2]), L.dag));
  L.n21 = rpm_count(L.len21, L.dag, 0.7f);
  L.n23 = rpm_count(L.len23, L.dag, 0.7f);
  L.n42 = rpm_count(kRpmPiece, L.dag);
  return L;
}

// The order matters: the geometry divides by R, so the contour test, which is 2 R > 0, must come
// before it. A negative odd pole count gets the message for odd poles, a negative even one that
// for no poles.
std::string rpm_refusal(const RpmDims& d) {
  if (d.poles == 0 || d.generated == 0) return kRotorPmNoPoles;
  if (d.poles % 2 != 0) return kRotorPmOddPoles;
  if (d.variant == kRotorPm3 && d.d2 > d.b1) return kRotorPmWebD2;
  if (d.variant == kRotorPm31 && d.d4 > d.b1) return kRotorPmWebD4;
  if (d.da - 4.0f * std::abs(d.ampl) < 1e-6f) return kRotorPmContour;
  if (d.poles < 0 || d.generated < 0) return kRotorPmNoPoles;
  const RpmLayout L = rpm_geometry(d);
  if (L.f < 1e-6f || d.d2 < 1e-6f) return kRotorPmWeb;
  if (L.vb <= 0.0f || d.hm <= 0.0f || (d.magnets == 3 && L.y1 <= 0.0f)) {
    return kRotorPmMagnetWidth;
  }
  // The pocket: the web foot below the magnet top, the 2 mm piece above the foot.
  const auto& P = L.p;
  // P6 and P13 lie on one line parallel to the pole edge, so this projection is the true length of
  // the web's flank. It must exceed 2 mm because P43 is set that far below P13.
  const float along = (P[13].x - P[6].x) * L.c + (P[13].y - P[6].y) * L.s;
  if (d.h1 >= d.hm || along <= 0.002f || rpm_radius(P[12]) >= L.ro || d.d3 < 0.0f) {
    return kRotorPmPocket;
  }
  if (L.u <= d.di / 2.0f || L.r2 <= d.di / 2.0f) return kRotorPmShaft;
  if (L.channels) {
    const float inner = L.two_channels ? P[33].x : P[26].x;
    // The channels must stay below the magnet, above the shaft and inside the pole edge. The
    // second one must also have a positive height, keep some width at its inner end and start
    // below the first.
    const bool fits = d.dl / 2.0f < L.u && inner > d.di / 2.0f && d.b2 > 0.0f &&
                      P[28].y < P[28].x * std::tan(L.h) &&
                      (!L.two_channels || (L.l2 > 0.0f && P[32].y > 0.0f && P[30].x < P[26].x));
    if (!fits) return kRotorPmChannel;
  }
  return {};
}

namespace rotor_pm_detail {
namespace {

// The chains of the pole in the order laid; a chain named twice is laid once.
struct RpmChainList {
  const std::array<RpmPoint, 61>& P;
  std::vector<RpmChain>& out;
  // Chains between coinciding points are dropped, and so are repeats in either direction. The
  // first call fixes the node count, so the order of calls matters. This lets the same calls serve
  // degenerate shapes: with H1 = 0 the pocket's two end pieces vanish and its remaining two long
  // sides merge into one chain.
  void add(std::size_t i, std::size_t j, int n, bool mirror = true) {
    if (rpm_len(P[i], P[j]) < 1e-6f) return;
    for (const RpmChain& c : out) {
      if ((rpm_len(c.a, P[i]) < 1e-7f && rpm_len(c.b, P[j]) < 1e-7f) ||
          (rpm_len(c.a, P[j]) < 1e-7f && rpm_len(c.b, P[i]) < 1e-7f))
        return;
    }
    out.push_back({RpmChainKind::line, P[i], P[j], n, mirror});
  }
};

// The pocket's, the web's and the bridge's chains take 0.7 of the air gap's density.
constexpr float kPocketDensity = 0.7f;

int pocket_count(const RpmLayout& L, std::size_t i, std::size_t j) {
  return rpm_count(rpm_len(L.p[i], L.p[j]), L.dag, kPocketDensity);
}

// The counts of the pocket, web and bridge chains; the magnet's sides and the webs between
// three magnets take theirs from them.
struct RpmPocketCounts {
  int n2 = 0, n4 = 0, n5 = 0, n8 = 0, n12 = 0;
};

// Also sets nm and nw in the layout, so it has to run before the chains that use them are laid.
RpmPocketCounts pocket_counts(const RpmDims& d, RpmLayout& L) {
  RpmPocketCounts n;
  const int n2_full = pocket_count(L, kRpmEdgeBridge, kRpmEdgeWebFoot);
  n.n4 = pocket_count(L, kRpmEdgePocket, kRpmPocketTop);
  n.n5 = pocket_count(L, kRpmPocketTop, kRpmPocketFoot);
  n.n8 = pocket_count(L, kRpmPocketMagnet, kRpmPocketTopAgain);
  const int n12_full = pocket_count(L, kRpmCoverSide, kRpmWebTop);
  // The 2 mm piece already takes n42 - 1 intervals of the web's flank. With 8 nodes in full and
  // n42 = 3 the rest gets 6, and joined at the shared node the two hold 8 again.
  n.n2 = std::max(2, n2_full - (L.n42 - 1));
  n.n12 = std::max(2, n12_full - (L.n42 - 1));
  if (d.ampl != 0.0f) {
    L.nm = L.n21 - n.n4 - n12_full - 3;
  } else {
    // Makes the cover's underside match the surface arc above it: nm nodes to the magnet's side
    // and n12 on to P42 share one node, which adds up to n21. The minimum of 2 below can break
    // this equality on very coarse meshes.
    L.nm = L.n21 - n.n12 + 1;
  }
  L.nm = std::max(2, L.nm);
  L.nw = std::max(2, nint(2.0f * (L.vb - d.b1) / 3.0f / L.dag));
  return n;
}

// Three magnets: the web region between the magnets.
void lay_webs(RpmLayout& L, RpmChainList& c) {
  // Walks once around the web's outline from the magnet's inner face to the cover and back, then
  // adds the inner lines that separate the neck from the gaps beside it.
  const auto& P = L.p;
  auto n07 = [&](std::size_t i, std::size_t j) { return pocket_count(L, i, j); };
  const std::size_t seq[] = {kRpmWeb1Inner,  kRpmWeb1Pocket, kRpmWeb1Outer, kRpmWeb1Cover,
                             kRpmWeb2Cover,  kRpmWeb3Cover,  kRpmWeb4Cover, kRpmWeb4Outer,
                             kRpmWeb4Pocket, kRpmWeb4Inner};
  for (int k = 0; k + 1 < 10; ++k) {
    const std::size_t i = seq[k], j = seq[k + 1];
    c.add(i, j, std::max(j == kRpmWeb3Cover || j == kRpmWeb2Cover ? 3 : 2, n07(i, j)));
  }
  const int n50 = n07(kRpmWeb3Cover, kRpmWeb4Cover);
  const int n59 = std::max(3, n07(kRpmWeb3Inner, kRpmWeb2Inner));
  const int n48 = n07(kRpmWeb1Cover, kRpmWeb2Cover);
  const int n47 = n07(kRpmWeb1Outer, kRpmWeb1Cover), n46 = n07(kRpmWeb1Pocket, kRpmWeb1Outer);
  const int n55 = n07(kRpmWeb2Pocket, kRpmWeb2Outer);
  const int n49 = std::max(3, n07(kRpmWeb2Cover, kRpmWeb3Cover));
  c.add(kRpmWeb4Inner, kRpmWeb3Inner, n50);
  c.add(kRpmWeb3Inner, kRpmWeb2Inner, n59);
  c.add(kRpmWeb2Inner, kRpmWeb1Inner, n50);
  c.add(kRpmWeb1Pocket, kRpmWeb2Pocket, n48);
  c.add(kRpmWeb1Outer, kRpmWeb2Outer, n48);
  c.add(kRpmWeb2Pocket, kRpmWeb2Outer, n55);
  c.add(kRpmWeb2Outer, kRpmWeb2Cover, n47);
  c.add(kRpmWeb3Outer, kRpmWeb3Cover, n47);
  c.add(kRpmWeb3Outer, kRpmWeb3Pocket, n46);
  c.add(kRpmWeb2Pocket, kRpmWeb3Pocket, n49);
  c.add(kRpmWeb4Pocket, kRpmWeb3Pocket, n48);
  c.add(kRpmWeb4Outer, kRpmWeb3Outer, n50);
  for (const std::size_t i : {kRpmWeb1Cover, kRpmWeb1Outer, kRpmWeb1Inner}) {
    // These lines cross the axis and so span the whole middle magnet. They are pushed as
    // unmirrored, since a mirror image would be the same line again.
    c.out.push_back({RpmChainKind::line, P[i], {P[i].x, -P[i].y}, L.nw, false});
  }
  c.add(kRpmWeb4Outer, kRpmMagnetOuterSide, L.nw);
  c.add(kRpmWeb4Cover, kRpmCoverSideAgain, L.nw);
  c.add(kRpmWeb4Inner, kRpmMagnetInnerSide, L.nw);
}

// Main chains of the half pole: the pole edge, the pocket and the magnet's side, the graded
// chain down the pole edge.
void lay_pocket(RpmLayout& L, const RpmPocketCounts& n, RpmChainList& c) {
  const auto& P = L.p;
  c.add(kRpmEdgeSurface, kRpmEdgeBridge, L.n1);
  c.add(kRpmEdgeWebFoot, kRpmEdgePocket, pocket_count(L, kRpmEdgeWebFoot, kRpmEdgePocket));
  c.add(kRpmEdgePocket, kRpmPocketTop, n.n4);
  c.add(kRpmPocketTop, kRpmPocketFoot, n.n5);
  c.add(kRpmPocketFoot, kRpmPocketBottom, n.n8);
  c.add(kRpmPocketBottom, kRpmPocketMagnet, n.n5);
  c.add(kRpmPocketMagnet, kRpmPocketTopAgain, n.n8);
  c.add(kRpmPocketBottomAgain, kRpmMagnetOuterSide,
        pocket_count(L, kRpmPocketBottomAgain, kRpmMagnetOuterSide));
  c.add(kRpmMagnetOuterSide, kRpmCoverSide, pocket_count(L, kRpmMagnetOuterSide, kRpmCoverSide));
  // Pushed directly as a graded chain, as the list's own method makes plain lines alone. Its last
  // step is what the caller hands back as hs.
  c.out.push_back({RpmChainKind::grow, P[kRpmEdgeGrowStart], P[kRpmEdgeGrowEnd], L.n23, true});
}

// The cooling channels on the pole axis and the pole edge beside them.
void lay_channels(RpmLayout& L, float hs, RpmChainList& c) {
  const auto& P = L.p;
  const float dag = L.dag;
  auto nh = [&](float len) { return rpm_count(len, hs); };
  const int n26 = nh(rpm_len(P[kRpmChannelInnerAxis], P[kRpmChannelInnerSide]));
  const int n27 = nh(rpm_len(P[kRpmChannelInnerSide], P[kRpmChannelOuterSide]));
  const int n38 = nh(rpm_len(P[kRpmChannelLast], P[kRpmEdgeChannelLast]));
  c.add(kRpmChannelInnerSide, kRpmChannelOuterSide, n27);
  c.add(kRpmChannelOuterSide, kRpmChannelOuterAxis, n26);
  c.add(kRpmChannelInnerAxis, kRpmChannelInnerSide, n26);
  c.add(kRpmEdgeChannelOuter, kRpmEdgeChannelInner, n27);
  // With one channel P36 is the channel's own inner corner, so this becomes the cross line from
  // the edge, and the equal chain added further down is dropped as a repeat. With two channels it
  // runs along the edge between them.
  c.add(kRpmEdgeChannelInner, kRpmEdgeChannel2Outer,
        nh(rpm_len(P[kRpmEdgeChannelInner], P[kRpmEdgeChannel2Outer])));
  // The shaft arc below takes the nodes of the yoke's boundary above it: the innermost
  // channel's inner side on the axis (a single node for one channel) and its side to the pole
  // edge.
  L.n40 = n38;
  if (L.two_channels) {
    const int n31 = nh(rpm_len(P[kRpmChannel2OuterSide], P[kRpmChannel2InnerSide]));
    const float len32 = rpm_len(P[kRpmChannel2InnerSide], P[kRpmChannel2InnerAxis]);
    int n32 = nh(len32);
    // If hs would space the nodes closer than dag, the count is taken anew from dag; otherwise the
    // first channel's n26 is used. On 10 mm with hs = 1 and dag = 2 mm, 11 nodes become 6. The
    // count is at least 2, so the division is defined.
    n32 = dag > len32 / static_cast<float>(n32 - 1) ? std::max(2, nint(len32 / dag) + 1) : n26;
    L.n40 = n32 + n38 - 1;
    c.add(kRpmEdgeChannel2Inner, kRpmChannel2InnerSide, n38);
    c.add(kRpmEdgeChannel2Outer, kRpmChannel2OuterSide, n38);
    c.add(kRpmChannel2InnerSide, kRpmChannel2InnerAxis, n32);
    c.add(kRpmChannel2OuterAxis, kRpmChannel2OuterSide, n26);
    c.add(kRpmChannel2OuterSide, kRpmChannel2InnerSide, n31);
    c.add(kRpmEdgeChannel2Outer, kRpmEdgeChannel2Inner, n31);
  }
  c.add(kRpmEdgeChannelInner, kRpmChannelInnerSide, n38);
  c.add(kRpmEdgeChannelOuter, kRpmChannelOuterSide, n38);
  c.add(kRpmEdgeChannelLast, kRpmEdgeShaft, nh(rpm_len(P[kRpmEdgeChannelLast], P[kRpmEdgeShaft])));
}

// The bridge's 2 mm pieces, the web, and for one magnet the magnet's and the cover's sides
// across the pole.
void lay_bridge(const RpmDims& d, const RpmLayout& L, const RpmPocketCounts& n, RpmChainList& c) {
  // The three chains of n42 nodes around P42, P43 and P13 close a small triangle at the corner
  // where web and bridge meet. The edge gets the same split at P44, so both flanks of the web
  // carry equal nodes.
  c.add(kRpmPieceBridge, kRpmPieceWeb, L.n42);
  c.add(kRpmCoverSide, kRpmPieceBridge, n.n12);
  c.add(kRpmPocketFoot, kRpmPieceWeb, n.n2);
  c.add(kRpmEdgeBridge, kRpmPieceEdge, L.n42);
  c.add(kRpmPieceEdge, kRpmEdgeWebFoot, n.n2);
  c.add(kRpmPieceBridge, kRpmWebTop, L.n42);
  c.add(kRpmWebTop, kRpmPieceWeb, L.n42);
  c.add(kRpmWebTop, kRpmEdgeBridgeAgain, n.n4);
  // With three magnets the web chains already cover these lines in pieces.
  if (d.magnets == 1) {
    c.add(kRpmCoverAxis, kRpmCoverSideAgain, L.nm);
    c.add(kRpmMagnetOuterSideAgain, kRpmMagnetOuterAxis, L.nm);
    c.add(kRpmMagnetInnerAxis, kRpmMagnetInnerSide, L.nm);
  }
}

// The pole surface: arcs of RO, or the shaped contour through W = 2 N21 points over the whole
// pole; then the shaft arc.
void lay_surface(const RpmDims& d, float hs, const RpmPocketCounts& n, RpmLayout& L,
                 RpmChainList& c) {
  const auto& P = L.p;
  if (d.ampl == 0.0f) {
    c.out.push_back(
        {RpmChainKind::arc_origin, P[kRpmSurfaceAxis], P[kRpmSurfaceBridge], L.n21, true});
    // Matches the bridge's underside, where n42 nodes to P13 and n4 on to the edge share one node.
    c.out.push_back({RpmChainKind::arc_origin, P[kRpmSurfaceBridge], P[kRpmEdgeSurface],
                     L.n42 + n.n4 - 1, true});
    c.add(kRpmPieceBridge, kRpmSurfaceBridge, L.n1);
  } else {
    const int wn = 2 * L.n21;
    const float a = std::abs(d.ampl), pf = static_cast<float>(d.poles);
    L.contour_r.resize(static_cast<std::size_t>(wn));
    L.contour_t.resize(static_cast<std::size_t>(wn));
    // The angle runs over the full pitch, 0 to 2 h, so pf * t runs from 0 to 2 pi. Both shapes
    // start at RO on the edge and rise towards RO + 2 a at the axis. The second one would fall
    // without limit near the edges, so it is held at RO where the sine of the half angle is below
    // 1/3, and the zero test keeps the first point from dividing by zero.
    for (int k = 0; k < wn; ++k) {
      const float t = static_cast<float>(k) * 2.0f * L.h / static_cast<float>(wn - 1);
      float r = L.ro;
      if (d.ampl > 0.0f) {
        r = L.ro + a + a * std::cos(pf * t + kRpmPi);
      } else if (std::sin(pf * t) != 0.0f) {
        r = std::max(L.ro, L.ro + 3.0f * a - a / std::abs(std::sin(pf * t / 2.0f)));
      }
      L.contour_r[static_cast<std::size_t>(k)] = r;
      L.contour_t[static_cast<std::size_t>(k)] = t;
    }
  }
  // With channels the count comes from the channel chains, which must therefore be laid first.
  const int n40 = L.channels ? std::max(2, L.n40) : rpm_count(L.len40, hs);
  c.out.push_back({RpmChainKind::arc_origin, P[kRpmShaftAxis], P[kRpmEdgeShaft], n40, true});
}

// The points at which the iron and the magnets are meshed (mirror images below the axis).
constexpr float kThird = 0.3333f;  // the web's triangle's mean as the mesh reads it

// Places one point inside each area, by midpoints on the axis or by corner averages; off the axis
// both a point and its mirror image are stored.
void add_areas(const RpmDims& d, RpmLayout& L) {
  const auto& P = L.p;
  auto mid_x = [&](std::size_t i, std::size_t j) {
    return RpmPoint{(P[i].x + P[j].x) / 2.0f, 0.0f};
  };
  auto avg = [&](std::initializer_list<std::size_t> ids) {
    RpmPoint q;
    for (const std::size_t i : ids) q.x += P[i].x, q.y += P[i].y;
    const float n = static_cast<float>(ids.size());
    return RpmPoint{q.x / n, q.y / n};
  };
  auto both = [&](RpmPoint q) {
    L.iron.push_back(q);
    L.iron.push_back({q.x, -q.y});
  };
  L.iron.clear();
  L.shoe = mid_x(kRpmCoverAxis, kRpmSurfaceAxis);
  L.iron.push_back(L.shoe);
  both({kThird * (P[kRpmEdgeBridgeAgain].x + P[kRpmWebTop].x + P[kRpmEdgePocket].x),
        kThird * (P[kRpmEdgeBridgeAgain].y + P[kRpmWebTop].y + P[kRpmEdgePocket].y)});
  both(avg({kRpmPieceBridge, kRpmWebTop, kRpmPieceWeb}));
  if (d.b3 > 0.0f) both(avg({kRpmPocketBottom, kRpmPocketMagnet, kRpmPocketTop}));
  // Only the circular rotor has the line from P42 to the surface that makes the bridge an area of
  // its own.
  if (d.ampl == 0.0f) both(avg({kRpmEdgeSurface, kRpmEdgeBridge, kRpmWebTop, kRpmSurfaceBridge}));
  L.channel_iron = {};
  if (L.channels) {
    L.channel_iron = avg(
        {kRpmChannelInnerSide, kRpmChannelOuterSide, kRpmEdgeChannelOuter, kRpmEdgeChannelInner});
    both(L.channel_iron);
    L.iron.push_back(L.two_channels ? mid_x(kRpmChannel2InnerAxis, kRpmShaftAxis)
                                    : mid_x(kRpmChannelInnerAxis, kRpmShaftAxis));
    L.iron.push_back(mid_x(kRpmChannelOuterAxis, kRpmMagnetInnerAxis));
    // The second channel splits the yoke further: the iron between the channels and the strip
    // between channel and pole edge need points too.
    if (L.two_channels) {
      L.iron.push_back(mid_x(kRpmChannelInnerAxis, kRpmChannel2OuterAxis));
      both(avg({kRpmChannel2OuterSide, kRpmChannel2InnerSide, kRpmEdgeChannel2Outer,
                kRpmEdgeChannel2Inner}));
    }
  } else {
    L.iron.push_back(mid_x(kRpmShaftAxis, kRpmMagnetInnerAxis));
  }
  L.magnets.clear();
  if (d.magnets == 3) {
    both(avg({kRpmWeb1Inner, kRpmWeb1Pocket, kRpmWeb4Pocket, kRpmWeb4Inner}));
    both(avg({kRpmWeb2Pocket, kRpmWeb2Cover, kRpmWeb3Cover, kRpmWeb3Pocket}));
    const RpmPoint outer =
        avg({kRpmWeb4Inner, kRpmPocketMagnet, kRpmMagnetOuterSide, kRpmWeb4Outer});
    // The middle magnet comes first because entry 0 has a special role; the outer one and its
    // image follow.
    L.magnets = {mid_x(kRpmMagnetInnerAxis, kRpmMagnetOuterAxis), outer, {outer.x, -outer.y}};
  } else {
    L.magnets = {mid_x(kRpmMagnetOuterAxis, kRpmMagnetInnerAxis)};
  }
}

}  // namespace
}  // namespace rotor_pm_detail

// Expects a layout from the geometry for the same dimensions. Chains and area points are cleared
// first, so a repeated call with another hs does not pile them up. The counts come before
// everything else, and the surface comes after the channels because the shaft arc takes its nodes
// from them.
void rpm_chains(const RpmDims& d, float hs, RpmLayout& L) {
  using namespace rotor_pm_detail;
  L.chains.clear();
  RpmChainList c{L.p, L.chains};
  const RpmPocketCounts n = pocket_counts(d, L);
  if (d.magnets == 3) lay_webs(L, c);
  lay_pocket(L, n, c);
  if (L.channels) lay_channels(L, hs, c);
  lay_bridge(d, L, n, c);
  lay_surface(d, hs, n, L, c);
  add_areas(d, L);

  // Sector corners (local frame: the pole spans -h..h).
  const auto& P = L.p;
  L.outer_hi = P[kRpmEdgeSurface];
  L.outer_lo = {P[kRpmEdgeSurface].x, -P[kRpmEdgeSurface].y};
  L.inner_hi = P[kRpmEdgeShaft];
  L.inner_lo = {P[kRpmEdgeShaft].x, -P[kRpmEdgeShaft].y};
}

}  // namespace quelm::model
