/*
 * Walks the chain and node tables by key and judges whether the outer edge and the node conditions
 * are fit for a solution. Two of the checks also edit the model: the chain check can delete chains
 * of no length and set conditions, and the node check deletes nodes outside the mesh. The node
 * check and the periodic check write the same `bcond_valid`, so the one called last decides its
 * value. The sector check only reads, and reports its findings as counts.
 */
#include "model/regions/boundary_chains.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_corners.h"
#include "model/chains/ndchn_loops.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_order.h"
#include "model/mesh/mesh_settings.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/superel_state.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/draw_primitives.h"

namespace quelm::model {

namespace {
// A node not in use counts as having no elements, so a chain that ends on it gets code -1 rather
// than an error.
int element_count(int node) {
  if (!db().nod_table.in_use(node)) return 0;
  std::vector<std::int32_t> elements;
  return read_nd_ele(kByKey, node, 20, elements);
}

void clear_given_values(int node) {
  NodTable& t = db().nod_table;
  const auto u = static_cast<std::size_t>(node);
  t.vp_re[u] = 0.0f;
  t.vp_im[u] = 0.0f;
}
}  // namespace

// Works in three passes over the parallel lists `keys` and `codes`: classify by element counts,
// refine the codes by conditions and length, then mark and perhaps repair the -1 chains. The
// second pass needs the first one's codes, and the third acts on the final ones.
void chk_boundary_chains(int& ok, int& count, std::vector<std::int32_t>& keys,
                         std::vector<std::int32_t>& codes, int fix) {
  ok = 0;
  keys.clear();
  codes.clear();
  count = get_numnc();
  if (count < 2) return;
  NodTable& nodes = db().nod_table;
  const NdchnTable& t = db().ndchn_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    // The end nodes are stored with a sign, so the absolute value is taken before it serves as an
    // index.
    const int s = std::abs(t.ncnod1[u]), e = std::abs(t.ncnod2[u]);
    const int ns = element_count(s), ne = element_count(e);
    keys.push_back(k);
    // Ends with 2 and 3 elements give 1, ends with 2 and 4 give 0, and an end with none gives -1
    // whatever the other has.
    codes.push_back((ns == 0 || ne == 0) ? -1 : (ns <= 3 && ne <= 3 ? 1 : 0));
    if (fix != 0) {
      for (int n : {s, e}) {
        if (nodes.in_use(n) && nodes.bc[static_cast<std::size_t>(n)] == 0) clear_given_values(n);
      }
    }
  }
  ok = 1;
  auto free_node = [&](int n) {
    const auto u = static_cast<std::size_t>(n);
    return nodes.bc[u] == 0 && nodes.per_nd[u] == 0;
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const int k = keys[i];
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    const int s = std::abs(t.ncnod1[u]), e = std::abs(t.ncnod2[u]);
    // One free end is enough to turn a boundary chain into -1.
    if (codes[i] == 1 && (free_node(s) || free_node(e))) {
      codes[i] = -1;
    } else if (codes[i] == 0) {
      const float dx = nodes.x[static_cast<std::size_t>(s)] - nodes.x[static_cast<std::size_t>(e)];
      const float dy = nodes.y[static_cast<std::size_t>(s)] - nodes.y[static_cast<std::size_t>(e)];
      // The squared length is compared, so the limit is a length of 1e-10. The deleted chain's key
      // stays in `keys` with code 0, which the next pass skips.
      if (dx * dx + dy * dy < 1e-20f) del_ndchn_rec(k);
    }
  }
  int bad = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (codes[i] >= 0) continue;
    const int k = keys[i];
    model::draw_ndchn_ends(2, k, 1);
    ++bad;
    ok = 0;
    if (fix == 0 || !t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    const int s = std::abs(t.ncnod1[u]), e = std::abs(t.ncnod2[u]);
    for (int n : {s, e}) {
      const auto v = static_cast<std::size_t>(n);
      model::draw_symbol(nodes.x[v], nodes.y[v], grf::bcond_colour(), 4);
    }
    grf::g_flush();
    auto away = [&](int n) {
      const auto v = static_cast<std::size_t>(n);
      return nodes.x[v] * nodes.x[v] + nodes.y[v] * nodes.y[v] > 1e-8f;
    };
    // Both ends must lie more than 1e-4 from the origin; a chain with one end at the centre leaves
    // both nodes unchanged.
    if (away(s) && away(e)) {
      for (int n : {s, e}) {
        nodes.bc[static_cast<std::size_t>(n)] = 1;
        clear_given_values(n);
      }
    }
  }
  // Overrides the 0 set in the loop: two -1 chains still give ok = 1, three give 0.
  if (bad <= 2) ok = 1;
  get_mesh_order();
  // The boundary node lists tell a node off every chain from one off the boundary from now on.
  superel_state().bnd_chain_check_flag = 1;
}

