// The mesher of a region at a point is not built yet: the call reports that nothing was meshed.
#include "model/mesh_at_point.h"

#include <cmath>
#include <cstdlib>

#include "app/mask_front.h"
#include "calc/control_state.h"
#include "model/db_node_chains.h"
#include "model/db_nodes.h"
#include "model/model_db.h"
#include "model/ndchn_loops.h"

namespace quelm::model {

void mesh_se_at_point(float, float, int& status) {
  if (calc::control().ndchn_with_nodes == 0) return;
  if (status >= 0) write_mess(" Meshing at a point is not available in this version");
  status = 2;
}

int find_se_loop(float x, float y, int& nearest, std::vector<std::int32_t>& loop) {
  loop.clear();
  nearest = 0;
  const NdchnTable& t = db().ndchn_table;
  float best = 1.0e20f;
  int first_chain = 0, s = 0, e = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const int start = std::abs(t.ncnod1[u]);
    float sx = 0.0f, sy = 0.0f;
    node_xy(start, sx, sy);
    const float d = std::sqrt((sx - x) * (sx - x) + (sy - y) * (sy - y));
    if (d < best) {
      best = d;
      first_chain = k;
      s = start;
      e = std::abs(t.ncnod2[u]);
    }
  }
  nearest = s;
  if (first_chain == 0 || !db().nod_table.in_use(s)) return kLoopNone;
  float xs, ys, xe, ye;
  node_xy(s, xs, ys);
  node_xy(e, xe, ye);
  // Twice the signed area of (point, E, S): positive when the point lies right of S->E.
  const double px = x, py = y;
  const double d = px * ye - py * xe + static_cast<double>(xe) * ys -
                   static_cast<double>(ye) * xs + py * xs - px * ys;
  if (d > 0.0) {
    loop = {s, e};
  } else {
    loop = {e, s};
  }
  int status = kLoopNone;
  int chain = first_chain;
  const int bound = 2 * get_numnc() + 2;
  for (int steps = 0;; ++steps) {
    if (steps > bound || static_cast<int>(loop.size()) >= kMaxNodes) {
      status = kLoopNone;
      break;
    }
    const std::size_t n = loop.size();
    LoopStep step;
    status = next_ndchn_in_loop(chain, loop[n - 2], loop[n - 1], step);
    if (status != kLoopFound) break;
    if (step.next == first_chain) {
      // Entering the first chain again: the node appended last is the first node.
      if (steps > 0) loop.pop_back();
      break;
    }
    if (steps == 0 && step.far == loop.front()) break;
    loop.push_back(step.far);
    chain = step.next;
  }
  while (loop.size() > 1 && loop.back() == loop.front()) loop.pop_back();
  if (status == kLoopNone) loop.clear();
  return status;
}

}  // namespace quelm::model
