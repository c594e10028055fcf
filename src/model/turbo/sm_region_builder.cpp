#include "model/turbo/sm_region_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/messages.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/db/db_superelements.h"
#include "model/db/point_search.h"
#include "model/draw/model_drawing.h"
#include "model/draw/se_drawing.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh/mesh_region.h"
#include "model/regions/se_mesh_type.h"
#include "model/turbo/sm_model_common.h"

namespace quelm::model {

namespace sm_region_builder {
namespace {

// A node within a tenth of the search distance is the one already there.
constexpr float kSearchFactor = 0.1f;
// The chain list a generator hands in is at least this long, cleared at its first region.
constexpr std::size_t kFirstChainList = 40;
// The grid's elements: four-node quadrilaterals of unit relative reluctivity and no
// magnetisation (the materials come with the regions pass), outlined in colour 8.
constexpr int kQuadElement = 2, kElementOutlineColour = 8;
constexpr float kUnitReluctivity = 1.0f, kNoMagnetisation = 0.0f;
// A superelement of the grid: no velocity system, unit length factor, drawn filled only.
constexpr int kNoVelocitySystem = -1, kFillOnly = 1;
constexpr float kUnitLength = 1.0f;
// The marker's weights lean a little towards P2 and P3 (P1, P2 and P8 of a polygon), so that it
// falls on no node and no element edge of a symmetric grid, where the point search would have
// to choose between two superelements.
constexpr double kLean1 = 1.01, kLean2 = 1.02;
constexpr double kQuadWeights = 4.03, kPolygonWeights = 8.04;  // the sums of the weights

// A point of the plane and the component flush of the generators: a result component below
// 1e-6 (|x| + |y|) of the input point is exactly 0.
struct Pt {
  float x = 0.0f, y = 0.0f;
};

void flush(float in_x, float in_y, float& x, float& y) {
  const float limit = 1e-6f * (std::fabs(in_x) + std::fabs(in_y));
  if (limit == 0.0f) return;
  if (std::fabs(x) < limit) x = 0.0f;
  if (std::fabs(y) < limit) y = 0.0f;
}

Pt lerp(Pt a, Pt b, double t) {
  return {static_cast<float>(a.x + (b.x - a.x) * t), static_cast<float>(a.y + (b.y - a.y) * t)};
}

void refuse(int& status, int code, int mode, int colour, float mx, float my, const char* why) {
  status = code;
  char text[160];
  std::snprintf(text, sizeof text, " Region (mode %d, colour %d) at (%.4f, %.4f) mm %s", mode,
                colour, mx * 1000.0, my * 1000.0, why);
  write_mess(text);
}

// A node at p: looked up among the existing nodes (held negated when found) or made anew.
int place_node(Pt p, bool look_up) {
  if (look_up) {
    float x = p.x, y = p.y;
    int key = 0, found = 1;
    find_nod_near(x, y, kSearchFactor, key, found);
    if (found == 0 && key > 0) return -key;
  }
  int key = 0;
  nxt_nkey(key);
  writ_nod_test(key, p.x, p.y);
  return key;
}

// The chain from node a to node b (keys as held: negative for a node taken over): the existing
// one when both nodes were there before and a chain joins them, else a new chain.
int chain_for(int a, int b, bool always_new) {
  SmModelCommon& r = sm();
  if (!always_new && a < 0 && b < 0) {
    int key = 0;
    sm_chain_between(std::abs(a), std::abs(b), key);
    if (key != 0) return key;
  }
  int key = 0;
  nxt_nckey(key);
  writ_ndchn(key, std::abs(a), std::abs(b), 0);
  r.next_chain_key = key;
  return key;
}

void marker(const SmCorners& x, const SmCorners& y, int mode, float& mx, float& my) {
  if (mode == kSmRegionGrid || mode == kSmRegionRows) {
    mx = static_cast<float>((x[0] + kLean2 * x[1] + kLean1 * x[2] + x[3]) / kQuadWeights);
    my = static_cast<float>((y[0] + kLean2 * y[1] + kLean1 * y[2] + y[3]) / kQuadWeights);
  } else {
    mx = static_cast<float>((kLean1 * x[0] + kLean2 * x[1] + x[2] + x[3] + x[4] + x[5] + x[6] +
                             kLean1 * x[7]) / kPolygonWeights);
    my = static_cast<float>((kLean1 * y[0] + kLean2 * y[1] + y[2] + y[3] + y[4] + y[5] + y[6] +
                             kLean1 * y[7]) / kPolygonWeights);
  }
}

// Room in the tables for what the region may add.
bool room_for(int nodes, int chains, int elements, std::string& why) {
  if (db_room(NUMND, nodes, why) != 0) return false;
  if (db_room(NUMNC, chains, why) != 0) return false;
  if (db_room(NUMEL, elements, why) != 0) return false;
  if (db_room(NUMSE, 1, why) != 0) return false;
  return true;
}

void mesh_at_marker(float mx, float my, int& se, std::vector<std::int32_t>& chains, bool& ok) {
  std::string message;
  ok = false;
  if (mesh_se_driver(mx, my, se, chains, message) != kSeDefined || se <= 0) return;
  SeRing ring;
  int type = 0, count = 0;
  def_se_typ(se, type, ring, count);
  int kind = std::abs(type) == 3 ? 1 : 2;
  int nearest = 0;
  std::vector<std::int32_t> loop;
  // The driver walked this loop when it defined the superelement: it closes again.
  (void)find_se_loop(mx, my, nearest, loop);
  ok = mesh_region(se, std::abs(type), kind, 1, ring, 0, loop, 1, message) == 0;
  int largest = 0;
  for (std::int32_t c : chains) largest = std::max(largest, std::abs(c));
  if (largest > 0) sm().next_chain_key = largest;
}

// Corner i (1-based) of a region.
Pt corner(const SmCorners& x, const SmCorners& y, int i) {
  return Pt{x[static_cast<std::size_t>(i - 1)], y[static_cast<std::size_t>(i - 1)]};
}

// What the boundary walk of a region leaves: the chain list and the top edge, on which the
// next region may continue.
struct Walk {
  std::vector<std::int32_t> chains;      // boundary chains, signed, in walk order
  std::vector<std::int32_t> top_chains;  // the chains of the top edge
  std::vector<std::int32_t> top_keys;    // the node keys of the top edge
  Pt top_first, top_last;
};

// Node keys of a grid region, [row][column] from 1 (negative for a node taken over).
using KeyGrid = std::vector<std::vector<std::int32_t>>;
using PointGrid = std::vector<std::vector<Pt>>;

// The corners beyond the mode cleared and the counts brought to what the mode uses. False (with
// the status) for a region that is skipped.
bool settle_counts(SmCorners& x, SmCorners& y, SmRegionCounts& n, int mode, float& marker_x,
                   float& marker_y, int& status) {
  const bool grid_mode = mode == kSmRegionGrid || mode == kSmRegionGrid3 || mode == kSmRegionRows;
  for (std::size_t k = (mode == kSmRegionGrid || mode == kSmRegionRows) ? 4 : 8; k < 10; ++k)
    x[k] = y[k] = 0.0f;
  if (n.ncols <= 1) n.ncols = 2;
  if (n.edge5 <= 1) n.edge5 = 2;
  if (mode == kSmRegionGrid && n.rows1 <= 1) {
    status = kSmRegionSkipped;
    return false;
  }
  if (grid_mode) {
    n.edge5 = n.edge6 = n.edge7 = n.edge8 = 0;
    if (mode != kSmRegionGrid3) n.rows2 = n.rows3 = 0;
    if (mode == kSmRegionRows) n.rows1 = 2;
    return true;
  }
  if (mode == kSmRegionPolygon) {
    // Like a grid region of one row, a polygon whose opposite sides 3 and 7 do not carry the
    // same count of two or more nodes is not built, and quietly: the status tells the
    // generator, which decides what the missing region means.
    if (n.edge7 != n.rows2 || std::abs(n.edge7) < 2) {
      status = kSmRegionSkipped;
      marker(x, y, mode, marker_x, marker_y);
      return false;
    }
    return true;
  }
  status = kSmRegionSkipped;
  return false;
}

// A region continued on the saved row: its bottom corners are the saved row's ends, the corners
// of a region of more than one quadrilateral move up by two. True when it continues.
bool continue_on_saved_row(SmCorners& x, SmCorners& y, int cont, int mode,
                           const SmRegionBuilderState& b) {
  if (cont != 2 || b.saved_count < 2) return false;
  if (mode == kSmRegionGrid3 || mode == kSmRegionPolygon) {
    for (int k = 7; k >= 2; --k) {
      x[static_cast<std::size_t>(k)] = x[static_cast<std::size_t>(k - 2)];
      y[static_cast<std::size_t>(k)] = y[static_cast<std::size_t>(k - 2)];
    }
  }
  x[0] = b.saved_first_x;
  y[0] = b.saved_first_y;
  x[1] = b.saved_last_x;
  y[1] = b.saved_last_y;
  return true;
}

// The rows of a grid region: those of the three stacked quadrilaterals, each joint row once.
int grid_rows(const SmRegionCounts& n, int mode) {
  int rows = n.rows1;
  if (mode == kSmRegionGrid3 && n.rows2 != 0) rows = n.rows1 + n.rows2 - 1;
  if (mode == kSmRegionGrid3 && n.rows2 != 0 && n.rows3 != 0)
    rows = n.rows1 + n.rows2 + n.rows3 - 2;
  return rows;
}

// The node positions of a grid region, rows from the bottom edge upwards: the first
// quadrilateral P1 P2 P3 P4, the second on its top edge up to P8 P7, the third between that and
// the top edge P6 P5.
PointGrid grid_positions(const SmCorners& x, const SmCorners& y, const SmRegionCounts& n,
                         int mode, int rows) {
  const auto P = [&](int i) { return corner(x, y, i); };
  PointGrid pos(static_cast<std::size_t>(rows + 1),
                std::vector<Pt>(static_cast<std::size_t>(n.ncols + 1)));
  const auto fill_row = [&](int row, Pt left, Pt right) {
    for (int c = 1; c <= n.ncols; ++c)
      pos[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] =
          lerp(left, right, static_cast<double>(c - 1) / (n.ncols - 1));
  };
  for (int row = 1; row <= n.rows1; ++row) {
    const double t = static_cast<double>(row - 1) / (n.rows1 - 1);
    fill_row(row, lerp(P(1), P(4), t), lerp(P(2), P(3), t));
  }
  if (mode != kSmRegionGrid3 || n.rows2 == 0) return pos;
  for (int k = 1; k <= n.rows2 - 1; ++k) {
    const double t = static_cast<double>(k) / (n.rows2 - 1);
    fill_row(n.rows1 + k, lerp(P(4), P(7), t), lerp(P(3), P(8), t));
  }
  if (n.rows3 == 0) return pos;
  const int base = n.rows1 + n.rows2 - 1;
  fill_row(rows, P(6), P(5));
  for (int k = 1; k < n.rows3 - 1; ++k)
    for (int c = 1; c <= n.ncols; ++c)
      pos[static_cast<std::size_t>(base + k)][static_cast<std::size_t>(c)] =
          lerp(pos[static_cast<std::size_t>(base)][static_cast<std::size_t>(c)],
               pos[static_cast<std::size_t>(rows)][static_cast<std::size_t>(c)],
               static_cast<double>(k) / (n.rows3 - 1));
  return pos;
}

// The node keys of a grid region: the saved row's nodes as its first row when it continues,
// the others placed (those of column `reuse` looked up among the existing nodes).
KeyGrid grid_keys(const PointGrid& pos, const SmRegionCounts& n, int rows, int reuse,
                  bool continued, const SmRegionBuilderState& b) {
  KeyGrid keys(static_cast<std::size_t>(rows + 1),
               std::vector<std::int32_t>(
                   static_cast<std::size_t>(std::max(n.ncols, b.saved_count) + 1), 0));
  int first_row = 1;
  if (continued) {
    for (int c = 1; c <= b.saved_count; ++c)
      keys[1][static_cast<std::size_t>(c)] =
          -std::abs(b.node_grid[0][static_cast<std::size_t>(c - 1)]);
    first_row = 2;
  }
  for (int row = first_row; row <= rows; ++row)
    for (int c = 1; c <= n.ncols; ++c)
      keys[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] =
          place_node(pos[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)], c == reuse);
  return keys;
}

// The boundary chains of a grid region against the corner order: bottom (the saved row's
// chains reversed when it continues), left, top, right.
void grid_walk(const KeyGrid& keys, const PointGrid& pos, const SmRegionCounts& n, int rows,
               bool continued, const SmRegionBuilderState& b, Walk& w) {
  const auto K = [&](int row, int c) {
    return keys[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)];
  };
  if (continued) {
    for (int i = b.saved_chain_count - 1; i >= 0; --i)
      w.chains.push_back(-b.saved_chains[static_cast<std::size_t>(i)]);
  } else {
    for (int c = n.ncols; c >= 2; --c) w.chains.push_back(chain_for(K(1, c), K(1, c - 1), true));
  }
  for (int row = 1; row < rows; ++row)
    w.chains.push_back(chain_for(K(row, 1), K(row + 1, 1), false));
  for (int c = 1; c < n.ncols; ++c) {
    const int key = chain_for(K(rows, c), K(rows, c + 1), true);
    w.chains.push_back(key);
    w.top_chains.push_back(key);
  }
  for (int row = rows; row >= 2; --row) {
    const int lower = row - 1 == 1 && continued ? K(1, b.saved_count) : K(row - 1, n.ncols);
    w.chains.push_back(chain_for(K(row, n.ncols), lower, false));
  }
  for (int c = 1; c <= n.ncols; ++c) w.top_keys.push_back(std::abs(K(rows, c)));
  w.top_first = pos[static_cast<std::size_t>(rows)][1];
  w.top_last = pos[static_cast<std::size_t>(rows)][static_cast<std::size_t>(n.ncols)];
}

// Modes 1, 2 and 4: the node grid, its keys and the boundary walk. False (with the status) for
// a grid beyond 20 x 20, a continued row too short or tables without room.
bool grid_region(const SmCorners& x, const SmCorners& y, const SmRegionCounts& n, int mode,
                 int reuse, int colour, bool continued, const SmRegionBuilderState& b,
                 float& marker_x, float& marker_y, int& status, int& rows, KeyGrid& keys,
                 Walk& w) {
  rows = grid_rows(n, mode);
  marker(x, y, mode, marker_x, marker_y);
  if (rows > kSmGrid || n.ncols > kSmGrid || rows < 2) {
    refuse(status, kSmRegionRefused, mode, colour, marker_x, marker_y,
           "refused: its node grid exceeds 20 x 20");
    return false;
  }
  if (continued && b.saved_count < n.ncols && mode != kSmRegionRows) {
    refuse(status, kSmRegionRefused, mode, colour, marker_x, marker_y,
           "refused: the row it continues on has fewer nodes");
    return false;
  }
  std::string why;
  if (!room_for(rows * n.ncols, 2 * (rows + n.ncols) + b.saved_chain_count,
                (rows - 1) * (n.ncols - 1), why)) {
    refuse(status, kSmRegionRefused, mode, colour, marker_x, marker_y, why.c_str());
    return false;
  }
  const PointGrid pos = grid_positions(x, y, n, mode, rows);
  keys = grid_keys(pos, n, rows, reuse, continued, b);
  grid_walk(keys, pos, n, rows, continued, b, w);
  return true;
}

// The boundary nodes of a polygon region edge by edge (the closing node is the first one), and
// the index of the first node of edge 5, the top edge (-1 when it has none).
std::vector<std::int32_t> polygon_nodes(const SmCorners& x, const SmCorners& y,
                                        const int (&counts)[8], int reuse, int ncols,
                                        bool continued, const SmRegionBuilderState& b,
                                        int& edge5_first) {
  std::vector<std::int32_t> nodes;
  edge5_first = -1;
  int last_edge = 0;  // the last edge with nodes: its last node closes the boundary on the first
  for (int e = 1; e <= 8; ++e)
    if (counts[e - 1] >= 2) last_edge = e;
  for (int e = 1; e <= 8; ++e) {
    const int count = counts[e - 1];
    if (count < 2) continue;
    const Pt from = corner(x, y, e), to = corner(x, y, e == 8 ? 1 : e + 1);
    const int first_j = nodes.empty() ? 0 : 1;
    if (e == 5) edge5_first = static_cast<int>(nodes.size()) - 1;
    for (int j = first_j; j < count; ++j) {
      // The closing node is the first node of the boundary: made again, it would stay in the
      // model as a second node at P1 without chain or element.
      if (e == last_edge && j == count - 1 && !nodes.empty()) break;
      const Pt p = lerp(from, to, static_cast<double>(j) / (count - 1));
      if (e == 1 && continued) {
        nodes.push_back(-std::abs(b.node_grid[0][static_cast<std::size_t>(j)]));
      } else {
        // The side taken over with its corners: edges 2..4 from P2 to P5, or 6..8 from P6.
        const bool look = (reuse == ncols && ((e >= 2 && e <= 4) || (e == 1 && j == count - 1))) ||
                          (reuse == 1 && (e >= 6 || (e == 5 && j == count - 1)));
        nodes.push_back(place_node(p, look));
      }
    }
  }
  return nodes;
}

// Mode 5: the boundary nodes and their chains, walked from the closing node back to P1. False
// (with the status) when the tables have no room.
bool polygon_region(SmCorners& x, SmCorners& y, SmRegionCounts& n, int mode, int reuse,
                    int colour, bool continued, const SmRegionBuilderState& b, float& marker_x,
                    float& marker_y, int& status, Walk& w) {
  if (continued) n.ncols = b.saved_count;
  // An edge without nodes: its corners coincide.
  if (n.rows1 == 0) { x[2] = x[1]; y[2] = y[1]; }
  if (n.rows3 == 0) { x[3] = x[4]; y[3] = y[4]; }
  if (n.edge6 == 0) { x[6] = x[5]; y[6] = y[5]; }
  if (n.edge8 == 0) { x[7] = x[0]; y[7] = y[0]; }
  marker(x, y, mode, marker_x, marker_y);
  const int counts[8] = {n.ncols, n.rows1, n.rows2, n.rows3, n.edge5, n.edge6, n.edge7, n.edge8};
  int total = 0;
  for (int c : counts) total += std::max(c, 0);
  std::string why;
  if (!room_for(total, total + 1, 0, why)) {
    refuse(status, kSmRegionRefused, mode, colour, marker_x, marker_y, why.c_str());
    return false;
  }
  int edge5_first = -1;
  const std::vector<std::int32_t> nodes =
      polygon_nodes(x, y, counts, reuse, n.ncols, continued, b, edge5_first);
  const int count = static_cast<int>(nodes.size());
  int prev = nodes.empty() ? 0 : nodes[0];
  for (int i = count - 1; i >= 0; --i) {
    const int key = chain_for(prev, nodes[static_cast<std::size_t>(i)], false);
    w.chains.push_back(key);
    if (edge5_first >= 0 && i >= edge5_first && i < edge5_first + n.edge5 - 1)
      w.top_chains.push_back(key);
    prev = nodes[static_cast<std::size_t>(i)];
  }
  if (edge5_first >= 0)
    for (int j = n.edge5 - 1; j >= 0; --j)
      w.top_keys.push_back(
          std::abs(nodes[static_cast<std::size_t>((edge5_first + j) % std::max(count, 1))]));
  w.top_first = corner(x, y, 6);
  w.top_last = corner(x, y, 5);
  return true;
}

// The superelement of a grid region and its quadrilateral elements, drawn.
void write_grid_elements(int& se, int colour, const Walk& w, const KeyGrid& keys, int rows,
                         int ncols) {
  nxt_sekey(se);
  SeFields f;
  f.col = colour;
  f.vel_sys = kNoVelocitySystem;
  f.rlength = kUnitLength;
  writ_se(se, f);
  writ_se_ndchn(se, w.chains);
  for (int row = 1; row < rows; ++row) {
    for (int c = 1; c < ncols; ++c) {
      int e = 0;
      nxt_ekey(e);
      writ_ele(e, kQuadElement, se, kUnitReluctivity, kUnitReluctivity, kNoMagnetisation,
               kNoMagnetisation);
      const std::int32_t quad[4] = {
          std::abs(keys[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)]),
          std::abs(keys[static_cast<std::size_t>(row)][static_cast<std::size_t>(c + 1)]),
          std::abs(keys[static_cast<std::size_t>(row + 1)][static_cast<std::size_t>(c + 1)]),
          std::abs(keys[static_cast<std::size_t>(row + 1)][static_cast<std::size_t>(c)])};
      writ_ele_nd(e, quad);
      add_el_to_se(se, e);
      for (std::int32_t k : quad) add_el_to_nd(k, e);
      draw_ele_outline(kByKey, e, kElementOutlineColour);
    }
  }
  draw_se_fill(kByKey, se, colour, kFillOnly);
}

