#include "calc/thermal/therm_results.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>
#include <tuple>

#include "base/control_state.h"
#include "calc/eval/line_trace.h"
#include "calc/eval/mesh_walk.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_assembly.h"
#include "calc/fe/mech_element.h"
#include "calc/thermal/therm_records.h"
#include "grf/grf_primitives.h"
#include "model/chains/ndchn_conditions.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/sketch_lines.h"
#include "model/mesh/element_geometry.h"

namespace quelm::calc {

namespace {

constexpr int kMaxThermNodes = 9;
constexpr int kEvaluationColour = 6;
constexpr int kCrossingColour = 1;
constexpr int kCrossingSymbol = 3;
// Where a polyline meets an element's outline: within these fractions of the polyline's
// length plus the element's shortest edge the outline counts as met and the meeting point is
// a corner (rounding of the coordinates only, so that a line moved by a thousandth of a
// millimetre passes beside the corner).
constexpr double kMeetingMargin = 1e-6;
constexpr double kCornerReach = 1e-5;
// A node shared by two elements in turn lies on the polyline within this fraction of the first
// one's shortest edge (the walk passed through it).
constexpr double kPassageReach = 1e-3;
// Edges within this angle (radians) of the line's direction run along it.
constexpr double kAlongLine = 1e-5;
constexpr int kMaxElementsAtNode = 64;

struct NodalValues {
  int n = 0;
  std::int32_t keys[kMaxThermNodes] = {};
  float x[kMaxThermNodes] = {}, y[kMaxThermNodes] = {}, t[kMaxThermNodes] = {};
};

void read_nodes(int key, NodalValues& v) {
  model::EleNodes nodes{};
  int k = key;
  v.n = std::min(model::read_ele_nd(model::kByKey, k, nodes), kMaxThermNodes);
  const model::NodTable& nt = model::db().nod_table;
  for (int i = 0; i < v.n; ++i) {
    const auto u = static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)]);
    v.keys[i] = nodes[static_cast<std::size_t>(i)];
    v.x[i] = nt.x[u];
    v.y[i] = nt.y[u];
    v.t[i] = nt.vp_im[u];
  }
}

// lambda times the fill factor of the element's superelement.
double element_conductivity(int key) {
  const model::ModelDb& d = model::db();
  const int se = std::abs(static_cast<int>(d.ele_table.sekey[static_cast<std::size_t>(key)]));
  if (!d.se_table.in_range(se) || !d.se_table.in_use(se)) return 0.0;
  const auto u = static_cast<std::size_t>(se);
  return static_cast<double>(d.se_table.th_conduct[u]) * d.se_table.fill_factor[u];
}

void take_min_max(HotSpot& h, float v, float x, float y) {
  if (v < h.tmin) {
    h.tmin = v;
    h.xmin = x;
    h.ymin = y;
  }
  if (v > h.tmax) {
    h.tmax = v;
    h.xmax = x;
    h.ymax = y;
  }
}

template <class Value>
HotSpot element_range(Value&& value) {
  HotSpot h;
  const model::EleTable& et = model::db().ele_table;
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e)) continue;
    int type = 0;
    float cx = 0.0f, cy = 0.0f;
    model::get_ele_centre(e, type, cx, cy);
    take_min_max(h, value(e), cx, cy);
  }
  return h;
}

float heat_flow_value(int key) {
  const auto& v = therm_records().heat_flow_dens;
  return static_cast<std::size_t>(key) < v.size() ? v[static_cast<std::size_t>(key)] : 0.0f;
}

bool is_triangle(int type) { return type == 1 || type == 3; }

struct Point {
  float x = 0.0f, y = 0.0f;
};

Point node_point(int node) {
  const model::NodTable& nt = model::db().nod_table;
  return {nt.x[static_cast<std::size_t>(node)], nt.y[static_cast<std::size_t>(node)]};
}

Point mid(Point a, Point b) { return {0.5f * (a.x + b.x), 0.5f * (a.y + b.y)}; }

