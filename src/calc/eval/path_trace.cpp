/*
 * Follows a polyline through the mesh and lists the elements it crosses with the edges it enters
 * and leaves them by, judging on the way whether they are air. trace_polyline_mesh refines the
 * points, lets walk_polyline find the visits and filters them by ele_class. join_path_at_nodes can
 * then work on its two lists, filling in the elements round a node wherever neighbours in the list
 * meet only there. Edges are named by the 1-based position of their first corner in the element's
 * node list, and both lists must keep the same length and order.
 */
#include "calc/eval/path_trace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/messages.h"
#include "calc/fe/coord_scope.h"
#include "calc/multi/move_paths.h"
#include "calc/multi/multi_results.h"
#include "calc/eval/mesh_walk.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/geometry/intersect_lines.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"

namespace quelm::calc {

namespace {

constexpr double kMinSegment2 = 1e-19;  // squared length below which a segment is dropped

// 0 stands for a key that is not in use.
int ele_type(int element) {
  const auto& t = model::db().ele_table;
  return t.in_use(element) ? t.type[static_cast<std::size_t>(element)] : 0;
}

// Corner index of the outline side with the local edge number, or -1.
int side_of_edge(const EleOutline& o, int edge) {
  for (int j = 0; j < o.nc; ++j) {
    if (o.pos[j] == edge) return j;
  }
  return -1;
}

// Joins element a (left by edges[ia][1]) to element b (entered by edges[ib][0]); the chain
// found, if any, in `chain`.
bool join_pair(std::int32_t a, std::array<std::int32_t, 2>& edges_a, std::int32_t b,
               std::array<std::int32_t, 2>& edges_b, std::vector<RoundStep>& chain) {
  // On false both edge pairs are unchanged and the chain is empty; on true the exit of a and the
  // entry of b may have moved to other sides.
  chain.clear();
  if (a == b || edges_a[1] == -1 || edges_b[0] == -1) return false;
  EleOutline oa, ob;
  if (!load_outline(a, oa) || !load_outline(b, ob)) return false;
  const int ja = side_of_edge(oa, edges_a[1]), jb = side_of_edge(ob, edges_b[0]);
  if (ja < 0 || jb < 0) return false;
  const int a1 = oa.node[ja], a2 = oa.node[(ja + 1) % oa.nc];
  const int b1 = ob.node[jb], b2 = ob.node[(jb + 1) % ob.nc];
  if ((a1 == b1 && a2 == b2) || (a1 == b2 && a2 == b1)) return false;  // a common side
  // The corner that the exit side of a and the entry side of b have in common; without one there
  // is nothing to walk round.
  const int node = a1 == b1 || a1 == b2 ? a1 : (a2 == b1 || a2 == b2 ? a2 : 0);
  if (node == 0) return false;
  bool found = false;
  int best_side = -1, best_arrival = 0;
  std::vector<RoundStep> trial;
  // The two sides of a that meet at the node give the two ways round it. The first way that
  // reaches b is kept unless the second runs through air alone; an all-air first way ends the
  // search. An empty chain counts as air.
  for (const int side : {ja, outline_other_side(oa, ja, node)}) {
    int arrival = 0;
    if (side < 0 || b == 0 || !walk_round_node(oa, side, node, b, trial, arrival)) continue;
    const bool air = std::all_of(trial.begin(), trial.end(),
                                 [](const RoundStep& c) { return ele_class(c.key) <= 1; });
    if (!found || air) {
      chain = trial;
      best_side = side;
      best_arrival = arrival;
      found = true;
    }
    if (air) break;
  }
  if (!found) return false;
  // The sides must match the chosen way round: a is now left by the side where the walk began, and
  // b is entered where it arrived.
  edges_a[1] = oa.pos[best_side];
  edges_b[0] = best_arrival;
  return true;
}

}  // namespace

// 0 for a key not in use, 3 for a magnet, 2 for iron-like material, 1 for air and the like.
// Magnetisation is tested first, so a magnet is 3 whatever its reluctivity. Only the first
// reluctivity counts: 0.999 gives 2, 1.0 gives 1.
int ele_class(int element) {
  const auto& t = model::db().ele_table;
  if (element <= 0 || !t.in_use(element)) return 0;
  const auto k = static_cast<std::size_t>(element);
  if (t.mag_1[k] != 0.0f || t.mag_2[k] != 0.0f) return 3;
  if (std::fabs(t.reluc_1[k]) < 1.0f) return 2;
  return 1;
}

// The centre is the plain mean of all the element's nodes, side nodes included. It stays (0, 0)
// when the element is not in use or has no nodes, so `cls` has to be looked at first.
void ele_centre_class(int element, float& cx, float& cy, int& cls) {
  cx = cy = 0.0f;
  cls = ele_class(element);
  if (cls == 0) return;
  model::EleNodes nodes{};
  int k = element;
  const int n = model::read_ele_nd(model::kByKey, k, nodes);
  if (n <= 0) return;
  for (int i = 0; i < n; ++i) {
    float x, y;
    model::node_xy(std::abs(nodes[static_cast<std::size_t>(i)]), x, y);
    cx += x;
    cy += y;
  }
  cx /= static_cast<float>(n);
  cy /= static_cast<float>(n);
}

// The nodes may come in either order. Corners at positions 0, 2 and 4 give the edge numbers 1, 3
// and 5; two nodes that do not bound one side give 0.
int ele_edge_number(int element, int node1, int node2) {
  model::EleNodes nodes{};
  int k = element;
  if (!model::db().ele_table.in_use(element)) return 0;
  const int n = model::read_ele_nd(model::kByKey, k, nodes);
  int pos[4];
  const int nc = ele_corner_positions(ele_type(element), n, pos);
  for (int j = 0; j < nc; ++j) {
    const int a = std::abs(nodes[static_cast<std::size_t>(pos[j])]);
    const int b = std::abs(nodes[static_cast<std::size_t>(pos[(j + 1) % nc])]);
    if ((a == node1 && b == node2) || (a == node2 && b == node1)) return pos[j] + 1;
  }
  return 0;
}

// Returns the first crossed side in outline order, not the nearest along the segment. `segment`
// holds x, y of its start, then x, y of its end. `skip` leaves out one edge, and 0 leaves out none
// because the numbers start at 1. `out` is written only on a hit.
int ele_edge_crossing(int type, std::span<const std::int32_t> nodes, std::span<const double> x,
                      std::span<const double> y, const double* segment, int skip,
                      EdgeCrossing& out) {
  const int n = static_cast<int>(std::min({nodes.size(), x.size(), y.size()}));
  int pos[4];
  const int nc = ele_corner_positions(type, n, pos);
  for (int j = 0; j < nc; ++j) {
    const int edge = pos[j] + 1;
    if (edge == skip) continue;
    const auto a = static_cast<std::size_t>(pos[j]), b = static_cast<std::size_t>(pos[(j + 1) % nc]);
    double px, py;
    if (model::intersect_lines_d(segment[0], segment[2], segment[1], segment[3], x[a], x[b], y[a],
                                 y[b], px, py) != 2) {
      continue;
    }
    out = {edge, nodes[a], nodes[b], px, py};
    return edge;
  }
  return 0;
}

// Tests the first m - 1 elements: m = 4 looks at three. Only sides are tested, so a segment lying
// wholly inside an element does not count as crossing it.
int seg_crosses_elements(std::span<const std::int32_t> elements, int m, const double* segment) {
  const int count = std::min(m - 1, static_cast<int>(elements.size()));
  for (int i = 0; i < count; ++i) {
    const int key = elements[static_cast<std::size_t>(i)];
    if (!model::db().ele_table.in_use(key)) continue;
    model::EleNodes nodes{};
    int k = key;
    const int n = model::read_ele_nd(model::kByKey, k, nodes);
    std::array<double, model::kEleNodeReadMax> xs{}, ys{};
    for (int j = 0; j < n; ++j) {
      float px, py;
      model::node_xy(std::abs(nodes[static_cast<std::size_t>(j)]), px, py);
      xs[static_cast<std::size_t>(j)] = px;
      ys[static_cast<std::size_t>(j)] = py;
    }
    EdgeCrossing c;
    const auto un = static_cast<std::size_t>(n);
    if (ele_edge_crossing(ele_type(key), std::span<const std::int32_t>(nodes.data(), un),
                          std::span<const double>(xs.data(), un),
                          std::span<const double>(ys.data(), un), segment, 0, c) != 0) {
      return 1;
    }
  }
  return 0;
}

// A nonzero `air_flag` on entry turns the class filter on; on return it is 2 if the path met
// material that is not air, otherwise it keeps its value. The result is the number of elements, 0
// with empty lists when the path is refused or too short.
int trace_polyline_mesh(int& air_flag, std::span<const float> x, std::span<const float> y,
                        std::vector<std::array<std::int32_t, 2>>& edges,
                        std::vector<std::int32_t>& elements,
                        std::vector<std::array<float, 2>>* walked) {
  edges.clear();
  elements.clear();
  const int n = static_cast<int>(std::min(x.size(), y.size()));
  if (n > kMaxPathPoints) {
    write_mess(" Number of points too large !!");
    return 0;
  }
  if (model::get_numnc() <= 0 || n < 2) return 0;
  CoordSystemScope scope(kCoordCartesian);

  // Refined points: short polylines get five points inside each segment.
  std::vector<double> rx, ry;
  // Room for six points per segment, the last point and the one that may be inserted below.
  rx.reserve(static_cast<std::size_t>(n) * 6 + 2);
  ry.reserve(rx.capacity());
  for (int i = 0; i + 1 < n; ++i) {
    const double x0 = x[static_cast<std::size_t>(i)], y0 = y[static_cast<std::size_t>(i)];
    const double x1 = x[static_cast<std::size_t>(i + 1)], y1 = y[static_cast<std::size_t>(i + 1)];
    const double l2 = (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
    // Drops segments shorter than about 0.3 nanometres, which have no usable direction.
    if (l2 <= kMinSegment2) continue;
    rx.push_back(x0);
    ry.push_back(y0);
    // Three points give 2 x 6 + 1 = 13 refined points.
    if (n <= 12) {
      for (const double t : {0.1, 0.25, 0.5, 0.75, 0.9}) {
        rx.push_back(x0 + t * (x1 - x0));
        ry.push_back(y0 + t * (y1 - y0));
      }
    }
  }
  // Added even if the last segment was dropped, so the path keeps its exact end; a path of no
  // length is left with this point alone.
  rx.push_back(x[static_cast<std::size_t>(n - 1)]);
  ry.push_back(y[static_cast<std::size_t>(n - 1)]);
  if (rx.size() < 2) return 0;

  auto element_at = [](double px, double py) {
    int key = 0, status = 1;
    model::find_ele_at_xy(static_cast<float>(px), static_cast<float>(py), key, status);
    return status == 0 ? key : 0;
  };
  // A start outside the mesh is moved half way towards the second point.
  if (element_at(rx[0], ry[0]) == 0 && element_at(rx[1], ry[1]) == 0) {
    rx.insert(rx.begin() + 1, 0.5 * (rx[0] + rx[1]));
    ry.insert(ry.begin() + 1, 0.5 * (ry[0] + ry[1]));
  }
  bool closed = rx.back() == rx.front() && ry.back() == ry.front();
  bool walked_kept = walked != nullptr;
  if (walked != nullptr && !closed) {
    const int first = element_at(rx.front(), ry.front());
    if (first != 0 && first == element_at(rx.back(), ry.back())) {
      // The path ends where it began: walked as closed, the caller keeps its own points.
      walked_kept = false;
      rx.back() = rx.front();
      ry.back() = ry.front();
      closed = true;
    }
  }

  std::vector<WalkVisit> visits;
  std::vector<int> inside;
  walk_polyline(rx, ry, visits, walked_kept ? &inside : nullptr, true);
  // A closed path that starts within an element meets it at both ends. Visits to 7, 8, 9, 7 become
  // 7, 8, 9, with the first 7 taking the entry edge of the last, so its pair describes one whole
  // passage.
  if (closed && visits.size() > 1 && visits.back().key == visits.front().key) {
    visits.front().entry = visits.back().entry;
    visits.pop_back();
  }

  const bool filter = air_flag != 0;
  bool all_air = true;
  int pass_class = 0;
  // The first element of a pass sets its class. With the filter on, every element is judged and
  // those of another class are left out: classes 1, 1, 2, 1 in one pass keep three elements and
  // set the flag to 2. Without it all four stay and only the class at the start of the pass
  // counts, so the flag is untouched.
  for (const WalkVisit& v : visits) {
    const int cls = ele_class(v.key);
    if (v.pass_start) pass_class = cls;
    if ((v.pass_start || filter ? cls : pass_class) >= 2) all_air = false;
    if (filter && cls != pass_class) continue;
    elements.push_back(v.key);
    edges.push_back({v.entry, v.exit});
  }
  // Trailing copies of the first element (a path that ends where it began) are dropped.
  if (elements.size() > 3) {
    for (int i = 0; i < 3 && elements.size() > 1 && elements.back() == elements.front(); ++i) {
      elements.pop_back();
      edges.pop_back();
    }
  }
  if (!all_air) air_flag = 2;
  if (walked != nullptr) {
    walked->clear();
    // When the path was closed above, the list stays empty, which tells the caller to keep its own
    // points.
    if (walked_kept) {
      for (const int i : inside) {
        walked->push_back({static_cast<float>(rx[static_cast<std::size_t>(i)]),
                           static_cast<float>(ry[static_cast<std::size_t>(i)])});
      }
    }
  }
  return static_cast<int>(elements.size());
}

void join_path_at_nodes(std::vector<std::int32_t>& elements,
                        std::vector<std::array<std::int32_t, 2>>& edges, bool closed) {
  // Works on copies, since chains lengthen the path while the originals are still being read.
  const std::size_t n = std::min(elements.size(), edges.size());
  if (n < 2) return;
  std::vector<std::int32_t> keys;
  std::vector<std::array<std::int32_t, 2>> pairs;
  keys.reserve(2 * n);
  pairs.reserve(2 * n);
  std::vector<RoundStep> chain;
  auto put = [&](const std::vector<RoundStep>& c) {
    for (const RoundStep& s : c) {
      keys.push_back(s.key);
      pairs.push_back(s.edges);
    }
  };
  std::array<std::int32_t, 2> first = edges[0];
  keys.push_back(elements[0]);
  pairs.push_back(first);
  for (std::size_t i = 1; i < n; ++i) {
    std::array<std::int32_t, 2> next = edges[i];
    // Has to run before the next element is stored: it may change the exit edge of the last stored
    // pair and the entry edge in `next`.
    join_pair(keys.back(), pairs.back(), elements[i], next, chain);
    put(chain);
    keys.push_back(elements[i]);
    pairs.push_back(next);
  }
  // The closing joint can also change the entry edge of the very first pair.
  if (closed && join_pair(keys.back(), pairs.back(), keys.front(), pairs.front(), chain)) {
    put(chain);
  }
  // An element entered and left through the same side (a chain that reaches a corner element
  // through the side it leaves by) adds nothing and goes.
  elements.clear();
  edges.clear();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Two edges of -1 are equal but name no side, so such an element stays, as does the only
    // element of a path.
    if (pairs[i][0] == pairs[i][1] && pairs[i][0] != -1 && keys.size() > 1) continue;
    elements.push_back(keys[i]);
    edges.push_back(pairs[i]);
  }
}

// Only the radius is set; the other fields of the path keep their defaults. With the flag at 0
// nothing is filtered by class, and the edges and the flag are discarded.
int trace_circle_mesh(float r, std::vector<std::int32_t>& elements) {
  PathSpec path;
  path.x1 = r;
  std::vector<float> xs, ys;
  def_coil_path(path, xs, ys);
  int air = 0;
  std::vector<std::array<std::int32_t, 2>> edges;
  return trace_polyline_mesh(air, xs, ys, edges, elements);
}

}  // namespace quelm::calc
