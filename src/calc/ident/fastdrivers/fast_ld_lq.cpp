/*
 * Runs a fast Ld/Lq identification from a parameter vector: the entries are checked and copied
 * into the shared program state, the waveform, paths and windings are set up, and an exchangeable
 * identification function is called. LdLqRun holds the steps, which pass data on through its
 * members and the program state, so their order matters. A step that fails reports its text and
 * stops the chain. On success the Ld and Lq of the last grid point become the result values. The
 * free functions normalise the beta range, limit the skew sections and clear old results.
 */
#include "calc/ident/fastdrivers/fast_ld_lq.h"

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
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "calc/pmsim/write_machine_excitation.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/db/db_elements.h"
#include "model/db/db_snapshots.h"
#include "model/db/db_subregions_windings.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/machine_data.h"
#include "model/windings/poc_file.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_library.h"
#include "calc/fastrun/fast_frame_services.h"
#include "calc/fastrun/fast_ident_services.h"
#include "calc/fastrun/fast_run_frame.h"
#include "calc/fastrun/fast_run_state.h"

namespace quelm::calc {

namespace fast_ld_lq_detail {

constexpr int kLdLqBetaSteps = 16;    // angles (and current steps) the identification grid holds
constexpr int kLdLqWideDivisor = 15;  // more angles than that share the width in 15 steps
constexpr float kLdLqZeroStep = 2.0f;
constexpr int kLdLqSkewPerPosition = 3;
// A count above 800 is set to this value, not to 800 itself.
constexpr int kLdLqMaxSkew = 800, kLdLqSkewCut = 797;
constexpr int kLdLqRunPositions = 200;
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
constexpr float kLdLqRelaxation = 0.2f;

constexpr const char* kLdLqMissingCurrent = " Missing current in POC ";
constexpr const char* kLdLqActionTitle = "Ld-Lq-Ident";
constexpr std::size_t kLdLqTitleLength = 60;
constexpr const char* kLdLqMoveStepsLabel = "Number of move steps      m.nu_move_step";
constexpr std::array<const char*, 3> kLdLqCountLines = {
    "Number of move steps                  m.nu_move_steps",
    "Start angle                           m.phi_start    ",
    "Move range  [Degr}                    m.range_phi    "};

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int ldlq_nint(float v) { return static_cast<int>(std::lround(v)); }

// Both indices count from 1. Callers test the place before they compute a table cell from it,
// since group and entry can come from outside.
bool ldlq_macro_place(int group, int entry) {
  return group >= 1 && group <= model::kCadGroups && entry >= 1 && entry <= model::kCadEntries;
}

}  // namespace fast_ld_lq_detail

// Brings the two limits into order, maps full and half circles ending at 360 onto ranges that
// start at -180, and derives a step in whole degrees. The step count is worked out again from the
// rounded step, so it can differ from the requested one.
LdLqBetaRange ldlq_beta_range(float hi, float lo, float requested_steps) {
  using namespace fast_ld_lq_detail;  // NOLINT(google-build-using-namespace)
  LdLqBetaRange r;
  if (lo > hi) std::swap(hi, lo);
  // The exact comparisons pick out limits entered as whole numbers. 0 .. 360 becomes -180 .. 180,
  // and 180 .. 360 becomes -180 .. 0; another range ending at 360 keeps its limits and only gets
  // its width.
  if (hi == 360.0f && lo == 0.0f) {
    hi = 180.0f;
    lo = -180.0f;
    r.width = 360.0f;
  } else if (hi == 360.0f && lo == 180.0f) {
    hi = 0.0f;
    lo = -180.0f;
    r.width = 180.0f;
  } else if (hi == 360.0f) {
    r.width = std::fabs(360.0f - lo);
  } else {
    r.width = std::fabs(hi - lo);
    // A range wholly on one side beyond 90 degrees gets an offset of half a turn: 90 .. 180 gives
    // 180, and -180 .. -90 gives -180. A range such as 0 .. 180 gets none.
    if (lo >= 90.0f && hi > 90.0f) r.offset = 180.0f;
    else if (lo < -90.0f && hi <= -90.0f) r.offset = -180.0f;
  }
  r.hi = hi;
  r.lo = lo;
  const int n = static_cast<int>(std::trunc(requested_steps));
  // A request of 1 or less keeps the full width as the step, which gives both limits as angles.
  float step = r.width;
  // For a width of 180, a request of 10 gives 180 / 9 = 20 and a request of 20 gives 180 / 15 =
  // 12, which is 16 angles.
  if (n > kLdLqBetaSteps) step = r.width / static_cast<float>(kLdLqWideDivisor);
  else if (n > 1) step = r.width / static_cast<float>(n - 1);
  step = std::round(step);
  // Rounding can bring a narrow step down to 0, and the division below needs a non-zero one. A
  // width of 0 then ends with step 2 and a single angle.
  if (step == 0.0f) step = kLdLqZeroStep;
  r.step = step;
  r.steps = static_cast<int>(std::lround(r.width / step)) + 1;
  return r;
}

void clear_ldlq_results() {
  ProgramState& s = state();
  IdentGrid& grid = *s.calc.ident_grid;
  // The psi ranges outlive this reset; kind_of_run() later resets the whole grid, the ranges
  // included.
  const std::array<float, 6> ranges = grid.psi_ranges;
  grid = IdentGrid{};
  grid.psi_ranges = ranges;
  s.calc.result_values->ld = 0.0f;
  s.calc.result_values->lq = 0.0f;
}

int ldlq_skew_sections(int sections, float skew_angle, int positions) {
  using namespace fast_ld_lq_detail;  // NOLINT(google-build-using-namespace)
  // Skewed runs get at most three sections per position: 40 sections at 8 positions become 24.
  // Without a skew angle only the overall limit applies.
  if (skew_angle > 0.0f) sections = std::min(sections, kLdLqSkewPerPosition * positions);
  if (sections > kLdLqMaxSkew) sections = kLdLqSkewCut;
  return sections;
}

// The entry with the standard identification; fast_ld_lq_with() takes another one in its place and
// shares all the other steps.
void fast_ld_lq(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                int& entry, int& ierr, const std::string& file, std::string& message,
                int message_len, const FastRunServices& services) {
  fast_ld_lq_with(par, gpar, ipar, group, entry, ierr, file, message, message_len, services,
                  [](calc::LdlqRun& run, const calc::LdlqServices& ident) {
                    calc::calc_ldlq(run, ident);
                  });
}

namespace fast_ld_lq_detail {

// The identification of `fast_ld_lq_with` on the run frame: its own steps in the order of the
// run.
class LdLqRun : FastRunState {
 public:
  // The file name and the identification are held by reference, so both must outlive the run.
  LdLqRun(const FastRunServices& services, FastRunRecords records, const std::string& file,
          const LdLqIdentification& identify)
      : run_(services, records), file_(file), identify_(identify) {
    // The model stays as the identification leaves it.
    run_.keep_model();
  }

