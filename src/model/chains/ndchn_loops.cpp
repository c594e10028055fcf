/*
 * Finds closed loops of node chains by walking from node to node. A first chain is picked near a
 * point and given a direction, then walk_step repeatedly takes, among the chains at the current
 * node, the one with the smallest angle from the way back. Where the point sets the direction, it
 * lies to the right of the first step. The walks end on return to the start, at a dead end, at an
 * overlap or at the step bound; collect_ndchn_loop instead turns round at dead ends and overlaps.
 * The results are node lists, or chain keys from find_ndchn_loop.
 */
#include "model/chains/ndchn_loops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "base/messages.h"
#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/chains/ndchn_relations.h"
#include "model/chains/ndchn_state.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/plane_geometry.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/model_drawing.h"
#include "grf/view_state.h"
#include "base/numbers.h"

namespace quelm::model {

namespace {
constexpr const char* kOverlapRed = "Overlapping node-chain red. Delete airgap N-Cs, make new !! ";
constexpr const char* kOverlapGreen =
    "Overlapping node-chain green. Delete airgap N-Cs, make new !";

struct ChainEnds {
  int start, end, mid;
};

// Node keys are taken by magnitude, because the chain table may hold them with a sign; 0 means
// that the node is not set.
ChainEnds chain_ends(int k) {
  const NdchnTable& t = db().ndchn_table;
  const auto u = static_cast<std::size_t>(k);
  return {std::abs(t.ncnod1[u]), std::abs(t.ncnod2[u]), std::abs(t.ncnodmid[u])};
}

// One walking step; `region` passes over chains with elements on both sides, `green` selects
// the green highlight and text.
int walk_step(int chain, int prev, int cur, LoopStep& step, bool region, bool green) {
  // Apart from dir, `step` keeps its old contents when no candidate is found, so callers must look
  // at the status before they use it.
  step.dir = 0;
  if (get_numnc() < 1) return kLoopNone;
  float px, py, cx, cy;
  node_xy(prev, px, py);
  node_xy(cur, cx, cy);
  const bool check_elements = region && get_numel() > 0;
  const NdchnTable& t = db().ndchn_table;
  int status = kLoopNone;
  float best = 0.0f;
  const AnglesFrom from(px, py, cx, cy);
  // Only chains at the current node are candidates, in key order.
  for (const int k : chains_at_node(cur)) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1 || k == chain) continue;
    const int start = std::abs(t.ncnod1[u]), end = std::abs(t.ncnod2[u]);
    // A chain can touch the node with its middle node too; the walk can go on only along a chain
    // that starts or ends here.
    if (start != cur && end != cur) continue;
    const bool forward = start == cur;
    const int far = forward ? end : start;
    // A second chain between the same two nodes would lead straight back, so it is no candidate.
    if (far == prev) continue;
    if (check_elements) {
      std::array<std::int32_t, 2> elements{};
      // With elements on both sides the chain lies inside the mesh and cannot border an open
      // region.
      if (get_ndchn_ele(k, elements) >= 2) continue;
    }
    float fx, fy;
    node_xy(far, fx, fy);
    const float a = from.to(fx, fy);
    const bool first = status == kLoopNone;
    // The comparison is strict, so of two equal angles the chain met first, the one with the lower
    // key, stays.
    if (!first && !(a < best)) continue;
    // `step` is overwritten with each better candidate and so ends up with the best one. On an
    // overlap it holds the overlapping chain, which collect_ndchn_loop relies on.
    step = {k, std::abs(t.ncnodmid[u]), far, forward ? 1 : -1};
    if (std::fabs(a) <= 1e-6f) {
      // The candidate runs back along the way the walk came: it overlaps the current chain.
      model::draw_ndchn_ends(2, k, green ? model::kColourGreen : model::kColourRed);
      grf::g_flush();
      const char* text = green ? kOverlapGreen : kOverlapRed;
      if (first) {
        write_mess(text);
      } else {
        write_mess_at(23, 1, 9, text);
      }
      return kLoopOverlap;
    }
    best = a;
    status = kLoopFound;
  }
  return status;
}

}  // namespace

int next_ndchn_in_loop(int chain, int prev, int cur, LoopStep& step) {
  return walk_step(chain, prev, cur, step, false, grf::colour_var(grf::kColourNodeChains) == 1);
}

// Same walk as next_ndchn_in_loop, but chains with elements on both sides are skipped and the
// highlight colour follows the air-gap mode instead of the node-chain colour.
int next_region_ndchn(int chain, int prev, int cur, LoopStep& step) {
  return walk_step(chain, prev, cur, step, true, ndchn_state().airgap_ndchn_mode == 1);
}

