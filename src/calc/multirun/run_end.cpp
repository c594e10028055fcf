// The end of a run, in its fixed order: the positions counted, the last-position correction,
// the covered range, the current steps, the model put back, the cogging torque, the Fourier
// step (energy derivative, skew, result values), the result file and the end outputs, then
// the settings, the second force path and the demagnetisation arrays put back or freed. A run
// that failed inside its loop keeps its tables and goes from the result file on; a refused run
// writes only the end outputs.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/force_dens_2d_file.h"
#include "calc/eval/path_out_of_air.h"
#include "calc/eval/result_file_header.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/solver/field_status.h"
#include "calc/solver/solver_control.h"
#include "calc/losses/loss_reports.h"
#include "calc/multi/calc_results.h"
#include "io/files/file_units.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/move_steps.h"
#include "calc/multirun/multi_run_state.h"
#include "io/units/fortran_io.h"
#include "grf/view_state.h"
#include "model/db/model_db.h"
#include "model/draw/picture_management.h"
#include "model/draw/sketch_lines.h"
#include "model/transform/airgap_cut_state.h"

namespace quelm::calc {

namespace {

// The share of the movement or cogging period a no-load run must cover for its cogging torque.
constexpr double kCoggingShare = 0.95;
// The text and title lines of a result file.
constexpr int kFileLine = 80;

}  // namespace

// The early-position correction at the third position of a loaded rotation: a first torque
// below half of the second is raised to its neighbourhood and written to the protocol.
void MultiRun::early_position_correction(int p) {
  if (p != 3 || !rotation_ || noload_ != 0 || mc_.phase_wdg_mode != 0) return;
  const int step = std::max(mc_.nsteps, 1), pass = std::max(mc_.n_beta, 1);
  float& y1 = res_.pos_torque.ref(1, 1, step, pass);
  const float before = y1;
  if (!correct_end_value(y1, res_.pos_torque.at(2, 1, step, pass),
                         res_.pos_torque.at(3, 1, step, pass)))
    return;
  corrected_in_loop_ = true;
  protocol(io::fmt_string("(A,1PE12.4,A,1PE12.4)", "Torque of position 1 corrected from ", before,
                          " to ", y1));
}

void MultiRun::last_position_correction() {
  const int n = computed_;
  if (n < 3 || !rotation_ || corrected_in_loop_ || mc_.phase_wdg_mode != 0 || noload_ != 0)
    return;
  // A value the period closure copied from the first position is no outlier.
  if (closure_copied_ == n) return;
  const int step = std::max(mc_.nsteps, 1), pass = std::max(mc_.n_beta, 1);
  float& v = res_.pos_torque.ref(n, 1, step, pass);
  const float before = v;
  if (!correct_end_value(v, res_.pos_torque.at(n - 1, 1, step, pass),
                         res_.pos_torque.at(n - 2, 1, step, pass)))
    return;
  protocol(io::fmt_string("(A,I4,A,1PE12.4,A,1PE12.4)", "Torque of position ", n,
                          " corrected from ", before, " to ", v));
}

void MultiRun::end_of_run() {
  if (refused_) {
    mc_.num_move_pos = 0;
    restore_model();
    reason_into_result_file();
    if (saved_coord_ != kCoordRz) end_outputs();
  } else if (exit_ == LoopExit::ToEnd) {
    close_after_failure();
  } else {
    close_completed_run();
  }
  if (args_.status > 0) {
    machine_.skew_angle = saved_skew_;
    machine_.nskew = saved_skew_steps_;
    mc_.redraw_word = 1;
    model::redraw_pictures();
    path_slot(kSlotForcePath1).count = 0;
  }
  // The settings go back on every way out, whatever the number of positions.
  put_back_material_buffer();
  put_back_settings();
  // The cuts the run kept join the model at the call; a model left at the last position has
  // the mesh of that move, so the next move searches its cuts afresh.
  if (left_moved_) model::airgap_cut_state().paths = {};
  mc_.restart_word = 0;
  restore_path2();
  free_demag_arrays();
}

void MultiRun::close_completed_run() {
  const int n = std::max(computed_, 1);
  mc_.num_move_pos = n;
  state().calc.multi_pos->load_pos_count = computed_;
  state().calc.multi_pos->results_valid = computed_ > 0;
  left_moved_ = stays_at_last_position() && computed_ > 0;
  if (computed_ < 3) {
    // One or two positions: no result values, no result file, no end outputs; the model
    // still goes back to where it was, unless the caller keeps it where the run left it. The
    // losses of a single position are its own: the loss reports read them, and the loss
    // density of every element evaluated stays with the model put back.
    if (single_losses_) loss_report_records();
    if (!stays_at_last_position())
      restore_model(single_losses_ ? Kept::LossDensities : Kept::Nothing);
    return;
  }
  last_position_correction();
  final_line_evaluation();
  mc_.travel_result =
      static_cast<float>(rotation_ ? range_ * 180.0 / kPiDouble : range_ * 1000.0);
  force_density_2d_file();
  losses_after_run();
  if (args_.status != 0 && mc_.nsteps > 1) mc_.nsteps -= 1;
  // The loss density of every element evaluated stays with the model put back (for the colour
  // plots and the element data of the scripts).
  if (!stays_at_last_position()) restore_model(Kept::LossDensities);
  final_field();
  const bool axisymmetric = saved_coord_ == kCoordRz;
  if (noload_ != 0 && saved_coord_ == kCoordPolar && mc_.phase_wdg_mode == 0 &&
      machine_.move_period > 0.0f)
    cogging_or_why_not();
  step_maxima();
  final_diagrams();
  if (!axisymmetric) fourier_step();
  if (args_.write_file != 0 && args_.status == 0) write_result_file();
  if (!axisymmetric) end_outputs();
}

// The cogging torque of a no-load rotation that covers the movement period, or one cogging
// period (the slot and pole period 360 / lcm(Q, 2p) degrees) or more; a shorter run says why
// it gives none (and 0).
void MultiRun::cogging_or_why_not() {
  const int lcm = calc_lcm_steps(machine_.tot_num_slot, std::max(machine_.num_pol_pair, 1));
  const double period = machine_.move_period;
  const double cogging_period = std::min(period, 360.0 / std::max(lcm, 1));
  // The span of the positions solved (the run may start at another angle than 0).
  const double span =
      std::fabs(static_cast<double>(res_.pos_value[count_of(computed_) - 1]) - res_.pos_value[0]) *
      180.0 / kPiDouble;
  if (span >= kCoggingShare * period) {
    cogging_torque();
    return;
  }
  if (span >= kCoggingShare * cogging_period) {
    const double periods =
        std::max(1.0, std::floor(span / cogging_period + (1.0 - kCoggingShare)));
    cogging_torque_over_periods(periods * cogging_period * kPiDouble / 180.0);
    return;
  }
  // No value of an earlier run stands for this one.
  state().calc.result_values->cogg_torque = 0.0f;
  const std::string text = io::fmt_string(
      "(A,F8.3,A,F8.3,A)", " No cogging torque: the run covers", static_cast<float>(span),
      " Degr of the cogging period of", static_cast<float>(cogging_period), " Degr");
  protocol(text);
  write_mess(text);
}

// Whether the model stays where the last position left it: the caller does not want it back at
// its start position. A run that moves the phase windings instead of the rotor puts the model
// back all the same (its windings rebuilt per phase are the run's, not the model's), and so
// does a run that failed inside its loop (its last move or solve may have been left halfway).
bool MultiRun::stays_at_last_position() const {
  return mc_.reset_to_start == 0 && mc_.phase_wdg_mode == 0;
}

// The field of the model put back, solved once more from the controls of the loop's start: the
// model at the call, at its start position with its own sources, is what the pictures and the
// evaluations after the run show; a model that stays at the last position is solved there, with
// the sources of the last current step, by the run itself.
// Its status is the run's (a failed solve writes no result file). A model that has no field
// sources of its own (the run set all of them) has the zero field there when the run fed
// currents, else it keeps its potentials and the run its status. The solve leaves the model as
// it was at the call but for the field of a successful solve (node potentials and element
// reluctivities): the cursors it moved come back.
int MultiRun::final_solve() {
  solve_controls_.put_back(true);
  const NoSources no_sources = currents_fed() ? NoSources::ZeroField : NoSources::Fail;
  const auto solve = [no_sources] { return calc_field_mag(no_sources).code; };
  return farm_ && !stays_at_last_position() ? farm_->solve({positions_ + 1, 0, 0, 0}, solve)
                                             : solve();
}

void MultiRun::final_field() {
  const auto t0 = std::chrono::steady_clock::now();
  const int status = final_solve();
  args_.stats.solve_s += seconds_since(t0);
  if (status != kStatusNoSources) args_.status = status;
  // A solved field stays with the model put back.
  if (!stays_at_last_position()) restore_model(status == 0 ? Kept::Field : Kept::Nothing);
  if (grf::view().graphics_on != 0) {
    model::redraw_pictures();
    model::show_model(state().calc.fe_contr->allow_demagn > 0.0f ? 1 : 4);
  }
}

// The reason a run ended without its results (refused at the set-up, a path left or without
// mesh in the loop, ...) into the result file open for the run: the message line and the log
// have it, and the file says why its tables end there or are missing.
void MultiRun::reason_into_result_file() const {
  const int unit = state().io.file_units->result_unit;
  if (unit > 0 && args_.status != 0 && !trimmed(args_.message).empty())
    io::write_fmt(unit, "(A)", std::string(trimmed(args_.message)));
}

// A failure inside the loop: the positions computed so far stay in the tables; the result
// file and the end outputs follow.
void MultiRun::close_after_failure() {
  mc_.num_move_pos = std::max(computed_, 0);
  state().calc.multi_pos->load_pos_count = computed_;
  state().calc.multi_pos->results_valid = computed_ > 0;
  if (args_.status != 0 && mc_.nsteps > 1) mc_.nsteps -= 1;
  restore_model();
  reason_into_result_file();
  if (args_.write_file != 0 && args_.status == 0) write_result_file();
  if (saved_coord_ != kCoordRz) end_outputs();
}

void MultiRun::end_outputs() {
  const int unit = state().io.file_units->result_unit;
  if (unit > 0 && state().calc.fe_contr->allow_demagn > 0.0f && demag_seen_)
    print_demagn_data(step_demag_share(), run_br_max_, run_br_min_,
                      h_limit_, unit);
  state().calc.multi_pos->load_pos_count = computed_;
  if (unit > 0 && args_.loss_data != 0) print_basic_losses_data(unit);
  // A skew that is no whole number of position steps is said again: the lines of the
  // positions have covered what the set-up showed.
  if (skew_.misfit) write_mess_at(23, 1, 9, skew_.message);
  if (left_air_ == kSlotForcePath1) say_run_end_out_of_air(1);
  if (left_air_ == kSlotForcePath2) {
    say_run_end_out_of_air(2);
    // Its segments drawn in colour 4, so that they reach the DXF capture too (the path
    // itself was emptied when it left the air; its kept copy holds the points).
    const PathSlot& p2 = path_slot(kSlotForce2Copy);
    for (std::size_t i = 1; i < count_of(p2.count); ++i)
      model::draw_line_dxf(p2.x[i - 1], p2.y[i - 1], p2.x[i], p2.y[i], 4);
  }
}

// The two-dimensional Fourier file of the air-gap force density: the space harmonics stored
// at every position analysed over the positions. What the file dialog leaves in its flag is
// the run's status from here on; a dialog left without a file writes nothing, and the file
// counter moves on all the same.
void MultiRun::force_density_2d_file() {
  if (mc_.force_dens_eval == 0 || density_rows_ < 1) return;
  protocol(" 2d-force evaluation");
  const int step = std::clamp(mc_.nsteps, 1, static_cast<int>(res_.step_irms.size()));
  const float current = res_.step_irms[static_cast<std::size_t>(step - 1)];
  const auto& names = state().calc.multi_pos->force_names;
  const std::size_t entry =
      current < 1e-4f ? 0 : std::min(static_cast<std::size_t>(step), names.size() - 1);
  const std::string extension = blank_pad(names[entry].view().substr(0, 5), 15);
  int unit = 0;
  int flag = args_.status;
  std::string text;
  open_file_data_di(unit, flag, text, kFileLine, extension,
                    blank_pad(" 2D-FOURIER-TRANSFORMATION FORCE", kFileLine));
  args_.status = flag;
  if (flag == 0) {
    PositionEvalTables& t = res_.eval;
    const std::vector<float> positions = display_coordinates();
    write_force_dens_2d(unit, positions, t.fn_mean, t.fn_cos, t.fn_sin, density_orders_,
                        t.ft_mean, t.ft_cos, t.ft_sin, text, computed_, args_.density_files,
                        current, skew_.on ? 1 : 0, skew_.on ? skew_.steps : 0);
    io::file_close_keep(unit);
  }
  ++args_.density_files;
}

void MultiRun::restore_path2() {
  PathSlot& saved2 = path_slot(kSlotForce2Copy);
  if (saved2.count <= 0) return;
  // The copy came from this slot and holds no more points than it.
  (void)set_path_slot(kSlotForcePath2,
                      std::span<const float>(saved2.x).first(count_of(saved2.count)),
                      std::span<const float>(saved2.y).first(count_of(saved2.count)));
  saved2.count = 0;
}

void MultiRun::free_demag_arrays() {
  for (std::vector<float>* v : {&magn_max_, &magn_min_, &slice_max_}) {
    v->clear();
    v->shrink_to_fit();
  }
}

// The end of a run that its rotor move left at once: the saved path back, the model and the
// settings put back, nothing written.
void MultiRun::end_direct() {
  mc_.num_move_pos = std::max(computed_, 0);
  restore_path2();
  restore_model();
  reason_into_result_file();
  put_back_material_buffer();
  machine_.skew_angle = saved_skew_;
  machine_.nskew = saved_skew_steps_;
  put_back_settings();
  free_demag_arrays();
}

}  // namespace quelm::calc
