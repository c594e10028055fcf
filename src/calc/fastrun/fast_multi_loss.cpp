#include "calc/fastrun/fast_multi_loss.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "calc/losses/current_shape_file.h"
#include "calc/losses/loss_reports.h"
#include "calc/losses/operating_point_file.h"
#include "calc/magstat/calc_timer.h"
#include "calc/multi/current_steps.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multiloss/loss_sections.h"
#include "calc/multiloss/multiloss_state.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/db/db_snapshots.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/picture_management.h"
#include "model/materials/loss_data.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/poc_file.h"
#include "model/windings/winding_data.h"
#include "msk/mask_library.h"
#include "calc/fastrun/fast_cogging.h"
#include "calc/fastrun/fast_frame_services.h"
#include "calc/fastrun/fast_run_frame.h"

namespace quelm::calc {

// In a namespace of its own, so that its names stand apart from those of the other drivers
// in a unity build.
namespace fast_multi_loss_detail {
namespace {

constexpr const char* kTitle = "***** MULTIPLE CALCULATION OF LOSSES ***";
constexpr std::size_t kTitleLength = 80;
constexpr std::size_t kPathMessageLength = 80;
constexpr int kLossCoggingMessageLength = 60;
constexpr int kLookupMessageLength = 60;
constexpr int kCoggingGroup = 11, kCoggingEntry = 4, kCoggingSlot = 9;
constexpr int kLossGroup = 11, kLossEntry = 8, kLossSlot = 10, kPocSlot = 4, kUnloadedSlot = 5;
constexpr int kRunWindingKeys = 200;
// A three-phase machine: the factor m of the conductor loss m R I^2 / 2.
constexpr float kPhases = 3.0f;
// The loss run's status of a move path that does not fit the coordinate system.
constexpr int kPathRefused = 11;

int nearest(float v) { return static_cast<int>(std::lround(v)); }

// The conductor temperature of both conductor-loss sets.
void set_conductor_temperature(float t) {
  model::CuLossParams& cu = *state().model.cu_loss;
  cu.contemp[1] = cu.contemp[2] = t;
}

// The results of the operating points, cleared for the run.
void clear_point_results(OpTables& op) {
  op.op_torque.fill(0.0f);
  op.op_cu_loss.fill(0.0f);
  op.op_fe_loss_s1.fill(0.0f);
  op.op_fe_loss_s2.fill(0.0f);
  op.op_fe_loss_r1.fill(0.0f);
  op.op_fe_loss_r2.fill(0.0f);
  op.op_magnet_loss.fill(0.0f);
}

// The loss run of `fast_multi_loss` on the frame: its own steps in the order of the run. It
// writes no result file of its own, and the model it leaves is that of the loss run: the frame
// gives it the run's words and services, the driver puts back what it changed.
class MultiLossDriver {
 public:
  MultiLossDriver(const FastRunServices& services, FastRunRecords records,
               const std::string& poc_file, const std::string& op_file,
               const MultiLossServices& runs)
      : run_(services, records), poc_file_(poc_file), op_file_(op_file), runs_(runs) {}
  ~MultiLossDriver() { run_.leave(); }
  MultiLossDriver(const MultiLossDriver&) = delete;
  MultiLossDriver& operator=(const MultiLossDriver&) = delete;

  void go() {
    if (!start() || !machine() || !cogging()) return;
    movement();
    if (!waveform() || !currents() || !points()) return;
    loss_run();
    results();
  }

 private:
  void protocol(std::string_view text) const { run_.protocol(blank_pad(text, kTitleLength)); }
  void close_all() {
    std::string name;
    if (los_ > 0) io::file_close(los_, name, 1, 0);
    if (eta_ > 0) io::file_close(eta_, name, 1, 0);
    los_ = eta_ = -1;
  }
  // An interactive run that ends early leaves the graphics on; a batch run never draws.
  void end() {
    close_all();
    if (batch_) grf::view().graphics_on = graphics_on_;
  }
  bool fail(std::string_view text, bool shown) { return fail(1, text, shown); }
  bool fail(int status, std::string_view text, bool shown) {
    ierr_ = status != 0 ? status : 1;
    run_.say(text);
    if (shown) write_mess(text);
    end();
    return false;
  }
  bool start();
  bool machine();
  bool cogging();
  void movement();
  bool waveform();
  bool currents();
  bool points();
  void loss_run();
  void results();

