#include "model/templates/stator_flux_swi_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "model/chains/ndchn_line.h"

namespace quelm::model {

namespace flswi_layout_detail {
namespace {

constexpr float kFlswiMm = 0.001f;
constexpr float kFlswiPi = 3.1415927f;
constexpr float kFlswiMinLength = 0.000001f;
constexpr int kFlswiMaxLayers = 20;

float dist(FlswiPoint a, FlswiPoint b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

// The smallest distance from the origin of a point of the segment a-b.
float segment_radius(FlswiPoint a, FlswiPoint b) {
  const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  const float t = len2 > 0.0f ? std::clamp(-(a.x * dx + a.y * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(a.x + t * dx, a.y + t * dy);
}

FlswiPoint centroid(FlswiPoint a, FlswiPoint b, FlswiPoint c) {
  return {(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f};
}

// The circles of the rotating variant and the lines of the linear one.
struct FlswiFrame {
  bool linear = false;
  float a = 0.0f, b = 0.0f;

  // x of the half-pitch line at "radius" r.
  float half_x(float r) const { return linear ? b / 2.0f : std::sin(a) * r; }
  FlswiPoint half(float r) const {
    return linear ? FlswiPoint{b / 2.0f, r} : FlswiPoint{std::sin(a) * r, std::cos(a) * r};
  }
  // y of the point at x on the circle (line) r.
  float on(float x, float r) const { return linear ? r : std::sqrt(r * r - x * x); }
  float radius(FlswiPoint p) const { return linear ? p.y : std::hypot(p.x, p.y); }
};

}  // namespace
}  // namespace flswi_layout_detail

FlswiDims flswi_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  FlswiDims d;
  const float mm = flswi_layout_detail::kFlswiMm;
  d.ri = par[0] * mm;
  d.ra = par[1] * mm;
  d.bm = par[2] * mm;
  d.layers_asked = nint(par[3]);
  d.tw = par[4] * mm;
  d.bw = par[5] * mm;
  d.hw = par[6] * mm;
  d.span_mm = std::fabs(par[1] - par[0]);
  d.hw_mm = par[6];
  d.parallel = nint(par[7]) == 1;
  d.nodedist = par[8];
  d.ag = std::fabs(par[9]) * mm;
  if (d.ag == 0.0f) d.ag = 0.002f;
  d.band_asked = par[9] >= 0.0f;
  d.two_sided = par[10] >= 0.001f;
  d.h = par[11] * mm;
  d.linear = d.h > 0.0f;
  d.total = ipar[0];
  d.generated = ipar[1];
  d.zero_angle = gpar[2];
  return d;
}

std::string flswi_refusal(const FlswiDims& d) {
  if (d.total <= 0 || d.generated <= 0) return kFlswiCountsZero;
  // Neighbouring magnets are magnetised in opposite directions: a full circle needs an even
  // number of segments.
  if (!d.linear && d.total % 2 != 0) return kFlswiOddTotal;
  if (d.ri == d.ra || (!d.linear && (d.ri <= 0.0f || d.ra <= 0.0f))) return kFlswiRadii;
  if (!(d.nodedist > 0.0f)) return kFlswiNodeDist;
  if (!(d.bm > 0.0f)) return kFlswiNoMagnet;
  if (!(d.tw > 0.0f) || !(d.hw > 0.0f)) return kFlswiNoTooth;
  // The magnet and at least a sliver of tooth must fit into the half pitch on both radii.
  const float a = flswi_layout_detail::kFlswiPi / static_cast<float>(d.total);
  const float half = d.linear ? std::max(2.0f * d.tw + 3.0f * d.bw, d.h) / 2.0f
                              : std::sin(a) * std::min(d.ri, d.ra);
  if (d.bm / 2.0f >= half) return kFlswiMagnetTooWide;
  return {};
}

float flswi_polygon_area(const std::vector<FlswiPoint>& corners) {
  float sum = 0.0f;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const FlswiPoint& p = corners[i];
    const FlswiPoint& q = corners[(i + 1) % corners.size()];
    sum += p.x * q.y - q.x * p.y;
  }
  return sum / 2.0f;
}

namespace flswi_layout_detail {
namespace {

using namespace flswi_key;

// Chain segments P(k)-P(k+1) up to this number lie along the air gap: their counts follow
// the air-gap node distance, the others the iron's.
constexpr std::size_t kLastBoreSegment = 5;
// Iron chains are laid denser than the iron node distance by this factor.
constexpr float kIronDensity = 1.8f;
// The yoke arc beside the magnet: a little coarser.
constexpr float kYokeDensity = 1.5f;
// The lines between the magnet layers: their node distance as a share of the iron's.
constexpr float kLayerLineShare = 0.6f;
// The iron node distance from the air-gap one: a relative node distance k above 1 coarsens it
// as 2.8 k^0.6, one up to 1 as 3.8 k.
constexpr float kIronCoarse = 2.8f;
constexpr float kIronFine = 3.8f;
constexpr float kNodeDistPower = 0.6f;
// An area below this (square metres) is no area: a shape that has collapsed.
constexpr float kLeastArea = 1e-12f;

// The frame, the node distances, the construction state and the radii it takes.
void settle_state(const FlswiDims& d, float w, FlswiFrame& f, FlswiLayout& L) {
  f.linear = d.linear;
  if (!d.linear) f.a = kFlswiPi / static_cast<float>(d.total);
  f.b = d.linear ? std::max(2.0f * d.tw + 3.0f * d.bw, d.h) : 0.0f;
  L.a = f.a;
  L.b = f.b;
  L.w = w;
  L.d_iron = d.nodedist > 1.0f ? w * kIronCoarse * std::pow(d.nodedist, kNodeDistPower)
                               : w * kIronFine * d.nodedist;
  const bool stator = d.ra >= d.ri;
  const bool single = !d.two_sided;
  L.parallel = d.parallel;
  if (d.hw_mm >= d.span_mm) {
    L.state = 3;
  } else if (d.hw_mm >= d.span_mm / 2.0f || single) {
    L.state = stator ? 1 : 2;
  } else {
    L.state = 4;
    L.parallel = true;
  }
  // In the linear variant the slot centre line falls on the segment edge: both shapes are one.
  if (d.linear) L.parallel = false;
  const bool exchanged = !stator && L.state != 2;
  L.s = (stator || exchanged) ? 1.0f : -1.0f;
  L.r_in = exchanged ? d.ra : d.ri;
  L.r_out = exchanged ? d.ri : d.ra;
}

// The magnet, the tooth tip and the half-pitch points; true when the magnet's bore side is
// the bore circle.
bool magnet_points(const FlswiDims& d, const FlswiFrame& f, FlswiLayout& L) {
  auto& P = L.p;
  const float ri = L.r_in, ro = L.r_out, s = L.s;
  const float bm2 = d.bm / 2.0f;
  P[kMagnetBore] = {bm2, f.on(bm2, ri)};
  P[kMagnetBoreAxis] = {0.0f, P[kMagnetBore].y};
  if (!d.linear && P[kMagnetBoreAxis].y < ri - d.ag / 2.0f) P[kMagnetBoreAxis].y = ri - d.ag / 4.0f;
  // A magnet so wide that its straight bore side would dip into the band below the bore (more
  // than a quarter of the air gap) takes the bore circle as its face.
  const bool magnet_arc_face =
      !d.linear && s > 0.0f &&
      segment_radius(P[kMagnetBore], P[kMagnetBoreAxis]) < ri - d.ag / 4.0f;
  if (magnet_arc_face) P[kMagnetBoreAxis].y = ri;
  P[kMagnetYoke] = {bm2, f.on(bm2, ro)};
  P[kMagnetYokeAxis] = {0.0f, P[kMagnetYoke].y};
  P[kTipStart] = P[kMagnetBore];
  P[kTipEnd].x = std::min(bm2 + d.tw, f.half_x(ri));
  P[kTipEnd].y = f.on(P[kTipEnd].x, ri);
  P[kBoreHalf] = f.half(ri);
  P[kYokeHalf] = f.half(ro);
  return magnet_arc_face;
}

// The winding's corners of a single-sided unit (state 1) and of a two-sided one (state 4, with
// the outer tooth and winding).
void winding_points_bore_side(const FlswiDims& d, const FlswiFrame& f, FlswiLayout& L) {
  auto& P = L.p;
  const float ro = L.r_out;
  const float x5 = P[kTipEnd].x;
  P[kWindingTop] = {x5, P[kTipEnd].y + L.s * d.hw};
  const float r11 = f.radius(P[kWindingTop]);
  P[kWindingHalf] = P[kWindingHalfTop] = f.half(r11);
  P[kWindingCorner] =
      L.parallel ? FlswiPoint{f.half_x(L.r_in), f.on(f.half_x(L.r_in), r11)} : P[kWindingHalf];
  P[kWindingFoot] = P[kTipEnd];
  P[kSlotHalf] = P[kBoreHalf];
  if (L.state != 4) return;
  P[kOuterTipEnd] = {P[kWindingTop].x, f.on(P[kWindingTop].x, ro)};
  P[kOuterWindingTop] = {P[kWindingTop].x, P[kOuterTipEnd].y - d.hw};
  const float r22 = f.radius(P[kOuterWindingTop]);
  P[kOuterWindingHalf] = f.half(r22);
  P[kOuterWindingCorner] = {P[kWindingCorner].x, f.on(P[kWindingCorner].x, r22)};
  P[kOuterBoreHalf] = {P[kBoreHalf].x, f.on(P[kBoreHalf].x, ro)};
  P[kOuterHalf] = f.half(ro);
  P[kOuterMagnetYoke] = P[kMagnetYokeAxis];
  P[kOuterMagnet] = P[kMagnetYoke];
}

// The winding's corners of the rotor side (state 2) and of a full-height winding (state 3).
void winding_points_other(const FlswiDims& d, const FlswiFrame& f, FlswiLayout& L) {
  auto& P = L.p;
  const float x5 = P[kTipEnd].x;
  if (L.state == 2) {
    P[kWindingTop] = {x5, P[kTipEnd].y - d.hw};
    const float r11 = f.radius(P[kWindingTop]);
    P[kWindingCorner] = f.half(r11);
    if (x5 > f.half_x(r11)) P[kWindingCorner] = P[kWindingTop];
    P[kWindingHalfTop] = P[kSlotHalf] = P[kWindingCorner];
    P[kWindingFoot] = P[kTipEnd];
    P[kRotorYokeHalf] = P[kYokeHalf];
    P[kWindingHalf] = f.half(d.ri);
    P[kBoreHalf] = L.parallel ? FlswiPoint{P[kWindingCorner].x, f.on(P[kWindingCorner].x, d.ri)}
                              : P[kWindingHalf];
  } else {
    P[kWindingTop] = {x5, f.on(x5, L.r_out)};
    P[kWindingCorner] =
        L.parallel ? FlswiPoint{P[kBoreHalf].x, f.on(P[kBoreHalf].x, L.r_out)} : P[kYokeHalf];
    P[kWindingHalf] = P[kWindingHalfTop] = P[kYokeHalf];
    P[kWindingFoot] = P[kTipEnd];
    P[kSlotHalf] = P[kBoreHalf];
  }
}

// Node counts: along the air gap by the air-gap rule, elsewhere by the iron rule. A segment
// that has a length always gets a chain of at least 2 nodes, so that every region closes.
void segment_counts(const FlswiDims& d, FlswiLayout& L) {
  const auto& P = L.p;
  const float di = L.d_iron;
  const float wa = std::pow(d.nodedist, kNodeDistPower) * L.w;
  std::array<float, 22> len{};
  for (std::size_t k = 0; k < 22; ++k) {
    len[k] = dist(P[k], P[k + 1]);
    if (len[k] <= kFlswiMinLength) continue;
    L.n[k] = k <= kLastBoreSegment ? std::max(2, nint(len[k] / wa) + 1)
                                   : std::max(2, nint(kIronDensity * len[k] / di) + 1);
  }
  if (len[1] > kFlswiMinLength) L.n[1] = std::max(2, nint(kIronDensity * len[1] / di) + 1);
  L.m_yoke = std::max(2, nint(kYokeDensity * dist(P[kMagnetYoke], P[kYokeHalf]) / di) + 1);
}

// Adds a chain unless it has no length or lies on one already laid (coinciding shapes).
void add_chain(FlswiLayout& L, FlswiChainKind kind, FlswiPoint a, FlswiPoint b, int nodes) {
  if (dist(a, b) <= kFlswiMinLength || nodes < 1) return;
  for (const FlswiChain& c : L.chains) {
    if ((c.a == a && c.b == b) || (c.a == b && c.b == a)) return;
  }
  FlswiChain c;
  c.kind = kind;
  c.a = a;
  c.b = b;
  c.nodes = std::max(nodes, 2);
  L.chains.push_back(c);
}

// The bore, the winding and the yoke of a single-sided or two-sided unit (states 1 and 4).
void bore_side_chains(FlswiLayout& L) {
  using K = FlswiChainKind;
  const auto& P = L.p;
  const auto& N = L.n;
  auto add = [&L](K kind, FlswiPoint a, FlswiPoint b, int nodes) {
    add_chain(L, kind, a, b, nodes);
  };
  add(K::arc, P[kTipEnd], P[kTipStart], N[4]);
  add(K::arc, P[kBoreHalf], P[kTipEnd], N[5]);
  if (L.parallel) {
    add(K::arc, P[kWindingCorner], P[kWindingTop], N[5]);
    add(K::line, P[kWindingTop], P[kWindingFoot], N[11]);
    add(K::line, P[kWindingCorner], P[kBoreHalf], N[11]);
    add(K::arc, P[kWindingHalfTop], P[kWindingCorner], N[9]);
  } else {
    add(K::arc, P[kWindingCorner], P[kWindingTop], N[10]);
    add(K::line, P[kWindingTop], P[kWindingFoot], N[11]);
  }
  add(K::line, P[kBoreHalf], P[kWindingHalf], N[6]);
  if (L.state == 1) {
    add(K::arc, P[kYokeHalf], P[kMagnetYoke], L.m_yoke);
    add(K::line, P[kWindingHalf], P[kYokeHalf], N[7]);
  } else {
    add(K::arc, P[kOuterTipEnd], P[kMagnetYoke], N[4]);
    add(K::arc, P[kOuterBoreHalf], P[kOuterTipEnd], N[5]);
    add(K::arc, P[kOuterHalf], P[kOuterBoreHalf], N[18]);
    add(K::arc, P[kOuterWindingHalf], P[kOuterWindingCorner], N[20]);
    add(K::arc, P[kOuterWindingCorner], P[kOuterWindingTop], N[5]);
    add(K::line, P[kWindingHalf], P[kOuterWindingHalf], nint(static_cast<float>(N[7]) / 2.0f));
    add(K::line, P[kOuterHalf], P[kOuterWindingHalf], N[6]);
    add(K::line, P[kOuterTipEnd], P[kOuterWindingTop], N[11]);
    add(K::line, P[kOuterBoreHalf], P[kOuterWindingCorner], N[11]);
  }
}

// The bore, the winding and the yoke of the rotor side (state 2) and of a full-height winding
// (state 3).
void other_side_chains(FlswiLayout& L) {
  using K = FlswiChainKind;
  const auto& P = L.p;
  const auto& N = L.n;
  const bool par = L.parallel;
  auto add = [&L](K kind, FlswiPoint a, FlswiPoint b, int nodes) {
    add_chain(L, kind, a, b, nodes);
  };
  add(K::arc, P[kTipEnd], P[kTipStart], N[4]);
  add(K::arc, P[kBoreHalf], P[kTipEnd], N[5]);
  if (L.state == 2) {
    add(K::arc, P[kWindingCorner], P[kWindingTop], N[5]);
    add(K::line, P[kWindingTop], P[kWindingFoot], N[11]);
    if (par) {
      add(K::line, P[kWindingCorner], P[kBoreHalf], N[11]);
      add(K::arc, P[kWindingHalf], P[kBoreHalf], N[6]);
    }
    add(K::arc, P[kYokeHalf], P[kMagnetYoke], L.m_yoke);
    add(K::line, P[kWindingHalf], P[kWindingCorner], N[11]);
    add(K::line, P[kSlotHalf], P[kRotorYokeHalf], N[13]);
    return;
  }
  add(K::arc, P[kWindingCorner], P[kWindingTop], par ? N[5] : N[10]);
  add(K::line, P[kWindingTop], P[kWindingFoot], N[1]);
  if (par) {
    add(K::line, P[kWindingCorner], P[kBoreHalf], N[1]);
    add(K::arc, P[kWindingHalfTop], P[kWindingCorner], N[9]);
  }
  add(K::arc, P[kWindingTop], P[kMagnetYoke], N[4]);
  add(K::line, P[kBoreHalf], P[kWindingHalf], N[6]);
}

// The point at the share j / layers of the way from a to b.
FlswiPoint layer_point(FlswiPoint a, FlswiPoint b, int j, int layers) {
  const float t = static_cast<float>(j) / static_cast<float>(layers);
  return FlswiPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// The magnet: its two radial sides, cut into layers when more than one is asked for, and its
// layer areas.
void magnet_chains(const FlswiDims& d, bool magnet_arc_face, FlswiLayout& L) {
  using K = FlswiChainKind;
  const auto& P = L.p;
  const auto& N = L.n;
  const float di = L.d_iron;
  add_chain(L, magnet_arc_face ? K::arc : K::line, P[kMagnetBore], P[kMagnetBoreAxis], N[0]);
  add_chain(L, K::line, P[kMagnetYoke], P[kMagnetYokeAxis], N[0]);
  L.layers = d.layers_asked >= 2 ? std::min(d.layers_asked, kFlswiMaxLayers) : 1;
  const int nl = L.layers;
  auto at_edge = [&](int j) { return layer_point(P[kMagnetBore], P[kMagnetYoke], j, nl); };
  auto at_centre = [&](int j) {
    const float t = static_cast<float>(j) / static_cast<float>(nl);
    return FlswiPoint{0.0f,
                      P[kMagnetBoreAxis].y + t * (P[kMagnetYokeAxis].y - P[kMagnetBoreAxis].y)};
  };
  if (nl == 1) {
    add_chain(L, K::line, P[kMagnetBore], P[kMagnetYoke], N[1]);
    add_chain(L, K::line, P[kMagnetBoreAxis], P[kMagnetYokeAxis], N[1]);
    L.magnets.push_back(centroid(P[kMagnetBoreAxis], P[kMagnetBore], P[kMagnetYoke]));
  } else {
    const float layer_height = std::fabs(d.ra - d.ri) / static_cast<float>(nl);
    const int piece = std::max(2, nint(layer_height / di) + 1);
    for (int j = 1; j < nl; ++j) {
      FlswiChain c;
      c.kind = K::line_dist;
      c.a = at_centre(j);
      c.b = at_edge(j);
      c.dist = kLayerLineShare * di;
      L.chains.push_back(c);
    }
    for (int j = 0; j < nl; ++j) {
      add_chain(L, K::line, at_edge(j), at_edge(j + 1), piece);
      add_chain(L, K::line, at_centre(j), at_centre(j + 1), piece);
      const FlswiPoint c0 = at_centre(j), c1 = at_centre(j + 1), e0 = at_edge(j),
                       e1 = at_edge(j + 1);
      L.magnets.push_back({(c0.x + c1.x + e0.x + e1.x) / 4.0f, (c0.y + c1.y + e0.y + e1.y) / 4.0f});
    }
  }
  for (int j = 0; j < nl; ++j) {
    FlswiArea m;
    m.role = FlswiRole::magnet;
    m.at = L.magnets[static_cast<std::size_t>(j)];
    m.corners = {at_centre(j), at_edge(j), at_edge(j + 1), at_centre(j + 1)};
    L.areas.push_back(m);
  }
}

// Adds an area unless it has collapsed.
void add_area(FlswiLayout& L, FlswiRole role, FlswiPoint at, std::vector<FlswiPoint> corners) {
  FlswiArea a;
  a.role = role;
  a.at = at;
  a.corners = std::move(corners);
  if (std::fabs(flswi_polygon_area(a.corners)) > kLeastArea) L.areas.push_back(a);
}

// The iron (tooth and yoke, with the outer tooth in state 4, as one region), the winding areas
// and the slot space beside a parallel winding.
void iron_and_windings(FlswiLayout& L) {
  const auto& P = L.p;
  const bool par = L.parallel;
  L.iron_point = centroid(P[kMagnetBore], P[kTipEnd], P[kWindingTop]);
  FlswiArea iron;
  iron.role = FlswiRole::iron;
  iron.at = L.iron_point;
  iron.corners = {P[kMagnetBore], P[kTipEnd], P[kWindingTop], P[kMagnetYoke]};
  L.areas.push_back(iron);
  const FlswiPoint coil = P[kWindingCorner].x > P[kWindingTop].x
                              ? centroid(P[kWindingCorner], P[kWindingTop], P[kTipEnd])
                              : centroid(P[kWindingTop], P[kWindingHalf], P[kTipEnd]);
  L.coil_sides.push_back(coil);
  const std::vector<FlswiPoint> parallel_winding{P[kTipEnd], P[kBoreHalf], P[kWindingCorner],
                                                 P[kWindingTop]};
  if (L.state == 2) {
    add_area(L, FlswiRole::winding, coil, parallel_winding);
  } else if (L.state == 3) {
    add_area(L, FlswiRole::winding, coil,
             par ? parallel_winding
                 : std::vector<FlswiPoint>{P[kTipEnd], P[kBoreHalf], P[kYokeHalf], P[kWindingTop]});
  } else {
    add_area(
        L, FlswiRole::winding, coil,
        par ? parallel_winding
            : std::vector<FlswiPoint>{P[kTipEnd], P[kBoreHalf], P[kWindingHalf], P[kWindingTop]});
  }
  if (par) {
    add_area(L, FlswiRole::air, centroid(P[kBoreHalf], P[kWindingHalf], P[kWindingCorner]),
             {P[kBoreHalf], P[kWindingHalf], P[kWindingCorner]});
  }
  if (L.state == 4) {
    const FlswiPoint outer = centroid(P[kOuterTipEnd], P[kOuterBoreHalf], P[kOuterWindingCorner]);
    L.coil_sides.push_back(outer);
    add_area(L, FlswiRole::winding, outer,
             {P[kOuterTipEnd], P[kOuterWindingTop], P[kOuterWindingCorner], P[kOuterBoreHalf]});
    add_area(L, FlswiRole::air, centroid(P[kOuterBoreHalf], P[kOuterHalf], P[kOuterWindingHalf]),
             {P[kOuterBoreHalf], P[kOuterWindingCorner], P[kOuterWindingHalf], P[kOuterHalf]});
  }
}

// The air-gap band below the bore, from the half pitch to the magnet centre line, with as
// many nodes as the bore chains have together. Returns the band's end on the half-pitch line.
FlswiPoint band_chains(const FlswiDims& d, const FlswiFrame& f, FlswiPoint side_bore,
                       FlswiLayout& L) {
  using K = FlswiChainKind;
  const auto& P = L.p;
  const float ri = L.r_in, s = L.s;
  const float rb = ri - s * d.ag / 2.0f;
  FlswiPoint end_half = d.linear ? FlswiPoint{f.b / 2.0f, rb} : f.half(rb);
  const FlswiPoint end_centre{0.0f, rb};
  int nodes = 1;
  std::vector<std::pair<FlswiPoint, FlswiPoint>> bore;
  if (L.state == 2 && L.parallel) bore.emplace_back(P[kWindingHalf], P[kBoreHalf]);
  bore.emplace_back(P[kBoreHalf], P[kTipEnd]);
  bore.emplace_back(P[kTipEnd], P[kTipStart]);
  bore.emplace_back(P[kMagnetBore], P[kMagnetBoreAxis]);
  for (const FlswiChain& c : L.chains) {
    for (const auto& [a, b] : bore) {
      if (c.a == a && c.b == b) nodes += c.nodes - 1;
    }
  }
  auto band_chain = [&L](FlswiChainKind kind, FlswiPoint a, FlswiPoint b, int count) {
    FlswiChain c;
    c.kind = kind;
    c.a = a;
    c.b = b;
    c.nodes = count;
    L.band_chains.push_back(c);
  };
  band_chain(K::arc, end_half, end_centre, std::max(nodes, 2));
  band_chain(K::line, side_bore, end_half, 2);
  band_chain(K::line, P[kMagnetBoreAxis], end_centre, 2);
  // Seed under the tooth tip, where the bore is the circle itself.
  const float tip_x = (P[kTipStart].x + P[kTipEnd].x) / 2.0f;
  const float seed_r = ri - s * d.ag / 4.0f;
  if (d.linear) {
    L.band.at = {tip_x, seed_r};
  } else {
    const float phi =
        (std::atan2(P[kTipStart].y, P[kTipStart].x) + std::atan2(P[kTipEnd].y, P[kTipEnd].x)) /
        2.0f;
    L.band.at = {seed_r * std::cos(phi), seed_r * std::sin(phi)};
  }
  L.band.role = FlswiRole::band;
  L.band.corners = {end_centre, end_half, side_bore, P[kMagnetBoreAxis]};
  return end_half;
}

}  // namespace
}  // namespace flswi_layout_detail

FlswiLayout flswi_layout(const FlswiDims& d, float w, bool band) {
  using namespace flswi_layout_detail;
  FlswiLayout L;
  FlswiFrame f;
  settle_state(d, w, f, L);
  const bool magnet_arc_face = magnet_points(d, f, L);
  if (L.state == 1 || L.state == 4) {
    winding_points_bore_side(d, f, L);
  } else {
    winding_points_other(d, f, L);
  }
  segment_counts(d, L);
  if (L.state == 1 || L.state == 4) {
    bore_side_chains(L);
  } else {
    other_side_chains(L);
  }
  magnet_chains(d, magnet_arc_face, L);
  iron_and_windings(L);
  // The half-pitch side of the unit: on the bore (the air-gap circle in state 2) and on the
  // yoke side.
  FlswiPoint side_bore = L.state == 2 ? L.p[kWindingHalf] : L.p[kBoreHalf];
  const FlswiPoint side_yoke = L.state == 4 ? L.p[kOuterHalf] : L.p[kYokeHalf];
  if (band) side_bore = band_chains(d, f, side_bore, L);
  const bool bore_low = f.radius(side_bore) < f.radius(side_yoke);
  const FlswiPoint lo = bore_low ? side_bore : side_yoke;
  const FlswiPoint hi = bore_low ? side_yoke : side_bore;
  L.edges = {lo, hi, FlswiPoint{-hi.x, hi.y}, FlswiPoint{-lo.x, lo.y}};
  return L;
}

}  // namespace quelm::model
