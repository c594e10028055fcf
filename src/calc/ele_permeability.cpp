/*
 * Inverts the magnitude of an element's stored reluctivity; as that is never negative, -1 cannot
 * be mistaken for a value.
 */
#include "calc/ele_permeability.h"

#include <cmath>

#include "model/model_db.h"

namespace quelm::calc {

float get_ele_muer(int access, int key) {
  (void)access;
  const model::EleTable& t = model::db().ele_table;
  if (!t.in_use(key)) return -1.0f;
  float nu = t.reluc_1[static_cast<std::size_t>(key)];
  if (nu == 0.0f) return -1.0f;
  return 1.0f / std::fabs(nu);
}

}  // namespace quelm::calc
