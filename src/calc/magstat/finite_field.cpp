/*
 * Finds, reports and removes node potentials that are NaN or infinite; all three functions work
 * straight on the node and element tables of the open model, so the text must be formed before the
 * field is cleared.
 */
#include "calc/magstat/finite_field.h"

#include <algorithm>
#include <cmath>

#include "base/text_helpers.h"
#include "model/db/model_db.h"

namespace quelm::calc {

int non_finite_node() {
  const model::NodTable& nt = model::db().nod_table;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    if (!std::isfinite(nt.vp_re[u]) || !std::isfinite(nt.vp_im[u])) return k;
  }
  return 0;
}

std::string non_finite_field_text(int node) {
  if (node == 0)
    return "the field solution is not finite (the sources of its system are not finite "
           "numbers): a source or material value is beyond what the solution holds";
  const model::NodTable& nt = model::db().nod_table;
  const auto u = static_cast<std::size_t>(node);
  // The real part is shown when it is the bad one, otherwise the imaginary part: a node holding
  // (1.5, inf) is reported with inf.
  const float value = std::isfinite(nt.vp_re[u]) ? nt.vp_im[u] : nt.vp_re[u];
  return "the field solution is not finite (node " + std::to_string(node) + " at (" +
         number_text(nt.x[u]) + ", " + number_text(nt.y[u]) + ") m holds " +
         number_text(value) + "): a source or material value is beyond what the solution holds";
}

void clear_non_finite_field() {
  model::ModelDb& d = model::db();
  model::NodTable& nt = d.nod_table;
  std::fill(nt.vp_re.begin(), nt.vp_re.end(), 0.0f);
  std::fill(nt.vp_im.begin(), nt.vp_im.end(), 0.0f);
  std::fill(nt.vp_prev.begin(), nt.vp_prev.end(), 0.0f);
  model::EleTable& et = d.ele_table;
  for (int k = 1; k <= et.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    // One bad component resets both, so an element never keeps half of an old reluctivity pair:
    // (0.2, nan) becomes (1, 1).
    if (!std::isfinite(et.reluc_1[u]) || !std::isfinite(et.reluc_2[u]))
      et.reluc_1[u] = et.reluc_2[u] = 1.0f;
  }
}

}  // namespace quelm::calc
