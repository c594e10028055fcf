#include "calc/ident/fastdrivers/fast_psid_psiq.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/run_report.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/induction_range.h"
#include "calc/eval/machine_data_block.h"
#include "calc/ident/dialog/ident_currents.h"
#include "calc/eval/result_file_header.h"
#include "calc/ident/dqgrid/calc_psid_psiq_grid.h"
#include "calc/losses/current_shape_file.h"
#include "calc/magstat/calc_timer.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/current_steps.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multi/phase_wdg_entries.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/multi_run.h"
#include "calc/pmchar/fem_syn_noload_draw.h"
#include "calc/pmsim/optimize_be.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "calc/pmsim/write_machine_excitation.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/db/db_elements.h"
#include "model/db/db_snapshots.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_reluct.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/tpl_param_rec.h"
#include "model/templates/template_state.h"
#include "model/windings/machine_data.h"
#include "model/windings/phase_windings.h"
#include "model/windings/poc_file.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "calc/fastrun/fast_frame_services.h"
#include "calc/fastrun/fast_ident_services.h"
#include "calc/fastrun/fast_run_frame.h"
#include "calc/fastrun/fast_run_state.h"
#include "calc/ident/fastdrivers/psid_psiq_grid.h"
#include "calc/ident/fastdrivers/psid_psiq_tables.h"

namespace quelm::calc {

namespace {

// Steps of one axis at most; one more value is the 0.001 A column of a grid without zero d.
constexpr int kPsidqAxisSteps = 15;
constexpr std::size_t kPsidqMessageLength = 80;
constexpr int kPsidqFinderLength = 60;
constexpr int kPsidqPhasePositions = 12;  // runs of at most this many positions rebuild them
constexpr int kPsidqGroup = 11, kPsidqGroupExcited = 16, kPsidqEntry = 7;
constexpr int kPsidqHistorySlot = 6;
constexpr int kPsidqRunCondition = 119;  // an engine condition that counts as success
constexpr int kPsidqNoIron = 11;
constexpr int kPsidqMaxSkewSteps = 800, kPsidqCutSkewSteps = 797;
constexpr int kPsidqExcitationColour = 2;

constexpr const char* kPsidqLinear = "Not implemented for linear motors";
constexpr const char* kPsidqPolesMismatch = " Mismatch in number of poles  ";
constexpr const char* kPsidqPolesSimMismatch = " Mismach in number of poles simulated  ";
constexpr const char* kPsidqNoPath = " Move path nt defined";
constexpr const char* kPsidqNoIronText = "Rotor has no iron";
constexpr const char* kPsidqNoloadFailed = " Error in PM-Syn-motor calc. ";
constexpr const char* kPsidqFewMoves = " Movesteps = 0, No-Load only ";
constexpr const char* kPsidqNoAmplitude = " Identification stopped: a winding carries no current ";
constexpr const char* kPsidqTooManyHalf =
    " Identification stopped: more than 400 positions over half a period ";
constexpr const char* kPsidqLoopFailed = " Error in psid-psiq-Identification ";

int psidq_nint(float v) { return static_cast<int>(std::lround(v)); }

// One axis of step 5: the ordered limits, the step made positive and corrected.
void psidq_order_axis(float& max_value, float& min_value, float& step) {
  if (min_value > max_value) std::swap(min_value, max_value);
  const float range = max_value - min_value;
  float delta = std::fabs(step);
  if (delta == 0.0f || delta >= range) delta = range;
  if (std::fabs(delta) > 0.0f && std::lround(range / delta) > kPsidqAxisSteps)
    delta = range / static_cast<float>(kPsidqAxisSteps);
  step = delta;
}


}  // namespace

void psidq_order_current_ranges(model::TplPar& par) {
  psidq_order_axis(par[8], par[9], par[12]);
  psidq_order_axis(par[10], par[11], par[13]);
  // The grid adds a column at Id = 0.001 A when no d value is 0: 16 values would make 17, so
  // the d step then leaves 15.
  const float range_d = par[8] - par[9];
  if (par[12] > 0.0f && std::lround(range_d / par[12]) + 1 >= kPsidqCols &&
      !psidq_d_axis_has_zero(par[9], par[8], par[12], par[11], par[10]))
    par[12] = range_d / static_cast<float>(kPsidqCols - 2);
}

PsidqMoves psidq_move_positions(int requested, float skew_angle, int skew_steps) {
  PsidqMoves m;
  m.positions = std::min(std::abs(requested), kPsidqMaxMoves);
  m.skew_steps = skew_steps;
  if (skew_angle > 0.0f) {
    m.skew_steps = std::min(skew_steps, 3 * m.positions);
    if (m.skew_steps > kPsidqMaxSkewSteps) m.skew_steps = kPsidqCutSkewSteps;
  }
  return m;
}

namespace {

// The identification of `fast_psid_psiq` on the run frame: its own steps in the order of the
// run.
class PsidqRun : FastRunState {
 public:
  PsidqRun(const FastRunServices& services, FastRunRecords records, const std::string& file)
      : run_(services, records), file_(file) {}

