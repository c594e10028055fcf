/*
 * Zeroes the node potentials and sets the step and position counters to 0; the tables behind those
 * counters are not touched.
 */
#include "calc/result_reset.h"

#include "app/program_state.h"
#include "calc/calc_results.h"
#include "calc/loss_arrays.h"
#include "calc/multi_ctrl.h"
#include "model/model_db.h"

namespace quelm::calc {

void lua_clear_fe_results() {
  ProgramState& s = state();
  model::NodTable& nodes = s.model_db->nod_table;
  // Keys start at 1, and the highest one, hwm, belongs to the range.
  for (int key = 1; key <= nodes.hwm; ++key) {
    if (!nodes.in_use(key)) continue;
    nodes.vp_re[static_cast<std::size_t>(key)] = 0.0f;
    nodes.vp_im[static_cast<std::size_t>(key)] = 0.0f;
  }
  s.loss_lists->loss_pos_count = 0;
  s.multi_ctrl->n_cur = 0;
  s.multi_ctrl->n_beta = 0;
  *s.result_values = CalcResultValues{};
}

}  // namespace quelm::calc