// The midpoint of the edge two elements share: the mean of their common nodes (the corners,
// and the mid-side node of quadratic elements); false when they share fewer than two.
bool common_edge_midpoint(int a, int b, Point& p) {
  model::EleNodes na{}, nb{};
  int ka = a, kb = b;
  const int n1 = model::read_ele_nd(model::kByKey, ka, na);
  const int n2 = model::read_ele_nd(model::kByKey, kb, nb);
  double sx = 0.0, sy = 0.0;
  int found = 0;
  for (int i = 0; i < n1; ++i) {
    const int node = na[static_cast<std::size_t>(i)];
    for (int j = 0; j < n2; ++j) {
      if (nb[static_cast<std::size_t>(j)] != node) continue;
      const Point q = node_point(node);
      sx += q.x;
      sy += q.y;
      ++found;
      break;
    }
  }
  if (found < 2) return false;
  p = {static_cast<float>(sx / found), static_cast<float>(sy / found)};
  return true;
}

bool in_mesh(float x, float y) {
  int key = 0, status = 0;
  model::find_ele_at_xy(x, y, key, status);
  return status == 0 && key != 0;
}

// The entry (or exit) point of a polyline end on the element's boundary.
bool end_point(int element, bool outside, bool closed, int other_end, Point& p) {
  if (outside) {
    int count = 0;
    std::vector<std::int32_t> chain;
    ele_free_edges(element, count, chain);
    if (count == 2) {
      p = mid(node_point(chain[0]), node_point(chain[1]));
    } else if (count == 3) {
      p = node_point(chain[1]);
    } else {
      return false;
    }
    return true;
  }
  if (closed && other_end != element && common_edge_midpoint(element, other_end, p)) return true;
  int type = 0;
  model::get_ele_centre(element, type, p.x, p.y);
  return true;
}

// Where the polyline first (with `last`, last) meets the element's corner outline, widened by
// `margin`: the point and the direction of the segment that meets it there; false when no
// segment does.
bool outline_meeting(const EleOutline& o, std::span<const float> x, std::span<const float> y,
                     bool last, double margin, double& px, double& py, double& dx,
                     double& dy) {
  const std::size_t n = std::min(x.size(), y.size());
  for (std::size_t step = 0; step + 1 < n; ++step) {
    const std::size_t k = last ? n - 2 - step : step;
    const double ax = x[k], ay = y[k], bx = x[k + 1] - ax, by = y[k + 1] - ay;
    // The part a + t b, 0 <= t <= 1, on the inner side of every edge of the outline.
    double lo = 0.0, hi = 1.0;
    for (int j = 0; j < o.nc && lo <= hi; ++j) {
      const int jn = (j + 1) % o.nc;
      const double ex = o.x[jn] - o.x[j], ey = o.y[jn] - o.y[j];
      const double f0 = ex * (ay - o.y[j]) - ey * (ax - o.x[j]) + margin * std::hypot(ex, ey);
      const double f1 = ex * by - ey * bx;
      if (f1 > 0.0) {
        lo = std::max(lo, -f0 / f1);
      } else if (f1 < 0.0) {
        hi = std::min(hi, -f0 / f1);
      } else if (f0 < 0.0) {
        hi = -1.0;
      }
    }
    if (lo > hi) continue;
    const double t = last ? hi : lo;
    px = ax + t * bx;
    py = ay + t * by;
    dx = bx;
    dy = by;
    return true;
  }
  return false;
}

// The corner index of the node in the outline, or -1.
int corner_of(const EleOutline& o, int node) {
  for (int j = 0; j < o.nc; ++j)
    if (o.node[j] == node) return j;
  return -1;
}

double shortest_edge(const EleOutline& o) {
  double h = std::numeric_limits<double>::infinity();
  for (int j = 0; j < o.nc; ++j) {
    const int jn = (j + 1) % o.nc;
    h = std::min(h, std::hypot(o.x[jn] - o.x[j], o.y[jn] - o.y[j]));
  }
  return h;
}

