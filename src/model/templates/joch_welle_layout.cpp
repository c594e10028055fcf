#include "model/templates/joch_welle_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "model/geometry/construction_helpers.h"

namespace quelm::model {

namespace joch_welle_detail {
namespace {

constexpr double kJwPi = std::numbers::pi;
constexpr double kJwTiny = 1e-5;      // a dimension below this counts as 0 (m)
constexpr double kJwMeshable = 1e-4;  // a round channel below this diameter is not meshed (m)
constexpr int kJwDefaultCount = 4;

struct JwLinkRow {
  int i, j;
  JwLink kind;
};

// The connections of each channel type, then those every type has (outer arc, shaft, ducts).
constexpr JwLinkRow kJwLinksAll[] = {{1, 2, JwLink::arc_origin}};
constexpr JwLinkRow kJwLinksNone[] = {{1, 23, JwLink::line}, {2, 30, JwLink::line}};
constexpr JwLinkRow kJwLinksHexagon[] = {
    {1, 3, JwLink::line},  {2, 30, JwLink::line}, {3, 4, JwLink::line},  {3, 31, JwLink::line},
    {4, 5, JwLink::line},  {5, 7, JwLink::line},  {6, 7, JwLink::line},  {6, 23, JwLink::line},
    {5, 31, JwLink::line}, {6, 31, JwLink::line}};
constexpr JwLinkRow kJwLinksRound[] = {
    {1, 8, JwLink::line}, {2, 30, JwLink::line}, {8, 10, JwLink::arc_p9}, {10, 23, JwLink::line}};
constexpr JwLinkRow kJwLinksTwoRound[] = {
    {1, 14, JwLink::line},  {2, 11, JwLink::line},  {11, 12, JwLink::line},
    {12, 13, JwLink::line}, {13, 30, JwLink::line}, {14, 15, JwLink::line},
    {15, 16, JwLink::line}, {16, 23, JwLink::line}, {11, 13, JwLink::arc_p12},
    {14, 16, JwLink::arc_p15}};
constexpr JwLinkRow kJwLinksShaft[] = {
    {23, 24, JwLink::arc_origin}, {23, 27, JwLink::line},       {24, 25, JwLink::line},
    {24, 30, JwLink::arc_origin}, {25, 26, JwLink::arc_origin}, {26, 30, JwLink::line},
    {26, 28, JwLink::line},       {27, 28, JwLink::arc_origin}};

// A computed node count: pair (i, j) gets trunc(factor x length(si, sj) / step) + 2.
struct JwCountRow {
  int i, j, si, sj, factor;
};

// Opposite sides of one quadrilateral take their count from the same side.
constexpr JwCountRow kJwCountsShaft[] = {{23, 24, 23, 24, 1}, {26, 28, 26, 28, 1},
                                         {23, 27, 26, 28, 1}, {24, 25, 24, 25, 1},
                                         {26, 30, 24, 25, 1}, {25, 26, 25, 26, 1},
                                         {24, 30, 25, 26, 1}};
constexpr JwCountRow kJwCountsNone[] = {{2, 30, 2, 30, 1}, {1, 23, 2, 30, 1}};
constexpr JwCountRow kJwCountsHexagon[] = {
    {2, 30, 2, 30, 1}, {3, 4, 3, 4, 1}, {5, 31, 5, 31, 1}, {3, 31, 3, 31, 1},
    {4, 5, 4, 5, 1},   {5, 7, 5, 7, 1}, {6, 7, 6, 7, 1},   {1, 3, 1, 3, 1},
    {6, 23, 6, 23, 1}, {6, 31, 6, 31, 1}};
// The half circles take twice their chord (the diameter).
constexpr JwCountRow kJwCountsRound[] = {
    {2, 30, 2, 30, 1}, {1, 8, 1, 8, 1}, {10, 23, 10, 23, 1}, {8, 10, 8, 10, 2}};
constexpr JwCountRow kJwCountsTwoRound[] = {
    {1, 14, 1, 14, 1},   {14, 15, 14, 15, 1}, {15, 16, 15, 16, 1}, {16, 23, 16, 23, 1},
    {2, 11, 2, 11, 1},   {11, 12, 11, 12, 1}, {12, 13, 12, 13, 1}, {13, 30, 13, 30, 1},
    {14, 16, 14, 16, 2}, {11, 13, 11, 13, 2}};

template <typename Row, std::size_t N>
std::vector<Row> jw_rows(const Row (&rows)[N]) {
  return std::vector<Row>(rows, rows + N);
}

std::vector<JwLinkRow> jw_type_links(JwType t) {
  switch (t) {
    case JwType::none: return jw_rows(kJwLinksNone);
    case JwType::hexagon: return jw_rows(kJwLinksHexagon);
    case JwType::round: return jw_rows(kJwLinksRound);
    case JwType::two_round: return jw_rows(kJwLinksTwoRound);
  }
  return {};
}

std::vector<JwCountRow> jw_type_counts(JwType t) {
  switch (t) {
    case JwType::none: return jw_rows(kJwCountsNone);
    case JwType::hexagon: return jw_rows(kJwCountsHexagon);
    case JwType::round: return jw_rows(kJwCountsRound);
    case JwType::two_round: return jw_rows(kJwCountsTwoRound);
  }
  return {};
}

double jw_dist(TplPoint a, TplPoint b) { return std::hypot(b.x - a.x, b.y - a.y); }

// A point is outside the half pitch when its polar angle is at most pi/2 - v.
bool jw_outside(TplPoint q, double v) { return std::atan2(q.y, q.x) <= kJwPi / 2.0 - v; }

// How far the point lies inside the half pitch (negative: outside): the smaller of its
// distances from the channel axis and from the pitch boundary ray.
double jw_inside_depth(TplPoint q, double c, double s) {
  return std::min(q.x, -c * q.x + s * q.y);
}

// Merges point b into point a: b's connections, lengths and counts go to a where a has none to
// that point; the pair (a, b) itself is dropped.
void jw_merge(JwTable<int>& links, JwTable<float>& lengths, JwTable<int>& counts, int a, int b) {
  links.set(a, b, 0);
  for (int k = 1; k <= kJwPoints; ++k) {
    if (k == a || k == b || links.at(b, k) == 0) continue;
    if (links.at(a, k) == 0) {
      links.set(a, k, links.at(b, k));
      lengths.set(a, k, lengths.at(b, k));
      counts.set(a, k, counts.at(b, k));
    }
    links.set(b, k, 0);
  }
}

// The refusals of the channel and arm dimensions; the last failing one is reported.
std::string jw_dimension_refusal(const JwLayout& lay, const double levels[14]) {
  const JwDims& d = lay.d;
  const auto& p = lay.p;
  const double v = lay.v;
  std::string msg;
  const auto ratio_at_least = [v](double half, double r) {
    if (r <= 0.0) return half > 0.0;
    const double q = half / r;
    return q >= 1.0 || std::asin(q) >= v;
  };
  switch (lay.type) {
    case JwType::hexagon:
      if (jw_outside(p[4], v)) msg = kJwBvo2Over;
      if (jw_outside(p[5], v)) msg = kJwBvi2Over;
      if (jw_outside(p[7], v)) msg = kJwBvu2Over;
      break;
    case JwType::round:
      if (ratio_at_least(d.hvo2 / 2.0, d.ravo2)) msg = kJwHvo2Round;
      break;
    case JwType::two_round:
      if (ratio_at_least(d.hvo2 / 2.0, d.ravo2)) msg = kJwHvo2Upper;
      if (ratio_at_least(d.hvu2 / 2.0, d.ravu2)) msg = kJwHvu2Lower;
      break;
    case JwType::none:
      break;
  }
  // The arms: a width beyond its circle puts the point on the x axis, outside.
  const double wf = d.hsw2 >= kJwTiny ? d.bswu2 : d.bswo2;
  if (d.bswo2 / 2.0 >= lay.r_star || wf / 2.0 >= d.rij2 || jw_outside(p[24], v) ||
      jw_outside(p[25], v)) {
    msg = kJwBswo2Over;
  }
  if (std::hypot(p[4].x, p[4].y) > d.raj2) msg = kJwBvo2Under;
  if (std::hypot(p[5].x, p[5].y) > d.raj2 || std::hypot(p[7].x, p[7].y) > d.raj2)
    msg = kJwBvi2Under;
  const double rs = lay.r_star;
  switch (lay.type) {
    case JwType::hexagon:
      if (d.raj2 <= d.ravo2 || rs >= levels[4]) msg = kJwChannelFit;
      break;
    case JwType::round:
      if (d.raj2 <= levels[5] || rs >= levels[7]) msg = kJwChannelFit;
      break;
    case JwType::two_round: {
      // The two circles must not overlap either.
      const double gap = jw_dist(p[12], p[15]) - (d.hvo2 + d.hvu2) / 2.0;
      if (d.raj2 <= levels[8] || d.raj2 <= levels[11] || rs >= levels[10] ||
          rs >= levels[13] || gap <= 0.0) {
        msg = kJwOneChannelFit;
      }
      break;
    }
    case JwType::none:
      break;
  }
  if (!msg.empty()) return msg;
  // No check above covers a shaft that reaches the yoke's outer circle, no shaft at all, or
  // arms of some height without a foot (they would pinch the shaft on the channel axis).
  if (d.rij2 < kJwTiny || rs >= d.raj2 || (d.hsw2 >= kJwTiny && d.bswu2 < kJwTiny))
    return kJwGeometry;
  return {};
}

}  // namespace
}  // namespace joch_welle_detail

JwDims jw_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  JwDims d;
  const auto mm = [&par](int k) {
    return std::fabs(static_cast<double>(par.at(static_cast<std::size_t>(k - 1)))) * 0.001;
  };
  d.raj2 = mm(1);
  d.rij2 = mm(2);
  d.ravo2 = mm(3);
  d.ravu2 = mm(4);
  d.bvo2 = mm(5);
  d.bvi2 = mm(6);
  d.bvu2 = mm(7);
  d.hvo2 = mm(8);
  d.hvu2 = mm(9);
  d.bswo2 = mm(10);
  d.bswu2 = mm(11);
  d.hsw2 = mm(12);
  d.node_dist = std::fabs(static_cast<double>(par[12]));
  d.shaft_mu = std::fabs(static_cast<double>(par[13]));
  d.rlength = std::fabs(static_cast<double>(par[14]));
  if (d.rlength == 0.0) d.rlength = 1.0;
  d.zero_angle = gpar[2];
  d.total = std::abs(ipar[0]);
  d.generated = std::clamp(std::abs(ipar[1]), 1, std::max(d.total, 1));
  d.type_asked = ipar[2];
  d.curve_key = std::abs(ipar[3]);
  return d;
}

