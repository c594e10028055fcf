/*
 * Carries out a fast cogging-torque calculation: it turns the parameter arrays of the call into
 * machine, path and run settings, solves the field over the rotor positions and writes the
 * results. Nearly all data pass through shared program state, so the numbered sections depend on
 * their order, and later ones read what earlier ones stored. Failures and the normal end meet in
 * one common exit, which closes the files, puts the switches back and restores the model from a
 * copy taken at the start. A separate routine writes the table of current angles.
 */
#include "qsl/backends/fast_cogging.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/run_report.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/machine_data_block.h"
#include "calc/eval/machine_param_block.h"
#include "calc/eval/result_file_header.h"
#include "calc/fe/element_nodes.h"
#include "calc/losses/current_shape_file.h"
#include "calc/losses/move_loss_report.h"
#include "calc/magstat/calc_timer.h"
#include "calc/magstat/curve_loading.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/current_steps.h"
#include "calc/multi/force_path_tab.h"
#include "calc/multi/move_paths.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/multi/phase_wdg_entries.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/move_steps.h"
#include "calc/multirun/multi_run.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "calc/pmsim/write_machine_excitation.h"
#include "calc/pmsim/write_machine_loading.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/lun_pool.h"
#include "model/chains/ndchn_line.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/db/mesh_index.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/regions/superel_state.h"
#include "model/transform/rotor_move.h"
#include "model/windings/machine_data.h"
#include "model/windings/phase_windings.h"
#include "model/windings/poc_file.h"
#include "model/windings/winding_factors.h"
#include "calc/fastrun/fast_frame_services.h"
#include "qsl/backends/fast_script_services.h"
#include "qsl/backends/fast_multi.h"
#include "qsl/backends/force_path_input.h"
#include "qsl/runtime/script_file_finders.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/param_file.h"
#include "store/modelfile/protocol_file.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kCoggingMessageLength = 80;
constexpr int kCoggFinderLength = 60;
constexpr int kCoggWindingKeys = 200;     // windings met by the winding geometry
constexpr int kCoggPhasePositions = 6;    // runs of at most this many positions rebuild them
constexpr int kMaxExtraPaths = 3;
constexpr int kCoggExcitationColour = 2;
constexpr int kGroupCogging = 11, kEntryCogging = 4;
constexpr int kGroupExcited = 16, kEntryExcited = 16;
constexpr int kHistorySetUp = 4, kHistoryCogging = 9, kHistoryMultiFast = 5;
constexpr int kRunCondition = 119;  // an engine condition that counts as success
constexpr float kFullPeriod = 0.98f;    // move range, in periods, that fixes the phase angles
// A range given as 0.98 periods falls short of it by the rounding of the numbers.
constexpr float kPeriodRounding = 1e-6f;
constexpr float kLossPeriod = 0.4f;     // move range, in periods, of the full-period losses
constexpr int kEvalCode = 20;

constexpr const char* kStartText = "Fast cogging calculation";
constexpr const char* kPolesZero = " number of poles or poles simulated zero  ";
constexpr const char* kNoExcitation = "No permanet magnets and no current ";
constexpr const char* kPocError = " Error in read file xx.poc ";
constexpr const char* kPeriodDegree = " 2xpole-with in [degree] not defined  ";
constexpr const char* kPeriodMm = " 2xpole-with in [mm] not defined  ";
constexpr const char* kRunFailed = " cogging calculation ";
constexpr const char* kPathWrong = " Problem with move path definition, co_system wrong ";
constexpr const char* kFrameLine = "[********************************************************   ";
constexpr const char* kAnglesTitle = "Current Angles defined from no-load test :";
constexpr const char* kAngleFormat =
    "( A7,1X,A4,1X,A4,A1,A6,A1,G10.3,A1,A5,A1,F11.2,A1,A4 )";

// The windings found by the winding geometry as the winding tables of the run: both key
// columns the key, both kinds a winding, the evaluation code of a flux entity.
void enter_windings(std::span<const std::int32_t> keys, int count) {
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  t.key_count = t.count_pos = calc::enter_found_windings(keys, count, kEvalCode);
}

