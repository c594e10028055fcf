/*
 * Each element that belongs to a superelement sets one of two marks, and the marks give the flag
 * at the end; a model without such elements sets neither and ends at 1.
 */
#include "model/mesh_order.h"

#include "calc/control_state.h"
#include "model/db_elements.h"

namespace quelm::model {

void get_mesh_order() {
  int& flag = calc::control().elem_order_flag;
  int count = get_numel();
  bool first = false, second = false;
  for (int i = 0; i < count; ++i) {
    int ele = 0, type = 0, se = 0;
    float r1, r2, m1, m2;
    read_ele_sign(i == 0 ? 0 : 1, ele, type, se, r1, r2, m1, m2);
    if (ele <= 0) break;
    if (se <= 0) continue;
    if (type > 2) {
      second = true;
    } else {
      first = true;
    }
  }
  flag = (first && second) ? 3 : (second ? 2 : 1);
}

}  // namespace quelm::model
