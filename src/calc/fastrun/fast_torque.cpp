#include "calc/fastrun/fast_torque.h"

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
#include "calc/eval/run_side_files.h"
#include "calc/losses/current_shape_file.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/move_loss_report.h"
#include "calc/magstat/calc_timer.h"
#include "calc/magstat/curve_loading.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/current_steps.h"
#include "calc/multi/force_path_tab.h"
#include "calc/multi/move_paths.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "model/runs/multi_wdg_tab.h"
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
#include "calc/fastrun/fast_run_frame.h"

namespace quelm::calc {

// In a namespace of its own, so that its names stand apart from those of the other drivers
// in a unity build.
namespace fast_torque_detail {
namespace {

constexpr int kTorqueMessageLength = 80;
constexpr int kFinderTextLength = 60;
constexpr std::size_t kLocalNameLength = 1023;
constexpr const char* kTorqueTitle = "***** FAST_TORQUE CALCULATION ***";
constexpr const char* kPolesZeroShown = "number of poles or poles simulated zero";
constexpr const char* kCurrentZero = "Current is zero";
constexpr const char* kRunFailed = " Error in torque calculation ";
constexpr const char* kNoUnitLeft = "Not every force-density file written: no file unit left";
constexpr float kZeroCurrent = 1e-6f;     // A: below it the run has no current
constexpr float kStepZeroCurrent = 1e-4f;   // A: below it only step 0 gets air-gap files
constexpr int kFewPositions = 6;  // runs of this many positions or fewer rebuild
constexpr int kPocHistorySlot = 4;          // history slot of the current-waveform file
constexpr int kTorqueHistorySlot = 8;           // history slot of the run
constexpr int kExcitationGroup = 16, kExcitationEntry = 15;
constexpr int kGroup = 11, kEntry = 5;
constexpr int kRunAccepted = 119;         // a status of the run counted as success
constexpr int kUnitsForRun = 8;            // file units kept free for the run itself
constexpr int kMaxExtraPaths = 3;

int nint(float v) { return static_cast<int>(std::lround(v)); }

// The windings of the current-waveform file as the run's result columns, each at the current
// angle of the run added to its phase.
void file_windings_as_columns(float current_angle) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  const int n = std::clamp(t.key_count, 0, kMaxRunWindings);
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    t.phases[at] += current_angle;
    if (i < kMaxRunColumns) {
      t.flux_kind[at] = t.kind[at];
      t.flux_key[at] = t.keys[at];
      t.flux_key2[at] = t.flux_kind2[at] = 0;
    }
  }
  mc.num_windings = n;
  mc.pos_wdg_count = std::min(n, kMaxRunColumns);
}

FastRunRecords with_message_length(FastRunRecords r) {
  if (r.message_len <= 0) r.message_len = kTorqueMessageLength;
  return r;
}

// The run of `fast_torque` on the frame: its own steps in the order of the run.
class TorqueDriver {
 public:
  TorqueDriver(const FastRunServices& services, FastRunRecords records, const std::string& file)
      : run_(services, with_message_length(records)), file_(file) {}

  void go() {
    if (!start() || !machine() || !paths()) return;
    windings();
    if (!values() || !movement() || !waveform() || !path_state()) return;
    frequency();
    sections();
    solve();
    run_.end(false);
  }

 private:
  bool fail(int code, std::string_view text) {
    run_.fail(code, text, false);
    return false;
  }
  bool start();
  bool machine();
  bool paths();
  void windings();
  bool values();
  bool movement();
  bool waveform();
  bool path_state();
  void frequency();
  void sections();
  void solve();
  void results(bool done, const MultiRunArgs& args, int run_status);

