// Stand-in until the boundary-condition services of the superelement subsystem land: the parts
// of them that the mesh generation calls.
#include "model/bcond_boundary_list.h"

#include <array>
#include <cstdlib>

#include "calc/control_state.h"
#include "grf/grf_state.h"
#include "model/db_elements.h"
#include "model/db_node_chains.h"
#include "model/db_nodes.h"
#include "model/mesh_delete.h"
#include "model/model_db.h"
#include "model/ndchn_loops.h"
#include "model/ndchn_relations.h"
#include "ui/model_drawing.h"
#include "ui/view_state.h"

namespace quelm::model {

namespace {
// The sign of the code is ignored, and codes above 9 share marker 1 with code 0: -4 gives marker
// 2, 12 gives 1.
int bcond_marker(int code) {
  static constexpr int kMarkers[10] = {1, 4, 5, 3, 2, 2, 3, 7, 3, 3};
  const int k = std::abs(code);
  return k <= 9 ? kMarkers[k] : 1;
}
}  // namespace

// Starts at the lowest-numbered chain through `node`, as end or middle, that has an element on one
// side only, and follows the loop from there. Returns 0 with the closed list, but also 0 with an
// empty list when there are no chains, and 41 when no starting chain fits. A status from the loop
// search leaves the entries gathered so far in `list`.
int boundary_node_list(int node, std::vector<std::int32_t>& list) {
  list.clear();
  const NdchnTable& t = db().ndchn_table;
  if (get_numnc() == 0) return 0;
  int first_chain = 0;
  std::array<std::int32_t, 2> elements{};
  for (int k = 1; k <= t.hwm && first_chain == 0; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    if (std::abs(t.ncnod1[u]) != node && std::abs(t.ncnod2[u]) != node &&
        std::abs(t.ncnodmid[u]) != node) {
      continue;
    }
    if (get_ndchn_ele(k, elements) == 1) first_chain = k;
  }
  if (first_chain == 0) return 41;
  const auto u = static_cast<std::size_t>(first_chain);
  const int s = std::abs(t.ncnod1[u]), e = std::abs(t.ncnod2[u]), m = std::abs(t.ncnodmid[u]);
  EleNodes nodes{};
  int ele = elements[0];
  const int n = read_ele_nd(2, ele, nodes);
  auto at = [&](int i) { return nodes[static_cast<std::size_t>(((i % n) + n) % n)]; };
  // The element's node order sets the direction of the walk. With s = 7, e = 9, no middle node and
  // element nodes 9, 7, 4, the pair 9, 7 makes 9 the first node, and `dir` becomes -1.
  int first = 0;
  for (int i = 0; i < n && first == 0; ++i) {
    const int a = at(i), b = at(i + 1);
    if (a != s && a != e) continue;
    const int other = a == s ? e : s;
    if ((m != 0 && b == m) || (m == 0 && b == other)) first = a;
  }
  if (first == 0) return 41;
  const int last = first == s ? e : s;
  list.push_back(first);
  if (m != 0) list.push_back(m);
  list.push_back(last);
  const int dir = first == s ? 1 : -1;
  int chain = first_chain, prev = first, cur = last;
  const int bound = 2 * get_numnc() + 2;
  LoopStep step;
  for (int steps = 0; steps <= bound; ++steps) {
    const int status = next_ndchn_in_loop(chain, prev, cur, step);
    if (status != kLoopFound) return status;
    // By now the start node has been appended a second time: chains 1-2, 2-3, 3-1 gather 1, 2, 3,
    // 1, and the last entry goes again.
    if (step.next == first_chain && step.dir == dir) {
      if (steps > 0) list.pop_back();
      return 0;
    }
    if (step.mid != 0) list.push_back(step.mid);
    list.push_back(step.far);
    prev = cur;
    cur = step.far;
    chain = step.next;
  }
  return kLoopNone;
}

int index_in_list(const std::vector<std::int32_t>& list, int key, int& pos) {
  pos = 0;
  if (list.empty()) return 43;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == key) {
      pos = static_cast<int>(i) + 1;
      return 0;
    }
  }
  // A missing key still yields a valid position, the last one, so the return value must be tested,
  // not `pos`.
  pos = static_cast<int>(list.size());
  return 43;
}

