#include "calc/fastrun/fast_pm_syn_motor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/result_file_header.h"
#include "calc/eval/run_side_files.h"
#include "calc/losses/current_shape_file.h"
#include "calc/losses/pm_motor_loss_files.h"
#include "calc/magstat/calc_timer.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/current_steps.h"
#include "calc/multi/force_path_tab.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/pmchar/fem_syn_noload_draw.h"
#include "calc/pmchar/result_pages.h"
#include "calc/pmsim/calc_pmysn.h"
#include "calc/pmsim/draw_mot_ident.h"
#include "calc/pmsim/file_multi_ld_lq.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "calc/pmsim/write_machine_excitation.h"
#include "calc/pmsim/write_machine_loading.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/lun_pool.h"
#include "model/db/db_snapshots.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/machine_data.h"
#include "model/windings/poc_file.h"
#include "model/windings/wdg_axis_angles.h"
#include "msk/mask_library.h"
#include "calc/fastrun/fast_frame_services.h"
#include "calc/fastrun/fast_ident_services.h"
#include "calc/fastrun/fast_run_frame.h"
#include "calc/fastrun/fast_run_state.h"
#include "calc/fastrun/fast_path_setup.h"

namespace quelm::calc {

namespace fast_pm_syn_detail {
namespace {

constexpr const char* kPmTitle = "***** Fast PM-Synchronous-Motor Simulation ***";
constexpr const char* kOpenFailed = " ERROR IN FILE OPENING      ";
constexpr const char* kNodeNotFound = "Flux observation node not found.";
constexpr const char* kFewSteps = " Movesteps < 2, Load only ";
constexpr const char* kRunFailed = " Error in PM-Syn-motor calculation ";
constexpr const char* kNoModelWindings = " This model has no windings ";
constexpr const char* kSelectExcitation = " Select excitation winding";
constexpr const char* kNotSelected = " Winding has been not selected! Try again:";
constexpr std::size_t kPmMessageLength = 80;
constexpr int kPmFinderLength = 60;
constexpr int kPmHistorySlot = 13;
constexpr int kPmGroup = 11, kPmEntry = 2, kPmEntryXy = 20;
constexpr int kExcGroup = 16, kExcEntry = 13;
constexpr int kPmAccepted = 119;   // a core status that counts as success
constexpr int kPmKeepModel = 100;  // a core status after which the model copy is not restored
constexpr float kPmNodeSearch = 1.0f;
constexpr int kPmExcFill = 2;

int pm_nint(float v) { return static_cast<int>(std::lround(v)); }

// The interactive choice of the excitation winding: points picked in the graphics window until
// the key "."; a point inside a winding adds it, a point outside every winding asks again.
void pick_excitation_windings() {
  model::MachineData& md = model::machine_data();
  if (model::get_numwb() < 1) {
    write_mess(kNoModelWindings);
    return;
  }
  write_mess_at(23, 1, 0, blank_pad(kSelectExcitation, 60));
  for (;;) {
    float x = 0.0f, y = 0.0f;
    int key_code = 0;
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    model::locate_rph(0, x, y, key_code, pick_r, pick_phi, pick_status);
    if (key_code == '.') break;
    int key = 0, st = 0;
    model::find_wb_at_xy(x, y, key, st);
    if (st == 0 && key > 0) {
      if (md.num_exc_wdgs < static_cast<int>(md.exc_wdg_keys.size())) {
        md.exc_wdg_keys[static_cast<std::size_t>(md.num_exc_wdgs)] = key;
        ++md.num_exc_wdgs;
      }
      model::draw_wdg_fill(key, kPmExcFill);
    } else {
      int answer = 0;
      model::message_n_unless_script(kNotSelected, 0, answer);
    }
  }
  write_mess_at(23, 1, -80, "");
}

}  // namespace

// The simulation of `fast_pm_syn_motor` on the run frame: its own steps in the order of the
// run.
class PmSynRun : FastRunState {
 public:
  PmSynRun(const FastRunServices& services, FastRunRecords records, int npairs,
           std::span<float> x, std::span<float> y, std::string& file)
      : run_(services, records), npairs_(npairs), x_(x), y_(y), file_(file) {
    // The loss switch of the call comes back at every end.
    run_.set_loss_switch(true);
  }