  void go() {
    if (!start() || !machine() || !rotation() || !waveform() || !path()) return;
    kind_of_machine();
    history();
    if (!movement()) return;
    if (!excitation() || !noload() || !noload_reference()) return;
    grid();
    if (!identify()) return;
    tables();
    ierr_ = mismatch_;
    if (mismatch_ == 0) run_.say("");
    common_end();
  }

 private:
  // 37. The end of every way out: the files closed, the skew of the vector (or of the call when
  // the vector's was not taken yet) on the machine.
  void common_end() {
    if (run_.result_unit() > 0) write_time_calc(run_.result_unit(), run_.timer());
    run_.end(false, [this] {
      if (skew_taken_) {
        mp.skew_angle = par_[4];
        mp.nskew = psidq_nint(par_[5]);
      } else {
        mp.skew_angle = skew_at_call_;
        mp.nskew = nskew_at_call_;
      }
      run_.protocol(blank_pad("End psid-psiq-Identification", 80));
    });
    grf::view().graphics_on = 1;
  }
  bool fail(int status, std::string_view text) {
    ierr_ = status != 0 ? status : 1;
    run_.say(text);
    common_end();
    return false;
  }
  // The reset of a failed no-load run.
  void reset() {
    mp.fc_radius = 0.0f;
    s.model.magnet->temp_factor = 1.0f;
    mc.reset_to_start = 1;
  }
  bool start();
  bool machine();
  bool rotation();
  bool waveform();
  bool path();
  void kind_of_machine();
  void history();
  bool movement();
  bool excitation();
  bool noload();
  bool noload_reference();
  void grid();
  bool identify();
  void tables();

