/*
 * Carries one fast run from its start to its end, working on the global state() and control()
 * records and not on a model of its own. The constructor copies the model, the phase-winding
 * tables and two switches; `end` closes the files and puts these back, and `fail` marks the run
 * failed before it goes the same way. Side-file units gather in `side_units_` and the result unit
 * sits in the shared file units until `end` closes them. Calls to the layers above go through
 * callbacks, and an empty callback is skipped.
 */
#include "calc/fastrun/fast_run_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/machine_param_block.h"
#include "calc/eval/result_file_header.h"
#include "calc/eval/run_side_files.h"
#include "calc/fastrun/fast_frame_services.h"
#include "calc/fastrun/fast_run_paths.h"
#include "calc/losses/current_shape_file.h"
#include "calc/losses/move_loss_report.h"
#include "calc/magstat/calc_timer.h"
#include "calc/magstat/curve_loading.h"
#include "calc/multi/force_path_tab.h"
#include "calc/multi/phase_wdg_entries.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/multi_run.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/db/model_db.h"
#include "model/draw/se_drawing.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/templates/cad_param_table.h"
#include "model/windings/machine_data.h"
#include "model/windings/poc_file.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

namespace {

constexpr int kFoundWindingKeys = 200;  // windings met by the winding scan
constexpr std::array<const char*, 3> kRunCountLines = {
    "Number of move steps                  m.nu_move_steps",
    "Start angle                           m.phi_start",
    "Move range  [Degr}                    m.range_phi"};
constexpr std::size_t kCountLineLength = 53;

}  // namespace

// `services_` and the fields of `records_` are references, so the caller's objects must outlive
// the run. The copies are taken here, so a driver must construct this object before it changes the
// model.
FastRun::FastRun(const FastRunServices& services, FastRunRecords records)
    : services_(services),
      records_(records),
      at_call_(model::db().clone()),
      windings_at_call_(
          std::make_unique<model::PhaseWindingTables>(model::PhaseWindingTables::take())),
      name_bch_log_(state().calc.fe_contr->name_bch_log),
      graphics_on_(grf::view().graphics_on) {
  say("");
}

std::string poc_refusal(std::string_view reason) {
  const std::string_view text = trimmed(reason);
  return text.empty() ? std::string(kFastRunNoPocFile) : std::string(text);
}

// Only the two switches come back here. The model, the loss switch and the files are dealt with in
// `end` alone, so a driver that touched them has to go through `end` or `fail`.
FastRun::~FastRun() {
  if (!ended_) restore_switches();
}

void FastRun::restore_switches() const {
  state().calc.fe_contr->name_bch_log = name_bch_log_;
  grf::view().graphics_on = graphics_on_;
}

bool FastRun::batch() const { return control().batch_mode != 0; }

// `reason` counts only for kRunRefused; any other status gives `failed` and drops the reason.
std::string fast_run_refusal(int status, const std::string& reason, const char* failed) {
  if (status != kRunRefused) return failed;
  std::string text(trimmed(reason));
  for (char& ch : text)
    if (ch == '\n') ch = ' ';
  return text.empty() ? std::string(kFastRunPathWrong) : text;
}

// The message keeps a fixed width: with length 80, a text of 20 characters gets 60 blanks and one
// of 100 loses its last 20. Length 0 leaves the record's string untouched.
void FastRun::say(std::string_view text) {
  if (records_.message_len <= 0) return;
  const auto n = static_cast<std::size_t>(records_.message_len);
  records_.message = blank_pad(first_chars(text, n), n);
}

void FastRun::protocol(std::string_view text) const {
  if (services_.protocol) services_.protocol(text);
}

int FastRun::open_result(std::string_view title) {
  io::FileUnits& units = *state().io.file_units;
  // Cleared first, so that after a failed open the unit reads 0 and write_loss_sections writes
  // nothing.
  units.result_unit = 0;
  int unit = -1, st = 0;
  std::string comment;
  open_file_data_di(unit, st, comment, 0, "BCH", title);
  // An open that reports success but gives no unit of 1 or more counts as failed with status 1.
  if (st == 0 && unit < 1) st = 1;
  if (st == 0) units.result_unit = unit;
  return st;
}

int FastRun::result_unit() const { return state().io.file_units->result_unit; }

FastSideFiles FastRun::side_files(int entry_flag, int spare_units) {
  return FastSideFiles{side_units_, entry_flag, spare_units};
}

// The two tables are indexed differently: k = 3 fills path1_units[3] but path2_units[2]. The max
// keeps k = 0 from giving a negative index.
void FastRun::open_gap_files(FastSideFiles& side, MultiRunArgs& args, int k) const {
  const auto at = static_cast<std::size_t>(k);
  args.path1_units[at] = side.open(force_density_kind("PLT", k, 0), kForceDensityTitle);
  if (path_slot(kSlotForcePath2).count > 0)
    args.path2_units[static_cast<std::size_t>(std::max(k - 1, 0))] =
        side.open(force_density_kind("PLT2", k, 0), kForceDensityTitle);
}

