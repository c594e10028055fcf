#include "calc/fastrun/fast_cogging.h"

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
#include "calc/eval/run_side_files.h"
#include "calc/fe/element_nodes.h"
#include "calc/losses/current_shape_file.h"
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
#include "calc/fastrun/fast_run_frame.h"

namespace quelm::calc {

// In a namespace of its own, so that its names stand apart from those of the other drivers
// in a unity build.
namespace fast_cogging_detail {
namespace {

constexpr std::size_t kCoggingMessageLength = 80;
constexpr int kCoggFinderLength = 60;
constexpr int kCoggPhasePositions = 6;    // runs of at most this many positions rebuild them
constexpr int kMaxExtraPaths = 3;
constexpr int kGroupCogging = 11, kEntryCogging = 4;
constexpr int kGroupExcited = 16, kEntryExcited = 16;
constexpr int kHistorySetUp = 4, kHistoryCogging = 9, kHistoryMultiFast = 5;
constexpr int kRunCondition = 119;  // an engine condition that counts as success
constexpr float kFullPeriod = 0.98f;    // move range, in periods, that fixes the phase angles
// A range given as 0.98 periods falls short of it by the rounding of the numbers.
constexpr float kPeriodRounding = 1e-6f;
constexpr int kEvalCode = 20;

constexpr const char* kStartText = "Fast cogging calculation";
constexpr const char* kNoExcitation = "No permanet magnets and no current ";
constexpr const char* kPocError = " Error in read file xx.poc ";
constexpr const char* kRunFailed = " cogging calculation ";
constexpr const char* kFrameLine = "[********************************************************   ";
constexpr const char* kAnglesTitle = "Current Angles defined from no-load test :";
constexpr const char* kAngleFormat =
    "( A7,1X,A4,1X,A4,A1,A6,A1,G10.3,A1,A5,A1,F11.2,A1,A4 )";

// The windings found by the winding geometry as the winding tables of the run: both key
// columns the key, both kinds a winding, the evaluation code of a flux entity.
void enter_windings(std::span<const std::int32_t> keys, int count) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  t.key_count = t.count_pos = enter_found_windings(keys, count, kEvalCode);
}

// The no-load run of `fast_cogging` on the frame: its own steps in the order of the run.
class CoggingDriver {
 public:
  CoggingDriver(const FastRunServices& services, FastRunRecords records, const std::string& file)
      : run_(services, records), file_(file) {}

  void go() {
    if (!start() || !machine() || !settings() || !windings() || !movement() || !waveform() ||
        !run_state())
      return;
    sections();
    excitation();
    if (!solve()) return;
    results();
  }

 private:
  // The common end: every file closed, the parameter file, the batch word cleared, the
  // switches and the model put back.
  static void clear_batch() { control().batch_mode = 0; }
  void common_end() { run_.end(true, clear_batch); }
  // A failure that goes to the common end with its message; a status of 0 becomes 1, so that
  // no failure reads as success.
  bool fail(std::string_view text) {
    run_.fail(ierr_, text, true, clear_batch);
    return false;
  }
  bool start();
  bool machine();
  bool settings();
  bool windings();
  bool movement();
  bool waveform();
  bool run_state();
  void sections();
  void excitation();
  bool solve();
  void results();