  const float skew_at_call_ = mp.skew_angle;
  const int nskew_at_call_ = mp.nskew;
  FastRun run_;
  const std::string& file_;
  model::TplPar& par_ = run_.records().par;
  model::TplGpar& gpar_ = run_.records().gpar;
  model::TplIpar& ipar_ = run_.records().ipar;
  int& group_ = run_.records().group;
  int& entry_ = run_.records().entry;
  int& ierr_ = run_.records().status;
  const bool batch_ = run_.batch();
  bool skew_taken_ = false;
  int pole_pairs_ = 0;
  int poles_model_ = 0;
  float amplitude_ = 0.0f;
  FoundWindings found_;
  bool reluctance_ = false;
  int mismatch_ = 0;
  float excitation_current_ = 0.0f;
  int moves_ = 0;
  double omega_ = 0.0;
  int positions_ = 0;
  PsidqNoload noload_;
  PsidqGrid grid_;
  int loss_flag_ = 0;
};

// 1, 2. The fast state, the count label of the macro, the clock, the result file.
bool PsidqRun::start() {
  if (const int st = run_.services().save_work_fast(); st != 0)
    return fail(st, model::kFastSaveFailed);
  if (group_ >= 1 && group_ <= model::kCadGroups && entry_ >= 1 && entry_ <= model::kCadEntries)
    s.model.cad_history->slot(kPsidqHistorySlot).count_labels[0] =
        FixedText<40>("Number of move steps      m.nu_move_steps");
  run_.clock();
  {
    int writing = 0, replaying = 0, log_unit = 0, count = 0;
    msk::msklog_state(0, writing, replaying, log_unit, count);
  }
  grf::view().graphics_on = 1;
  if (run_.open_result(blank_pad(kPsidqResultTitle, 80)) != 0) return fail(1, kFastReadFailed);
  return true;
}

// 3 .. 6. The counts and data of the machine, the current ranges, the move positions, the
// boundary conditions.
bool PsidqRun::machine() {
  write_mess_at(23, 1, -80, "");
  mp.arm_length = par_[0];
  if (par_[1] == 0.0f) par_[1] = 1.0f;
  pole_pairs_ = psidq_nint(par_[1]);
  poles_model_ = psidq_nint(par_[2]);
  if (pole_pairs_ < 1 || poles_model_ < 1) {
    write_mess(trimmed(kPsidqPolesZero));
    return fail(1, kPsidqPolesZero);
  }
  mp.num_pol_pair = pole_pairs_;
  mp.npols_gen = poles_model_;
  mp.move_period = 360.0f / static_cast<float>(pole_pairs_);
  par_[3] = run_.set_speed(par_[3], rec.move_action == 0.0f);
  mp.skew_angle = par_[4];
  mp.nskew = psidq_nint(par_[5]);
  skew_taken_ = true;
  mp.fc_radius = par_[7] / 1000.0f;
  mp.fc_radius2 = 0.0f;
  psidq_order_current_ranges(par_);
  mc.num_move_pos = ipar_[0];
  sc.maxit = 1;
  int st = 0;
  std::string text1, text2;
  check_bcond_fast(st, text1, text2, run_.services());
  if (st > 0) {
    run_.say(trimmed(text2));
    if (!batch_) write_mess(trimmed(text2));
  }
  run_.set_iterations();
  return true;
}

// 7 .. 9. Rotating machines only; the run settings of the rotation; the windings.
bool PsidqRun::rotation() {
  if (c.coord_system != kCoordPolar) return fail(1, kPsidqLinear);
  mc.move_action = 0;
  sc.relax_fact = 0.2f;
  s.model.magnet->temp_factor = 1.0f;
  fe.allow_demagn = 0.0f;
  {
    int key = 0;
    model::check_ele_key(key);
  }
  if (model::get_numwb() < 1) {
    write_mess_at(23, 1, 0, blank_pad(kFastRunNoWindings, 60));
    return fail(1, kFastRunNoWindings);
  }
  mc.num_move_pos = ipar_[0];
  return true;
}

// 10, 11. The current waveform; the parameters again.
bool PsidqRun::waveform() {
  std::string path = run_.find_poc_file(
      trimmed(std::string_view(file_).substr(0, std::min<std::size_t>(file_.size(), 1023))),
      kPsidqFinderLength);
  for (float& p : wdg.phases) p = 0.0f;
  const float period = mp.move_period;
  std::string text;
  model::PocFileData table;
  const int rc = path.empty() ? 1 : open_list_vc_file(0, 0, 0, path, text, table);
  mp.move_period = period;
  if (rc != 0) return fail(1, poc_refusal(rc == 1 && !path.empty() ? text : std::string()));
  s.model.templates->current_file = path;
  if (mp.arm_length == 0.0f) mp.arm_length = 1.0f;
  if (par_[6] <= 1.0f) par_[6] = 1.0f;
  if (!(mp.move_period > 0.0f)) {
    write_mess(kFastRunPeriodDegree);
    return fail(1, kFastRunPeriodDegree);
  }
  return true;
}

// 12 .. 15. The path (a batch run has nobody to draw the circle: no radius, no run), the skew
// on the mask, the current amplitude of the preview and of the no-load block, the parallel
// windings and the magnet temperature.
bool PsidqRun::path() {
  run_.set_speed(par_[3], false);
  if (batch_ && !(mp.fc_radius > 0.0f)) {
    write_mess(trimmed(kPsidqRadiusZero));
    return fail(1, std::string(kPsidqRadiusZero) + " (m.fc_radius)");
  }
  {
    std::string text(kPsidqMessageLength, ' ');
    mc.range_phi = mc.phi_start = 0.0f;
    const int st = run_.input_path(1, text);
    if (st >= 1) return fail(st, trimmed(text));
    mc.rotation_flag = 1;
  }
  if (mp.skew_angle > 0.0f)
    write_mess_at(24, 1, 0, mp.nskew != 0 ? " Internal Skewing " : " External Skewing ");
  amplitude_ = par_[10] < 1e-6f ? 1.0f : par_[10];
  run_.set_winding_amplitudes(amplitude_);
  plot_wdg_currents();
  mp.num_par_wdgs = par_[6];
  if (c.ctrl_word_block.integer(6) > 0) {
    model::MagnetDefaults& mag = *s.model.magnet;
    mag.temp_factor =
        1.0f + (c.ctrl_word_block.real(kWordMagnTemp) - 20.0f) * mag.temcoefbr / 100.0f;
  }
  return true;
}

// 16, 17. The kind of machine; an excitation winding.
void PsidqRun::kind_of_machine() {
  found_ = run_.scan_windings();
  model::airgap_radius_nodes(mp.fc_radius);
  reluctance_ = found_.no_excitation != 0;
  // The pages of this identification, whatever a run before left: the current shape of its
  // windings, no magnet flux until its no-load run finds one, no no-load tables but those its
  // no-load run keeps, and the current of a rotor without a field source once its grid is laid
  // out.
  set_page_run(s.calc.results->pm, *s.calc.multi_pos, wdg.shape.code, 0.0f);
  if (reluctance_) run_.protocol(blank_pad("Reluctance motor calculation", 80));
  else if (found_.excitation != 0) run_.protocol(blank_pad("SM-Motor calculation", 80));
  else run_.protocol(blank_pad("", 80));
  if (mp.num_pol_pair != pole_pairs_) {
    mp.num_pol_pair = pole_pairs_;
    ierr_ = 1;
    run_.say(kPsidqPolesMismatch);
    write_mess(kPsidqPolesMismatch);
  }
  if (mp.npols_gen != poles_model_) {
    mp.npols_gen = poles_model_;
    ierr_ = 1;
    run_.say(kPsidqPolesSimMismatch);
    write_mess(kPsidqPolesSimMismatch);
  }
  mismatch_ = ierr_;
  group_ = kPsidqGroup;
  entry_ = kPsidqEntry;
  if (found_.excitation != 0) {
    excitation_current_ = par_[14];
    mc.load_ex_cur = par_[14];
    group_ = kPsidqGroupExcited;
  }
}

// 18. The template history; the windings found as the run's windings.
void PsidqRun::history() {
  model::ParamLines lines;
  std::string title;
  int nlines = 15;
  model::input_text(group_, entry_, lines, title, nlines);
  model::CountLines count_lines;
  model::int_param_text(group_, entry_, count_lines, par_);
  model::CadParamHistory::Slot& h = s.model.cad_history->slot(kPsidqHistorySlot);
  h.name = FixedText<15>("psdid-psiq-Identification");
  h.text = FixedText<80>("psdid-psiq-Identification");
  h.text_1 = FixedText<40>(title);
  for (std::size_t i = 0; i < 15; ++i) {
    h.values[i] = par_[i];
    h.labels[i] = FixedText<40>(first_chars(lines[i], 40));
  }
  for (std::size_t i = 0; i < 3; ++i) {
    h.reals[i] = gpar_[i];
    h.ints[i] = ipar_[i];
  }
  h.count_labels[0] = FixedText<40>("Number of move steps");
  h.count_labels[1] = FixedText<40>("Start angle");
  h.count_labels[2] = FixedText<40>("Move range  [Degr}");
  h.group = group_;
  h.entry = entry_;
  model::CadParamTable& t = *s.model.cad_params;
  const std::size_t at = model::CadParamTable::cell(group_, entry_);
  t.further_lines[0][at] = FixedText<53>("Number of move steps                  m.nu_move_steps");
  t.further_lines[1][at] = FixedText<53>("Start angle                           m.phi_start");
  t.further_lines[2][at] = FixedText<53>("Move range  [Degr}                    m.range_phi");
  c.model_part_idx = kPsidqHistorySlot;
  const int found = found_.count;
  const int in_tables = found_.in_tables;
  enter_found_windings(found_.keys, std::min(found, in_tables > 0 ? in_tables : found), 20);
  wdg.key_count = wdg.count_pos =
      std::clamp(std::min(found, in_tables > 0 ? in_tables : found), 0, kMaxRunWindings);
  run_.set_winding_amplitudes(amplitude_);
  for (int i = 0; i < wdg.key_count; ++i) wdg.currents[static_cast<std::size_t>(i)] = 0.0f;
  mc.num_windings = mc.pos_wdg_count = std::min(wdg.key_count, kMaxRunColumns);
}

// 19 .. 21. The calculation mask; the move path over one movement period from 0 with at most
// 200 positions; the windings against the path, few positions rebuilding the phase windings.
bool PsidqRun::movement() {
  if (!batch_) msk::open_mask("MFMULTI", 0);
  mc.range_phi = mp.move_period;
  mc.phi_start = 0.0f;
  mc.move_start = 0.0f;
  const PsidqMoves run_moves = psidq_move_positions(ipar_[0], mp.skew_angle, mp.nskew);
  moves_ = run_moves.positions;
  mc.nmove = moves_;
  mc.num_move_pos = moves_;
  ipar_[0] = moves_;
  const RunOmega w = run_omega(true, mp.speed, pole_pairs_, mp.move_period);
  omega_ = w.omega;
  s.model.fe_loss->loss_frequency = static_cast<float>(w.frequency);
  mc.omega = static_cast<float>(omega_);
  if (mp.skew_angle > 0.0f) {
    mp.nskew = run_moves.skew_steps;
    par_[5] = static_cast<float>(mp.nskew);
  }
  if (path_slot(kSlotForcePath1).count <= 2) return fail(1, kPsidqNoPath);
  const bool outside = run_.windings_against_path1().outside;
  // Sound behaviour: the identification engine needs the phase windings of the machine for
  // every run; a model whose windings were not made by the winding generator has none, and
  // a run over more positions would be refused. Such a model gets them here as well.
  if (moves_ <= kPsidqPhasePositions || model::windings().phase_tabs.num_phases < 1) {
    run_.services().save_work();
    // The coil sides of the windings' side of the path: outside it (the stator) a positive
    // radius, inside it a negative one.
    if (model::def_phase_wdgs(outside ? mp.fc_radius : -mp.fc_radius) == model::kPhaseDone)
      publish_phase_windings();
  }
  return true;
}

// 22 .. 24. The machine-data block, the result tables cleared; an excitation winding carries
// its current (sound behaviour: a batch run excites the machine too, only the drawing is left
// out, else its runs would have no field of the rotor); the excitation section; the currents
// of the no-load run; false when the fast snapshot round the current-angle search of a
// reluctance machine was not taken or not put back.
bool PsidqRun::excitation() {
  if (!batch_) msk::open_mask("MFFIELDD", 0);
  report_calculation();
  machine_data(run_.result_unit());
  mc.currents.fill(1.0f);
  const model::MachineData& md = model::machine_data();
  if (found_.excitation != 0 && md.num_exc_wdgs > 0) {
    const int key = md.exc_wdg_keys[static_cast<std::size_t>(md.num_exc_wdgs - 1)];
    set_wdg_current(key, excitation_current_, 0.0f);
    if (!batch_) model::draw_wdg_fill(key, kPsidqExcitationColour);
  }
  // What excites the rotor in this identification, for its result sections and files: an
  // excitation winding with its current, or else the current-carrying regions with the
  // ampere-turns the winding scan found.
  const int regions = found_.excitation == 0 && found_.regions != 0 ? 1 : 0;
  const float region_current = regions != 0 ? found_.excitation_current : 0.0f;
  model::set_rotor_excitation(found_.excitation, regions, region_current, excitation_current_);
  {
    int magnet_count = 0;
    float remanence = 0.0f;
    model_magnets(magnet_count, remanence);
    write_machine_excitation(run_.result_unit(), magnet_count, remanence,
                             found_.excitation != 0 ? 1 : 0, reluctance_ ? 1 : 0, regions,
                             region_current, excitation_current_);
  }
  par_[14] = 0.0f;
  if (reluctance_) {
    // The reluctivities are frozen between the fast snapshot and its restore.
    if (const int st = run_.services().save_work_fast(); st != 0)
      return fail(st, model::kFastSaveFailed);
    model::upd_ele_reluct_fast(0, 0.05f);
    run_.set_winding_amplitudes(amplitude_ / 2.0f);
    std::vector<float> ref(wdg.phases.begin(), wdg.phases.end());
    optimize_be(run_.result_unit(), -100.0f, 140.0f, 1, 1, 1, ref);
    std::string text;
    corect_poc_file(text);
    if (const int st = run_.services().restore_work_fast(); st != 0)
      return fail(st, model::kFastRestFailed);
  } else {
    run_.set_winding_amplitudes(0.0f);
  }
  set_current_steps();
  return true;
}

// 25 .. 27. The torque radius; the no-load run; the radius used, few positions a no-load run
// only.
bool PsidqRun::noload() {
  if (!(mp.fc_radius > 0.0f)) {
    write_mess(trimmed(kPsidqRadiusZero));
    reset();
    return fail(1, std::string(kPsidqRadiusZero) + " (m.fc_radius)");
  }
  run_.clock();
  mc.nsteps = 1;
  mc.n_beta = 1;
  sc.maxcop = fe.error_perm / 100.0f;
  if (sc.maxcop < 1e-6f) sc.maxcop = 0.0002f;
  if (!reluctance_) {
    MultiRunArgs args;
    args.page_run_set = true;  // marked at the start of the identification
    args.path1_title = blank_pad(" No-Load PM-Syn_motor", 40);
    args.path2_title = blank_pad(" No-Load PM-Syn_motor", 40);
    args.line_title = blank_pad(" No-Load PM-Syn_motor", 40);
    args.periodicity = 0;
    mc.current_source = 3;
    mc.reset_to_start = 1;
    mc.force_eval = 1;
    if (run_.services().field_multi) run_.services().field_multi(args);
    if (args.status == kPsidqNoIron) {
      ierr_ = kPsidqNoIron;
      run_.say(kPsidqNoIronText);
      par_[7] = 0.0f;
      common_end();
      return false;
    }
    if (args.status > 0 && args.status != kPsidqRunCondition) {
      write_mess(kPsidqNoloadFailed);
      if (!trimmed(args.message).empty()) write_mess(trimmed(args.message));
      par_[7] = 0.0f;
      reset();
      return fail(1, trimmed(args.message).empty() ? std::string_view(kPsidqNoloadFailed)
                                                   : trimmed(args.message));
    }
  }
  par_[7] = mp.fc_radius * 1000.0f;
  // The no-load page of this identification draws its no-load run (a reluctance rotor has
  // none).
  if (!reluctance_) keep_noload_results();
  model::CadParamHistory::Slot& h = s.model.cad_history->slot(kPsidqHistorySlot);
  for (std::size_t i = 0; i < 15; ++i) h.values[i] = par_[i];
  positions_ = std::min(std::abs(mc.num_move_pos), kMaxPositions);
  if (positions_ < 2) {
    write_mess(kPsidqFewMoves);
    return fail(1, kPsidqFewMoves);
  }
  return true;
}

// 28 .. 30. Iterations, the phase angles from the no-load flux, the waveform file closed; the
// no-load reference and its block.
bool PsidqRun::noload_reference() {
  sc.maxit = 1;
  if (c.nonlin_flag != 0 && psidq_nint(fe.num_nonl_it) > 0)
    sc.maxit = psidq_nint(fe.num_nonl_it);
  // A file whose phase angles are fixed keeps them for the run as in the file.
  if (!reluctance_ && !poc_phases_fixed()) {
    int done = 0;
    calc_wdg_phase_angles(done, 0);
  }
  {
    std::string text;
    corect_poc_file(text);
  }
  const PosResultTables& res = s.calc.multi_pos->results;
  std::vector<double> x(static_cast<std::size_t>(positions_)), y(x.size());
  for (int k = 1; k <= positions_; ++k) {
    const std::size_t at = PositionEvalTables::column_cell(1, k);
    x[static_cast<std::size_t>(k - 1)] = res.pos_value[static_cast<std::size_t>(k - 1)];
    y[static_cast<std::size_t>(k - 1)] =
        at < res.eval.latest_flux.size() ? res.eval.latest_flux[at] : 0.0;
  }
  noload_ = psidq_noload_reference(x, y, mp.move_period, omega_, mp.arm_length, reluctance_,
                                   wdg.phases[0]);
  if (!reluctance_) s.calc.results->pm.magnet_flux = static_cast<float>(noload_.psi_magn0);
  if (reluctance_) s.calc.ident_grid->angles[0] = 0.0f;
  write_psidq_noload_block(run_.result_unit(), amplitude_);
  write_induction_range(run_.result_unit(), mc.max_passes);
  model::redraw_pictures();
  return true;
}

// 31 .. 33. The loop's grid of d- and q-axis currents.
void PsidqRun::grid() {
  mc.phi_start = 0.0f;
  mc.range_phi = mp.move_period;
  run_.set_winding_amplitudes(1.0f);
  psidq_current_grid(par_[9], par_[8], par_[11], par_[10], par_[12], par_[13], reluctance_,
                     grid_);
  grid_.psi_magn[0] = static_cast<float>(noload_.psi_magn0);
  IdentGrid& ig = *s.calc.ident_grid;
  ig.psi_ranges = {par_[10], par_[11], par_[8], par_[9], par_[12], par_[13]};
  ig.currents[0] = grid_.max_abs_iq;
  // The current the next Psid-Psiq dialogue offers for its limits.
  set_ident_ref_current(grid_.max_abs_iq < 1e-6f ? 1.0f : grid_.max_abs_iq);
  for (int j = 0; j < grid_.n_d; ++j) {
    const auto cj = static_cast<std::size_t>(j);
    ig.angles[cj] = grid_.col_beta[cj];
    for (int i = 0; i < grid_.n_q; ++i) {
      const auto ri = static_cast<std::size_t>(i);
      ig.grid_amp[cj][ri] = grid_.amp[cj][ri];
      ig.grid_angle[cj][ri] = grid_.beta[cj][ri];
    }
  }
  ig.psi_noload = static_cast<float>(noload_.psi_magn0);
  ig.phase_noload = static_cast<float>(noload_.phi0);
  // A rotor without a field source: the largest current of the grid is the run's.
  if (reluctance_) s.calc.results->pm.wdg_current = static_cast<float>(grid_.scale);
  mc.num_id_steps = grid_.n_d;
  mc.id_cur_index = grid_.n_q;
}

// 34. The identification loop.
bool PsidqRun::identify() {
  mp.skew_angle = par_[4];
  mp.nskew = psidq_nint(par_[5]);
  sc.maxcop = fe.error_perm / 100.0f;
  if (sc.maxcop < 1e-6f) sc.maxcop = 0.0002f;
  const int steps_before = mc.nsteps;
  mc.nsteps = grid_.n_q;
  PsidPsiqGridArgs loop;
  loop.loss_flag = moves_ > 13 && s.model.fe_loss->loss_flag != 0 ? 1 : 0;
  loop.rotor_reluctance = reluctance_ ? 1 : 0;
  loop.speed = mp.speed;
  calc_psid_psiq_grid(loop);
  mc.nsteps = steps_before;
  loss_flag_ = loop.loss_flag;
  if (loop.status == kPsidqNoIron) {
    ierr_ = kPsidqNoIron;
    run_.say(kPsidqNoIronText);
    common_end();
    return false;
  }
  if (loop.status > 0 && loop.status != kPsidqRunCondition) {
    // The loop's own message names what stopped it (the winding without current, say).
    std::string_view text = trimmed(loop.message);
    if (text.empty()) {
      text = loop.status == kPsiGridNoAmplitude   ? kPsidqNoAmplitude
             : loop.status == kPsiGridTooManyHalf ? kPsidqTooManyHalf
                                                  : kPsidqLoopFailed;
    }
    return fail(1, text);
  }
  const IdentGrid& ig = *s.calc.ident_grid;
  for (int j = 0; j < grid_.n_d; ++j) {
    const auto cj = static_cast<std::size_t>(j);
    for (int i = 0; i < grid_.n_q; ++i) {
      const auto ri = static_cast<std::size_t>(i);
      grid_.id[cj][ri] = ig.grid_id[cj][ri];
      grid_.iq[cj][ri] = ig.grid_iq[cj][ri];
      grid_.psi_d[cj][ri] = ig.grid_psi_d[cj][ri];
      grid_.psi_q[cj][ri] = ig.grid_psi_q[cj][ri];
      grid_.torque[cj][ri] = ig.grid_torque[cj][ri];
    }
  }
  return true;
}

// 35, 36. Tiny currents to 0; the result tables.
void PsidqRun::tables() {
  run_.clock();
  psidq_zero_small_currents(grid_);
  PsidqTableInputs in;
  in.pole_pairs = pole_pairs_;
  in.windings = std::max(wdg.key_count, 1);
  in.length_mm = mp.arm_length;
  in.reluctance = reluctance_;
  in.fe_losses = loss_flag_ != 0;
  in.psi_magn0 = noload_.psi_magn0;
  in.speed = mp.speed;
  write_psidq_tables(run_.result_unit(), grid_, in, mc.max_passes);
  s.calc.ident_grid->identified = true;
}

}  // namespace

void fast_psid_psiq(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                    int& entry, int& ierr, const std::string& file, std::string& message,
                    int message_len, const FastRunServices& services) {
  ierr = 0;
  const int len = message_len > 0 ? message_len : static_cast<int>(kPsidqMessageLength);
  // The result pages draw this identification's tables as a PM machine's, not as those of a
  // commutator run before it.
  set_commutator_pages(state().calc.results->pm, false);
  PsidqRun run(services, FastRunRecords{par, gpar, ipar, group, entry, ierr, message, len}, file);
  run.go();
}

}  // namespace quelm::calc