void FastRun::open_line_file(FastSideFiles& side, MultiRunArgs& args, int j, int k) const {
  // One flat table with a row of kLineUnitStride entries for each path: j = 2, k = 3 lands at
  // kLineUnitStride + 3. A k of kLineUnitStride or more would run into the row of the next path.
  args.line_units[kLineUnitStride * static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(k)] =
      side.open(force_density_kind("PLT3", k, j), kLineDensityTitle);
}

void FastRun::open_field_file(FastSideFiles& side, MultiRunArgs& args) const {
  if (control().coord_system != kCoordRz) args.field_unit = side.open("hxy", kFieldStrengthTitle);
}

float FastRun::set_speed(float asked, bool rotation) {
  return set_run_speed(asked, rotation);
}

void FastRun::set_loss_switch(bool on) {
  model::FeLossCoeffs& fe = *state().model.fe_loss;
  // Saved on the first call only, since a later call would save the run's own value. `on` brings
  // back the flag of the call and does not force it: a flag that was 0 stays 0.
  if (!loss_switch_set_) loss_switch_ = fe.loss_flag;
  loss_switch_set_ = true;
  fe.loss_flag = on ? loss_switch_ : 0;
}

bool FastRun::loss_switch() const { return state().model.fe_loss->loss_flag != 0; }

void FastRun::set_winding_amplitudes(float amplitude) const {
  calc::set_winding_amplitudes(amplitude);
}

int FastRun::input_path(int npaths, std::string& text) const {
  int st = 0;
  if (services_.input_path) services_.input_path(npaths, st, text);
  return st;
}

bool FastRun::extra_force_paths(int& status, std::string& text) const {
  return fast_extra_force_paths(services_.input_move_path, status, text);
}

// Reads mp.speed and mp.move_period, so both must be set before this call.
float FastRun::set_frequency(bool rotation, int pole_pairs) const {
  const MachineParam& mp = *state().base.machine;
  const auto frequency =
      static_cast<float>(run_frequency(rotation, mp.speed, pole_pairs, mp.move_period));
  apply_frequency(frequency);
  return frequency;
}

void FastRun::apply_frequency(float frequency) const {
  state().calc.multi_ctrl->loss_freq = frequency;
  // The field frequency is angular, while loss_freq stays in Hz: 50 Hz is stored here as about
  // 314.16.
  control().field_freq = static_cast<float>(kTwoPiDouble * frequency);
}

std::string FastRun::load_curves() const {
  int st = 0;
  std::string curve_text, check_text;
  st = load_mc_for_calc(curve_text, check_text).code;
  // Only kCurvesNotLoaded counts as a fault; for any other code the texts are dropped and the
  // result is empty.
  return st == kCurvesNotLoaded ? std::string(trimmed(curve_text)) : std::string();
}

std::string FastRun::check_bcond() const {
  std::string text1, text2;
  const std::string fault = fast_bcond_fault(text1, text2);
  if (fault.empty()) return {};
  // A script run goes on; it is told why the field may be wrong.
  if (batch()) {
    if (services_.warning) services_.warning(fault);
    return {};
  }
  return std::string(trimmed(text2));
}

// A linear model leaves maxit as it is. The count is rounded, not cut, so 24.6 gives 25 passes.
void FastRun::set_iterations() const {
  if (control().nonlin_flag != 0)
    state().calc.solver->maxit = static_cast<int>(std::lround(state().calc.fe_contr->num_nonl_it));
}

FoundWindings FastRun::scan_windings() const {
  FoundWindings w;
  // `keys` always starts with 200 zeros, so its size says nothing about the windings found; use
  // `count`.
  w.keys.assign(kFoundWindingKeys, 0);
  // A local copy goes to the scan, so fc_radius keeps its value whatever the scan does with the
  // argument.
  float radius = state().base.machine->fc_radius;
  model::winding_geometry(w.keys, w.count, w.in_tables, w.excitation, w.excitation_current,
                          w.no_excitation, w.magnets, w.regions, radius, w.status);
  return w;
}

std::string FastRun::find_poc_file(std::string_view name, int text_len) const {
  int st = 1;
  return find_poc_file(name, text_len, st);
}

int FastRun::read_waveform_keeping_period(std::string& path, model::PocFileData& table,
                                          std::string& reason) const {
  reason.clear();
  // The reason stays empty here, and poc_refusal turns an empty reason into kFastRunNoPocFile.
  if (path.empty()) return 1;
  MachineParam& mp = *state().base.machine;
  // These three must be saved before the file is read and are put back whether or not the read
  // succeeds.
  const float period = mp.move_period;
  const float skew = mp.skew_angle;
  const std::int32_t nskew = mp.nskew;
  const int rc = open_list_vc_file(0, 0, 0, path, reason, table);
  if (rc == 0) reason.clear();
  mp.move_period = period;
  mp.skew_angle = skew;
  mp.nskew = nskew;
  return rc;
}

