/*
 * Runs the finite-element identification of a synchronous machine over a grid of d and q currents
 * and leaves flux, Ld and Lq in the shared tables. Control goes from the winding setup to a
 * no-load run, or to a current-angle search for a reluctance machine, then to the reference flux
 * and phase, the grid run and the result tables. The solving and the dialog steps go through the
 * caller's services, while the data passes through the program state, so the order of the steps
 * matters: each one reads what the one before left there. Changes to that state outlast the call
 * unless a value is explicitly put back.
 */
#include "calc/identdialog/psid_psiq_run.h"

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
#include "calc/identdialog/ident_currents.h"
#include "calc/identdialog/ident_dialog_values.h"
#include "calc/identdialog/ident_run_reset.h"
#include "calc/identdialog/psi_dialog_tables.h"
#include "calc/identdialog/psi_noload.h"
#include "calc/ldlq/calc_psid_psiq_grid.h"
#include "calc/ldlqide/ident_wdg_data.h"
#include "calc/losses/current_shape_file.h"
#include "calc/magstat/calc_timer.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/current_steps.h"
#include "calc/multi/move_paths.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/multi/phase_wdg_entries.h"
#include "calc/multi/position_eval_tables.h"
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
#include "model/draw/picture_management.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_reluct.h"
#include "model/windings/phase_windings.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_front.h"