namespace {
using Stepper = int (*)(int, int, int, LoopStep&);

// Most steps of a walk: a loop cannot use more chains than the model has; the walk that goes out
// and back along dead ends uses each at most twice.
int step_bound() { return 2 * get_numnc() + 2; }

// The node list of a walk from the first chain, entered at a and left at b.
int walk_nodes(int first, int a, int b, Stepper stepper, std::vector<std::int32_t>& nodes) {
  // For a triangle 1, 2, 3 entered from 1 to 2 the list grows from {1, 2} to {1, 2, 3}; the next
  // step reaches 1 again and ends the walk without adding it twice.
  nodes = {a, b};
  LoopStep step;
  step.next = first;
  step.far = b;
  int chain = first, prev = a, cur = b, status = kLoopFound;
  for (int steps = 0;; ++steps) {
    if (steps > step_bound()) {
      // Running past the bound counts as nothing found, so `finish` empties the list. After an
      // overlap the nodes gathered so far are kept.
      status = kLoopNone;
      break;
    }
    status = stepper(chain, prev, cur, step);
    if (status != kLoopFound) break;
    if (step.next == first) {
      // The first chain comes up again when the walk closes at b and not at a: a to b, then b, c,
      // d, b. The second b is taken off, which leaves a, b, c, d.
      nodes.pop_back();
      break;
    }
    if (step.far == a) break;
    nodes.push_back(step.far);
    prev = cur;
    cur = step.far;
    chain = step.next;
  }
  return status;
}

// Trailing entries equal to the first go; a list of a walk that found nothing is emptied.
void finish(std::vector<std::int32_t>& list, int status) {
  while (!list.empty() && list.back() == list.front()) list.pop_back();
  if (status == kLoopNone) list.clear();
}

// The chain whose start node is nearest to (x, y) among chains with both end nodes set; with
// `element_limit` only chains whose end nodes belong to at most three elements.
int nearest_start_chain(float x, float y, bool element_limit) {
  const NdchnTable& t = db().ndchn_table;
  float best = 1e20f;
  int found = 0;
  std::vector<std::int32_t> elements;
  for (int k = 1; k <= t.hwm; ++k) {
    if (t.flag[static_cast<std::size_t>(k)] != 1) continue;
    ChainEnds c = chain_ends(k);
    if (c.start == 0 || c.end == 0) continue;
    if (element_limit) {
      int s = c.start, e = c.end;
      // A node shared by four or more elements is taken as lying within the mesh, and its chain is
      // left out of the choice.
      if (db().nod_table.in_use(s) && read_nd_ele(kByKey, s, 20, elements) >= 4) continue;
      if (db().nod_table.in_use(e) && read_nd_ele(kByKey, e, 20, elements) >= 4) continue;
    }
    float d;
    if (x >= 1e19f || y >= 1e19f) {
      // A coordinate this large stands for no position. Every chain then gets the same distance,
      // still below the starting 1e20, so the usable chain with the lowest key wins.
      d = 1e19f;
    } else {
      float sx, sy;
      node_xy(c.start, sx, sy);
      d = std::hypot(sx - x, sy - y);
    }
    if (d < best) {
      best = d;
      found = k;
    }
  }
  return found;
}

// Whether (x, y) lies to the right of or on the step from E to S (walk E -> S) rather than S -> E.
bool from_end(float x, float y, int s, int e) {
  float sx, sy, ex, ey;
  node_xy(s, sx, sy);
  node_xy(e, ex, ey);
  // Cross product of the vectors from the point to E and to S, in double precision because the
  // differences can nearly cancel. For S = (0, 0), E = (1, 0) and the point (0.5, 1) it is -1, so
  // the walk runs from E to S and has the point on its right.
  const double c = (static_cast<double>(ex) - x) * (static_cast<double>(sy) - y) -
                   (static_cast<double>(ey) - y) * (static_cast<double>(sx) - x);
  return c <= 0.0;
}

int nearest_loop(float x, float y, int& node, std::vector<std::int32_t>& nodes,
                 bool element_limit) {
  nodes.clear();
  const int first = nearest_start_chain(x, y, element_limit);
  if (first == 0) return kLoopNone;
  const ChainEnds c = chain_ends(first);
  if (!db().nod_table.in_use(c.start)) return kLoopNone;
  // `node` is set before the walk, so it names the start node even when the walk fails.
  node = c.start;
  const bool back = from_end(x, y, c.start, c.end);
  int status = walk_nodes(first, back ? c.end : c.start, back ? c.start : c.end,
                          next_ndchn_in_loop, nodes);
  finish(nodes, status);
  return status;
}

// Probes 2 % of the chord length to the left (+) and right (-) of a chain's chord.
void side_probes(int chain, bool& left, bool& right, float& mx, float& my) {
  const ChainEnds c = chain_ends(chain);
  float sx, sy, ex, ey;
  node_xy(c.start, sx, sy);
  node_xy(c.end, ex, ey);
  mx = 0.5f * (sx + ex);
  my = 0.5f * (sy + ey);
  const float len = std::hypot(ex - sx, ey - sy);
  // Adding 90 degrees to the chord direction points to its left. A chord of length 10 is probed
  // 0.2 to each side of its midpoint, which for a curved chain is not its middle node.
  const float th = std::atan2(ey - sy, ex - sx) + kHalfPi;
  const float ox = 0.02f * len * std::cos(th), oy = 0.02f * len * std::sin(th);
  int ele, status;
  find_ele_at_xy(mx + ox, my + oy, ele, status);
  left = status == 0;
  find_ele_at_xy(mx - ox, my - oy, ele, status);
  right = status == 0;
}

// Switches to Cartesian coordinates for its lifetime, as the probes are x and y values. The
// destructor restores the former system on every return path.
struct CoordSave {
  int saved = control().coord_system;
  CoordSave() { control().coord_system = kCoordCartesian; }
  ~CoordSave() { control().coord_system = saved; }
};
}  // namespace

