#include "model/templates/stator_linear_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/numbers.h"
#include "model/chains/ndchn_line.h"

namespace quelm::model {

namespace stator_linear_detail {

constexpr float kSlinTiny = 0.000001f;

float len(TplPoint a, TplPoint b) {
  return static_cast<float>(std::hypot(b.x - a.x, b.y - a.y));
}

TplPoint exchange(const SlinDims& d, TplPoint p) {
  return d.rz ? TplPoint{p.y, p.x} : p;
}

SlinChain line(TplPoint a, TplPoint b, int nodes, bool needs_nodes = false) {
  return {tpl_chain(TplChainKind::line, a, b, nodes), needs_nodes};
}

// A fillet arc about `centre`: the chain runs counter-clockwise the short way, so the ends are
// taken in the order that gives that (the exchange of r-z reverses the turning sense).
SlinChain fillet(TplPoint a, TplPoint b, TplPoint centre, float radius, int nodes) {
  double sweep = std::atan2(b.y - centre.y, b.x - centre.x) -
                 std::atan2(a.y - centre.y, a.x - centre.x);
  while (sweep < 0.0) sweep += kTwoPiDouble;
  if (sweep > kPiDouble) std::swap(a, b);
  SlinChain c{tpl_chain(TplChainKind::arc, a, b, nodes), false};
  c.chain.centre = centre;
  c.chain.radius = radius;
  return c;
}

TplPoint centroid(TplPoint a, TplPoint b, TplPoint c) {
  return {(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0};
}

}  // namespace stator_linear_detail

float slinear_mesh_width(float j) {
  if (j < 0.1f) return 0.1f;
  if (j < 0.21f) return 0.2f;
  if (j < 0.35f) return 0.25f;
  if (j < 0.45f) return 0.4f;
  if (j < 0.6f) return 0.5f;
  if (j < 1.8f) return 1.0f;
  if (j < 2.5f) return 2.0f;
  return static_cast<float>(nint(j));
}

SlinDims slinear_dims(const TplPar& par, float gap) {
  using namespace stator_linear_detail;
  const auto mm = [&](int i) { return std::abs(par[static_cast<std::size_t>(i - 1)]) * 0.001f; };
  SlinDims d;
  d.x0 = par[0] * 0.001f;
  d.y0 = par[1] * 0.001f;
  d.h = mm(3);
  d.h1 = mm(4);
  d.h2 = mm(5);
  d.sw = mm(6);
  if (d.sw < kSlinTiny) d.sw = 0.0f;
  d.hj = mm(7);
  d.r1 = mm(8);
  d.r2 = mm(9);
  d.bz = mm(10);
  d.tw = mm(11);
  d.rel = std::abs(par[11]);
  d.code = std::abs(par[12]);
  d.centre_line = par[14] > 0.0f;
  d.rz = d.code > 1.0f;
  d.coord_code = static_cast<int>(d.code);
  // The flat motor with code 1 has its air-gap line on the x axis.
  if (d.code == 1.0f) d.y0 = 0.0f;
  // The fillets fit into half the slot.
  const float half_slot = d.bz / 2.0f - d.tw / 2.0f;
  d.r1 = std::min(d.r1, half_slot);
  d.r2 = std::min(d.r2, half_slot);
  d.shoe = std::max(d.h1, d.h2);
  if (d.r1 >= d.shoe - d.h1) d.shoe = d.r1 + d.h1;
  if (d.shoe == 0.0f) d.r1 = 0.0f;
  d.gap = gap > 0.0f ? gap : std::abs(par[13]) * 0.001f;
  d.j = d.gap < kSlinTiny ? 0.66f : 0.66f * d.gap * 1000.0f;
  d.m = slinear_mesh_width(d.j);
  d.f = std::pow(std::max(d.rel, 0.2f), 0.6f);
  d.d_iron = 4.0f * (d.m / 1000.0f) * d.f;
  d.w = std::min(d.d_iron, d.m / 1000.0f);
  return d;
}

std::string_view slinear_check(const SlinDims& d) {
  using namespace stator_linear_detail;
  if (d.tw >= d.bz) return kSlinToothTooWide;
  if (d.sw > d.bz - d.tw) return kSlinOpeningTooWide;
  if (d.h - d.r2 <= d.shoe) return kSlinSlotTooLow;
  if (d.hj < kSlinTiny) return kSlinNoYoke;
  return {};
}

TplPoint slinear_point(const SlinDims& d, float s, float t) {
  return stator_linear_detail::exchange(d, {d.x0 + s, d.y0 + t});
}

SlinLayout slinear_layout(const SlinDims& d) {
  using namespace stator_linear_detail;
  SlinLayout out;
  out.d = d;
  const float x0 = d.x0, y0 = d.y0;
  const float o = x0 + d.bz / 2.0f;   // slot centre line
  const float v = x0 + d.tw / 2.0f;   // tooth flank
  const float opening = o - d.sw / 2.0f;
  const float top = y0 + d.h;
  const float back = y0 + d.h + d.hj;
  auto& p = out.p;
  auto at = [](float x, float y) { return TplPoint{x, y}; };
  p[0] = at(o, y0);
  p[1] = at(opening, y0);
  p[2] = p[3] = p[4] = at(x0, y0);
  p[5] = at(x0, y0 + d.shoe);
  p[6] = at(x0, top - d.r2);
  p[7] = at(x0, top);
  p[8] = at(x0, back);
  p[9] = at(o, back);
  p[10] = at(o, top);
  p[11] = at(v + d.r2, top);
  p[12] = at(v, top - d.r2);
  p[13] = at(v, y0 + d.shoe);
  p[15] = at(opening, y0 + d.h1);
  p[16] = at(opening, y0);
  p[17] = at(o, y0 + d.h1);
  p[18] = at(o, top);
  p[19] = p[18];
  // The air-gap band points lie on the air-gap line: the band height is taken from the air-gap
  // cell of the parameter record, which the template clears before it lays the cell.
  p[20] = p[21] = at(o, y0);
  p[22] = p[23] = at(x0, y0);
  // The shoe fillet and its tangent point on the shoe slope.
  const TplPoint c1 = at(v + d.r1, y0 + d.shoe);
  p[14] = p[13];
  {
    const float dist = len(p[15], c1);
    if (d.r1 > kSlinTiny && d.r1 * d.r1 <= dist * dist) {
      const float t = std::sqrt(dist * dist - d.r1 * d.r1);
      const float phi = kHalfPi - std::asin(d.r1 / dist) - std::acos((d.shoe - d.h1) / dist);
      p[14] = at(static_cast<float>(p[15].x) - std::cos(phi) * t,
                 static_cast<float>(p[15].y) + std::sin(phi) * t);
      out.shoe_fillet = true;
    }
  }

  // Node counts on the unexchanged points.
  for (int k = 0; k <= 18; ++k) {
    const auto uk = static_cast<std::size_t>(k);
    const float l = len(p[uk], p[uk + 1]);
    int n = 0;
    if (l > kSlinTiny) {
      n = k <= 4 ? nint(l / d.w) + 1 : nint(2.0f * l / d.d_iron) + 1;
      if (n == 1) n = 2;
    }
    out.n[uk] = n;
  }
  out.n_tooth = nint(d.tw / d.d_iron) + 1;
  if (d.r2 < kSlinTiny) out.n[8] = nint(d.tw / d.d_iron) + out.n[10];
  out.n_centre = nint(2.0f * (d.h - d.h1) / d.d_iron) + 1;
  out.n_fillet_bottom = nint(d.r2 / d.w) + 1;
  out.n_fillet_shoe = nint(d.r1 / d.w) + 1;
  const auto& n = out.n;

  // Window box of P0 .. P18.
  {
    float lo_x = 1e30f, lo_y = 1e30f, hi_x = -1e30f, hi_y = -1e30f;
    for (std::size_t k = 0; k <= 18; ++k) {
      const TplPoint e = exchange(d, p[k]);
      lo_x = std::min(lo_x, static_cast<float>(e.x));
      lo_y = std::min(lo_y, static_cast<float>(e.y));
      hi_x = std::max(hi_x, static_cast<float>(e.x));
      hi_y = std::max(hi_y, static_cast<float>(e.y));
    }
    if (d.rz) lo_x = 0.0f;
    out.win_lo_x = lo_x, out.win_lo_y = lo_y, out.win_hi_x = hi_x, out.win_hi_y = hi_y;
  }

  // The chains, laid on the exchanged points.
  const auto e = [&](int k) { return exchange(d, p[static_cast<std::size_t>(k)]); };
  const bool opening_region = d.sw > 0.0f && d.h1 > 0.0f;
  auto& ch = out.chains;
  // The air-gap line in the opening closes the slot. When it bounds no region of the half cell
  // (no opening region, no centre line) the mirror would not take it along: it is laid across
  // the whole opening after the mirror.
  const bool gap_line_after = !opening_region && !d.centre_line;
  if (gap_line_after) {
    out.chains_after.push_back(
        line(e(1), exchange(d, at(o + d.sw / 2.0f, y0)), std::max(0, 2 * n[0] - 1), true));
  } else {
    ch.push_back(line(e(0), e(1), n[0], true));
  }
  // Without a shoe the tooth meets the air gap along its whole half width: the chain across
  // the tooth at the shoe is its face, and the shoe slope runs on to the opening.
  if (d.shoe > 0.0f) ch.push_back(line(e(1), e(2), n[1]));
  ch.push_back(line(e(4), e(5), n[4]));
  ch.push_back(line(e(5), e(6), n[5]));
  ch.push_back(line(e(6), e(7), n[6]));
  ch.push_back(line(e(7), e(8), n[7]));
  ch.push_back(line(e(8), e(9), n[8]));
  ch.push_back(line(e(9), e(10), n[9], true));
  ch.push_back(line(e(10), e(11), n[10]));
  if (d.r2 > kSlinTiny)
    ch.push_back(fillet(e(11), e(12), exchange(d, at(v + d.r2, top - d.r2)), d.r2,
                        out.n_fillet_bottom));
  ch.push_back(line(e(12), e(13), n[12]));
  if (out.shoe_fillet) ch.push_back(fillet(e(13), e(14), exchange(d, c1), d.r1, out.n_fillet_shoe));
  ch.push_back(line(e(14), e(15), d.shoe > 0.0f ? n[14] : nint(len(p[14], p[15]) / d.w) + 1));
  ch.push_back(line(e(15), e(16), n[15] + 1));
  // The opening closed towards the slot; without an opening width these lie on the axis, without
  // an opening height on the air-gap line.
  if (opening_region) {
    ch.push_back(line(e(15), e(17), n[0], true));
    ch.push_back(line(e(17), e(0), n[15] + 1, true));
  }
  ch.push_back(line(e(13), e(5), d.shoe > 0.0f ? out.n_tooth : nint(len(p[13], p[5]) / d.w) + 1,
                    d.shoe > 0.0f));
  ch.push_back(line(e(12), e(6), out.n_tooth, true));
  if (d.centre_line) ch.push_back(line(e(10), e(17), out.n_centre, true));

  // Regions.
  if (d.shoe > 0.0f) {
    // A shoe without opening height has its opening corner on the air-gap line: the seed then
    // goes between the air gap, the cell edge and the shoe top.
    out.shoe_centroid = d.h1 > 0.0f ? centroid(e(1), e(2), e(15)) : centroid(e(1), e(2), e(5));
    out.areas.push_back({out.shoe_centroid, SlinRegion::iron});
  }
  out.areas.push_back({centroid(e(12), e(13), e(5)), SlinRegion::iron});
  out.areas.push_back({centroid(e(8), e(9), e(10)), SlinRegion::iron});
  if (opening_region) out.areas.push_back({centroid(e(0), e(1), e(17)), SlinRegion::opening});
  const TplPoint slot_mid = exchange(d, at(o, (y0 + d.h1 + top) / 2.0f));
  if (d.centre_line) {
    out.areas.push_back({centroid(e(17), e(12), e(10)), SlinRegion::slot});
  } else {
    out.areas_after.push_back({slot_mid, SlinRegion::slot});
  }
  // The mirror snaps its axis points onto nodes of the half cell: without the air-gap line in
  // the opening there is no node at P0, and the axis runs through the slot bottom instead.
  out.mirror_axis = gap_line_after ? std::array<TplPoint, 2>{e(10), e(9)}
                                   : std::array<TplPoint, 2>{e(0), e(9)};
  const TplPoint right_top = exchange(d, at(x0 + d.bz, back));
  const TplPoint right_bottom = exchange(d, at(x0 + d.bz, y0));
  // In loop order of the cell's boundary; the exchange of r-z reverses the loop.
  out.corners = d.rz ? std::array<TplPoint, 4>{e(23), e(8), right_top, right_bottom}
                     : std::array<TplPoint, 4>{e(8), e(23), right_bottom, right_top};
  out.edge_nodes = std::max(0, n[4] - 1) + std::max(0, n[5] - 1) + std::max(0, n[6] - 1) +
                   std::max(0, n[7] - 1) + 1;
  return out;
}

}  // namespace quelm::model
