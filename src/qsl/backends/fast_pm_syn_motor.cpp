/*
 * Runs one motor simulation on the open model and writes its result file. The call's parameter
 * arrays are first normalised and spread over the shared program state; the force path, windings,
 * waveform file and flux observation pairs are then set up in that order, because later steps read
 * what earlier ones left there. After that the simulation core is called and the result sections
 * are written. The arrays carry results as well as input: defaults, the radius used and the step
 * count go back to the caller. Each way out passes through one common end, which closes files and
 * puts changed switches back.
 */
#include "qsl/backends/fast_pm_syn_motor.h"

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
#include "calc/losses/current_shape_file.h"
#include "calc/losses/pm_motor_loss_files.h"
#include "calc/magstat/calc_timer.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/current_steps.h"
#include "calc/multi/force_path_tab.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/pmchar/fem_syn_noload_draw.h"
#include "calc/pmsim/calc_pmysn.h"
#include "calc/pmsim/draw_mot_ident.h"
#include "calc/pmsim/file_multi_ld_lq.h"
#include "calc/pmsim/write_machine_loading.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/lun_pool.h"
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
#include "qsl/backends/fast_script_services.h"
#include "qsl/backends/fast_path_setup.h"
#include "qsl/backends/fast_run_entries.h"
#include "qsl/runtime/script_file_finders.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"

