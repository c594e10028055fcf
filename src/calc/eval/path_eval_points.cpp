#include "calc/eval/path_eval_points.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "calc/eval/path_trace.h"
#include "calc/fe/shape_functions.h"
#include "grf/grf_primitives.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/geometry/intersect_lines.h"
#include "model/db/model_db.h"

namespace quelm::calc {

namespace {

constexpr float kEndShift = 0.012f;  // the path ends move this share of their segments inwards
constexpr double kNearEnd = 0.01;    // squared share of the edge length counted as at its end
constexpr double kInsideEnd = 0.01;  // such a crossing is taken this share inside the edge

struct Crossing {
  double x = 0.0, y = 0.0;
  float xi = 0.0f, eta = 0.0f;
};

// The crossing of the path with edge `e` (1-based position of its first node) of the element,
// searched from path segment `s` on, which moves to the segment used.
Crossing edge_crossing(const model::EleNodes& nodes, int count, int step, const float* xi,
                       const float* eta, int e, std::span<const float> px,
                       std::span<const float> py, int& s) {
  const int first = std::clamp(e, 1, count);
  const int second = first + step > count ? 1 : first + step;
  float ax, ay, bx, by;
  model::node_xy(nodes[static_cast<std::size_t>(first - 1)], ax, ay);
  model::node_xy(nodes[static_cast<std::size_t>(second - 1)], bx, by);
  const double e1x = ax, e1y = ay, e2x = bx, e2y = by;
  const double l2 = (e2x - e1x) * (e2x - e1x) + (e2y - e1y) * (e2y - e1y);
  Crossing c{0.5 * (e1x + e2x), 0.5 * (e1y + e2y)};
  const int segments = static_cast<int>(px.size()) - 1;
  for (int j = s; j < segments; ++j) {
    double qx = 0.0, qy = 0.0;
    const int status = model::intersect_lines_d(
        e1x, e2x, e1y, e2y, px[static_cast<std::size_t>(j)], px[static_cast<std::size_t>(j + 1)],
        py[static_cast<std::size_t>(j)], py[static_cast<std::size_t>(j + 1)], qx, qy);
    if (status == 2) {
      c.x = qx;
      c.y = qy;
      s = j;
      break;
    }
    if (status != 1) continue;
    const double d1 = (qx - e1x) * (qx - e1x) + (qy - e1y) * (qy - e1y);
    const double d2 = (qx - e2x) * (qx - e2x) + (qy - e2y) * (qy - e2y);
    if (d1 < kNearEnd * l2) {
      c.x = (1.0 - kInsideEnd) * e1x + kInsideEnd * e2x;
      c.y = (1.0 - kInsideEnd) * e1y + kInsideEnd * e2y;
      s = j;
      break;
    }
    if (d2 < kNearEnd * l2) {
      c.x = kInsideEnd * e1x + (1.0 - kInsideEnd) * e2x;
      c.y = kInsideEnd * e1y + (1.0 - kInsideEnd) * e2y;
      s = j;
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
  px[0] += kEndShift * (px[1] - px[0]);
  py[0] += kEndShift * (py[1] - py[0]);
  const auto last = static_cast<std::size_t>(n - 1);
  px[last] -= kEndShift * (px[last] - px[last - 1]);
  py[last] -= kEndShift * (py[last] - py[last - 1]);
  int air = 0;
  std::vector<std::array<std::int32_t, 2>> edges;
  std::vector<std::int32_t> elements;
  const int c = calc::trace_polyline_mesh(air, px, py, edges, elements);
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
    const int step = type == 3 || type == 4 ? 2 : 1;
    const auto& edge = edges[static_cast<std::size_t>(i)];
    Passage p;
    p.key = key;
    p.entry = edge_crossing(nodes, count, step, xi, eta, edge[0], px, py, s);
    p.exit = edge_crossing(nodes, count, step, xi, eta, edge[1], px, py, s);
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
