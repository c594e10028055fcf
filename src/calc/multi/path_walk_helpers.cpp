/*
 * Follows a path, given as a list of points, through the elements of the mesh. path_pts_in_ele
 * loads an element and moves the point index past the points it holds; path_next_ele takes that
 * element and two path points and finds the edge the path leaves by and the neighbour behind it.
 * Edges are numbered by the 1-based position of their first corner node, so 0 can stand for no
 * edge.
 */
#include "calc/multi/path_walk_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "calc/eval/path_trace.h"
#include "model/geometry/polygon_tests.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/geometry/intersect_lines.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"

namespace quelm::calc {

namespace {

// Corner positions (0-based) of the element's edges: every node for linear types, every other
// node for the second-order types 3 and 4.
int edge_corners(const EleNodeSet& e, int* pos) {
  // A six-node element of type 3 gives positions 0, 2 and 4, hence edge numbers 1, 3 and 5.
  const int step = (e.type == 3 || e.type == 4) ? 2 : 1;
  int nc = 0;
  for (int i = 0; i < e.nnod && nc < 10; i += step) pos[nc++] = i;
  return nc;
}

// Accepts results 0 and 1 of the polygon test, while path_next_ele counts only 0 as inside.
bool holds(const EleNodeSet& e, float x, float y) {
  if (e.nnod < 3) return false;
  const auto n = static_cast<std::size_t>(e.nnod);
  return model::pnt_in_poly(std::span<const float>(e.x.data(), n), std::span<const float>(e.y.data(), n),
                         x, y) <= 1;
}

int element_at(double x, double y) {
  int key = 0, status = 1;
  model::find_ele_at_xy(static_cast<float>(x), static_cast<float>(y), key, status);
  return status == 0 ? key : 0;
}

}  // namespace

void read_ele_node_set(int key, EleNodeSet& e) {
  // Clearing first means that a key not in use returns with no data left from the previous
  // element.
  e = EleNodeSet{};
  e.key = key;
  if (!model::db().ele_table.in_use(key)) return;
  e.type = model::db().ele_table.type[static_cast<std::size_t>(key)];
  model::EleNodes nodes{};
  int k = key;
  e.nnod = model::read_ele_nd(model::kByKey, k, nodes);
  for (int i = 0; i < e.nnod; ++i) {
    const auto u = static_cast<std::size_t>(i);
    // The sign is dropped because the number serves as a key for the coordinates here and for the
    // neighbour search later.
    e.nodes[u] = std::abs(nodes[u]);
    model::node_xy(e.nodes[u], e.x[u], e.y[u]);
  }
}

// On return ipt is the first point not held by the element, or the last point of the path, which
// is not tested. With points 4 to 6 inside and 7 outside, ipt goes from 4 to 7 and the result is
// 6; if point 4 is already outside, ipt stays 4 and the result is 3.
int path_pts_in_ele(std::span<const float> px, std::span<const float> py, int key, int& ipt,
                    EleNodeSet& ele, WalkedPoints* rec) {
  read_ele_node_set(key, ele);
  const int npt = static_cast<int>(std::min(px.size(), py.size()));
  // The point that ends one element also starts the next call; comparing with rec->last keeps it
  // from being stored twice.
  auto record = [&](int i) {
    if (rec == nullptr || rec->last == i) return;
    rec->x.push_back(px[static_cast<std::size_t>(i)]);
    rec->y.push_back(py[static_cast<std::size_t>(i)]);
    rec->last = i;
  };
  int i = ipt;
  if (i >= 0 && i < npt) record(i);
  while (i < npt - 1 && holds(ele, px[static_cast<std::size_t>(i)], py[static_cast<std::size_t>(i)])) {
    ++i;
    ipt = i;
    record(i);
  }
  return i - 1;
}

// Returns the first edge crossed by the line from the mean of the nodes to the point, or 0 when
// there is none.
int ele_edge_to_point(int key, float x, float y) {
  EleNodeSet e;
  read_ele_node_set(key, e);
  if (e.nnod < 2) return 0;
  double cx = 0.0, cy = 0.0;
  for (int i = 0; i < e.nnod; ++i) {
    cx += e.x[static_cast<std::size_t>(i)];
    cy += e.y[static_cast<std::size_t>(i)];
  }
  cx /= e.nnod;
  cy /= e.nnod;
  const double first = std::hypot(e.x[1] - e.x[0], e.y[1] - e.y[0]);
  // Points far from the element are refused: with 2 mm between the first two nodes the limit is 6
  // mm from the centre.
  if (std::hypot(x - cx, y - cy) > 3.0 * first) return 0;
  int pos[10];
  const int nc = edge_corners(e, pos);
  for (int j = 0; j < nc; ++j) {
    const auto a = static_cast<std::size_t>(pos[j]), b = static_cast<std::size_t>(pos[(j + 1) % nc]);
    double xs, ys;
    if (model::intersect_lines_d(cx, x, cy, y, e.x[a], e.x[b], e.y[a], e.y[b], xs, ys) == 2) {
      return pos[j] + 1;
    }
  }
  return 0;
}

void path_next_ele(std::span<const float> px, std::span<const float> py, int iq, int ir,
                   const EleNodeSet& ele, int edge_in, NextElement& out) {
  out.status = 1;
  out.found = 0;
  out.edge_in_next = 0;
  const double qx0 = px[static_cast<std::size_t>(iq)], qy0 = py[static_cast<std::size_t>(iq)];
  const double rx = px[static_cast<std::size_t>(ir)], ry = py[static_cast<std::size_t>(ir)];
  const double dx = qx0 - rx, dy = qy0 - ry;
  // The line through both points is lengthened so that it can cross the whole element even when
  // the points lie close together: r = (0,0) and q = (1,0) give x from -10 to 11.
  const double lx0 = rx - 10.0 * dx, ly0 = ry - 10.0 * dy, lx1 = qx0 + 10.0 * dx, ly1 = qy0 + 10.0 * dy;
  int pos[10];
  const int nc = edge_corners(ele, pos);
  int crossings = 0;
  double mx = 0.0, my = 0.0;
  for (int j = 0; j < nc; ++j) {
    const auto a = static_cast<std::size_t>(pos[j]), b = static_cast<std::size_t>(pos[(j + 1) % nc]);
    double xs, ys;
    if (model::intersect_lines_d(lx0, lx1, ly0, ly1, ele.x[a], ele.x[b], ele.y[a], ele.y[b], xs,
                                 ys) != 2) {
      continue;
    }
    // Half of each of the first two crossings adds up to the middle of the chord: crossings at x =
    // 2 and x = 6 give mx = 4.
    if (++crossings <= 2) {
      mx += 0.5 * xs;
      my += 0.5 * ys;
    }
  }
  // Without exactly two crossings there is no chord to start from; status stays 1, and next,
  // edge_out and edge_nodes keep the caller's values.
  if (crossings != 2) return;
  double qx = qx0, qy = qy0;
  const bool q_inside =
      model::pnt_in_poly(std::span<const float>(ele.x.data(), static_cast<std::size_t>(ele.nnod)),
                      std::span<const float>(ele.y.data(), static_cast<std::size_t>(ele.nnod)),
                      static_cast<float>(qx), static_cast<float>(qy)) == 0;
  // A q inside the element would end the search line before it reaches an edge, so q is moved on
  // in whole point steps until another element is found there, at most 1000 times.
  if (q_inside) {
    const int at_q = element_at(qx, qy);
    for (int s = 0; s < 1000; ++s) {
      qx += dx;
      qy += dy;
      if (element_at(qx, qy) != at_q) break;
    }
  }
  for (int j = 0; j < nc; ++j) {
    // Skipping the entry edge keeps the path from turning back; an edge_in of 0 skips nothing.
    if (pos[j] + 1 == edge_in) continue;
    const auto a = static_cast<std::size_t>(pos[j]), b = static_cast<std::size_t>(pos[(j + 1) % nc]);
    double xs, ys;
    if (model::intersect_lines_d(mx, qx, my, qy, ele.x[a], ele.x[b], ele.y[a], ele.y[b], xs, ys) != 2) {
      continue;
    }
    out.edge_out = pos[j] + 1;
    out.edge_nodes = {ele.nodes[a], ele.nodes[b]};
    out.status = 0;
    break;
  }
  out.next = out.edge_nodes[0] > 0 && out.edge_nodes[1] > 0
                 ? model::get_ele_nbr(ele.key, out.edge_nodes[0], out.edge_nodes[1])
                 : 0;
  if (out.status == 0) out.found = 1;
  // The entry edge of the neighbour is looked up only if q was not strictly inside this element;
  // otherwise edge_in_next stays 0.
  if (out.next != 0 && !q_inside) {
    out.edge_in_next = ele_edge_number(out.next, out.edge_nodes[0], out.edge_nodes[1]);
    out.status = 0;
  }
}

}  // namespace quelm::calc