namespace quelm::qsl {

namespace fast_pm_syn_detail {
namespace {

constexpr const char* kPmTitle = "***** Fast PM-Synchronous-Motor Simulation ***";
constexpr const char* kOpenFailed = " ERROR IN FILE OPENING      ";
constexpr const char* kNoWindings = " windings not defined ";
constexpr const char* kNoPoc = " No files or Error in read file xx.poc ";
constexpr const char* kNodeNotFound = "Flux observation node not found.";
constexpr const char* kPeriodDegree = " 2xpole-with in [degree] not defined  ";
constexpr const char* kPeriodMm = " 2xpole-with in [mm] not defined  ";
constexpr const char* kFewSteps = " Movesteps < 2, Load only ";
constexpr const char* kRunFailed = " Error in PM-Syn-motor calculation ";
constexpr const char* kNoModelWindings = " This model has no windings ";
constexpr const char* kSelectExcitation = " Select excitation winding";
constexpr const char* kNotSelected = " Winding has been not selected! Try again:";
constexpr std::size_t kPmMessageLength = 80;
constexpr int kPmFinderLength = 60;
constexpr int kPmFoundWindings = 200;
constexpr int kPmHistorySlot = 13;
constexpr int kPmGroup = 11, kPmEntry = 2, kPmEntryXy = 20;
constexpr int kExcGroup = 16, kExcEntry = 13;
constexpr int kPmAccepted = 119;   // a core status that counts as success
constexpr int kPmKeepModel = 100;  // a core status after which the model copy is not restored
constexpr float kPmNodeSearch = 1.0f;
constexpr int kPmExcFill = 2;

// Counts and switches arrive as floats, so 2.9999 must become 3, not 2. Halves round away from
// zero: 0.5 gives 1 and -0.5 gives -1, which matters where a rounded value chooses a case.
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
      // Keys are appended behind those already counted. The size check keeps the index inside the
      // fixed array; once it is full, a picked winding is still filled on the screen but its key
      // is not recorded.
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

// The settings the driver changes for its run and puts back on every way out.
struct PmRunSwitches {
  // The initialisers read the live state at the moment the object is constructed, so it has to be
  // created before the run changes any of these three.
  int graphics_on = grf::view().graphics_on;
  int coord_system = control().coord_system;
  int loss_flag = state().model.fe_loss->loss_flag;
};

// The slots of par used alike in both variants are 0 movement, 1 length, 2 pole pairs, 4 speed, 5
// and 6 skew, 7 force density, 8 current, 9 current angle and 10 parallel windings. Slot 3 is the
// pole number for a rotating run but the movement period otherwise, and slots 12 to 14 change
// meaning with the variant and the movement, so check each use before moving a slot.
void pm_syn_run(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int npairs,
                std::span<float> x, std::span<float> y, int& group, int& entry, int& ierr,
                std::string& file, std::string& message, int message_len) {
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
  const std::size_t text_len =
      message_len > 0 ? static_cast<std::size_t>(message_len) : kPmMessageLength;
  // Padding to the full length overwrites the whole message, so no rest of a longer earlier text
  // remains. The empty text below clears what the caller passed in.
  auto say = [&](std::string_view text) {
    message = blank_pad(first_chars(text, text_len), text_len);
  };
  say("");
  ierr = 0;
  // The variant with an excitation winding and given excitation currents ("pm_sym_f_cur"): its
  // reader and the macro front end call with the macro of that variant.
  const bool exc_variant = group == kExcGroup && entry == kExcEntry;
  // Both snapshots must precede the first change to the state. The model copy is owned here and
  // lives until the function returns, so the common end can use it on every path.
  const PmRunSwitches at_call;
  const std::unique_ptr<model::ModelDb> model_at_call = model::db().clone();
  std::vector<int> side_files;
  bool run_done = false;

  // 26. The common end: every file of the run closed, the switches of the call back.
  auto common_end = [&]() {
    // The lambda captures by reference and so sees the side files and the value of run_done as
    // they stand when it runs. run_done stays false until the core has returned, which means an
    // early failure also puts the model copy back.
    calc::close_fast_run_files(units, side_files);
    mp.fc_radius2 = 0.0f;
    grf::view().graphics_on = at_call.graphics_on;
    c.coord_system = at_call.coord_system;
    s.model.fe_loss->loss_flag = at_call.loss_flag;
    if (!run_done) calc::restore_model_keeping_field(*model_at_call, false);
    store::save_par();
    if (s.model.templates->pm_eff_aktiv == 1) calc::print_data_pmok();
  };
  // A failure is reported with a nonzero ierr even if the status passed in is 0. This already runs
  // the common end, so callers must return at once, as a second pass would repeat the restoring.
  auto fail = [&](int status, std::string_view text) {
    ierr = status != 0 ? status : 1;
    say(text);
    common_end();
  };

  // 1. The result file.
  {
    int writing = 0, replaying = 0, log_unit = 0, count = 0;
    msk::msklog_state(0, writing, replaying, log_unit, count);
  }
  // Cleared before the open, so that after a failed open the common end does not meet the unit
  // number of an earlier run.
  units.result_unit = 0;
  {
    int unit = -1, st = 0;
    std::string comment;
    calc::open_file_data_di(unit, st, comment, 0, "BCH", kPmTitle);
    if (st != 0 || unit < 1) return fail(1, kOpenFailed);
    units.result_unit = unit;
  }

  // 2. Timer, the fast state, the run's start values.
  std::int32_t timer = 0, hour = 0, minute = 0;
  calc::time_calc(timer, hour, minute);
  store::save_wrkbuf_fast();
  mc.nsteps = 1;
  write_mess_at(23, 1, -80, "");
  // A copy of its own, cut to 1023 characters, because file is overwritten with the path found in
  // step 13.
  const std::string local_name(trimmed(std::string_view(file).substr(0, 1023)));
  const int windings_in_model = model::get_numwb();
  s.model.magnet->temp_factor = 1.0f;
  c.nonlin_flag = 0;
  mc.n_path1 = 0;
  // An interactive run drops the points of an earlier polyline; a batch run keeps those already in
  // the list.
  if (!batch) polyline.count = 0;
  polyline.control = 1;

  // 3. Force-path settings.
  rec.move_action = par[0];
  const int tpl_move = pm_nint(par[0]);
  int path_type = 0;
  // Without rotation, slot 12 serves as path type and as radius. A value of 1 selects the polyline
  // and zeroes the radius, while 53.5 rounds to 54, so it is taken as a radius of 53.5 mm and
  // stored as 0.0535. Below 1 after rounding, the radius is taken from the slot only in an
  // interactive run; a batch run keeps the one already set.
  if (tpl_move != 0) {
    mp.fc_radius2 = 0.0f;
    path_type = pm_nint(par[12]);
    polyline.control = path_type;
    if (path_type < 1) {
      polyline.control = 0;
      if (!batch) mp.fc_radius = par[12] / 1000.0f;
    } else if (path_type == 1) {
      par[12] = 1.0f;
      mp.fc_radius = 0.0f;
    } else {
      polyline.control = 0;
      mp.fc_radius = par[12] / 1000.0f;
      mp.fc_radius2 = par[15] / 1000.0f;
    }
  } else if (exc_variant) {
    // In this variant slot 12 holds the excitation current under load, so the radius of a rotating
    // run sits in slot 13.
    mp.fc_radius = par[13] / 1000.0f;
    mp.fc_radius2 = 0.0f;
  } else {
    mp.fc_radius = par[12] / 1000.0f;
    mp.fc_radius2 = par[15] / 1000.0f;
  }

  // 4. The paths.
  const bool polar = c.coord_system == kCoordPolar;
  {
    int npaths = 1;
    int move_action = tpl_move;
    if (polar) {
      // mc.nmove still has its value from before this run here; ipar is copied into it only in
      // step 12.
      if (mc.nmove == 0 && ipar[0] == 0) move_action = 0;
      npaths = move_action == 0 ? 2 : 1;
    } else {
      move_action = std::max(move_action, 1);
      npaths = 1;
      if (tpl_move == 0 || path_type == 1) mp.fc_radius = 0.0f;
    }
    // A first radius without a second describes a single path. In a rotating polar run, radii of
    // 0.05 and 0 therefore give one path, while 0.05 and 0.052, or no radius at all, give two.
    if (mp.fc_radius > 0.0f && mp.fc_radius2 == 0.0f) npaths = 1;
    mc.move_action = move_action;
    mc.rotation_flag = move_action == 0 ? 1 : 0;
    mc.path_mode = 0;
    mc.range_phi = gpar[0];
    mc.phi_start = gpar[1];
    int st = 0;
    std::string text(kPmMessageLength, ' ');
    // Only the path count is passed, so the radii, movement and range must already be in the
    // shared state.
    input_fast_path(npaths, st, text);
    if (st >= 1) return fail(st, trimmed(text));
  }

  // 5. The radius used; the windings and what excites the rotor.
  if (exc_variant) par[13] = mp.fc_radius * 1000.0f;
  else par[12] = mp.fc_radius * 1000.0f;
  // exc_found goes into winding_geometry preset to 1 for the excitation variant and is read again
  // afterwards, so later branches follow the value it holds after the call rather than the
  // variant.
  std::vector<std::int32_t> keys(kPmFoundWindings, 0);
  int found = 0, armature = 0, exc_found = exc_variant ? 1 : 0, reluctance = 0, magnets = 0;
  int se_found = 0;
  {
    float exc_current = 0.0f, radius = mp.fc_radius;
    int st = 0;
    model::winding_geometry(keys, found, armature, exc_found, exc_current, reluctance, magnets,
                            se_found, radius, st);
  }
  model::airgap_radius_nodes(mp.fc_radius);
  {
    int n = 0;
    std::array<float, model::kAxisAngleEntries> angles{};
    model::calc_wdg_axis_angles(n, angles);
  }
  calc::enter_found_windings(keys, found, 20);
  mc.pos_wdg_count = std::min(found, calc::kMaxRunColumns);
  // Without excitation the run is limited to the armature windings where there are any: 5 found
  // with 3 of them armature gives 3, and with none armature gives 5. This is provisional, as step
  // 13 sets the count again from the key table.
  if (exc_found == 0) mc.num_windings = std::min(armature > 0 ? armature : found, calc::kMaxRunWindings);
  else mc.num_windings = std::min(found, calc::kMaxRunWindings);

  // 6. The machine.
  mp.arm_length = par[1] == 0.0f ? 1.0f : par[1];
  par[1] = mp.arm_length;
  if (par[2] == 0.0f) par[2] = 1.0f;
  mp.num_pol_pair = pm_nint(par[2]);
  if (polar) {
    mp.model_factor = 1.0f;
  } else {
    mp.model_factor = par[2];
  }
  const bool rotation_asked = mc.move_action == 0;
  if (par[4] == 0.0f) par[4] = rotation_asked ? 3000.0f : 1.0f;
  calc::set_run_speed(par[4]);
  mp.skew_angle = par[5];
  par[6] = static_cast<float>(std::max(pm_nint(par[6]), 0));
  mp.nskew = pm_nint(par[6]);
  mc.eval_force = par[7] > 0.0f ? 1 : 0;
  rec.current = par[8];
  rec.angl_i_up = par[9];
  mp.num_par_wdgs = par[10] <= 1.0f ? 1.0f : par[10];
  // Four pole pairs give a period of 90 degrees. The lower bound of 1 prevents a division by zero,
  // since an input such as 0.4 passes the zero test above but rounds to 0. The next line lets slot
  // 3 replace the period of a run that does not rotate.
  mp.move_period = polar ? 360.0f / static_cast<float>(std::max(mp.num_pol_pair, 1)) : 360.0f;
  if (!rotation_asked && par[3] > 0.0f) mp.move_period = par[3];

  // 7. The excitation currents; the optimisation of the PM variant.
  int optimise = 0;
  if (exc_variant) {
    mc.nloa_ex_cur = par[11];
    mc.load_ex_cur = par[12];
    par[16] = par[14];
    if (!batch && par[14] != 0.0f) pick_excitation_windings();
  } else {
    optimise = polar && par[13] > 0.0f ? 1 : 0;
  }

  // 8. Magnet temperature, boundary conditions, iteration limit.
  c.ctrl_word_block.set_real(kWordMagnTemp, par[11]);
  {
    int st = 0;
    std::string text1, text2;
    check_bcond_fast(st, text1, text2);
    // Status 3 is reported but does not stop the run. Its text stays in the message after a
    // successful run, because nothing replaces it there.
    if (st == 3) {
      say(trimmed(text2));
      if (!batch) write_mess(trimmed(text2));
    }
  }
  fast_protocol_line(blank_pad(" FAST_PM_SYN", 80));
  // nonlin_flag was cleared in step 2, so this has to follow the calls that may set it again. A
  // linear model gets a single iteration.
  sc.maxit = c.nonlin_flag != 0 ? pm_nint(fe.num_nonl_it) : 1;

  // 9. The movement against the co-ordinate system.
  int move_action = mc.move_action;
  if (polar) {
    // A polar model moved in a straight line is treated as Cartesian for the rest of the run,
    // until the common end puts the system back. The local polar keeps the old answer, whereas
    // later tests of c.coord_system see the new one and so choose one pole and the x-y entry.
    if (move_action >= 1) {
      move_action = 2;
      c.coord_system = kCoordCartesian;
    }
  } else if (move_action < 1) {
    move_action = 1;
  }
  move_action = std::min(move_action, 3);
  mc.move_action = move_action;
  par[0] = static_cast<float>(move_action);
  const bool rotating = move_action == 0;

  // 10. Angular frequency.
  float omega = rotating ? mp.speed * kTwoPi * static_cast<float>(mp.num_pol_pair) / 60.0f
                         : mp.speed * kTwoPi * 1000.0f / mp.move_period;
  // A zero frequency is replaced by a negative one. The loss frequency takes the absolute value
  // and so stays positive. For ordinary input, 3000 rpm with 2 pole pairs gives about 628.3 rad/s
  // and 100 Hz; 1 m/s over a 40 mm period gives 25 Hz.
  if (omega == 0.0f) omega = rotating ? -static_cast<float>(mp.num_pol_pair) : -1.0f;
  s.model.fe_loss->loss_frequency = std::fabs(omega) / kTwoPi;

  // 11. Magnet temperature factor, current steps, multipliers.
  if (c.ctrl_word_block.integer(6) > 0) {
    // The coefficient is in percent per degree relative to 20 degrees: at 120 degrees and -0.1 the
    // factor is 1 + 100 * -0.1 / 100 = 0.9. If the control word is not positive, the factor stays
    // at the 1 set in step 2.
    model::MagnetDefaults& mag = *s.model.magnet;
    mag.temp_factor = 1.0f + (par[11] - 20.0f) * mag.temcoefbr / 100.0f;
  }
  mc.first_cur = mc.last_cur = 0.0f;
  calc::set_current_steps();
  if (!rotating) {
    // This replaces the model factor set in step 6, and the corrected value goes back to the
    // caller.
    par[13] = static_cast<float>(std::max(pm_nint(par[13]), 1));
    mp.model_factor = par[13];
  } else {
    par[3] = static_cast<float>(std::max(pm_nint(par[3]), 1));
    mp.npols_gen = pm_nint(par[3]);
  }
  if (!rotating && c.coord_system != kCoordPolar) mp.npols_gen = 1;

  // 12. Move steps, the no-load flag, the current angle.
  mc.nmove = ipar[0];
  mc.num_move_pos = std::abs(ipar[0]);
  rec.nu_move_steps = static_cast<float>(ipar[0]);
  // ipar[2] is read as the no-load flag before the next line reuses it for the step count, so
  // these two lines must not be swapped. An ipar[0] of -30 leaves nmove at -30 but gives 30
  // positions.
  const int noload = ipar[2] > 0 ? 1 : 0;
  ipar[2] = std::abs(ipar[0]);
  mc.n_beta = 1;
  s.calc.ident_grid->angles[0] = s.calc.ident_grid->angles[1] = par[9];
  mc.range_phi = gpar[0];
  mc.phi_start = gpar[1];
  if (move_action > 2) mc.nmove = 0;

  // 13. The current-waveform file.
  if (windings_in_model < 1) {
    write_mess(kNoWindings);
    return fail(1, kNoWindings);
  }
  {
    std::string path, finder_text;
    int st = 0;
    find_poc_file(local_name, path, st, finder_text, kPmFinderLength);
    if (st == 1) path.clear();
    file = path.empty() ? std::string(file.size(), ' ') : path;
    // The period and skew of the call take precedence over anything the waveform reader stores in
    // these fields, so they are kept aside and written back even when reading fails.
    const float period = mp.move_period;
    const float skew = mp.skew_angle;
    const std::int32_t nskew = mp.nskew;
    std::string text;
    model::PocFileData table;
    const int rc = path.empty() ? 1 : calc::open_list_vc_file(0, 0, 0, path, text, table);
    mp.move_period = period;
    mp.skew_angle = skew;
    mp.nskew = nskew;
    if (rc != 0) return fail(1, kNoPoc);
    file = path;
  }
  // The flux paths of the run: the windings first, the observation pairs behind them.
  if (exc_found == 0) mc.num_windings = std::clamp(wdg.key_count, 0, calc::kMaxRunWindings);
  // The count becomes the index of the first observation pair, so it must cover all windings
  // before step 14. With 3 windings found and 6 in the run, the first pair goes to column 6.
  mc.pos_wdg_count = std::clamp(std::max(found, mc.num_windings), 0, calc::kMaxRunColumns);

  // 14. The flux observation node pairs.
  for (int k = 0; k < npairs; ++k) {
    const auto i = static_cast<std::size_t>(2 * k);
    // Pair k uses elements 2k and 2k+1. Spans that are too short end the loop quietly: 3 pairs
    // asked with 5 points give two.
    if (i + 1 >= x.size() || i + 1 >= y.size()) break;
    int st = 0;
    set_flux_obs_nodes(x[i], y[i], x[i + 1], y[i + 1], st);
    if (st != 0) return fail(st, kNodeNotFound);
  }

  // 15. The waveform file of the run, the current preview.
  s.model.templates->current_file = file;
  calc::plot_wdg_currents(par[8]);

  // 16. The movement period; every winding carries the current.
  if (!(mp.move_period > 0.0f)) {
    const char* text = rotating ? kPeriodDegree : kPeriodMm;
    write_mess(text);
    return fail(1, text);
  }
  for (int i = 0; i < std::clamp(wdg.key_count, 0, calc::kMaxRunWindings); ++i) {
    const auto at = static_cast<std::size_t>(i);
    wdg.amplitude[at] = par[8];
    wdg.currents[at] = 0.0f;
    // The sign of a table key is dropped, as the current is set by the winding's number. The
    // amplitudes stored here are set to zero again in step 18, before the core starts.
    calc::set_wdg_current(std::abs(wdg.keys[at]), par[8], 0.0f);
  }
  if (exc_found != 0) fast_protocol_line("SM-Motor calculation");
  else if (reluctance != 0) fast_protocol_line("Reluctance motor calculation");
  rec.angl_i_up = par[9];

  // 17. A run needs a move path.
  mc.n_path1 = calc::path_slot(calc::kSlotForcePath1).count;
  // At least three path points are needed. The count is read from the stored path, since the one
  // in mc was cleared at the start.
  if (mc.n_path1 <= 2) return fail(1, kFastPathInputError);

  // 18. The force-density file; the iron losses off for the run.
  calc::PmSimRun run;
  if (par[7] > 0.0f) {
    calc::FastSideFiles side{side_files, 1};
    run.path1_units[0] = side.open(force_density_kind("PLT", 0, 0), calc::kForceDensityTitle);
    // Switched off only when force density is asked for. Step 22 puts it back before the result
    // sections, and the common end does so again for the early exits.
    s.model.fe_loss->loss_flag = 0;
  }
  for (int i = 0; i < std::clamp(wdg.key_count, 0, calc::kMaxRunWindings); ++i)
    wdg.amplitude[static_cast<std::size_t>(i)] = 0.0f;

  // 19. The macro of the run; the model-to-machine factor.
  if (exc_variant) {
    group = kExcGroup;
    entry = kExcEntry;
    par[13] = mp.fc_radius * 1000.0f;
  } else {
    group = kPmGroup;
    entry = kPmEntry;
  }
  // The x-y entry replaces that of either variant, including for a polar model that step 9 turned
  // into a Cartesian one.
  if (c.coord_system == kCoordCartesian) entry = kPmEntryXy;
  if (c.coord_system == kCoordRz) mp.arm_length = 1.0f;
  if (!exc_variant) par[12] = rotating ? mp.fc_radius * 1000.0f : static_cast<float>(polyline.control);

  // 20. The history of the run.
  {
    model::ParamLines lines;
    std::string title;
    int nlines = 15;
    model::input_text(group, entry, lines, title, nlines);
    // Filled only now, so that the slot records the parameters after defaults and corrections,
    // together with the final group and entry.
    model::CadParamHistory::Slot& h = s.model.cad_history->slot(kPmHistorySlot);
    h.name = FixedText<15>("tavex_fast");
    h.text_1 = FixedText<40>(title);
    for (std::size_t i = 0; i < 15 && i < h.values.size(); ++i) {
      h.values[i] = par[i];
      h.labels[i] = FixedText<40>(first_chars(lines[i], 40));
    }
    for (std::size_t i = 0; i < 3; ++i) {
      h.reals[i] = gpar[i];
      h.ints[i] = ipar[i];
    }
    h.count_labels[0] = FixedText<40>("Move range angle");
    h.count_labels[1] = FixedText<40>("Number of move steps requested");
    h.group = group;
    h.entry = entry;
    c.model_part_idx = kPmHistorySlot;
  }

  // 21. The simulation core.
  grf::view().graphics_on = 1;
  run.noload = noload;
  run.load = 1;
  run.optimise = optimise;
  run.current = par[8];
  run.beta_g = par[9];
  run.motor = 1;
  run.step_from_mesh = mc.explicit_mode != 0 ? 0 : 1;
  calc::PmSimServices services;
  services.save_model = [] { return store::save_wrkbuf(); };
  services.restore_model = [] { return store::rest_wrkbuf(); };
  services.save_fast = [] { return store::save_wrkbuf_fast(); };
  services.restore_fast = [] { return store::rest_wrkbuf_fast(); };
  services.multi.save_undo = store::save_wrkbuf_tmp;
  services.multi.save_temp = store::save_wrkbuf_tmp_new;
  services.multi.protocol = fast_protocol_line;
  calc::model_magnets(services.magnet_count, services.remanence);
  calc::calc_pmysn(run, services);
  const int core_status = run.status;
  // The core runs at standstill; the result sections want the machine's speed.
  mp.omega = omega;
  mc.omega = omega;

  // 22. After the core.
  grf::view().graphics_on = at_call.graphics_on;
  // Statuses of zero or below and 119 count as success. A status of 100 is a failure like other
  // positive ones, but it leaves the model as the core made it.
  const bool core_failed = core_status > 0 && core_status != kPmAccepted;
  if (core_failed) {
    if (exc_variant) par[13] = 0.0f;
    else par[12] = 0.0f;
  }
  s.model.fe_loss->loss_flag = at_call.loss_flag;
  bool failed = core_failed;
  // A core run that succeeded still counts as failed here if it has two move positions or fewer.
  if (std::abs(mc.num_move_pos) <= 2) {
    write_mess(kFewSteps);
    failed = true;
  }

  // 23. The result sections.
  s.calc.result_values->current = par[8] * mp.num_par_wdgs / std::sqrt(2.0f);
  // The no-load page: its file section and results in batch as interactively.
  calc::fem_syn_noload_draw(1, 0.0f);
  // The sections are written after a failed run too, because the failure is reported only in step
  // 25. The result unit stays open until the common end.
  calc::write_machine_loading(units.result_unit, reluctance);
  if (!batch) calc::draw_mot_ident();
  calc::file_multi_ld_lq(units.result_unit, par[8], reluctance);

  // 24. Calculation time; the model copy after a failed run.
  calc::write_time_calc(units.result_unit, timer);
  fast_protocol_line("End PM/Reluctancemotor calculation");
  model::redraw_pictures();
  // Status 0 with 36 positions keeps the calculated model; status 5, or status 0 with 2 positions,
  // brings back the copy taken at the call.
  run_done = !failed || core_status == kPmKeepModel;

  // 25. The result.
  if (failed && core_status != kPmAccepted) {
    ierr = 1;
    // A refused no-load range is the reason the caller is told.
    say(run.message.empty() ? std::string_view(kRunFailed) : std::string_view(run.message));
    // Repeated from step 22 because a run refused for too few steps has not had its radius slot
    // cleared yet.
    if (exc_variant) par[13] = 0.0f;
    else par[12] = 0.0f;
    polyline.count = 0;
  } else {
    ierr = 0;
  }
  // The caller gets the number of positions without its sign, taken from the shared state after
  // the core has run.
  ipar[0] = std::abs(mc.num_move_pos);
  common_end();
}

}  // namespace fast_pm_syn_detail

// On entry, group and entry select the variant with excitation winding; on return from a completed
// run they name the macro used. file comes back as the waveform path found, and the coordinates in
// x and y come back in metres for each pair processed.
void fast_pm_syn_motor(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar,
                       int npairs, std::span<float> x, std::span<float> y, int& group,
                       int& entry, int& ierr, std::string& file, std::string& message,
                       int message_len) {
  fast_pm_syn_detail::pm_syn_run(par, gpar, ipar, npairs, x, y, group, entry, ierr, file,
                                 message, message_len);
}

// Adds one node pair as a further flux column behind those already counted, so the winding count
// must be final before the first call. The coordinates are converted from mm to m in the caller's
// variables, 53.5 becoming 0.0535; a second call with the same variables would scale them again.
void set_flux_obs_nodes(float& x1, float& y1, float& x2, float& y2, int& status) {
  x1 /= 1000.0f;
  y1 /= 1000.0f;
  x2 /= 1000.0f;
  y2 /= 1000.0f;
  // The search works on copies, so the positions stored below are those the caller gave.
  float ax = x1, ay = y1, bx = x2, by = y2;
  int key1 = 0, key2 = 0;
  status = 0;
  model::find_nod_near_model(ax, ay, fast_pm_syn_detail::kPmNodeSearch, key1, status);
  if (status != 0) return;
  model::find_nod_near_model(bx, by, fast_pm_syn_detail::kPmNodeSearch, key2, status);
  if (status != 0) return;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  // A full table gives status 1. The counter moves only after both nodes are found and a column is
  // free, so a refused pair leaves the table unchanged.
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

}  // namespace quelm::qsl
