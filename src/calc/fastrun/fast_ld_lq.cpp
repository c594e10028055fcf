/*
 * Sets up and runs the identification of Ld and Lq over a grid of currents and beta angles. The
 * parameter vectors go into the shared program state, the waveform file, paths and windings are
 * read, and the core called through `identify` then works from that state and a small run record.
 * The order of the steps matters, because some values are cleared, read and set again on the way.
 * Once the switches are saved, a failed step leaves through `fail`, and a failed core reaches the
 * common end; both close the result file and put the switches back.
 */
#include "qsl/backends/fast_ld_lq.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/fixed_text.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "calc/losses/current_shape_file.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/multi_results.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/db/db_elements.h"
#include "model/db/db_subregions_windings.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/machine_data.h"
#include "model/windings/poc_file.h"
#include "msk/mask_library.h"
#include "calc/fastrun/fast_frame_services.h"
#include "qsl/backends/fast_script_services.h"
#include "qsl/backends/fast_path_setup.h"
#include "qsl/runtime/script_file_finders.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/model_file.h"

namespace quelm::qsl {

namespace fast_ld_lq_detail {

constexpr int kLdLqBetaSteps = 16;    // angles (and current steps) the identification grid holds
constexpr int kLdLqWideDivisor = 15;  // more angles than that share the width in 15 steps
// Step in degrees that replaces one rounded to 0, which could not divide the width.
constexpr float kLdLqZeroStep = 2.0f;
constexpr int kLdLqSkewPerPosition = 3;
constexpr int kLdLqMaxSkew = 800, kLdLqSkewCut = 797;
constexpr int kLdLqMaxPositions = 200;
constexpr int kLdLqFewPositions = 8;  // runs of at most this many positions compute no losses
constexpr int kLdLqGroup = 11, kLdLqEntry = 3;
constexpr int kLdLqExcGroup = 16, kLdLqExcEntry = 12;
constexpr int kLdLqHistorySlot = 7;
constexpr int kLdLqTextLines = 15;
constexpr int kLdLqFinderLength = 60;
constexpr int kLdLqFoundWindings = 200;
constexpr int kLdLqEvalCode = 20;
constexpr int kLdLqAccepted = 119;  // an engine status that counts as success
constexpr std::size_t kLdLqNameLength = 1023;
constexpr std::size_t kLdLqMessageLength = 80;
constexpr float kLdLqLeastCurrent = 1e-6f;
constexpr float kLdLqDefaultSpeed = 3000.0f;
constexpr float kLdLqRelaxation = 0.2f;

constexpr const char* kLdLqOpenFailed = "  ERROR IN READ FILE";
constexpr const char* kLdLqNoWindings = " windings not defined ";
constexpr const char* kLdLqNoPoc = " No files or Error in read file xx.poc ";
constexpr const char* kLdLqPeriodDegree = " 2xpole-with in [degree] not defined  ";
constexpr const char* kLdLqPeriodMm = " 2xpole-with in [mm] not defined  ";
constexpr const char* kLdLqMissingCurrent = " Missing current in POC ";
constexpr const char* kLdLqMoveStepsLabel = "Number of move steps      m.nu_move_step";
constexpr std::array<const char*, 3> kLdLqCountLines = {
    "Number of move steps                  m.nu_move_steps",
    "Start angle                           m.phi_start    ",
    "Move range  [Degr}                    m.range_phi    "};

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int ldlq_nint(float v) { return static_cast<int>(std::lround(v)); }

// Group and entry count from 1. The test has to precede the use of a cell of the macro tables,
// because the caller's values may name no macro.
bool ldlq_macro_place(int group, int entry) {
  return group >= 1 && group <= model::kCadGroups && entry >= 1 && entry <= model::kCadEntries;
}

}  // namespace fast_ld_lq_detail

// Orders the bounds, moves two of the ranges ending at 360 to negative angles, then derives a
// whole-degree step and from it the number of angles, which can differ from the number requested.
// The bounds are compared exactly, so 359.9 counts as an ordinary bound. Equal bounds give width
// 0, step 2 and a single angle.
LdLqBetaRange ldlq_beta_range(float hi, float lo, float requested_steps) {
  using namespace fast_ld_lq_detail;  // NOLINT(google-build-using-namespace)
  LdLqBetaRange r;
  if (lo > hi) std::swap(hi, lo);
  // A full turn from 0 to 360 becomes -180 to 180, and the half from 180 to 360 in the next branch
  // becomes -180 to 0.
  if (hi == 360.0f && lo == 0.0f) {
    hi = 180.0f;
    lo = -180.0f;
    r.width = 360.0f;
  } else if (hi == 360.0f && lo == 180.0f) {
    hi = 0.0f;
    lo = -180.0f;
    r.width = 180.0f;
  } else if (hi == 360.0f) {
    // Other ranges up to 360 keep their bounds: 270 to 360 gives width 90 and offset 0.
    r.width = std::fabs(360.0f - lo);
  } else {
    r.width = std::fabs(hi - lo);
    // The offset is set only when the range lies on one side at or beyond 90: 90 to 180 gives 180,
    // -180 to -90 gives -180, and 45 to 135 leaves 0. The driver hands it to the core as beta0.
    if (lo >= 90.0f && hi > 90.0f) r.offset = 180.0f;
    else if (lo < -90.0f && hi <= -90.0f) r.offset = -180.0f;
  }
  r.hi = hi;
  r.lo = lo;
  const int n = static_cast<int>(std::trunc(requested_steps));
  // A request of 1 or less keeps the whole width as the step, which gives two angles, one at each
  // bound. More than 16 are cut: 20 angles over 180 give step 12 and 16 angles.
  float step = r.width;
  if (n > kLdLqBetaSteps) step = r.width / static_cast<float>(kLdLqWideDivisor);
  else if (n > 1) step = r.width / static_cast<float>(n - 1);
  // Rounding comes before the count so that the two agree: width 90 with 8 angles gives 12.86,
  // hence step 13 and lround(6.92) + 1 = 8. Width 5 with 16 angles rounds to 0, takes step 2 and
  // ends with 4 angles.
  step = std::round(step);
  if (step == 0.0f) step = kLdLqZeroStep;
  r.step = step;
  r.steps = static_cast<int>(std::lround(r.width / step)) + 1;
  return r;
}

int ldlq_skew_sections(int sections, float skew_angle, int positions) {
  using namespace fast_ld_lq_detail;  // NOLINT(google-build-using-namespace)
  // With a skew angle, 40 sections over 10 positions are cut to 30; without one the position count
  // plays no part.
  if (skew_angle > 0.0f) sections = std::min(sections, kLdLqSkewPerPosition * positions);
  // 800 sections stay, 801 become 797. The driver passes at most 200 positions, so with a skew
  // angle the limit above has already brought the number to 600 or less.
  if (sections > kLdLqMaxSkew) sections = kLdLqSkewCut;
  return sections;
}

void fast_ld_lq(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                int& entry, int& ierr, const std::string& file, std::string& message,
                int message_len) {
  // Binds the driver to the regular core; the form below takes the core as an argument, so the
  // same set-up can serve another one.
  fast_ld_lq_with(par, gpar, ipar, group, entry, ierr, file, message, message_len,
                  [](calc::LdlqRun& run, const calc::LdlqServices& services) {
                    calc::calc_ldlq(run, services);
                  });
}

// `par`, `group` and `entry` are changed in place: defaults, the ordered beta range and the number
// of angles are written back, so the caller sees the values used. `ierr` is 0 on success, 1 when a
// step of the set-up fails, and otherwise the error or status of the core.
void fast_ld_lq_with(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                     int& entry, int& ierr, const std::string& file, std::string& message,
                     int message_len, const LdLqIdentification& identify) {
  using namespace fast_ld_lq_detail;  // NOLINT(google-build-using-namespace)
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
  model::CadParamTable& table = *s.model.cad_params;
  const bool batch = c.batch_mode != 0;
  const std::size_t msg_len = message_len > 0 ? static_cast<std::size_t>(message_len) : 0;
  auto say = [&](std::string_view text) {
    // The text is cut or blank-filled to the caller's length; a length of 0 or less leaves the
    // message empty.
    message = blank_pad(first_chars(text, msg_len), msg_len);
  };

  // 1. The count label of the macro; the excitation cleared; the switches of the call.
  if (ldlq_macro_place(group, entry))
    table.further_lines[0][model::CadParamTable::cell(group, entry)] =
        FixedText<53>(kLdLqMoveStepsLabel);
  mc.load_ex_cur = 0.0f;
  int exc_found = 0, exc_second = 0;
  // Saved before it is overwritten, since put_back needs the value found at the call.
  const float name_bch_log = fe.name_bch_log;
  fe.name_bch_log = 1.0f;
  const int graphics_on = grf::view().graphics_on;
  {
    int writing = 0, replaying = 0, log_unit = 0, count = 0;
    msk::msklog_state(0, writing, replaying, log_unit, count);
  }
  auto close_result = [&]() {
    std::vector<int> none;
    calc::close_fast_run_files(units, none);
  };
  auto put_back = [&]() {
    fe.name_bch_log = name_bch_log;
    grf::view().graphics_on = graphics_on;
  };
  // Gives void, so `return fail(text)` reports and leaves in one statement. It puts back the two
  // saved switches only; machine and control values already set stay in the program state.
  auto fail = [&](std::string_view text) {
    ierr = 1;
    say(text);
    close_result();
    put_back();
  };

  // 2. The result file.
  units.result_unit = 0;
  {
    int unit = -1, st = 0;
    std::string comment;
    calc::open_file_data_di(unit, st, comment, 0, "BCH", blank_pad(kLdLqResultTitle, 80));
    // The unit was set to 0 beforehand and is stored only after a good open, so on this path
    // close_result does not meet the unit of an earlier run.
    if (st != 0 || unit < 1) return fail(kLdLqOpenFailed);
    units.result_unit = unit;
  }

  // 3. The fast state, the macro of the run, the switches of the multi-position run.
  store::save_wrkbuf_fast();
  // The label of step 1 went into the cell of the caller's macro; from here on the cell is that of
  // the run, and step 13 changes it again for a machine with an excitation winding.
  group = kLdLqGroup;
  entry = kLdLqEntry;
  write_mess_at(23, 1, -80, "");
  const std::string local_name(trimmed(std::string_view(file).substr(0, kLdLqNameLength)));
  ierr = 0;
  c.ctrl_word_block.set_integer(kWordMoveOuterRegion, 0);
  c.ctrl_word_block.set_integer(kWordMoveFlag, 1);
  mc.eval_force = 0;
  polyline.control = 1;
  // A script run keeps the path points it already has; otherwise the path starts empty.
  if (!batch) polyline.count = 0;

  // 4. The machine from the parameter vector.
  rec.move_action = par[0];
  int move_action = ldlq_nint(par[0]);
  // Cleared here and determined anew by the model scan behind check_bcond_fast, so step 6 can
  // choose the iteration limit only after that call.
  c.nonlin_flag = 0;
  mp.arm_length = par[1];
  // The default goes into `par` itself, because step 13 reads the pole pairs from there again.
  if (par[2] == 0.0f) par[2] = 1.0f;
  mp.num_pol_pair = ldlq_nint(par[2]);
  mp.npols_gen = ldlq_nint(par[3]);
  if (par[4] == 0.0f && move_action == 0) par[4] = kLdLqDefaultSpeed;
  calc::set_run_speed(par[4]);
  mp.skew_angle = par[5];
  mp.nskew = ldlq_nint(par[6]);
  rec.current = par[7];
  mp.num_par_wdgs = par[8];

  // 5. A current is needed.
  if (std::fabs(par[7]) < kLdLqLeastCurrent) {
    if (!batch) write_mess(kLdLqZeroCurrent);
    return fail(kLdLqZeroCurrent);
  }

  // 6. Radius, grid counts, iron losses, boundary conditions.
  mp.fc_radius = par[10] / 1000.0f;
  mc.nsteps = std::clamp(ldlq_nint(par[11]), 1, kLdLqBetaSteps);
  // Provisional: step 15 replaces this count by the one that fits the rounded step.
  mc.n_beta = std::min(ldlq_nint(par[12]), kLdLqBetaSteps);
  mc.last_beta = par[13];
  mc.first_beta = par[14];
  int losses = s.model.fe_loss->loss_flag != 0 ? 1 : 0;
  sc.maxit = 1;
  {
    int st = 0;
    std::string text1, text2;
    check_bcond_fast(st, text1, text2);
    if (c.nonlin_flag != 0) sc.maxit = ldlq_nint(fe.num_nonl_it);
    say(trimmed(text2));
    if (st > 0 && !batch) write_mess(trimmed(text2));
  }

  // 7. The movement against the coordinate system.
  if (c.coord_system != kCoordPolar) return fail(kLdLqLinearRefused);
  // 0, 1 and negative actions become 0, the rotation over positions; 2 and 3 stay, and 5 becomes
  // 3.
  if (move_action <= 1) move_action = 0;
  move_action = std::min(move_action, 3);
  const bool rotating = move_action == 0;
  mc.move_action = move_action;
  mc.linear_flag = 0;

  // 8. The identification state; the windings of the model.
  fast_protocol_line(blank_pad("Ld-/Lq-psi_m-fast", 80));
  s.calc.nonlin->norm = 1.0f;
  sc.relax_fact = kLdLqRelaxation;
  s.model.magnet->temp_factor = 1.0f;
  fe.allow_demagn = 0.0f;
  // Step 18 adds to pos_wdg_count, so without this reset the columns of an earlier run would be
  // counted again.
  mc.num_windings = mc.pos_wdg_count = 0;
  model::check_ele_key(sc.watch_element);
  if (model::get_numwb() < 1) {
    ierr = 1;
    write_mess_at(23, 1, 0, kLdLqNoWindings);
    return fail(kLdLqNoWindings);
  }

  // 9. The tables of the run.
  for (int i = 0; i < std::clamp(wdg.key_count, 0, calc::kMaxRunWindings); ++i)
    wdg.phases[static_cast<std::size_t>(i)] = 0.0f;
  *s.calc.ident_grid = calc::IdentGrid{};
  *s.calc.result_values = calc::CalcResultValues{};
  s.calc.multi_pos->results = calc::PosResultTables{};
  mc.currents.fill(1.0f);
  for (int i = 0; i < calc::kMaxRunColumns; ++i) {
    const auto at = static_cast<std::size_t>(i);
    wdg.flux_kind2[at] = kLdLqEvalCode;
    wdg.used[at] = 1;
  }
  mc.nmove = ipar[0];
  // The sign stays in nmove and the count takes the magnitude: -20 gives 20 positions.
  mc.num_move_pos = std::abs(ipar[0]);
  if (mc.num_move_pos <= kLdLqFewPositions) losses = 0;

  // 10. The current-waveform file.
  {
    std::string path, finder_text;
    int st = 0;
    find_poc_file(local_name, path, st, finder_text, kLdLqFinderLength);
    if (st == 1) path.clear();
    const int p = mp.num_pol_pair;
    // One electrical period in mechanical degrees: 4 pole pairs give 90. Fewer than 1 pole pair
    // gives 0, which step 13 refuses unless the next line supplies a period.
    mp.move_period = p >= 1 ? 360.0f / static_cast<float>(p) : 0.0f;
    if (move_action > 0) mp.move_period = par[3];
    const float period = mp.move_period;
    const float skew = mp.skew_angle;
    const std::int32_t nskew = mp.nskew;
    std::string text;
    model::PocFileData waveform;
    // A file that was not found counts as a failed read, so both cases end with the same message
    // below.
    const int rc = path.empty() ? 1 : calc::open_list_vc_file(0, 0, 0, path, text, waveform);
    // The driver's period, not the file's: the identification runs over one period of the
    // machine as the parameters give it.
    mp.move_period = period;
    mp.skew_angle = skew;
    mp.nskew = nskew;
    if (rc != 0) return fail(kLdLqNoPoc);
    s.model.templates->current_file = path;
    mc.num_windings = std::clamp(wdg.key_count, 0, calc::kMaxRunWindings);
  }

  // 11. The current preview.
  const float current = std::fabs(par[7]);
  calc::plot_wdg_currents(current);

  // 12. The paths; the windings and the kind of machine.
  mp.fc_radius = par[10] / 1000.0f;
  mc.fc_radius_old = mp.fc_radius;
  {
    int npaths = rotating ? 2 : 1;
    // A first radius given without a second one asks for a single path, even in a rotating
    // machine.
    if (mp.fc_radius > 0.0f && mp.fc_radius2 == 0.0f) npaths = 1;
    mc.path_mode = 0;
    mc.rotation_flag = 1;
    mc.range_phi = mp.move_period;
    int st = 0;
    std::string text(kLdLqMessageLength, ' ');
    input_fast_path(npaths, st, text);
    if (st >= 1) return fail(trimmed(text));
  }
  std::vector<std::int32_t> keys(kLdLqFoundWindings, 0);
  int found = 0, armature = 0, reluctance = 0, magnets = 0;
  {
    float exc_current = 0.0f, radius = mp.fc_radius;
    int st = 0;
    model::winding_geometry(keys, found, armature, exc_found, exc_current, reluctance, magnets,
                            exc_second, radius, st);
  }
  if (exc_found != 0 && exc_second != 0) exc_second = 0;
  model::airgap_radius_nodes(mp.fc_radius);
  {
    // The later test wins: a machine with both an excitation winding and reluctance is logged as a
    // reluctance motor. With none of the three kinds found, no line is written.
    std::string line = "PM-Motor calculation";
    if (exc_found != 0) line = "SM-Motor calculation";
    if (reluctance != 0) line = "Reluctance motor calculation";
    if (exc_found != 0 || magnets != 0 || reluctance != 0) fast_protocol_line(blank_pad(line, 80));
  }

  // 13. The excitation or the magnet temperature; the machine checked once more.
  if (exc_found != 0) {
    // The excitation winding carries the given current through the identification.
    mc.load_ex_cur = par[9];
    const model::MachineData& md = model::machine_data();
    if (md.num_exc_wdgs > 0)
      calc::set_wdg_current(md.exc_wdg_keys[static_cast<std::size_t>(md.num_exc_wdgs - 1)],
                            par[9], 0.0f);
    // Must happen before step 16, which uses group and entry to pick the cell for the labels and
    // the history.
    group = kLdLqExcGroup;
    entry = kLdLqExcEntry;
  } else {
    c.ctrl_word_block.set_real(kWordMagnTemp, par[9]);
  }
  mp.arm_length = par[1] == 0.0f ? 1.0f : par[1];
  mp.num_par_wdgs = std::max(mp.num_par_wdgs, 1.0f);
  mp.num_pol_pair = std::max(ldlq_nint(par[2]), 0);
  mp.npols_gen = par[3] < 1.0f ? 1 : std::max(ldlq_nint(par[3]), 1);
  // The negated comparison also refuses a period that is not a number, besides 0 and negative
  // ones. Step 19 divides by the period when the run is not rotating.
  if (!(mp.move_period > 0.0f)) {
    const char* text = rotating ? kLdLqPeriodDegree : kLdLqPeriodMm;
    write_mess(text);
    return fail(text);
  }
  if (mp.skew_angle > 0.0f)
    write_mess_at(24, 1, 0, mp.nskew == 0 ? " External Skewing " : " Internal Skewing ");

  // 14. The current of the run, parallel windings, magnet temperature, current steps.
  mc.fast_current = current;
  mc.torq_current = current;
  // Written back as well, so that the history of step 21 shows the number used.
  if (par[8] <= 1.0f) par[8] = 1.0f;
  mp.num_par_wdgs = par[8];
  if (c.ctrl_word_block.integer(6) > 0) {
    model::MagnetDefaults& mag = *s.model.magnet;
    // The factor is 1 at 20 degrees; 120 degrees with a coefficient of -0.1 gives 1 + 100 * -0.1 /
    // 100 = 0.9.
    mag.temp_factor = 1.0f + (par[9] - 20.0f) * mag.temcoefbr / 100.0f;
  }
  mc.nsteps = std::max(mc.nsteps, 1);
  rec.num_cur_steps = static_cast<float>(mc.nsteps);

  // 15. The beta range, written back.
  const LdLqBetaRange beta = ldlq_beta_range(par[13], par[14], par[12]);
  // The core reads the range from mc, the history from `par`, so both get the same values. A
  // request of 0 to 360 with 20 angles arrives as -180 to 180 with 16 angles, 24 degrees apart.
  par[13] = mc.last_beta = beta.hi;
  par[14] = mc.first_beta = beta.lo;
  mc.n_beta = beta.steps;
  par[12] = static_cast<float>(beta.steps);
  rec.nu_beta_steps = par[12];
  rec.beta_max = beta.hi;
  rec.beta_min = beta.lo;

  // 16. The macro in the template history.
  model::CadParamHistory::Slot& h = s.model.cad_history->slot(kLdLqHistorySlot);
  h.group = group;
  h.entry = entry;
  if (ldlq_macro_place(group, entry)) {
    const std::size_t cell = model::CadParamTable::cell(group, entry);
    for (std::size_t k = 0; k < kLdLqCountLines.size(); ++k)
      table.further_lines[k][cell] = FixedText<53>(kLdLqCountLines[k]);
    table.gvalue[0][cell] = gpar[0];
    h.name = table.macro_name[cell];
  }
  c.model_part_idx = kLdLqHistorySlot;
  h.text = FixedText<80>("   Ld-Lq-Up-Identification");

  // 17. Every winding of the run carries the identification current.
  for (int i = 0; i < std::clamp(wdg.key_count, 0, calc::kMaxRunWindings); ++i) {
    const auto at = static_cast<std::size_t>(i);
    const int key = wdg.keys[at];
    if (key <= 0) {
      // The loop goes on after a missing key, so the remaining windings still get their current,
      // but the run is refused once it ends.
      ierr = 1;
      continue;
    }
    calc::set_wdg_current(key, current, 0.0f);
    wdg.amplitude[at] = current;
  }
  if (ierr == 1) return fail(kLdLqMissingCurrent);

  // 18. The windings as the run's result columns; the excitation of the run. (The masks of
  // the multi-position run and of the field calculation are not part of this program.)
  rec.angl_i_up = 0.0f;
  {
    const int n = std::clamp(wdg.key_count, 0, calc::kMaxRunColumns);
    for (int i = 0; i < n; ++i) {
      const auto at = static_cast<std::size_t>(i);
      // The run's own kinds and keys go into the flux columns, so column i belongs to winding i.
      wdg.flux_kind[at] = wdg.kind[at];
      wdg.flux_key[at] = wdg.keys[at];
    }
    mc.pos_wdg_count = std::min(mc.pos_wdg_count + n, calc::kMaxRunColumns);
  }
  mc.first_cur = 0.0f;
  mc.last_cur = 1.0f;
  mc.current_source = 3;
  {
    int writing = 0, replaying = 0, log_unit = 0, count = 0;
    msk::msklog_state(0, writing, replaying, log_unit, count);
  }
  *s.calc.result_values = calc::CalcResultValues{};

  // 19. Move range and positions; the angular frequency.
  mc.range_phi = mp.move_period;
  // The sign survives the limit: -250 becomes -200, with 200 positions.
  mc.nmove = std::clamp(mc.nmove, -kLdLqMaxPositions, kLdLqMaxPositions);
  // Has to precede step 20, where the number of positions limits the skew sections.
  mc.num_move_pos = std::min(mc.num_move_pos, kLdLqMaxPositions);
  float omega = 0.0f;
  if (rotating) {
    c.coord_system = kCoordPolar;
    // Speed in 1/min to electrical rad/s: 3000 with 4 pole pairs gives 1256.6, and so a loss
    // frequency of 200 Hz.
    omega = mp.speed * kTwoPi * static_cast<float>(mp.num_pol_pair) / 60.0f;
    // At standstill omega takes a negative stand-by value instead of 0; with 4 pole pairs it is
    // -4, and the loss frequency, taken from the magnitude, is 0.64.
    if (omega == 0.0f) omega = -static_cast<float>(mp.num_pol_pair);
  } else {
    // Leaves two possible starts, 0 or one full period.
    if (mc.phi_start != 0.0f && mc.phi_start != mp.move_period) mc.phi_start = mp.move_period;
    omega = mp.speed * kTwoPi * 1000.0f / mp.move_period;
    if (omega == 0.0f) omega = -1.0f;
  }
  mp.omega = omega;
  mc.omega = omega;
  mc.loss_freq = std::fabs(omega) / kTwoPi;
  s.model.fe_loss->loss_frequency = mc.loss_freq;

  // 20. Skew sections.
  mp.nskew = ldlq_skew_sections(mp.nskew, mp.skew_angle, mc.num_move_pos);

  // 21. The call in the template history.
  {
    model::ParamLines lines;
    std::string title;
    int nlines = kLdLqTextLines;
    model::input_text(group, entry, lines, title, nlines);
    model::CountLines count_lines;
    model::int_param_text(group, entry, count_lines, par);
    h.name = FixedText<15>("ld_lq_fast");
    h.text_1 = FixedText<40>(title);
    for (std::size_t i = 0; i < h.values.size(); ++i) {
      // Copied only now, after the defaults, the beta range and the parallel windings were written
      // back, so the history holds what the run uses.
      h.values[i] = par[i];
      h.labels[i] = FixedText<40>(first_chars(lines[i], 40));
    }
    for (std::size_t i = 0; i < 3; ++i) {
      h.reals[i] = gpar[i];
      h.count_labels[i] = FixedText<40>(first_chars(count_lines[i], 40));
    }
  }
  mc.ident_word = 1;

  // 22. The identification.
  {
    calc::LdlqRun run;
    run.current = current;
    run.option = 1;
    run.beta0 = beta.offset;
    // The number found by the geometry evaluation, not the key_count of the run's winding table.
    run.winding_count = found;
    run.loss_flag = losses;
    run.name1 = blank_pad("", 40);
    run.name2 = blank_pad("", 40);
    run.name3 = blank_pad("", 53);
    // The core gets room for 80 characters even when the caller wants no message; `say` cuts the
    // text to the caller's length afterwards.
    run.message_len = static_cast<int>(msg_len > 0 ? msg_len : kLdLqMessageLength);
    run.message = blank_pad("", static_cast<std::size_t>(run.message_len));
    calc::LdlqServices services;
    services.save_model = [] { return store::save_wrkbuf(); };
    services.multi.save_undo = store::save_wrkbuf_tmp;
    services.multi.save_temp = store::save_wrkbuf_tmp_new;
    services.multi.protocol = fast_protocol_line;
    services.ident.save_temp = store::save_wrkbuf_tmp;
    services.ident.save_temp_new = store::save_wrkbuf_tmp_new;
    services.ident.save_model_file = [] { return store::save_wrkbuf(); };
    services.ident.protocol = fast_protocol_line;
    calc::model_magnets(services.magnet_count, services.remanence);
    identify(run, services);
    // An error other than 0 fails whatever the status is. Without one, status 119 and statuses of
    // 0 or below pass, while a status of 5 fails and becomes `ierr`.
    const bool core_failed = run.error != 0 || (run.status > 0 && run.status != kLdLqAccepted);
    if (core_failed) {
      ierr = run.error != 0 ? run.error : run.status;
      say(trimmed(run.message));
    } else {
      ierr = 0;
      // getval("ld"), getval("lq"): Ld and Lq (H) of the last point of the grid, as the
      // flux-linkage identification gives them.
      s.calc.result_values->ld = s.calc.ident_grid->ldlq_ld_last;
      s.calc.result_values->lq = s.calc.ident_grid->ldlq_lq_last;
    }
  }

  // 23. The end.
  fe.allow_demagn = 0.0f;
  // A failed core also arrives here, with `ierr` and the message already set, so this path needs
  // no call of `fail`.
  close_result();
  fast_protocol_line(blank_pad("End Ld-/Lq-psi_m-Idendification", 80));
  put_back();
}

}  // namespace quelm::qsl
