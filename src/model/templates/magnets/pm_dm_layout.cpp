#include "model/templates/magnets/pm_dm_layout.h"

#include <algorithm>
#include <cmath>

#include "model/chains/ndchn_line.h"

namespace quelm::model {

namespace pm_dm_detail {
namespace {

constexpr float kPmPi = 3.1415927f;

// The levels and half widths of a pole (m).
struct PmLevels {
  float g = 0, s = 0, c0 = 0;
  float v = 0, u = 0, b = 0;  // slot top, ear start, magnet bottom
  float w = 0, dm = 0;        // slot and magnet half width
  float y4 = 0;               // slot side at Ri
};

PmLevels pm_levels(const PmDmDims& d) {
  PmLevels l;
  l.g = kPmPi / static_cast<float>(d.c);
  l.s = std::sin(l.g);
  l.c0 = std::cos(l.g);
  l.v = d.ra - d.h1;
  l.u = l.v - 2.0f * d.ro;
  l.b = l.v - d.h2;
  l.w = d.bn / 2.0f;
  l.dm = d.bm / 2.0f;
  l.y4 = l.w < d.ri ? std::sqrt(d.ri * d.ri - l.w * l.w) : 0.0f;
  return l;
}

// Distance from the origin to the segment a-b.
float pm_segment_distance(float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  float t = len2 > 0.0f ? -(ax * dx + ay * dy) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(ax + t * dx, ay + t * dy);
}

TplPoint pm_mirror(const TplPoint& p) { return {-p.x, p.y}; }

float pm_angle(const TplPoint& p) { return static_cast<float>(std::atan2(p.y, p.x)); }

}  // namespace
}  // namespace pm_dm_detail

PmDmDims pm_dm_dims(const TplPar& par, int poles) {
  PmDmDims d;
  d.ri = 0.001f * par[0];
  d.ra = 0.001f * par[1];
  d.h1 = 0.001f * par[2];
  d.bm = 0.001f * par[3];
  d.bn = 0.001f * par[4];
  d.h2 = 0.001f * par[5];
  d.ro = 0.001f * par[6];
  d.rw = 0.001f * par[7];
  d.nd = par[8];
  d.hg = 0.001f * par[9];
  d.c = poles;
  return d;
}

std::string pm_dm_refusal(const PmDmDims& d) {
  using namespace pm_dm_detail;
  const PmLevels l = pm_levels(d);
  if (nint(l.g * 180.0f / kPmPi) < 1) return kPmDmPoleCount;
  if (!(d.rw >= 0.0f && d.rw < d.ri && d.ri < d.ra)) return kPmDmRadii;
  // The slot side meets Ri (and so RA) inside the pole.
  if (!(l.w > 0.0f && l.w < d.ri * l.s)) return kPmDmSlotWidth;
  if (!(l.dm > 0.0f && l.dm <= l.w && d.h2 > 0.0f)) return kPmDmMagnet;
  if (!(d.h1 > 0.0f && l.v < std::sqrt(d.ra * d.ra - l.w * l.w))) return kPmDmBridge;
  if (l.b < l.y4) return kPmDmMagnet;
  // The ears start above the magnet's bottom and stay inside the pole and under RA.
  if (d.ro < 0.0f || l.u < l.b) return kPmDmEars;
  if (d.ro > 0.0f) {
    const float cy = l.u + d.ro;
    if (cy * l.s - l.w * l.c0 <= d.ro || std::hypot(l.w, cy) + d.ro >= d.ra) return kPmDmEars;
  }
  if (d.rw >= pm_segment_distance(d.ri * l.s, d.ri * l.c0, l.w, l.y4)) return kPmDmShaft;
  return {};
}

PmDmLayout pm_dm_layout(const PmDmDims& d) {
  using namespace pm_dm_detail;
  const PmLevels l = pm_levels(d);
  PmDmLayout L;
  L.g = l.g;
  L.ad = nint(l.g * 180.0f / kPmPi);
  L.ds = d.ra * l.g / static_cast<float>(L.ad);
  const float nd = d.nd < 0.2f ? 1.0f : std::max(0.5f, d.nd);
  L.k = 2.0f * L.ds * nd;
  L.band = d.hg > 0.0f;
  L.ro = d.ro;
  L.pocket_beside = l.dm < l.w;
  const float s = l.s, c0 = l.c0, w = l.w, dm = l.dm;
  const float gr = d.ra + d.hg / 2.0f, e = d.ra + d.hg;
  auto& P = L.p;
  P[1] = {0.0f, d.ra};
  P[2] = {d.ra * s, d.ra * c0};
  P[3] = P[15] = {d.ri * s, d.ri * c0};
  P[4] = {w, l.y4};
  P[5] = {w, l.u};
  P[6] = {w, l.v};
  P[7] = {dm, l.v};
  P[8] = {0.0f, l.v};
  P[9] = P[16] = {0.0f, l.b};
  P[10] = {dm, l.b};
  P[11] = {dm, l.u};
  P[12] = {w, l.b};
  P[13] = {0.0f, d.rw};
  P[14] = {d.rw * s, d.rw * c0};
  P[17] = {gr * s, gr * c0};
  P[18] = {0.0f, gr};
  P[19] = {e * s, e * c0};
  P[20] = {0.0f, e};
  P[21] = {w, std::sqrt(d.ra * d.ra - w * w)};

  // Inside points: on the pole axis where no chain crosses it, else between the slot side and
  // the pole edge below the ears.
  const float y_side = 0.5f * (l.y4 + l.u);
  const float x_side = 0.5f * (w + y_side * s / c0);
  L.iron = {TplPoint{0.0f, 0.5f * (d.rw + l.b)}, TplPoint{x_side, y_side},
            TplPoint{-x_side, y_side}, TplPoint{0.0f, 0.5f * (l.v + d.ra)}};
  L.magnet = {0.0f, 0.5f * (l.b + l.v)};
  L.pocket = {0.5f * (dm + w), 0.5f * (l.b + l.v)};
  L.ear = {w + 0.5f * d.ro, l.u + d.ro};
  L.band_inner = {0.0f, 0.5f * (d.ra + gr)};
  L.band_outer = {0.0f, 0.5f * (gr + e)};
  return L;
}

std::vector<TplChain> PmDmLayout::half(bool left) const {
  using namespace pm_dm_detail;
  using K = TplChainKind;
  const auto& P = p;
  auto iron = [this](float len) { return nint(len / k) + 1; };
  auto by_ds = [this](float len) { return nint(len / ds) + 1; };
  auto arc_len = [](const TplPoint& a, const TplPoint& b) {
    return static_cast<float>(std::hypot(a.x, a.y)) * std::fabs(pm_angle(b) - pm_angle(a));
  };
  auto len = [](const TplPoint& a, const TplPoint& b) {
    return static_cast<float>(std::hypot(b.x - a.x, b.y - a.y));
  };
  std::vector<TplChain> out;
  // Arcs about the origin are given from the end of smaller polar angle (right half).
  auto add = [&out](K kind, const TplPoint& a, const TplPoint& b, int n) {
    out.push_back(tpl_chain(kind, a, b, n));
  };
  const int n78 = by_ds(len(P[7], P[8]));
  if (band) {
    add(K::line, P[2], P[17], 2);
    add(K::line, P[19], P[17], 2);
    add(K::arc_origin, P[17], P[18], ad + 1);
    add(K::arc_origin, P[19], P[20], ad + 1);
  }
  add(K::line, P[6], P[21], 3);
  add(K::arc_origin, P[21], P[1], n78 + 1);
  add(K::arc_origin, P[2], P[21], by_ds(arc_len(P[2], P[21])));
  add(K::arc_origin, P[14], P[13], iron(arc_len(P[14], P[13])));
  const int pairs[][2] = {{2, 3}, {4, 3}, {4, 12}, {12, 5}, {10, 11}, {5, 6},
                          {11, 7}, {6, 7}, {10, 12}, {7, 8}, {9, 10}, {14, 15}};
  for (const auto& q : pairs) {
    const TplPoint& a = P[static_cast<std::size_t>(q[0])];
    const TplPoint& b = P[static_cast<std::size_t>(q[1])];
    // A magnet as wide as the slot has its sides on the slot sides.
    if (!pocket_beside && (q[0] == 10 || q[0] == 11) && q[1] != 12) continue;
    const bool air_gap_side = (q[0] == 7 && q[1] == 8) || (q[0] == 9 && q[1] == 10);
    add(K::line, a, b, air_gap_side ? n78 : iron(len(a, b)));
  }
  if (ro > 0.0f) {
    TplChain c = tpl_chain(K::arc, P[5], P[6], 5);
    c.centre = {P[5].x, 0.5f * (P[5].y + P[6].y)};
    c.radius = ro;
    out.push_back(c);
  }
  if (!left) return out;
  for (TplChain& c : out) {
    c.a = pm_mirror(c.a);
    c.b = pm_mirror(c.b);
    c.centre = pm_mirror(c.centre);
    // Counter-clockwise again: the mirror turns the sense of every arc.
    if (c.kind == K::arc_origin || c.kind == K::arc) std::swap(c.a, c.b);
  }
  return out;
}

}  // namespace quelm::model
