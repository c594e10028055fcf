#include "model/db/point_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "grf/grf_state.h"
#include "model/geometry/polygon_tests.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "grf/view_state.h"

namespace quelm::model {

namespace {
// Squared pick radius: (0.1 x tol x the diagonal of the model view)^2, single precision.
constexpr double kSameArcRadius = 1e-3;  // relative: the two ends of a chain on one circle

float pick_radius2(float tol) {
  const grf::Window& w = grf::grf_state().zoom_window;
  float dx = w[0] - w[1], dy = w[2] - w[3];
  return tol * tol * 0.01f * (dx * dx + dy * dy);
}

// The same with the diagonal of the box of the nodes in place of the view.
float model_pick_radius2(float tol) {
  const TreeBox b = node_extent();
  if (b.empty()) return 0.0f;
  const auto dx = static_cast<float>(b.x1 - b.x0), dy = static_cast<float>(b.y1 - b.y0);
  return tol * tol * 0.01f * (dx * dx + dy * dy);
}

// Nearest node within the radius, the first in key order among equally near ones; a node closer
// than 1e-5 (squared 1e-10) ends the search at once, the first such node in key order. The point
// is snapped. The node cursor is left as a walk through the nodes in key order leaves it: on the
// node of an exact hit, else on the last node.
void nearest_node(float& x, float& y, float r2, int& key, int& status) {
  key = 0;
  status = 1;
  if (get_numnd() <= 0) return;
  NodTable& t = db().nod_table;
  float best = r2;  // the squared distance to beat, as the walk narrows it
  int hit = 0;      // first exact hit in key order
  auto d2_of = [&](int node, float& nx, float& ny) {
    nx = t.x[static_cast<std::size_t>(node)];
    ny = t.y[static_cast<std::size_t>(node)];
    return (x - nx) * (x - nx) + (y - ny) * (y - ny);
  };
  visit_nodes_near(
      x, y,
      [&](int node) {
        float nx, ny;
        const float d2 = d2_of(node, nx, ny);
        if (!(d2 < r2)) return;
        if (d2 < 1e-10f) {
          if (hit == 0 || node < hit) hit = node;
          return;
        }
        if (d2 < best || (d2 == best && key != 0 && node < key)) {
          best = d2;
          key = node;
        }
      },
      [&] {
        // Exact hits must all be seen (the first in key order wins); the rounding of the single
        // precision distances is covered by the margin.
        const double reach = std::max(static_cast<double>(best), 1e-10);
        return reach * 1.0001 + 1e-30;
      });
  if (hit != 0) {
    key = hit;
    status = 0;
    x = t.x[static_cast<std::size_t>(hit)];
    y = t.y[static_cast<std::size_t>(hit)];
    t.cursor = hit;
    return;
  }
  for (int k = t.hwm; k >= 1; --k) {
    if (t.flag[static_cast<std::size_t>(k)] == 1) {
      t.cursor = k;
      break;
    }
  }
  if (key != 0) {
    status = 0;
    x = t.x[static_cast<std::size_t>(key)];
    y = t.y[static_cast<std::size_t>(key)];
  }
}

// Whether the element's outline contains the point or has it on its boundary; reads the node
// list as the element scans do (moving the element and node-list cursors).
bool outline_holds(int ele, double px, double py) {
  EleNodes nodes{};
  int k = ele;
  int n = std::min(read_ele_nd(kByKey, k, nodes),
                   ele_outline_nodes(db().ele_table.type[static_cast<std::size_t>(ele)]));
  std::array<double, kEleNodeReadMax> xs{}, ys{};
  for (int j = 0; j < n; ++j) {
    auto u = static_cast<std::size_t>(j);
    float nx, ny;
    node_xy(nodes[u], nx, ny);
    xs[u] = nx;
    ys[u] = ny;
  }
  auto un = static_cast<std::size_t>(std::max(n, 0));
  int r = model::pnt_in_poly_dbl(std::span<const double>(xs.data(), un),
                                 std::span<const double>(ys.data(), un), px, py);
  return r == 0 || r == 1;
}

// The first element in key order whose outline contains the point or has it on its boundary:
// among the elements of a superelement with positive link, or (orphans) among those of none.
// The element and node-list cursors are left as a walk through the elements in key order,
// reading the node lists of the elements it tests, leaves them.
void element_at(float x, float y, bool orphans, int& key, int& status) {
  key = 0;
  status = 1;
  if (get_numel() <= 0) return;
  ModelDb& d = db();
  EleTable& t = d.ele_table;
  auto tested = [&](int ele) {
    const int se = t.sekey[static_cast<std::size_t>(ele)];
    return orphans ? se == 0 : se > 0;
  };
  const int pool_cursor = d.el_nd_pool.cursor;
  const double px = x, py = y;
  const int found =
      first_element_at(px, py, [&](int ele) { return tested(ele) && outline_holds(ele, px, py); });
  if (found != 0) {  // its node list was read last
    key = found;
    status = 0;
    return;
  }
  leave_walk_cursors(tested, pool_cursor);
}
}  // namespace

void find_ele_at_xy(float x, float y, int& key, int& status) {
  element_at(x, y, false, key, status);
}

void find_ele_on_model_xy(float x, float y, int& key, int& status) {
  element_at(x, y, false, key, status);
  if (status == 0) return;
  // The nearest node bounds the distance of the nearest outline: the elements within it are
  // the candidates.
  float nx = x, ny = y;
  int node = 0, node_status = 1;
  nearest_node(nx, ny, std::numeric_limits<float>::max(), node, node_status);
  if (node_status != 0) return;
  const double px = x, py = y;
  const double reach = std::hypot(static_cast<double>(nx) - px, static_cast<double>(ny) - py);
  std::vector<std::int32_t> near;
  elements_near(px, py, reach * (1.0 + 1e-9) + 1e-12, near);
  const EleTable& t = db().ele_table;
  double best = std::numeric_limits<double>::infinity(), side = 0.0;
  int chosen = 0;
  for (const std::int32_t ele : near) {
    if (!t.in_use(ele) || t.sekey[static_cast<std::size_t>(ele)] <= 0) continue;
    EleNodes nodes{};
    int k = ele;
    const int n = std::min(read_ele_nd(kByKey, k, nodes),
                           ele_outline_nodes(t.type[static_cast<std::size_t>(ele)]));
    for (int j = 0; j < n; ++j) {
      float ax, ay, bx, by;
      node_xy(std::abs(nodes[static_cast<std::size_t>(j)]), ax, ay);
      node_xy(std::abs(nodes[static_cast<std::size_t>((j + 1) % n)]), bx, by);
      const double dx = static_cast<double>(bx) - ax, dy = static_cast<double>(by) - ay;
      const double l2 = dx * dx + dy * dy;
      const double along = l2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0;
      const double s = std::clamp(along, 0.0, 1.0);
      const double h = std::hypot(ax + s * dx - px, ay + s * dy - py);
      if (h < best) {
        best = h;
        side = std::sqrt(l2);
        chosen = ele;
      }
    }
  }
  if (chosen != 0 && best <= kBorderBulge * side) {
    key = chosen;
    status = 0;
  }
}

void find_orphan_ele_at_xy(float x, float y, int& key, int& status) {
  element_at(x, y, true, key, status);
}

void find_se_at_xy(float x, float y, int& key, int& status) {
  int ele;
  find_ele_at_xy(x, y, ele, status);
  key = status == 0 ? db().ele_table.sekey[static_cast<std::size_t>(ele)] : 0;
}

void find_upkeys_at_xy(float x, float y, int& key, int& status) {
  int ele;
  key = 0;
  find_ele_at_xy(x, y, ele, status);
  if (status != 0) return;
  int se, sr, wb;
  get_upkeys_ele(kByKey, ele, se, sr, wb);
  key = sr;
  status = key == 0 ? 1 : 0;
}

void find_wb_at_xy(float x, float y, int& key, int& status) {
  int ele;
  key = 0;
  find_ele_at_xy(x, y, ele, status);
  if (status != 0) return;
  int se, sr, wb;
  get_upkeys_ele(kByKey, ele, se, sr, wb);
  key = wb;
  status = key == 0 ? 1 : 0;
}

void get_pick_tolerance(float& tolerance, float& width, float& height) {
  tolerance = std::clamp(grf::view().max_dist, 1e-4f, 0.014f);
  const grf::Window& w = grf::grf_state().zoom_window;
  width = 0.8f * (w[1] - w[0]);
  height = w[3] - w[2];
}

void find_nod_near(float& x, float& y, float tol, int& key, int& status) {
  nearest_node(x, y, pick_radius2(tol), key, status);
}

void find_nod_near_model(float& x, float& y, float tol, int& key, int& status) {
  nearest_node(x, y, model_pick_radius2(tol), key, status);
}

void find_nod_at_xy(float& x, float& y, float tol, int& key, int& status) {
  nearest_node(x, y, pick_radius2(tol), key, status);
  if (status != 0) return;
  const NodTable& t = db().nod_table;
  int partner = t.per_nd[static_cast<std::size_t>(key)];
  if (partner > 0 && t.in_use(partner)) {
    int code = std::abs(static_cast<int>(t.bc[static_cast<std::size_t>(partner)]));
    if (code == 8 || code == 9) {
      key = partner;
      status = 0;
    }
  }
}

int find_nod_near_list(float& x, float& y, std::span<const std::int32_t> keys, float tol) {
  int key = 0;
  if (keys.empty()) return 0;
  float r2 = pick_radius2(tol);
  for (std::int32_t node : keys) {
    float nx, ny;
    if (!node_xy(node, nx, ny)) continue;
    float d2 = (x - nx) * (x - nx) + (y - ny) * (y - ny);
    if (d2 < r2) {
      key = node;
      if (d2 < 1e-30f) {
        x = nx;
        y = ny;
        return key;
      }
      r2 = d2;
    }
  }
  return key;
}

void find_ndchn_of_nod(float& x, float& y, int& key, int& status) {
  status = 1;
  ModelDb& d = db();
  int nodes = get_numnd();
  if (get_numnc() == 0 || nodes <= 0) return;
  // Nodes that some chain uses as start, end or middle node.
  const NdchnTable& c = d.ndchn_table;
  std::vector<char> on_chain(static_cast<std::size_t>(d.nod_table.hwm) + 1, 0);
  auto mark = [&](int node) {
    node = std::abs(node);
    if (node >= 1 && node <= d.nod_table.hwm) on_chain[static_cast<std::size_t>(node)] = 1;
  };
  for (int k = 1; k <= c.hwm; ++k) {
    if (!c.in_use(k)) continue;
    auto u = static_cast<std::size_t>(k);
    mark(c.ncnod1[u]);
    mark(c.ncnod2[u]);
    mark(c.ncnodmid[u]);
  }
  float best = 1e20f, bx = x, by = y;
  for (int i = 0; i < nodes; ++i) {
    int node = 0, bc, per, sv;
    float nx, ny, vr, vi;
    read_nod(i == 0 ? kFirstRecord : kNextRecord, node, 0, bc, per, sv, nx, ny, vr, vi);
    if (!on_chain[static_cast<std::size_t>(node)]) continue;
    float m = std::sqrt((y - ny) * (y - ny) + (x - nx) * (x - nx));
    if (m < best) {
      status = 0;
      key = node;
      best = m;
      bx = nx;
      by = ny;
      if (m < 1e-30f) {
        x = nx;
        y = ny;
      }
    }
  }
  if (status == 0) {
    x = bx;
    y = by;
  }
}

float ndchn_store_distance() {
  float pick = 0.0f, width = 0.0f, height = 0.0f;
  get_pick_tolerance(pick, width, height);
  return 0.25f * pick * std::min(width, height);
}

float ndchn_distance(float x, float y) {
  const ModelDb& d = db();
  const NdchnTable& c = d.ndchn_table;
  double best = 1e30;
  for (int k = 1; k <= c.hwm; ++k) {
    if (!c.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    node_xy(std::abs(c.ncnod1[u]), x1, y1);
    node_xy(std::abs(c.ncnod2[u]), x2, y2);
    // The segment between the chain's ends.
    const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    const double l2 = dx * dx + dy * dy;
    const double t =
        l2 > 0.0 ? std::clamp(((x - static_cast<double>(x1)) * dx + (y - static_cast<double>(y1)) * dy) / l2, 0.0, 1.0)
                 : 0.0;
    double dist = std::hypot(x - (x1 + t * dx), y - (y1 + t * dy));
    // Ends at one radius: the chain may be a piece of an arc about the origin, and a point on
    // the arc lies off its chord by up to the sagitta. Within the arc's angles (the shorter
    // way) its radial distance counts as well.
    const double r1 = std::hypot(x1, y1), r2 = std::hypot(x2, y2);
    if (r1 > 0.0 && std::fabs(r1 - r2) <= kSameArcRadius * r1) {
      const double a1 = std::atan2(y1, x1), a2 = std::atan2(y2, x2);
      const double span = std::remainder(a2 - a1, 2.0 * kPiD);
      const double at = std::remainder(std::atan2(y, x) - a1, 2.0 * kPiD);
      const bool inside = span >= 0.0 ? at >= 0.0 && at <= span : at <= 0.0 && at >= span;
      if (inside) dist = std::min(dist, std::fabs(std::hypot(x, y) - 0.5 * (r1 + r2)));
    }
    best = std::min(best, dist);
  }
  return static_cast<float>(best);
}

int find_ndchn_node_on_chain(float& x, float& y, int& key) {
  key = 0;
  if (get_numnc() == 0) return kOnChainNone;
  if (ndchn_distance(x, y) > ndchn_store_distance()) return kOnChainFar;
  int status = 1;
  find_ndchn_of_nod(x, y, key, status);
  return status == 0 ? kOnChainFound : kOnChainNone;
}

void find_ndchn_near(float x, float y, int& key, int& status) {
  key = 0;
  status = 0;
  int chains = get_numnc();
  if (chains == 0) {
    status = 1;
    return;
  }
  const float tol = grf::view().draw_param.arc_tolerance;
  const double px = x, py = y;
  double best = 1e20;
  for (int i = 0; i < chains; ++i) {
    int chain = 0, s, e, mid;
    read_ndchn_sign(i == 0 ? kFirstRecord : kNextRecord, chain, s, e, mid);
    float x1f, y1f, x2f, y2f;
    node_xy(std::abs(s), x1f, y1f);
    node_xy(std::abs(e), x2f, y2f);
    const double x1 = x1f, y1 = y1f, x2 = x2f, y2 = y2f;
    // Only chains whose chord, as diameter, has the point in its disc.
    double mx = 0.5 * (x1 + x2), my = 0.5 * (y1 + y2);
    double chord2 = (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
    if ((px - mx) * (px - mx) + (py - my) * (py - my) > chord2 / 4.0) continue;

    bool arc = false;
    float r1 = 0, r2 = 0, phi1 = 0, phi2 = 0;
    if (s < 0 || e < 0) {
      cart_to_pol(x1f, y1f, r1, phi1);
      cart_to_pol(x2f, y2f, r2, phi2);
      arc = (r1 + r2) * tol > std::fabs(r1 - r2);
    }
    double fx, fy;
    if (arc) {
      // Projection in the plane of radius and arc length.
      float rp, pp;
      cart_to_pol(x, y, rp, pp);
      double a = r1 < 1e-20f ? phi2 : phi1;
      double b = r2 < 1e-20f ? a : static_cast<double>(phi2);
      if (std::fabs(a - b) > kPiD) {
        if (a > b)
          a -= 2.0 * kPiD;
        else
          b -= 2.0 * kPiD;
      }
      double lo = std::min({a, b, static_cast<double>(pp)});
      double p = pp - lo;
      a -= lo;
      b -= lo;
      if (a > 2.0 * kPiD) a -= 2.0 * kPiD;
      if (b > 2.0 * kPiD) b -= 2.0 * kPiD;
      if (p > 2.0 * kPiD) p -= 2.0 * kPiD;
      double rm = 0.333 * (static_cast<double>(r1) + r2 + rp);
      double ux = static_cast<double>(r2) - r1, uy = (b - a) * rm;
      double l2 = ux * ux + uy * uy;
      if (l2 < 1e-20) continue;
      double t = ((rp - static_cast<double>(r1)) * ux + (p * rm - a * rm) * uy) / l2;
      double f = r1 + t * ux;
      double sarc = a * rm + t * uy;
      pol_to_cart_dbl(f, lo + sarc / rm, fx, fy);
    } else {
      if (chord2 < 1e-20) continue;
      double t = ((px - x1) * (x2 - x1) + (py - y1) * (y2 - y1)) / chord2;
      fx = x1 + t * (x2 - x1);
      fy = y1 + t * (y2 - y1);
    }
    double d2 = (px - fx) * (px - fx) + (py - fy) * (py - fy);
    if (d2 < best) {
      key = chain;
      best = d2;
    }
  }
  status = key != 0 ? 0 : 1;
}

}  // namespace quelm::model