// The top edge saved for the region after this one.
void save_top_row(SmRegionBuilderState& b, int mode, const Walk& w) {
  b.saved_mode = mode;
  b.saved_count = std::min<int>(static_cast<int>(w.top_keys.size()), kSmGrid);
  b.saved_first_x = w.top_first.x;
  b.saved_first_y = w.top_first.y;
  b.saved_last_x = w.top_last.x;
  b.saved_last_y = w.top_last.y;
  for (std::size_t c = 0; c < static_cast<std::size_t>(kSmGrid); ++c)
    b.node_grid[0][c] = c < w.top_keys.size() ? w.top_keys[c] : 0;
  b.saved_chain_count = std::min<int>(static_cast<int>(w.top_chains.size()), kSmGrid);
  for (std::size_t c = 0; c < static_cast<std::size_t>(kSmGrid); ++c)
    b.saved_chains[c] = c < w.top_chains.size() ? w.top_chains[c] : 0;
}

}  // namespace
}  // namespace sm_region_builder

bool sm_record_region(SmCorners& x, SmCorners& y, int cont, const SmRegionCounts& n, int reuse,
                      int colour, int mode) {
  SmModelCommon& r = sm();
  if (r.region_next < 1 || r.region_next > kSmRegionRecords) return false;
  if (cont == 2 && mode == kSmRegionGrid) {
    x[0] = x[3];
    y[0] = y[3];
    x[1] = x[2];
    y[1] = y[2];
  }
  const auto k = static_cast<std::size_t>(r.region_next - 1);
  for (std::size_t i = 0; i < static_cast<std::size_t>(kSmRegionCorners); ++i)
    r.region_corners[k][i] = {x[i], y[i]};
  r.region_params[k] = {0,       n.ncols, n.edge5, n.rows1, n.rows2, n.rows3,
                        n.edge6, n.edge7, n.edge8, reuse,   colour,  mode};
  ++r.region_next;
  return true;
}