namespace quelm::calc {

namespace psid_psiq_run_detail {
namespace {

constexpr int kPhasePositions = 12;  // runs of at most this many positions rebuild the phases
constexpr int kRunCondition = 119;   // an engine condition that counts as success
// With this run status the move path text replaces the message the run itself returned.
constexpr int kNoPathCode = 11;
constexpr const char* kRadiusZero = " Error in PM-Syn-motor, Force radius zero";
constexpr const char* kRunError = " Error in PM-Syn-motor calc. ";
constexpr const char* kPathError = " Problem with move path definition, co_system wrong";
constexpr const char* kFewMoves = " Movesteps = 0, No-Load only ";

int nint(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace
}  // namespace psid_psiq_run_detail

// Returns kFailed for a rotating machine without a force radius or a no-load run that went wrong,
// kEnded when fewer than two positions leave only no-load results, and kDone with the table size
// otherwise. The early returns come before the grid is laid out, so they leave the identification
// tables without new Ld and Lq.
PsidPsiqRunResult psid_psiq_run(const PsidPsiqRunInput& in, const PsidPsiqRunServices& services,
                                std::int32_t& timer) {
  using namespace psid_psiq_run_detail;  // NOLINT(google-build-using-namespace)
  ProgramState& s = state();
  ControlState& c = control();
  MachineParam& mp = *s.base.machine;
  MultiCtrl& mc = *s.calc.multi_ctrl;
  MultiWdgTab& wdg = *s.calc.multi_wdg;
  SolverControl& sc = *s.calc.solver;
  FeContrData& fe = *s.calc.fe_contr;
  IdentGrid& ig = *s.calc.ident_grid;
  const bool linear = in.linear;
  const bool reluctance = in.reluctance;
  const PathSlot& p1 = path_slot(kSlotForcePath1);
  std::int32_t hour = 0, minute = 0;
  const PsidPsiqRunResult failed{PsidPsiqRunEnd::kFailed};
  const PsidPsiqRunResult ended{PsidPsiqRunEnd::kEnded};

  // The windings of the run with unit currents.
  mc.last_cur = 1.0f;
  mc.first_cur = 0.0f;
  bool outside = false;
  {
    const std::span<const float> xs(p1.x.data(), static_cast<std::size_t>(p1.count));
    const std::span<const float> ys(p1.y.data(), static_cast<std::size_t>(p1.count));
    for (int i = 0; i < wdg.key_count; ++i) {
      int kind = kSrcWinding, inside = 0;
      ent_in_polygon(kind, wdg.keys[static_cast<std::size_t>(i)], xs, ys, inside);
      outside = inside == 0;
    }
  }
  if (mc.nmove <= kPhasePositions || model::windings().phase_tabs.num_phases < 1) {
    services.save_model();
    // The coil sides beyond the path (the stator) take the radius, those inside it its negative.
    if (model::def_phase_wdgs(outside ? mp.fc_radius : -mp.fc_radius) == model::kPhaseDone)
      publish_phase_windings();
  }
  for (int i = 0; i < wdg.key_count; ++i) wdg.amplitude[static_cast<std::size_t>(i)] = 1.0f;
  // Only the column counts are capped at the table width; the amplitude loops still cover every
  // key.
  mc.num_windings = mc.pos_wdg_count = std::min(wdg.key_count, kMaxRunColumns);
  clear_ident_results();
  mc.currents.fill(1.0f);
  msk::open_mask("MFFIELDD", 0);
  report_calculation();
  machine_data(in.result_unit);
  {
    int magnet_count = 0;
    float remanence = 0.0f;
    model_magnets(magnet_count, remanence);
    write_machine_excitation(in.result_unit, magnet_count, remanence, in.exc_present,
                             reluctance ? 1 : 0, in.se_current, 0.0f, 0.0f);
  }
  // The options are asked only in a fresh attended run; a replay or an unattended run must not
  // stop for them.
  if (!in.replaying && !unattended_run()) services.field_options();

  // The no-load run (a reluctance machine searches its current angle instead).
  if (reluctance) {
    // Keep save_fast and restore_fast paired around the search, so that the fast reluctivity
    // setting does not carry over into the grid run.
    services.save_fast();
    model::upd_ele_reluct_fast(0, 0.05f);
    for (int i = 0; i < wdg.key_count; ++i) wdg.amplitude[static_cast<std::size_t>(i)] = 0.5f;
    // The search gets its own copy of the phase angles, apart from the winding table.
    std::vector<float> ref(wdg.phases.begin(), wdg.phases.end());
    optimize_be(in.result_unit, -100.0f, 140.0f, linear ? 0 : 1, 1, 1, ref);
    std::string text;
    corect_poc_file(text);
    services.restore_fast();
  } else {
    // Zero amplitudes make the following run a no-load run; they go back to 1 just before the grid
    // run.
    for (int i = 0; i < wdg.key_count; ++i) wdg.amplitude[static_cast<std::size_t>(i)] = 0.0f;
  }
  set_current_steps();
  mc.ident_words = {1, 1};
  // The length of the machine results, and the positions of the last run
  // cleared.
  if (!linear)
    mc.machine_factor = mp.arm_length * 2.0f * static_cast<float>(mp.num_pol_pair) /
                        static_cast<float>(std::max(mp.npols_gen, 1));
  else
    mc.machine_factor = mp.arm_length * mp.model_factor;
  s.calc.multi_pos->results.pos_value.fill(0.0f);
  // Written as a negated comparison so that a NaN radius is refused along with zero and negative
  // ones. A linear machine needs no radius.
  if (!linear && !(mp.fc_radius > 0.0f)) {
    write_mess(kRadiusZero);
    return failed;
  }
  // The timer is called here and again after the grid run, so the span between the two calls
  // leaves out the angle search of a reluctance machine.
  time_calc(timer, hour, minute);
  const RunOmega w = run_omega(!linear, mp.speed, mp.num_pol_pair, mp.move_period);
  mc.omega = static_cast<float>(w.omega);
  fe.allow_demagn = 0.0f;
  // A linear calculation needs a single pass, so the iteration limit from the settings counts only
  // with the nonlinear flag set.
  sc.maxit = c.nonlin_flag != 0 ? nint(fe.num_nonl_it) : 1;
  sc.maxcop = fe.error_perm / 100.0f;
  // The setting is a percentage: 0.5 gives a limit of 0.005. A zero, negative or tiny setting
  // would never let the iteration converge and becomes 0.0002.
  if (sc.maxcop < 1e-6f) sc.maxcop = 0.0002f;
  // Stays 0 for a reluctance machine, which skips the no-load run and so passes the status checks
  // below.
  int status = 0;
  std::string run_message;
  if (!reluctance) {
    // The no-load run is a single step on a one by one grid. The three counts are put back before
    // the status is looked at, so a failed run does not leave them at 1.
    const int steps_kept = mc.nsteps, n_id_kept = mc.num_id_steps, n_iq_kept = mc.id_cur_index;
    mc.nsteps = 1;
    mc.num_id_steps = mc.id_cur_index = 1;
    mc.n_beta = 1;
    MultiRunArgs args;
    args.path1_title = args.path2_title = args.line_title = blank_pad(" No-Load PM-Syn_motor", 40);
    args.periodicity = 0;
    mc.current_source = 3;
    mc.reset_to_start = 1;
    mc.force_eval = 1;
    services.noload_run(args);
    status = args.status;
    run_message = args.message;
    mc.nsteps = steps_kept;
    mc.num_id_steps = n_id_kept;
    mc.id_cur_index = n_iq_kept;
  }
  // Called before the failure return, so the caller gets a value either way: the radius times 1000
  // on success (0.05 gives 50), 0 on failure.
  services.keep_values(status <= 0 || status == kRunCondition ? mp.fc_radius * 1000.0f : 0.0f);
  if (status >= 1 && status != kRunCondition) {
    write_mess(kRunError);
    write_mess(status == kNoPathCode ? std::string(kPathError) : trimmed(run_message));
    return failed;
  }
  // The no-load curves kept for the result pages (a reluctance machine had no
  // no-load run).
  if (!reluctance) keep_noload_results();
  // The position count may carry a sign, so -24 counts as 24; the cap keeps the loops below inside
  // the position tables.
  const int positions = std::min(std::abs(mc.num_move_pos), kMaxPositions);
  if (positions < 2) {
    write_mess(kFewMoves);
    return ended;
  }

  // The current angles from the no-load curves.
  if (!reluctance) {
    // Needs the curves of the no-load run, and has to come before the phase angles are listed in
    // the result file.
    int done = 0;
    calc_wdg_phase_angles(done, 0);
  }
  {
    std::string text;
    corect_poc_file(text);
  }
  // At least one series is kept even without keys, so the flux table is never empty.
  const int windings = std::clamp(wdg.key_count, 1, kMaxRunColumns);
  const PosResultTables& res = s.calc.multi_pos->results;
  // Positions become millimetres for a linear machine and degrees for a rotating one: 0.5236 rad
  // gives about 30.
  const double to_output = linear ? 1000.0 : 57.295776;
  std::vector<double> x(static_cast<std::size_t>(positions));
  std::vector<std::vector<double>> flux(static_cast<std::size_t>(windings),
                                        std::vector<double>(x.size()));
  for (int k = 1; k <= positions; ++k) {
    x[static_cast<std::size_t>(k - 1)] = res.pos_value[static_cast<std::size_t>(k - 1)] * to_output;
    for (int i = 1; i <= windings; ++i) {
      // The cell is addressed with winding and position counted from 1, the local series from 0. A
      // cell beyond the stored flux reads as 0.
      const std::size_t at = PositionEvalTables::column_cell(i, k);
      flux[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(k - 1)] =
          at < res.eval.latest_flux.size() ? res.eval.latest_flux[at] : 0.0;
    }
  }
  // Keeps the highest harmonic below half the number of positions: 24 positions give 11 orders,
  // and 25 give 11.5, rounded to 12.
  const int orders = nint(mc.nmove * 0.5 - 1.0);
  ident_currents().noload_orders = orders;
  PsiNoloadRef noload;
  if (reluctance) {
    noload.phase = -(kPiDouble * wdg.phases[0] / 180.0);
    // Brings the negated angle into the range from 0 to two pi: a first winding at 30 degrees
    // gives -0.5236, which becomes 5.7596.
    if (noload.phase < 0.0) noload.phase += kTwoPiDouble;
  } else {
    noload = psi_noload_reference(x, flux, mp.move_period, w.omega, mp.arm_length, orders);
  }
  ig.psi_noload = static_cast<float>(noload.psi);
  ig.phase_noload = static_cast<float>(noload.phase);

  // The current angles of the result file.
  if (in.result_unit > 0) {
    const int u = in.result_unit;
    const std::string tab(1, '\t');
    io::write_fmt(u, "(1X)");
    io::write_fmt(u, "(A)", "[********************************************************");
    io::write_fmt(u, "(A)", "Current Angles defined from no-load test :");
    io::write_fmt(u, "(A)", "");
    for (int i = 0; i < wdg.key_count && i < kMaxRunWindings; ++i) {
      const auto at = static_cast<std::size_t>(i);
      const std::string key = io::fmt_string("(I6)", wdg.keys[at]);
      // The current column shows the constant 1 of the unit-current windings, not the amplitude
      // set for the no-load run or the search.
      io::write_fmt(u, "( A7,1X,A13,1X,A4,A1,A6,A1,G10.3,A1,A5,A1,F11.2,A1,A4 )",
                    "Area i:", "Winding      ", "Key:", tab, key, tab, 1.0f, tab, "[A]  ", tab,
                    wdg.phases[at], tab, "Degr");
    }
    io::write_fmt(u, "(A)", "");
  }
  model::redraw_pictures();

  // The grid of currents and the identification run.
  const std::array<float, 6> r = ig.psi_ranges;  // maxiq, miniq, maxid, minid, delta_id, delta_iq
  const PsidPsiqGridLayout grid = services.current_grid(r, reluctance);
  // An added d column is solved but not listed: with n_d = 6 the run takes 6 d currents and the
  // tables show 5. The loops below drop the last one, so the added column has to be the last.
  const int rows_listed = grid.n_d - (grid.column_added ? 1 : 0);
  mc.num_id_steps = grid.n_d;
  // Holds the number of q currents here, despite its name.
  mc.id_cur_index = grid.n_q;
  // Sound behaviour: every run covers the whole period (the half-period values
  // of many positions would be overwritten at once).
  mc.phi_start = mc.phi_start != 0.0f ? mp.move_period : 0.0f;
  mc.range_phi = mc.range_phi != 0.0f ? mp.move_period : 0.0f;
  for (int i = 0; i < wdg.key_count; ++i) wdg.amplitude[static_cast<std::size_t>(i)] = 1.0f;
  // The skew of the input takes effect only from here on; the no-load run used what the machine
  // record held.
  mp.skew_angle = in.skew_angle;
  mp.nskew = in.skew_sections;
  const int steps_kept = mc.nsteps;
  // The step count follows the q currents during the grid run only and is put back right after it.
  mc.nsteps = grid.n_q;
  grf::view().graphics_on = 1;
  PsidPsiqGridArgs loop;
  loop.rotor_reluctance = reluctance ? 1 : 0;
  loop.speed = mp.speed;
  services.grid_run(loop);
  mc.nsteps = steps_kept;
  time_calc(timer, hour, minute);

  // The result tables.
  PsiDialogInputs tin;
  tin.n_rows = rows_listed;
  tin.n_iq = grid.n_q;
  tin.pole_pairs = mp.num_pol_pair;
  tin.windings = windings;
  tin.arm_length = mp.arm_length;
  tin.imax = grid.scale;
  tin.reluctance = reluctance;
  tin.psi_noload = ig.psi_noload;
  if (in.result_unit > 0) io::write_fmt(in.result_unit, "(A)", " ");
  const PsiDialogResult tables = psi_dialog_tables(in.result_unit, ig, tin);
  if (!unattended_run()) {
    // One line per q current with the d currents across, before the multiplication by the machine
    // length. Six decimals are printed, so 0.0000004 shows as 0.000000.
    std::string text = "Ld (fem_psid_psiq)";
    for (int j = 0; j < tin.n_iq; ++j) {
      text += "\n";
      for (int i = 0; i < tin.n_rows; ++i)
        (text += ' ') +=
            std::to_string(tables.ld[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
    }
    text += "\nLq";
    for (int j = 0; j < tin.n_iq; ++j) {
      text += "\n";
      for (int i = 0; i < tin.n_rows; ++i)
        (text += ' ') +=
            std::to_string(tables.lq[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
    }
    std::printf("%s\n", text.c_str());
  }

  // Hand-over: the magnet flux, Ld and Lq to the identification tables and the
  // motor menus.
  const double len = mp.arm_length != 0.0f ? mp.arm_length : 1.0f;
  mc.n_cur = tin.n_iq;
  for (int j = 0; j < tin.n_iq; ++j) {
    const auto cj = static_cast<std::size_t>(j);
    // The tables hold values per unit length: 0.5 with a length of 0.1 is stored as 0.05. A zero
    // length counts as 1, which keeps the values instead of wiping them out.
    ig.magnet_flux[cj] = static_cast<float>(tables.psi_magn[cj] * len);
    // The current list takes the magnitudes of the q currents of the first d row.
    ig.currents[cj] = std::fabs(ig.grid_iq[0][cj]);
    for (int i = 0; i < tin.n_rows; ++i) {
      const auto ri = static_cast<std::size_t>(i);
      // The indices swap here: the result tables run d first, the identification tables q first.
      ig.ld[cj][ri] = static_cast<float>(tables.ld[ri][cj] * len);
      ig.lq[cj][ri] = static_cast<float>(tables.lq[ri][cj] * len);
      ig.id[cj][ri] = ig.grid_id[ri][cj];
      ig.iq[cj][ri] = ig.grid_iq[ri][cj];
    }
  }
  ig.identified = true;
  // Without this test an empty table would turn the index -1 into a huge unsigned one. The motor
  // menus get the point with the last listed d current and the last q current.
  if (tin.n_rows > 0 && tin.n_iq > 0) {
    CalcResultValues& rv = *s.calc.result_values;
    const auto li = static_cast<std::size_t>(tin.n_rows - 1),
               lj = static_cast<std::size_t>(tin.n_iq - 1);
    rv.ld = static_cast<float>(tables.ld[li][lj] * len);
    rv.lq = static_cast<float>(tables.lq[li][lj] * len);
  }
  // The row count is that of the listed d currents, without an added column.
  return {PsidPsiqRunEnd::kDone, tin.n_rows, tin.n_iq};
}

}  // namespace quelm::calc
