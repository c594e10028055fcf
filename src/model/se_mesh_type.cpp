// Stand-in until the superelement services land: the ring and type of a superelement for the
// mesh driver, and the loop around a point.
#include "model/se_mesh_type.h"

#include <cmath>
#include <cstdlib>

#include "calc/control_state.h"
#include "model/db_bookkeeping.h"
#include "model/db_node_chains.h"
#include "model/db_nodes.h"
#include "model/db_superelements.h"
#include "model/model_db.h"
#include "model/ndchn_loops.h"
#include "model/se_classify.h"

namespace quelm::model {

// The chains are read only for their order class, which decides whether the node list includes
// middle nodes. The ring is then filled with coordinates and handed to the corner analysis, which
// may turn it in place. With type 3 on entry the ring keeps its order and n_a and n_b are left
// alone.
int def_se_typ(int se, int& type, BoundaryRing& ring, int& n_a, int& n_b) {
  if (se == 0) return 0;
  std::vector<std::int32_t> chains;
  int key = se;
  read_se_ndchn(2, key, chains);
  const int cls = se_type_from_chains(chains);
  std::vector<std::int32_t> nodes;
  if (cls == kChainsFirstOrder || calc::control().mesh_order_setting == 2) {
    read_spel_nd(se, nodes);
  } else {
    read_spel_nd_all(se, nodes);
  }
  ring = BoundaryRing{};
  for (std::int32_t n : nodes) {
    float x, y;
    if (!node_xy(n, x, y)) db_stop(ds_error("DEF_SE_MESH"));
    ring.push(n, x, y);
  }
  if (type != kSeTypeFree) type = se_type_from_corners(ring.keys, ring.x, ring.y, n_a, n_b);
  return 0;
}

int find_se_loop(float x, float y, int& nearest, std::vector<std::int32_t>& loop) {
  loop.clear();
  const NdchnTable& t = db().ndchn_table;
  const NodTable& nd = db().nod_table;
  float best = 1e20f;
  int k0 = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const auto s = static_cast<std::size_t>(std::abs(t.ncnod1[u]));
    const float d = std::sqrt((nd.x[s] - x) * (nd.x[s] - x) + (nd.y[s] - y) * (nd.y[s] - y));
    if (d < best) {
      best = d;
      k0 = k;
    }
  }
  if (k0 == 0) return 1;
  const auto u0 = static_cast<std::size_t>(k0);
  const int s = std::abs(t.ncnod1[u0]), e = std::abs(t.ncnod2[u0]);
  nearest = s;
  if (!nd.in_use(s) || !nd.in_use(e)) return 1;
  const double xs = nd.x[static_cast<std::size_t>(s)], ys = nd.y[static_cast<std::size_t>(s)];
  const double xe = nd.x[static_cast<std::size_t>(e)], ye = nd.y[static_cast<std::size_t>(e)];
  // Positive when the point lies right of the line from s to e: with the point at (0,0), s = (0,1)
  // and e = (1,0) it is 1*1 - 0*0 = 1 and the loop starts s, e. Zero, a point in line with the
  // chord, starts it e, s.
  const double d = x * ye - y * xe + xe * ys - ye * xs + y * xs - x * ys;
  loop = d > 0.0 ? std::vector<std::int32_t>{s, e} : std::vector<std::int32_t>{e, s};
  // Stays 1 until a branch below finds the loop closed, so running out of steps also ends with an
  // empty loop.
  int status = 1;
  int chain = k0;
  const int bound = 2 * get_numnc() + 2;
  LoopStep step;
  for (int steps = 0; steps <= bound; ++steps) {
    const int prev = loop[loop.size() - 2], cur = loop.back();
    const int st = next_ndchn_in_loop(chain, prev, cur, step);
    // A loop of two chains is closed by the first step: its far node is the node the walk began at
    // and is not stored again.
    if (steps == 0) {
      if (st != 0 || step.next == chain) break;
      if (step.far == loop.front()) {
        status = 0;
        break;
      }
    } else {
      // Back at the first chain, the last stored node repeats the first: A, B, C, A becomes A, B,
      // C.
      if (st == 0 && step.next == k0) {
        loop.pop_back();
        status = 0;
        break;
      }
      if (st != 0) break;
    }
    loop.push_back(step.far);
    chain = step.next;
  }
  while (loop.size() > 1 && loop.back() == loop.front()) loop.pop_back();
  if (status != 0) loop.clear();
  return status;
}

}  // namespace quelm::model