// The elements round `node` that a line in the direction (dx, dy), passing a hair beside the
// node on its left (`side` 1) or right (-1), crosses after the element `from`: up to the
// element `to` (not listed) or, with `to` 0, up to the one whose edge at the node lies on the
// mesh boundary (listed, unless it is `from` itself). False when the way round meets neither.
bool round_node(int from, int node, double dx, double dy, int to, int side,
                std::vector<std::int32_t>& fan) {
  fan.clear();
  EleOutline o;
  if (!load_outline(from, o)) return false;
  const int c = corner_of(o, node);
  if (c < 0) return false;
  const Point at = node_point(node);
  const auto leftness = [&](int other) {
    const Point q = node_point(other);
    const double ex = q.x - at.x, ey = q.y - at.y;
    return side * (dx * ey - dy * ex) / std::max(std::hypot(ex, ey), 1e-300);
  };
  const int before = o.node[(c + o.nc - 1) % o.nc], after = o.node[(c + 1) % o.nc];
  int edge_end = leftness(before) > leftness(after) ? before : after;
  int current = from;
  for (int step = 0; step < kMaxElementsAtNode; ++step) {
    const int next = model::get_ele_nbr(current, node, edge_end);
    if (next == 0) return to == 0;  // `current` has the free edge
    if (next == to) return true;
    if (next == from) return false;  // all the way round a node inside the mesh
    fan.push_back(next);
    EleOutline n;
    if (!load_outline(next, n)) return false;
    const int cn = corner_of(n, node);
    if (cn < 0) return false;
    const int b = n.node[(cn + n.nc - 1) % n.nc], a = n.node[(cn + 1) % n.nc];
    edge_end = b == edge_end ? a : b;
    current = next;
  }
  return false;
}

// A polyline that meets the mesh boundary exactly at a corner node of its first (or, `exit`,
// last) element is taken as the same line a hair to its left (to its right where it runs along
// the boundary with the mesh on its right): that line meets the boundary on the free edge at
// the node on that side and crosses the elements round the node from there to the element.
// Those elements, from the element's neighbour out to the one on the boundary; none where the
// element's own edge on that side is the free one, the polyline meets the element elsewhere
// than at a corner or the node is not on the boundary.
std::vector<std::int32_t> elements_beside_vertex(int element, std::span<const float> x,
                                                 std::span<const float> y, bool exit) {
  std::vector<std::int32_t> fan;
  EleOutline o;
  if (!load_outline(element, o)) return fan;
  const double h = shortest_edge(o);
  double length = 0.0;
  for (std::size_t k = 0; k + 1 < std::min(x.size(), y.size()); ++k)
    length += std::hypot(static_cast<double>(x[k + 1]) - x[k],
                         static_cast<double>(y[k + 1]) - y[k]);
  double px = 0.0, py = 0.0, dx = 0.0, dy = 0.0;
  if (!outline_meeting(o, x, y, exit, kMeetingMargin * (h + length), px, py, dx, dy)) return fan;
  int c = -1;
  for (int j = 0; j < o.nc; ++j)
    if (std::hypot(o.x[j] - px, o.y[j] - py) <= kCornerReach * (h + length)) c = j;
  if (c < 0) return fan;
  const int node = o.node[c];
  // The element's two edges at the node: the one more to the left of the line's direction
  // and the other; the sine of each edge's angle with the line.
  const int kb = (c + o.nc - 1) % o.nc, ka = (c + 1) % o.nc;
  const auto sine = [&](int k) {
    const double ex = o.x[k] - o.x[c], ey = o.y[k] - o.y[c];
    return (dx * ey - dy * ex) / std::max(std::hypot(dx, dy) * std::hypot(ex, ey), 1e-300);
  };
  const int left = sine(kb) > sine(ka) ? kb : ka, right = left == kb ? ka : kb;
  const auto free_edge = [&](int k) { return model::get_ele_nbr(element, node, o.node[k]) == 0; };
  if (!free_edge(left)) {
    if (!round_node(element, node, dx, dy, 0, 1, fan)) fan.clear();
    return fan;
  }
  // The element itself meets the boundary on its left edge, unless that runs along the line;
  // along a free edge on its left the line is taken a hair to its right.
  if (std::fabs(sine(left)) > kAlongLine || free_edge(right)) return fan;
  if (!round_node(element, node, dx, dy, 0, -1, fan)) fan.clear();
  return fan;
}

