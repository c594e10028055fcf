#include "calc/eval/path_eval_points.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "calc/eval/mesh_walk.h"
#include "calc/eval/path_trace.h"
#include "calc/fe/ele_local_coords.h"
#include "calc/fe/shape_functions.h"
#include "grf/grf_primitives.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/geometry/intersect_lines.h"
#include "model/db/model_db.h"

namespace quelm::calc {

namespace {

constexpr float kEndShift = 0.012f;  // the path ends move this share of their segments inwards
constexpr float kMaxEndShift = 1e-5f;  // but no further (m), so that no element is skipped
constexpr double kNearEnd = 0.01;    // squared share of the edge length counted as at its end
constexpr double kInsideEnd = 0.01;  // such a crossing is taken this share inside the edge

struct Crossing {
  double x = 0.0, y = 0.0;
  float xi = 0.0f, eta = 0.0f;
};

// Moves the end point (x, y) of a path towards its neighbour (nx, ny), off element edges and
// nodes: by 1.2 % of the segment, at most 10 micrometres. A longer shift would carry the end of
// a long segment past the elements round it, and the trace would begin or end short.
void move_end_inwards(float& x, float& y, float nx, float ny) {
  const float dx = nx - x, dy = ny - y;
  const float length = std::hypot(dx, dy);
  const float share = length > 0.0f ? std::min(kEndShift, kMaxEndShift / length) : 0.0f;
  x += share * dx;
  y += share * dy;
}

// Whether (x, y) lies in the box of a-b widened by tol on every side.
bool near_box(double x, double y, double ax, double ay, double bx, double by, double tol) {
  return x >= std::min(ax, bx) - tol && x <= std::max(ax, bx) + tol &&
         y >= std::min(ay, by) - tol && y <= std::max(ay, by) + tol;
}

// The position (1-based) of the corner that ends the edge beginning at position `first`: the
// next corner of the element's outline as the mesh walk numbers its edges (the 6-node
// triangle of type 5 lists its corners first, the side nodes after them).
int edge_end(int type, int count, int first) {
  int pos[4];
  const int nc = calc::ele_corner_positions(type, count, pos);
  for (int j = 0; j < nc; ++j)
    if (pos[j] + 1 == first) return pos[(j + 1) % nc] + 1;
  const int step = type == 3 || type == 4 ? 2 : 1;
  return first + step > count ? 1 : first + step;
}

// The crossing of the path with edge `e` (1-based position of its first node) of the element,
// searched from path segment `s` on, which moves to the segment used. `found` tells whether a
// segment gave the point (else it is the middle of the edge).
Crossing edge_crossing(const model::EleNodes& nodes, int type, int count, const float* xi,
                       const float* eta, int e, std::span<const float> px,
                       std::span<const float> py, int& s, bool& found) {
  found = false;
  const int first = std::clamp(e, 1, count);
  const int second = edge_end(type, count, first);
  float ax, ay, bx, by;
  model::node_xy(nodes[static_cast<std::size_t>(first - 1)], ax, ay);
  model::node_xy(nodes[static_cast<std::size_t>(second - 1)], bx, by);
  const double e1x = ax, e1y = ay, e2x = bx, e2y = by;
  const double l2 = (e2x - e1x) * (e2x - e1x) + (e2y - e1y) * (e2y - e1y);
  Crossing c{0.5 * (e1x + e2x), 0.5 * (e1y + e2y)};
  const int segments = static_cast<int>(px.size()) - 1;
  for (int j = s; j < segments; ++j) {
    double qx = 0.0, qy = 0.0;
    const double sx = px[static_cast<std::size_t>(j)], tx = px[static_cast<std::size_t>(j + 1)];
    const double sy = py[static_cast<std::size_t>(j)], ty = py[static_cast<std::size_t>(j + 1)];
    int status = model::intersect_lines_d(e1x, e2x, e1y, e2y, sx, tx, sy, ty, qx, qy);
    // A crossing at a point shared by two path segments (a path through a node) can fall just
    // outside both of them by rounding: within a millionth of the lengths it counts as on the
    // segment.
    const double cross = (e2x - e1x) * (ty - sy) - (e2y - e1y) * (tx - sx);
    if (status == 0 && cross != 0.0) {
      const double tol = 1e-6 * (std::sqrt(l2) + std::hypot(tx - sx, ty - sy));
      const double u = ((sx - e1x) * (ty - sy) - (sy - e1y) * (tx - sx)) / cross;
      qx = e1x + u * (e2x - e1x);
      qy = e1y + u * (e2y - e1y);
      if (near_box(qx, qy, sx, sy, tx, ty, tol))
        status = near_box(qx, qy, e1x, e1y, e2x, e2y, tol) ? 2 : 1;
    }
    if (status == 2) {
      c.x = qx;
      c.y = qy;
      s = j;
      found = true;
      break;
    }
    if (status != 1) continue;
    const double d1 = (qx - e1x) * (qx - e1x) + (qy - e1y) * (qy - e1y);
    const double d2 = (qx - e2x) * (qx - e2x) + (qy - e2y) * (qy - e2y);
    if (d1 < kNearEnd * l2) {
      c.x = (1.0 - kInsideEnd) * e1x + kInsideEnd * e2x;
      c.y = (1.0 - kInsideEnd) * e1y + kInsideEnd * e2y;
      s = j;
      found = true;
      break;
    }
    if (d2 < kNearEnd * l2) {
      c.x = kInsideEnd * e1x + (1.0 - kInsideEnd) * e2x;
      c.y = kInsideEnd * e1y + (1.0 - kInsideEnd) * e2y;
      s = j;
      found = true;
      break;
    }
  }
  const double t =
      l2 > 0.0 ? std::sqrt(((c.x - e1x) * (c.x - e1x) + (c.y - e1y) * (c.y - e1y)) / l2) : 0.0;
  const float a = static_cast<float>(t);
  c.xi = xi[first - 1] + a * (xi[second - 1] - xi[first - 1]);
  c.eta = eta[first - 1] + a * (eta[second - 1] - eta[first - 1]);
  return c;
}

// The end point (x, y) of a path that begins or ends inside the element, with its local
// coordinates; false when they cannot be found or lie outside the element (beyond a small
// tolerance), so that the point is not the element's.
bool end_point_in_element(int type, const model::EleNodes& nodes, int count, float x, float y,
                          Crossing& out) {
  float ex[calc::kMaxEleNodes] = {}, ey[calc::kMaxEleNodes] = {};
  const int n = std::min(count, calc::kMaxEleNodes);
  for (int i = 0; i < n; ++i) model::node_xy(nodes[static_cast<std::size_t>(i)], ex[i], ey[i]);
  float u = 0.0f, v = 0.0f;
  if (calc::interp_ele_field(type, n, ex, ey, x, y, u, v) != 0) return false;
  constexpr float kTol = 1e-3f;
  const bool triangle = type == 1 || type == 3 || type == 5;
  const bool inside = triangle ? u >= -kTol && v >= -kTol && u + v <= 1.0f + kTol
                               : std::fabs(u) <= 1.0f + kTol && std::fabs(v) <= 1.0f + kTol;
  if (!inside) return false;
  out = Crossing{x, y, u, v};
  return true;
}

}  // namespace

void trace_path_values(std::span<const float> xs, std::span<const float> ys, int n,
                       std::vector<std::array<float, 2>>& out_xy,
                       std::vector<std::array<float, 2>>& out_local,
                       std::vector<std::int32_t>& out_keys, int& out_count) {
  n = std::min({n, static_cast<int>(xs.size()), static_cast<int>(ys.size())});
  if (n < 2) {
    write_mess(kTooFewPathPoints);
    out_count = 0;
    return;
  }
  std::vector<float> px(xs.begin(), xs.begin() + n), py(ys.begin(), ys.begin() + n);
  const auto last = static_cast<std::size_t>(n - 1);
  move_end_inwards(px[0], py[0], px[1], py[1]);
  move_end_inwards(px[last], py[last], px[last - 1], py[last - 1]);
  int air = 0;
  std::vector<std::array<std::int32_t, 2>> edges;
  std::vector<std::int32_t> elements;
  const int c = calc::trace_polyline_mesh(air, px, py, edges, elements);
  const std::array<float, 4> shortened{px[0], py[0], px[last], py[last]};
  // The walk ran on the shortened path; the crossings are sought on the path as given.
  px.assign(xs.begin(), xs.begin() + n);
  py.assign(ys.begin(), ys.begin() + n);
  if (c == 0) return;
  out_xy.clear();
  out_local.clear();
  out_keys.clear();
  out_count = 0;
  if (c < 0) return;

  struct Passage {
    int key = 0;
    Crossing entry, exit;
  };
  std::vector<Passage> passages;
  int s = 0;
  auto listed = [&](int i) {
    const int key = elements[static_cast<std::size_t>(i)];
    return key != 0 && model::db().ele_table.in_use(key);
  };
  int last_listed = c - 1;
  while (last_listed > 0 && !listed(last_listed)) --last_listed;
  for (int i = 0; i < c; ++i) {
    const int key = elements[static_cast<std::size_t>(i)];
    if (key == 0 || !model::db().ele_table.in_use(key)) continue;
    const int type = model::db().ele_table.type[static_cast<std::size_t>(key)];
    model::EleNodes nodes{};
    int k = key;
    const int count = model::read_ele_nd(model::kByKey, k, nodes);
    if (count < 2) continue;
    float xi[calc::kMaxEleNodes] = {}, eta[calc::kMaxEleNodes] = {};
    calc::ele_type_tab(type, xi, eta);
    const auto& edge = edges[static_cast<std::size_t>(i)];
    Passage p;
    p.key = key;
    bool found = false;
    if (passages.empty()) {
      // The entry of the first element does not move the cursor: on a closed path it lies on
      // the last segment, where the path comes back into the element, and moving there would
      // leave no segment for the crossings of all the elements in between.
      int from = 0;
      p.entry = edge_crossing(nodes, type, count, xi, eta, edge[0], px, py, from, found);
      // A path that begins inside the element enters it at its first point.
      if (!found && !end_point_in_element(type, nodes, count, px[0], py[0], p.entry))
        end_point_in_element(type, nodes, count, shortened[0], shortened[1], p.entry);
    } else {
      p.entry = edge_crossing(nodes, type, count, xi, eta, edge[0], px, py, s, found);
    }
    p.exit = edge_crossing(nodes, type, count, xi, eta, edge[1], px, py, s, found);
    // A path that ends inside its last element leaves it at its last point.
    if (!found && i == last_listed &&
        !end_point_in_element(type, nodes, count, px[last], py[last], p.exit))
      end_point_in_element(type, nodes, count, shortened[2], shortened[3], p.exit);
    passages.push_back(p);
  }
  for (std::size_t i = 0; i < passages.size(); ++i) {
    const Passage& p = passages[i];
    // The path leaves an element where it enters the next one.
    const Crossing& out = i + 1 < passages.size() ? passages[i + 1].entry : p.exit;
    const std::array<float, 2> in_xy{static_cast<float>(p.entry.x), static_cast<float>(p.entry.y)};
    const std::array<float, 2> out_pt{static_cast<float>(out.x), static_cast<float>(out.y)};
    out_xy.push_back(in_xy);
    out_local.push_back({p.entry.xi, p.entry.eta});
    out_xy.push_back({0.5f * (in_xy[0] + out_pt[0]), 0.5f * (in_xy[1] + out_pt[1])});
    out_local.push_back({0.5f * (p.entry.xi + p.exit.xi), 0.5f * (p.entry.eta + p.exit.eta)});
    out_xy.push_back(out_pt);
    out_local.push_back({p.exit.xi, p.exit.eta});
    out_keys.insert(out_keys.end(), 3, p.key);
  }
  out_count = static_cast<int>(out_xy.size());
  if (out_count >= 2) grf::g_flush();
}

}  // namespace quelm::calc
