#include "calc/magstat/result_reset.h"

#include "base/program_state.h"
#include "calc/losses/loss_state.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/loss_arrays.h"
#include "calc/multi/multi_ctrl.h"
#include "model/db/model_db.h"

namespace quelm::calc {

void lua_clear_fe_results() {
  ProgramState& s = state();
  model::ModelDb& d = model::db();
  model::NodTable& nodes = d.nod_table;
  for (int k = 1; k <= nodes.hwm; ++k) {
    if (!nodes.in_use(k)) continue;
    nodes.vp_re[static_cast<std::size_t>(k)] = 0.0f;
    nodes.vp_im[static_cast<std::size_t>(k)] = 0.0f;
  }
  s.calc.loss_lists->loss_pos_count = 0;
  loss_state().sim_selection = 0;
  s.calc.multi_ctrl->n_cur = 0;
  s.calc.multi_ctrl->n_beta = 0;
  *s.calc.result_values = CalcResultValues{};
  IdentGrid& grid = *s.calc.ident_grid;
  grid.currents.fill(0.0f);
  grid.magnet_flux.fill(0.0f);
  grid.angles.fill(0.0f);
  grid.ld = {};
  grid.lq = {};
  // The stored potential sets become empty; their values stay.
  d.nod_vp_columns.count.fill(0);
}

}  // namespace quelm::calc