// The settings the call changes for its run and puts back at its end: the result-file dialog
// switch (the log's result-name switch) and the graphics switch.
struct CoggingSwitches {
  // The initialisers read the live state, so creating the object takes the snapshot. It has to be
  // created before either switch is changed.
  float name_bch_log = state().calc.fe_contr->name_bch_log;
  int graphics_on = grf::view().graphics_on;
};

}  // namespace

// Without a result unit it returns before touching anything. With one it also clears the
// amplitudes in the shared winding table, not just in the printed lines.
void write_current_angles(int unit) {
  if (unit <= 0) return;
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  io::write_fmt(unit, "(A)", kFrameLine);
  io::write_fmt(unit, "(A)", kAnglesTitle);
  const int n = std::clamp(t.key_count, 0, calc::kMaxRunWindings);
  const std::string tab(1, '\t');
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // The table shows the no-load current of the run.
    t.amplitude[at] = 0.0f;
    // Turned into text first, because the line format takes the key as a field of six characters.
    const std::string key = io::fmt_string("(I6)", t.keys[at]);
    io::write_fmt(unit, kAngleFormat, "Area i:", " Wdg", "Key:", tab, key, tab, t.amplitude[at],
                  tab, "[A]  ", tab, t.phases[at], tab, "Degr");
  }
}