SmRecordedRegion sm_recorded_region(int rec, bool first) {
  const SmModelCommon& r = sm();
  const auto& words = r.region_params[static_cast<std::size_t>(rec - 1)];
  const auto& corners = r.region_corners[static_cast<std::size_t>(rec - 1)];
  SmRecordedRegion e;
  e.kind = words[0];
  e.counts = {words[1], words[2], words[3], words[4], words[5], words[6], words[7], words[8]};
  e.colour = words[10];
  e.mode = words[11];
  e.cont = first ? 1 : 2;
  const bool polygon = e.mode == kSmRegionGrid3 || e.mode == kSmRegionPolygon;
  const int first_corner = polygon && !first ? 3 : 1;
  const int last_corner = polygon ? 8 : 4;
  for (int q = first_corner; q <= last_corner; ++q)
    e.corners.push_back(corners[static_cast<std::size_t>(q - 1)]);
  return e;
}

void sm_chain_between(int a, int b, int& key) {
  key = 0;
  float ax = 0, ay = 0, bx = 0, by = 0;
  if (!node_xy(a, ax, ay) || !node_xy(b, bx, by)) return;
  int found = 0, status = 1;
  find_ndchn_near(0.5f * (ax + bx), 0.5f * (ay + by), found, status);
  if (found <= 0) return;
  int k = found, start = 0, end = 0, mid = 0;
  read_ndchn(2, k, start, end, mid);
  start = std::abs(start);
  end = std::abs(end);
  if (start == a && end == b) key = found;
  else if (start == b && end == a) key = -found;
}