std::string jw_argument_refusal(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  if (ipar[2] > 0 && ipar[1] == 0) return kJwNoChannelPitches;
  if (gpar[2] > 360.0f) return kJwAngleAbove360;
  if (ipar[0] == 0) return kJwNoPitchCount;
  const double nd = std::fabs(static_cast<double>(par[12]));
  if (nd == 0.0 || nd > 10.0) return kJwNodeDist;
  return {};
}

JwType jw_channel_type(const JwDims& d) {
  using namespace joch_welle_detail;
  if (d.type_asked < 1 || d.type_asked > 3) return JwType::none;
  const double bo = d.hvo2 >= kJwTiny ? d.bvo2 : d.bvi2;
  const double bu = d.hvu2 >= kJwTiny ? d.bvu2 : d.bvi2;
  if (d.hvo2 < kJwTiny && d.hvu2 < kJwTiny) return JwType::none;
  if (bo < kJwTiny && d.bvi2 < kJwTiny && bu < kJwTiny) return JwType::none;
  return static_cast<JwType>(d.type_asked);
}

JwLayout jw_layout(const JwDims& d) {
  using namespace joch_welle_detail;
  JwLayout lay;
  lay.d = d;
  lay.type = jw_channel_type(d);
  const double v = kJwPi / d.total;
  lay.v = v;
  lay.turn = (d.zero_angle - 90.0) * kJwPi / 180.0 + v;
  const double c = std::cos(v), s = std::sin(v);
  const double bo = d.hvo2 >= kJwTiny ? d.bvo2 : d.bvi2;
  const double bu = d.hvu2 >= kJwTiny ? d.bvu2 : d.bvi2;
  const double rs = d.rij2 + d.hsw2;
  lay.r_star = rs;
  const double wf = d.hsw2 >= kJwTiny ? d.bswu2 : d.bswo2;

  // Channel levels on the channel axis (index = the level's number; unused ones stay 0).
  double lv[14] = {};
  switch (lay.type) {
    case JwType::hexagon:
      lv[2] = d.ravo2;
      lv[3] = d.ravo2 - d.hvo2;
      lv[4] = d.ravo2 - d.hvo2 - d.hvu2;
      break;
    case JwType::round:
      lv[5] = d.ravo2 + d.hvo2 / 2.0;
      lv[6] = d.ravo2;
      lv[7] = d.ravo2 - d.hvo2 / 2.0;
      break;
    case JwType::two_round:
      lv[8] = d.ravo2 + d.hvo2 / 2.0;
      lv[9] = d.ravo2;
      lv[10] = d.ravo2 - d.hvo2 / 2.0;
      lv[11] = d.ravu2 + d.hvu2 / 2.0;
      lv[12] = d.ravu2;
      lv[13] = d.ravu2 - d.hvu2 / 2.0;
      break;
    case JwType::none:
      break;
  }
  for (double level : lv) {
    if (level < 0.0) {
      lay.refusal = kJwGeometry;
      return lay;
    }
  }

  // Key points of the construction frame.
  auto& p = lay.p;
  const auto on_ray = [c, s](double r) { return TplPoint{r * s, r * c}; };
  const auto circle_y = [](double r, double x) { return std::sqrt(std::max(0.0, r * r - x * x)); };
  p[1] = {0.0, d.raj2};
  p[2] = on_ray(d.raj2);
  p[3] = {0.0, lv[2]};
  p[4] = {bo / 2.0, lv[2]};
  p[31] = {0.0, lv[3]};
  p[5] = {d.bvi2 / 2.0, lv[3]};
  p[6] = {0.0, lv[4]};
  p[7] = {bu / 2.0, lv[4]};
  p[8] = {0.0, lv[5]};
  p[9] = {0.0, lv[6]};
  p[10] = {0.0, lv[7]};
  p[11] = on_ray(lv[8]);
  p[12] = on_ray(lv[9]);
  p[13] = on_ray(lv[10]);
  p[14] = {0.0, lv[11]};
  p[15] = {0.0, lv[12]};
  p[16] = {0.0, lv[13]};
  p[17] = {p[12].x, p[12].y + d.hvo2 / 4.0};
  p[18] = {d.hvu2 / 4.0, lv[12]};
  p[23] = {0.0, rs};
  p[24] = {d.bswo2 / 2.0, circle_y(rs, d.bswo2 / 2.0)};
  p[25] = {wf / 2.0, circle_y(d.rij2, wf / 2.0)};
  p[26] = on_ray(d.rij2);
  p[27] = {0.0, 0.4 * d.rij2};
  p[28] = on_ray(0.4 * d.rij2);
  p[30] = on_ray(rs);

  lay.refusal = jw_dimension_refusal(lay, lv);
  if (!lay.refusal.empty()) return lay;

  // The connection table, the lengths and the node counts.
  std::vector<JwLinkRow> rows = jw_rows(kJwLinksAll);
  for (const JwLinkRow& r : jw_type_links(lay.type)) rows.push_back(r);
  for (const JwLinkRow& r : kJwLinksShaft) rows.push_back(r);
  for (const JwLinkRow& r : rows) {
    lay.links.set(r.i, r.j, static_cast<int>(r.kind));
    const double len = jw_dist(p[r.i], p[r.j]);
    lay.lengths.set(r.i, r.j, len < kJwTiny ? 0.0f : static_cast<float>(len));
    lay.counts.set(r.i, r.j, kJwDefaultCount);
  }
  const int bz = static_cast<int>(10.0 / d.node_dist);
  const double step = d.raj2 * v / bz;
  lay.counts.set(1, 2, bz + 2);
  std::vector<JwCountRow> count_rows = jw_rows(kJwCountsShaft);
  for (const JwCountRow& r : jw_type_counts(lay.type)) count_rows.push_back(r);
  for (const JwCountRow& r : count_rows) {
    const double len = lay.lengths.at(r.si, r.sj);
    lay.counts.set(r.i, r.j, static_cast<int>(r.factor * len / step) + 2);
  }

  // Coincident points (a connected pair of length 0) become one; the later number goes.
  JwTable<int> links = lay.links;
  JwTable<float> lengths = lay.lengths;
  JwTable<int> counts = lay.counts;
  for (bool again = true; again;) {
    again = false;
    for (int j = 2; j <= kJwPoints && !again; ++j) {
      for (int i = 1; i < j && !again; ++i) {
        if (links.at(i, j) == 0 || lengths.at(i, j) > 0.0f) continue;
        jw_merge(links, lengths, counts, i, j);
        again = true;
      }
    }
  }

  // The chains of the half pitch, in pair order. Arcs run counter-clockwise: those about the
  // origin from the smaller polar angle, the half circles through the half pitch built.
  for (int j = 2; j <= kJwPoints; ++j) {
    for (int i = 1; i < j; ++i) {
      const auto kind = static_cast<JwLink>(links.at(i, j));
      if (kind == JwLink::none || lengths.at(i, j) <= 0.0f) continue;
      TplChain ch = tpl_chain(TplChainKind::line, p[i], p[j], counts.at(i, j));
      if (kind == JwLink::arc_origin) {
        ch.kind = TplChainKind::arc_origin;
        if (p[i].x * p[j].y - p[i].y * p[j].x < 0.0) std::swap(ch.a, ch.b);
      } else if (kind != JwLink::line) {
        const int centre = kind == JwLink::arc_p9 ? 9 : kind == JwLink::arc_p12 ? 12 : 15;
        const TplPoint m = p[centre];
        ch.kind = TplChainKind::arc;
        ch.centre = m;
        ch.radius = jw_dist(m, p[i]);
        // The middle of the counter-clockwise half circle from a lies a quarter turn on.
        const auto middle = [&m](TplPoint a) {
          return TplPoint{m.x - (a.y - m.y), m.y + (a.x - m.x)};
        };
        if (jw_inside_depth(middle(p[j]), c, s) > jw_inside_depth(middle(p[i]), c, s))
          std::swap(ch.a, ch.b);
      }
      lay.chains.push_back(ch);
    }
  }

  // The regions. The shaft (with the arms) and the duct between the arms only where their
  // corners do not collapse.
  const auto centroid = [&p](std::initializer_list<int> ks) {
    TplPoint q;
    for (int k : ks) {
      q.x += p[k].x / static_cast<double>(ks.size());
      q.y += p[k].y / static_cast<double>(ks.size());
    }
    return q;
  };
  const auto meshable = [&lay](int a, int b, int cc, int dd) {
    return chk_zero_links(lay.links.cells, lay.lengths.cells, kJwPoints, a, b, cc, dd);
  };
  if (meshable(27, 28, 25, 26)) lay.areas.push_back({centroid({25, 26, 27}), JwRole::shaft});
  if (meshable(24, 24, 26, 30)) lay.areas.push_back({centroid({24, 30, 26}), JwRole::duct});
  switch (lay.type) {
    case JwType::none:
      lay.areas.push_back({centroid({1, 2, 23, 30}), JwRole::yoke});
      break;
    case JwType::hexagon:
      lay.areas.push_back({centroid({1, 2, 3, 4}), JwRole::yoke});
      if (meshable(5, 6, 7, 31)) lay.areas.push_back({centroid({5, 6, 7, 31}), JwRole::channel});
      if (meshable(3, 4, 5, 31)) lay.areas.push_back({centroid({3, 4, 5, 31}), JwRole::channel});
      break;
    case JwType::round:
      lay.areas.push_back({centroid({10, 23, 30}), JwRole::yoke});
      // The channel is closed only by its mirror image.
      if (meshable(8, 8, 9, 10)) lay.areas_after.push_back({p[9], JwRole::channel});
      break;
    case JwType::two_round:
      lay.areas.push_back({centroid({1, 2, 11}), JwRole::yoke});
      if (d.hvo2 > kJwMeshable) lay.areas.push_back({p[17], JwRole::channel});
      if (d.hvu2 > kJwMeshable) lay.areas.push_back({p[18], JwRole::channel});
      break;
  }
  return lay;
}

}  // namespace quelm::model
