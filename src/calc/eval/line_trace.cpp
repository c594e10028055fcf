/*
 * Finds which mesh elements a point or a polyline meets, and which edge a ray leaves an element
 * by. The point search tests outlines built from the edge points, whose angles are first brought
 * onto one branch; long polar edges therefore bulge as arcs in the test. The polyline trace works
 * on its own path: it thins the points, lets the mesh walk report its visits and then sorts these
 * into passes. The active coordinate system is shared state that decides between arcs and straight
 * edges, and the trace switches it to cartesian while it runs.
 */
#include "calc/eval/line_trace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "base/messages.h"
#include "calc/fe/coord_scope.h"
#include "calc/multi/multi_results.h"
#include "calc/eval/mesh_walk.h"
#include "calc/eval/path_trace.h"
#include "model/geometry/polygon_tests.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/mesh_index.h"
#include "model/geometry/intersect_lines.h"
#include "model/geometry/plane_geometry.h"
#include "model/db/model_db.h"
#include "base/numbers.h"

namespace quelm::calc {

namespace {

constexpr double kArcSpan = 0.15;  // rad: longer edges are followed as arcs in the polar mode
constexpr double kPolarZeroRadius = 1e-15;  // the arc points of a smaller radius are the origin

}  // namespace

void unwrap_angles_dp(std::span<double> a) {
  if (a.empty()) return;
  const double hi = *std::max_element(a.begin(), a.end());
  const double lo = *std::min_element(a.begin(), a.end());
  if (hi - lo >= kPiDouble) {
    for (double& v : a) {
      if (hi - v >= kPiDouble) v += kTwoPiDouble;
    }
  }
  // The minimum is searched again because the lift may have raised the former one. From here on
  // all angles move together, so their differences stay: a minimum of 13.0 goes to 6.717 and then
  // to 0.434.
  double mn = *std::min_element(a.begin(), a.end());
  while (std::fabs(mn) > kTwoPiDouble) {
    const double shift = mn > 0.0 ? -kTwoPiDouble : kTwoPiDouble;
    for (double& v : a) v += shift;
    mn += shift;
  }
}

// Radius and angle are both interpolated linearly between the ends, so an edge whose ends lie on
// different radii becomes a piece of a spiral.
int edge_arc_points(int capacity, double x1, double y1, double x2, double y2,
                    std::vector<double>& xs, std::vector<double>& ys) {
  xs.assign({x1, x2});
  ys.assign({y1, y2});
  if (control().coord_system != kCoordPolar) return 2;
  const double r1 = std::hypot(x1, y1), r2 = std::hypot(x2, y2);
  std::array<double, 2> phi = {model::polar_angle_dbl(x1, y1), model::polar_angle_dbl(x2, y2)};
  unwrap_angles_dp(phi);
  const double dphi = phi[1] - phi[0];
  if (std::fabs(dphi) <= kArcSpan) return 2;
  // An edge over 0.5 rad gets 10 points, that is 9 chords. The lower limit of 2 keeps the divisor
  // n - 1 below from being zero, and a capacity under 2 is raised for the same reason.
  const int n = std::clamp(static_cast<int>(std::lround(20.0 * std::fabs(dphi))), 2,
                           std::max(capacity, 2));
  xs.resize(static_cast<std::size_t>(n));
  ys.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n - 1; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(n - 1);
    model::pol_to_cart_dbl(r1 + t * (r2 - r1), phi[0] + t * dphi, xs[static_cast<std::size_t>(i)],
                           ys[static_cast<std::size_t>(i)], kPolarZeroRadius);
  }
  // The end is copied rather than computed, so it carries no rounding from the trip through polar
  // coordinates.
  xs.back() = x2;
  ys.back() = y2;
  return n;
}

void find_ele_at_xy_dp(double x, double y, double& cx, double& cy, int& key, int& not_found) {
  // The results for a miss are set first; the return without a hit relies on them.
  key = 0;
  not_found = 1;
  cx = x;
  cy = y;
  // The first element in key order whose outline (long edges followed as arcs in the polar
  // mode) holds the point; the cursors are left as a walk through every element leaves them.
  model::ModelDb& d = model::db();
  // Copied before the search, so that the branch without a hit passes on the value from before it.
  const int pool_cursor = d.el_nd_pool.cursor;
  std::vector<double> px, py, ax, ay;
  double sx = 0.0, sy = 0.0;
  int corners = 0;
  // The test also leaves the node sums and the node count of the element it looked at last. The
  // centre below uses them, which works because the search ends at the element it returns.
  const int found = model::first_element_at(x, y, [&](int e) {
    model::EleNodes nodes{};
    int k = e;
    const int n = model::read_ele_nd(model::kByKey, k, nodes);
    if (n < 3) return false;
    px.clear();
    py.clear();
    sx = sy = 0.0;
    corners = n;
    for (int i = 0; i < n; ++i) {
      float a, b, c, dd;
      model::node_xy(std::abs(nodes[static_cast<std::size_t>(i)]), a, b);
      model::node_xy(std::abs(nodes[static_cast<std::size_t>((i + 1) % n)]), c, dd);
      sx += a;
      sy += b;
      edge_arc_points(kMaxPathPoints, a, b, c, dd, ax, ay);
      // The last point of each edge is dropped because the next edge starts there. A quadrilateral
      // with one edge of 0.5 rad and three short ones gives 9 + 3 = 12 polygon points.
      px.insert(px.end(), ax.begin(), ax.end() - 1);
      py.insert(py.end(), ay.begin(), ay.end() - 1);
    }
    return model::pnt_in_poly_dbl(px, py, x, y) < 2;
  });
  if (found == 0) {
    model::leave_walk_cursors([](int) { return true; }, pool_cursor);
    return;
  }
  key = found;
  not_found = 0;
  // The mean is over the nodes and not over the arc points, which would pull the centre towards
  // the long edges.
  cx = sx / corners;
  cy = sy / corners;
}

