#include "model/airgap/band_closing_steps.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "base/control_state.h"
#include "model/chains/mesh_boundary_lists.h"
#include "model/chains/ndchn_store.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_scans.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_order.h"
#include "model/regions/se_classify.h"

namespace quelm::model::band {

namespace {
struct Xy {
  double x, y;
};
Xy xy_of(int node) {
  float x = 0.0f, y = 0.0f;
  node_xy(node, x, y);
  return {x, y};
}
}  // namespace

Polar polar_of(int node) {
  const Xy p = xy_of(node);
  return {std::hypot(p.x, p.y), std::atan2(p.y, p.x)};
}

double node_distance(int a, int b) {
  const Xy p = xy_of(a), q = xy_of(b);
  return std::hypot(q.x - p.x, q.y - p.y);
}

int list_stride() {
  get_mesh_order();
  get_ndchn_order();
  const ControlState& c = control();
  return c.ndchn_order_flag >= 2.0f || c.elem_order_flag >= 2 ? 2 : 1;
}

int corner_count(int count, int stride) { return count < 1 ? 0 : (count - 1) / stride + 1; }

int new_node(double x, double y) {
  int key = 0;
  nxt_nkey(key);
  writ_nod(key, 0, 0, 0, 0, static_cast<float>(x), static_cast<float>(y), 0.0f, 0.0f);
  return key;
}

int new_chain(int a, int b, bool arc) {
  const int start = arc ? -a : a, end = arc ? -b : b;
  const int mid = control().ndchn_order_flag > 1.0f ? ndchn_mid_node(start, end) : 0;
  int key = 0;
  nxt_nckey(key);
  writ_ndchn(key, start, end, mid);
  return key;
}

std::vector<std::int32_t> straight_line(int from, int to, int segments) {
  std::vector<std::int32_t> inner;
  const Xy s = xy_of(from), e = xy_of(to);
  int prev = from;
  for (int k = 2; k <= segments; ++k) {
    const double f = static_cast<double>(k - 1) / segments;
    const int node = new_node(s.x + f * (e.x - s.x), s.y + f * (e.y - s.y));
    new_chain(prev, node, false);
    inner.push_back(node);
    prev = node;
  }
  if (prev != to) new_chain(prev, to, false);
  return inner;
}

int node_code(int node) {
  NodFields f;
  int key = node;
  return read_nod_raw(2, key, f) ? f.bc : 0;
}

void set_node_code(int node, int code, int partner) {
  NodFields f;
  int key = node;
  if (!read_nod_raw(2, key, f)) return;
  f.bc = code;
  f.per_nd = partner;
  rewr_nod(node, f);
}

namespace {
void set_code_only(int node, int code) {
  NodFields f;
  int key = node;
  if (!read_nod_raw(2, key, f)) return;
  f.bc = code;
  rewr_nod(node, f);
}
}  // namespace

void link_periodic(int new_node, int counterpart, int anchor_code, int other_code) {
  if (anchor_code >= 3) {
    set_node_code(new_node, anchor_code, counterpart);
    set_node_code(counterpart, 0, new_node);
  } else if (other_code >= 3) {
    set_node_code(counterpart, other_code, new_node);
    set_node_code(new_node, 0, counterpart);
  } else {
    set_code_only(new_node, 0);
    set_code_only(counterpart, 0);
  }
}

int report_mesh_failure() {
  std::string message;
  return mesh_all_regions(message);
}

bool mesh_defined() { return control().ctrl_word_block.integer(kWordMeshComplete) != 0; }

int close_interior_cut(InteriorCuts& cuts, int segments, bool mean_radius, float& mesh_x,
                       float& mesh_y) {
  if (polar_of(cuts.first(1)).r > polar_of(cuts.second(1)).r) {
    std::swap(cuts.first(1), cuts.second(1));
  }
  const int inner = cuts.first(1), outer = cuts.second(1);
  const Polar pi = polar_of(inner), po = polar_of(outer);
  // The square root of the cut's length (in metres) bounds the distance to the inner boundary.
  const double threshold = std::sqrt(node_distance(inner, outer));
  const double r_near = mean_radius ? 0.5 * (pi.r + po.r)
                                    : 0.8 * std::max(pi.r, po.r) + 0.2 * std::min(pi.r, po.r);
  mesh_x = static_cast<float>(r_near * std::cos(po.phi));
  mesh_y = static_cast<float>(r_near * std::sin(po.phi));

  std::vector<std::int32_t> list;
  mesh_boundary_node_list(inner, list);
  // The outer end itself is passed over: a loop that runs across the band (a sector whose sides
  // still join rotor and stator) holds it, and a line of length 0 would be no line.
  int nearest = inner;
  double best = 1e20;
  for (const int node : list) {
    if (node == outer) continue;
    const double d = node_distance(node, outer);
    if (d < best) {
      best = d;
      nearest = node;
    }
  }
  if (node_distance(nearest, outer) < threshold) {
    const double rn = polar_of(nearest).r;
    const double rho = 0.8 * std::max(rn, po.r) + 0.2 * std::min(rn, po.r);
    // Just past the polar angle 0 (0.5 degree).
    mesh_x = static_cast<float>(rho * 0.9999619);
    mesh_y = static_cast<float>(rho * 0.008726535);
    straight_line(nearest, outer, std::max(segments, 1));
  }
  int status = -1;
  mesh_se_at_point(mesh_x, mesh_y, status);
  if (status == 0) return 5;
  status = report_mesh_failure();
  return mesh_defined() ? 5 : status;
}

}  // namespace quelm::model::band
