#include "model/regions/se_label_points.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "model/geometry/polygon_tests.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/mesh/element_geometry.h"

namespace quelm::model {

namespace {

constexpr float kSamePoint = 1e-6f;  // relative distance below which P and C coincide
constexpr float kMinEdge2 = 1e-6f;   // squared length of the shortest edge looked at
constexpr float kFootReach = 1.2f;   // the foot may lie this many edge lengths from the ends
constexpr float kNoClearance = 1e30f;

// Mean x, y and radius of the nodes of one element.
struct NodeMean {
  float x = 0.0f, y = 0.0f, r = 0.0f;
};

NodeMean element_node_mean(int ele) {
  NodeMean m;
  EleNodes nodes{};
  int key = ele;
  int n = read_ele_nd(kByKey, key, nodes);
  if (n <= 0) return m;
  for (int i = 0; i < n; ++i) {
    float x, y, r, phi;
    node_xy(nodes[static_cast<std::size_t>(i)], x, y);
    cart_to_pol(x, y, r, phi);
    m.x += x;
    m.y += y;
    m.r += r;
  }
  m.x /= static_cast<float>(n);
  m.y /= static_cast<float>(n);
  m.r /= static_cast<float>(n);
  return m;
}

// Smallest squared distance from the point to the foot of its perpendicular on an outline
// edge, over the edges long enough and whose foot lies near the edge.
float clearance(const std::vector<float>& xs, const std::vector<float>& ys, float px, float py) {
  float best = kNoClearance;
  std::size_t n = xs.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t j = (i + 1) % n;
    std::array<float, 2> a{xs[i], ys[i]}, b{xs[j], ys[j]}, p{px, py}, f{};
    float len2 = (b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]);
    if (len2 <= kMinEdge2) continue;
    float d2 = 0.0f;
    dist_pnt_line(a, b, p, d2, f);
    float fa2 = (f[0] - a[0]) * (f[0] - a[0]) + (f[1] - a[1]) * (f[1] - a[1]);
    float fb2 = (f[0] - b[0]) * (f[0] - b[0]) + (f[1] - b[1]) * (f[1] - b[1]);
    float reach2 = kFootReach * kFootReach * len2;
    if (fa2 > reach2 || fb2 > reach2) continue;
    if (d2 < best) best = d2;
  }
  return best;
}

}  // namespace

void get_se_center(int key, float& x, float& y) {
  std::vector<std::int32_t> elements;
  int se = key;
  if (get_se_ele(kByKey, se, elements) <= 0) return;

  // Area-weighted centroid C and mean radius R.
  float sum_a = 0.0f, sx = 0.0f, sy = 0.0f, sr = 0.0f;
  for (std::int32_t ele : elements) {
    int type = 0;
    float cx, cy;
    get_ele_centre(ele, type, cx, cy);
    float a = calc_ele_area(type, ele);
    NodeMean m = element_node_mean(ele);
    sum_a += a;
    sx += a * m.x;
    sy += a * m.y;
    sr += a * m.r;
  }
  if (sum_a == 0.0f) return;
  float cx = sx / sum_a, cy = sy / sum_a, rr = sr / sum_a;

  // P: the point at radius R on the ray through C.
  float rc, phic, px, py;
  cart_to_pol(cx, cy, rc, phic);
  pol_to_cart(rr, phic, px, py);
  float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
  if (rr > 0.0f) d /= rr;
  if (d <= kSamePoint) {
    x = cx;
    y = cy;
    return;
  }

  std::vector<std::int32_t> corners;
  read_spel_nd(key, corners);
  std::vector<float> xs, ys;
  for (std::int32_t n : corners) {
    float nx, ny;
    node_xy(n, nx, ny);
    xs.push_back(nx);
    ys.push_back(ny);
  }
  constexpr int kOutside = 2;
  bool p_out = model::pnt_in_poly(xs, ys, px, py) == kOutside;
  bool c_out = model::pnt_in_poly(xs, ys, cx, cy) == kOutside;
  if (p_out) {
    x = cx;
    y = cy;
  } else if (c_out) {
    x = px;
    y = py;
  } else if (clearance(xs, ys, cx, cy) < clearance(xs, ys, px, py)) {
    x = px;
    y = py;
  } else {
    x = cx;
    y = cy;
  }
}

void get_se_mean_point(int key, float& x, float& y) {
  std::vector<std::int32_t> elements;
  int se = key;
  int n = get_se_ele(kByKey, se, elements);
  if (n <= 0) return;
  float sx = 0.0f, sy = 0.0f, sr = 0.0f;
  for (std::int32_t ele : elements) {
    NodeMean m = element_node_mean(ele);
    sx += m.x;
    sy += m.y;
    sr += m.r;
  }
  float fn = static_cast<float>(n);
  x = sx / fn;
  y = sy / fn;
  if (control().coord_system == kCoordPolar) {
    float r, phi;
    cart_to_pol(x, y, r, phi);
    pol_to_cart(sr / fn, phi, x, y);
  }
}

void sum_se_areas(int sr, float& x, float& y) {
  x = 0.0f;
  y = 0.0f;
  std::vector<std::int32_t> superelements;
  int key = sr;
  get_sr_se(kByKey, key, superelements);
  for (std::int32_t se : superelements) {
    float px = 0.0f, py = 0.0f;
    get_se_center(se, px, py);
    x += px;
    y += py;
  }
}

}  // namespace quelm::model