  ControlState& c_ = control();
  MachineParam& mp_ = *state().base.machine;
  MultiCtrl& mc_ = *state().calc.multi_ctrl;
  MultiWdgTab& wdg_ = *state().calc.multi_wdg;
  SolverControl& sc_ = *state().calc.solver;
  model::FeLossCoeffs& fe_ = *state().model.fe_loss;
  model::TplParamRec& rec_ = *state().model.tpl_params;
  model::CadParamHistory& history_ = *state().model.cad_history;
  OpTables& op_ = multiloss_state().op;
  FastRun run_;
  const std::string& poc_file_;
  const std::string& op_file_;
  const MultiLossServices& runs_;
  model::TplPar& par_ = run_.records().par;
  model::TplGpar& gpar_ = run_.records().gpar;
  model::TplIpar& ipar_ = run_.records().ipar;
  int& ierr_ = run_.records().status;
  const bool batch_ = run_.batch();
  const int graphics_on_ = run_.graphics_at_call();
  int los_ = -1, eta_ = -1;
  int windings_ = 0;
  float current_ = 0.0f;
  MultiLossMotion motion_;
  int run_windings_ = 0;
};

// 1, 2. The fast work buffer (a snapshot not taken stops the run before it changes the model),
// the graphics switch, the input log, the calculation time; the loss and efficiency files,
// which every way out below closes.
bool MultiLossDriver::start() {
  run_.clock();
  if (run_.services().save_work_fast) {
    if (const int st = run_.services().save_work_fast(); st != 0)
      return fail(st, model::kFastSaveFailed, false);
  }
  if (!batch_) grf::view().graphics_on = 1;
  int writing = 0, replaying = 0, log_unit = 0, log_count = 0;
  msk::msklog_state(0, writing, replaying, log_unit, log_count);
  int open_status = 0;
  {
    std::string comment;
    int flag = 1;
    open_file_data_di(los_, flag, comment, 0, "LOS", blank_pad(kTitle, kTitleLength));
    open_status = flag;
    flag = 1;
    open_file_data_di(eta_, flag, comment, 0, "eta", blank_pad(kTitle, kTitleLength));
    open_status = std::max(open_status, flag);
  }
  clear_point_results(op_);
  ierr_ = 0;
  if (open_status != 0) {
    ierr_ = 1;
    end();
    return false;
  }
  return true;
}

// 3 .. 6. The run's place and the windings; the machine data of the call, the speed; no
// current, no losses to speak of, no pole pair, no period; temperatures, iteration controls
// and the boundary check.
bool MultiLossDriver::machine() {
  write_mess_at(23, 1, -80, "");
  windings_ = model::get_numwb();
  c_.ctrl_word_block.set_integer(kWordMoveFlag, 1);
  run_.records().group = kLossGroup;
  run_.records().entry = kLossEntry;
  mc_.eval_force = 0;
  mc_.n_path1 = mc_.n_path2 = 0;
  rec_.move_action = par_[0];
  mp_.arm_length = par_[1];
  rec_.num_pol_pair = par_[2];
  rec_.npols_gen = par_[3];
  if (c_.coord_system != kCoordPolar) mp_.move_period = par_[3];
  run_.set_speed(par_[4], par_[0] == 0.0f);
  rec_.current = par_[5];
  mp_.nskew = 0;
  mp_.fc_radius = par_[7] / 1000.0f;
  if (par_[5] == 0.0f) return fail(" Current is zero", true);
  if (nearest(par_[2]) < 1) return fail(" Number of poles = 0 ", true);
  current_ = par_[5];
  sc_.maxit = 1;
  set_conductor_temperature(par_[9]);
  c_.ctrl_word_block.set_real(kWordMagnTemp, par_[8]);
  rec_.nu_move_steps = static_cast<float>(ipar_[0]);
  sc_.maxcop = state().calc.fe_contr->error_perm / 100.0f;
  run_.check_bcond();
  run_.set_iterations();
  return true;
}

// 7 .. 9. The cogging run without current, recorded in its history slot; then the model as
// before it (a model not put back fails the run).
bool MultiLossDriver::cogging() {
  history_.slot(kCoggingSlot).name = "cogg_calc";
  history_.slot(kCoggingSlot).group = kCoggingGroup;
  history_.slot(kCoggingSlot).entry = kCoggingEntry;
  history_.slot(kUnloadedSlot).group = 0;
  model::TplPar cpar{};
  for (std::size_t k = 0; k < 4; ++k) cpar[k] = par_[k];
  cpar[7] = par_[7];
  cpar[10] = par_[8];
  cpar[11] = mp_.speed;
  model::TplGpar cgpar{};
  if (!batch_) {
    cgpar[0] = gpar_[0];
    cgpar[1] = gpar_[1];
  }
  model::TplIpar cipar{};
  cipar[0] = ipar_[0];
  c_.model_part_idx = kLossSlot;
  history_.slot(kLossSlot).name = "pm_sym_loss";
  history_.slot(kLossSlot).group = kLossGroup;
  history_.slot(kLossSlot).entry = kLossEntry;
  std::copy(par_.begin(), par_.end(), history_.slot(kLossSlot).values.begin());
  mp_.skew_angle = 0.0f;
  // The cogging run is one without losses; the switch of the call is back after it, whichever
  // way it ends.
  run_.set_loss_switch(false);
  {
    int cgroup = kCoggingGroup, centry = kCoggingEntry, st = 0;
    std::string cmessage(static_cast<std::size_t>(kLossCoggingMessageLength), ' ');
    if (runs_.cogging) {
      runs_.cogging(cpar, cgpar, cipar, cgroup, centry, st, poc_file_, cmessage,
                    kLossCoggingMessageLength);
    } else {
      fast_cogging(run_.services(),
                   {cpar, cgpar, cipar, cgroup, centry, st, cmessage, kLossCoggingMessageLength},
                   poc_file_);
    }
    if (st != 0) {
      run_.set_loss_switch(true);
      write_mess_at(23, 1, 4, cmessage);
      return fail(cmessage, false);
    }
  }
  if (run_.services().restore_work_fast) {
    if (const int st = run_.services().restore_work_fast(); st != 0) {
      run_.set_loss_switch(true);
      return fail(st, model::kFastRestFailed, false);
    }
  }
  run_.set_loss_switch(true);
  mp_.skew_angle = par_[10];
  mp_.nskew = nearest(par_[11]);
  return true;
}

// 10, 11. The movement; the run's values.
void MultiLossDriver::movement() {
  motion_ = multi_loss_motion(c_.coord_system, nearest(par_[0]));
  sc_.permode = 0;
  mp_.fc_radius2 = 0.0f;
  mc_.move_action = motion_.move_action;
  mc_.nsteps = 1;
  mc_.first_cur = 0.0f;
  mc_.last_cur = 1.0f;
  mc_.shape_phase = 0.0f;
  if (par_[1] == 0.0f) par_[1] = 1.0f;
  mp_.arm_length = par_[1];
  mp_.num_par_wdgs = par_[6] > 1.0f ? par_[6] : 1.0f;
  mp_.num_pol_pair = nearest(par_[2]);
  if (c_.coord_system == kCoordPolar)
    mp_.move_period = 360.0f / static_cast<float>(mp_.num_pol_pair);
  mp_.npols_gen = nearest(par_[3]);
  if (mp_.npols_gen < 1 || motion_.poles_forced) mp_.npols_gen = 1;
  mc_.nmove = mc_.num_move_pos = ipar_[0];
  mc_.n_beta = 1;
  if (motion_.rotating) {
    mp_.npols_gen = std::min(mp_.npols_gen, 2 * mp_.num_pol_pair);
    mc_.range_phi = gpar_[0];
    mc_.phi_start = 0.0f;
    mc_.move_start = gpar_[1];
    return;
  }
  mp_.move_period = par_[3];
  mc_.range_phi = mc_.phi_start = mc_.move_start = 0.0f;
  if (motion_.move_action == 1) {
    mc_.range_phi = gpar_[0];
    mc_.phi_start = c_.coord_system == kCoordRz ? std::fabs(gpar_[1]) : gpar_[1];
  } else {
    mc_.nmove = mc_.num_move_pos = 0;
  }
}

// 12, 13. Windings; the current-waveform file: its windings and their shape.
bool MultiLossDriver::waveform() {
  if (windings_ == 0) return fail(kFastRunNoWindings, false);
  std::string path = run_.find_poc_file(trimmed(poc_file_), kLookupMessageLength);
  const float skew = mp_.skew_angle;
  const int skew_steps = mp_.nskew;
  std::string text;
  model::PocFileData table;
  // A file that is not there is not asked for: the reader found or wrote it.
  const int read = path.empty() ? 1 : open_list_vc_file(0, 0, 1, path, text, table);
  mp_.skew_angle = skew;
  mp_.nskew = skew_steps;
  model::CadParamHistory::Slot& slot = history_.slot(kPocSlot);
  slot.values[2] = mp_.skew_angle;
  slot.values[3] = static_cast<float>(mp_.nskew);
  slot.values[4] = 2.0f;
  c_.model_part_idx = kPocSlot;
  if (read != 0) return fail(poc_refusal(read == 1 && !path.empty() ? text : std::string()), false);
  state().model.templates->current_file = path;
  if (c_.coord_system == kCoordPolar)
    mp_.move_period = 360.0f / static_cast<float>(mp_.num_pol_pair);
  return true;
}

// 14 .. 20. The windings of the run, one ampere each; the path (a path that cannot be set up:
// the run goes on and says so); the currents over one period; the period of the movement; one
// current step at the full current; the electrical frequency; the protocol.
bool MultiLossDriver::currents() {
  run_windings_ = std::clamp(wdg_.key_count, 0, kMaxRunWindings);
  for (int i = 0; i < run_windings_; ++i) {
    const int key = wdg_.keys[static_cast<std::size_t>(i)];
    if (key >= 1 && key <= kRunWindingKeys) set_wdg_current(key, 1.0f, 0.0f);
  }
  mc_.num_windings = run_windings_;
  mp_.peak_current = current_;
  // The path is set up with the movement chosen above, not with a rotation for every model:
  // the loss engine reads the movement for its position scale and machine length factor, and
  // an x-y or r-z model turned about its origin would take its positions as degrees.
  std::string text(kPathMessageLength, ' ');
  if (run_.input_path(1, text) >= 1) {
    ierr_ = 1;
    run_.say(" Location of movepath wrong ");
    write_mess(" Location of movepath wrong ");
  }
  // The operating points give their currents in amperes, which the loss run takes as the
  // factor of every source: the sources are one ampere (peak) per unit, so that a point of
  // the current I is solved at I, not at I times the current of the call.
  run_.set_winding_amplitudes(current_);
  plot_wdg_currents();
  run_.set_winding_amplitudes(1.0f);
  if (!(mp_.move_period > 0.0f)) {
    return fail(motion_.rotating ? kFastRunPeriodDegree : kFastRunPeriodMm, true);
  }
  set_current_steps();
  // The loss run scales the sector to the machine itself; an r-z model counts per its linear
  // multiplier, not per length.
  if (c_.coord_system == kCoordRz) mp_.arm_length = 1.0f;
  const auto frequency = static_cast<float>(run_frequency(
      c_.coord_system == kCoordPolar, mp_.speed, mp_.num_pol_pair, mp_.move_period));
  mc_.loss_freq = frequency;
  fe_.loss_frequency = frequency;
  protocol("PM Syn Loss calculation");
  return true;
}

// 21. The operating points.
bool MultiLossDriver::points() {
  OperatingPoints points;
  int op_status = 0;
  std::string path, finder_message;
  int st = 1;
  if (run_.services().find_qsl_file)
    run_.services().find_qsl_file(trimmed(op_file_), path, st, finder_message,
                                  kLookupMessageLength);
  if (st != 0) path.clear();
  if (path.empty() && batch_) {
    // A batch run asks for no file.
    write_mess("FILE NOT FOUND");
    op_status = 1;
  } else {
    op_status = open_ntbi_file(path, points);
  }
  state().model.templates->ntib_file_name = path;
  if (points.count < 1 && op_status > 0) {
    ierr_ = 1;
    end();
    return false;
  }
  op_.op_count = std::clamp(points.count, 0, kMaxOpPoints);
  op_.op_count = std::min<int>(op_.op_count, static_cast<int>(points.speeds.size()));
  for (int i = 0; i < op_.op_count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    op_.op_speed[at] = points.speeds[at];
    op_.op_current[at] = points.currents[at];
    op_.op_beta[at] = at < points.betas.size() ? points.betas[at] : 0.0f;
  }
  op_.cond_temp = par_[9];
  return true;
}

// 22, 23. The loss run; the radius used, or none after a failed run.
void MultiLossDriver::loss_run() {
  grf::view().graphics_on = graphics_on_;
  model::redraw_pictures();
  model::draw_ndchn(1);
  LossEngineArgs args;
  args.phases = kPhases;
  if (c_.problem_type != kProblemMagnetostatic) return;
  if (runs_.loss_run) {
    runs_.loss_run(args);
  } else {
    calc_field_multi_loss(args);
  }
  if (args.status > 0) {
    par_[7] = 0.0f;
    const char* text = args.status == kPathRefused
                           ? kFastRunPathWrong
                           : " problem with loss calculation ";
    ierr_ = 1;
    run_.say(text);
    write_mess(text);
  } else {
    par_[7] = mp_.fc_radius * 1000.0f;
  }
  op_.stator_resistance = args.resistance;
}

// 24. The sections of the result files.
void MultiLossDriver::results() {
  if (run_.services().save_work) run_.services().save_work();
  run_.clock();
  set_conductor_temperature(par_[9]);
  const std::string& op_name = state().model.templates->ntib_file_name;
  float turns = 0.0f;
  {
    const model::WbTable& wb = model::db().wb_table;
    const int first = wdg_.key_count > 0 ? wdg_.keys[0] : 0;
    if (first > 0 && wb.in_use(first)) turns = model::winding_turns_per_side(first);
  }
  print_basic_losses_data(los_);
  print_multi_loss_data(los_, 0.0f, op_name, turns);
  print_multi_eta_data(eta_, 0.0f, op_name, turns);
  write_time_calc(los_, run_.timer());
  protocol("End PM Syn Loss calculation");
  end();
}

}  // namespace
}  // namespace fast_multi_loss_detail

MultiLossMotion multi_loss_motion(int coord_system, int move_action) {
  MultiLossMotion m;
  if (coord_system == kCoordRz) {
    m.move_action = 1;
    return m;
  }
  if (move_action <= 1) {
    m.move_action = coord_system == kCoordPolar ? 0 : 1;
    m.rotating = coord_system == kCoordPolar;
    m.poles_forced = coord_system != kCoordPolar;
    return m;
  }
  m.move_action = std::min(move_action, 3);
  return m;
}

void fast_multi_loss(const FastRunServices& services, FastRunRecords records,
                     const std::string& poc_file, const std::string& op_file,
                     const MultiLossServices& runs) {
  fast_multi_loss_detail::MultiLossDriver run(services, records, poc_file, op_file, runs);
  run.go();
}

}  // namespace quelm::calc
