// Order of the mesh: whether it holds first-order elements, second-order elements or both.
#pragma once

namespace quelm::model {

// Sets `elem_order_flag`: 1 no elements or only types 1 and 2, 2 only types above 2, 3 both.
// Elements of no superelement (link 0 or negative) are not counted.
void get_mesh_order();

}  // namespace quelm::model