// Walks forwards from `from` to `to` while the partner position runs backwards from `start2`, both
// wrapping round the list. With 8 entries, from 7, to 2 and start2 6, the pairs are 7-6, 8-5, 1-4
// and 2-3.
void set_bcond_nodes(int code, int from, int to, int start2, int count2,
                     const std::vector<std::int32_t>& list, float re, float im) {
  const int n = static_cast<int>(list.size());
  if (n == 0 || from < 1 || to < 1 || from > n || to > n) return;
  calc::ControlState& control = calc::control();
  if (control.problem_type == calc::kProblemTransient) im = re;
  NodTable& t = db().nod_table;
  auto fwd = [n](int i) { return i == n ? 1 : i + 1; };
  auto back = [n](int i) { return i == 1 ? n : i - 1; };
  const int background = ui::view().background_colour;
  int i = from, j = start2 >= 1 && start2 <= n ? start2 : to;
  for (int guard = 0; guard < n; ++guard) {
    const int p = list[static_cast<std::size_t>(i - 1)];
    const auto up = static_cast<std::size_t>(p);
    if (t.in_use(p)) {
      // Painting the old marker in the background colour erases it, so this must come before the
      // code changes.
      ui::draw_symbol(t.x[up], t.y[up], background, bcond_marker(t.bc[up]));
      const int q = t.per_nd[up];
      if (q > 0 && t.in_use(q)) {
        const auto uq = static_cast<std::size_t>(q);
        ui::draw_symbol(t.x[uq], t.y[uq], background, bcond_marker(t.bc[uq]));
        // The former partner is released too, or it would go on pointing to this node.
        t.bc[uq] = 0;
        t.per_nd[uq] = 0;
      } else if (q < 0) {
        t.vp_re[up] = t.vp_im[up] = 0.0f;
        t.sol_1[up] = 0.0f;
      }
      t.bc[up] = static_cast<std::int16_t>(code);
      if (code == 0 || code == 1) {
        t.vp_re[up] = t.vp_im[up] = 0.0f;
        t.per_nd[up] = 0;
      } else if (code == 2) {
        float vr = re, vi = im;
        // Here the stored value is the given one divided by the radius x: 0.6 at x = 2 becomes
        // 0.3. On the axis it is 0, which avoids a division by zero.
        if (control.coord_system == calc::kCoordRz) {
          const float r = t.x[up];
          vr = r == 0.0f ? 0.0f : re / r;
          vi = r == 0.0f ? 0.0f : im / r;
        }
        t.vp_re[up] = vr;
        t.vp_im[up] = vi;
        t.per_nd[up] = 0;
      } else if (code == 3 || code == 4) {
        t.vp_re[up] = t.vp_im[up] = 0.0f;
        const int q2 = list[static_cast<std::size_t>(j - 1)];
        // Where the two walks meet, a node would be its own partner: from 1, to 5 with start2 0
        // pairs 1-5 and 2-4, and entry 3 gets code 0.
        if (q2 == p) {
          t.bc[up] = 0;
          t.per_nd[up] = 0;
        } else {
          t.per_nd[up] = q2;
          if (t.in_use(q2)) t.per_nd[static_cast<std::size_t>(q2)] = p;
        }
      }
      ui::draw_symbol(t.x[up], t.y[up], 1, bcond_marker(code));
    }
    if (i == to) break;
    i = fwd(i);
    j = back(j);
  }
  // Only one node of a pair carries the code, so the partner side is set to 0 afterwards; its
  // links from the walk above stay.
  if (code == 3 || code == 4) {
    int k = start2;
    for (int c = 0; c < count2 && k >= 1 && k <= n; ++c) {
      const int p = list[static_cast<std::size_t>(k - 1)];
      if (t.in_use(p)) {
        const auto up = static_cast<std::size_t>(p);
        t.bc[up] = 0;
        t.vp_re[up] = t.vp_im[up] = 0.0f;
        ui::draw_symbol(t.x[up], t.y[up], 1, 1);
      }
      k = back(k);
    }
  }
  grf::g_flush();
}

void del_all_bcond() {
  NodTable& t = db().nod_table;
  const int pt = calc::control().problem_type;
  // In these two problem types the node values outlast the deletion; only codes and partner links
  // are cleared.
  const bool keep_values = pt == calc::kProblemMechanical || pt == calc::kProblemThermal;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    t.bc[u] = 0;
    t.per_nd[u] = 0;
    if (!keep_values) t.vp_re[u] = t.vp_im[u] = 0.0f;
  }
  del_infinite_bcond();
}

}  // namespace quelm::model