  ControlState& c_ = control();
  MachineParam& mp_ = *state().base.machine;
  MultiCtrl& mc_ = *state().calc.multi_ctrl;
  MultiWdgTab& wt_ = *state().calc.multi_wdg;
  model::TplParamRec& tpl_ = *state().model.tpl_params;
  model::RotorExcitation& exc_ = model::machine_data().rotor_exc;
  FcPathPoints& polyline_ = *state().calc.fc_path;
  FastRun run_;
  const std::string& file_;
  model::TplPar& par_ = run_.records().par;
  model::TplGpar& gpar_ = run_.records().gpar;
  model::TplIpar& ipar_ = run_.records().ipar;
  int& group_ = run_.records().group;
  int& entry_ = run_.records().entry;
  int& status_ = run_.records().status;
  const bool batch_ = run_.batch();
  const bool polar_ = c_.coord_system == kCoordPolar;
  std::string local_name_;
  int windings_in_model_ = 0;
  int move_action_ = 0;
  bool rotation_asked_ = false;
  float par11_at_call_ = 0.0f;
  int table_windings_ = 0;
  FoundWindings found_;
  int force_paths_ = 0;
  std::string bcond_text_;
  float skew_angle_ = 0.0f;
  int skew_steps_ = 0;
  bool losses_ = false;
  bool rotating_ = false;
  MultiRunArgs args_;
};

// 1 .. 4. The excitation state cleared, the timer started; graphics and the result-file
// dialog on for the run; the scalar results of the last calculation cleared; the result file;
// the caller's file name and the run's switches.
bool TorqueDriver::start() {
  run_.protocol(blank_pad("fast torque calculation", 80));
  // The loss switch of the call comes back at the end of the run.
  run_.set_loss_switch(true);
  exc_ = model::RotorExcitation{};
  run_.clock();
  grf::view().graphics_on = 1;
  state().calc.fe_contr->name_bch_log = 1.0f;
  // The run analyses the air-gap induction of its last position into harmonics and closes
  // its result file with them; the switch stays on for the runs after it.
  mc_.eval.airgap_analysis = 1;
  *state().calc.result_values = CalcResultValues{};
  {
    int writing = 0, replaying = 0, log_unit = 0, count = 0;
    msk::msklog_state(0, writing, replaying, log_unit, count);
  }
  status_ = 0;
  run_.say("");
  if (run_.open_result(kTorqueTitle) != 0) return fail(1, " The result file could not be opened ");
  local_name_ = std::string(trimmed(std::string_view(file_).substr(0, kLocalNameLength)));
  windings_in_model_ = model::get_numwb();
  c_.ctrl_word_block.set_integer(kWordMoveFlag, 1);
  if (mc_.eval_force == 0 && nint(par_[11]) > 0) mc_.eval_force = 1;
  path_slot(kSlotForcePath1).count = 0;
  path_slot(kSlotForcePath2).count = 0;
  mc_.n_path1 = mc_.n_path2 = 0;
  group_ = kGroup;
  entry_ = kEntry;
  mc_.current_source = 3;
  polyline_.control = 1;
  if (!batch_) polyline_.count = 0;
  return true;
}

// 5 .. 7. The machine, the current, the path radii. par(11) is the second radius or, for a
// rotor with an excitation winding (known from step 10 on), its current: the value of the
// call is kept for it.
bool TorqueDriver::machine() {
  tpl_.move_action = par_[0];
  mp_.arm_length = par_[1] == 0.0f ? 1.0f : par_[1];
  move_action_ = nint(par_[0]);
  rotation_asked_ = move_action_ == 0;
  if (par_[2] == 0.0f) par_[2] = 1.0f;
  mp_.num_pol_pair = nint(par_[2]);
  mp_.model_factor = 1.0f;
  if (polar_) {
    mp_.npols_gen = nint(par_[3]);
    if (mp_.npols_gen < 1 || mp_.num_pol_pair < 1) {
      if (!batch_) write_mess(kPolesZeroShown);
      return fail(1, kFastRunPolesZero);
    }
  } else {
    mp_.model_factor = par_[2];
    mp_.npols_gen = 1;
  }
  mp_.skew_angle = par_[4];
  mp_.nskew = nint(par_[5]);
  tpl_.current = par_[6];
  mp_.peak_current = par_[6];
  if (std::fabs(par_[6]) < kZeroCurrent) {
    if (!batch_) write_mess(kCurrentZero);
    return fail(1, kCurrentZero);
  }
  tpl_.angl_i_up = par_[7];
  // The parallel windings par(9) are not copied into the template record as well: no template
  // and no run reads them there; the run takes them into the machine data further on.
  par11_at_call_ = par_[10];
  if (move_action_ == 0) {
    mp_.fc_radius = par_[9] / 1000.0f;
    mp_.fc_radius2 = par_[10] / 1000.0f;
  } else {
    mp_.fc_radius2 = 0.0f;
    const int t = nint(par_[9]);
    polyline_.control = t == 1 ? 1 : 0;
    if (t <= 0 && !batch_) mp_.fc_radius = par_[9] / 1000.0f;
    if (t == 1) mp_.fc_radius = 0.0f;
    if (t >= 2) mp_.fc_radius = par_[9] / 1000.0f;
  }
  return true;
}

// 8, 9. The move and force paths; the radii used.
bool TorqueDriver::paths() {
  int npaths = 1;
  mc_.move_action = move_action_;
  if (move_action_ == 0) {
    npaths = 2;
    mc_.rotation_flag = 1;
  }
  if (mp_.fc_radius > 0.0f && mp_.fc_radius2 == 0.0f) npaths = 1;
  mc_.path_mode = 0;
  mc_.range_phi = gpar_[0];
  mc_.phi_start = gpar_[1];
  std::string text(kTorqueMessageLength, ' ');
  const int ierr = run_.input_path(npaths, text);
  if (ierr > 0) return fail(ierr, trimmed(text));
  if (move_action_ == 0) {
    par_[9] = mp_.fc_radius * 1000.0f;
    par_[10] = mp_.fc_radius2 * 1000.0f;
  } else {
    par_[10] = 0.0f;
    par_[9] = static_cast<float>(polyline_.control);
  }
  return true;
}

// 10, 11. The windings and what excites the rotor; an excitation winding of the rotor takes
// the current par(11).
void TorqueDriver::windings() {
  run_.protocol(blank_pad("TEST_MOTOR_SITUATION ein", 80));
  found_ = run_.scan_windings();
  table_windings_ = found_.in_tables;
  exc_.winding_flag = found_.excitation;
  exc_.se_flag = found_.regions;
  exc_.se_current = found_.excitation_current;
  if (exc_.winding_flag != 0 && exc_.se_flag != 0) exc_.se_flag = 0;
  model::airgap_radius_nodes(mp_.fc_radius);
  run_.protocol(blank_pad("TEST_MOTOR_SITUATION aus", 80));
  enter_found_windings(found_.keys, found_.count, 0);
  if (exc_.winding_flag != 0 && move_action_ <= 1 && exc_.se_current != 0.0f) {
    exc_.current = exc_.current_copy = par11_at_call_;
    group_ = kExcitationGroup;
    entry_ = kExcitationEntry;
    mp_.fc_radius2 = 0.0f;
  }
}

// 12, 13. The values of the run; boundary conditions and curves.
bool TorqueDriver::values() {
  const int force_paths_asked = nint(par_[11]);
  state().calc.move_paths->count = std::clamp(force_paths_asked, 0, kMaxExtraPaths);
  c_.ctrl_word_block.set_real(kWordMagnTemp, par_[12]);
  par_[13] = run_.set_speed(par_[13], nint(par_[0]) == 0);
  mp_.winding_temp = par_[14];
  state().model.cu_loss->temp_in_use = par_[14];
  mc_.nmove = mc_.num_move_pos = ipar_[0];
  tpl_.nu_move_steps = static_cast<float>(ipar_[0]);
  state().calc.solver->maxit = 1;
  bcond_text_ = run_.check_bcond();
  run_.protocol(blank_pad("CHECK_FIELD_CALCULATION", 80));
  if (!bcond_text_.empty()) {
    run_.say(bcond_text_);
    if (!batch_) write_mess(bcond_text_);
  }
  // The curves of the model for the solution (a nonlinear run refuses unloaded ones).
  const std::string curves = run_.load_curves();
  if (!curves.empty()) return fail(1, curves);
  run_.set_iterations();
  force_paths_ = std::clamp(force_paths_asked, 0, kMaxExtraPaths);
  if (force_paths_ > 0) mc_.eval_force = 1;
  return true;
}

// 14 .. 16. The kind of movement against the co-ordinate system; the machine again, the
// period and the move range; windings.
bool TorqueDriver::movement() {
  if (c_.coord_system == kCoordPolar) {
    move_action_ = move_action_ <= 1 ? 0 : std::min(move_action_, 3);
  } else if (c_.coord_system == kCoordRz) {
    move_action_ = 1;
    mp_.fc_radius2 = 0.0f;
  } else {
    if (move_action_ <= 0) {
      move_action_ = 1;
      mp_.fc_radius2 = 0.0f;
    }
    move_action_ = std::min(move_action_, 3);
  }
  mc_.move_action = move_action_;
  if (par_[1] == 0.0f) par_[1] = 1.0f;
  mp_.arm_length = par_[1];
  mp_.num_par_wdgs = par_[8] <= 1.0f ? 1.0f : par_[8];
  mp_.num_pol_pair = par_[2] < 1.0f ? 0 : nint(par_[2]);
  mp_.npols_gen = par_[3] < 1.0f || (c_.coord_system == kCoordCartesian && move_action_ == 1)
                      ? 1
                      : nint(par_[3]);
  if (move_action_ == 0) {
    mp_.move_period = mp_.num_pol_pair > 0 ? 360.0f / static_cast<float>(mp_.num_pol_pair) : 0.0f;
  } else {
    mp_.move_period = par_[3];
  }
  mc_.shape_phase = par_[7];
  if (mp_.nskew < 0) mp_.nskew = 0;
  mc_.nmove = mc_.num_move_pos = ipar_[0];
  mc_.range_phi = gpar_[0];
  mc_.phi_start = gpar_[1];
  mc_.move_start = move_action_ == 0 ? gpar_[1] : 0.0f;
  if (move_action_ >= 2) mc_.nmove = mc_.num_move_pos = 0;
  table_windings_ = 0;
  if (windings_in_model_ < 1) {
    write_mess_at(23, 1, 0, kFastRunNoWindings);
    return fail(1, kFastRunNoWindings);
  }
  return true;
}

// 17 .. 19. The current waveform; every winding of the tables carries the current par(7).
bool TorqueDriver::waveform() {
  skew_angle_ = mp_.skew_angle;
  skew_steps_ = mp_.nskew;
  std::string poc_name = std::string(trimmed(run_.find_poc_file(local_name_, kFinderTextLength)));
  run_.protocol(blank_pad("SEARCH_POC_FILE", 80));
  int shape_code = 0;
  {
    const float period = mp_.move_period;
    std::string name = poc_name, text;
    model::PocFileData table;
    const int st = poc_name.empty() ? 1 : open_list_vc_file(0, 0, 1, name, text, table);
    mp_.move_period = period;
    if (st != 0) return fail(1, poc_refusal(st == 1 && !poc_name.empty() ? text : std::string()));
    poc_name = name;
    shape_code = wt_.shape.code;
  }
  run_.protocol(blank_pad("SEARCH_POC_FILE aus", 80));
  mp_.skew_angle = skew_angle_;
  mp_.nskew = skew_steps_;
  {
    model::CadParamHistory::Slot& h = state().model.cad_history->slot(kPocHistorySlot);
    h.values[2] = skew_angle_;
    h.values[3] = static_cast<float>(skew_steps_);
    h.values[4] = static_cast<float>(shape_code);
    c_.model_part_idx = kPocHistorySlot;
  }
  file_windings_as_columns(par_[7]);
  table_windings_ = mc_.num_windings;
  state().model.templates->current_file = poc_name;
  run_.set_winding_amplitudes(par_[6]);
  for (int i = 0; i < std::clamp(wt_.key_count, 0, kMaxRunWindings); ++i)
    wt_.currents[static_cast<std::size_t>(i)] = 0.0f;
  for (ShapeSetupRow& row : loss_state().shape_setup.rows) row.amplitude = par_[6];
  mc_.torq_current = par_[6];
  if (shape_code == model::kShapeCon || shape_code == model::kShapeInf) run_.set_loss_switch(false);
  losses_ = run_.loss_switch();
  return true;
}

// 20 .. 22. The path state of the run; a run needs a move path; the force-density files of
// the current steps and the field-strength file.
bool TorqueDriver::path_state() {
  if (polar_) {
    mc_.rotation_flag = 1;
    if (mc_.num_move_pos == 0) move_action_ = 0;
  } else {
    mc_.rotation_flag = 0;
    if (move_action_ == 0) move_action_ = 1;
    if (polyline_.control == 1) mp_.fc_radius = 0.0f;
  }
  mc_.move_action = move_action_;
  run_.protocol(blank_pad("DEFINE_MOVE_PATH", 80));
  const PathSlot& path1 = path_slot(kSlotForcePath1);
  mc_.n_path1 = path1.count;
  mc_.n_path2 = path_slot(kSlotForcePath2).count;
  if (path1.count < 3) return fail(1, kFastRunPathError);
  const int steps = std::max(mc_.nsteps, 1);
  // The path round the moving part of a linear run lies beyond the mesh: no forces are
  // integrated along it, and it gets no force-density files.
  rotating_ = polar_ && move_action_ == 0;
  if (mc_.eval_force != 0 && rotating_) {
    int st = 0;
    std::string text;
    if (!run_.extra_force_paths(st, text)) return fail(st, trimmed(text));
    const bool loaded = std::fabs(par_[6]) >= kStepZeroCurrent;
    const int first = loaded ? 1 : 0;
    const int last = loaded ? steps : 0;
    FastSideFiles side = run_.side_files(1, kUnitsForRun);
    for (int k = first; k <= last; ++k) run_.open_gap_files(side, args_, k);
    for (int j = 1; j <= std::min(force_paths_, mc_.extra_line_count); ++j)
      for (int k = 1; k <= steps; ++k) run_.open_line_file(side, args_, j, k);
    run_.open_field_file(side, args_);
    if (side.short_of_units) run_.protocol(blank_pad(kNoUnitLeft, 80));
  } else {
    mc_.extra_line_count = 0;
  }
  return true;
}

// 23 .. 25. The current steps (a table left at no current by an earlier run would run none);
// geometry and frequency; the history of the run (the move steps are recorded as 0).
void TorqueDriver::frequency() {
  if (std::fabs(mc_.last_cur) < kZeroCurrent) mc_.last_cur = 1.0f;
  set_current_steps();
  if (c_.coord_system == kCoordRz) mp_.arm_length = 1.0f;
  run_.set_frequency(move_action_ == 0 && polar_, mp_.num_pol_pair);
  mc_.n_beta = 1;
  state().calc.ident_grid->angles.fill(0.0f);
  mc_.exc_kind = 1;
  mc_.reset_to_start = 1;
  mc_.force_eval = rotating_ ? 1 : -1;  // the torque of every position, shown
  model::set_move_outer_region(state().model.superel->move_outside != 0 ? 1 : 0);
  run_.protocol(blank_pad("fast torque calculation", 80));
  model::TplIpar recorded = ipar_;
  recorded[0] = 0;
  c_.model_part_idx = kTorqueHistorySlot;
  model::save_cad_param_history(group_, entry_, par_, std::span<const float>(gpar_).first(3),
                                std::span<const std::int32_t>(recorded).first(3));
  model::CadParamHistory::Slot& h = state().model.cad_history->slot(kTorqueHistorySlot);
  h.name = "torq_calc";
  h.group = group_;
  h.entry = entry_;
  h.count_labels[0] = blank_pad("Number of move steps requested", 40);
  grf::view().graphics_on = run_.graphics_at_call();
  c_.model_part_idx = kTorqueHistorySlot;
}

// 26. The machine sections of the result file; the windings against path 1.
void TorqueDriver::sections() {
  run_.protocol(blank_pad("MACHINE_DATA", 80));
  c_.ctrl_word_block.set_integer(kWordMoveFlag, 1);
  report_calculation();
  machine_data(run_.result_unit());
  run_.protocol(blank_pad("MACHINE_DATA aus", 80));
  {
    int magnets = 0;
    float remanence = 0.0f;
    model_magnets(magnets, remanence);
    write_machine_excitation(run_.result_unit(), magnets, remanence, exc_.winding_flag,
                             found_.no_excitation, exc_.se_flag, exc_.se_current, exc_.current);
  }
  run_.protocol(blank_pad("WRITE_MACHINE_EXCITATION", 80));
  const PathSlot& path1 = path_slot(kSlotForcePath1);
  const std::span<const float> xs(path1.x.data(), static_cast<std::size_t>(path1.count));
  const std::span<const float> ys(path1.y.data(), static_cast<std::size_t>(path1.count));
  const WindingSides sides = run_.windings_against_path1();
  if (found_.count > table_windings_) {
    // The windings found beyond those of the tables on the side of the table windings.
    int count = 0, last_key = 0;
    for (int i = 0; i < std::min(found_.count, static_cast<int>(found_.keys.size())); ++i) {
      int hit = 0;
      const int key = found_.keys[static_cast<std::size_t>(i)];
      if (sides.outside) wdg_out_polygon(key, xs, ys, hit, count, last_key);
      else wdg_in_polygon(key, xs, ys, hit, count, last_key);
    }
  }
  run_.protocol(blank_pad("TEST_INSIDE", 80));
  // Few positions: the windings per phase on the side of path 1 that holds them.
  if (std::abs(mc_.num_move_pos) <= kFewPositions && move_action_ == 0 && polar_) {
    if (model::def_phase_wdgs(sides.inside ? -mp_.fc_radius : mp_.fc_radius) ==
        model::kPhaseDone)
      publish_phase_windings();
  }
}

// 27, 28. The excitation winding and the solution; after the run its torque over the
// positions is the stored torque curve of the model.
void TorqueDriver::solve() {
  exc_.current = exc_.current_copy;
  const float winding_current = move_action_ <= 1 ? exc_.current : 0.0f;
  const model::MachineData& md = model::machine_data();
  if (exc_.winding_flag != 0 && md.num_exc_wdgs > 0)
    run_.excite_winding(md.exc_wdg_keys[static_cast<std::size_t>(md.num_exc_wdgs - 1)],
                        winding_current);
  run_.protocol(blank_pad("CALC_FIELD_MULTI", 80));
  int run_status = 0;
  if (c_.problem_type == kProblemMagnetostatic) {
    run_status = run_.solve(args_, {" calculation airgap 1", "", " calculation additional path"},
                            1, losses_);
    run_.keep_field(torque_run_succeeded(run_status) && args_.stats.positions >= 3);
  }
  const int positions = std::abs(mc_.num_move_pos);
  const bool done = torque_run_succeeded(run_status);
  store_torque_curve(positions);
  run_.set_loss_switch(true);
  if (rotation_asked_ && done) {
    par_[9] = mp_.fc_radius * 1000.0f;
    if (exc_.winding_flag == 0) mp_.fc_radius2 = par_[10] / 1000.0f;
    polyline_.control = 0;
  } else if (rotation_asked_) {
    par_[9] = par_[10] = 0.0f;
  } else {
    par_[10] = 0.0f;
    par_[9] = static_cast<float>(polyline_.control);
  }
  ipar_[0] = positions;
  results(done, args_, run_status);
}

// The result sections of a completed run, or the reason of a failed one.
void TorqueDriver::results(bool done, const MultiRunArgs& args, int run_status) {
  if (!done) {
    run_.mark_failed();
    status_ = run_status;
    run_.say(fast_run_refusal(run_status, args.message, kRunFailed));
    return;
  }
  run_.write_run_count_lines(group_, entry_);
  mp_.skew_angle = skew_angle_;
  mp_.nskew = skew_steps_;
  if (losses_) run_.write_loss_sections(true);
  write_machine_loading(run_.result_unit(), found_.no_excitation);
  run_.write_time();
  run_.protocol(blank_pad("fast torque calculation", 80));
  status_ = 0;
  run_.say(bcond_text_);
}

}  // namespace
}  // namespace fast_torque_detail

bool torque_run_succeeded(int status) {
  return status <= 0 || status == fast_torque_detail::kRunAccepted;
}

void fast_torque(const FastRunServices& services, FastRunRecords records,
                 const std::string& file) {
  fast_torque_detail::TorqueDriver run(services, records, file);
  run.go();
}

}  // namespace quelm::calc
