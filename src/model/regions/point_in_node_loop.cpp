/*
 * Gathers the outline as two parallel coordinate lists, from the given nodes or from a chain loop
 * searched around the point, and leaves the verdict to pnt_in_poly.
 */
#include "model/regions/point_in_node_loop.h"

#include <cstdlib>
#include <vector>

#include "model/db/db_nodes.h"
#include "model/geometry/polygon_tests.h"
#include "model/regions/se_cycles.h"

namespace quelm::model {

int pnt_in_node_loop(float x, float y, std::span<const std::int32_t> nodes, int& status) {
  status = 0;
  std::vector<float> xs, ys;
  if (!nodes.empty()) {
    xs.reserve(nodes.size());
    ys.reserve(nodes.size());
    for (const std::int32_t key : nodes) {
      float nx = 0.0f, ny = 0.0f;
      // Keys may carry a sign; the magnitude names the node.
      node_xy(std::abs(key), nx, ny);
      xs.push_back(nx);
      ys.push_back(ny);
    }
  } else {
    SeCycle cycle;
    float mx = 0.0f, my = 0.0f, chord = 0.0f;
    status = def_se_ndchs_senc(x, y, true, cycle, mx, my, chord);
    if (status != 0) return kNodeLoopOn;
    xs = cycle.x;
    ys = cycle.y;
  }
  // Applies to both sources, so a single listed node ends here.
  if (xs.size() < 2) return kNodeLoopOn;
  return pnt_in_poly(xs, ys, x, y);
}

}  // namespace quelm::model
