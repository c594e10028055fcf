/*
 * Locates the points of a polyline one after the other in the mesh and lists the elements that
 * hold them, with a class for each element taken from its magnetisation and reluctivity. The trace
 * hands the last element found to `locate` as a hint, so that the search of the whole mesh is left
 * for points that neither that element nor its neighbours hold. The caller's lists are cleared
 * before the limits are checked, so a refused path leaves them empty.
 */
#include "calc/path_trace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "io/polygon_tests.h"
#include "model/db_elements.h"
#include "model/db_node_chains.h"
#include "model/db_nodes.h"
#include "model/model_db.h"
#include "model/model_scans.h"
#include "model/point_search.h"

namespace quelm::calc {

namespace {

constexpr int kMaxPathPoints = 10000;

// Whether the point lies inside or on the outline of the element.
bool element_holds(int ele, float px, float py) {
  const model::EleTable& t = model::db().ele_table;
  if (!t.in_use(ele) || t.sekey[static_cast<std::size_t>(ele)] <= 0) return false;
  model::EleNodes nodes{};
  int key = ele;
  int count = model::read_ele_nd(2, key, nodes);
  int n = std::min(count, model::ele_outline_nodes(t.type[static_cast<std::size_t>(ele)]));
  if (n < 3) return false;
  std::array<double, model::kEleNodeReadMax> xs{}, ys{};
  for (int j = 0; j < n; ++j) {
    float nx, ny;
    model::node_xy(nodes[static_cast<std::size_t>(j)], nx, ny);
    xs[static_cast<std::size_t>(j)] = nx;
    ys[static_cast<std::size_t>(j)] = ny;
  }
  auto un = static_cast<std::size_t>(n);
  int r = io::pnt_in_poly_dbl(std::span<const double>(xs.data(), un),
                              std::span<const double>(ys.data(), un), px, py);
  return r == 0 || r == 1;
}

// The element at the point: the hint, then the elements around the hint's nodes, then all.
int locate(float px, float py, int hint) {
  if (hint > 0) {
    // A point on an edge shared by two elements is held by both; trying the hint first keeps the
    // path in the element it is in.
    if (element_holds(hint, px, py)) return hint;
    model::EleNodes nodes{};
    int key = hint;
    int count = model::read_ele_nd(2, key, nodes);
    std::vector<std::int32_t> around;
    for (int j = 0; j < count; ++j) {
      int node = nodes[static_cast<std::size_t>(j)];
      model::read_nd_ele(2, node, 20, around);
      for (std::int32_t e : around) {
        if (e != hint && element_holds(e, px, py)) return e;
      }
    }
  }
  int ele = 0, status = 0;
  model::find_ele_at_xy(px, py, ele, status);
  return status == 0 ? ele : 0;
}

}  // namespace

int ele_class(int element) {
  const model::EleTable& t = model::db().ele_table;
  if (element == 0 || !t.in_use(element)) return 0;
  auto k = static_cast<std::size_t>(element);
  // The magnet test comes first: a magnet with a reluctivity below 1 is class 3, not 2.
  if (t.mag_1[k] > 0.0f || t.mag_2[k] > 0.0f) return 3;
  if (std::fabs(t.reluc_1[k]) < 1.0f) return 2;
  return 1;
}

// The elements are found by locating the path's points one after the other; entry and exit
// edges are not determined (0).
int trace_polyline_mesh(int& air_flag, std::span<const float> x, std::span<const float> y,
                        std::vector<std::array<std::int32_t, 2>>& edges,
                        std::vector<std::int32_t>& elements) {
  elements.clear();
  edges.clear();
  std::size_t n = std::min(x.size(), y.size());
  if (model::get_numnc() == 0 || n < 2 || n > static_cast<std::size_t>(kMaxPathPoints)) return 0;
  const bool closed = x[0] == x[n - 1] && y[0] == y[n - 1];
  int last = 0;
  bool iron = false;
  for (std::size_t i = 0; i < n; ++i) {
    int ele = locate(x[i], y[i], last);
    // A point without an element adds nothing and leaves `last` as the hint for the next point.
    if (ele == 0 || ele == last) continue;
    elements.push_back(ele);
    last = ele;
    if (ele_class(ele) >= 2) iron = true;
  }
  // A closed path 7, 8, 9, 7 is listed as 7, 8, 9; a path within one element keeps its single
  // entry.
  if (closed) {
    while (elements.size() > 1 && elements.back() == elements.front()) elements.pop_back();
  }
  edges.assign(elements.size(), {0, 0});
  // Without iron the caller's `air_flag` stays as it came in.
  if (iron) air_flag = 2;
  return static_cast<int>(elements.size());
}

}  // namespace quelm::calc
