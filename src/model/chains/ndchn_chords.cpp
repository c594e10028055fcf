#include "model/chains/ndchn_chords.h"

#include <cstdlib>
#include <limits>

#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/geometry/intersect_lines.h"
#include "model/db/model_db.h"

namespace quelm::model {

int collect_ndchn_ends(double x1, double y1, double x2, double y2, int& node1, int& node2) {
  const NdchnTable& t = db().ndchn_table;
  double best = std::numeric_limits<double>::infinity();
  int flag = 1;
  for (int key = 1; key <= t.hwm; ++key) {
    if (!t.in_use(key)) continue;
    const auto k = static_cast<std::size_t>(key);
    const int a = std::abs(t.ncnod1[k]), b = std::abs(t.ncnod2[k]);
    float ax, ay, bx, by;
    if (!node_xy(a, ax, ay) || !node_xy(b, bx, by)) continue;
    double xs = 0.0, ys = 0.0;
    if (intersect_lines_d(x1, x2, y1, y2, ax, bx, ay, by, xs, ys) != 2) continue;
    const double d = (xs - x1) * (xs - x1) + (ys - y1) * (ys - y1);
    if (d < best) {
      best = d;
      node1 = a;
      node2 = b;
      flag = 0;
    }
  }
  return flag;
}

}  // namespace quelm::model