void sm_rotate_points(int first, int last, const SmCorners& x, const SmCorners& y, SmCorners& xo,
                      SmCorners& yo, float angle) {
  xo = x;
  yo = y;
  if (std::fabs(angle) < 1e-7f) return;
  const double c = std::cos(angle), s = std::sin(angle);
  for (int i = std::max(first, 1); i <= std::min(last, 10); ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    xo[k] = static_cast<float>(x[k] * c - y[k] * s);
    yo[k] = static_cast<float>(x[k] * s + y[k] * c);
    sm_region_builder::flush(x[k], y[k], xo[k], yo[k]);
  }
}

void sm_rotate_contour(std::array<float, 11>& x, std::array<float, 11>& y, float angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  for (std::size_t k = 0; k < 11; ++k) {
    const float ix = x[k], iy = y[k];
    x[k] = static_cast<float>(ix * c - iy * s);
    y[k] = static_cast<float>(ix * s + iy * c);
    sm_region_builder::flush(ix, iy, x[k], y[k]);
  }
}

void sm_mirror_region(SmCorners& x, SmCorners& y, float angle, int mode, int cont,
                      SmRegionCounts& n) {
  const double c2 = std::cos(2.0 * angle), s2 = std::sin(2.0 * angle);
  for (std::size_t k = 0; k < 8; ++k) {
    const float ix = x[k], iy = y[k];
    x[k] = static_cast<float>(ix * c2 + iy * s2);
    y[k] = static_cast<float>(ix * s2 - iy * c2);
    sm_region_builder::flush(ix, iy, x[k], y[k]);
  }
  auto swap_points = [&](int a, int b) {
    std::swap(x[static_cast<std::size_t>(a - 1)], x[static_cast<std::size_t>(b - 1)]);
    std::swap(y[static_cast<std::size_t>(a - 1)], y[static_cast<std::size_t>(b - 1)]);
  };
  if (mode != kSmRegionPolygon) {
    swap_points(1, 2);
    swap_points(3, 4);
    swap_points(5, 6);
    swap_points(7, 8);
    return;
  }
  if (cont == 2) {
    swap_points(1, 6);
    swap_points(2, 5);
    swap_points(3, 4);
  } else {
    swap_points(1, 2);
    swap_points(3, 8);
    swap_points(4, 7);
    swap_points(5, 6);
  }
  std::swap(n.rows1, n.edge8);
  std::swap(n.rows2, n.edge7);
  std::swap(n.rows3, n.edge6);
}