int ele_exit_edge(int element, int& edge, int& node1, int& node2, double tx, double ty) {
  EleOutline o;
  if (!load_outline(element, o)) return 0;
  if (edge < 0 && (o.type == 2 || o.type == 4)) {
    // Edges are numbered from 1 around the element. With 4 edges, -1 leads to 3 and -3 to 1; with
    // 8, -3 leads to 7 and -6 to 2. The result is looked up in the outline's edge numbers, not
    // used as an index.
    const int e = -edge, step = o.type == 2 ? 2 : 4, n = o.type == 2 ? 4 : 8;
    edge = e;
    const int opposite = e + step <= n ? e + step : e - step;
    for (int j = 0; j < o.nc; ++j) {
      if (o.pos[j] != opposite) continue;
      node1 = o.node[j];
      node2 = o.node[(j + 1) % o.nc];
      return opposite;
    }
    return 0;
  }
  // A negative edge of any other element type just loses its sign here and is then found through
  // the target.
  edge = std::abs(edge);
  double cx = 0.0, cy = 0.0;
  model::EleNodes nodes{};
  int k = element;
  const int n = model::read_ele_nd(model::kByKey, k, nodes);
  for (int i = 0; i < n; ++i) {
    float a, b;
    model::node_xy(std::abs(nodes[static_cast<std::size_t>(i)]), a, b);
    cx += a;
    cy += b;
  }
  cx /= n;
  cy /= n;
  for (int j = 0; j < o.nc; ++j) {
    const int jn = (j + 1) % o.nc;
    double xs, ys;
    if (model::intersect_lines_d(cx, tx, cy, ty, o.x[j], o.x[jn], o.y[j], o.y[jn], xs, ys) != 2) {
      continue;
    }
    node1 = o.node[j];
    node2 = o.node[jn];
    return o.pos[j];
  }
  return 0;
}

int trace_line_elements(int class_filter, std::span<const float> x, std::span<const float> y,
                        std::vector<std::int32_t>& elements) {
  const int n = static_cast<int>(std::min(x.size(), y.size()));
  if (n > kMaxPathPoints) write_mess(" Number of points too large !!");
  if (model::get_numnc() <= 0 || n < 2 || n > kMaxPathPoints) {
    // The count returned is the size of the untouched list, so a vector that still holds an
    // earlier trace yields that trace's count.
    return static_cast<int>(elements.size());
  }
  elements.clear();
  CoordSystemScope scope(kCoordCartesian);
  std::vector<double> rx, ry;
  double total = 0.0;
  for (int i = 0; i + 1 < n; ++i) {
    const double x0 = x[static_cast<std::size_t>(i)], y0 = y[static_cast<std::size_t>(i)];
    const double x1 = x[static_cast<std::size_t>(i + 1)], y1 = y[static_cast<std::size_t>(i + 1)];
    const double l2 = (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
    // Steps of up to about 3.2e-10 m are skipped by leaving out their start point; the last point
    // is appended after the loop in any case.
    if (l2 <= 1e-19) continue;
    rx.push_back(x0);
    ry.push_back(y0);
    total += std::sqrt(l2);
  }
  rx.push_back(x[static_cast<std::size_t>(n - 1)]);
  ry.push_back(y[static_cast<std::size_t>(n - 1)]);
  if (total < 1e-20 || rx.size() < 2) return 0;

  // A path along one radius of a polar model is walked as one stretch.
  bool one_stretch = false;
  const std::size_t m = rx.size();
  // The mode before the switch counts here. The second and the last kept point are compared: radii
  // of 0.0500 and 0.05004 differ by 0.0008 of the first and make one stretch.
  if (scope.saved() == kCoordPolar && n > 10 && m > 3) {
    const double r2 = std::hypot(rx[1], ry[1]), re = std::hypot(rx[m - 1], ry[m - 1]);
    one_stretch = r2 > 0.0 && re > 0.0 && std::fabs(r2 - re) / r2 <= 0.001;
  }

  std::vector<WalkVisit> visits;
  walk_polyline(rx, ry, visits);
  int pass_first = 0, pass_class = 0, pass_count = 0, passes = 0;
  bool new_pass = true;
  for (const WalkVisit& v : visits) {
    if (v.pass_start || new_pass) {
      if (passes > 0 && one_stretch) break;
      ++passes;
      pass_first = v.key;
      pass_class = ele_class(v.key);
      pass_count = 0;
      new_pass = false;
    }
    if (class_filter != 0 && ele_class(v.key) != pass_class) continue;
    elements.push_back(v.key);
    ++pass_count;
    // The repeated first element is itself listed before the pass ends. Visits 5, 6, 7, 5, 8 give
    // one pass 5, 6, 7, 5, and 8 opens the next, or ends the trace when one stretch is wanted.
    if (v.key == pass_first && pass_count > 1) new_pass = true;  // back at its first element
  }
  std::size_t count = elements.size();
  // At most three copies go, and just from lists of more than three entries: {5, 6, 7, 5} becomes
  // {5, 6, 7}.
  if (count > 3) {
    for (int i = 0; i < 3 && count > 1 && elements[count - 1] == elements[0]; ++i) --count;
  }
  if (count <= 2 && control().problem_type != kProblemThermal) count = 0;
  elements.resize(count);
  return static_cast<int>(count);
}

}  // namespace quelm::calc