// Where the polyline passes through a node from one element into another that shares no edge
// with it, the elements round the node between them that the same line a hair to its left
// crosses (to its right where the mesh ends on the left); none when the two share no single
// corner or the polyline does not pass through it.
std::vector<std::int32_t> elements_round_passage(int a, int b, std::span<const float> x,
                                                 std::span<const float> y) {
  std::vector<std::int32_t> fan;
  EleOutline oa, ob;
  if (!load_outline(a, oa) || !load_outline(b, ob)) return fan;
  int node = 0, shared = 0;
  for (int j = 0; j < oa.nc; ++j) {
    if (corner_of(ob, oa.node[j]) < 0) continue;
    node = oa.node[j];
    ++shared;
  }
  if (shared != 1) return fan;
  // The direction of the segment that passes nearest to the node.
  const Point at = node_point(node);
  double best = kPassageReach * shortest_edge(oa), dx = 0.0, dy = 0.0;
  bool through = false;
  for (std::size_t k = 0; k + 1 < std::min(x.size(), y.size()); ++k) {
    const double sx = static_cast<double>(x[k + 1]) - x[k];
    const double sy = static_cast<double>(y[k + 1]) - y[k];
    const double l2 = sx * sx + sy * sy;
    if (!(l2 > 0.0)) continue;
    const double rx = at.x - static_cast<double>(x[k]), ry = at.y - static_cast<double>(y[k]);
    const double t = std::clamp((rx * sx + ry * sy) / l2, 0.0, 1.0);
    const double dist = std::hypot(x[k] + t * sx - at.x, y[k] + t * sy - at.y);
    if (dist > best) continue;
    best = dist;
    dx = sx;
    dy = sy;
    through = true;
  }
  if (!through) return fan;
  if (!round_node(a, node, dx, dy, b, 1, fan) && !round_node(a, node, dx, dy, b, -1, fan))
    fan.clear();
  return fan;
}

std::array<float, 2> density_or_zero(int key) {
  std::array<float, 2> q{};
  std::string ignored;
  // An element without heat flow (or none at the key) counts as none flowing.
  if (key > 0) (void)calc_heat_flow_dens(key, q, ignored);
  return q;
}

}  // namespace

int lua_temperature_xy(float x, float y, float& temperature) {
  int key = 0, status = 0;
  model::find_nod_near_model(x, y, 1.0f, key, status);
  if (status != 0 || key <= 0) return 1;
  temperature = model::db().nod_table.vp_im[static_cast<std::size_t>(key)];
  return 0;
}

HotSpot lua_hotspot() {
  HotSpot h;
  const model::EleTable& et = model::db().ele_table;
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e)) continue;
    NodalValues v;
    read_nodes(e, v);
    for (int i = 0; i < v.n; ++i) take_min_max(h, v.t[i], v.x[i], v.y[i]);
  }
  return h;
}

HotSpot loss_density_range() {
  const model::EleTable& et = model::db().ele_table;
  return element_range([&](int e) { return et.loss_density[static_cast<std::size_t>(e)]; });
}

int heat_flow_dens_range(HotSpot& range, std::string& message) {
  // An element that fails ends the evaluation: the densities after it are 0.
  if (const int st = calc_heat_flow_dens_all(message); st != 0) return st;
  range = element_range(heat_flow_value);
  return 0;
}

