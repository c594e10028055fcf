// Shape functions of the three-node linear triangle in area coordinates (L1, L2), with
// L3 = 1 - L1 - L2: node 2 belongs to L1, node 3 to L2, node 1 (and any other number) to L3.
// Their addresses are handed to the element integrations as routine arguments.
#pragma once

namespace quelm::model {

float tri_shape(int k, float l1, float l2);
// Derivatives by L1 and by L2; they do not depend on the point.
float tri_shape_dl1(int k, float l1, float l2);
float tri_shape_dl2(int k, float l1, float l2);

}  // namespace quelm::model
