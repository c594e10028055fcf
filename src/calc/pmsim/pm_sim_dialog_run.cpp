/*
 * Carries a settled motor-simulation run through its three stages: opening the force-density
 * files, running the core and writing the result sections. `PmSimFlags` links the stages: the file
 * units stored in it by the first are copied into the core's run record by the second. The files
 * must therefore be opened before the simulation. The sections come last, since they draw on the
 * shared program state as well as on the flags.
 */
#include "calc/pmsim/pm_sim_dialog_run.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/eval/run_side_files.h"
#include "calc/multi/calc_results.h"
#include "calc/pmchar/fem_syn_noload_draw.h"
#include "calc/pmchar/result_pages.h"
#include "calc/pmsim/draw_mot_ident.h"
#include "calc/pmsim/file_multi_ld_lq.h"
#include "calc/pmsim/write_machine_excitation.h"
#include "calc/pmsim/write_machine_loading.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"

namespace quelm::calc {

void pm_sim_density_files(PmSimFlags& f) {
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  // A run with both situations takes the load files, as load alone decides k.
  const int k = f.load != 0 ? 1 : 0;
  FastSideFiles side{f.side_files, 0};
  const int unit = side.open(k == 0 ? "PLT0" : "PLT1", kForceDensityTitle);
  if (k == 0) f.noload_unit = unit;
  else f.load_unit = unit;
  for (int j = 1; j <= mc.extra_line_count; ++j)
    f.line_units[kLineUnitStride * static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(k)] =
        side.open(force_density_kind("PLT3", k, j), kLineDensityTitle);
}

void pm_sim_dialog_simulate(PmSimFlags& f, PmSimServices services) {
  ProgramState& s = state();
  MachineParam& mp = *s.base.machine;
  MultiCtrl& mc = *s.calc.multi_ctrl;
  MultiWdgTab& wdg = *s.calc.multi_wdg;
  // The record is a local copy of the flags; of what the core writes into it, only the status is
  // carried back to `f`.
  PmSimRun run;
  run.noload = f.noload;
  run.load = f.load;
  run.optimise = f.optimise;
  run.current = f.current;
  run.step_from_mesh = f.step_size;
  run.beta_g = f.angle;
  run.motor = f.motor;
  run.path1_units[0] = f.noload_unit;
  run.path1_units[1] = f.load_unit;
  run.path2_units[0] = f.path_noload_unit;
  run.path2_units[1] = f.path_load_unit;
  run.field_unit = f.field_unit;
  run.line_units = f.line_units;
  mc.n_beta = 1;
  // Both entries get the same angle, in keeping with the single beta set above.
  s.calc.ident_grid->angles[0] = s.calc.ident_grid->angles[1] = f.angle;
  // The clamp keeps a count outside the table's range from indexing past the winding arrays.
  for (int i = 0; i < std::clamp(wdg.key_count, 0, kMaxRunWindings); ++i) {
    wdg.amplitude[static_cast<std::size_t>(i)] = 0.0f;
    wdg.currents[static_cast<std::size_t>(i)] = 0.0f;
  }
  model_magnets(services.magnet_count, services.remanence);
  // Saved before the core runs and afterwards written to both records, so the machine record also
  // ends with the value that `multi_ctrl` held here.
  const float omega = mc.omega;
  // The movie: a picture of every position in the kind asked for.
  const std::int32_t plot_mode = mc.eval.plot_mode;
  mc.eval.plot_mode = s.calc.results->motor_sim.movie_kind;
  calc_pmysn(run, services);
  mc.eval.plot_mode = plot_mode;
  mp.omega = omega;
  mc.omega = omega;
  f.error = run.status == kPmSimAcceptedStatus ? 0 : run.status;
}

bool pm_sim_dialog_sections(const PmSimFlags& f, int result_unit) {
  ProgramState& s = state();
  const MultiCtrl& mc = *s.calc.multi_ctrl;
  const MachineParam& mp = *s.base.machine;
  // Tested before anything is changed, so a short run leaves the results and control state as they
  // were.
  if (mc.num_move_pos < 3) return false;
  // Peak current per winding becomes the RMS total over the parallel windings: 10 A with 2
  // parallel windings gives 14.14 A.
  s.calc.result_values->current = f.current * mp.num_par_wdgs / std::sqrt(2.0f);
  if (f.noload != 0) {
    const RunPagesGraphics pages;
    fem_syn_noload_draw(1, 0.0f);
  }
  // The section shows the Ld and Lq of this run's grid, which the d/q section below states.
  if (f.load != 0) take_rated_ld_lq(f.current, f.reluctance);
  write_machine_loading(result_unit, f.reluctance);
  // Needs both situations, whereas the d/q section after it needs only the load run.
  if (f.noload != 0 && f.load != 0) draw_mot_ident();
  if (f.load != 0) file_multi_ld_lq(result_unit, f.current, f.reluctance);
  ControlState& c = control();
  c.ctrl_word_block.set_integer(34, 1);
  if (f.linear == 0) c.coord_system = kCoordPolar;
  return true;
}

}  // namespace quelm::calc