int calc_heat_flow_dens(int key, std::array<float, 2>& q, std::string& message) {
  message.clear();
  const model::EleTable& et = model::db().ele_table;
  if (key <= 0 || !et.in_range(key) || !et.in_use(key)) {
    message = "Element not found";
    return kHeatFlowNoElement;
  }
  const int type = et.type[static_cast<std::size_t>(key)];
  GaussRule rule;
  ShapeSet field{}, geo{};
  // Element types without a thermal formulation have no heat flow: nothing is written and
  // the evaluations that visit them go on.
  if (!mech_type_rule(type, rule, field, geo)) return kHeatFlowOk;
  NodalValues v;
  read_nodes(key, v);
  double gx = 0.0, gy = 0.0;
  for (int g = 0; g < rule.npts; ++g) {
    Jacobian jac;
    if (feldel_me(v.n, v.x, v.y, rule.xi[g], rule.eta[g], geo, jac) != 0) {
      message = "Error in heat flow calulation";
      return kHeatFlowFailed;
    }
    for (int i = 0; i < v.n; ++i) {
      const double dxi = field.dxi(i + 1, rule.xi[g], rule.eta[g]);
      const double deta = field.deta(i + 1, rule.xi[g], rule.eta[g]);
      gx += v.t[i] * (jac.i11 * dxi + jac.i12 * deta);
      gy += v.t[i] * (jac.i21 * dxi + jac.i22 * deta);
    }
  }
  const double lambda = element_conductivity(key);
  q = {static_cast<float>(-lambda * gx / rule.npts), static_cast<float>(-lambda * gy / rule.npts)};
  return kHeatFlowOk;
}

int calc_heat_flow_dens_all(std::string& message) {
  message.clear();
  std::vector<float>& values = therm_records().heat_flow_dens;
  values.assign(static_cast<std::size_t>(model::kMaxElements) + 1, 0.0f);
  const model::EleTable& et = model::db().ele_table;
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e)) continue;
    std::array<float, 2> q{};
    if (const int s = calc_heat_flow_dens(e, q, message); s != 0) return s;
    values[static_cast<std::size_t>(e)] = std::hypot(q[0], q[1]);
  }
  return 0;
}

void ele_free_edges(int key, int& count, std::vector<std::int32_t>& nodes) {
  model::EleNodes list{};
  int k = key;
  const int n = model::read_ele_nd(model::kByKey, k, list);
  count = 1;
  nodes.assign(static_cast<std::size_t>(std::max(n, 0)) + 2, 0);
  std::vector<char> open_edge(static_cast<std::size_t>(std::max(n, 0)), 0);
  for (int j = 0; j < n; ++j)
    open_edge[static_cast<std::size_t>(j)] =
        model::get_ele_nbr(key, list[static_cast<std::size_t>(j)],
                           list[static_cast<std::size_t>((j + 1) % n)]) == 0;
  // The walk starts at a free edge that follows a shared one, so that free edges on both sides
  // of the first node (the last and the first edge) join in one chain through that node.
  int start = 0;
  for (int j = 0; j < n; ++j)
    if (open_edge[static_cast<std::size_t>(j)] &&
        !open_edge[static_cast<std::size_t>((j + n - 1) % n)]) {
      start = j;
      break;
    }
  for (int step = 0; step < n; ++step) {
    const int j = (start + step) % n;
    if (!open_edge[static_cast<std::size_t>(j)]) continue;
    nodes[static_cast<std::size_t>(count - 1)] = list[static_cast<std::size_t>(j)];
    nodes[static_cast<std::size_t>(count)] = list[static_cast<std::size_t>((j + 1) % n)];
    ++count;
  }
  nodes.resize(static_cast<std::size_t>(count));
}

int ele_common_edge(int a, int b, std::array<std::int32_t, 2>& pair) {
  model::EleNodes na{}, nb{};
  int ka = a, kb = b;
  const int n1 = model::read_ele_nd(model::kByKey, ka, na);
  const int n2 = model::read_ele_nd(model::kByKey, kb, nb);
  int found = 0;
  for (int i = 0; i < n1 && found < 2; ++i) {
    const int node = na[static_cast<std::size_t>(i)];
    for (int j = 0; j < n2; ++j) {
      if (nb[static_cast<std::size_t>(j)] == node) {
        pair[static_cast<std::size_t>(found++)] = node;
        break;
      }
    }
  }
  return found == 2 ? 0 : 1;
}