  // The || chain stops at the first step that returns false, and then neither the identification
  // nor the end of the run is reached. Later steps rely on earlier ones: excitation() needs the
  // windings that paths() found, and identify() needs the beta range from currents(). movement()
  // and identify() cannot break the chain; a failed identification shows in the status alone.
  void go() {
    if (!start() || !machine() || !kind_of_run() || !waveform() || !paths() || !excitation() ||
        !currents())
      return;
    movement();
    identify();
    // The end.
    s.calc.fe_contr->allow_demagn = 0.0f;
    run_.end(false, [this] {
      run_.protocol(blank_pad("End Ld-/Lq-psi_m-Idendification", 80));
    });
  }

 private:
  bool fail(std::string_view text) { return fail(1, text); }
  // Returning false lets a step report and stop in one statement. The overload without a status
  // uses 1.
  bool fail(int status, std::string_view text) {
    run_.fail(status, text, false);
    return false;
  }
  bool start();
  bool machine();
  bool kind_of_run();
  bool waveform();
  bool paths();
  bool excitation();
  bool currents();
  void movement();
  void history();
  void identify();

  model::CadParamTable& table_ = *s.model.cad_params;
  // Must stay declared before the references below, which are bound to its records: members are
  // initialised in the order of their declaration.
  FastRun run_;
  const std::string& file_;
  const LdLqIdentification& identify_;
  model::TplPar& par_ = run_.records().par;
  model::TplGpar& gpar_ = run_.records().gpar;
  model::TplIpar& ipar_ = run_.records().ipar;
  int& group_ = run_.records().group;
  int& entry_ = run_.records().entry;
  int& ierr_ = run_.records().status;
  const bool batch_ = run_.batch();
  std::string local_name_;
  int move_action_ = 0;
  bool rotating_ = false;
  int losses_ = 0;
  int exc_found_ = 0;
  int found_ = 0;
  float current_ = 0.0f;
  LdLqBetaRange beta_;
};

// 1 .. 3. The count label of the macro, the excitation cleared, the result file, the fast
// state, the macro of the run and the switches of the multi-position run.
bool LdLqRun::start() {
  // Nothing of an earlier identification stays for a run that ends before its own.
  clear_ldlq_results();
  // This uses the group and entry of the caller, before they are replaced further down. A place
  // outside the table gets no label.
  if (ldlq_macro_place(group_, entry_))
    table_.further_lines[0][model::CadParamTable::cell(group_, entry_)] =
        FixedText<53>(kLdLqMoveStepsLabel);
  mc.load_ex_cur = 0.0f;
  fe.name_bch_log = 1.0f;
  {
    int writing = 0, replaying = 0, log_unit = 0, count = 0;
    msk::msklog_state(0, writing, replaying, log_unit, count);
  }
  if (run_.open_result(blank_pad(kLdLqResultTitle, 80)) != 0) return fail(kFastReadFailed);
  if (const int st = run_.services().save_work_fast(); st != 0)
    return fail(st, model::kFastSaveFailed);
  // The run goes on under its own macro. excitation() changes the pair again when the model has an
  // excitation winding, so steps after it must read the members and not these constants.
  group_ = kLdLqGroup;
  entry_ = kLdLqEntry;
  write_mess_at(23, 1, -80, "");
  local_name_ = std::string(trimmed(std::string_view(file_).substr(0, kLdLqNameLength)));
  ierr_ = 0;
  c.ctrl_word_block.set_integer(kWordMoveOuterRegion, 0);
  c.ctrl_word_block.set_integer(kWordMoveFlag, 1);
  mc.eval_force = 0;
  polyline.control = 1;
  // A batch run adds to the polylines it already has.
  if (!batch_) polyline.count = 0;
  return true;
}

// 4 .. 7. The machine from the parameter vector, the current, the radius, the grid counts, the
// iron losses, the boundary conditions and the movement against the coordinate system.
bool LdLqRun::machine() {
  rec.move_action = par_[0];
  // This rounded code is still unlimited; it is brought into its final range at the end of the
  // step.
  move_action_ = ldlq_nint(par_[0]);
  c.nonlin_flag = 0;
  mp.arm_length = par_[1];
  // Written back into the vector, so that later steps reading the same entry see 1 as well.
  if (par_[2] == 0.0f) par_[2] = 1.0f;
  mp.num_pol_pair = ldlq_nint(par_[2]);
  mp.npols_gen = ldlq_nint(par_[3]);
  par_[4] = run_.set_speed(par_[4], move_action_ == 0);
  mp.skew_angle = par_[5];
  mp.nskew = ldlq_nint(par_[6]);
  rec.current = par_[7];
  mp.num_par_wdgs = par_[8];
  // The magnitude is tested, so a negative current passes here; waveform() then drops its sign.
  if (std::fabs(par_[7]) < kLdLqLeastCurrent) {
    if (!batch_) write_mess(kLdLqZeroCurrent);
    return fail(kLdLqZeroCurrent);
  }
  mp.fc_radius = par_[10] / 1000.0f;
  // The step count is held within 1 .. 16. The angle count is only capped from above, as
  // currents() replaces it and both limits with the normalised range.
  mc.nsteps = std::clamp(ldlq_nint(par_[11]), 1, kLdLqBetaSteps);
  mc.n_beta = std::min(ldlq_nint(par_[12]), kLdLqBetaSteps);
  mc.last_beta = par_[13];
  mc.first_beta = par_[14];
  losses_ = s.model.fe_loss->loss_flag != 0 ? 1 : 0;
  sc.maxit = 1;
  {
    int st = 0;
    std::string text1, text2;
    check_bcond_fast(st, text1, text2, run_.services());
    run_.set_iterations();
    run_.say(trimmed(text2));
    // A positive status is shown here but does not end the run.
    if (st > 0 && !batch_) write_mess(trimmed(text2));
  }
  if (c.coord_system != kCoordPolar) return fail(kLdLqLinearRefused);
  // Codes up to 1 become 0, the rotating case, and codes above 3 become 3, so only 0, 2 and 3
  // remain.
  if (move_action_ <= 1) move_action_ = 0;
  move_action_ = std::min(move_action_, 3);
  rotating_ = move_action_ == 0;
  mc.move_action = move_action_;
  mc.linear_flag = 0;
  return true;
}

// 8, 9. The identification state, the windings of the model and the tables of the run.
bool LdLqRun::kind_of_run() {
  run_.protocol(blank_pad("Ld-/Lq-psi_m-fast", 80));
  s.calc.nonlin->norm = 1.0f;
  sc.relax_fact = kLdLqRelaxation;
  s.model.magnet->temp_factor = 1.0f;
  fe.allow_demagn = 0.0f;
  // currents() adds its columns to `pos_wdg_count`, so the count has to start from 0 here.
  mc.num_windings = mc.pos_wdg_count = 0;
  model::check_ele_key(sc.watch_element);
  if (model::get_numwb() < 1) {
    write_mess_at(23, 1, 0, kFastRunNoWindings);
    return fail(kFastRunNoWindings);
  }
  // The clamp keeps the index inside the phase table whatever the key count holds.
  for (int i = 0; i < std::clamp(wdg.key_count, 0, kMaxRunWindings); ++i)
    wdg.phases[static_cast<std::size_t>(i)] = 0.0f;
  *s.calc.ident_grid = IdentGrid{};
  *s.calc.result_values = CalcResultValues{};
  s.calc.multi_pos->results = PosResultTables{};
  mc.currents.fill(1.0f);
  for (int i = 0; i < kMaxRunColumns; ++i) {
    const auto at = static_cast<std::size_t>(i);
    wdg.flux_kind2[at] = kLdLqEvalCode;
    wdg.used[at] = 1;
  }
  // The sign stays in `nmove` for the direction while the position count takes the magnitude: -6
  // gives 6 positions, few enough to switch the losses off below.
  mc.nmove = ipar_[0];
  mc.num_move_pos = std::abs(ipar_[0]);
  if (mc.num_move_pos <= kLdLqFewPositions) losses_ = 0;
  // The graphic menu names the run while it goes on.
  s.model.windings->action_title = blank_pad(kLdLqActionTitle, kLdLqTitleLength);
  return true;
}

// 10, 11. The current-waveform file over the driver's period, the current preview.
bool LdLqRun::waveform() {
  std::string path = run_.find_poc_file(local_name_, kLdLqFinderLength);
  const int p = mp.num_pol_pair;
  // Two pole pairs give 180 degrees. Without a pole pair the period is 0, and excitation() refuses
  // the run unless a linear movement takes its period from the vector.
  mp.move_period = p >= 1 ? 360.0f / static_cast<float>(p) : 0.0f;
  if (move_action_ > 0) mp.move_period = par_[3];
  // The driver's period, not the file's: the identification runs over one period of the
  // machine as the parameters give it.
  model::PocFileData waveform;
  std::string reason;
  const int rc = run_.read_waveform_keeping_period(path, waveform, reason);
  if (rc != 0) return fail(poc_refusal(reason));
  s.model.templates->current_file = path;
  mc.num_windings = std::clamp(wdg.key_count, 0, kMaxRunWindings);
  // One magnitude serves the waveform preview, the winding currents and the identification.
  current_ = std::fabs(par_[7]);
  run_.set_winding_amplitudes(current_);
  plot_wdg_currents();
  return true;
}

// 12. The paths; the windings and the kind of machine.
bool LdLqRun::paths() {
  mp.fc_radius = par_[10] / 1000.0f;
  mc.fc_radius_old = mp.fc_radius;
  {
    int npaths = rotating_ ? 2 : 1;
    // With a first radius but no second one there is only one path to set up.
    if (mp.fc_radius > 0.0f && mp.fc_radius2 == 0.0f) npaths = 1;
    mc.path_mode = 0;
    mc.rotation_flag = 1;
    mc.range_phi = mp.move_period;
    std::string text(kLdLqMessageLength, ' ');
    const int st = run_.input_path(npaths, text);
    if (st >= 1) return fail(trimmed(text));
  }
  const FoundWindings w = run_.scan_windings();
  found_ = w.count;
  exc_found_ = w.excitation;
  model::airgap_radius_nodes(mp.fc_radius);
  // The later test wins, so a non-zero `no_excitation` replaces the excitation text. When all
  // three findings are zero, nothing is logged.
  std::string line = "PM-Motor calculation";
  if (exc_found_ != 0) line = "SM-Motor calculation";
  if (w.no_excitation != 0) line = "Reluctance motor calculation";
  if (exc_found_ != 0 || w.magnets != 0 || w.no_excitation != 0)
    run_.protocol(blank_pad(line, 80));
  return true;
}

// 13. The excitation or the magnet temperature; the machine checked once more.
bool LdLqRun::excitation() {
  if (exc_found_ != 0) {
    // The excitation winding carries the given current through the identification.
    mc.load_ex_cur = par_[9];
    const model::MachineData& md = model::machine_data();
    // The last listed excitation winding gets the current; the test keeps the index from becoming
    // -1 on an empty list.
    if (md.num_exc_wdgs > 0)
      set_wdg_current(md.exc_wdg_keys[static_cast<std::size_t>(md.num_exc_wdgs - 1)], par_[9],
                      0.0f);
    // currents() and history() file the run under this macro from here on.
    group_ = kLdLqExcGroup;
    entry_ = kLdLqExcEntry;
  } else {
    // The same parameter entry has two meanings: a current when an excitation winding was found,
    // otherwise the magnet temperature.
    c.ctrl_word_block.set_real(kWordMagnTemp, par_[9]);
  }
  // A zero length counts as 1 in the run state, while the parameter entry itself stays 0.
  mp.arm_length = par_[1] == 0.0f ? 1.0f : par_[1];
  mp.num_par_wdgs = std::max(mp.num_par_wdgs, 1.0f);
  mp.num_pol_pair = std::max(ldlq_nint(par_[2]), 0);
  mp.npols_gen = par_[3] < 1.0f ? 1 : std::max(ldlq_nint(par_[3]), 1);
  // The negated comparison refuses a period that is not a number as well as zero and negative
  // ones.
  if (!(mp.move_period > 0.0f)) {
    const char* text = rotating_ ? kFastRunPeriodDegree : kFastRunPeriodMm;
    write_mess(text);
    return fail(text);
  }
  if (mp.skew_angle > 0.0f)
    write_mess_at(24, 1, 0, mp.nskew == 0 ? " External Skewing " : " Internal Skewing ");
  return true;
}

// 14 .. 18. The current of the run, the beta range written back, the macro in the template
// history, every winding of the run carrying the identification current as a result column.
bool LdLqRun::currents() {
  mc.fast_current = current_;
  mc.torq_current = current_;
  // The lower limit is written back, so the vector and the machine data hold the same number of
  // parallel windings.
  if (par_[8] <= 1.0f) par_[8] = 1.0f;
  mp.num_par_wdgs = par_[8];
  if (c.ctrl_word_block.integer(6) > 0) {
    model::MagnetDefaults& mag = *s.model.magnet;
    // The factor is 1 at 20 degrees. With 120 degrees and a coefficient of -0.1 it is 1 + 100 *
    // -0.1 / 100 = 0.9.
    mag.temp_factor = 1.0f + (par_[9] - 20.0f) * mag.temcoefbr / 100.0f;
  }
  mc.nsteps = std::max(mc.nsteps, 1);
  rec.num_cur_steps = static_cast<float>(mc.nsteps);
  // The upper limit is passed first. The result goes back into the parameters, the run control and
  // the record, so they agree on limits and count; the offset stays in `beta_` for identify().
  beta_ = ldlq_beta_range(par_[13], par_[14], par_[12]);
  par_[13] = mc.last_beta = beta_.hi;
  par_[14] = mc.first_beta = beta_.lo;
  mc.n_beta = beta_.steps;
  par_[12] = static_cast<float>(beta_.steps);
  rec.nu_beta_steps = par_[12];
  rec.beta_max = beta_.hi;
  rec.beta_min = beta_.lo;
  model::CadParamHistory::Slot& h = s.model.cad_history->slot(kLdLqHistorySlot);
  h.group = group_;
  h.entry = entry_;
  // The labels and the name are only taken for a place inside the table, since the cell indexes
  // its arrays directly.
  if (ldlq_macro_place(group_, entry_)) {
    const std::size_t cell = model::CadParamTable::cell(group_, entry_);
    for (std::size_t k = 0; k < kLdLqCountLines.size(); ++k)
      table_.further_lines[k][cell] = FixedText<53>(kLdLqCountLines[k]);
    table_.gvalue[0][cell] = gpar_[0];
    h.name = table_.macro_name[cell];
  }
  c.model_part_idx = kLdLqHistorySlot;
  h.text = FixedText<80>("   Ld-Lq-Up-Identification");
  run_.set_winding_amplitudes(current_);
  for (int i = 0; i < std::clamp(wdg.key_count, 0, kMaxRunWindings); ++i) {
    const int key = wdg.keys[static_cast<std::size_t>(i)];
    if (key <= 0) {
      // The loop goes on after a winding without a valid key, so the others still get their
      // current; the run is refused once the loop is done. This relies on start() having cleared
      // the status.
      ierr_ = 1;
      continue;
    }
    set_wdg_current(key, current_, 0.0f);
  }
  if (ierr_ == 1) return fail(kLdLqMissingCurrent);
  // The windings as the run's result columns; the excitation of the run. (The masks of the
  // multi-position run and of the field calculation are not part of this program.)
  rec.angl_i_up = 0.0f;
  // The result columns have a limit of their own, apart from the limit on windings used above.
  const int n = std::clamp(wdg.key_count, 0, kMaxRunColumns);
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    wdg.flux_kind[at] = wdg.kind[at];
    wdg.flux_key[at] = wdg.keys[at];
  }
  mc.pos_wdg_count = std::min(mc.pos_wdg_count + n, kMaxRunColumns);
  mc.first_cur = 0.0f;
  mc.last_cur = 1.0f;
  mc.current_source = 3;
  {
    int writing = 0, replaying = 0, log_unit = 0, count = 0;
    msk::msklog_state(0, writing, replaying, log_unit, count);
  }
  *s.calc.result_values = CalcResultValues{};
  return true;
}

// 19 .. 21. Move range and positions, the angular frequency, the skew sections, the call in
// the template history.
void LdLqRun::movement() {
  mc.range_phi = mp.move_period;
  // Both directions are limited to 200 moves, and the position count gets the same limit, so
  // magnitude and count stay equal: -250 becomes -200 with 200 positions.
  mc.nmove = std::clamp(mc.nmove, -kLdLqRunPositions, kLdLqRunPositions);
  mc.num_move_pos = std::min(mc.num_move_pos, kLdLqRunPositions);
  if (rotating_) {
    // In a linear movement the start can only be 0 or one full period; another value is set to the
    // period.
    c.coord_system = kCoordPolar;
  } else if (mc.phi_start != 0.0f && mc.phi_start != mp.move_period) {
    mc.phi_start = mp.move_period;
  }
  const RunOmega w = run_omega(rotating_, mp.speed, mp.num_pol_pair, mp.move_period);
  mp.omega = static_cast<float>(w.omega);
  mc.omega = mp.omega;
  // The run control and the loss data receive the same frequency and must be changed together.
  mc.loss_freq = static_cast<float>(w.frequency);
  s.model.fe_loss->loss_frequency = mc.loss_freq;
  // Must follow the limit on the positions, because the section limit is taken from their count:
  // 200 positions allow at most 600 sections in a skewed run.
  mp.nskew = ldlq_skew_sections(mp.nskew, mp.skew_angle, mc.num_move_pos);
  history();
  mc.ident_word = 1;
}

// Completes the history slot that currents() began with group, entry and text. The parameter
// values are copied here, so the slot shows them as corrected by the earlier steps.
void LdLqRun::history() {
  model::CadParamHistory::Slot& h = s.model.cad_history->slot(kLdLqHistorySlot);
  model::ParamLines lines;
  std::string title;
  int nlines = kLdLqTextLines;
  model::input_text(group_, entry_, lines, title, nlines);
  model::CountLines count_lines;
  model::int_param_text(group_, entry_, count_lines, par_);
  h.name = FixedText<15>("ld_lq_fast");
  h.text_1 = FixedText<40>(title);
  // The number of values in the slot sets the loop, and each label is cut to the 40 characters it
  // can hold.
  for (std::size_t i = 0; i < h.values.size(); ++i) {
    h.values[i] = par_[i];
    h.labels[i] = FixedText<40>(first_chars(lines[i], 40));
  }
  for (std::size_t i = 0; i < 3; ++i) {
    h.reals[i] = gpar_[i];
    h.count_labels[i] = FixedText<40>(first_chars(count_lines[i], 40));
  }
}

// 22. The identification.
void LdLqRun::identify() {
  const FastRunServices& services = run_.services();
  const int msg_len = run_.records().message_len;
  LdlqRun run;
  run.current = current_;
  run.option = 1;
  // Only the half-turn offset is handed over here; the limits and the angle count are already in
  // the run control.
  run.beta0 = beta_.offset;
  run.winding_count = found_;
  run.loss_flag = losses_;
  run.name1 = blank_pad("", 40);
  run.name2 = blank_pad("", 40);
  run.name3 = blank_pad("", 53);
  // Without a usable length from the caller the text gets 80 characters, and the blank message is
  // made to match.
  run.message_len = msg_len > 0 ? msg_len : static_cast<int>(kLdLqMessageLength);
  run.message = blank_pad("", static_cast<std::size_t>(run.message_len));
  LdlqServices ident;
  ident.save_model = fast_status_call(services.save_work);
  ident.multi = fast_multi_services(services);
  ident.ident.save_temp = services.save_undo;
  ident.ident.save_temp_new = services.save_temp;
  ident.ident.save_model_file = fast_status_call(services.save_work);
  ident.ident.protocol = services.protocol;
  // The magnet count and remanence must be filled in before the identification receives the
  // services.
  model_magnets(ident.magnet_count, ident.remanence);
  identify_(run, ident);
  // An error code other than 0 is a failure. A status fails only when positive and not 119, so
  // status 119 without an error is a success, while status 5 is passed on to the caller.
  const bool core_failed = run.error != 0 || (run.status > 0 && run.status != kLdLqAccepted);
  if (core_failed) {
    ierr_ = run.error != 0 ? run.error : run.status;
    run_.say(trimmed(run.message));
  } else {
    ierr_ = 0;
    // getval("ld"), getval("lq"): Ld and Lq (H) of the last point of the grid, as the
    // flux-linkage identification gives them.
    s.calc.result_values->ld = s.calc.ident_grid->ldlq_ld_last;
    s.calc.result_values->lq = s.calc.ident_grid->ldlq_lq_last;
  }
}

}  // namespace fast_ld_lq_detail

void fast_ld_lq_with(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                     int& entry, int& ierr, const std::string& file, std::string& message,
                     int message_len, const FastRunServices& services,
                     const LdLqIdentification& identify) {
  // A negative length becomes 0, which identify() in turn replaces with its default.
  const int len = message_len > 0 ? message_len : 0;
  fast_ld_lq_detail::LdLqRun run(services,
                                 FastRunRecords{par, gpar, ipar, group, entry, ierr, message, len},
                                 file, identify);
  run.go();
}

}  // namespace quelm::calc