  void go() {
    if (!start() || !paths()) return;
    machine();
    settings();
    if (!waveform() || !observation()) return;
    core();
    results();
  }

 private:
  // 26. The common end: every file of the run closed, the switches of the call and, after a
  // run that did not complete, the model as the call found it back; then the parameter file.
  void common_end() {
    if (run_done_) run_.keep_model();
    run_.end(false, [this] {
      mp.fc_radius2 = 0.0f;
      c.coord_system = coord_at_call_;
    });
    run_.services().save_par();
    if (s.model.templates->pm_eff_aktiv == 1) print_data_pmok();
  }
  bool fail(int status, std::string_view text) {
    ierr_ = status != 0 ? status : 1;
    run_.say(text);
    common_end();
    return false;
  }
  bool start();
  bool paths();
  void machine();
  void settings();
  bool waveform();
  bool observation();
  void history();
  void core();
  void results();

  const int coord_at_call_ = c.coord_system;
  FastRun run_;
  int npairs_;
  std::span<float> x_, y_;
  std::string& file_;
  model::TplPar& par_ = run_.records().par;
  model::TplGpar& gpar_ = run_.records().gpar;
  model::TplIpar& ipar_ = run_.records().ipar;
  int& group_ = run_.records().group;
  int& entry_ = run_.records().entry;
  int& ierr_ = run_.records().status;
  const bool batch_ = run_.batch();
  // The variant with an excitation winding and given excitation currents ("pm_sym_f_cur"): its
  // reader and the macro front end call with the macro of that variant.
  const bool exc_variant_ = group_ == kExcGroup && entry_ == kExcEntry;
  bool run_done_ = false;
  std::string local_name_;
  int windings_in_model_ = 0;
  int tpl_move_ = 0;
  int path_type_ = 0;
  bool polar_ = false;
  FoundWindings found_;
  int optimise_ = 0;
  bool rotating_ = false;
  float omega_ = 0.0f;
  int noload_ = 0;
  PmSimRun sim_;
};

// 1, 2. The result file; the timer, the fast state (a snapshot not taken stops the run), the
// run's start values.
bool PmSynRun::start() {
  {
    int writing = 0, replaying = 0, log_unit = 0, count = 0;
    msk::msklog_state(0, writing, replaying, log_unit, count);
  }
  if (run_.open_result(kPmTitle) != 0) return fail(1, kOpenFailed);
  run_.clock();
  if (const int st = run_.services().save_work_fast(); st != 0)
    return fail(st, model::kFastSaveFailed);
  mc.nsteps = 1;
  write_mess_at(23, 1, -80, "");
  local_name_ = std::string(trimmed(std::string_view(file_).substr(0, 1023)));
  windings_in_model_ = model::get_numwb();
  s.model.magnet->temp_factor = 1.0f;
  c.nonlin_flag = 0;
  mc.n_path1 = 0;
  if (!batch_) polyline.count = 0;
  polyline.control = 1;
  return true;
}

// 3, 4. The force-path settings; the paths.
bool PmSynRun::paths() {
  rec.move_action = par_[0];
  tpl_move_ = pm_nint(par_[0]);
  if (tpl_move_ != 0) {
    mp.fc_radius2 = 0.0f;
    path_type_ = pm_nint(par_[12]);
    polyline.control = path_type_;
    if (path_type_ < 1) {
      polyline.control = 0;
      if (!batch_) mp.fc_radius = par_[12] / 1000.0f;
    } else if (path_type_ == 1) {
      par_[12] = 1.0f;
      mp.fc_radius = 0.0f;
    } else {
      polyline.control = 0;
      mp.fc_radius = par_[12] / 1000.0f;
      mp.fc_radius2 = par_[15] / 1000.0f;
    }
  } else if (exc_variant_) {
    mp.fc_radius = par_[13] / 1000.0f;
    mp.fc_radius2 = 0.0f;
  } else {
    mp.fc_radius = par_[12] / 1000.0f;
    mp.fc_radius2 = par_[15] / 1000.0f;
  }
  polar_ = c.coord_system == kCoordPolar;
  int npaths = 1;
  int move_action = tpl_move_;
  if (polar_) {
    // Rotation when no move steps are asked for, neither by an earlier run nor by this call:
    // the count an earlier run in time cleared (move action 3) would otherwise turn a polar
    // model asked to translate, with steps, into a rotation instead of the run in x-y it asks
    // for.
    if (mc.nmove == 0 && ipar_[0] == 0) move_action = 0;
    npaths = move_action == 0 ? 2 : 1;
  } else {
    move_action = std::max(move_action, 1);
    npaths = 1;
    if (tpl_move_ == 0 || path_type_ == 1) mp.fc_radius = 0.0f;
  }
  if (mp.fc_radius > 0.0f && mp.fc_radius2 == 0.0f) npaths = 1;
  mc.move_action = move_action;
  mc.rotation_flag = move_action == 0 ? 1 : 0;
  mc.path_mode = 0;
  mc.range_phi = gpar_[0];
  mc.phi_start = gpar_[1];
  std::string text(kPmMessageLength, ' ');
  const int st = run_.input_path(npaths, text);
  if (st >= 1) return fail(st, trimmed(text));
  return true;
}

// 5, 6. The radius used; the windings and what excites the rotor; the machine.
void PmSynRun::machine() {
  if (exc_variant_) par_[13] = mp.fc_radius * 1000.0f;
  else par_[12] = mp.fc_radius * 1000.0f;
  found_ = run_.scan_windings();
  model::airgap_radius_nodes(mp.fc_radius);
  {
    int n = 0;
    std::array<float, model::kAxisAngleEntries> angles{};
    model::calc_wdg_axis_angles(n, angles);
  }
  const int found = found_.count, armature = found_.in_tables;
  enter_found_windings(found_.keys, found, 20);
  mc.pos_wdg_count = std::min(found, kMaxRunColumns);
  if (found_.excitation == 0)
    mc.num_windings = std::min(armature > 0 ? armature : found, kMaxRunWindings);
  else
    mc.num_windings = std::min(found, kMaxRunWindings);
  mp.arm_length = par_[1] == 0.0f ? 1.0f : par_[1];
  par_[1] = mp.arm_length;
  if (par_[2] == 0.0f) par_[2] = 1.0f;
  mp.num_pol_pair = pm_nint(par_[2]);
  mp.model_factor = polar_ ? 1.0f : par_[2];
  const bool rotation_asked = mc.move_action == 0;
  // A movement that asks for no speed moves at 1 m/s.
  if (par_[4] == 0.0f && !rotation_asked) par_[4] = 1.0f;
  par_[4] = run_.set_speed(par_[4], rotation_asked);
  mp.skew_angle = par_[5];
  par_[6] = static_cast<float>(std::max(pm_nint(par_[6]), 0));
  mp.nskew = pm_nint(par_[6]);
  mc.eval_force = par_[7] > 0.0f ? 1 : 0;
  rec.current = par_[8];
  rec.angl_i_up = par_[9];
  mp.num_par_wdgs = par_[10] <= 1.0f ? 1.0f : par_[10];
  mp.move_period = polar_ ? 360.0f / static_cast<float>(std::max(mp.num_pol_pair, 1)) : 360.0f;
  if (!rotation_asked && par_[3] > 0.0f) mp.move_period = par_[3];
}

// 7 .. 12. The excitation currents or the optimisation; magnet temperature, boundary
// conditions, iteration limit; the movement against the co-ordinate system; the angular
// frequency; current steps and multipliers; move steps, the no-load flag, the current angle.
void PmSynRun::settings() {
  if (exc_variant_) {
    mc.nloa_ex_cur = par_[11];
    mc.load_ex_cur = par_[12];
    par_[16] = par_[14];
    if (!batch_ && par_[14] != 0.0f) pick_excitation_windings();
  } else {
    optimise_ = polar_ && par_[13] > 0.0f ? 1 : 0;
  }
  c.ctrl_word_block.set_real(kWordMagnTemp, par_[11]);
  {
    int st = 0;
    std::string text1, text2;
    check_bcond_fast(st, text1, text2, run_.services());
    if (st == 3) {
      run_.say(trimmed(text2));
      if (!batch_) write_mess(trimmed(text2));
    }
  }
  run_.protocol(blank_pad(" FAST_PM_SYN", 80));
  sc.maxit = c.nonlin_flag != 0 ? pm_nint(fe.num_nonl_it) : 1;
  int move_action = mc.move_action;
  if (polar_) {
    if (move_action >= 1) {
      move_action = 2;
      c.coord_system = kCoordCartesian;
    }
  } else if (move_action < 1) {
    move_action = 1;
  }
  move_action = std::min(move_action, 3);
  mc.move_action = move_action;
  par_[0] = static_cast<float>(move_action);
  rotating_ = move_action == 0;
  const RunOmega w = run_omega(rotating_, mp.speed, mp.num_pol_pair, mp.move_period);
  omega_ = static_cast<float>(w.omega);
  s.model.fe_loss->loss_frequency = static_cast<float>(w.frequency);
  if (c.ctrl_word_block.integer(6) > 0) {
    model::MagnetDefaults& mag = *s.model.magnet;
    mag.temp_factor = 1.0f + (par_[11] - 20.0f) * mag.temcoefbr / 100.0f;
  }
  mc.first_cur = mc.last_cur = 0.0f;
  set_current_steps();
  if (!rotating_) {
    par_[13] = static_cast<float>(std::max(pm_nint(par_[13]), 1));
    mp.model_factor = par_[13];
  } else {
    par_[3] = static_cast<float>(std::max(pm_nint(par_[3]), 1));
    mp.npols_gen = pm_nint(par_[3]);
  }
  if (!rotating_ && c.coord_system != kCoordPolar) mp.npols_gen = 1;
  mc.nmove = ipar_[0];
  mc.num_move_pos = std::abs(ipar_[0]);
  rec.nu_move_steps = static_cast<float>(ipar_[0]);
  noload_ = ipar_[2] > 0 ? 1 : 0;
  ipar_[2] = std::abs(ipar_[0]);
  mc.n_beta = 1;
  s.calc.ident_grid->angles[0] = s.calc.ident_grid->angles[1] = par_[9];
  mc.range_phi = gpar_[0];
  mc.phi_start = gpar_[1];
  if (move_action > 2) mc.nmove = 0;
}

// 13. The current-waveform file; the flux paths of the run, the windings first, the
// observation pairs behind them.
bool PmSynRun::waveform() {
  if (windings_in_model_ < 1) {
    write_mess(kFastRunNoWindings);
    return fail(1, kFastRunNoWindings);
  }
  std::string path = run_.find_poc_file(local_name_, kPmFinderLength);
  file_ = path.empty() ? std::string(file_.size(), ' ') : path;
  model::PocFileData table;
  std::string reason;
  const int rc = run_.read_waveform_keeping_period(path, table, reason);
  if (rc != 0) return fail(1, poc_refusal(reason));
  file_ = path;
  if (found_.excitation == 0) mc.num_windings = std::clamp(wdg.key_count, 0, kMaxRunWindings);
  mc.pos_wdg_count = std::clamp(std::max(found_.count, mc.num_windings), 0, kMaxRunColumns);
  return true;
}

// 14 .. 17. The flux observation node pairs; the waveform file of the run, the current preview;
// the movement period, every winding carrying the current; a run needs a move path.
bool PmSynRun::observation() {
  for (int k = 0; k < npairs_; ++k) {
    const auto i = static_cast<std::size_t>(2 * k);
    if (i + 1 >= x_.size() || i + 1 >= y_.size()) break;
    int st = 0;
    set_flux_obs_nodes(x_[i], y_[i], x_[i + 1], y_[i + 1], st);
    if (st != 0) return fail(st, kNodeNotFound);
  }
  s.model.templates->current_file = file_;
  run_.set_winding_amplitudes(par_[8]);
  plot_wdg_currents();
  if (!(mp.move_period > 0.0f)) {
    const char* text = rotating_ ? kFastRunPeriodDegree : kFastRunPeriodMm;
    write_mess(text);
    return fail(1, text);
  }
  // The amplitudes are those of the preview above.
  for (int i = 0; i < std::clamp(wdg.key_count, 0, kMaxRunWindings); ++i) {
    const auto at = static_cast<std::size_t>(i);
    wdg.currents[at] = 0.0f;
    set_wdg_current(std::abs(wdg.keys[at]), par_[8], 0.0f);
  }
  if (found_.excitation != 0) run_.protocol("SM-Motor calculation");
  else if (found_.no_excitation != 0) run_.protocol("Reluctance motor calculation");
  rec.angl_i_up = par_[9];
  mc.n_path1 = path_slot(kSlotForcePath1).count;
  if (mc.n_path1 <= 2) return fail(1, kFastPathInputError);
  return true;
}

// 20. The history of the run.
void PmSynRun::history() {
  model::ParamLines lines;
  std::string title;
  int nlines = 15;
  model::input_text(group_, entry_, lines, title, nlines);
  model::CadParamHistory::Slot& h = s.model.cad_history->slot(kPmHistorySlot);
  h.name = FixedText<15>("tavex_fast");
  h.text_1 = FixedText<40>(title);
  for (std::size_t i = 0; i < 15 && i < h.values.size(); ++i) {
    h.values[i] = par_[i];
    h.labels[i] = FixedText<40>(first_chars(lines[i], 40));
  }
  for (std::size_t i = 0; i < 3; ++i) {
    h.reals[i] = gpar_[i];
    h.ints[i] = ipar_[i];
  }
  h.count_labels[0] = FixedText<40>("Move range angle");
  h.count_labels[1] = FixedText<40>("Number of move steps requested");
  h.group = group_;
  h.entry = entry_;
  c.model_part_idx = kPmHistorySlot;
}

// 18 .. 21. The force-density file and the iron losses off for the run; the macro of the run
// and the model-to-machine factor; the history; the simulation core.
void PmSynRun::core() {
  if (par_[7] > 0.0f) {
    FastSideFiles side = run_.side_files(1, -1);
    sim_.path1_units[0] = side.open(force_density_kind("PLT", 0, 0), kForceDensityTitle);
    run_.set_loss_switch(false);
  }
  run_.set_winding_amplitudes(0.0f);
  if (exc_variant_) {
    group_ = kExcGroup;
    entry_ = kExcEntry;
    par_[13] = mp.fc_radius * 1000.0f;
  } else {
    group_ = kPmGroup;
    entry_ = kPmEntry;
  }
  if (c.coord_system == kCoordCartesian) entry_ = kPmEntryXy;
  if (c.coord_system == kCoordRz) mp.arm_length = 1.0f;
  if (!exc_variant_)
    par_[12] = rotating_ ? mp.fc_radius * 1000.0f : static_cast<float>(polyline.control);
  history();
  grf::view().graphics_on = 1;
  sim_.noload = noload_;
  sim_.load = 1;
  sim_.optimise = optimise_;
  sim_.current = par_[8];
  sim_.beta_g = par_[9];
  sim_.motor = 1;
  sim_.step_from_mesh = mc.explicit_mode != 0 ? 0 : 1;
  const FastRunServices& services = run_.services();
  PmSimServices core;
  core.save_model = fast_status_call(services.keep_model);
  core.restore_model = fast_status_call(services.put_back_model);
  core.save_fast = services.save_work_fast;
  core.restore_fast = services.restore_work_fast;
  core.multi = fast_multi_services(services);
  model_magnets(core.magnet_count, core.remanence);
  calc_pmysn(sim_, core);
  // The core runs at standstill; the result sections want the machine's speed.
  mp.omega = omega_;
  mc.omega = omega_;
}

// 22 .. 25. After the core: the result sections, the calculation time, the model copy after a
// failed run, the result.
void PmSynRun::results() {
  const int core_status = sim_.status;
  grf::view().graphics_on = run_.graphics_at_call();
  const bool core_failed = core_status > 0 && core_status != kPmAccepted;
  if (core_failed) {
    if (exc_variant_) par_[13] = 0.0f;
    else par_[12] = 0.0f;
  }
  run_.set_loss_switch(true);
  bool failed = core_failed;
  if (std::abs(mc.num_move_pos) <= 2) {
    // A run of no position was refused and has said why.
    if (mc.num_move_pos != 0) write_mess(kFewSteps);
    failed = true;
  }
  s.calc.result_values->current = par_[8] * mp.num_par_wdgs / std::sqrt(2.0f);
  // The no-load page: its file section and results in batch as interactively, and drawn (its
  // hardcopies written) as the core drew the load page.
  {
    const RunPagesGraphics pages;
    fem_syn_noload_draw(1, 0.0f);
  }
  // The section shows the Ld and Lq of this run's grid, which the d/q section below states.
  take_rated_ld_lq(par_[8], found_.no_excitation);
  write_machine_loading(run_.result_unit(), found_.no_excitation);
  if (!batch_) draw_mot_ident();
  file_multi_ld_lq(run_.result_unit(), par_[8], found_.no_excitation);
  write_time_calc(run_.result_unit(), run_.timer());
  run_.protocol("End PM/Reluctancemotor calculation");
  model::redraw_pictures();
  run_done_ = !failed || core_status == kPmKeepModel;
  if (failed && core_status != kPmAccepted) {
    ierr_ = 1;
    // A refused no-load range is the reason the caller is told.
    run_.say(sim_.message.empty() ? std::string_view(kRunFailed) : std::string_view(sim_.message));
    if (exc_variant_) par_[13] = 0.0f;
    else par_[12] = 0.0f;
    polyline.count = 0;
  } else {
    ierr_ = 0;
  }
  ipar_[0] = std::abs(mc.num_move_pos);
  common_end();
}

}  // namespace fast_pm_syn_detail

void fast_pm_syn_motor(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar,
                       int npairs, std::span<float> x, std::span<float> y, int& group,
                       int& entry, int& ierr, std::string& file, std::string& message,
                       int message_len, const FastRunServices& services) {
  ierr = 0;
  const int len = message_len > 0 ? message_len : static_cast<int>(fast_pm_syn_detail::kPmMessageLength);
  fast_pm_syn_detail::PmSynRun run(
      services, FastRunRecords{par, gpar, ipar, group, entry, ierr, message, len}, npairs, x, y,
      file);
  run.go();
}

void set_flux_obs_nodes(float& x1, float& y1, float& x2, float& y2, int& status) {
  x1 /= 1000.0f;
  y1 /= 1000.0f;
  x2 /= 1000.0f;
  y2 /= 1000.0f;
  float ax = x1, ay = y1, bx = x2, by = y2;
  int key1 = 0, key2 = 0;
  status = 0;
  model::find_nod_near_model(ax, ay, fast_pm_syn_detail::kPmNodeSearch, key1, status);
  if (status != 0) return;
  model::find_nod_near_model(bx, by, fast_pm_syn_detail::kPmNodeSearch, key2, status);
  if (status != 0) return;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  if (mc.pos_wdg_count >= calc::kMaxRunColumns) {
    status = 1;
    return;
  }
  const auto at = static_cast<std::size_t>(mc.pos_wdg_count);
  ++mc.pos_wdg_count;
  t.flux_kind[at] = calc::kSrcNodes;
  t.flux_key[at] = key1;
  t.flux_key2[at] = key2;
  t.flux_kind2[at] = 0;
  t.pt_x[at] = x1;
  t.pt_y[at] = y1;
  t.pt_x0[at] = x2;
  t.pt_y0[at] = y2;
}

}  // namespace quelm::calc