  ProgramState& s_ = state();
  ControlState& c_ = control();
  MachineParam& mp_ = *s_.base.machine;
  MultiCtrl& mc_ = *s_.calc.multi_ctrl;
  MultiWdgTab& wdg_ = *s_.calc.multi_wdg;
  SolverControl& sc_ = *s_.calc.solver;
  FcPathPoints& polyline_ = *s_.calc.fc_path;
  model::TplParamRec& rec_ = *s_.model.tpl_params;
  FastRun run_;
  const std::string& file_;
  model::TplPar& par_ = run_.records().par;
  model::TplGpar& gpar_ = run_.records().gpar;
  model::TplIpar& ipar_ = run_.records().ipar;
  int& group_ = run_.records().group;
  int& entry_ = run_.records().entry;
  int& ierr_ = run_.records().status;
  const bool batch_ = run_.batch();
  const bool polar_ = c_.coord_system == kCoordPolar;
  const bool rz_ = c_.coord_system == kCoordRz;
  int move_action_ = 0;
  float excitation_current_ = 0.0f;
  int se_flag_ = 0;
  float se_current_ = 0.0f;
  MultiRunArgs args_;
  FoundWindings found_;
  int exc_found_ = 0;
  int magnet_count_ = 0;
  float remanence_ = 0.0f;
  int reluctance_ = 0;
  int windings_ = 0;
  int m_ = 0;
  int p_ = 0;
  float frequency_ = 0.0f;
  float skew_angle_ = 0.0f;
  int skew_steps_ = 0;
  int extra_paths_ = 0;
  bool forces_ = false;
  model::PocFileData waveform_;
};

// 1 .. 6. The switches of the call, the protocol, the result file, the path state.
bool CoggingDriver::start() {
  s_.calc.fe_contr->name_bch_log = 1.0f;
  // The run analyses the air-gap induction of its last position into harmonics and closes
  // its result file with them; the switch stays on for the runs after it.
  mc_.eval.airgap_analysis = 1;
  run_.protocol(kStartText);
  ierr_ = run_.open_result(kCoggingResultTitle);
  grf::view().graphics_on = 1;
  s_.calc.result_values->torque = 0.0f;
  s_.calc.result_values->cogg_torque = 0.0f;
  s_.calc.result_values->harm_torque = 0.0f;
  c_.ctrl_word_block.set_integer(kWordMoveFlag, 1);
  // The first count label of the macro of the call.
  if (group_ >= 1 && group_ <= model::kCadGroups && entry_ >= 1 && entry_ <= model::kCadEntries)
    s_.model.cad_history->slot(kHistorySetUp).count_labels[0] =
        FixedText<40>("Number of move steps      m.nu_move_steps");
  if (ierr_ != 0) return fail(" The result file could not be opened ");
  polyline_.control = 1;
  mc_.n_path1 = mc_.n_path2 = 0;
  s_.model.cad_history->slot(kHistoryMultiFast).group = 0;
  c_.nonlin_flag = 0;
  group_ = kGroupCogging;
  entry_ = kEntryCogging;
  if (!batch_) polyline_.count = 0;
  return true;
}

// 7 .. 10. The machine data, the speed, the path radii and the paths.
bool CoggingDriver::machine() {
  rec_.move_action = par_[0];
  move_action_ = model::nint(par_[0]);
  mp_.arm_length = par_[1] == 0.0f ? 1.0f : par_[1];
  if (par_[2] == 0.0f) par_[2] = 1.0f;
  if (polar_) {
    mp_.model_factor = 1.0f;
    mp_.num_pol_pair = model::nint(par_[2]);
    mp_.npols_gen = model::nint(par_[3]);
    if (mp_.npols_gen < 1 || mp_.num_pol_pair < 1) {
      if (!batch_) write_mess(trimmed(kFastRunPolesZero));
      return fail(kFastRunPolesZero);
    }
  } else {
    mp_.model_factor = par_[2];
    mp_.npols_gen = 1;
    mp_.num_pol_pair = 0;
  }
  par_[11] = run_.set_speed(par_[11], par_[0] == 0.0f);
  mp_.skew_angle = par_[4];
  mp_.nskew = model::nint(par_[5]);
  mp_.fc_radius2 = 0.0f;
  if (par_[0] == 0.0f) {
    mp_.fc_radius = par_[7] / 1000.0f;
  } else {
    const int t = model::nint(par_[7]);
    polyline_.control = t;
    if (t <= 0) {
      polyline_.control = 0;
      if (!batch_) mp_.fc_radius = par_[7] / 1000.0f;
    } else if (t == 1) {
      mp_.fc_radius = 0.0f;
    } else {
      mp_.fc_radius = par_[7] / 1000.0f;
      polyline_.control = 0;
    }
  }
  int npaths = 1;
  if (move_action_ == 0) {
    npaths = 2;
    mc_.rotation_flag = 1;
  }
  if (mp_.fc_radius > 0.0f) npaths = 1;
  mc_.path_mode = 0;
  mc_.move_action = move_action_;
  std::string text(kCoggingMessageLength, ' ');
  const int st = run_.input_path(npaths, text);
  if (st != 0) {
    ierr_ = st;
    return fail(trimmed(text));
  }
  return true;
}

// 11. Run settings, the curves and the boundary conditions.
bool CoggingDriver::settings() {
  extra_paths_ = std::clamp(model::nint(par_[9]), 0, kMaxExtraPaths);
  s_.calc.move_paths->count = extra_paths_;
  c_.ctrl_word_block.set_real(kWordMagnTemp, par_[10]);
  mp_.num_par_wdgs = par_[12] > 1.0f ? par_[12] : 1.0f;
  mc_.nmove = ipar_[0];
  mc_.num_move_pos = std::abs(ipar_[0]);
  rec_.nu_move_steps = static_cast<float>(ipar_[0]);
  forces_ = extra_paths_ >= 1 || par_[6] > 0.0f;
  mc_.eval_force = forces_ ? 1 : 0;
  sc_.maxit = 1;
  const std::string curves = run_.load_curves();
  if (!curves.empty()) return fail(curves);
  const std::string fault = run_.check_bcond();
  run_.set_iterations();
  if (!fault.empty()) {
    run_.say(fault);
    if (!batch_) write_mess(fault);
  }
  return true;
}

// 12 .. 14. The windings, the kind of machine, the second radius or the excitation current.
bool CoggingDriver::windings() {
  ierr_ = 0;
  found_ = run_.scan_windings();
  ierr_ = found_.status;
  exc_found_ = found_.excitation;
  excitation_current_ = found_.excitation_current;
  se_flag_ = found_.regions;
  if (exc_found_ != 0 && se_flag_ != 0) se_flag_ = 0;
  if (se_flag_ != 0) se_current_ = excitation_current_;
  model::airgap_radius_nodes(mp_.fc_radius);
  enter_windings(found_.keys,
                 std::min(found_.count, found_.in_tables > 0 ? found_.in_tables : found_.count));
  model_magnets(magnet_count_, remanence_);
  if (magnet_count_ == 0 && exc_found_ == 0 && se_flag_ == 0) {
    if (!batch_) write_mess(trimmed(kNoExcitation));
    return fail(kNoExcitation);
  }
  reluctance_ = magnet_count_ == 0 && exc_found_ == 0 && se_flag_ == 0 ? 1 : 0;
  if (exc_found_ != 0) {
    run_.protocol("SM-Motor calculation");
  } else if (found_.magnets != 0) {
    run_.protocol("PM-Motor calculation");
  } else {
    run_.protocol(kStartText);
  }
  if (exc_found_ != 0 && move_action_ <= 1) {
    group_ = kGroupExcited;
    entry_ = kEntryExcited;
    excitation_current_ = par_[8];
    mp_.fc_radius2 = 0.0f;
  } else {
    mp_.fc_radius2 = par_[8] / 1000.0f;
  }
  return true;
}

// 15, 16. The excitation and the movement.
bool CoggingDriver::movement() {
  windings_ = model::get_numwb();
  mc_.exc_kind = 1;
  m_ = model::nint(par_[0]);
  if (polar_) {
    m_ = m_ <= 1 ? 0 : std::min(m_, 3);
  } else if (rz_) {
    m_ = 1;
    mp_.fc_radius2 = 0.0f;
  } else {
    if (m_ <= 0) {
      m_ = 1;
      mp_.fc_radius2 = 0.0f;
    }
    m_ = std::min(m_, 3);
  }
  move_action_ = m_;
  mc_.move_action = m_;
  mc_.first_cur = mc_.last_cur = 0.0f;
  sc_.permode = 0;
  mc_.nsteps = 1;
  p_ = model::nint(par_[2]) < 1 ? 0 : model::nint(par_[2]);
  float period = p_ > 0 ? 360.0f / static_cast<float>(p_) : 0.0f;
  mp_.npols_gen = par_[3] < 1.0f || (!polar_ && !rz_ && m_ == 1) ? 1 : model::nint(par_[3]);
  if (m_ >= 1) period = par_[3];
  if (m_ >= 1 || polar_)
    frequency_ = static_cast<float>(run_frequency(m_ < 1, mp_.speed, p_, par_[3]));
  mp_.move_period = period;
  c_.field_freq = static_cast<float>(kTwoPiDouble * frequency_);
  mc_.n_beta = 1;
  if (magnet_count_ > 0) {
    model::MagnetDefaults& md_mag = *s_.model.magnet;
    md_mag.temp_factor = 1.0f + (par_[10] - 20.0f) * md_mag.temcoefbr / 100.0f;
  }
  if (!batch_) {
    mc_.range_phi = gpar_[0];
    mc_.phi_start = gpar_[1];
  }
  mc_.move_start = m_ == 0 && polar_ ? mc_.phi_start : 0.0f;
  if (m_ >= 2) mc_.num_move_pos = 0;
  skew_angle_ = mp_.skew_angle;
  skew_steps_ = mp_.nskew;
  return true;
}

// 17. The current-waveform file.
bool CoggingDriver::waveform() {
  // The run's clock starts here, with or without a current-waveform file.
  run_.clock();
  if (windings_ == 0) {
    wdg_.key_count = wdg_.count_pos = 0;
  } else if (windings_ == 1) {
    if (ierr_ != 0) {
      model::show_message_gr(23, 4, 4, trimmed(kPocError));
      return fail(kPocError);
    }
  } else {
    std::string path = run_.find_poc_file(trimmed(file_), kCoggFinderLength);
    s_.model.templates->current_file.clear();
    ierr_ = 0;
    const float kept_period = mp_.move_period;
    std::string text;
    ierr_ = open_list_vc_file(0, 0, 0, path, text, waveform_);
    mp_.move_period = kept_period;
    if (ierr_ != 0) return fail(kPocError);
    s_.model.templates->current_file = path;
  }
  return true;
}

// 18 .. 21. The run state, the radii as used (mm), the side files and the current steps.
bool CoggingDriver::run_state() {
  mc_.num_windings = mc_.pos_wdg_count = std::min(wdg_.key_count, kMaxRunColumns);
  mp_.skew_angle = skew_angle_;
  mp_.nskew = skew_steps_;
  c_.model_part_idx = kHistorySetUp;
  if (!(mp_.move_period > 0.0f)) {
    const char* text = m_ == 0 ? kFastRunPeriodDegree : kFastRunPeriodMm;
    if (!batch_) write_mess(text);
    return fail(text);
  }
  if (polar_) {
    mc_.rotation_flag = 1;
    if (mc_.num_move_pos == 0) mc_.move_action = move_action_ = 0;
  } else {
    mc_.rotation_flag = 0;
    if (move_action_ == 0) mc_.move_action = move_action_ = 1;
    if (polyline_.control == 1) mp_.fc_radius = 0.0f;
  }
  par_[7] = mp_.fc_radius * 1000.0f;
  if (exc_found_ == 0) par_[8] = mp_.fc_radius2 * 1000.0f;
  if (forces_) {
    int st = 0;
    std::string text;
    if (!run_.extra_force_paths(st, text)) {
      ierr_ = st;
      return fail(trimmed(text));
    }
  } else {
    mc_.extra_line_count = 0;
  }
  FastSideFiles side = run_.side_files(1, -1);
  if (forces_) {
    run_.open_gap_files(side, args_, 0);
    for (int k = 1; k <= extra_paths_; ++k) run_.open_line_file(side, args_, k, 0);
  }
  run_.open_field_file(side, args_);
  set_current_steps();
  return true;
}

// 22. The run's geometry, frequency, names and records; the machine sections of the result
// file.
void CoggingDriver::sections() {
  if (rz_) mp_.arm_length = 1.0f;
  frequency_ = run_.set_frequency(polar_ && m_ == 0, p_);
  run_.protocol("begin calculation");
  grf::view().graphics_on = run_.graphics_at_call();
  {
    model::ParamLines lines;
    std::string title;
    int nlines = 12;
    model::input_text(group_, entry_, lines, title, nlines);
    model::CountLines count_lines;
    model::int_param_text(group_, entry_, count_lines, par_);
    model::CadParamHistory::Slot& h = s_.model.cad_history->slot(kHistoryCogging);
    h.name = FixedText<15>("cogg_calc");
    h.text_1 = FixedText<40>(title);
    for (std::size_t i = 0; i < h.values.size(); ++i) {
      h.values[i] = par_[i];
      h.labels[i] = FixedText<40>(first_chars(lines[i], 40));
    }
    for (std::size_t i = 0; i < 3; ++i) {
      h.reals[i] = gpar_[i];
      h.ints[i] = ipar_[i];
    }
    for (std::size_t i = 1; i < 3; ++i)
      h.count_labels[i] = FixedText<40>(first_chars(count_lines[i], 40));
    h.count_labels[0] = FixedText<40>("Number of move steps requested");
    h.ints[3] = std::abs(ipar_[0]);
    h.group = group_;
    h.entry = entry_;
  }
  c_.model_part_idx = kHistoryCogging;
  par_[8] = exc_found_ != 0 ? excitation_current_ : par_[8];
  report_calculation(0.0f, mc_.range_phi, kNoCurrentFile);
  const int unit = run_.result_unit();
  machine_data(unit);
  model::calc_windings_factors(unit);
  // What excites the rotor in this run, as its excitation section says, for the sections
  // after it.
  model::set_rotor_excitation(exc_found_, se_flag_, se_current_, excitation_current_);
  write_machine_excitation(unit, magnet_count_, remanence_, exc_found_ != 0 ? 1 : 0,
                           reluctance_, se_flag_, se_current_, excitation_current_);
}

// 23 .. 25. The windings per phase of a run of few positions on the side of the windings,
// the periodicity and the excitation.
void CoggingDriver::excitation() {
  const bool stator = run_.windings_against_path1().outside;
  if (std::abs(ipar_[0]) <= kCoggPhasePositions && windings_ > 0) {
    if (model::def_phase_wdgs(stator ? mp_.fc_radius : -mp_.fc_radius) == model::kPhaseDone) {
      publish_phase_windings();
      // The windings of the run are the re-created ones from here on, at the keys they got,
      // beside those the rebuild left: not the keys found before it.
      const std::size_t room = found_.keys.size();
      found_.keys = windings_after_rebuild(model::windings().phase_tabs.built, found_.keys,
                                           found_.count);
      found_.count = static_cast<int>(found_.keys.size());
      found_.keys.resize(std::max(room, found_.keys.size()), 0);
    }
  }
  mc_.n_beta = 1;
  const model::MachineData& md = model::machine_data();
  const float winding_current = move_action_ <= 1 ? excitation_current_ : 0.0f;
  if (exc_found_ != 0 && md.num_exc_wdgs > 0)
    run_.excite_winding(md.exc_wdg_keys[static_cast<std::size_t>(md.num_exc_wdgs - 1)],
                        winding_current);
  sc_.maxcop = s_.calc.fe_contr->error_perm / 100.0f;
  if (exc_found_ == 0 && found_.count > 0) {
    // Each winding found keeps the row of the current-waveform file that names it (its phase
    // angle above all, which the table of current angles prints and the file gets back),
    // whatever the order of the file and the keys.
    const int n = list_windings_in_file_rows(found_.keys, found_.count, kEvalCode);
    for (int i = 0; i < std::min(n, kMaxRunColumns); ++i)
      wdg_.flux_key2[static_cast<std::size_t>(i)] = 0;
    wdg_.key_count = wdg_.count_pos = n;
    mc_.num_windings = mc_.pos_wdg_count = std::min(wdg_.key_count, kMaxRunColumns);
  }
  run_.set_winding_amplitudes(0.0f);
}

// 26. The solution. The part that moves: the rotor (inside the move path), or the outside
// part when the FE control data say so, whatever a turn before left in the word.
bool CoggingDriver::solve() {
  model::set_move_outer_region(s_.model.superel->move_outside != 0 ? 1 : 0);
  ierr_ = 0;
  mc_.current_source = 3;
  mc_.reset_to_start = 1;
  mc_.snapshot_offset = 0;
  // The torque along path 1 at every position; the force flag above only asks for the
  // force densities.
  mc_.force_eval = 1;
  if (c_.problem_type == kProblemMagnetostatic) {
    ierr_ = run_.solve(args_, {" Calculation airgap 1", " Calculation additional path", kStartText},
                       mc_.explicit_mode != 0 ? 0 : 1, run_.loss_switch());
    run_.keep_field(ierr_ <= 0 || ierr_ == kRunCondition);
  }
  const int positions = std::abs(mc_.num_move_pos);
  store_torque_curve(positions);
  ipar_[0] = positions;
  const bool rotation = polar_ && move_action_ == 0;
  if (ierr_ <= 0) {
    if (rotation) {
      par_[7] = mp_.fc_radius * 1000.0f;
      if (exc_found_ != 0) {
        par_[13] = par_[7];
      } else {
        par_[8] = mp_.fc_radius2 * 1000.0f;
      }
      polyline_.control = 0;
    } else {
      par_[7] = static_cast<float>(polyline_.control);
    }
  } else {
    if (rotation) {
      par_[6] = par_[7] = 0.0f;
    } else {
      par_[7] = static_cast<float>(polyline_.control);
    }
  }
  if (ierr_ > 0 && ierr_ != kRunCondition) {
    mp_.fc_radius = mp_.fc_radius2 = 0.0f;
    polyline_.count = 0;
    return fail(fast_run_refusal(ierr_, args_.message, kRunFailed));
  }
  return true;
}

// The macro's text lines, the phase angles of a whole period, the result sections.
void CoggingDriver::results() {
  run_.write_run_count_lines(group_, entry_);
  if (!poc_phases_fixed() && (magnet_count_ > 0 || exc_found_ != 0 || se_flag_ != 0) &&
      mc_.range_phi >= (kFullPeriod - kPeriodRounding) * mp_.move_period && windings_ > 0) {
    int done = 0;
    calc_wdg_phase_angles(done, reluctance_);
    std::string text;
    corect_poc_file(text);
  }
  mp_.skew_angle = skew_angle_;
  mp_.nskew = skew_steps_;
  const int unit = run_.result_unit();
  write_current_angles(unit);
  if (run_.loss_switch()) run_.write_loss_sections(true);
  write_machine_loading(unit, reluctance_);
  run_.write_time();
  run_.protocol("End cogging calculation");
  common_end();
}

}  // namespace
}  // namespace fast_cogging_detail

void write_current_angles(int unit) {
  if (unit <= 0) return;
  const MultiWdgTab& t = *state().calc.multi_wdg;
  io::write_fmt(unit, "(A)", fast_cogging_detail::kFrameLine);
  io::write_fmt(unit, "(A)", fast_cogging_detail::kAnglesTitle);
  // The table shows the no-load current of the run.
  set_winding_amplitudes(0.0f);
  const int n = std::clamp(t.key_count, 0, kMaxRunWindings);
  const std::string tab(1, '\t');
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const std::string key = io::fmt_string("(I6)", t.keys[at]);
    io::write_fmt(unit, fast_cogging_detail::kAngleFormat, "Area i:", " Wdg", "Key:", tab, key,
                  tab, t.amplitude[at], tab, "[A]  ", tab, t.phases[at], tab, "Degr");
  }
}

void fast_cogging(const FastRunServices& services, FastRunRecords records,
                  const std::string& file) {
  records.status = 0;
  fast_cogging_detail::CoggingDriver run(services, records, file);
  run.go();
}

}  // namespace quelm::calc
