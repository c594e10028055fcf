#include "model/mesh/mesh_order.h"

#include "base/control_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"

namespace quelm::model {

int ele_type_nodes(int type) {
  const auto& nodes = db().ele_poly_nodes;
  if (type < 1 || type > static_cast<int>(nodes.size())) return 0;
  return nodes[static_cast<std::size_t>(type - 1)];
}

void get_mesh_order() {
  // Straight over the table: the node-chain store asks this for every chain it writes, and a
  // record-by-record read of the whole mesh each time was most of the cost of laying chains
  // beside a large mesh.
  ModelDb& d = db();
  EleTable& t = d.ele_table;
  const int count = d.db_counters[NUMEL];
  bool first = false, second = false;
  int seen = 0, last = 0;
  for (int k = 1; k <= t.hwm && seen < count; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    ++seen;
    last = k;
    if (t.sekey[u] <= 0) continue;
    if (ele_second_order(t.type[u])) {
      second = true;
    } else {
      first = true;
    }
  }
  if (last > 0) t.cursor = last;  // where reading every record leaves the cursor
  control().elem_order_flag =
      (first && second) ? kOrderMixed : (second ? kOrderSecond : kOrderFirst);
}

}  // namespace quelm::model