int calc_heat_flow_polyline(std::vector<float> x, std::vector<float> y, bool closed,
                            float& flow, std::string& message) {
  message.clear();
  flow = 0.0f;
  model::redraw_pictures();
  if (x.size() < 2 || x.size() != y.size()) return 0;
  if (x.size() == 2) {
    x.insert(x.begin() + 1, x[0] + 0.8f * (x[1] - x[0]));
    y.insert(y.begin() + 1, y[0] + 0.8f * (y[1] - y[0]));
  } else if (closed) {
    const auto n = x.size();
    for (std::size_t s = 0; s < n; ++s) {
      if (in_mesh(x[s], y[s])) continue;
      std::vector<float> rx, ry;
      for (std::size_t k = 0; k < n; ++k) {
        rx.push_back(x[(s + k) % n]);
        ry.push_back(y[(s + k) % n]);
      }
      rx.push_back(rx.front());
      ry.push_back(ry.front());
      x.swap(rx);
      y.swap(ry);
      break;
    }
  }
  std::vector<std::int32_t> elements;
  const int count = trace_line_elements(0, x, y, elements);
  if (count <= 0) {
    // No element to sum over: a flow of 0 would read as a measured one.
    double length = 0.0;
    for (std::size_t k = 0; k + 1 < x.size(); ++k)
      length += std::hypot(static_cast<double>(x[k + 1]) - x[k],
                           static_cast<double>(y[k + 1]) - y[k]);
    message = length > 1e-9 ? kLineMissesMesh : kLineWithoutLength;  // 1e-9: a nanometre
    return 1;
  }
  elements.resize(static_cast<std::size_t>(count));
  elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
  std::vector<Point> pts;
  Point p;
  const bool start_outside = !in_mesh(x.front(), y.front());
  const bool end_outside = !in_mesh(x.back(), y.back());
  if (start_outside) {
    const std::vector<std::int32_t> fan = elements_beside_vertex(elements.front(), x, y, false);
    elements.insert(elements.begin(), fan.rbegin(), fan.rend());
  }
  if (end_outside) {
    const std::vector<std::int32_t> fan = elements_beside_vertex(elements.back(), x, y, true);
    elements.insert(elements.end(), fan.begin(), fan.end());
  }
  for (std::size_t k = 0; k + 1 < elements.size(); ++k) {
    if (common_edge_midpoint(elements[k], elements[k + 1], p)) continue;
    const std::vector<std::int32_t> fan =
        elements_round_passage(elements[k], elements[k + 1], x, y);
    elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(k) + 1, fan.begin(), fan.end());
    k += fan.size();
  }
  if (!end_point(elements.front(), start_outside, closed, elements.back(), p)) {
    message = kBoundaryNodesNotFound;
    return 1;
  }
  pts.push_back(p);
  std::vector<int> segment_element;
  for (std::size_t k = 0; k + 1 < elements.size(); ++k) {
    if (!common_edge_midpoint(elements[k], elements[k + 1], p)) continue;
    pts.push_back(p);
    segment_element.push_back(elements[k]);
  }
  if (!end_point(elements.back(), end_outside, closed, elements.front(), p)) {
    message = kBoundaryNodesNotFound;
    return 1;
  }
  pts.push_back(p);
  segment_element.push_back(elements.back());
  double q_sum = 0.0;
  for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
    const int e = segment_element[k];
    model::draw_ele_fill(model::kByKey, e, kEvaluationColour, 0);
    // The path the sum follows: the element's entry and exit points and the line between.
    model::draw_symbol(pts[k].x, pts[k].y, kCrossingColour, kCrossingSymbol);
    model::draw_symbol(pts[k + 1].x, pts[k + 1].y, kCrossingColour, kCrossingSymbol);
    model::draw_line_dxf(pts[k].x, pts[k].y, pts[k + 1].x, pts[k + 1].y, kCrossingColour);
    std::array<float, 2> q{};
    if (const int s = calc_heat_flow_dens(e, q, message); s != 0) return s;
    q_sum += static_cast<double>(q[0]) * (pts[k + 1].y - pts[k].y) -
             static_cast<double>(q[1]) * (pts[k + 1].x - pts[k].x);
  }
  grf::g_flush();
  flow = static_cast<float>(q_sum);
  return 0;
}

