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
  int& flag = control().elem_order_flag;
  const int count = get_numel();
  bool first = false, second = false;
  for (int i = 0; i < count; ++i) {
    int ele = 0, type = 0, se = 0;
    float r1, r2, m1, m2;
    read_ele_sign(i == 0 ? kFirstRecord : kNextRecord, ele, type, se, r1, r2, m1, m2);
    if (ele <= 0) break;
    if (se <= 0) continue;
    if (ele_second_order(type)) {
      second = true;
    } else {
      first = true;
    }
  }
  flag = (first && second) ? kOrderMixed : (second ? kOrderSecond : kOrderFirst);
}

}  // namespace quelm::model
