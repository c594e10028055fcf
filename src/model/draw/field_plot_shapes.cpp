#include "model/draw/field_plot_shapes.h"
#include "model/draw/sketch_lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/drawing_work.h"
#include "model/draw/model_drawing.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {

namespace {

constexpr int kOutlineColour = 8;
constexpr int kOutlineArcPoints = 24;  // at most 23 segments for a chain along an arc
constexpr float kShapeNoShrink = 0.999f;

bool shape_graphics_off() { return grf::view().graphics_on == 0; }

// The signed boundary chains of the group's superelements, as absolute key and sign, in list
// order; at most kOutlineChainEntries.
void collect_group_chains(ModelDrawingWork& w, std::span<const std::int32_t> keys,
                          std::span<const std::int32_t> groups, int group) {
  w.outline_chains.clear();
  w.outline_signs.clear();
  const std::size_t n = std::min(keys.size(), groups.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (groups[i] != group) continue;
    int se = keys[i];
    if (!db().se_table.in_use(se)) continue;
    const int count = read_se_ndchn(kByKey, se, w.chains);
    for (int c = 0; c < count; ++c) {
      if (static_cast<int>(w.outline_chains.size()) >= kOutlineChainEntries) return;
      const std::int32_t k = w.chains[static_cast<std::size_t>(c)];
      w.outline_chains.push_back(std::abs(k));
      w.outline_signs.push_back(k < 0 ? -1 : 1);
    }
  }
}

// Drops the chains that bound two superelements of the group: the entries of one key pair off
// in list order (first with second, third with fourth), so of an odd number of entries the
// last stays. Keys that name no chain slot are dropped too.
void drop_shared_chains(ModelDrawingWork& w) {
  const auto slots = static_cast<std::size_t>(db().ndchn_table.capacity) + 1;
  if (w.chain_uses.size() < slots) w.chain_uses.assign(slots, 0);
  for (std::int32_t& k : w.outline_chains) {
    if (!db().ndchn_table.in_range(k)) {
      k = 0;
      continue;
    }
    ++w.chain_uses[static_cast<std::size_t>(k)];
  }
  // From the end: the last entry of a key stays when the key occurs an odd number of times;
  // every entry sets the count to 0, so the earlier entries of the key go.
  for (auto it = w.outline_chains.rbegin(); it != w.outline_chains.rend(); ++it) {
    if (*it == 0) continue;
    std::int32_t& uses = w.chain_uses[static_cast<std::size_t>(*it)];
    const bool keep = uses % 2 == 1;
    uses = 0;
    if (!keep) *it = 0;
  }
}

bool append_segment(ContourSegments& c, float x1, float y1, float x2, float y2) {
  if (c.count() >= kContourSegments) return false;
  c.segments.push_back({x1, y1, x2, y2});
  return true;
}

// The segments of one chain, travelled in the direction of its sign.
void chain_segments(ContourSegments& c, int chain, int sign) {
  if (!db().ndchn_table.in_use(chain)) return;
  int key = chain, start = 0, end = 0, middle = 0;
  read_ndchn_sign(kByKey, key, start, end, middle);
  const int first = sign > 0 ? std::abs(start) : std::abs(end);
  const int second = sign > 0 ? std::abs(end) : std::abs(start);
  std::array<float, kOutlineArcPoints> x{}, y{};
  node_xy(first, x[0], y[0]);
  node_xy(second, x[1], y[1]);
  int n = 2;
  if (start < 0 || end < 0) {
    float r1 = 0, r2 = 0, phi = 0;
    cart_to_pol(x[0], y[0], r1, phi);
    cart_to_pol(x[1], y[1], r2, phi);
    if (std::fabs(r1 - r2) < (r1 + r2) * grf::view().draw_param.arc_tolerance) {
      n = arc_points(kOutlineArcPoints, x, y);
    }
  }
  for (int i = 1; i < n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (!append_segment(c, x[u - 1], y[u - 1], x[u], y[u])) return;
  }
}

// A segment with its end points in a fixed order, so that a reversed copy compares equal.
std::tuple<float, float, float, float> undirected(const ContourSegment& s) {
  if (std::tie(s.x1, s.y1) <= std::tie(s.x2, s.y2)) return {s.x1, s.y1, s.x2, s.y2};
  return {s.x2, s.y2, s.x1, s.y1};
}

// Removes every segment equal to an earlier one (same or reversed end points, exact), keeping
// the first of each in its place; sorted, so that a large contour does not cost n^2 tests.
void remove_duplicate_segments(ModelDrawingWork& w) {
  std::vector<ContourSegment>& s = w.contour.segments;
  std::vector<std::int32_t>& order = w.segment_order;
  order.resize(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) order[i] = static_cast<std::int32_t>(i);
  auto at = [&](std::int32_t i) { return undirected(s[static_cast<std::size_t>(i)]); };
  std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    return std::tuple_cat(at(a), std::tie(a)) < std::tuple_cat(at(b), std::tie(b));
  });
  // In the sorted order the copies of a segment follow its first appearance.
  std::vector<std::int8_t>& drop = w.segment_dropped;
  drop.assign(s.size(), 0);
  for (std::size_t i = 1; i < order.size(); ++i) {
    if (at(order[i]) == at(order[i - 1])) drop[static_cast<std::size_t>(order[i])] = 1;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (drop[i] == 0) s[kept++] = s[i];
  }
  s.resize(kept);
}

}  // namespace

void draw_se_group_outline(std::span<const std::int32_t> keys,
                           std::span<const std::int32_t> groups, int group_count) {
  if (shape_graphics_off()) return;
  ModelDrawingWork& w = drawing_work();
  ContourSegments& contour = w.contour;
  contour.segments.clear();
  for (int g = 1; g <= group_count; ++g) {
    collect_group_chains(w, keys, groups, g);
    drop_shared_chains(w);
    for (std::size_t i = 0; i < w.outline_chains.size(); ++i) {
      if (w.outline_chains[i] != 0) chain_segments(contour, w.outline_chains[i], w.outline_signs[i]);
    }
  }
  if (contour.count() < 2) {
    grf::g_flush();
    return;
  }
  remove_duplicate_segments(w);
  grf::g_flush();
  for (const ContourSegment& s : contour.segments) draw_line_dxf(s.x1, s.y1, s.x2, s.y2, kOutlineColour);
  grf::g_flush();
}

void get_ele_polygon(int key, EleCoords& x, EleCoords& y, int& n) {
  if (shape_graphics_off()) return;
  EleNodes nodes{};
  int k = key;
  n = key > 0 ? read_ele_nd(kByKey, k, nodes) : 0;
  for (int i = 0; i < n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    node_xy(nodes[u], x[u], y[u]);
  }
  const double f = grf::view().draw_param.shrink;
  if (f > kShapeNoShrink || n == 0) return;
  double cx = 0.0, cy = 0.0;
  for (int i = 0; i < n; ++i) {
    cx += x[static_cast<std::size_t>(i)];
    cy += y[static_cast<std::size_t>(i)];
  }
  cx /= n;
  cy /= n;
  for (int i = 0; i < n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    x[u] = static_cast<float>((x[u] - cx) * f + cx);
    y[u] = static_cast<float>((y[u] - cy) * f + cy);
  }
}

}  // namespace quelm::model
