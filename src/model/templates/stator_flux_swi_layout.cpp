#include "model/templates/stator_flux_swi_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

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

FlswiLayout flswi_layout(const FlswiDims& d, float w, bool band) {
  using flswi_layout_detail::centroid;
  using flswi_layout_detail::dist;
  using flswi_layout_detail::segment_radius;
  FlswiLayout L;
  flswi_layout_detail::FlswiFrame f;
  f.linear = d.linear;
  if (!d.linear) f.a = flswi_layout_detail::kFlswiPi / static_cast<float>(d.total);
  f.b = d.linear ? std::max(2.0f * d.tw + 3.0f * d.bw, d.h) : 0.0f;
  L.a = f.a;
  L.b = f.b;
  L.w = w;
  L.d_iron = d.nodedist > 1.0f ? w * 2.8f * std::pow(d.nodedist, 0.6f) : w * 3.8f * d.nodedist;
  const float di = L.d_iron;

  // The construction state.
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
  const float ri = L.r_in, ro = L.r_out, s = L.s;
  auto& P = L.p;

  // Magnet, tooth tip and the half-pitch points.
  const float bm2 = d.bm / 2.0f;
  P[1] = {bm2, f.on(bm2, ri)};
  P[0] = {0.0f, P[1].y};
  if (!d.linear && P[0].y < ri - d.ag / 2.0f) P[0].y = ri - d.ag / 4.0f;
  // A magnet so wide that its straight bore side would dip into the band below the bore (more
  // than a quarter of the air gap) takes the bore circle as its face.
  const bool magnet_arc_face =
      !d.linear && s > 0.0f && segment_radius(P[1], P[0]) < ri - d.ag / 4.0f;
  if (magnet_arc_face) P[0].y = ri;
  P[2] = {bm2, f.on(bm2, ro)};
  P[3] = {0.0f, P[2].y};
  P[4] = P[1];
  P[5].x = std::min(bm2 + d.tw, f.half_x(ri));
  P[5].y = f.on(P[5].x, ri);
  P[6] = f.half(ri);
  P[8] = f.half(ro);
  const float x5 = P[5].x;

  if (L.state == 1 || L.state == 4) {
    P[11] = {x5, P[5].y + s * d.hw};
    const float r11 = f.radius(P[11]);
    P[7] = P[9] = f.half(r11);
    P[10] = L.parallel ? FlswiPoint{f.half_x(ri), f.on(f.half_x(ri), r11)} : P[7];
    P[12] = P[5];
    P[13] = P[6];
    if (L.state == 4) {
      P[17] = {P[11].x, f.on(P[11].x, ro)};
      P[22] = {P[11].x, P[17].y - d.hw};
      const float r22 = f.radius(P[22]);
      P[20] = f.half(r22);
      P[21] = {P[10].x, f.on(P[10].x, r22)};
      P[18] = {P[6].x, f.on(P[6].x, ro)};
      P[19] = f.half(ro);
      P[15] = P[3];
      P[16] = P[2];
    }
  } else if (L.state == 2) {
    P[11] = {x5, P[5].y - d.hw};
    const float r11 = f.radius(P[11]);
    P[10] = f.half(r11);
    if (x5 > f.half_x(r11)) P[10] = P[11];
    P[9] = P[13] = P[10];
    P[12] = P[5];
    P[14] = P[8];
    P[7] = f.half(d.ri);
    P[6] = L.parallel ? FlswiPoint{P[10].x, f.on(P[10].x, d.ri)} : P[7];
  } else {
    P[11] = {x5, f.on(x5, ro)};
    P[10] = L.parallel ? FlswiPoint{P[6].x, f.on(P[6].x, ro)} : P[8];
    P[7] = P[9] = P[8];
    P[12] = P[5];
    P[13] = P[6];
  }

  // Node counts: along the air gap by the air-gap rule, elsewhere by the iron rule. A segment
  // that has a length always gets a chain of at least 2 nodes, so that every region closes.
  const float wa = std::pow(d.nodedist, 0.6f) * w;
  std::array<float, 22> len{};
  for (std::size_t k = 0; k < 22; ++k) {
    len[k] = dist(P[k], P[k + 1]);
    if (len[k] <= flswi_layout_detail::kFlswiMinLength) continue;
    L.n[k] =
        k <= 5 ? std::max(2, nint(len[k] / wa) + 1) : std::max(2, nint(1.8f * len[k] / di) + 1);
  }
  if (len[1] > flswi_layout_detail::kFlswiMinLength)
    L.n[1] = std::max(2, nint(1.8f * len[1] / di) + 1);
  L.m_yoke = std::max(2, nint(1.5f * dist(P[2], P[8]) / di) + 1);
  const auto& N = L.n;

  auto add = [&L](FlswiChainKind kind, FlswiPoint a, FlswiPoint b, int nodes) {
    if (dist(a, b) <= flswi_layout_detail::kFlswiMinLength || nodes < 1) return;
    // A chain that lies on one already laid (coinciding shapes) is laid once.
    for (const FlswiChain& c : L.chains) {
      if ((c.a == a && c.b == b) || (c.a == b && c.b == a)) return;
    }
    FlswiChain c;
    c.kind = kind;
    c.a = a;
    c.b = b;
    c.nodes = std::max(nodes, 2);
    L.chains.push_back(c);
  };
  using K = FlswiChainKind;
  const bool par = L.parallel;

  // The bore, the winding and the yoke.
  switch (L.state) {
    case 1:
    case 4:
      add(K::arc, P[5], P[4], N[4]);
      add(K::arc, P[6], P[5], N[5]);
      if (par) {
        add(K::arc, P[10], P[11], N[5]);
        add(K::line, P[11], P[12], N[11]);
        add(K::line, P[10], P[6], N[11]);
        add(K::arc, P[9], P[10], N[9]);
      } else {
        add(K::arc, P[10], P[11], N[10]);
        add(K::line, P[11], P[12], N[11]);
      }
      add(K::line, P[6], P[7], N[6]);
      if (L.state == 1) {
        add(K::arc, P[8], P[2], L.m_yoke);
        add(K::line, P[7], P[8], N[7]);
      } else {
        add(K::arc, P[17], P[2], N[4]);
        add(K::arc, P[18], P[17], N[5]);
        add(K::arc, P[19], P[18], N[18]);
        add(K::arc, P[20], P[21], N[20]);
        add(K::arc, P[21], P[22], N[5]);
        add(K::line, P[7], P[20], nint(static_cast<float>(N[7]) / 2.0f));
        add(K::line, P[19], P[20], N[6]);
        add(K::line, P[17], P[22], N[11]);
        add(K::line, P[18], P[21], N[11]);
      }
      break;
    case 2:
      add(K::arc, P[5], P[4], N[4]);
      add(K::arc, P[6], P[5], N[5]);
      add(K::arc, P[10], P[11], N[5]);
      add(K::line, P[11], P[12], N[11]);
      if (par) {
        add(K::line, P[10], P[6], N[11]);
        add(K::arc, P[7], P[6], N[6]);
      }
      add(K::arc, P[8], P[2], L.m_yoke);
      add(K::line, P[7], P[10], N[11]);
      add(K::line, P[13], P[14], N[13]);
      break;
    default:
      add(K::arc, P[5], P[4], N[4]);
      add(K::arc, P[6], P[5], N[5]);
      add(K::arc, P[10], P[11], par ? N[5] : N[10]);
      add(K::line, P[11], P[12], N[1]);
      if (par) {
        add(K::line, P[10], P[6], N[1]);
        add(K::arc, P[9], P[10], N[9]);
      }
      add(K::arc, P[11], P[2], N[4]);
      add(K::line, P[6], P[7], N[6]);
      break;
  }

  // The magnet: its two radial sides, cut into layers when more than one is asked for.
  add(magnet_arc_face ? K::arc : K::line, P[1], P[0], N[0]);
  add(K::line, P[2], P[3], N[0]);
  L.layers =
      d.layers_asked >= 2 ? std::min(d.layers_asked, flswi_layout_detail::kFlswiMaxLayers) : 1;
  const int nl = L.layers;
  auto at_edge = [&](int j) {
    const float t = static_cast<float>(j) / static_cast<float>(nl);
    return FlswiPoint{P[1].x + t * (P[2].x - P[1].x), P[1].y + t * (P[2].y - P[1].y)};
  };
  auto at_centre = [&](int j) {
    const float t = static_cast<float>(j) / static_cast<float>(nl);
    return FlswiPoint{0.0f, P[0].y + t * (P[3].y - P[0].y)};
  };
  if (nl == 1) {
    add(K::line, P[1], P[2], N[1]);
    add(K::line, P[0], P[3], N[1]);
    L.magnets.push_back(centroid(P[0], P[1], P[2]));
  } else {
    const float layer_height = std::fabs(d.ra - d.ri) / static_cast<float>(nl);
    const int piece = std::max(2, nint(layer_height / di) + 1);
    for (int j = 1; j < nl; ++j) {
      FlswiChain c;
      c.kind = K::line_dist;
      c.a = at_centre(j);
      c.b = at_edge(j);
      c.dist = 0.6f * di;
      L.chains.push_back(c);
    }
    for (int j = 0; j < nl; ++j) {
      add(K::line, at_edge(j), at_edge(j + 1), piece);
      add(K::line, at_centre(j), at_centre(j + 1), piece);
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

  // The iron: tooth and yoke (with the outer tooth in state 4) as one region.
  L.iron_point = centroid(P[1], P[5], P[11]);
  FlswiArea iron;
  iron.role = FlswiRole::iron;
  iron.at = L.iron_point;
  iron.corners = {P[1], P[5], P[11], P[2]};
  L.areas.push_back(iron);

  // Winding areas and the slot space beside a parallel winding.
  auto area = [&L](FlswiRole role, FlswiPoint at, std::vector<FlswiPoint> corners) {
    FlswiArea a;
    a.role = role;
    a.at = at;
    a.corners = std::move(corners);
    if (std::fabs(flswi_polygon_area(a.corners)) > 1e-12f) L.areas.push_back(a);
  };
  const FlswiPoint coil =
      P[10].x > P[11].x ? centroid(P[10], P[11], P[5]) : centroid(P[11], P[7], P[5]);
  L.coil_sides.push_back(coil);
  if (L.state == 2) {
    area(FlswiRole::winding, coil, {P[5], P[6], P[10], P[11]});
    if (par) area(FlswiRole::air, centroid(P[6], P[7], P[10]), {P[6], P[7], P[10]});
  } else if (L.state == 3) {
    area(FlswiRole::winding, coil,
         par ? std::vector<FlswiPoint>{P[5], P[6], P[10], P[11]}
             : std::vector<FlswiPoint>{P[5], P[6], P[8], P[11]});
    if (par) area(FlswiRole::air, centroid(P[6], P[7], P[10]), {P[6], P[7], P[10]});
  } else {
    area(FlswiRole::winding, coil,
         par ? std::vector<FlswiPoint>{P[5], P[6], P[10], P[11]}
             : std::vector<FlswiPoint>{P[5], P[6], P[7], P[11]});
    if (par) area(FlswiRole::air, centroid(P[6], P[7], P[10]), {P[6], P[7], P[10]});
    if (L.state == 4) {
      const FlswiPoint outer = centroid(P[17], P[18], P[21]);
      L.coil_sides.push_back(outer);
      area(FlswiRole::winding, outer, {P[17], P[22], P[21], P[18]});
      area(FlswiRole::air, centroid(P[18], P[19], P[20]), {P[18], P[21], P[20], P[19]});
    }
  }

  // The half-pitch side of the unit: on the bore (the air-gap circle in state 2) and on the
  // yoke side.
  FlswiPoint side_bore = L.state == 2 ? P[7] : P[6];
  const FlswiPoint side_yoke = L.state == 4 ? P[19] : P[8];

  // The air-gap band below the bore, from the half pitch to the magnet centre line, with as
  // many nodes as the bore chains have together.
  if (band) {
    const float rb = ri - s * d.ag / 2.0f;
    FlswiPoint end_half = d.linear ? FlswiPoint{f.b / 2.0f, rb} : f.half(rb);
    const FlswiPoint end_centre{0.0f, rb};
    int nodes = 1;
    std::vector<std::pair<FlswiPoint, FlswiPoint>> bore;
    if (L.state == 2 && par) bore.emplace_back(P[7], P[6]);
    bore.emplace_back(P[6], P[5]);
    bore.emplace_back(P[5], P[4]);
    bore.emplace_back(P[1], P[0]);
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
    band_chain(K::line, P[0], end_centre, 2);
    // Seed under the tooth tip, where the bore is the circle itself.
    const float tip_x = (P[4].x + P[5].x) / 2.0f;
    const float seed_r = ri - s * d.ag / 4.0f;
    if (d.linear) {
      L.band.at = {tip_x, seed_r};
    } else {
      const float phi = (std::atan2(P[4].y, P[4].x) + std::atan2(P[5].y, P[5].x)) / 2.0f;
      L.band.at = {seed_r * std::cos(phi), seed_r * std::sin(phi)};
    }
    L.band.role = FlswiRole::band;
    L.band.corners = {end_centre, end_half, side_bore, P[0]};
    side_bore = end_half;
  }

  const bool bore_low = f.radius(side_bore) < f.radius(side_yoke);
  const FlswiPoint lo = bore_low ? side_bore : side_yoke;
  const FlswiPoint hi = bore_low ? side_yoke : side_bore;
  L.edges = {lo, hi, FlswiPoint{-hi.x, hi.y}, FlswiPoint{-lo.x, lo.y}};
  return L;
}

}  // namespace quelm::model