// The arrays work in both directions. On entry par holds the movement kind [0], the pole or period
// data [2] and [3], the radii in mm [7] and [8], the magnet temperature [10] and the speed [11];
// ipar[0] is the number of positions. On return par[7] and par[8] can hold the values used and
// ipar[0] the positions of the run. An ierr of 0 or less, or kRunCondition, means that the run
// completed.
void fast_cogging(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                  int& entry, int& ierr, const std::string& file, std::string& message,
                  int message_len) {
  ProgramState& s = state();
  ControlState& c = control();
  MachineParam& mp = *s.base.machine;
  calc::MultiCtrl& mc = *s.calc.multi_ctrl;
  calc::MultiWdgTab& wdg = *s.calc.multi_wdg;
  calc::SolverControl& sc = *s.calc.solver;
  calc::FeContrData& fe = *s.calc.fe_contr;
  calc::FcPathPoints& polyline = *s.calc.fc_path;
  io::FileUnits& units = *s.io.file_units;
  model::TplParamRec& rec = *s.model.tpl_params;
  const bool batch = c.batch_mode != 0;
  const std::size_t msg_len = message_len > 0 ? static_cast<std::size_t>(message_len) : 0;
  auto say = [&](std::string_view text) {
    // The message gets exactly message_len characters, cut or filled with blanks; with a length of
    // 0 or less it is not touched.
    if (msg_len > 0) message = blank_pad(first_chars(text, msg_len), msg_len);
  };
  say("");

  // 1, 2. The switches of the call, the protocol, the result file.
  const CoggingSwitches at_call;
  fe.name_bch_log = 1.0f;
  fast_protocol_line(kStartText);
  std::int32_t timer = 0, hour = 0, minute = 0;
  // Zero until a file is open. Writers such as write_current_angles take a unit of 0 as no output.
  units.result_unit = 0;
  int result_unit = -1;
  ierr = 0;
  {
    std::string comment;
    calc::open_file_data_di(result_unit, ierr, comment, 0, "BCH", kCoggingResultTitle);
  }
  if (ierr == 0) units.result_unit = result_unit;
  grf::view().graphics_on = 1;
  // Cleared up front, so that a call that fails early does not leave the torques of an earlier run
  // behind.
  s.calc.result_values->torque = 0.0f;
  s.calc.result_values->cogg_torque = 0.0f;
  s.calc.result_values->harm_torque = 0.0f;
  c.ctrl_word_block.set_integer(kWordMoveFlag, 1);
  float excitation_current = 0.0f;
  int se_flag = 0;
  float se_current = 0.0f;
  calc::MultiRunArgs args;
  std::vector<int> side_files;
  // The model as the call finds it: the run puts its rotor back, and the searches of the
  // set-up only move the cursors; the field of a completed run stays.
  const std::unique_ptr<model::ModelDb> at_start = model::db().clone();
  // Stays false until the run in section 26 has ended well, so an exit before it asks the restore
  // to keep no field.
  bool keep_field = false;

  // 27. The common end: every file closed, the parameter file, the switches put back.
  auto common_end = [&]() {
    // The files are closed first, while the units still hold the result file's number, which is
    // zeroed below.
    calc::close_fast_run_files(units, side_files);
    store::save_par();
    // Cleared, not put back: a batch caller has to set it again before its next call. The code
    // above works with the copy in `batch`.
    c.batch_mode = 0;
    units.result_unit = 0;
    fe.name_bch_log = at_call.name_bch_log;
    grf::view().graphics_on = at_call.graphics_on;
    calc::restore_model_keeping_field(*at_start, keep_field);
  };
  // A failure that goes to the common end with its message; a status of 0 becomes 1, so that
  // no failure reads as success.
  auto fail = [&](std::string_view text) {
    if (ierr == 0) ierr = 1;
    say(text);
    common_end();
  };

  // 3. The first count label of the macro of the call.
  if (group >= 1 && group <= model::kCadGroups && entry >= 1 && entry <= model::kCadEntries)
    s.model.cad_history->slot(kHistorySetUp).count_labels[0] =
        FixedText<40>("Number of move steps      m.nu_move_steps");
  // 4. No result file.
  if (ierr != 0) return fail(" The result file could not be opened ");

  // 5, 6. The path state for the set-up.
  polyline.control = 1;
  mc.n_path1 = mc.n_path2 = 0;
  s.model.cad_history->slot(kHistoryMultiFast).group = 0;
  // Cleared before the curves are loaded; section 11 reads it after the boundary check to decide
  // on the number of iterations.
  c.nonlin_flag = 0;
  // The caller's group and entry count only for the label in section 3. From here they name the
  // cogging macro, or the excited one after section 14, and select the texts that are stored.
  group = kGroupCogging;
  entry = kEntryCogging;
  // In batch mode the points set before the call are kept.
  if (!batch) polyline.count = 0;

  // 7. The machine data.
  rec.move_action = par[0];
  int move_action = model::nint(par[0]);
  mp.arm_length = par[1] == 0.0f ? 1.0f : par[1];
  // Written back to the caller. In a polar model 0 thus means one pole pair, while 0.4 or a
  // negative number rounds to less than 1 and is refused below.
  if (par[2] == 0.0f) par[2] = 1.0f;
  const bool polar = c.coord_system == kCoordPolar;
  const bool rz = c.coord_system == kCoordRz;
  // par[2] has two meanings: the number of pole pairs in a polar model, a factor for the model
  // otherwise.
  if (polar) {
    mp.model_factor = 1.0f;
    mp.num_pol_pair = model::nint(par[2]);
    mp.npols_gen = model::nint(par[3]);
    if (mp.npols_gen < 1 || mp.num_pol_pair < 1) {
      if (!batch) write_mess(trimmed(kPolesZero));
      return fail(kPolesZero);
    }
  } else {
    mp.model_factor = par[2];
    mp.npols_gen = 1;
    mp.num_pol_pair = 0;
  }
  // A rotation without a speed runs at 3000, and the caller sees that value in par[11].
  if (par[0] == 0.0f && par[11] == 0.0f) par[11] = 3000.0f;
  calc::set_run_speed(par[11]);
  mp.skew_angle = par[4];
  mp.nskew = model::nint(par[5]);

  // 8. The path radii.
  mp.fc_radius2 = 0.0f;
  if (par[0] == 0.0f) {
    mp.fc_radius = par[7] / 1000.0f;
  } else {
    // For other movements par[7] is either a code or a radius. A value that rounds to 1 sets
    // control 1 and no radius; 45.5 rounds to 46 and is taken as 45.5 mm, or 0.0455 m; 0 or less
    // sets control 0, and in batch mode the radius already stored stays.
    const int t = model::nint(par[7]);
    polyline.control = t;
    if (t <= 0) {
      polyline.control = 0;
      if (!batch) mp.fc_radius = par[7] / 1000.0f;
    } else if (t == 1) {
      mp.fc_radius = 0.0f;
    } else {
      mp.fc_radius = par[7] / 1000.0f;
      polyline.control = 0;
    }
  }

  // 9, 10. The paths.
  {
    int npaths = 1;
    if (move_action == 0) {
      npaths = 2;
      mc.rotation_flag = 1;
    }
    // A given radius fixes a single path; a rotation without one asks for two.
    if (mp.fc_radius > 0.0f) npaths = 1;
    mc.path_mode = 0;
    mc.move_action = move_action;
    int st = 0;
    std::string text(kCoggingMessageLength, ' ');
    input_fast_path(npaths, st, text);
    if (st != 0) {
      ierr = st;
      return fail(trimmed(text));
    }
  }

  // 11. Run settings.
  const int extra_paths = std::clamp(model::nint(par[9]), 0, kMaxExtraPaths);
  s.calc.move_paths->count = extra_paths;
  c.ctrl_word_block.set_real(kWordMagnTemp, par[10]);
  if (rec.move_action == 0.0f && par[11] == 0.0f) par[11] = 3000.0f;
  calc::set_run_speed(par[11]);
  mp.num_par_wdgs = par[12] > 1.0f ? par[12] : 1.0f;
  mc.nmove = ipar[0];
  // nmove keeps the sign of the request, the number of positions is its size: -30 gives 30
  // positions.
  mc.num_move_pos = std::abs(ipar[0]);
  rec.nu_move_steps = static_cast<float>(ipar[0]);
  // Force densities are wanted for extra paths or by par[6] alone; the torque does not depend on
  // this flag.
  const bool forces = extra_paths >= 1 || par[6] > 0.0f;
  mc.eval_force = forces ? 1 : 0;
  // One iteration is enough for a linear model; the count goes up below only when the nonlinear
  // flag is set.
  sc.maxit = 1;
  {
    // The curves of the model for the run, then the boundary conditions.
    int st = 0;
    std::string curve_text, check_text;
    calc::load_mc_for_calc(st, curve_text, check_text);
    // Only this status ends the call; after any other one the calculation goes on.
    if (st == calc::kCurvesNotLoaded) return fail(trimmed(curve_text));
  }
  {
    int st = 0;
    std::string text1, text2;
    check_bcond_fast(st, text1, text2);
    if (c.nonlin_flag != 0) sc.maxit = model::nint(fe.num_nonl_it);
    // Status 3 only passes its text on. The run continues, and the text stays in the message
    // unless a later failure replaces it.
    if (st == 3) {
      say(trimmed(text2));
      if (!batch) write_mess(trimmed(text2));
    }
  }

  // 12. The windings.
  ierr = 0;
  std::vector<std::int32_t> found_keys(kCoggWindingKeys, 0);
  int found = 0, in_tables = 0, exc_found = 0, nothing = 0, magnets_found = 0, regions = 0;
  {
    // A copy, so the winding search cannot change the stored path radius.
    float radius = mp.fc_radius;
    model::winding_geometry(found_keys, found, in_tables, exc_found, excitation_current, nothing,
                            magnets_found, regions, radius, ierr);
  }
  se_flag = regions;
  // An excitation winding takes precedence: currents found in regions count only when there is
  // none.
  if (exc_found != 0 && se_flag != 0) se_flag = 0;
  if (se_flag != 0) se_current = excitation_current;
  model::airgap_radius_nodes(mp.fc_radius);
  // With 6 windings found and 4 in the tables, 4 are entered; when the tables hold none, all 6
  // are.
  enter_windings(found_keys, std::min(found, in_tables > 0 ? in_tables : found));

  // 13. The kind of machine.
  int magnet_count = 0;
  float remanence = 0.0f;
  calc::model_magnets(magnet_count, remanence);
  // Without magnets, excitation winding or region currents there is no field to produce a cogging
  // torque, so the call ends here.
  if (magnet_count == 0 && exc_found == 0 && se_flag == 0) {
    if (!batch) write_mess(trimmed(kNoExcitation));
    return fail(kNoExcitation);
  }
  const int reluctance = magnet_count == 0 && exc_found == 0 && se_flag == 0 ? 1 : 0;
  if (exc_found != 0) {
    fast_protocol_line("SM-Motor calculation");
  } else if (magnets_found != 0) {
    fast_protocol_line("PM-Motor calculation");
  } else {
    fast_protocol_line(kStartText);
  }

  // 14. The second radius, or the excitation current.
  const model::MachineData& md = model::machine_data();
  // With an excitation winding and movement kind 0 or 1, par[8] is the excitation current and
  // there is no second radius. Otherwise it is that radius in mm.
  if (exc_found != 0 && move_action <= 1) {
    group = kGroupExcited;
    entry = kEntryExcited;
    excitation_current = par[8];
    mp.fc_radius2 = 0.0f;
  } else {
    mp.fc_radius2 = par[8] / 1000.0f;
  }

  // 15, 16. The excitation and the movement.
  const int windings = model::get_numwb();
  mc.exc_kind = 1;
  int m = model::nint(par[0]);
  if (polar) {
    // In a polar model 1 and below mean rotation (0), and anything above 3 becomes 3. The branches
    // below allow no 0, since those models do not rotate.
    m = m <= 1 ? 0 : std::min(m, 3);
  } else if (rz) {
    m = 1;
    mp.fc_radius2 = 0.0f;
  } else {
    if (m <= 0) {
      m = 1;
      mp.fc_radius2 = 0.0f;
    }
    m = std::min(m, 3);
  }
  move_action = m;
  mc.move_action = m;
  mc.first_cur = mc.last_cur = 0.0f;
  sc.permode = 0;
  mc.nsteps = 1;
  const int p = model::nint(par[2]) < 1 ? 0 : model::nint(par[2]);
  // One period in degrees: 4 pole pairs give 360 / 4 = 90. Without pole pairs it stays 0, and for
  // a rotation section 18 refuses that.
  float period = p > 0 ? 360.0f / static_cast<float>(p) : 0.0f;
  mp.npols_gen = par[3] < 1.0f || (!polar && !rz && m == 1) ? 1 : model::nint(par[3]);
  float frequency = 0.0f;
  if (m >= 1) {
    // For a linear movement par[3] is the period in mm, and the speed is taken in m/s: 1.5 m/s
    // over 60 mm gives 1000 · 1.5 / 60 = 25 Hz. For a rotation 4 pole pairs at 3000 rev/min give 4
    // · 3000 / 60 = 200 Hz.
    period = par[3];
    if (par[3] != 0.0f) frequency = 1000.0f * mp.speed / par[3];
  } else if (polar) {
    frequency = static_cast<float>(p) * mp.speed / 60.0f;
  }
  mp.move_period = period;
  c.field_freq = static_cast<float>(kTwoPiDouble * frequency);
  mc.n_beta = 1;
  if (magnet_count > 0) {
    model::MagnetDefaults& md_mag = *s.model.magnet;
    // The remanence factor is 1 at 20 °C and changes linearly with temperature; it is left alone
    // in a model without magnets.
    md_mag.temp_factor = 1.0f + (par[10] - 20.0f) * md_mag.temcoefbr / 100.0f;
  }
  // A batch run uses the range and start angle already in the control state and ignores gpar here.
  if (!batch) {
    mc.range_phi = gpar[0];
    mc.phi_start = gpar[1];
  }
  const bool full_period_losses =
      s.model.fe_loss->loss_flag != 0 && mc.range_phi > kLossPeriod * period;
  mc.move_start = m == 0 && polar ? mc.phi_start : 0.0f;
  // These movement kinds have no series of positions. In a polar model section 18 then sets
  // move_action to 0, because the number of positions is 0.
  if (m >= 2) mc.num_move_pos = 0;
  // Kept aside and written back in section 18 and again after the run, so the skew of the call
  // holds whatever the calls in between leave in the machine record.
  const float skew_angle = mp.skew_angle;
  const int skew_steps = mp.nskew;

  // 17. The current-waveform file.
  model::PocFileData waveform;
  if (windings == 0) {
    wdg.key_count = wdg.count_pos = 0;
  } else if (windings == 1) {
    // ierr still holds the status of winding_geometry from section 12; with a single winding no
    // waveform file is read.
    if (ierr != 0) {
      model::show_message_gr(23, 4, 4, trimmed(kPocError));
      return fail(kPocError);
    }
  } else {
    std::string path, finder_text;
    int st = 0;
    find_poc_file(trimmed(file), path, st, finder_text, kCoggFinderLength);
    if (st == 1) path.clear();
    // Emptied first and set only after a successful read, so a failed one leaves no file name
    // behind.
    s.model.templates->current_file.clear();
    ierr = 0;
    // Reading the waveform may touch the machine record, so the period worked out above is put
    // back afterwards.
    const float kept_period = mp.move_period;
    std::string text;
    ierr = calc::open_list_vc_file(0, 0, 0, path, text, waveform);
    calc::time_calc(timer, hour, minute);
    calc::write_time_calc(units.result_unit, timer);
    mp.move_period = kept_period;
    if (ierr != 0) return fail(kPocError);
    s.model.templates->current_file = path;
  }

  // 18. The run state.
  mc.num_windings = mc.pos_wdg_count = std::min(wdg.key_count, calc::kMaxRunColumns);
  mp.skew_angle = skew_angle;
  mp.nskew = skew_steps;
  c.model_part_idx = kHistorySetUp;
  // Written as a negated comparison so that a NaN period is refused along with zero and negative
  // ones.
  if (!(mp.move_period > 0.0f)) {
    const char* text = m == 0 ? kPeriodDegree : kPeriodMm;
    if (!batch) write_mess(text);
    return fail(text);
  }
  if (polar) {
    mc.rotation_flag = 1;
    if (mc.num_move_pos == 0) mc.move_action = move_action = 0;
  } else {
    mc.rotation_flag = 0;
    if (move_action == 0) mc.move_action = move_action = 1;
    if (polyline.control == 1) mp.fc_radius = 0.0f;
  }

  // 19. The radii as used, in mm.
  par[7] = mp.fc_radius * 1000.0f;
  // With an excitation winding par[8] can be the current from section 14, so it is not overwritten
  // with a radius.
  if (exc_found == 0) par[8] = mp.fc_radius2 * 1000.0f;

  // 20. The force-density files and the field-strength file.
  if (forces) {
    int st = 0;
    std::string text;
    if (!fast_extra_force_paths(st, text)) {
      ierr = st;
      return fail(trimmed(text));
    }
  } else {
    mc.extra_line_count = 0;
  }
  // Works on the list that common_end passes to the closing routine, so the files opened from here
  // on are closed on a failure too.
  calc::FastSideFiles side{side_files, 1};
  if (forces) {
    args.path1_units[0] = side.open(force_density_kind("PLT", 0, 0), calc::kForceDensityTitle);
    // The second file is opened only when path 2 has points.
    if (calc::path_slot(calc::kSlotForcePath2).count > 0)
      args.path2_units[0] = side.open(force_density_kind("PLT2", 0, 0), calc::kForceDensityTitle);
    // Extra path k takes the unit slot kLineUnitStride · (k - 1); the file kinds run from PLT301
    // to PLT303.
    for (int k = 1; k <= extra_paths; ++k)
      args.line_units[calc::kLineUnitStride * static_cast<std::size_t>(k - 1)] =
          side.open("PLT30" + std::to_string(k), calc::kLineDensityTitle);
  }
  if (!rz) args.field_unit = side.open("hxy", calc::kFieldStrengthTitle);

  // 21. The current steps.
  calc::set_current_steps();

  // 22. The run's geometry, names and records.
  if (rz) {
    mp.arm_length = 1.0f;
  }
  if (polar && m == 0) {
    frequency = static_cast<float>(p) * mp.speed / 60.0f;
  } else if (mp.move_period != 0.0f) {
    frequency = 1000.0f * mp.speed / mp.move_period;
  }
  // field_freq is the angular frequency and loss_freq the plain one: 200 Hz goes in as about
  // 1256.6 and 200.
  c.field_freq = static_cast<float>(kTwoPiDouble * frequency);
  mc.loss_freq = frequency;
  fast_protocol_line("begin calculation");
  // Graphics were forced on for the set-up; the run itself follows the setting the caller had.
  grf::view().graphics_on = at_call.graphics_on;
  {
    model::ParamLines lines;
    std::string title;
    int nlines = 12;
    model::input_text(group, entry, lines, title, nlines);
    model::CountLines count_lines;
    model::int_param_text(group, entry, count_lines, par);
    model::CadParamHistory::Slot& h = s.model.cad_history->slot(kHistoryCogging);
    h.name = FixedText<15>("cogg_calc");
    h.text_1 = FixedText<40>(title);
    for (std::size_t i = 0; i < h.values.size(); ++i) {
      h.values[i] = par[i];
      h.labels[i] = FixedText<40>(first_chars(lines[i], 40));
    }
    for (std::size_t i = 0; i < 3; ++i) {
      h.reals[i] = gpar[i];
      h.ints[i] = ipar[i];
    }
    // Starts at 1 because the first label gets the fixed text below.
    for (std::size_t i = 1; i < 3; ++i)
      h.count_labels[i] = FixedText<40>(first_chars(count_lines[i], 40));
    h.count_labels[0] = FixedText<40>("Number of move steps requested");
    // Keeps the requested number of steps, since ipar[0] is overwritten after the run with the
    // number of positions used.
    h.ints[3] = std::abs(ipar[0]);
    h.group = group;
    h.entry = entry;
  }
  c.model_part_idx = kHistoryCogging;
  par[8] = exc_found != 0 ? excitation_current : par[8];
  calc::report_calculation(0.0f, mc.range_phi, calc::kNoCurrentFile);
  calc::machine_data(units.result_unit);
  model::calc_windings_factors(units.result_unit);
  calc::write_machine_excitation(units.result_unit, magnet_count, remanence,
                                 exc_found != 0 ? 1 : 0, reluctance, se_flag, se_current,
                                 excitation_current);

  // 23. Stator and rotor windings: on which side of path 1 they lie.
  const calc::PathSlot& p1 = calc::path_slot(calc::kSlotForcePath1);
  bool stator = false;
  // Fewer than three points enclose no area, so the side of the windings is then not examined.
  if (p1.count > 2) {
    const std::span<const float> xs(p1.x.data(), static_cast<std::size_t>(p1.count));
    const std::span<const float> ys(p1.y.data(), static_cast<std::size_t>(p1.count));
    for (int i = 0; i < std::min(wdg.key_count, calc::kMaxRunWindings); ++i) {
      int kind = calc::kSrcWinding, inside = 0;
      calc::ent_in_polygon(kind, wdg.keys[static_cast<std::size_t>(i)], xs, ys, inside);
      // A single winding outside path 1 is enough to count the windings as lying outside.
      if (inside == 0) stator = true;
    }
  }

  // 24. Few positions: the windings per phase on the side of the windings.
  if (std::abs(ipar[0]) <= kCoggPhasePositions && windings > 0) {
    // The sign of the radius tells the side: positive for windings outside the path, negative for
    // those inside. The phase windings are published only when they were fully defined.
    if (model::def_phase_wdgs(stator ? mp.fc_radius : -mp.fc_radius) == model::kPhaseDone)
      calc::publish_phase_windings();
  }

  // 25. Periodicity and excitation.
  mc.n_beta = 1;
  const float winding_current = move_action <= 1 ? excitation_current : 0.0f;
  if (exc_found != 0 && md.num_exc_wdgs > 0) {
    // When there are several excitation windings, the last key in the list gets the current.
    const int key = md.exc_wdg_keys[static_cast<std::size_t>(md.num_exc_wdgs - 1)];
    calc::set_wdg_current(key, winding_current, 0.0f);
    model::draw_wdg_fill(key, kCoggExcitationColour);
  }
  sc.maxcop = fe.error_perm / 100.0f;
  if (exc_found == 0 && found > 0) {
    // Enters the windings found in section 12 once more, this time without the limit by the table
    // count, replacing what the sections in between left there.
    enter_windings(found_keys, found);
    mc.num_windings = mc.pos_wdg_count = std::min(wdg.key_count, calc::kMaxRunColumns);
  }
  // Has to follow the last change of the tables: the run is a no-load one, so its table windings
  // carry no current.
  for (int i = 0; i < std::min(wdg.key_count, calc::kMaxRunWindings); ++i)
    wdg.amplitude[static_cast<std::size_t>(i)] = 0.0f;

  // 26. The solution. The part that moves: the rotor (inside the move path), or the outside
  // part when the FE control data say so, whatever a turn before left in the word.
  model::set_move_outer_region(s.model.superel->move_outside != 0 ? 1 : 0);
  ierr = 0;
  mc.current_source = 3;
  mc.reset_to_start = 1;
  mc.snapshot_offset = 0;
  // The torque along path 1 at every position; the force flag above only asks for the
  // force densities.
  mc.force_eval = 1;
  // For another problem type nothing is solved: ierr stays 0 and keep_field false, and the model
  // goes back without a new field.
  if (c.problem_type == kProblemMagnetostatic) {
    args.periodicity = mc.explicit_mode != 0 ? 0 : 1;
    args.path1_title = blank_pad(" Calculation airgap 1", 40);
    args.path2_title = blank_pad(" Calculation additional path", 40);
    args.line_title = blank_pad(kStartText, 40);
    args.write_file = 1;
    const int losses = s.model.fe_loss->loss_flag != 0 ? 1 : 0;
    args.losses = args.cu_losses = args.loss_data = losses;
    (void)full_period_losses;
    run_fast_field_multi(args);
    ierr = args.status;
    // A status of 0 or less, or the one condition that counts as success, lets the solved field
    // survive the restore in common_end.
    keep_field = ierr <= 0 || ierr == kRunCondition;
  }
  // Taken after the run, so the caller gets the number of positions then in the control state, not
  // the one asked for.
  const int positions = std::abs(mc.num_move_pos);
  calc::store_torque_curve(positions);
  ipar[0] = positions;
  const bool rotation = polar && move_action == 0;
  if (ierr <= 0) {
    // par[7] goes back in the meaning section 8 reads: the radius in mm for a rotation, the path
    // code otherwise. With an excitation winding the radius goes to par[13] as well, since par[8]
    // is the current.
    if (rotation) {
      par[7] = mp.fc_radius * 1000.0f;
      if (exc_found != 0) {
        par[13] = par[7];
      } else {
        par[8] = mp.fc_radius2 * 1000.0f;
      }
      polyline.control = 0;
    } else {
      par[7] = static_cast<float>(polyline.control);
    }
  } else {
    if (rotation) {
      par[6] = par[7] = 0.0f;
    } else {
      par[7] = static_cast<float>(polyline.control);
    }
  }
  if (ierr > 0 && ierr != kRunCondition) {
    // Radii and points are cleared so that a later call does not pick up the path of a failed run.
    mp.fc_radius = mp.fc_radius2 = 0.0f;
    polyline.count = 0;
    return fail(ierr == calc::kRunRefused ? kPathWrong : kRunFailed);
  }

  // The macro's text lines, the phase angles of a whole period, the result sections.
  {
    model::CadParamTable& t = *s.model.cad_params;
    // group and entry may have changed in section 14, so an excited machine gets these lines in
    // its own macro's cell.
    const std::size_t cell = model::CadParamTable::cell(group, entry);
    t.further_lines[0][cell] = FixedText<53>("Number of move steps                  m.nu_move_steps");
    t.further_lines[1][cell] = FixedText<53>("Start angle                           m.phi_start");
    t.further_lines[2][cell] = FixedText<53>("Move range  [Degr}                    m.range_phi");
  }
  // Phase angles need practically a whole period: with 90 degrees a range of 88.2 is enough. The
  // small allowance lets a range typed as 0.98 periods pass despite rounding. Angles fixed by the
  // waveform file are left as they are.
  if (!waveform.phases_fixed && (magnet_count > 0 || exc_found != 0 || se_flag != 0) &&
      mc.range_phi >= (kFullPeriod - kPeriodRounding) * mp.move_period && windings > 0) {
    int done = 0;
    calc::calc_wdg_phase_angles(done, reluctance);
    std::string text;
    calc::corect_poc_file(text);
  }
  mp.skew_angle = skew_angle;
  mp.nskew = skew_steps;
  // Comes after the phase angles are worked out, so that the table shows the new ones.
  write_current_angles(units.result_unit);
  if (s.model.fe_loss->loss_flag != 0 && units.result_unit > 0) {
    calc::print_machine_parameters(units.result_unit);
    calc::print_losses_calc_movement(units.result_unit);
  }
  calc::write_machine_loading(units.result_unit, reluctance);
  calc::time_calc(timer, hour, minute);
  calc::write_time_calc(units.result_unit, timer);
  fast_protocol_line("End cogging calculation");
  common_end();
}

}  // namespace quelm::qsl