int chk_bcond_nodes(int& status) {
  status = 0;
  MeshSettings& settings = mesh_settings();
  // Reset first, so that the early return for a model without nodes leaves no earlier result
  // standing.
  settings.bcond_valid = 0;
  if (get_numnd() == 0) {
    status = 1;
    return 0;
  }
  NodTable& nodes = db().nod_table;
  // Chain nodes stay even without elements (the middle node of an unmeshed chain among them).
  std::vector<char> on_chain(static_cast<std::size_t>(nodes.hwm) + 1, 0);
  const NdchnTable& t = db().ndchn_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    for (int n : {t.ncnod1[u], t.ncnod2[u], t.ncnodmid[u]}) {
      const int a = std::abs(n);
      // A middle node of 0 means no entry and is passed over; the upper bound keeps the index
      // inside `on_chain`.
      if (a > 0 && a <= nodes.hwm) on_chain[static_cast<std::size_t>(a)] = 1;
    }
  }
  // Only nodes of the mesh take part in the solution: the given values are compared over them
  // alone, not over the chain nodes kept without elements.
  bool zero = false, given = false;
  float lo = 0.0f, hi = 0.0f;
  for (int k = 1; k <= nodes.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (nodes.flag[u] != 1) continue;
    // The `continue` also keeps a condition on a chain node without elements from counting towards
    // the result.
    if (element_count(k) == 0) {
      if (on_chain[u] == 0) del_nod(k);
      continue;
    }
    const int cls = bcond_class(nodes.bc[u]);
    if (cls == 1) zero = true;
    if (cls == 2) {
      const float v = nodes.vp_re[u];
      // The first given value seeds both limits, so the initial zeros never enter the comparison.
      lo = given ? std::min(lo, v) : v;
      hi = given ? std::max(hi, v) : v;
      given = true;
    }
  }
  int result = 0;
  // A zero condition settles the result before the given values are looked at. Without one, values
  // 0.5 and 0.5 end in status 2, while 0.5 and 0.7 define the potential.
  if (zero) {
    result = 1;
  } else if (given) {
    if (lo != hi) {
      result = 1;
    } else {
      status = 2;
    }
  } else {
    status = 1;
  }
  settings.bcond_valid = result;
  return result;
}

int chk_periodic_nodes() {
  const NodTable& nodes = db().nod_table;
  int valid = 0;
  // Stops at the first periodic node. The raw code is compared here, not its class.
  for (int k = 1; k <= nodes.hwm && valid == 0; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (nodes.flag[u] == 1 && (nodes.bc[u] == 3 || nodes.bc[u] == 4)) valid = 1;
  }
  mesh_settings().bcond_valid = valid;
  return valid;
}

OpenSectorSides open_sector_sides() {
  OpenSectorSides open;
  if (control().coord_system != kCoordPolar || get_numel() == 0) return open;
  std::vector<std::int32_t> corners;
  int count = 0;
  find_outer_corners(corners, count);
  if (count != 4) return open;
  // The loop the corners were found on.
  float out_x = 0.0f, out_y = 0.0f;
  point_beyond_model(0.3, out_x, out_y);
  int start = 0;
  std::vector<std::int32_t> loop;
  if (find_ndchn_nearest_pt(out_x, out_y, start, loop) != kLoopFound || loop.size() < 4) return open;
  const auto n = static_cast<long>(loop.size());
  // Gives -1 for a corner that is not on this loop, which ends the check with nothing reported.
  auto position = [&](int key) {
    const auto at = std::find(loop.begin(), loop.end(), key);
    return at == loop.end() ? -1L : static_cast<long>(at - loop.begin());
  };
  const NodTable& nodes = db().nod_table;
  auto radial = [&](int a, int b) {
    const auto u = static_cast<std::size_t>(a), v = static_cast<std::size_t>(b);
    const double xa = nodes.x[u], ya = nodes.y[u], xb = nodes.x[v], yb = nodes.y[v];
    const double ra = std::hypot(xa, ya), rb = std::hypot(xb, yb);
    // The cross product over the two radii is the sine of the angle between the points, so they
    // may differ by about 1e-4 radians. The positive dot product rejects points on opposite sides
    // of the origin: (1, 0) and (2, 0) pass, (1, 0) and (-2, 0) do not.
    return std::fabs(ra - rb) > 1e-6 && std::fabs(xa * yb - ya * xb) <= 1e-4 * ra * rb &&
           xa * xb + ya * yb > 0.0;
  };
  long at[4];
  for (int i = 0; i < 4; ++i) {
    at[i] = position(corners[static_cast<std::size_t>(i)]);
    if (at[i] < 0) return open;
  }
  for (int side = 0; side < 2; ++side) {
    const long from = at[2 * side], to = at[2 * side + 1];
    // Returns a fresh result, so a count already made for the first side is dropped when the
    // second is not radial.
    if (!radial(corners[static_cast<std::size_t>(2 * side)], corners[static_cast<std::size_t>(2 * side + 1)]))
      return {};
    // The way along the loop from one corner to the other that meets no other corner.
    const long other1 = at[(2 * side + 2) % 4], other2 = at[(2 * side + 3) % 4];
    // A step of n - 1 modulo n walks backwards. With n = 10 and corners at 3, 0, 5 and 8, going
    // forward from 3 to 0 meets 5, so the step becomes 9 and the walk visits 2 and 1.
    long step = 1;
    for (long k = (from + 1) % n; k != to; k = (k + 1) % n)
      if (k == other1 || k == other2) step = n - 1;
    int free_nodes = 0;
    // Starts one step past the first corner and stops before the second, so the corners' own
    // conditions are not counted.
    for (long k = (from + step) % n; k != to; k = (k + step) % n) {
      const auto u = static_cast<std::size_t>(loop[static_cast<std::size_t>(k)]);
      if (bcond_class(nodes.bc[u]) == kBcNone && nodes.per_nd[u] == 0) ++free_nodes;
    }
    if (free_nodes > 0) {
      ++open.sides;
      open.nodes += free_nodes;
    }
  }
  return open;
}

}  // namespace quelm::model
