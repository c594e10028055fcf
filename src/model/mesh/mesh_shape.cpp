/*
 * Walks the element table in order and stops at the first misshapen element, leaving the later
 * ones unchecked.
 */
#include "model/mesh/mesh_shape.h"

#include "model/db/db_elements.h"
#include "model/mesh/element_geometry.h"
#include "model/draw/model_drawing.h"

namespace quelm::model {

int check_mesh_shapes() {
  const int count = get_numel();
  for (int i = 0; i < count; ++i) {
    int key = 0, type = 0, se = 0;
    float r1, r2, m1, m2;
    read_ele_sign(i == 0 ? kFirstRecord : kNextRecord, key, type, se, r1, r2, m1, m2);
    // A key of 0 or less ends the walk with result 1, as an empty table does.
    if (key <= 0) break;
    check_ele_shape(key, type);
    if (!ele_shape_ok(key, type)) {
      model::draw_ele_outline(model::kByKey, key, 1);
      return 0;
    }
  }
  return 1;
}

}  // namespace quelm::model
