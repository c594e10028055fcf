#include "model/mesh/element_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "grf/grf_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/field_routines.h"
#include "model/db/db_nodes.h"
#include "model/draw/model_drawing.h"
#include "model/draw/draw_primitives.h"

namespace quelm::model {

namespace {
// The least height of an element over its longest edge, relative to that edge.
constexpr double kLeastRelativeHeight = 1e-6;

// List positions (1-based) of the corners whose triangles make up the area of a type.
struct AreaRule {
  int triangles;
  std::array<std::array<int, 3>, 2> corners;
};

AreaRule area_rule(int type) {
  switch (type) {
    case 2:
      return {2, {{{1, 2, 3}, {1, 3, 4}}}};
    case 3:
      return {1, {{{1, 3, 5}, {0, 0, 0}}}};
    case 4:
      return {2, {{{1, 3, 5}, {1, 5, 7}}}};
    // Type 5 has its corners first (the edge functions follow), like type 1.
    default:
      return {1, {{{1, 2, 3}, {0, 0, 0}}}};
  }
}

struct NodeCoords {
  int n = 0;
  EleCoords x{}, y{};
};

NodeCoords element_coords(int key, EleNodes* nodes_out = nullptr) {
  NodeCoords c;
  EleNodes nodes{};
  int k = key;
  c.n = read_ele_nd(kByKey, k, nodes);
  for (int i = 0; i < c.n; ++i) {
    auto u = static_cast<std::size_t>(i);
    node_xy(nodes[u], c.x[u], c.y[u]);
  }
  if (nodes_out) *nodes_out = nodes;
  return c;
}

double doubled_area(int type, const NodeCoords& c) {
  AreaRule rule = area_rule(type);
  auto at = [&](int pos, const EleCoords& v) -> double {
    return pos >= 1 && pos <= c.n ? static_cast<double>(v[static_cast<std::size_t>(pos - 1)]) : 0.0;
  };
  double sum = 0.0;
  for (int t = 0; t < rule.triangles; ++t) {
    const auto& [i, j, k] = rule.corners[static_cast<std::size_t>(t)];
    double xi = at(i, c.x), yi = at(i, c.y), xj = at(j, c.x), yj = at(j, c.y);
    double xk = at(k, c.x), yk = at(k, c.y);
    sum += (xk - xj) * (yi - yj) - (yk - yj) * (xi - xj);
  }
  return sum;
}

int element_type(int key) {
  int k = key, type = 0, se;
  float r1, r2, m1, m2;
  read_ele(kByKey, k, type, se, r1, r2, m1, m2);
  return type;
}
}  // namespace

void get_ele_centre(int key, int& type, float& cx, float& cy) {
  type = element_type(key);
  NodeCoords c = element_coords(key);
  cx = 0.0f;
  cy = 0.0f;
  if (c.n == 0) return;
  for (int i = 0; i < c.n; ++i) {
    cx += c.x[static_cast<std::size_t>(i)];
    cy += c.y[static_cast<std::size_t>(i)];
  }
  cx /= static_cast<float>(c.n);
  cy /= static_cast<float>(c.n);
}

void ele_center(int element_key, float& cx, float& cy) {
  EleNodes nodes{};
  int key = element_key;
  int n = std::min(read_ele_nd(kByKey, key, nodes), kMaxEleNodes);
  cx = 0.0f;
  cy = 0.0f;
  if (n == 0) return;
  for (int i = 0; i < n; ++i) {
    float x, y;
    node_xy(nodes[static_cast<std::size_t>(i)], x, y);
    cx += x;
    cy += y;
  }
  cx /= static_cast<float>(n);
  cy /= static_cast<float>(n);
}

void get_ele_centre_pol(int key, int& type, float& r, float& phi) {
  float cx, cy;
  get_ele_centre(key, type, cx, cy);
  cart_to_pol(cx, cy, r, phi);
}

double ele_doubled_area(int type, int key) { return doubled_area(type, element_coords(key)); }

double mesh_area_total() {
  const EleTable& t = db().ele_table;
  double twice = 0.0;
  for (int k = 1; k <= t.hwm; ++k)
    if (t.in_use(k)) twice += ele_doubled_area(t.type[static_cast<std::size_t>(k)], k);
  return 0.5 * twice;
}

EleCorners ele_corners(int key) {
  const NodeCoords c = element_coords(key);
  const AreaRule rule = area_rule(element_type(key));
  EleCorners out;
  const auto take = [&](int pos) {
    const auto u = static_cast<std::size_t>(out.n++);
    const bool given = pos >= 1 && pos <= c.n;
    out.x[u] = given ? c.x[static_cast<std::size_t>(pos - 1)] : 0.0f;
    out.y[u] = given ? c.y[static_cast<std::size_t>(pos - 1)] : 0.0f;
  };
  if (c.n == 0) return out;
  for (int pos : rule.corners[0]) take(pos);
  // The second triangle of a quadrilateral shares its first two corners with the first one's
  // first and last.
  if (rule.triangles == 2) take(rule.corners[1][2]);
  return out;
}

bool corners_hold_point(const EleCorners& c, double x, double y, double margin) {
  if (c.n < 3) return false;
  const std::array<std::array<int, 3>, 2> triangles{{{0, 1, 2}, {0, 2, 3}}};
  const int count = c.n == 4 ? 2 : 1;
  const auto px = [&](int i) { return static_cast<double>(c.x[static_cast<std::size_t>(i)]); };
  const auto py = [&](int i) { return static_cast<double>(c.y[static_cast<std::size_t>(i)]); };
  double longest = 0.0;
  for (int t = 0; t < count; ++t)
    for (int a : triangles[static_cast<std::size_t>(t)])
      for (int b : triangles[static_cast<std::size_t>(t)])
        longest = std::max(longest, std::hypot(px(a) - px(b), py(a) - py(b)));
  const double least = margin * longest;
  for (int t = 0; t < count; ++t) {
    const auto& corners = triangles[static_cast<std::size_t>(t)];
    bool inside = true;
    for (std::size_t s = 0; s < 3 && inside; ++s) {
      const int i = corners[s], j = corners[(s + 1) % 3];
      const double ex = px(j) - px(i), ey = py(j) - py(i);
      const double len = std::hypot(ex, ey);
      // The distance of the point to the left of the side (the inside of a counter-clockwise
      // triangle).
      const double left = len > 0.0 ? (ex * (y - py(i)) - ey * (x - px(i))) / len : -1.0;
      inside = left > least;
    }
    if (inside) return true;
  }
  return false;
}

bool ele_holds_point(int key, double x, double y, double margin) {
  return corners_hold_point(ele_corners(key), x, y, margin);
}

float calc_ele_area(int type, int key) {
  return static_cast<float>(ele_doubled_area(type, key)) * 0.5f;
}

float calc_ele_area_sum(std::span<const std::int32_t> keys, int draw) {
  const FieldRoutines& field = field_routines();
  float total = 0.0f;
  for (std::int32_t key : keys) {
    float integral, area;
    field.ele_int_vp(key, element_type(key), integral, area);
    total += area;
    if (draw != 0) model::draw_ele_fill_se(model::kByKey, key);
  }
  if (draw != 0) grf::g_flush();
  return total;
}

int get_ele_radial_dir(int key, int mode, float& vx, float& vy) {
  int type;
  float r, phi;
  get_ele_centre_pol(key, type, r, phi);
  float c = std::cos(phi), s = std::sin(phi);
  float x = vx, y = vy;
  if (mode == 2) {
    vx = x * c - y * s;
    vy = y * c + x * s;
  } else {
    vx = x * c + y * s;
    vy = y * c - x * s;
  }
  return type;
}

namespace {
// The shape test with the coordinates at hand: elements with a node at the origin pass.
bool shape_ok(int type, const NodeCoords& c) {
  for (int i = 0; i < c.n && i < 9; ++i) {
    auto u = static_cast<std::size_t>(i);
    if (c.x[u] == 0.0f && c.y[u] == 0.0f) return true;
  }
  return doubled_area(type, c) > 0.0;
}
}  // namespace

bool ele_shape_ok(int key, int type) { return shape_ok(type, element_coords(key)); }

bool ele_area_sound(int key, int type) {
  EleNodes nodes{};
  const NodeCoords c = element_coords(key, &nodes);
  const AreaRule rule = area_rule(type);
  // The corners of the rule, each once.
  std::array<int, 4> corners{};
  int n = 0;
  for (int t = 0; t < rule.triangles; ++t) {
    for (int pos : rule.corners[static_cast<std::size_t>(t)]) {
      bool known = false;
      for (int i = 0; i < n; ++i) known = known || corners[static_cast<std::size_t>(i)] == pos;
      if (!known && n < 4) corners[static_cast<std::size_t>(n++)] = pos;
    }
  }
  for (int i = 0; i < n; ++i) {
    if (corners[static_cast<std::size_t>(i)] > c.n) return false;
  }
  double longest = 0.0;
  for (int i = 0; i < n; ++i) {
    const auto ua = static_cast<std::size_t>(corners[static_cast<std::size_t>(i)] - 1);
    for (int j = i + 1; j < n; ++j) {
      const auto ub = static_cast<std::size_t>(corners[static_cast<std::size_t>(j)] - 1);
      // A corner twice is no area, except the node at the origin where the rows of a
      // structured mesh meet (a quadrilateral closed there to a triangle).
      if (nodes[ua] == nodes[ub] && (c.x[ua] != 0.0f || c.y[ua] != 0.0f)) return false;
      const double dx = static_cast<double>(c.x[ua]) - c.x[ub];
      const double dy = static_cast<double>(c.y[ua]) - c.y[ub];
      longest = std::max(longest, dx * dx + dy * dy);
    }
  }
  // Twice the area of a triangle is its longest edge times the height to it: a height of a
  // millionth of the longest corner distance is no area.
  return longest > 0.0 && doubled_area(type, c) > kLeastRelativeHeight * longest;
}

int check_ele_shape(int key, int type) {
  EleNodes nodes{};
  NodeCoords c = element_coords(key, &nodes);
  if (!shape_ok(type, c)) {
    static constexpr std::array<int, 3> kColours{1, 2, 4};
    for (int i = 0; i < 3 && i < c.n; ++i) {
      auto u = static_cast<std::size_t>(i);
      model::draw_symbol(c.x[u], c.y[u], kColours[u], 3);
    }
  }
  return 1;
}

}  // namespace quelm::model