int lua_get_heat_flow_line(float x1, float y1, float x2, float y2, float& flow,
                           std::string& message) {
  return calc_heat_flow_polyline({x1, x2}, {y1, y2}, false, flow, message);
}

int ele_nodal_heat(int key, std::vector<std::int32_t>& nodes, std::vector<double>& heat,
                   bool& singular) {
  nodes.clear();
  heat.clear();
  singular = false;
  const model::ModelDb& d = model::db();
  const model::EleTable& et = d.ele_table;
  if (!et.in_range(key) || !et.in_use(key)) return 0;
  const int type = et.type[static_cast<std::size_t>(key)];
  if (!(model::calc_ele_area(type, key) > 0.0f)) return 0;
  NodalValues v;
  read_nodes(key, v);
  CoordSystemScope coord_scope;
  EleSystem s;
  // The positive corner area above leaves a fold of a curved side, which has no nodal heat.
  if (!ele_matrix_linear(type, v.n, v.x, v.y, 1.0f, 0.0f, 0.0f,
                         et.loss_density[static_cast<std::size_t>(key)], false, kCoordCartesian,
                         s)
           .ok())
    return 0;
  mirror_lower(s);
  const double lambda = element_conductivity(key);
  EleNode local[kEleDim] = {};
  const model::NodTable& nt = d.nod_table;
  for (int i = 0; i < v.n; ++i) {
    local[i].vp = v.t[i];
    local[i].constr = nt.bc[static_cast<std::size_t>(v.keys[i])];
  }
  // The nodal heat b - lambda f K T: the free temperatures against the matrix, the given ones
  // moved to the loads by the same rule as the assembly.
  bool active[kEleDim];
  std::fill_n(active, kEleDim, true);
  EleSystem full = s;
  apply_fixed_potentials(s, {local, kEleDim}, lambda, active);
  singular = zero_active_diagonal(s, active);
  for (int i = 0; i < v.n; ++i) {
    double h = full.q[static_cast<std::size_t>(i)];
    for (int j = 0; j < v.n; ++j) h -= lambda * full.s[ele_idx(i, j)] * v.t[j];
    nodes.push_back(v.keys[i]);
    heat.push_back(h);
  }
  return v.n;
}

