/*
 * Carries a multiple calculation from the dialogue's settings to the closing protocol line.
 * multi_dialog_start copies the settings into the shared control, winding and grid state and
 * stores the machine's skew in the run object; multi_dialog_run then calculates and reports. The
 * start must come first and with the same object, since the second call writes the stored skew
 * back into the machine parameters. In between, multi_dialog_run changes shared state for the
 * calculation and puts the skew and the form factors back afterwards.
 */
#include "calc/multirun/multi_dialog_run.h"

#include <cstddef>
#include <string_view>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/machine_data_block.h"
#include "calc/eval/machine_param_block.h"
#include "calc/eval/run_report.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/move_loss_report.h"
#include "calc/magstat/calc_timer.h"
#include "calc/multirun/multi_run.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"

namespace quelm::calc {

namespace multi_dialog_run_detail {
namespace {

constexpr std::size_t kTitleLength = 40;

}  // namespace
}  // namespace multi_dialog_run_detail

void multi_dialog_start(MultiDialogRun& run) {
  using namespace multi_dialog_run_detail;  // NOLINT(google-build-using-namespace)
  MultiCtrl& m = *state().calc.multi_ctrl;
  MachineParam& mp = *state().base.machine;
  // extra_x and extra_y need at least extra_paths entries. The point count comes from the x list,
  // so the y list of a line must be as long.
  m.extra_line_count = run.extra_paths;
  for (int j = 0; j < run.extra_paths; ++j) {
    const auto u = static_cast<std::size_t>(j);
    m.extra_line_points[u] = static_cast<int>(run.extra_x[u].size());
    m.eval.line_x[u] = run.extra_x[u];
    m.eval.line_y[u] = run.extra_y[u];
    m.eval.line_use[u] = 1;
    m.eval.line_fixed[u] = 0;
  }
  m.force_dens_eval = run.density ? 1 : 0;
  // Off is -1 here, not 0 as for the density switch.
  m.force_eval = run.with_force ? 1 : -1;
  MultiWdgTab& w = *state().calc.multi_wdg;
  w.key_count = w.count_pos = m.source_count;
  m.num_windings = m.source_count;
  m.exc_kind = 1;
  // One current angle of 0 degrees: the count and the single grid entry have to agree.
  m.n_beta = 1;
  state().calc.ident_grid->angles[0] = 0.0f;
  // Movements other than a rotation start at 0, which also lets them pass the start position test
  // before the loss print-out.
  m.move_start = m.move_action == kMoveRotation ? m.phi_start : 0.0f;
  set_run_speed(mp.speed, false);  // as given, also at rest
  write_protocol_line("Multiple I/x-calculation");
  run.skew_angle = mp.skew_angle;
  run.nskew = mp.nskew;
}

void multi_dialog_run(MultiDialogRun& run) {
  using namespace multi_dialog_run_detail;  // NOLINT(google-build-using-namespace)
  MultiCtrl& m = *state().calc.multi_ctrl;
  MachineParam& mp = *state().base.machine;
  MultiWdgTab& w = *state().calc.multi_wdg;
  const bool losses = state().model.fe_loss->loss_flag != 0;
  report_calculation();
  machine_data(run.result_unit);
  // A single position with losses: the iron of a rotating field (form factor 1.8) for the run.
  auto& form = state().model.mc_key_curves->mck_fillf;
  // Saved before the override below and written back after the calculation, as the curve data is
  // shared with the rest of the program.
  const float form1 = form[1], form2 = form[2];
  if (m.num_move_pos <= 1 && m.nsteps >= 1 && losses) form[1] = form[2] = kSinglePositionFormFactor;
  // A waveform run without movement steps through the time of one period of the currents.
  if (!m.movement_flag && run.waveform) {
    if (m.current_source == 2) m.current_source = 3;
    if (m.source_count == 1) w.phases[0] = 0.0f;
    m.angle = 0.0f;
    m.move_action = kMoveTime;
    mp.num_pol_pair = 1;
    mp.npols_gen = 2;
    // The skew is dropped for the calculation over time; the values kept by multi_dialog_start
    // bring it back.
    mp.skew_angle = 0.0f;
    mp.nskew = 0;
  }
  std::int32_t timer = 0, hour = 0, minute = 0;
  // The same timer goes through both time_calc calls around the calculation and is then handed to
  // write_time_calc.
  time_calc(timer, hour, minute);
  run.magnetostatic = control().problem_type == kProblemMagnetostatic;
  // For another problem type the calculation is skipped, while the restoring, the time and the end
  // line still follow; status and message stay as they were.
  if (run.magnetostatic) {
    MultiRunArgs args;
    args.periodicity = run.step_size_flag;
    args.path1_units = run.path1_units;
    args.path2_units = run.path2_units;
    args.line_units = run.line_units;
    args.path1_title = blank_pad(" Multiple calculation airgap 1", kTitleLength);
    args.path2_title = blank_pad(" Multiple calculation airgap 2", kTitleLength);
    args.line_title = blank_pad(" Multiple calculation additional path", kTitleLength);
    args.write_file = 1;
    // One loss switch drives the three loss arguments together.
    args.losses = args.cu_losses = args.loss_data = losses ? 1 : 0;
    calc_field_multi(args);
    run.status = args.status;
    run.message = args.message;
  }
  // Reached whatever status the calculation returned. An early return added above this point would
  // leave the changed skew and form factors in the shared state.
  mp.skew_angle = run.skew_angle;
  mp.nskew = run.nskew;
  form[1] = form1;
  form[2] = form2;
  time_calc(timer, hour, minute);
  // The losses are those of a run from the start position 0: the machine parameters and, with
  // the loss print-out on, the losses over the positions.
  if (run.magnetostatic && run.status == 0 && losses && m.move_start == 0.0f &&
      run.result_unit > 0) {
    print_machine_parameters(run.result_unit);
    if (state().model.fe_loss->print_control != 0) print_losses_calc_movement(run.result_unit);
  }
  write_time_calc(run.result_unit, timer);
  write_protocol_line("End Multiple I/x-calculation");
}

}  // namespace quelm::calc
