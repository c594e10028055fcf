#include "model/airgap/airgap_ray_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/chains/ndchn_state.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/point_search.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {

namespace {

// The pick window factor of the searches here: 10 % of the view's diagonal.
constexpr float kRayPickFactor = 1.0f;
// Angles closer than this lie on one ray.
constexpr float kRayAngleTol = 0.001f;
// Squared distance below which a saved corner counts as lying on its node.
constexpr float kOnNodeDist2 = 1e-10f;

float radius_of(float x, float y) {
  float r = 0.0f, phi = 0.0f;
  cart_to_pol(x, y, r, phi);
  return r;
}

// The nodes of every element that holds the node nearest to (x, y), in element-table order and
// node-list order; (x, y) is moved onto that node. Empty when no node is in reach.
std::vector<std::int32_t> nodes_around(float& x, float& y) {
  std::vector<std::int32_t> out;
  int node = 0, status = 1;
  find_nod_near(x, y, kRayPickFactor, node, status);
  if (status != 0 || node <= 0) return out;
  std::vector<std::int32_t> elements;
  get_nd_ele_all(node, elements);
  for (std::int32_t e : elements) {
    int key = e;
    EleNodes nodes{};
    const int n = read_ele_nd(kByKey, key, nodes);
    out.insert(out.end(), nodes.begin(), nodes.begin() + n);
  }
  return out;
}

// Walks one corner along its ray; returns false (corner unchanged) when it failed.
bool walk_corner(int direction, float& x, float& y) {
  const float r_start = radius_of(x, y);
  float px = x, py = y, last_x = x, last_y = y;
  int calls = 0;
  while (calls < kRayWalkCalls) {
    float nx = 0.0f, ny = 0.0f;
    int status = kRayNoNode;
    next_node_on_ray(direction, px, py, nx, ny, status);
    ++calls;
    if (status != kRayNodeFound) break;
    last_x = px = nx;
    last_y = py = ny;
  }
  if (calls >= kRayWalkCalls) return false;
  const float r_end = radius_of(last_x, last_y);
  if (direction < 0 ? !(r_end < r_start) : !(r_end > r_start)) return false;
  x = last_x;
  y = last_y;
  return true;
}

// Whether an element at the node nearest to the saved corner (x, y) reaches into the band.
bool band_reached_at(float& x, float& y, float lo, float hi) {
  float px = x, py = y;
  const std::vector<std::int32_t> nodes = nodes_around(px, py);
  if ((px - x) * (px - x) + (py - y) * (py - y) < kOnNodeDist2) {
    x = px;
    y = py;
  }
  for (std::int32_t node : nodes) {
    float nx = 0.0f, ny = 0.0f;
    if (!node_xy(node, nx, ny)) continue;
    const float r = radius_of(nx, ny);
    if (r > lo && r < hi) return true;
  }
  return false;
}

}  // namespace

void next_node_on_ray(int direction, float& x, float& y, float& next_x, float& next_y,
                      int& status) {
  status = kRayNoNode;
  float r0 = 0.0f, phi0 = 0.0f;
  cart_to_pol(x, y, r0, phi0);
  for (std::int32_t node : nodes_around(x, y)) {
    float nx = 0.0f, ny = 0.0f, r = 0.0f, phi = 0.0f;
    if (!node_xy(node, nx, ny)) continue;
    cart_to_pol(nx, ny, r, phi);
    if (!(std::fabs(phi - phi0) < kRayAngleTol)) continue;
    bool qualifies = false;
    if (direction == 1) {
      qualifies = r > r0;
    } else if (direction == -1) {
      qualifies = r < r0;
    } else {
      status = kRayBadDirection;
    }
    if (qualifies) {
      next_x = nx;
      next_y = ny;
      status = kRayNodeFound;
    }
  }
}

void walk_airgap_corners(float& outer1_x, float& outer1_y, float& inner1_x, float& inner1_y,
                         float& outer2_x, float& outer2_y, float& inner2_x, float& inner2_y,
                         int& error) {
  const AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
  error = 0;
  const float r1 = radius_of(ag.px(0), ag.py(0));
  const float r3 = radius_of(ag.px(2), ag.py(2));
  const int outer = r3 <= r1 ? 0 : 2;
  const int inner = 2 - outer;
  outer1_x = ag.px(outer), outer1_y = ag.py(outer);
  outer2_x = ag.px(outer + 1), outer2_y = ag.py(outer + 1);
  inner1_x = ag.px(inner), inner1_y = ag.py(inner);
  inner2_x = ag.px(inner + 1), inner2_y = ag.py(inner + 1);
  if (!walk_corner(-1, outer1_x, outer1_y)) error = 1;
  if (!walk_corner(-1, outer2_x, outer2_y)) error = 1;
  if (!walk_corner(1, inner1_x, inner1_y)) error = 1;
  if (!walk_corner(1, inner2_x, inner2_y)) error = 1;
}

void airgap_band_meshed(int& flag) {
  AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
  flag = 0;
  const float r1 = radius_of(ag.px(0), ag.py(0));
  const float r3 = radius_of(ag.px(2), ag.py(2));
  const float c = 0.1f * std::fabs(r3 - r1);
  const float lo = std::min(r1, r3) + c, hi = std::max(r1, r3) - c;
  if (band_reached_at(ag.px(0), ag.py(0), lo, hi)) {
    flag = 1;
    return;
  }
  if (band_reached_at(ag.px(2), ag.py(2), lo, hi)) flag = 1;
}

}  // namespace quelm::model