int find_ndchn_loop(float x, float y, int& node, std::vector<std::int32_t>& keys) {
  keys.clear();
  const NdchnTable& t = db().ndchn_table;
  // A node of 0 asks for the chain end nearest to the point; the squared distance is enough for
  // the comparison.
  if (node == 0) {
    float best = 1e20f;
    for (int k = 1; k <= t.hwm; ++k) {
      if (t.flag[static_cast<std::size_t>(k)] != 1) continue;
      const ChainEnds c = chain_ends(k);
      for (int n : {c.start, c.end}) {
        float nx, ny;
        node_xy(n, nx, ny);
        const float d = (nx - x) * (nx - x) + (ny - y) * (ny - y);
        if (d < best) {
          best = d;
          node = n;
        }
      }
    }
    if (node == 0) return kLoopNone;
  }
  int first = 0, a = 0, b = 0;
  float best = 1e20f;
  int at = node;
  for (int k = 1; k <= t.hwm; ++k) {
    if (t.flag[static_cast<std::size_t>(k)] != 1) continue;
    const ChainEnds c = chain_ends(k);
    int far;
    if (c.start == at) {
      far = c.end;
    } else if (c.end == at) {
      far = c.start;
    } else if (c.mid != 0 && c.mid == at) {
      // The given node may be a chain's middle node. The search then moves to that chain's start
      // node, and the chains that follow in the table are compared with this new node.
      far = c.end;
      at = c.start;
    } else {
      continue;
    }
    float nx, ny, fx, fy;
    node_xy(at, nx, ny);
    node_xy(far, fx, fy);
    float angle = angle_two_vectors(x, y, nx, ny, fx, fy);
    // Folding makes both turning senses count alike: 350 degrees becomes 10.
    if (angle > kPi) angle = kTwoPi - angle;
    if (angle < best) {
      best = angle;
      first = k;
      a = at;
      b = far;
    }
  }
  if (first == 0) return kLoopNone;
  node = a;
  float ax, ay, bx, by;
  node_xy(a, ax, ay);
  node_xy(b, bx, by);
  const double s = (static_cast<double>(ax) - x) * (static_cast<double>(by) - y) -
                   (static_cast<double>(ay) - y) * (static_cast<double>(bx) - x);
  // A point on the line through the first chain has no side, so no direction can be chosen.
  if (s == 0.0) return kLoopNone;
  // The swap puts the point on the right of the step from a to b, the same side as from_end gives;
  // `node` keeps the end at which the chain was picked.
  if (s > 0.0) std::swap(a, b);
  LoopStep step;
  step.next = first;
  step.far = b;
  int chain = first, prev = a, cur = b, status = kLoopFound;
  for (int steps = 0;; ++steps) {
    if (steps > step_bound()) {
      status = kLoopNone;
      break;
    }
    status = next_ndchn_in_loop(chain, prev, cur, step);
    if (status != kLoopFound || step.next == first) break;
    // The keys of the chains that follow the first are collected: a triangle of chains 1, 2, 3
    // walked in that order from 1 gives 2, 3.
    keys.push_back(step.next);
    prev = cur;
    cur = step.far;
    chain = step.next;
  }
  finish(keys, status);
  return status;
}

int find_ndchn_nearest_pt(float x, float y, int& node, std::vector<std::int32_t>& nodes) {
  return nearest_loop(x, y, node, nodes, true);
}

int find_ndchn_nearest(float x, float y, int& node, std::vector<std::int32_t>& nodes) {
  return nearest_loop(x, y, node, nodes, false);
}

