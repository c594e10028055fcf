/*
 * Answers how node chains relate to superelements, to elements, to each other and to a node path,
 * by reading the model tables without changing them. The two lookups walk pool lists and stop at
 * two hits. The crossing test reduces the chains to straight chords, bins them in a grid and runs
 * the exact intersection on pairs whose boxes come close. The edge drawing compares nodes by their
 * place in the window instead of by key. The last two also draw: a mark at the first crossing, or
 * the edge that was found.
 */
#include "model/chains/ndchn_relations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "grf/grf_primitives.h"
#include "model/geometry/polygon_tests.h"
#include "model/db/db_bookkeeping.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"
#include "model/draw/sketch_lines.h"
#include "grf/view_state.h"
#include "model/draw/draw_primitives.h"

namespace quelm::model {

// Scans the superelements upwards by key and walks the boundary list of each. Signs are dropped on
// both sides of the comparison, so a chain matches whichever sign either key carries.
int get_ndchn_se_list(int chain, std::vector<std::int32_t>& superelements) {
  superelements.clear();
  const ModelDb& d = db();
  const SeTable& t = d.se_table;
  const DbPool& pool = d.se_nc_pool;
  chain = std::abs(chain);
  for (int se = 1; se <= t.hwm; ++se) {
    if (t.flag[static_cast<std::size_t>(se)] != 1) continue;
    walk_cells(pool, t.ncpntr[static_cast<std::size_t>(se)], "GET_NDCHN_SE_LIST", [&](int cell) {
      if (std::abs(pool.value[static_cast<std::size_t>(cell)]) != chain) return true;
      superelements.push_back(se);
      // Ends the walk at the first match, so a superelement that holds the chain twice is still
      // listed once.
      return false;
    });
    if (superelements.size() == 2) break;
  }
  return static_cast<int>(superelements.size());
}

namespace {
// The element keys in the list of a node (cells of the node-element pool).
void node_elements(int node, std::vector<std::int32_t>& out) {
  const ModelDb& d = db();
  if (!d.nod_table.in_use(node)) return;
  const DbPool& pool = d.nd_el_pool;
  walk_cells(pool, d.nod_table.el_pntr[static_cast<std::size_t>(node)], "GET_NDCHN_ELE",
             [&](int cell) { out.push_back(pool.value[static_cast<std::size_t>(cell)]); });
}
}  // namespace

// Collects the elements around the chain's end nodes, then looks in each for a side made of chain
// nodes. The key is used as given, without the abs of get_ndchn_se_list, and the unused places of
// the result stay 0.
int get_ndchn_ele(int chain, std::array<std::int32_t, 2>& elements) {
  elements = {0, 0};
  const ModelDb& d = db();
  const NdchnTable& nt = d.ndchn_table;
  if (!nt.in_use(chain)) return 0;
  const auto c = static_cast<std::size_t>(chain);
  const int chain_nodes[3] = {std::abs(nt.ncnod1[c]), std::abs(nt.ncnod2[c]),
                              std::abs(nt.ncnodmid[c])};
  // Zero is ruled out first: a chain whose middle node is 0 would otherwise match zero entries in
  // an element's node list.
  auto of_chain = [&](int node) {
    return node != 0 &&
           (node == chain_nodes[0] || node == chain_nodes[1] || node == chain_nodes[2]);
  };
  // Every element with such a side holds the start or the end node.
  std::vector<std::int32_t> candidates;
  node_elements(chain_nodes[0], candidates);
  node_elements(chain_nodes[1], candidates);
  // An element touching both end nodes was gathered twice. Lists 12, 8 and 8, 15 become 8, 12, 15,
  // so it is counted once and the result comes out ascending.
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  const EleTable& et = d.ele_table;
  int count = 0;
  for (int ele : candidates) {
    if (!et.in_use(ele) || et.sekey[static_cast<std::size_t>(ele)] <= 0) continue;
    EleNodes nodes{};
    int key = ele;
    int n = read_ele_nd(kByKey, key, nodes);
    for (int i = 0; i < n; ++i) {
      int a = nodes[static_cast<std::size_t>(i)];
      // The modulo closes the ring: with n = 3 the last node is paired with the first. For a chain
      // 4-9 with middle node 6, the pair 4, 6 is already enough. A node repeated in succession is
      // no side, hence a != b.
      int b = nodes[static_cast<std::size_t>((i + 1) % n)];
      if (a != b && of_chain(a) && of_chain(b)) {
        elements[static_cast<std::size_t>(count++)] = ele;
        break;
      }
    }
    // The result array has two places, so the search must end here before count++ could index a
    // third.
    if (count == 2) break;
  }
  return count;
}

namespace {
constexpr int kCrossingColour = 1;
constexpr int kCrossingSymbol = 3;
constexpr float kChordMargin = 0.01f;
constexpr float kNeighbourTolerance = 0.001f;
}  // namespace

// The work list is complete before the test starts, so the caller gets every chain's pair even
// when a crossing ends the test early.
int sel_ndchn_in_region(std::vector<std::int32_t>& work) {
  work.clear();
  const NdchnTable& t = db().ndchn_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    work.push_back(std::abs(t.ncnod1[u]));
    work.push_back(std::abs(t.ncnod2[u]));
  }
  const std::size_t n = work.size() / 2;
  struct Chord {
    int s, e;
    float xs, ys, xe, ye;
  };
  std::vector<Chord> chords(n);
  for (std::size_t i = 0; i < n; ++i) {
    Chord& c = chords[i];
    c.s = work[2 * i];
    c.e = work[2 * i + 1];
    node_xy(c.s, c.xs, c.ys);
    node_xy(c.e, c.xe, c.ye);
  }
  // The chords binned by their boxes into a grid over the box of them all, so that a chord is
  // held only against those whose boxes come near its own (a copy of many pitches asked every
  // pair); the pairs are asked in the order of the keys, the first crossing marked as before.
  float x0 = 0.0f, x1 = 0.0f, y0 = 0.0f, y1 = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const Chord& c = chords[i];
    if (i == 0) x0 = x1 = c.xs, y0 = y1 = c.ys;
    x0 = std::min({x0, c.xs, c.xe}), x1 = std::max({x1, c.xs, c.xe});
    y0 = std::min({y0, c.ys, c.ye}), y1 = std::max({y1, c.ys, c.ye});
  }
  // About one cell per chord: 100 chords give a 10 by 10 grid. The lower limit keeps one cell when
  // there are no chords, the upper one bounds the memory.
  const int cells =
      std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))), 1, 512);
  // The floor avoids a division by zero when all chords lie on one vertical line; the row height
  // needs the same for a horizontal one.
  const double wx = std::max(static_cast<double>(x1) - x0, 1e-12) / cells;
  const double wy = std::max(static_cast<double>(y1) - y0, 1e-12) / cells;
  // A point on the right edge would give index `cells`, and a search box widened by its margin can
  // reach outside the grid; the clamp brings both back to a border cell.
  const auto column = [&](double x) {
    return std::clamp(static_cast<int>(std::floor((x - x0) / wx)), 0, cells - 1);
  };
  const auto row = [&](double y) {
    return std::clamp(static_cast<int>(std::floor((y - y0) / wy)), 0, cells - 1);
  };
  std::vector<std::vector<std::size_t>> grid(static_cast<std::size_t>(cells) *
                                             static_cast<std::size_t>(cells));
  for (std::size_t i = 0; i < n; ++i) {
    const Chord& c = chords[i];
    for (int r = row(std::min(c.ys, c.ye)); r <= row(std::max(c.ys, c.ye)); ++r)
      for (int k = column(std::min(c.xs, c.xe)); k <= column(std::max(c.xs, c.xe)); ++k)
        grid[static_cast<std::size_t>(r * cells + k)].push_back(i);
  }
  std::vector<std::size_t> near;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Chord& a = chords[i];
    // One hundredth of the longer box side. A level chord from (0, 0) to (10, 0) gets 0.1 on every
    // side, so its box has some height. The cell search and the box test below must use the same
    // widened box.
    const float margin = kChordMargin * std::max(std::fabs(a.xe - a.xs), std::fabs(a.ye - a.ys));
    const float left = std::min(a.xs, a.xe) - margin, right = std::max(a.xs, a.xe) + margin;
    const float low = std::min(a.ys, a.ye) - margin, high = std::max(a.ys, a.ye) + margin;
    near.clear();
    for (int r = row(low); r <= row(high); ++r)
      for (int k = column(left); k <= column(right); ++k)
        for (const std::size_t j : grid[static_cast<std::size_t>(r * cells + k)])
          if (j > i) near.push_back(j);
    // A chord filed under several cells turns up several times. Sorting before removing the
    // repeats also restores key order, which decides which crossing is found first.
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    for (const std::size_t j : near) {
      const Chord& b = chords[j];
      if ((b.xs < left && b.xe < left) || (b.xs > right && b.xe > right) ||
          (b.ys < low && b.ye < low) || (b.ys > high && b.ye > high)) {
        continue;
      }
      if (b.s == a.s || b.s == a.e || b.e == a.s || b.e == a.e) continue;
      std::array<float, 4> x{a.xs, a.xe, b.xs, b.xe}, y{a.ys, a.ye, b.ys, b.ye};
      std::array<float, 2> p{};
      if (model::seg_intersect(x, y, 0, p) == 1) {
        model::draw_symbol(p[0], p[1], kCrossingColour, kCrossingSymbol);
        return 0;
      }
    }
  }
  return 1;
}

