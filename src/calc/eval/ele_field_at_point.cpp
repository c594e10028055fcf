#include "calc/eval/ele_field_at_point.h"

#include <algorithm>

#include "calc/fe/element_energy.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/field_constants.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"

namespace quelm::calc {

void ele_field_at_point(int key, float xi, float eta, float* b_re, float* b_im) {
  b_re[0] = b_re[1] = b_im[0] = b_im[1] = 0.0f;
  const auto& t = model::db().ele_table;
  if (!t.in_use(key)) return;
  model::EleCoords x{}, y{}, ar{}, ai{};
  int k = key;
  const int n = std::min(model::read_ele_nd_vp(2, k, x, y, ar, ai), kEleDim);
  const auto u = static_cast<std::size_t>(key);
  induc(n, x.data(), y.data(), ar.data(), ai.data(), t.type[u], key, xi, eta, b_re[0], b_im[0],
        b_re[1], b_im[1], relative_length(t.sekey[u]));
}

}  // namespace quelm::calc
