#include "model/regions/inf_layer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/messages.h"
#include "base/control_state.h"
#include "model/db/mesh_index.h"
#include "model/db/db_snapshots.h"
#include "model/regions/boundary_conditions.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/mesh/element_order.h"
#include "model/mesh/mesh_delete.h"
#include "model/mesh/mesh_front.h"
#include "model/mesh/mesh_improvement.h"
#include "model/mesh/mesh_settings.h"
#include "model/db/model_db.h"
#include "model/chains/ndchn_loops.h"
#include "model/geometry/plane_geometry.h"
#include "model/db/point_search.h"
#include "model/regions/se_cycles.h"
#include "model/mesh/tri_pairing.h"
#include "model/draw/model_drawing.h"
#include "grf/view_state.h"
#include "model/draw/winding_drawing.h"
#include "base/numbers.h"
#include "model/draw/picture_management.h"

namespace quelm::model {

namespace {
// Writes the superelement link of every element of the layer.
void set_layer_links(int se, int link) {
  EleTable& t = db().ele_table;
  for (std::int32_t e : se_element_keys(se))
    t.sekey[static_cast<std::size_t>(e)] = static_cast<std::int16_t>(link);
}

void fix_node(int node) {
  if (db().nod_table.in_use(node)) db().nod_table.bc[static_cast<std::size_t>(node)] = 1;
}

// The layer could not be built: what was made of it goes, the model comes back from the undo
// copy, and the user is told.
void give_up(int se) {
  del_se_mesh(se);
  model::db_snapshots().rest_tmp();
  write_mess("Number of elements exceeds limit");
}
}  // namespace

int trace_outer_contour(float fx, float fy, int start_node, std::vector<std::int32_t>& chains,
                        BoundaryRing& ring) {
  chains.clear();
  ring = BoundaryRing{};
  if (get_numnc() == 0) return 1;
  int n0 = start_node;
  if (n0 == 0) {
    float x = fx, y = fy;
    int status;
    find_nod_near(x, y, 1e10f, n0, status);
    if (status != 0) return 1;
  }
  float x0, y0;
  if (!node_xy(n0, x0, y0)) return 1;

  // First chain: the one at N0 whose other end lies nearest to the direction of the far point.
  const NdchnTable& t = db().ndchn_table;
  int first = 0;
  float best = 1e20f;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const int s = std::abs(t.ncnod1[u]), e = std::abs(t.ncnod2[u]);
    if (s != n0 && e != n0) continue;
    float ox, oy;
    node_xy(s == n0 ? e : s, ox, oy);
    float a = angle_two_vectors(fx, fy, x0, y0, ox, oy);
    if (a > kPi) a = kTwoPi - a;
    if (a < best) {
      best = a;
      first = k;
    }
  }
  if (first == 0) return 1;

  // A point just outside the model beyond N0 stays on the right of the walk.
  const float px = x0 + 0.1f * (fx - x0), py = y0 + 0.1f * (fy - y0);
  const auto u = static_cast<std::size_t>(first);
  const int s = std::abs(t.ncnod1[u]), e = std::abs(t.ncnod2[u]);
  float xs, ys, xe, ye;
  node_xy(s, xs, ys);
  node_xy(e, xe, ye);
  const double c = (static_cast<double>(xs) - px) * (static_cast<double>(ye) - py) -
                   (static_cast<double>(ys) - py) * (static_cast<double>(xe) - px);
  if (c == 0.0) return 1;
  const int orient = c < 0.0 ? 1 : -1;
  const int a = orient == 1 ? s : e, b = orient == 1 ? e : s;
  auto push = [&](int node) {
    float x, y;
    node_xy(node, x, y);
    ring.push(node, x, y);
  };
  push(a);
  push(b);
  chains.push_back(first * orient);
  int chain = first, prev = a, cur = b;
  const int bound = 2 * get_numnc() + 2;
  LoopStep step;
  bool closed = false;
  for (int steps = 0; steps <= bound; ++steps) {
    if (next_ndchn_in_loop(chain, prev, cur, step) != kLoopFound) break;
    if (step.next == first && step.dir == orient) {
      closed = true;
      break;
    }
    chains.push_back(step.next * step.dir);
    push(step.far);
    prev = cur;
    cur = step.far;
    chain = step.next;
  }
  if (!closed || ring.keys.back() != a) {
    chains.clear();
    ring = BoundaryRing{};
    return 1;
  }
  ring.keys.pop_back();
  ring.x.pop_back();
  ring.y.pop_back();

  // The walk went counter-clockwise around the model; the generator needs it clockwise.
  std::reverse(ring.keys.begin(), ring.keys.end());
  std::reverse(ring.x.begin(), ring.x.end());
  std::reverse(ring.y.begin(), ring.y.end());
  std::reverse(chains.begin(), chains.end());
  for (std::int32_t& k : chains) k = -k;
  return 0;
}

bool def_bcond_inf_layer() {
  ControlState& control = quelm::control();
  if (control.coord_system == kCoordRz) {
    write_mess("This type of boundary condition in r/z-co-system impossible ");
    return true;
  }
  int layer;
  if (find_inf_layer_se(layer)) return true;

  // The contour first: without one nothing is deleted and no superelement written.
  float fx, fy;
  point_beyond_model(1000.0, fx, fy);
  std::vector<std::int32_t> chains;
  BoundaryRing ring;
  if (trace_outer_contour(fx, fy, 0, chains, ring) != 0 || ring.size() == 0) return true;

  model::db_snapshots().save_tmp();
  del_all_bcond();
  write_mess_at(24, 1, 0, " All other boundary condition deleted ! ");
  const int se = new_se_from_chains(chains);

  bool with_mid = false;
  for (std::int32_t c : chains) {
    int key = std::abs(c), start, end, mid;
    read_ndchn(kByKey, key, start, end, mid);
    if (mid != 0) with_mid = true;
  }
  int first_type = 1;
  if (get_numel() > 0) {
    int ele = 0, type, sekey;
    float r1, r2, m1, m2;
    read_ele_sign(kFirstRecord, ele, type, sekey, r1, r2, m1, m2);
    if (ele > 0) first_type = type;
  }

  int last_key = 0;
  if (mesh_adv_front(se, ring, 0, last_key) != 0) {
    give_up(se);
    return false;
  }
  fix_node(last_key);
  if (first_type > 2 || with_mid) {
    std::vector<std::int32_t> list;
    int nchains = std::max(get_numnc(), 1);
    if (def_higher_order_ele(se, list, nchains) == 3) {
      give_up(se);
      return false;
    }
  }

  if (swap_ele_diagonals(se_element_keys(se), 1) > 0) return true;
  collect_smooth_nodes(se_element_keys(se), grf::view().graphics_on, 3);
  MeshSettings& settings = mesh_settings();
  if (settings.tri_pair_switch != 0) {
    // The pairing joins triangles of a positive superelement link and writes the pairs under
    // the key it is given: the layer is paired under its positive key and marked again after.
    set_layer_links(se, se);
    pair_triangles(se);
    set_layer_links(se, -se);
    settings.tri_pair_switch = 0;
  }
  collect_smooth_nodes(se_element_keys(se), grf::view().graphics_on, 7);

  model::redraw_pictures();
  for (std::int32_t e : se_element_keys(se)) model::draw_ele_outline(model::kByKey, e, 1);
  fix_node(last_key);
  return true;
}

}  // namespace quelm::model
