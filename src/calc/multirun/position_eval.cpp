// The evaluation of a solved slice, in its fixed order (the winding entities, the column
// fluxes, the path forces and their slice sums, energy and demagnetisation, the air-gap
// harmonics and curve values of the last slice, the line samples, the status line), and the
// work once per position, current step and pass after its last slice (the skew average, the
// tables of the position, the density files, the losses, the curve values, the period closure,
// the picture and the flux-density storage); the end of a position; the result file.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "base/messages.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "calc/multirun/airgap_four_file.h"
#include "calc/multirun/multi_result_file.h"
#include "calc/multirun/multi_run_state.h"
#include "calc/solver/field_status.h"
#include "calc/solver/solver_control.h"
#include "model/db/model_scans.h"
#include "model/draw/picture_management.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "io/files/file_units.h"

namespace quelm::calc {

bool MultiRun::line_pass(int k) const { return k == 1; }

double MultiRun::skew_divisor() const {
  return skew_.on && skew_.steps >= 2 ? static_cast<double>(skew_.steps) : 1.0;
}

// A flux, force or energy that is not a number ends the run as a failed solution.
bool MultiRun::finite_or_fail(double value) {
  if (std::isfinite(value)) return true;
  args_.status = kStatusSolver;
  args_.message = " Field calculation failed: the solution holds values that are not numbers";
  write_mess(args_.message);
  protocol("error in CALC_VP_NEW");
  exit_ = LoopExit::ToEnd;
  return false;
}

void MultiRun::evaluate_slice(int p, int c, int k, int s) {
  if (s == 1) {
    col_sums_.fill(0.0);
    std::fill(magn_max_.begin(), magn_max_.end(), 0.0f);
    std::fill(magn_min_.begin(), magn_min_.end(), 0.0f);
  }
  if (!check_column_entities()) return;
  if (!column_fluxes(p, c)) return;
  for (const auto& v : col_values_)
    if (!finite_or_fail(v[0]) || !finite_or_fail(v[1]) || !finite_or_fail(v[2])) return;
  place_path1();
  if (!slice_forces()) return;
  if (!finite_or_fail(slice_force_.fx) || !finite_or_fail(slice_force_.fy) ||
      !finite_or_fail(slice_force_.torque))
    return;
  // The skewed slices give the mean; the extra last slice of a skewed machine takes no part.
  const bool counted = !skew_.on || s <= skew_.steps;
  if (counted) {
    const double f = static_cast<double>(slice_weight_) * mc_.machine_factor;
    sum_fx_ += slice_force_.fx * f;
    sum_fy_ += slice_force_.fy * f;
    sum_t_ += slice_force_.torque * f;
    add_column_sums(p, c);
    slice_energy_demag(p, c, k, s);
    if (exit_ != LoopExit::None) return;
  }
  if (s == skew_.slices) {
    airgap_harmonics(c, k);
    last_slice_curve_values(p, c, k);
  }
  line_evaluations(k);
  show_status(p, c, k, s);
}

void MultiRun::end_of_pass(int p, int c, int k) {
  // The evaluation time of a position includes the end of its pass (files, losses, pictures).
  const auto t0 = std::chrono::steady_clock::now();
  const double n = skew_divisor();
  if (n > 1.0) {
    std::vector<float>& energy = res_.eval.energy;
    const std::size_t at = PositionEvalTables::energy_cell(c, p);
    if (at < energy.size()) energy[at] = static_cast<float>(energy[at] / n);
  }
  const auto fx = static_cast<float>(sum_fx_ / n), fy = static_cast<float>(sum_fy_ / n);
  const auto t = static_cast<float>(sum_t_ / n);
  res_.pos_torque.ref(p, 1, c, k) = t;
  res_.force1_grid.ref(p, 1, c, k) = fx;
  res_.force2_grid.ref(p, 1, c, k) = fy;
  store_columns(p, c, k);
  value_curve_[static_cast<std::size_t>(p - 1)] = rotation_ ? t : std::hypot(fx, fy);
  unskewed_curve_[static_cast<std::size_t>(p - 1)] = static_cast<float>(unskewed_t_);

  field_and_density_files(p, c, k);
  single_position_losses(c, k);
  pass_curve_values(p, c, k);
  period_closure(p, c);
  position_picture(p, c, k);
  store_flux_densities(p, c, k);
  std::fill(magn_max_.begin(), magn_max_.end(), 0.0f);
  std::fill(magn_min_.begin(), magn_min_.end(), 0.0f);
  args_.stats.evaluate_s += seconds_since(t0);
}

void MultiRun::end_of_position(int p) {
  // The value of the position: the torque of a rotation, the force along the movement in a
  // plane model (the larger of its two ranges; none when they are equal), the axial force in
  // an r-z model.
  {
    const int step = std::max(mc_.nsteps, 1), pass = std::max(mc_.n_beta, 1);
    float& v = position_values_[static_cast<std::size_t>(std::clamp(p, 1, kMaxPositions) - 1)];
    const int coord = control().coord_system;
    if (rotation_) {
      v = res_.pos_torque.at(p, 1, step, pass);
    } else if (coord == kCoordRz) {
      v = res_.force2_grid.at(p, 1, step, pass);
    } else if (coord == kCoordCartesian) {
      const float x = std::fabs(mc_.range_phi), y = std::fabs(mc_.phi_start);
      if (x > y) v = res_.force1_grid.at(p, 1, step, pass);
      if (x < y) v = res_.force2_grid.at(p, 1, step, pass);
    }
  }
  // A run that draws no picture of its own shows the model again.
  if (mc_.eval.plot_mode == 0 && mc_.phase_wdg_mode == 0 && p > 3)
    model::show_model(state().calc.fe_contr->allow_demagn > 0.0f ? 1 : 4);
  early_position_correction(p);
  axis_values_[static_cast<std::size_t>(p - 1)] =
      res_.pos_value[static_cast<std::size_t>(p - 1)] * axis_.factor;
  advance_position();
}

void MultiRun::advance_position() {
  const bool placed_at_end = stop_.reached;
  const double coordinate = std::hypot(run_offset1_, run_offset2_);
  if (linear_) {
    run_offset1_ += step_;
    run_offset2_ += step2_;
    running_pos_ += step_ != 0.0 ? step_ : step2_;
  } else {
    running_pos_ += step_;
  }
  loop_ends_ = position_stop_test(stop_, placed_at_end, coordinate, running_pos_);
}

void MultiRun::write_result_file() {
  int unit = state().io.file_units->result_unit;
  ResultFileRun r;
  r.move_flag = move_flag_ ? 1 : 0;
  r.coord_system = control().coord_system;
  r.move_mode = rotation_ ? 0 : (linear_ ? 1 : 3);
  r.speed = mc_.calc_speed != 0.0f ? mc_.calc_speed : machine_.speed;
  r.pole_pairs = std::max(machine_.num_pol_pair, 1);
  r.period = rotation_ ? 360.0f / static_cast<float>(r.pole_pairs) : machine_.move_period;
  r.arm_length = machine_.arm_length;
  r.num_par_wdgs = std::max(machine_.num_par_wdgs, 1.0f);
  r.exc_kind = mc_.exc_kind;
  const float angle = state().calc.ident_grid->angles[0];
  r.run_angle_iup = angle != 0.0f ? angle : mc_.shape_phase;
  r.shape_code = wdg_.shape.code;
  r.force_calc_flag = mc_.force_eval >= 0 ? 1 : 0;
  r.calc_mode = machine_.calc_mode;
  r.skew_angle = skew_angle_;
  // The magnets and the demagnetisation checks of the run: one evaluation per counted slice.
  const CtrlWordBlock& w = control().ctrl_word_block;
  r.demag_switch = w.integer(model::kWordMagnets);
  r.demag_count = demag_seen_ ? (skew_.on ? std::max(skew_.steps, 1) : 1) : 0;
  r.num_magnets = std::clamp(control().mag_count, demag_seen_ ? 1 : 0, 4);
  for (std::size_t m = 0; m < 4; ++m) {
    r.magnet_br_sq[m] = w.real(static_cast<std::size_t>(model::kWordMagnitudes) + m);
    if (!slice_demag_.empty()) r.magnet_area[m] = slice_demag_.front().class_area[m];
  }
  r.magnet_nu = w.real(model::kWordMinMagnetReluc);
  r.magnet_temp = w.real(kWordMagnTemp);
  r.magnet_temp_coeff = state().model.magnet->temcoefbr;
  r.demag_pct_limit = state().model.fe_loss->basind[6];
  r.demag_limit = state().calc.fe_contr->allow_demagn;
  file_multi(unit, 1, r);
  // The magnet section leaves the values of its last line: the demagnetisation results of the
  // run (`post_models` "AV_DEMAGN").
  if (unit > 0 && r.demag_switch > 0 && r.demag_count > 0) {
    CalcResultValues& v = *state().calc.result_values;
    v.max_demagn = r.demag_cells[0];
    v.av_demagn = r.demag_cells[1];
    v.area_demagn = r.demag_cells[2];
  }
  // The air-gap induction harmonics close the file; without a result file they are not
  // written (no second file is asked for).
  if (unit > 0) file_airgap_four(unit, mc_.nsteps, mc_.n_beta);
}

}  // namespace quelm::calc
