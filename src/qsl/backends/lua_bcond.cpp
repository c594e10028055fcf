/*
 * Turns four coordinate points into boundary conditions on a ring of boundary nodes. Points are
 * first snapped to nodes; the ring through point 1 is then loaded into the shared `bnd_list` of
 * the superelement state, and the other points are looked up as positions in that list. Segments
 * are compared and written by position, so the list must stay unchanged between lookup and
 * writing. The full command runs the pairing first and then zeroes the two joining paths, each of
 * which reloads the shared list.
 */
#include "qsl/backends/lua_bcond.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "model/regions/boundary_chains.h"
#include "model/regions/boundary_conditions.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/regions/superel_state.h"
#include "qsl/runtime/qsl_conventions.h"
#include "model/draw/model_drawing.h"
#include "model/draw/draw_primitives.h"

namespace quelm::qsl {

namespace {

constexpr const char* kNoBoundaryNodes = "There are no boundary nodes!";
constexpr const char* kInvalidType = "Invalid boundary type!";
constexpr const char* kNotBoundary = "This node is not a boundary node!";
constexpr const char* kUnequalSegments =
    "Different numbers of nodes in both segments or illegal sequence of nodes!";
constexpr const char* kOverlapping = "Illegal sequence of nodes or overlapping segments!";

bool close(float xa, float ya, float xb, float yb) {
  return std::hypot(xb - xa, yb - ya) < 1e-6f;
}

// The chain node nearest to the point (the point moves onto it); 0 when the model has none.
int node_at(float& x, float& y) {
  // The status starts at 1, so a node counts only when the search itself reports 0. The
  // coordinates are references into the caller's arrays, which therefore hold node positions
  // afterwards.
  int key = 0, status = 1;
  model::find_ndchn_of_nod(x, y, key, status);
  return status == 0 ? key : 0;
}

// The boundary ring through the node at point i and that node's position in it.
bool ring_at(std::array<float, 4>& x, std::array<float, 4>& y, std::size_t i,
             std::vector<std::int32_t>& list, int& pos) {
  const int node = node_at(x[i], y[i]);
  if (node == 0) return false;
  model::boundary_node_list(node, list);
  return model::index_in_list(list, node, pos) <= 40;
}

bool position_of(std::array<float, 4>& x, std::array<float, 4>& y, std::size_t i,
                 const std::vector<std::int32_t>& list, int& pos) {
  // Searches the list that `ring_at` filled earlier, so a node lying on another ring is rejected
  // here.
  const int node = node_at(x[i], y[i]);
  return node != 0 && model::index_in_list(list, node, pos) <= 40;
}

// Value zero from point a forward to point b along the ring through point a.
bool zero_path(std::array<float, 4>& x, std::array<float, 4>& y, std::size_t a, std::size_t b) {
  std::vector<std::int32_t>& list = model::superel_state().bnd_list;
  int pa = 0, pb = 0;
  if (!ring_at(x, y, a, list, pa) || !position_of(x, y, b, list, pb)) return false;
  // The end position is passed twice with a step count of 0, because a plain value condition has
  // no second segment to pair with.
  model::set_bcond_nodes(model::kBcZero, pa, pb, pb, 0, list, 0.0f, 0.0f);
  return true;
}

// Value zero written into every node of the ring through the node at the point, marked.
void zero_ring(float& x, float& y) {
  const int node = node_at(x, y);
  if (node == 0) return;
  std::vector<std::int32_t>& list = model::superel_state().bnd_list;
  model::boundary_node_list(node, list);
  model::NodTable& t = model::db().nod_table;
  for (std::int32_t k : list) {
    // Keys whose table entry is not in use are skipped, so neither a condition nor a symbol is
    // produced for them.
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    t.bc[u] = model::kBcZero;
    model::draw_symbol(t.x[u], t.y[u], 1, 1);
  }
  grf::g_flush();
}

}  // namespace

void lua_def_bcond_tp(std::array<float, 4>& x, std::array<float, 4>& y, int code, int& status,
                      std::string& message) {
  status = 0;
  message.clear();
  // Coinciding points 1 and 4 leave no pair of segments. If points 2 and 3 coincide too, the
  // boundary chains are checked; otherwise the whole ring through point 1 gets value zero. Both
  // ways end with status 1, which also stops `lua_def_bcond` before its zero paths.
  if (close(x[0], y[0], x[3], y[3])) {
    if (close(x[1], y[1], x[2], y[2])) {
      int ok = 0, count = 0;
      std::vector<std::int32_t> keys, codes;
      model::chk_boundary_chains(ok, count, keys, codes, 1);
    } else {
      zero_ring(x[0], y[0]);
    }
    qsl_fail(1, kNoBoundaryNodes, status, message);
    return;
  }
  if (code < 0 || code > model::kBcPeriodicPos) {
    qsl_fail(1, kInvalidType, status, message);
    return;
  }
  std::vector<std::int32_t>& list = model::superel_state().bnd_list;
  std::array<int, 4> pos{};
  // `ring_at` must run first since it fills `list`; the loop stops at the first point that is not
  // on that ring.
  bool found = ring_at(x, y, 0, list, pos[0]);
  for (std::size_t i = 1; i < 4 && found; ++i) found = position_of(x, y, i, list, pos[i]);
  if (!found) {
    qsl_fail(2, kNotBoundary, status, message);
    return;
  }
  const int n = static_cast<int>(list.size());
  const int steps1 = model::ring_steps(pos[0], pos[1], n);
  const int steps2 = model::ring_steps(pos[2], pos[3], n);
  // Periodic codes pair node by node, so both segments need the same number of steps.
  if (steps1 != steps2) {
    qsl_fail(3, kUnequalSegments, status, message);
    return;
  }
  if (model::check_bcond_segments(pos[0], pos[1], pos[2], pos[3], n) == model::kBndOverlap) {
    qsl_fail(3, kOverlapping, status, message);
    return;
  }
  // The second segment is handed over by its end, `pos[3]`, because point 1 pairs with point 4.
  // Code 0 is replaced by the value-zero code.
  model::set_bcond_nodes(code == 0 ? model::kBcZero : code, pos[0], pos[1], pos[3], steps2, list,
                         0.0f, 0.0f);
}

void lua_def_bcond(std::array<float, 4>& x, std::array<float, 4>& y, int code, int& status,
                   std::string& message) {
  status = 0;
  message.clear();
  if (control().ndchn_with_nodes == 0) return;
  lua_def_bcond_tp(x, y, code, status, message);
  if (status != 0) return;
  // Indices count from 0, so 1 and 2 are points 2 and 3.
  if (!zero_path(x, y, 1, 2)) {
    qsl_fail(4, kNotBoundary, status, message);
    return;
  }
  if (!zero_path(x, y, 3, 0)) qsl_fail(5, kNotBoundary, status, message);
}

}  // namespace quelm::qsl