int calc_heat_flow_nodechain(float x1, float y1, float x2, float y2, float& flow,
                             std::string& message) {
  message.clear();
  flow = 0.0f;
  // Where nothing is summed a flow of 0 would read as a measured one: refused with the reason.
  const auto refused = [&message](const char* reason) {
    message = reason;
    return 1;
  };
  // Each point picks the nearest chain node only when it lies on a node chain (within the
  // distance the chains are stored to): a point far off every chain names no path.
  int n1 = 0, n2 = 0;
  for (auto [x, y, node] : {std::tuple{x1, y1, &n1}, std::tuple{x2, y2, &n2}}) {
    const int found = model::find_ndchn_node_on_chain(x, y, *node);
    if (found == model::kOnChainFar) return refused(kChainPointOffChains);
    if (found != model::kOnChainFound) return refused(kNoNodeChain);
  }
  std::vector<std::int32_t> chain;
  model::ndchn_nodes_ordered(n1, n2, chain);
  // A dead end repeats its node: drop repeated neighbours.
  chain.erase(std::unique(chain.begin(), chain.end()), chain.end());
  const int h = static_cast<int>(chain.size());
  if (h < 2) return refused(kChainPathWithoutLength);
  if (chain.back() != n2) return refused(kNoChainPath);
  // Per edge: the elements on it and the centre of its first element.
  struct Edge {
    std::vector<std::int32_t> elements;
    Point centre;
    double length = 0.0;
  };
  std::vector<Edge> edges(static_cast<std::size_t>(h - 1));
  for (int m = 0; m + 1 < h; ++m) {
    Edge& ed = edges[static_cast<std::size_t>(m)];
    model::get_edge_ele(chain[static_cast<std::size_t>(m)], chain[static_cast<std::size_t>(m + 1)],
                        ed.elements);
    if (!ed.elements.empty()) {
      int type = 0;
      model::get_ele_centre(ed.elements.front(), type, ed.centre.x, ed.centre.y);
    }
    const Point a = node_point(chain[static_cast<std::size_t>(m)]);
    const Point b = node_point(chain[static_cast<std::size_t>(m + 1)]);
    ed.length = std::hypot(b.x - a.x, b.y - a.y);
  }
  if (std::all_of(edges.begin(), edges.end(), [](const Edge& e) { return e.elements.empty(); }))
    return refused(kChainMissesMesh);
  double result = 0.0, qx = 0.0, qy = 0.0, w = 1.0;
  for (int m = 0; m + 1 < h; ++m) {
    const Edge& ed = edges[static_cast<std::size_t>(m)];
    const int a = chain[static_cast<std::size_t>(m)], b = chain[static_cast<std::size_t>(m + 1)];
    const Point pa = node_point(a), pb = node_point(b);
    // An edge outside the mesh: no material there carries heat, and it adds nothing.
    if (ed.elements.empty()) continue;
    if (ed.elements.size() == 2) {
      const auto q1 = density_or_zero(ed.elements[0]), q2 = density_or_zero(ed.elements[1]);
      qx = 0.5 * (q1[0] + q2[0]);
      qy = 0.5 * (q1[1] + q2[1]);
      w = 1.0;
    } else if (ed.elements.size() == 1) {
      const int e = ed.elements.front();
      const auto own = density_or_zero(e);
      qx = own[0];
      qy = own[1];
      if (is_triangle(model::db().ele_table.type[static_cast<std::size_t>(e)])) {
        double sx = 0.0, sy = 0.0;
        int found = 0;
        for (int end : {a, b}) {
          std::vector<std::int32_t> around;
          model::get_nd_ele_scan(end, around);
          model::EleNodes own_nodes{};
          int ke = e;
          const int ne = model::read_ele_nd(model::kByKey, ke, own_nodes);
          for (std::int32_t o : around) {
            if (o == e) continue;
            model::EleNodes on{};
            int ko = o;
            const int no = model::read_ele_nd(model::kByKey, ko, on);
            bool shares = false;
            for (int i = 0; i < no && !shares; ++i) {
              const int nd = on[static_cast<std::size_t>(i)];
              if (nd == end) continue;
              for (int j = 0; j < ne; ++j)
                if (own_nodes[static_cast<std::size_t>(j)] == nd) shares = true;
            }
            if (!shares) continue;
            const auto qn = density_or_zero(o);
            sx += qn[0];
            sy += qn[1];
            ++found;
            break;
          }
        }
        if (found > 0) {
          qx = 0.5 * (qx + sx / found);
          qy = 0.5 * (qy + sy / found);
        }
      }
      // The path's first and last edge in the mesh (beside an edge outside it as well) take
      // their own flow.
      const bool path_end = m == 0 || m == h - 2 ||
                            edges[static_cast<std::size_t>(m - 1)].elements.empty() ||
                            edges[static_cast<std::size_t>(m + 1)].elements.empty();
      if (path_end) {
        w = 1.0;
      } else {
        const Edge& prev = edges[static_cast<std::size_t>(m - 1)];
        const Edge& next = edges[static_cast<std::size_t>(m + 1)];
        const double den = ed.length + 0.5 * prev.length + 0.5 * next.length;
        const double num = std::hypot(next.centre.x - ed.centre.x, next.centre.y - ed.centre.y) +
                           std::hypot(ed.centre.x - prev.centre.x, ed.centre.y - prev.centre.y);
        w = den > 0.0 ? num / den : 1.0;
      }
    }
    const double c = (pb.y - pa.y) * qx - (pb.x - pa.x) * qy;
    result += w * c;
  }
  flow = static_cast<float>(result);
  return 0;
}

}  // namespace quelm::calc