void sm_build_region(SmCorners& x, SmCorners& y, int cont, SmRegionCounts& n, int reuse,
                     int& se, int colour, int mode, int record, std::vector<std::int32_t>& chains,
                     float& marker_x, float& marker_y, int& status) {
  using namespace sm_region_builder;
  SmModelCommon& r = sm();
  SmRegionBuilderState& b = r.region_builder;
  status = kSmRegionBuilt;
  se = 0;
  // The first region of a generator starts without a saved row.
  if (r.region_next == 1) {
    b = SmRegionBuilderState{};
    if (chains.size() < kFirstChainList) chains.resize(kFirstChainList, 0);
    std::fill_n(chains.begin(), kFirstChainList, 0);
  }
  if (!settle_counts(x, y, n, mode, marker_x, marker_y, status)) return;
  const bool continued = continue_on_saved_row(x, y, cont, mode, b);
  Walk w;
  KeyGrid keys;
  int rows = 0;
  if (mode != kSmRegionPolygon) {
    if (!grid_region(x, y, n, mode, reuse, colour, continued, b, marker_x, marker_y, status, rows,
                     keys, w))
      return;
  } else if (!polygon_region(x, y, n, mode, reuse, colour, continued, b, marker_x, marker_y,
                             status, w)) {
    return;
  }
  if (mode == kSmRegionGrid || mode == kSmRegionGrid3) {
    write_grid_elements(se, colour, w, keys, rows, n.ncols);
  } else {
    std::vector<std::int32_t> boundary;
    bool meshed = false;
    mesh_at_marker(marker_x, marker_y, se, boundary, meshed);
    if (!meshed) refuse(status, kSmRegionNotMeshed, mode, colour, marker_x, marker_y, "not meshed");
  }
  // The chain list: boundary entries in walk order.
  if (chains.size() < w.chains.size()) chains.resize(w.chains.size(), 0);
  std::copy(w.chains.begin(), w.chains.end(), chains.begin());
  save_top_row(b, mode, w);
  if (record != 0 && !sm_record_region(x, y, cont, n, reuse, colour, mode))
    refuse(status, kSmRegionRefused, mode, colour, marker_x, marker_y,
           "not recorded: more than 1000 region records");
  ++r.next_chain_key;
}

}  // namespace quelm::model
