#include "calc/magstat/result_reset.h"

#include "base/program_state.h"
#include "calc/losses/loss_state.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/loss_arrays.h"
#include "model/db/model_db.h"
#include "model/runs/multi_ctrl.h"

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
  // The result blocks of the last runs: the current and current angle by which the loss mask
  // names the stored simulations, the grids over current and angle steps of the multi-position
  // and motor-simulation runs and the per-step flux tables of the motor simulations.
  CalcResults& r = *s.calc.results;
  r.snapshot_current.fill(0.0f);
  r.snapshot_beta.fill(0.0f);
  r.curve_max_tab = {};
  MotorSimResults& ms = r.motor_sim;
  for (MotorSimGrid* g : {&ms.volt_fund, &ms.psi_step, &ms.volt_phase, &ms.torque_mean,
                          &ms.torque_ripple})
    *g = {};
  ms.ripple_order = {};
  // What the PM synchronous motor simulation leaves per current step: the load currents, the
  // torque constants, the magnet flux found, the voltage fundamentals and phases of the
  // windings and the winding-sum curves.
  ms.step_currents.fill(0.0f);
  ms.torque_const.fill(0.0f);
  ms.psi_magnet_sim.fill(0.0f);
  ms.wdg_volt = {};
  ms.wdg_phase = {};
  ms.wdg_sum = {};
  // The armature resistance of the last multi-position run, which its result file, the loss
  // and efficiency sections and the machine loading print, and its per-slice demagnetisation.
  r.equiv_resistance.fill(0.0f);
  r.equiv_resistance_ordered.fill(0.0f);
  r.slice_demag_h.fill(0.0f);
  r.slice_demag_share.fill(0.0f);
  MotorFluxTables& ft = ms.flux_tables;
  ft.cur.fill(0.0f);
  ft.psa.fill(0.0f);
  ft.emk.fill(0.0f);
  ft.torq.fill(0.0f);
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