std::string FastRun::find_poc_file(std::string_view name, int text_len, int& status) const {
  std::string path, text;
  // Preset to 1, so a run without the callback reports the file as not found.
  status = 1;
  if (services_.find_poc_file) services_.find_poc_file(name, path, status, text, text_len);
  return status == 1 ? std::string() : path;
}

WindingSides FastRun::windings_against_path1() const {
  WindingSides sides;
  const PathSlot& p1 = path_slot(kSlotForcePath1);
  // Fewer than three points enclose no area. Both sides also stay false when the winding table is
  // empty.
  if (p1.count <= 2) return sides;
  const MultiWdgTab& t = *state().calc.multi_wdg;
  const std::span<const float> xs(p1.x.data(), static_cast<std::size_t>(p1.count));
  const std::span<const float> ys(p1.y.data(), static_cast<std::size_t>(p1.count));
  for (int i = 0; i < std::min(t.key_count, kMaxRunWindings); ++i) {
    int kind = kSrcWinding, inside = 0;
    ent_in_polygon(kind, t.keys[static_cast<std::size_t>(i)], xs, ys, inside);
    sides.inside = sides.inside || inside != 0;
    sides.outside = sides.outside || inside == 0;
  }
  return sides;
}

void FastRun::excite_winding(int key, float current) const {
  constexpr int kExcitationColour = 2;
  set_wdg_current(key, current, 0.0f);
  model::draw_wdg_fill(key, kExcitationColour);
}

// Expects the file units in `args` to be filled already by the open_ methods. One `losses` flag
// drives all three loss fields, and without the callback the status comes back as the caller left
// it.
int FastRun::solve(MultiRunArgs& args, const FastRunTitles& titles, int periodicity,
                   bool losses) {
  args.periodicity = periodicity;
  args.path1_title = blank_pad(titles.path1, 40);
  args.path2_title = blank_pad(titles.path2, 40);
  args.line_title = blank_pad(titles.line, 40);
  args.write_file = 1;
  args.losses = args.cu_losses = args.loss_data = losses ? 1 : 0;
  if (services_.field_multi) services_.field_multi(args);
  return args.status;
}

void FastRun::write_run_count_lines(int group, int entry) const {
  // Group and entry count from 1; a pair outside the table is skipped silently.
  if (group < 1 || group > model::kCadGroups || entry < 1 || entry > model::kCadEntries) return;
  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(group, entry);
  for (std::size_t k = 0; k < kRunCountLines.size(); ++k)
    t.further_lines.at(k)[cell] = blank_pad(kRunCountLines[k], kCountLineLength);
}

void FastRun::write_loss_sections(bool losses_too) const {
  const int unit = result_unit();
  if (unit <= 0) return;
  print_machine_parameters(unit);
  if (losses_too) print_losses_calc_movement(unit);
}

void FastRun::clock() {
  if (clock_started_) return;
  clock_started_ = true;
  std::int32_t hour = 0, minute = 0;
  start_reading_ = 0;
  time_calc(start_reading_, hour, minute);
}

// time_calc works in place: given 0 it yields the start reading, given that reading the seconds
// since. A copy is passed so that start_reading_ survives repeated calls.
std::int32_t FastRun::timer() const {
  if (!clock_started_) return 0;
  std::int32_t seconds = start_reading_, hour = 0, minute = 0;
  time_calc(seconds, hour, minute);
  return seconds;
}

void FastRun::write_time() {
  // Starts the clock if no step has done so; otherwise this changes nothing.
  clock();
  write_time_calc(result_unit(), timer());
}

void FastRun::end(bool save_par, const std::function<void()>& own_end) {
  // Set first, so the destructor does not restore the switches a second time.
  ended_ = true;
  io::FileUnits& units = *state().io.file_units;
  close_fast_run_files(units, side_units_, failed_ ? RunFiles::Remove : RunFiles::Keep);
  if (save_par && services_.save_par) services_.save_par();
  // Runs after the files are closed but before anything is put back, so it still sees the run's
  // model, switches and loss flag.
  if (own_end) own_end();
  units.result_unit = 0;
  restore_switches();
  // Must stay ahead of the keep_model_ return: a kept model still gets the loss flag of the call
  // back. That return skips the phase-winding tables too, so they stay matched to the model.
  if (loss_switch_set_) state().model.fe_loss->loss_flag = loss_switch_;
  if (keep_model_) return;
  restore_model_keeping_field(*at_call_, keep_field_);
  put_back_phase_windings(*windings_at_call_);
}

void FastRun::fail(int code, std::string_view text, bool save_par,
                   const std::function<void()>& own_end) {
  records_.status = code == 0 ? 1 : code;
  // Must be set before `end`, which reads it to choose between removing and keeping the files.
  failed_ = true;
  say(text);
  end(save_par, own_end);
}

}  // namespace quelm::calc
