#include "model/chains/ndchn_chords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/mesh_index.h"
#include "model/geometry/intersect_lines.h"
#include "model/db/model_db.h"

namespace quelm::model {

int collect_ndchn_ends(double x1, double y1, double x2, double y2, int& node1, int& node2) {
  const ModelDb& d = db();
  const NdchnTable& t = d.ndchn_table;
  // Only the chords near the segment can cross it: the kept index names them, in key order.
  // The box is widened a little, since a nearly horizontal or vertical segment or chord is
  // taken as exactly so in the crossing test.
  const double reach = 1e-6 * (std::fabs(x2 - x1) + std::fabs(y2 - y1) + std::fabs(x1) +
                               std::fabs(y1) + std::fabs(x2) + std::fabs(y2));
  std::vector<std::int32_t> near;
  chains_near_box(std::min(x1, x2) - reach, std::min(y1, y2) - reach, std::max(x1, x2) + reach,
                  std::max(y1, y2) + reach, near);
  double best = std::numeric_limits<double>::infinity();
  int flag = 1;
  for (const std::int32_t key : near) {
    if (!t.in_use(key)) continue;
    const auto k = static_cast<std::size_t>(key);
    const int a = std::abs(t.ncnod1[k]), b = std::abs(t.ncnod2[k]);
    float ax, ay, bx, by;
    if (!node_xy(a, ax, ay) || !node_xy(b, bx, by)) continue;
    double xs = 0.0, ys = 0.0;
    if (intersect_lines_d(x1, x2, y1, y2, ax, bx, ay, by, xs, ys) != 2) continue;
    const double dist = (xs - x1) * (xs - x1) + (ys - y1) * (ys - y1);
    if (dist < best) {
      best = dist;
      node1 = a;
      node2 = b;
      flag = 0;
    }
  }
  return flag;
}

}  // namespace quelm::model
