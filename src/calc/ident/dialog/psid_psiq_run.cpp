#include "calc/ident/dialog/psid_psiq_run.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/machine_data_block.h"
#include "calc/eval/run_report.h"
#include "calc/ident/dialog/ident_currents.h"
#include "calc/ident/dialog/ident_dialog_values.h"
#include "calc/ident/dialog/ident_run_reset.h"
#include "calc/ident/dialog/psi_dialog_tables.h"
#include "calc/ident/dialog/psi_noload.h"
#include "calc/ident/dqgrid/calc_psid_psiq_grid.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/losses/current_shape_file.h"
#include "calc/magstat/calc_timer.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/current_steps.h"
#include "calc/multi/machine_length_factor.h"
#include "calc/multi/move_paths.h"
#include "calc/multi/phase_wdg_entries.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/multi_run.h"
#include "calc/pmchar/fem_syn_noload_draw.h"
#include "calc/pmsim/optimize_be.h"
#include "calc/pmsim/write_machine_excitation.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_snapshots.h"
#include "model/draw/picture_management.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_reluct.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/runs/position_eval_tables.h"
#include "model/windings/machine_data.h"
#include "model/windings/phase_windings.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_front.h"

namespace quelm::calc {

namespace psid_psiq_run_detail {
namespace {

constexpr int kPhasePositions = 12;  // runs of at most this many positions rebuild the phases
constexpr int kRunCondition = 119;   // an engine condition that counts as success
constexpr int kNoPathCode = 11;
constexpr const char* kRadiusZero = " Error in PM-Syn-motor, Force radius zero";
constexpr const char* kRunError = " Error in PM-Syn-motor calc. ";
constexpr const char* kPathError = " Problem with move path definition, co_system wrong";
constexpr const char* kFewMoves = " Movesteps = 0, No-Load only ";

int nint(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// One run: its phases in the order of the calculation, the values that pass between them kept
// here.
class PsidPsiqRun {
 public:
  PsidPsiqRun(const PsidPsiqRunInput& in, const PsidPsiqRunServices& services,
              std::int32_t& timer)
      : in_(in), services_(services), timer_(timer) {}
  PsidPsiqRunResult run();

 private:
  void windings();
  bool noload_start();
  bool noload_run();
  bool noload_angles();
  void noload_reference();
  void angle_block() const;
  void grid_run();
  void tables();
  PsidPsiqRunResult hand_over();

  const PsidPsiqRunInput& in_;
  const PsidPsiqRunServices& services_;
  std::int32_t& timer_;
  ProgramState& s_ = state();
  ControlState& c_ = control();
  MachineParam& mp_ = *s_.base.machine;
  MultiCtrl& mc_ = *s_.calc.multi_ctrl;
  MultiWdgTab& wdg_ = *s_.calc.multi_wdg;
  SolverControl& sc_ = *s_.calc.solver;
  FeContrData& fe_ = *s_.calc.fe_contr;
  IdentGrid& ig_ = *s_.calc.ident_grid;
  const bool linear_ = in_.linear;
  const bool reluctance_ = in_.reluctance;
  std::int32_t hour_ = 0, minute_ = 0;
  RunOmega w_;
  int positions_ = 0;
  int windings_ = 0;
  PsidPsiqGridLayout grid_;
  int rows_listed_ = 0;
  PsiDialogInputs tin_;
  PsiDialogResult tables_;
};

PsidPsiqRunResult PsidPsiqRun::run() {
  const PsidPsiqRunResult failed{PsidPsiqRunEnd::kFailed};
  const PsidPsiqRunResult ended{PsidPsiqRunEnd::kEnded};
  windings();
  if (!noload_start()) return failed;
  if (!noload_run()) return failed;
  if (!noload_angles()) return ended;
  noload_reference();
  angle_block();
  grid_run();
  tables();
  return hand_over();
}

// The windings of the run with unit currents (the phase windings of a short run or of a model
// without them), the machine and excitation sections of the result file, the options question.
void PsidPsiqRun::windings() {
  const PathSlot& p1 = path_slot(kSlotForcePath1);
  mc_.last_cur = 1.0f;
  mc_.first_cur = 0.0f;
  set_ident_ref_current(1.0f);
  bool outside = false;
  {
    const std::span<const float> xs(p1.x.data(), static_cast<std::size_t>(p1.count));
    const std::span<const float> ys(p1.y.data(), static_cast<std::size_t>(p1.count));
    for (int i = 0; i < wdg_.key_count; ++i) {
      int kind = kSrcWinding, inside = 0;
      ent_in_polygon(kind, wdg_.keys[static_cast<std::size_t>(i)], xs, ys, inside);
      outside = inside == 0;
    }
  }
  if (mc_.nmove <= kPhasePositions || model::windings().phase_tabs.num_phases < 1) {
    services_.save_model();
    // The coil sides beyond the path (the stator) take the radius, those inside it its negative.
    if (model::def_phase_wdgs(outside ? mp_.fc_radius : -mp_.fc_radius) == model::kPhaseDone)
      publish_phase_windings();
  }
  set_winding_amplitudes(1.0f);
  mc_.num_windings = mc_.pos_wdg_count = std::min(wdg_.key_count, kMaxRunColumns);
  clear_ident_results();
  mc_.currents.fill(1.0f);
  msk::open_mask("MFFIELDD", 0);
  report_calculation();
  machine_data(in_.result_unit);
  // What excites the rotor in this identification, for its result sections and files: an
  // excitation winding with the load excitation current of the model.
  model::set_rotor_excitation(in_.exc_present, in_.se_current, in_.se_ampere_turns,
                              mc_.load_ex_cur);
  // The pages of this identification, whatever a run before left: the current shape of its
  // windings, no magnet flux until its no-load run finds one, no no-load tables but those its
  // no-load run keeps, and the current of a rotor without a field source once its grid is laid
  // out.
  set_page_run(s_.calc.results->pm, *s_.calc.multi_pos, wdg_.shape.code, 0.0f);
  {
    int magnet_count = 0;
    float remanence = 0.0f;
    model_magnets(magnet_count, remanence);
    write_machine_excitation(in_.result_unit, magnet_count, remanence, in_.exc_present,
                             reluctance_ ? 1 : 0, in_.se_current, in_.se_ampere_turns,
                             mc_.load_ex_cur);
  }
  if (!in_.replaying && !unattended_run()) services_.field_options();
}

// Before the no-load run: a reluctance machine searches its current angle instead; the length
// of the machine results, the positions of the last run cleared; false without a force radius,
// or when the fast snapshot round the search was not taken (nothing frozen) or not put back.
bool PsidPsiqRun::noload_start() {
  if (reluctance_) {
    if (services_.save_fast() != 0) {
      write_mess(model::kFastSaveFailed);
      return false;
    }
    model::upd_ele_reluct_fast(0, 0.05f);
    set_winding_amplitudes(0.5f);
    std::vector<float> ref(wdg_.phases.begin(), wdg_.phases.end());
    optimize_be(in_.result_unit, -100.0f, 140.0f, linear_ ? 0 : 1, 1, 1, ref);
    std::string text;
    corect_poc_file(text);
    if (services_.restore_fast() != 0) {
      write_mess(model::kFastRestFailed);
      return false;
    }
  } else {
    set_winding_amplitudes(0.0f);
  }
  set_current_steps();
  mc_.ident_words = {1, 1};
  // The identification does not run in r-z models (its start ends there).
  mc_.machine_factor = machine_length_factor(mp_, !linear_, false).length_factor;
  s_.calc.multi_pos->results.pos_value.fill(0.0f);
  if (!linear_ && !(mp_.fc_radius > 0.0f)) {
    write_mess(kRadiusZero);
    return false;
  }
  return true;
}

// The no-load run with the run's words (clock, frequency, iterations); the mask values kept;
// false when it failed.
bool PsidPsiqRun::noload_run() {
  time_calc(timer_, hour_, minute_);
  w_ = run_omega(!linear_, mp_.speed, mp_.num_pol_pair, mp_.move_period);
  mc_.omega = static_cast<float>(w_.omega);
  fe_.allow_demagn = 0.0f;
  sc_.maxit = c_.nonlin_flag != 0 ? nint(fe_.num_nonl_it) : 1;
  sc_.maxcop = fe_.error_perm / 100.0f;
  if (sc_.maxcop < 1e-6f) sc_.maxcop = 0.0002f;
  int status = 0;
  std::string run_message;
  if (!reluctance_) {
    const int steps_kept = mc_.nsteps, n_id_kept = mc_.num_id_steps, n_iq_kept = mc_.id_cur_index;
    mc_.nsteps = 1;
    mc_.num_id_steps = mc_.id_cur_index = 1;
    mc_.n_beta = 1;
    MultiRunArgs args;
    args.page_run_set = true;  // marked at the start of the identification
    args.path1_title = args.path2_title = args.line_title = blank_pad(" No-Load PM-Syn_motor", 40);
    args.periodicity = 0;
    mc_.current_source = 3;
    mc_.reset_to_start = 1;
    mc_.force_eval = 1;
    services_.noload_run(args);
    status = args.status;
    run_message = args.message;
    mc_.nsteps = steps_kept;
    mc_.num_id_steps = n_id_kept;
    mc_.id_cur_index = n_iq_kept;
  }
  services_.keep_values(status <= 0 || status == kRunCondition ? mp_.fc_radius * 1000.0f : 0.0f);
  if (status >= 1 && status != kRunCondition) {
    write_mess(kRunError);
    write_mess(status == kNoPathCode ? std::string(kPathError) : trimmed(run_message));
    return false;
  }
  return true;
}

// The no-load curves kept for the result pages (a reluctance machine had no no-load run) and
// the current angles from them; false with too few positions (no-load only).
bool PsidPsiqRun::noload_angles() {
  if (!reluctance_) keep_noload_results();
  positions_ = std::min(std::abs(mc_.num_move_pos), kMaxPositions);
  if (positions_ < 2) {
    write_mess(kFewMoves);
    return false;
  }
  // A file whose phase angles are fixed keeps them for the run as in the file.
  if (!reluctance_ && !poc_phases_fixed()) {
    int done = 0;
    calc_wdg_phase_angles(done, 0);
  }
  std::string text;
  corect_poc_file(text);
  return true;
}

// The no-load reference: the magnet flux and the phase of the first winding from the no-load
// flux linkages.
void PsidPsiqRun::noload_reference() {
  windings_ = std::clamp(wdg_.key_count, 1, kMaxRunColumns);
  const PosResultTables& res = s_.calc.multi_pos->results;
  const double to_output = linear_ ? 1000.0 : 57.295776;
  std::vector<double> x(static_cast<std::size_t>(positions_));
  std::vector<std::vector<double>> flux(static_cast<std::size_t>(windings_),
                                        std::vector<double>(x.size()));
  for (int k = 1; k <= positions_; ++k) {
    x[static_cast<std::size_t>(k - 1)] = res.pos_value[static_cast<std::size_t>(k - 1)] * to_output;
    for (int i = 1; i <= windings_; ++i) {
      const std::size_t at = PositionEvalTables::column_cell(i, k);
      flux[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(k - 1)] =
          at < res.eval.latest_flux.size() ? res.eval.latest_flux[at] : 0.0;
    }
  }
  const int orders = nint(mc_.nmove * 0.5 - 1.0);
  ident_currents().noload_orders = orders;
  PsiNoloadRef noload;
  if (reluctance_) {
    noload.phase = -(kPiDouble * wdg_.phases[0] / 180.0);
    if (noload.phase < 0.0) noload.phase += kTwoPiDouble;
  } else {
    noload = psi_noload_reference(x, flux, mp_.move_period, w_.omega, mp_.arm_length, orders);
  }
  ig_.psi_noload = static_cast<float>(noload.psi);
  ig_.phase_noload = static_cast<float>(noload.phase);
  if (!reluctance_) s_.calc.results->pm.magnet_flux = ig_.psi_noload;
}

// The current angles of the result file.
void PsidPsiqRun::angle_block() const {
  if (in_.result_unit > 0) {
    const int u = in_.result_unit;
    const std::string tab(1, '\t');
    io::write_fmt(u, "(1X)");
    io::write_fmt(u, "(A)", "[********************************************************");
    io::write_fmt(u, "(A)", "Current Angles defined from no-load test :");
    io::write_fmt(u, "(A)", "");
    for (int i = 0; i < wdg_.key_count && i < kMaxRunWindings; ++i) {
      const auto at = static_cast<std::size_t>(i);
      const std::string key = io::fmt_string("(I6)", wdg_.keys[at]);
      io::write_fmt(u, "( A7,1X,A13,1X,A4,A1,A6,A1,G10.3,A1,A5,A1,F11.2,A1,A4 )",
                    "Area i:", "Winding      ", "Key:", tab, key, tab, 1.0f, tab, "[A]  ", tab,
                    wdg_.phases[at], tab, "Degr");
    }
    io::write_fmt(u, "(A)", "");
  }
  model::redraw_pictures();
}

// The grid of currents and the identification run.
void PsidPsiqRun::grid_run() {
  const std::array<float, 6> r = ig_.psi_ranges;  // maxiq, miniq, maxid, minid, delta_id, delta_iq
  grid_ = services_.current_grid(r, reluctance_);
  // A rotor without a field source: the largest current of the grid is the run's.
  if (reluctance_) s_.calc.results->pm.wdg_current = static_cast<float>(grid_.scale);
  rows_listed_ = grid_.n_d - (grid_.column_added ? 1 : 0);
  mc_.num_id_steps = grid_.n_d;
  mc_.id_cur_index = grid_.n_q;
  // Sound behaviour: every run covers the whole period (the half-period values
  // of many positions would be overwritten at once).
  mc_.phi_start = mc_.phi_start != 0.0f ? mp_.move_period : 0.0f;
  mc_.range_phi = mc_.range_phi != 0.0f ? mp_.move_period : 0.0f;
  set_winding_amplitudes(1.0f);
  mp_.skew_angle = in_.skew_angle;
  mp_.nskew = in_.skew_sections;
  const int steps_kept = mc_.nsteps;
  mc_.nsteps = grid_.n_q;
  grf::view().graphics_on = 1;
  PsidPsiqGridArgs loop;
  loop.rotor_reluctance = reluctance_ ? 1 : 0;
  loop.speed = mp_.speed;
  services_.grid_run(loop);
  mc_.nsteps = steps_kept;
  time_calc(timer_, hour_, minute_);
}

// The result tables, and on a terminal Ld and Lq.
void PsidPsiqRun::tables() {
  tin_.n_rows = rows_listed_;
  tin_.n_iq = grid_.n_q;
  tin_.pole_pairs = mp_.num_pol_pair;
  tin_.windings = windings_;
  tin_.arm_length = mp_.arm_length;
  tin_.imax = grid_.scale;
  tin_.reluctance = reluctance_;
  tin_.psi_noload = ig_.psi_noload;
  if (in_.result_unit > 0) io::write_fmt(in_.result_unit, "(A)", " ");
  tables_ = psi_dialog_tables(in_.result_unit, ig_, tin_);
  if (unattended_run()) return;
  std::string text = "Ld (fem_psid_psiq)";
  for (int j = 0; j < tin_.n_iq; ++j) {
    text += "\n";
    for (int i = 0; i < tin_.n_rows; ++i)
      (text += ' ') +=
          std::to_string(tables_.ld[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
  }
  text += "\nLq";
  for (int j = 0; j < tin_.n_iq; ++j) {
    text += "\n";
    for (int i = 0; i < tin_.n_rows; ++i)
      (text += ' ') +=
          std::to_string(tables_.lq[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
  }
  std::printf("%s\n", text.c_str());
}

// Hand-over: the magnet flux, Ld and Lq to the identification tables and the motor menus.
PsidPsiqRunResult PsidPsiqRun::hand_over() {
  const double len = mp_.arm_length != 0.0f ? mp_.arm_length : 1.0f;
  mc_.n_cur = tin_.n_iq;
  for (int j = 0; j < tin_.n_iq; ++j) {
    const auto cj = static_cast<std::size_t>(j);
    ig_.magnet_flux[cj] = static_cast<float>(tables_.psi_magn[cj] * len);
    ig_.currents[cj] = std::fabs(ig_.grid_iq[0][cj]);
    for (int i = 0; i < tin_.n_rows; ++i) {
      const auto ri = static_cast<std::size_t>(i);
      ig_.ld[cj][ri] = static_cast<float>(tables_.ld[ri][cj] * len);
      ig_.lq[cj][ri] = static_cast<float>(tables_.lq[ri][cj] * len);
      ig_.id[cj][ri] = ig_.grid_id[ri][cj];
      ig_.iq[cj][ri] = ig_.grid_iq[ri][cj];
    }
  }
  ig_.identified = true;
  if (tin_.n_rows > 0 && tin_.n_iq > 0) {
    CalcResultValues& rv = *s_.calc.result_values;
    const auto li = static_cast<std::size_t>(tin_.n_rows - 1),
               lj = static_cast<std::size_t>(tin_.n_iq - 1);
    rv.ld = static_cast<float>(tables_.ld[li][lj] * len);
    rv.lq = static_cast<float>(tables_.lq[li][lj] * len);
  }
  return {PsidPsiqRunEnd::kDone, tin_.n_rows, tin_.n_iq};
}

}  // namespace psid_psiq_run_detail

PsidPsiqRunResult psid_psiq_run(const PsidPsiqRunInput& in, const PsidPsiqRunServices& services,
                                std::int32_t& timer) {
  // The result pages draw this identification's tables as a PM machine's, not as those of a
  // commutator run before it.
  set_commutator_pages(state().calc.results->pm, false);
  return psid_psiq_run_detail::PsidPsiqRun(in, services, timer).run();
}

}  // namespace quelm::calc
