/*
 * Evaluates linear triangle functions by node number; over nodes 1 to 3 the values sum to 1 and
 * the derivatives to 0.
 */
#include "model/geometry/tri_shape.h"

namespace quelm::model {

float tri_shape(int k, float l1, float l2) {
  if (k == 2) return l1;
  if (k == 3) return l2;
  return 1.0f - l1 - l2;
}

float tri_shape_dl1(int k, float, float) {
  if (k == 2) return 1.0f;
  if (k == 3) return 0.0f;
  return -1.0f;
}

float tri_shape_dl2(int k, float, float) {
  if (k == 2) return 0.0f;
  if (k == 3) return 1.0f;
  return -1.0f;
}

}  // namespace quelm::model
