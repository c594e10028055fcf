#include "qsl/backends/fast_torque.h"

#include <algorithm>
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
#include "calc/losses/current_shape_file.h"
#include "calc/losses/loss_state.h"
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
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/multi_run.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "calc/pmsim/write_machine_excitation.h"
#include "calc/pmsim/write_machine_loading.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/lun_pool.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/draw/se_drawing.h"
#include "model/regions/superel_state.h"
#include "model/materials/loss_data.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_history.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/transform/rotor_move.h"
#include "model/windings/machine_data.h"
#include "model/windings/phase_windings.h"
#include "model/windings/poc_file.h"
#include "msk/mask_library.h"
#include "calc/fastrun/fast_frame_services.h"
#include "qsl/backends/fast_script_services.h"
#include "qsl/backends/fast_multi.h"
#include "qsl/runtime/script_file_finders.h"
#include "store/buffers/work_buffer_tmp.h"

namespace quelm::qsl {

namespace fast_torque_detail {
namespace {

constexpr std::size_t kTorqueMessageLength = 80;
constexpr int kFinderTextLength = 60;
constexpr std::size_t kLocalNameLength = 1023;
constexpr const char* kTorqueTitle = "***** FAST_TORQUE CALCULATION ***";
constexpr const char* kPolesZero = " number of poles or poles simulated zero  ";
constexpr const char* kPolesZeroShown = "number of poles or poles simulated zero";
constexpr const char* kCurrentZero = "Current is zero";
constexpr const char* kNoWindings = " windings not defined ";
constexpr const char* kNoPocFile = " No files or Error in read file xx.poc ";
constexpr const char* kRunFailed = " Error in torque calculation ";
constexpr const char* kCoSystemWrong = " Problem with move path definition, co_system wrong ";
constexpr const char* kNoUnitLeft = "Not every force-density file written: no file unit left";
constexpr float kZeroCurrent = 1e-6f;     // A: below it the run has no current
constexpr float kStepZeroCurrent = 1e-4f;   // A: below it only step 0 gets air-gap files
constexpr int kFoundWindings = 200;         // windings met by the winding geometry
constexpr int kFewPositions = 6;  // runs of this many positions or fewer rebuild
constexpr int kExcitationFill = 2;
constexpr int kPocHistorySlot = 4;          // history slot of the current-waveform file
constexpr int kTorqueHistorySlot = 8;           // history slot of the run
constexpr int kExcitationGroup = 16, kExcitationEntry = 15;
constexpr int kGroup = 11, kEntry = 5;
constexpr int kRunAccepted = 119;         // a status of the run counted as success
constexpr int kUnitsForRun = 8;            // file units kept free for the run itself
constexpr int kMaxExtraPaths = 3;

void protocol(std::string_view text) { fast_protocol_line(blank_pad(text, 80)); }

// The flags the run sets for its time, put back on every way out: the graphics switch and the
// result-file dialog flag.
struct FlagsAtCall {
  int graphics_on = grf::view().graphics_on;
  float result_dialog = state().calc.fe_contr->name_bch_log;
  FlagsAtCall() = default;
  FlagsAtCall(const FlagsAtCall&) = delete;
  FlagsAtCall& operator=(const FlagsAtCall&) = delete;
  ~FlagsAtCall() {
    grf::view().graphics_on = graphics_on;
    state().calc.fe_contr->name_bch_log = result_dialog;
  }
};

int nint(float v) { return static_cast<int>(std::lround(v)); }

// The windings of the current-waveform file as the run's result columns, each at the current
// angle of the run added to its phase.
void file_windings_as_columns(float current_angle) {
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  const int n = std::clamp(t.key_count, 0, calc::kMaxRunWindings);
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    t.phases[at] += current_angle;
    if (i < calc::kMaxRunColumns) {
      t.flux_kind[at] = t.kind[at];
      t.flux_key[at] = t.keys[at];
      t.flux_key2[at] = t.flux_kind2[at] = 0;
    }
  }
  mc.num_windings = n;
  mc.pos_wdg_count = std::min(n, calc::kMaxRunColumns);
}

}  // namespace

// The run of `fast_torque`, in this namespace so that its names stand apart from those of the
// other drivers in a unity build.
void torque_run(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                int& entry, int& status, const std::string& file, std::string& message,
                int message_len) {
  ControlState& c = control();
  MachineParam& mp = *state().base.machine;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  calc::MultiWdgTab& wt = *state().calc.multi_wdg;
  calc::SolverControl& sc = *state().calc.solver;
  calc::FeContrData& fe = *state().calc.fe_contr;
  model::TplParamRec& tpl = *state().model.tpl_params;
  model::RotorExcitation& exc = model::machine_data().rotor_exc;
  io::FileUnits& units = *state().io.file_units;
  calc::FcPathPoints& polyline = *state().calc.fc_path;
  const bool batch = c.batch_mode != 0;
  const std::size_t text_len =
      message_len > 0 ? static_cast<std::size_t>(message_len) : kTorqueMessageLength;
  auto say = [&](std::string_view text) { message = blank_pad(text, text_len); };

  // 1. The excitation state of the run cleared, the timer started.
  protocol("fast torque calculation");
  exc = model::RotorExcitation{};
  int table_windings = 0;
  std::int32_t timer = 0, hour = 0, minute = 0;
  calc::time_calc(timer, hour, minute);

  // 2. Graphics and the result-file dialog on for the run (put back at its end); the scalar
  // results of the last calculation cleared; the result file.
  FlagsAtCall flags;
  grf::view().graphics_on = 1;
  fe.name_bch_log = 1.0f;
  *state().calc.result_values = calc::CalcResultValues{};
  {
    int writing = 0, replaying = 0, log_unit = 0, count = 0;
    msk::msklog_state(0, writing, replaying, log_unit, count);
  }
  // The model as the call finds it: the run puts its rotor back, the phase windings it
  // rebuilds and the excitation it spreads are the run's own; the field of a completed run
  // stays.
  const std::unique_ptr<model::ModelDb> at_call = model::db().clone();
  std::vector<int> side_files;
  bool keep_field = false;
  const int loss_switch_at_call = state().model.fe_loss->loss_flag;
  auto common_end = [&]() {
    calc::close_fast_run_files(units, side_files);
    state().model.fe_loss->loss_flag = loss_switch_at_call;
    calc::restore_model_keeping_field(*at_call, keep_field);
  };
  auto fail = [&](int code, std::string_view text) {
    status = code;
    say(text);
    common_end();
  };
  status = 0;
  say("");
  {
    int unit = -1, st = 0;
    std::string comment;
    calc::open_file_data_di(unit, st, comment, 0, "BCH", kTorqueTitle);
    if (st != 0 || unit < 1) return fail(1, " The result file could not be opened ");
    units.result_unit = unit;
  }

  // 3., 4. The caller's file name; the run's switches.
  const std::string local_name(trimmed(std::string_view(file).substr(0, kLocalNameLength)));
  const int windings_in_model = model::get_numwb();
  c.ctrl_word_block.set_integer(kWordMoveFlag, 1);
  if (mc.eval_force == 0 && nint(par[11]) > 0) mc.eval_force = 1;
  calc::path_slot(calc::kSlotForcePath1).count = 0;
  calc::path_slot(calc::kSlotForcePath2).count = 0;
  mc.n_path1 = mc.n_path2 = 0;
  group = kGroup;
  entry = kEntry;
  mc.current_source = 3;
  polyline.control = 1;
  if (!batch) polyline.count = 0;

  // 5. The machine.
  const bool polar = c.coord_system == kCoordPolar;
  tpl.move_action = par[0];
  mp.arm_length = par[1] == 0.0f ? 1.0f : par[1];
  int move_action = nint(par[0]);
  const bool rotation_asked = move_action == 0;
  if (par[2] == 0.0f) par[2] = 1.0f;
  mp.num_pol_pair = nint(par[2]);
  mp.model_factor = 1.0f;
  if (polar) {
    mp.npols_gen = nint(par[3]);
    if (mp.npols_gen < 1 || mp.num_pol_pair < 1) {
      if (!batch) write_mess(kPolesZeroShown);
      return fail(1, kPolesZero);
    }
  } else {
    mp.model_factor = par[2];
    mp.npols_gen = 1;
  }
  mp.skew_angle = par[4];
  mp.nskew = nint(par[5]);

  // 6. The current.
  tpl.current = par[6];
  mp.peak_current = par[6];
  if (std::fabs(par[6]) < kZeroCurrent) {
    if (!batch) write_mess(kCurrentZero);
    return fail(1, kCurrentZero);
  }
  tpl.angl_i_up = par[7];

  // 7. The path radii. par(11) is the second radius or, for a rotor with an excitation
  // winding (known from step 10 on), its current: the value of the call is kept for it.
  const float par11_at_call = par[10];
  if (move_action == 0) {
    mp.fc_radius = par[9] / 1000.0f;
    mp.fc_radius2 = par[10] / 1000.0f;
  } else {
    mp.fc_radius2 = 0.0f;
    const int t = nint(par[9]);
    polyline.control = t == 1 ? 1 : 0;
    if (t <= 0 && !batch) mp.fc_radius = par[9] / 1000.0f;
    if (t == 1) mp.fc_radius = 0.0f;
    if (t >= 2) mp.fc_radius = par[9] / 1000.0f;
  }

  // 8. The move and force paths.
  {
    int npaths = 1;
    mc.move_action = move_action;
    if (move_action == 0) {
      npaths = 2;
      mc.rotation_flag = 1;
    }
    if (mp.fc_radius > 0.0f && mp.fc_radius2 == 0.0f) npaths = 1;
    mc.path_mode = 0;
    mc.range_phi = gpar[0];
    mc.phi_start = gpar[1];
    int ierr = 0;
    std::string text(kTorqueMessageLength, ' ');
    input_fast_path(npaths, ierr, text);
    if (ierr > 0) return fail(ierr, trimmed(text));
  }
  // 9. The radii used.
  if (move_action == 0) {
    par[9] = mp.fc_radius * 1000.0f;
    par[10] = mp.fc_radius2 * 1000.0f;
  } else {
    par[10] = 0.0f;
    par[9] = static_cast<float>(polyline.control);
  }

  // 10. The windings and what excites the rotor.
  protocol("TEST_MOTOR_SITUATION ein");
  std::vector<std::int32_t> keys(kFoundWindings, 0);
  int found = 0, reluctance = 0, magnets_found = 0, se_found = 0, winding_status = 0;
  {
    int exc_found = 0;
    float exc_current = 0.0f, radius = mp.fc_radius;
    model::winding_geometry(keys, found, table_windings, exc_found, exc_current, reluctance,
                            magnets_found, se_found, radius, winding_status);
    exc.winding_flag = exc_found;
    exc.se_flag = se_found;
    exc.se_current = exc_current;
    if (exc.winding_flag != 0 && exc.se_flag != 0) exc.se_flag = 0;
    model::airgap_radius_nodes(mp.fc_radius);
  }
  protocol("TEST_MOTOR_SITUATION aus");
  calc::enter_found_windings(keys, found, 0);

  // 11. An excitation winding of the rotor takes the current par(11).
  const model::MachineData& md = model::machine_data();
  if (exc.winding_flag != 0 && move_action <= 1 && exc.se_current != 0.0f) {
    exc.current = exc.current_copy = par11_at_call;
    group = kExcitationGroup;
    entry = kExcitationEntry;
    mp.fc_radius2 = 0.0f;
  }

  // 12. The values of the run.
  const int force_paths_asked = nint(par[11]);
  state().calc.move_paths->count = std::clamp(force_paths_asked, 0, kMaxExtraPaths);
  c.ctrl_word_block.set_real(kWordMagnTemp, par[12]);
  calc::set_run_speed(par[13] == 0.0f && nint(par[0]) == 0 ? 3000.0f : par[13]);
  mp.winding_temp = par[14];
  state().model.cu_loss->temp_in_use = par[14];
  par[13] = mp.speed;
  mc.nmove = mc.num_move_pos = ipar[0];
  tpl.nu_move_steps = static_cast<float>(ipar[0]);

  // 13. Boundary conditions and curves.
  sc.maxit = 1;
  std::string bcond_text;
  {
    int st = 0;
    std::string text1, text2;
    check_bcond_fast(st, text1, text2);
    protocol("CHECK_FIELD_CALCULATION");
    if (st == 3) {
      bcond_text = std::string(trimmed(text2));
      say(bcond_text);
      if (!batch) write_mess(bcond_text);
    }
    // The curves of the model for the solution (a nonlinear run refuses unloaded ones).
    int curves = 0;
    std::string curve_text, check_text;
    calc::load_mc_for_calc(curves, curve_text, check_text);
    if (curves == calc::kCurvesNotLoaded) return fail(1, trimmed(curve_text));
    if (c.nonlin_flag != 0) sc.maxit = nint(fe.num_nonl_it);
  }
  const int force_paths = std::clamp(force_paths_asked, 0, kMaxExtraPaths);
  if (force_paths > 0) mc.eval_force = 1;

  // 14. The kind of movement against the co-ordinate system.
  if (c.coord_system == kCoordPolar) {
    move_action = move_action <= 1 ? 0 : std::min(move_action, 3);
  } else if (c.coord_system == kCoordRz) {
    move_action = 1;
    mp.fc_radius2 = 0.0f;
  } else {
    if (move_action <= 0) {
      move_action = 1;
      mp.fc_radius2 = 0.0f;
    }
    move_action = std::min(move_action, 3);
  }
  mc.move_action = move_action;

  // 15. The machine again, the period and the move range.
  if (par[1] == 0.0f) par[1] = 1.0f;
  mp.arm_length = par[1];
  mp.num_par_wdgs = par[8] <= 1.0f ? 1.0f : par[8];
  mp.num_pol_pair = par[2] < 1.0f ? 0 : nint(par[2]);
  mp.npols_gen = par[3] < 1.0f || (c.coord_system == kCoordCartesian && move_action == 1)
                     ? 1
                     : nint(par[3]);
  if (move_action == 0) {
    mp.move_period = mp.num_pol_pair > 0 ? 360.0f / static_cast<float>(mp.num_pol_pair) : 0.0f;
  } else {
    mp.move_period = par[3];
  }
  mc.shape_phase = par[7];
  if (mp.nskew < 0) mp.nskew = 0;
  mc.nmove = mc.num_move_pos = ipar[0];
  mc.range_phi = gpar[0];
  mc.phi_start = gpar[1];
  mc.move_start = move_action == 0 ? gpar[1] : 0.0f;
  if (move_action >= 2) mc.nmove = mc.num_move_pos = 0;

  // 16. Windings.
  table_windings = 0;
  if (windings_in_model < 1) {
    write_mess_at(23, 1, 0, kNoWindings);
    return fail(1, kNoWindings);
  }

  // 17. The current waveform.
  const float skew_angle = mp.skew_angle;
  const int skew_steps = mp.nskew;
  std::string poc_name;
  {
    std::string found_path, finder_text;
    int st = 0;
    find_poc_file(local_name, found_path, st, finder_text, kFinderTextLength);
    if (st != 1) poc_name = std::string(trimmed(found_path));
  }
  protocol("SEARCH_POC_FILE");
  int shape_code = 0;
  {
    const float period = mp.move_period;
    std::string name = poc_name, text;
    model::PocFileData table;
    const int st = poc_name.empty() ? 1 : calc::open_list_vc_file(0, 0, 1, name, text, table);
    mp.move_period = period;
    if (st != 0) return fail(1, kNoPocFile);
    poc_name = name;
    shape_code = wt.shape.code;
  }
  // 18.
  protocol("SEARCH_POC_FILE aus");
  mp.skew_angle = skew_angle;
  mp.nskew = skew_steps;
  {
    model::CadParamHistory::Slot& h = state().model.cad_history->slot(kPocHistorySlot);
    h.values[2] = skew_angle;
    h.values[3] = static_cast<float>(skew_steps);
    h.values[4] = static_cast<float>(shape_code);
    c.model_part_idx = kPocHistorySlot;
  }
  file_windings_as_columns(par[7]);
  table_windings = mc.num_windings;
  state().model.templates->current_file = poc_name;

  // 19. Every winding of the tables carries the current par(7).
  for (int i = 0; i < std::clamp(wt.key_count, 0, calc::kMaxRunWindings); ++i) {
    wt.amplitude[static_cast<std::size_t>(i)] = par[6];
    wt.currents[static_cast<std::size_t>(i)] = 0.0f;
  }
  for (calc::ShapeSetupRow& row : calc::loss_state().shape_setup.rows) row.amplitude = par[6];
  mc.torq_current = par[6];
  if (shape_code == model::kShapeCon || shape_code == model::kShapeInf)
    state().model.fe_loss->loss_flag = 0;
  const bool losses = state().model.fe_loss->loss_flag != 0;

  // 20. The path state of the run.
  if (polar) {
    mc.rotation_flag = 1;
    if (mc.num_move_pos == 0) move_action = 0;
  } else {
    mc.rotation_flag = 0;
    if (move_action == 0) move_action = 1;
    if (polyline.control == 1) mp.fc_radius = 0.0f;
  }
  mc.move_action = move_action;
  protocol("DEFINE_MOVE_PATH");

  // 21. A run needs a move path.
  const calc::PathSlot& path1 = calc::path_slot(calc::kSlotForcePath1);
  mc.n_path1 = path1.count;
  mc.n_path2 = calc::path_slot(calc::kSlotForcePath2).count;
  if (path1.count < 3) return fail(1, kFastPathInputError);

  // 22. The force-density files of the current steps and the field-strength file.
  calc::MultiRunArgs args;
  const int steps = std::max(mc.nsteps, 1);
  // The path round the moving part of a linear run lies beyond the mesh: no forces are
  // integrated along it, and it gets no force-density files.
  const bool rotating = polar && move_action == 0;
  if (mc.eval_force != 0 && rotating) {
    int st = 0;
    std::string text;
    if (!fast_extra_force_paths(st, text)) return fail(st, trimmed(text));
    const bool loaded = std::fabs(par[6]) >= kStepZeroCurrent;
    const int first = loaded ? 1 : 0;
    const int last = loaded ? steps : 0;
    const bool gap2 = calc::path_slot(calc::kSlotForcePath2).count > 0;
    calc::FastSideFiles side{side_files, 1, kUnitsForRun};
    for (int k = first; k <= last; ++k) {
      const auto at = static_cast<std::size_t>(k);
      args.path1_units[at] = side.open(force_density_kind("PLT", k, 0), calc::kForceDensityTitle);
      if (gap2)
        args.path2_units[static_cast<std::size_t>(std::max(k - 1, 0))] =
            side.open(force_density_kind("PLT2", k, 0), calc::kForceDensityTitle);
    }
    for (int j = 1; j <= std::min(force_paths, mc.extra_line_count); ++j)
      for (int k = 1; k <= steps; ++k)
        args.line_units[calc::kLineUnitStride * static_cast<std::size_t>(j - 1) +
                        static_cast<std::size_t>(k)] =
            side.open(force_density_kind("PLT3", k, j), calc::kLineDensityTitle);
    if (c.coord_system != kCoordRz) args.field_unit = side.open("hxy", calc::kFieldStrengthTitle);
    if (side.short_of_units) protocol(kNoUnitLeft);
  } else {
    mc.extra_line_count = 0;
  }

  // 23. The current steps; a table left at no current by an earlier run would run none.
  if (std::fabs(mc.last_cur) < kZeroCurrent) mc.last_cur = 1.0f;
  calc::set_current_steps();

  // 24. Geometry and frequency.
  if (c.coord_system == kCoordRz) mp.arm_length = 1.0f;
  float frequency = 0.0f;
  if (move_action == 0 && polar) {
    frequency = static_cast<float>(mp.num_pol_pair) * mp.speed / 60.0f;
  } else if (mp.move_period != 0.0f) {
    frequency = 1000.0f * mp.speed / mp.move_period;
  }
  mc.loss_freq = frequency;
  c.field_freq = static_cast<float>(kTwoPiDouble * frequency);
  mc.n_beta = 1;
  state().calc.ident_grid->angles.fill(0.0f);
  mc.exc_kind = 1;
  mc.reset_to_start = 1;
  mc.force_eval = rotating ? 1 : -1;  // the torque of every position, shown
  model::set_move_outer_region(state().model.superel->move_outside != 0 ? 1 : 0);
  protocol("fast torque calculation");

  // 25. The history of the run (the move steps are recorded as 0), graphics as at the call.
  {
    model::TplIpar recorded = ipar;
    recorded[0] = 0;
    c.model_part_idx = kTorqueHistorySlot;
    model::save_cad_param_history(group, entry, par, std::span<const float>(gpar).first(3),
                                  std::span<const std::int32_t>(recorded).first(3));
    model::CadParamHistory::Slot& h = state().model.cad_history->slot(kTorqueHistorySlot);
    h.name = "torq_calc";
    h.group = group;
    h.entry = entry;
    h.count_labels[0] = blank_pad("Number of move steps requested", 40);
  }
  grf::view().graphics_on = flags.graphics_on;
  c.model_part_idx = kTorqueHistorySlot;

  // 26. The machine sections of the result file; the windings against path 1.
  protocol("MACHINE_DATA");
  c.ctrl_word_block.set_integer(kWordMoveFlag, 1);
  calc::report_calculation();
  calc::machine_data(units.result_unit);
  protocol("MACHINE_DATA aus");
  {
    int magnets = 0;
    float remanence = 0.0f;
    calc::model_magnets(magnets, remanence);
    calc::write_machine_excitation(units.result_unit, magnets, remanence, exc.winding_flag,
                                   reluctance, exc.se_flag, exc.se_current, exc.current);
  }
  protocol("WRITE_MACHINE_EXCITATION");
  const std::span<const float> xs(path1.x.data(), static_cast<std::size_t>(path1.count));
  const std::span<const float> ys(path1.y.data(), static_cast<std::size_t>(path1.count));
  bool some_inside = false, some_outside = false;
  for (int i = 0; i < std::clamp(table_windings, 0, calc::kMaxRunWindings); ++i) {
    int kind = calc::kSrcWinding, inside = 0;
    calc::ent_in_polygon(kind, wt.keys[static_cast<std::size_t>(i)], xs, ys, inside);
    some_inside = some_inside || inside != 0;
    some_outside = some_outside || inside == 0;
  }
  if (found > table_windings) {
    // The windings found beyond those of the tables on the side of the table windings.
    int count = 0, last_key = 0;
    for (int i = 0; i < std::min(found, kFoundWindings); ++i) {
      int hit = 0;
      const int key = keys[static_cast<std::size_t>(i)];
      if (some_outside) calc::wdg_out_polygon(key, xs, ys, hit, count, last_key);
      else calc::wdg_in_polygon(key, xs, ys, hit, count, last_key);
    }
  }
  protocol("TEST_INSIDE");
  // Few positions: the windings per phase on the side of path 1 that holds them.
  if (std::abs(mc.num_move_pos) <= kFewPositions && move_action == 0 && polar) {
    model::def_phase_wdgs(some_inside ? -mp.fc_radius : mp.fc_radius);
    calc::publish_phase_windings();
  }

  // 27. The excitation winding and the solution.
  exc.current = exc.current_copy;
  const float winding_current = move_action <= 1 ? exc.current : 0.0f;
  if (exc.winding_flag != 0 && md.num_exc_wdgs > 0) {
    const int key = md.exc_wdg_keys[static_cast<std::size_t>(md.num_exc_wdgs - 1)];
    calc::set_wdg_current(key, winding_current, 0.0f);
    model::draw_wdg_fill(key, kExcitationFill);
  }
  protocol("CALC_FIELD_MULTI");
  int run_status = 0;
  if (c.problem_type == kProblemMagnetostatic) {
    args.periodicity = 1;
    args.path1_title = blank_pad(" calculation airgap 1", 40);
    args.path2_title = std::string(40, ' ');
    args.line_title = blank_pad(" calculation additional path", 40);
    args.write_file = 1;
    args.losses = args.cu_losses = args.loss_data = losses ? 1 : 0;
    run_fast_field_multi(args);
    run_status = args.status;
    keep_field = qsl::torque_run_succeeded(run_status) && args.stats.positions >= 3;
  }

  // 28. After the run: its torque over the positions is the stored torque curve of the model.
  const int positions = std::abs(mc.num_move_pos);
  const bool done = qsl::torque_run_succeeded(run_status);
  calc::store_torque_curve(positions);
  state().model.fe_loss->loss_flag = loss_switch_at_call;
  if (rotation_asked && done) {
    par[9] = mp.fc_radius * 1000.0f;
    if (exc.winding_flag == 0) mp.fc_radius2 = par[10] / 1000.0f;
    polyline.control = 0;
  } else if (rotation_asked) {
    par[9] = par[10] = 0.0f;
  } else {
    par[10] = 0.0f;
    par[9] = static_cast<float>(polyline.control);
  }
  ipar[0] = positions;
  if (done) {
    if (group >= 1 && group <= model::kCadGroups && entry >= 1 && entry <= model::kCadEntries) {
      model::CadParamTable& t = *state().model.cad_params;
      const std::size_t cell = model::CadParamTable::cell(group, entry);
      t.further_lines[0][cell] = "Number of move steps                  m.nu_move_steps";
      t.further_lines[1][cell] = "Start angle                           m.phi_start";
      t.further_lines[2][cell] = "Move range  [Degr}                    m.range_phi";
    }
    mp.skew_angle = skew_angle;
    mp.nskew = skew_steps;
    if (losses && units.result_unit > 0) {
      calc::print_machine_parameters(units.result_unit);
      calc::print_losses_calc_movement(units.result_unit);
    }
    calc::write_machine_loading(units.result_unit, reluctance);
    calc::time_calc(timer, hour, minute);
    calc::write_time_calc(units.result_unit, timer);
    protocol("fast torque calculation");
    status = 0;
    say(bcond_text);
  } else {
    status = run_status;
    say(run_status == calc::kRunRefused ? kCoSystemWrong : kRunFailed);
    if (!args.message.empty()) {
      std::string detail = std::string(trimmed(message)) + " " + args.message;
      for (char& ch : detail)
        if (ch == '\n') ch = ' ';
      say(detail);
    }
  }

  // 29. The common end.
  common_end();
}

}  // namespace fast_torque_detail

bool torque_run_succeeded(int status) {
  return status <= 0 || status == fast_torque_detail::kRunAccepted;
}

void fast_torque(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                 int& entry, int& status, const std::string& file, std::string& message,
                 int message_len) {
  fast_torque_detail::torque_run(par, gpar, ipar, group, entry, status, file, message,
                                 message_len);
}

}  // namespace quelm::qsl