int draw_adjacent_edge(int a, int b, std::span<const std::int32_t> nodes) {
  const float c = kNeighbourTolerance * grf::view().max_dist;
  auto norm = [](int node, float& xn, float& yn) {
    float x = 0.0f, y = 0.0f;
    node_xy(node, x, y);
    grf::g_window_to_norm(x, y, xn, yn);
  };
  float ax, ay, bx, by;
  norm(a, ax, ay);
  norm(b, bx, by);
  // Nodes match by position, so two keys at the same place count as the same node.
  auto near = [&](int node, float px, float py) {
    float x, y;
    norm(node, x, y);
    return std::hypot(x - px, y - py) <= c;
  };
  const std::size_t n = nodes.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!near(nodes[i], ax, ay)) continue;
    // Adding n before subtracting keeps the unsigned index from wrapping: with n = 4 and i = 0
    // this takes nodes[3] and nodes[1]. If neither neighbour is b, the loop goes on to a later
    // match of a.
    const int before = nodes[(i + n - 1) % n], after = nodes[(i + 1) % n];
    if (near(before, bx, by) || near(after, bx, by)) {
      float xa, ya, xb, yb;
      node_xy(a, xa, ya);
      node_xy(b, xb, yb);
      model::draw_line_col(xa, ya, xb, yb, grf::colour_var(grf::kColourMarkedNodes));
      grf::g_flush();
      return 0;
    }
  }
  return 1;
}

}  // namespace quelm::model