int find_region_ndchn_loop(float x, float y, int& node, std::vector<std::int32_t>& nodes) {
  nodes.clear();
  if (std::fabs(x) >= 1e19f || std::fabs(y) >= 1e19f) return kLoopNone;
  const int first = nearest_start_chain(x, y, true);
  if (first == 0) return kLoopNone;
  const ChainEnds c = chain_ends(first);
  if (!db().nod_table.in_use(c.start)) return kLoopNone;
  node = c.start;
  bool back = from_end(x, y, c.start, c.end);
  std::array<std::int32_t, 2> elements{};
  if (get_numel() > 0 && get_ndchn_ele(first, elements) > 0) {
    // The walk follows the node order of the element along the chain (its middle node may lie
    // between the two ends).
    EleNodes list{};
    int ele = elements[0];
    const int n = read_ele_nd(kByKey, ele, list);
    // Indices wrap round the element, so an edge from its last node to its first is found as well.
    auto at = [&](int i) { return list[static_cast<std::size_t>(((i % n) + n) % n)]; };
    int order = 0;
    for (int i = 0; i < n && order == 0; ++i) {
      if (at(i) == c.start &&
          (at(i + 1) == c.end || (at(i + 1) == c.mid && c.mid != 0 && at(i + 2) == c.end))) {
        order = 1;
      } else if (at(i) == c.end && (at(i + 1) == c.start ||
                                    (at(i + 1) == c.mid && c.mid != 0 && at(i + 2) == c.start))) {
        order = -1;
      }
    }
    // The chain does not appear as an edge in the element's node list, so there is no order to
    // follow.
    if (order == 0) return kLoopNone;
    // Once an element borders the chain, its node order replaces the direction chosen from the
    // position of the point.
    back = order == -1;
  }
  int status =
      walk_nodes(first, back ? c.end : c.start, back ? c.start : c.end, next_region_ndchn, nodes);
  finish(nodes, status);
  return status;
}

int collect_ndchn_loop(float x, float y, int& node, std::vector<std::int32_t>& nodes) {
  nodes.clear();
  CoordSave coord;
  const NdchnTable& t = db().ndchn_table;
  int first = 0;
  float best = 1e20f;
  for (int k = 1; k <= t.hwm; ++k) {
    if (t.flag[static_cast<std::size_t>(k)] != 1) continue;
    bool left, right;
    float mx, my;
    side_probes(k, left, right, mx, my);
    // Elements on just one side mark the edge of the mesh; chains with both or neither side filled
    // are passed over.
    if (left == right) continue;
    const float d = std::hypot(mx - x, my - y);
    if (d < best) {
      best = d;
      first = k;
    }
  }
  if (first == 0) return kLoopNone;
  const ChainEnds c = chain_ends(first);
  node = c.start;
  bool left, right;
  float mx, my;
  // The probes are repeated because left and right in the search belonged to whichever chain was
  // looked at last.
  side_probes(first, left, right, mx, my);
  int a, b;
  // The direction is chosen so that the meshed side is on the left of the walk and the empty side
  // on its right.
  if (right) {
    a = c.end;
    b = c.start;
  } else if (left) {
    a = c.start;
    b = c.end;
  } else {
    return kLoopNone;
  }
  nodes = {a, b};
  LoopStep step;
  step.next = first;
  step.far = b;
  int chain = first, prev = a, cur = b, status = kLoopFound;
  for (int steps = 0;; ++steps) {
    if (steps > step_bound()) {
      // Turning back could go on without end: a lone chain would be walked to and fro between its
      // two nodes. The bound stops this, and the list is then emptied.
      status = kLoopNone;
      break;
    }
    const int st = next_ndchn_in_loop(chain, prev, cur, step);
    if (st != kLoopFound) {
      // A dead end or an overlap: the walk turns back towards the node it came from.
      nodes.push_back(prev);
      // At a dead end in node 5 reached from 4 the list gets 4, 5, 4, and the walk goes on from 4
      // as if it had come from 5 along the same chain. On an overlap the overlapping chain and its
      // far node take the place of that chain and node 5.
      const int back_from = st == kLoopNone ? cur : step.far;
      if (st == kLoopNone) step.next = chain;
      chain = step.next;
      cur = prev;
      prev = back_from;
      continue;
    }
    // Passing node a again does not end this walk, unlike in walk_nodes, since side branches can
    // lead through it more than once. It ends when the first chain is next, and the node last
    // added, already in the list, is removed.
    if (step.next == first) {
      nodes.pop_back();
      break;
    }
    nodes.push_back(step.far);
    prev = cur;
    cur = step.far;
    chain = step.next;
  }
  // A walk from end to start has `node` in second place. Rotating {9, 5, 6, 7} to {5, 6, 7, 9}
  // brings it to the front, and must come before `finish`, which compares the tail with the first
  // entry.
  if (nodes.size() > 1 && nodes[1] == node)
    std::rotate(nodes.begin(), nodes.begin() + 1, nodes.end());
  finish(nodes, status);
  return status;
}

}  // namespace quelm::model
