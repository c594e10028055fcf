#include "calc/fastrun/fast_multi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/machine_param_block.h"
#include "calc/eval/result_file_header.h"
#include "calc/eval/run_report.h"
#include "calc/eval/run_side_files.h"
#include "calc/losses/move_loss_report.h"
#include "calc/losses/current_shape_input.h"
#include "calc/losses/curve_list_file.h"
#include "calc/losses/list_curve_input.h"
#include "calc/eval/machine_data_block.h"
#include "calc/magstat/calc_timer.h"
#include "calc/magstat/curve_loading.h"
#include "calc/fe/element_nodes.h"
#include "calc/multi/current_steps.h"
#include "calc/multi/phase_wdg_entries.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "calc/pmsim/write_machine_excitation.h"
#include "calc/multi/force_path_tab.h"
#include "calc/multi/move_paths.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/multi_run.h"
#include "calc/multirun/rotation_stroke.h"
#include "calc/multirun/source_excitation.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/lun_pool.h"
#include "base/messages.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/chains/ndchn_services.h"
#include "model/draw/se_drawing.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/mesh/element_geometry.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_state.h"
#include "model/regions/superel_state.h"
#include "model/transform/rotor_move.h"
#include "model/windings/machine_data.h"
#include "model/windings/phase_windings.h"
#include "model/windings/poc_file.h"
#include "model/windings/winding_factors.h"
#include "calc/fastrun/fast_frame_services.h"
#include "calc/fastrun/fast_run_frame.h"
#include "calc/fastrun/fast_run_paths.h"
#include "calc/solver/iteration_controls.h"

namespace quelm::calc {

// In a namespace of its own, so that its names stand apart from those of the other drivers
// in a unity build.
namespace fast_multi_detail {
namespace {

constexpr std::size_t kFastMessageLength = 80;
constexpr int kFinderMessageLength = 60;
constexpr int kPocInputMode = 3;  // the currents follow the shape of the file
constexpr const char* kResultTitle = "***** MULTIPLE CALCULATION OF FORCES AND FLUX ***";
// The run kind of a run in time (the moving part stands, the currents shift).
constexpr int kTimeRun = 3;
constexpr float kNoLoadCurrent = 1e-4f;
constexpr int kPhaseWindingPositions = 7;     // runs of fewer positions rebuild the windings
constexpr int kSmallRunPositions = 49;
constexpr int kSpareUnits = 8;  // file units kept free for the run itself
constexpr const char* kUnitsShort = "Not every force-density file written: no file unit left";

// The current control of constant currents.
constexpr int kFixedCurrents = 6;
constexpr const char* kListNoWinding = " Area selected is no winding ";
constexpr const char* kListNotFound = " file not found ";
constexpr const char* kListUnreadable = " Error in File-data ";

// Every winding of the model in the excitation and observed lists with the current it holds,
// constant over the positions.
void fixed_winding_currents(int excitation_key) {
  const model::WbTable& wb = model::db().wb_table;
  MultiWdgTab& t = *state().calc.multi_wdg;
  int n = 0;
  for (int k = 1; k <= wb.hwm && n < kMaxRunWindings; ++k) {
    if (!wb.in_use(k) || k == excitation_key) continue;
    const auto at = static_cast<std::size_t>(n);
    t.keys[at] = k;
    t.kind[at] = kSrcWinding;
    t.amplitude[at] = wb.cur_re[static_cast<std::size_t>(k)];
    t.phases[at] = 0.0f;
    if (n < kMaxRunColumns) {
      t.flux_kind[at] = kSrcWinding;
      t.flux_key[at] = k;
      t.flux_key2[at] = t.flux_kind2[at] = 0;
    }
    ++n;
  }
  t.key_count = t.count_pos = n;
  t.shape = ShapeDef{};
  t.shape.code = model::kShapeInf;
  t.tab_n.fill(0);
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.num_windings = n;
  mc.pos_wdg_count = std::min(n, kMaxRunColumns);
}


// How the run moves: the rotor turns (polar models), the mover shifts (cartesian and r-z
// models) or nothing moves and the currents shift in time.
enum class FastMotion { Rotate, Linear, Time };

FastMotion fast_motion(int move_action) {
  if (move_action >= 2) return FastMotion::Time;
  return control().coord_system == kCoordPolar ? FastMotion::Rotate : FastMotion::Linear;
}

// The radius of the force path of a rotation when the call gives none: the air-gap radius of
// the machine (the templates set it) when the circle there runs through air in the middle of
// the model's angles, else the one found from the regions of the model.
float default_path_radius() {
  const float r = state().base.machine->fc_radius;
  if (r > 0.0f) {
    float xmin = 0.0f, ymin = 0.0f, xmax = 0.0f, ymax = 0.0f;
    model::ndchn_extent(xmin, ymin, xmax, ymax);
    const float t = std::atan2(0.5f * (ymin + ymax), 0.5f * (xmin + xmax));
    if (point_in_air(r * std::cos(t), r * std::sin(t))) return r;
  }
  return airgap_path_radius();
}


// The record of a macro run: the history slot of the fast multi-position run and its name.
constexpr int kHistorySlot = 14;
constexpr const char* kHistoryName = "mult_cal_fast";
constexpr int kTextLineLength = 53;
constexpr std::size_t kLabelLength = 40;
// The count label of the move steps, written for the macro at the start of every call; a run
// replaces the macro's count lines by the fixed lines of its move steps, start and range.
constexpr const char* kMoveStepsLabel = "Number of move steps      m.nu_move_step";
bool macro_place(int group, int entry) {
  return group >= 1 && group <= model::kCadGroups && entry >= 1 && entry <= model::kCadEntries;
}

// The macro's values as the macro driver's argument list holds them.
struct MacroValues {
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
};

MacroValues macro_values(const FastMultiInput& in) {
  MacroValues v;
  v.par[0] = static_cast<float>(in.move_action);
  v.par[1] = in.arm_length;
  v.par[2] = in.pole_pairs;
  v.par[3] = in.model_poles;
  v.par[4] = in.skew_angle;
  v.par[5] = in.skew_steps;
  v.par[6] = in.radius1;
  v.par[7] = in.radius2;
  v.par[8] = in.force_paths;
  v.par[9] = in.current;
  v.par[10] = in.current_angle;
  v.par[11] = in.parallel;
  v.par[12] = in.cur_control;
  v.par[13] = in.max_current;
  v.par[14] = in.current_steps;
  v.gpar[0] = in.range_phi;
  v.gpar[1] = in.phi_start;
  v.gpar[2] = in.speed;
  v.ipar[0] = in.move_steps;
  return v;
}

// The count line k (0 ..) of the macro at (group, entry), blank-padded.
void put_count_line(int group, int entry, std::size_t k, std::string_view text) {
  if (!macro_place(group, entry)) return;
  model::CadParamTable& t = *state().model.cad_params;
  t.further_lines.at(k)[model::CadParamTable::cell(group, entry)] =
      blank_pad(text, static_cast<std::size_t>(kTextLineLength));
}

// The macro's texts (its 30 parameter lines and count lines) with its values into the macro
// tables and into the history slot of the run, under the run's name.
void record_macro_run(int group, int entry, const MacroValues& v) {
  if (!macro_place(group, entry)) return;
  model::ParamLines lines;
  std::string title;
  int nlines = 0;
  model::input_text(group, entry, lines, title, nlines, kTextLineLength,
                    static_cast<int>(kLabelLength));
  model::CountLines count_lines;
  for (std::string& l : count_lines) l.assign(static_cast<std::size_t>(kTextLineLength), ' ');
  model::int_param_text(group, entry, count_lines, v.par, kTextLineLength);

  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(group, entry);
  model::CadParamHistory::Slot& h = state().model.cad_history->slot(kHistorySlot);
  h.group = group;
  h.entry = entry;
  h.name = kHistoryName;
  h.text_1 = title;
  for (std::size_t p = 0; p < lines.size(); ++p) {
    t.value[p][cell] = v.par[p];
    t.param_label[p][cell] = first_chars(lines[p], kLabelLength);
    t.param_line[p][cell] = lines[p];
    h.values[p] = v.par[p];
    h.labels[p] = first_chars(lines[p], kLabelLength);
  }
  for (std::size_t i = 0; i < t.further_lines.size(); ++i) {
    t.gvalue[i][cell] = v.gpar[i];
    t.ivalue[i][cell] = v.ipar[i];
    t.further_lines[i][cell] = count_lines[i];
    h.reals[i] = v.gpar[i];
    h.ints[i] = v.ipar[i];
    h.count_labels[i] = first_chars(count_lines[i], kLabelLength);
  }
}

// The windings of the model that the run's list leaves out, on the side of path 1 where the
// listed windings lie (inside when all of them lie inside the path, else outside or on it):
// counted among the windings `winding_geometry` selected, and those not listed are observed
// by the run (their flux linkage columns follow the listed ones; they carry no current).
// Returns their number.
// The observation code of a column without a second entity.
constexpr std::int32_t kNoSecondEntity = 20;

int observe_unlisted_windings(std::span<const std::int32_t> selected) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  const PathSlot& p1 = path_slot(kSlotForcePath1);
  const int listed = std::clamp(t.key_count, 0, kMaxRunWindings);
  if (listed >= static_cast<int>(selected.size()) || p1.count < 3) return 0;
  const std::span<const float> xs(p1.x.data(), static_cast<std::size_t>(p1.count));
  const std::span<const float> ys(p1.y.data(), static_cast<std::size_t>(p1.count));
  bool all_inside = true;
  for (int i = 0; i < listed; ++i) {
    int kind = t.kind[static_cast<std::size_t>(i)], in_polygon = 0;
    ent_in_polygon(kind, std::abs(t.keys[static_cast<std::size_t>(i)]), xs, ys, in_polygon);
    all_inside = all_inside && in_polygon != 0;
  }
  int count = 0, last_key = 0, added = 0;
  for (const std::int32_t key : selected) {
    int found = 0;
    if (all_inside) {
      wdg_in_polygon(key, xs, ys, found, count, last_key);
    } else {
      wdg_out_polygon(key, xs, ys, found, count, last_key);
    }
    if (found == 0) continue;
    const auto first = t.keys.begin();
    const bool in_list = std::any_of(first, first + listed, [&](std::int32_t k) {
      return std::abs(k) == key;
    });
    const int columns = std::clamp(mc.pos_wdg_count, 0, kMaxRunColumns);
    const bool observed = std::any_of(t.flux_key.begin(), t.flux_key.begin() + columns,
                                      [&](std::int32_t k) { return std::abs(k) == key; });
    if (in_list || observed || mc.pos_wdg_count >= kMaxRunColumns) continue;
    // An observed column beyond the run's windings is evaluated at its point: the centre of
    // the winding's first subregion, with no second entity.
    const auto at = static_cast<std::size_t>(mc.pos_wdg_count);
    t.flux_kind[at] = kSrcWinding;
    t.flux_key[at] = key;
    t.flux_key2[at] = 0;
    t.flux_kind2[at] = kNoSecondEntity;
    get_entity_center(t.pt_x[at], t.pt_y[at], kSrcWinding, key);
    t.pt_x0[at] = t.pt_x[at];
    t.pt_y0[at] = t.pt_y[at];
    ++mc.pos_wdg_count;
    ++added;
  }
  return added;
}
// The fast multi-position run on the frame: its own steps in the order of the run. The frame's
// argument record holds the values of the call in the macro layout.
class MultiDriver {
 public:
  MultiDriver(const FastRunServices& services, FastMultiInput& in, int& status,
           std::string& message)
      : in_(in),
        call_(macro_values(in)),
        run_(services, {call_.par, call_.gpar, call_.ipar, in.group, in.entry, status, message,
                        static_cast<int>(kFastMessageLength)}),
        status_(status),
        message_(message) {}

  void go() {
    status_ = 0;
    if (!start()) return;
    machine();
    if (!paths() || !fits()) return;
    excitation_scan();
    if (!iterations() || !currents()) return;
    if (!run_words() || !side_files()) return;
    sections();
    solve();
    put_back_machine();
    run_.end(true);
  }

 private:
  bool fail(int code, std::string_view text) {
    put_back_machine();
    run_.fail(code, text, true);
    return false;
  }
  // The machine's pole counts and skew, which a run in time replaces by those of the period of
  // its currents for itself only: put back before the run ends (its parameter file and every
  // later evaluation of the machine read the machine's own), whichever way it ends.
  struct KeptMachine {
    bool kept = false;
    int pole_pairs = 0, poles = 0, skew_steps = 0;
    float skew_angle = 0.0f;
  };
  void put_back_machine() {
    if (!kept_machine_.kept) return;
    mp_.num_pol_pair = kept_machine_.pole_pairs;
    mp_.npols_gen = kept_machine_.poles;
    mp_.skew_angle = kept_machine_.skew_angle;
    mp_.nskew = kept_machine_.skew_steps;
    kept_machine_.kept = false;
  }
  void take_scan(const FoundWindings& w) {
    const int n = std::clamp(w.count, 0, static_cast<int>(w.keys.size()));
    selected_.assign(w.keys.begin(), w.keys.begin() + n);
    scanned_ = true;
    if (w.excitation == 0 && w.regions != 0) {
      current_regions_ = w.regions;
      region_current_ = w.excitation_current;
    }
  }
  bool start();
  void machine();
  bool paths();
  bool fits();
  bool in_time_on_polar() const {
    return motion_ == FastMotion::Time && c_.coord_system == kCoordPolar;
  }
  void excitation_scan();
  bool iterations();
  bool currents();
  bool waveform_currents();
  bool list_currents();
  bool run_words();
  bool side_files();
  void sections();
  void phase_windings();
  void solve();
  void results(bool losses);

  // The iteration settings of the call, put back after it.
  SavedIterationControls kept_;
  KeptMachine kept_machine_;
  ControlState& c_ = control();
  MachineParam& mp_ = *state().base.machine;
  MultiCtrl& mc_ = *state().calc.multi_ctrl;
  SolverControl& sc_ = *state().calc.solver;
  FeContrData& fe_ = *state().calc.fe_contr;
  FcPathPoints& stored_ = *state().calc.fc_path;
  FastMultiInput& in_;
  MacroValues call_;
  FastRun run_;
  int& status_;
  std::string& message_;
  const bool batch_ = run_.batch();
  FastMotion motion_ = FastMotion::Rotate;
  bool rotating_ = false;
  bool forces_ = true;
  bool polyline_asked_ = false;
  // The excitation winding of the variant that feeds one.
  int excitation_key_ = 0;
  float excitation_current_ = 0.0f;
  // The windings the scan met, in element order (filled by the scan only).
  std::vector<std::int32_t> selected_;
  bool scanned_ = false;
  // Current-carrying regions outside the windings (a superelement-excited rotor) and their
  // total current, from the scan.
  int current_regions_ = 0;
  float region_current_ = 0.0f;
  int control_word_ = 0;
  // The currents follow list files over the positions.
  bool list_ = false;
  float period_ = 0.0f;
  float run_angle_ = 0.0f;
  int runs_ = 0;
  MultiRunArgs args_;
};

// The macro's count label, the result file with its header, the switches of the run.
bool MultiDriver::start() {
  run_.clock();
  // The macro driver writes the count label of the move steps for the macro it was called by.
  if (in_.result_blocks) put_count_line(in_.group, in_.entry, 0, kMoveStepsLabel);
  in_.group = 11;
  in_.entry = 1;
  fe_.name_bch_log = 1.0f;
  if (!batch_) grf::view().graphics_on = 1;
  if (run_.open_result(kResultTitle) != 0) {
    // Nothing of the run to close yet: only the switches come back.
    status_ = 1;
    message_ = blank_pad(" The result file could not be opened ", kFastMessageLength);
    return false;
  }
  return true;
}

// The movement: a polar model turns its rotor, a cartesian or r-z model shifts its mover, a
// run in time (move action 2 or more) moves nothing and shifts the currents. The machine
// record, the speed, the extra force paths asked for (at most 3; any switches the force
// evaluation on).
void MultiDriver::machine() {
  motion_ = fast_motion(in_.move_action);
  rotating_ = motion_ == FastMotion::Rotate;
  if (in_.arm_length == 0.0f) in_.arm_length = 1.0f;
  if (in_.pole_pairs == 0.0f) in_.pole_pairs = 1.0f;
  mp_.arm_length = in_.arm_length;
  mp_.num_pol_pair = static_cast<int>(std::lround(in_.pole_pairs));
  mp_.npols_gen = rotating_ ? std::max(1, static_cast<int>(std::lround(in_.model_poles))) : 1;
  // A linear machine scales its results by the pole factor. A run in time does so too; on a
  // polar model its factor is that of the sector, the machine's poles over those of the model
  // (the run itself counts one pole pair over two poles, for the period of its currents).
  if (motion_ == FastMotion::Linear) mp_.model_factor = in_.pole_pairs;
  if (motion_ == FastMotion::Time) {
    const int poles = std::max(1, static_cast<int>(std::lround(in_.model_poles)));
    mp_.model_factor = c_.coord_system == kCoordPolar
                           ? 2.0f * static_cast<float>(mp_.num_pol_pair) / static_cast<float>(poles)
                           : in_.pole_pairs;
  }
  mp_.skew_angle = in_.skew_angle;
  mp_.nskew = static_cast<int>(std::lround(in_.skew_steps));
  mp_.num_par_wdgs = in_.parallel <= 1.0f ? 1.0f : in_.parallel;
  run_.set_speed(in_.speed, false);
  const int force_paths = std::clamp(static_cast<int>(std::lround(in_.force_paths)), 0, kMaxPaths);
  in_.force_paths = static_cast<float>(force_paths);
  state().calc.move_paths->count = force_paths;
  if (force_paths > 0) mc_.eval_force = 1;
}

// A rotation's poles fill the model's sector.
bool MultiDriver::fits() {
  if (!rotating_) return true;
  const std::string refusal =
      model::model_poles_refusal(2 * mp_.num_pol_pair, mp_.npols_gen, "m.num_pol_pair");
  if (!refusal.empty()) return fail(1, refusal);
  return true;
}

// The move and force paths.
bool MultiDriver::paths() {
  polyline_asked_ = stored_.control != 0;
  if (!batch_) stored_.count = 0;
  // The radius of the air gap the model holds, for a call that gives none.
  const bool polar_turn = c_.coord_system == kCoordPolar && motion_ != FastMotion::Linear;
  const float found_radius =
      polar_turn && in_.radius1 == 0.0f && (in_.find_radius || motion_ == FastMotion::Time)
          ? default_path_radius()
          : 0.0f;
  mp_.fc_radius = mp_.fc_radius2 = 0.0f;
  const bool polar = c_.coord_system == kCoordPolar;
  mc_.range_phi = in_.range_phi;
  mc_.phi_start = in_.phi_start;
  int npaths = -1;
  std::string text(kFastMessageLength, ' ');
  if (polar_turn) {
    // A rotation, or a run in time that keeps the circle which parts the machine (for the
    // sides of its losses and the torque on the standing rotor).
    const float radius = in_.radius1 != 0.0f ? in_.radius1 / 1000.0f : found_radius;
    mp_.fc_radius = radius;
    mp_.fc_radius2 = in_.with_excitation ? 0.0f : in_.radius2 / 1000.0f;
    npaths = mp_.fc_radius > 0.0f && mp_.fc_radius2 == 0.0f ? 1 : 2;
    if (motion_ == FastMotion::Time && radius <= 0.0f) npaths = -1;
    mc_.move_action = 0;
  } else if (motion_ == FastMotion::Linear || polyline_asked_) {
    // A line of 1 (or a polyline mode of the script) takes the script's polyline; a run in
    // time has a path only by the polyline.
    const long line = std::lround(in_.radius1);
    const bool polyline = (motion_ == FastMotion::Linear && line == 1) || polyline_asked_;
    stored_.control = polyline ? 1 : 0;
    if (!polyline && !(line < 1 && batch_)) mp_.fc_radius = in_.radius1 / 1000.0f;
    npaths = 1;
    mc_.move_action = 1;
    // The path round the moving part runs beyond the mesh: this build integrates no forces
    // along it.
    forces_ = false;
  } else {
    forces_ = false;
  }
  const int ierr = run_.input_path(npaths, text);
  stored_.control = polyline_asked_ ? 1 : 0;
  if (ierr != 0) return fail(ierr, trimmed(text));
  if (polar && motion_ != FastMotion::Linear && mp_.fc_radius > 0.0f)
    in_.radius1 = mp_.fc_radius * 1000.0f;
  return true;
}

// The excitation winding of the variant that feeds one (the winding scan also sets the magnet
// and slot data of the machine, which the other runs leave as they are).
void MultiDriver::excitation_scan() {
  if (!in_.with_excitation) return;
  const FoundWindings w = run_.scan_windings();
  take_scan(w);
  const model::MachineData& md = model::machine_data();
  if (w.excitation != 0 && md.num_exc_wdgs > 0 && motion_ != FastMotion::Time) {
    excitation_key_ = md.exc_wdg_keys[static_cast<std::size_t>(md.num_exc_wdgs - 1)];
    excitation_current_ = in_.radius2;
    in_.group = 16;
    in_.entry = 14;
    mp_.fc_radius2 = 0.0f;
  }
}

// The iteration settings of the call, and the curves.
bool MultiDriver::iterations() {
  if (in_.maxit > 0) {
    fe_.num_nonl_it = static_cast<float>(in_.maxit);
    sc_.permode = in_.rmod;
    fe_.error_perm = in_.du_u0;
  }
  sc_.maxit = 1;
  const std::string curves = run_.load_curves();
  if (!curves.empty()) return fail(1, curves);
  run_.set_iterations();
  return true;
}

// The windings and their currents: from the current-waveform file, or the fixed currents the
// windings hold; the period of the movement and the current steps.
bool MultiDriver::currents() {
  if (model::get_numwb() == 0) return fail(1, kFastRunNoWindings);
  control_word_ = static_cast<int>(std::lround(in_.cur_control));
  list_ = currents_from_list_file(in_.cur_control);
  if (in_.result_blocks) {
    // The stored currents of the first three windings.
    std::array<float, 3> fixed{};
    const model::WbTable& wb = model::db().wb_table;
    std::size_t n = 0;
    for (int k = 1; k <= wb.hwm && n < fixed.size(); ++k)
      if (wb.in_use(k) && k != excitation_key_) fixed[n++] = wb.cur_re[static_cast<std::size_t>(k)];
    const bool any = std::any_of(fixed.begin(), fixed.end(), [](float v) { return v != 0.0f; });
    if (control_word_ != kFixedCurrents) {
      write_winding_currents(run_.result_unit(), " winding currents ", fixed[0], fixed[1],
                             fixed[2]);
    } else if (any) {
      write_winding_currents(run_.result_unit(), "Fixed winding currents ", fixed[0], fixed[1],
                             fixed[2]);
    }
  }
  // The period of the movement: a pole-pair pitch in degrees, the two-pole width in mm, or the
  // time of one period of the currents in seconds.
  period_ = 360.0f / static_cast<float>(mp_.num_pol_pair);
  if (motion_ == FastMotion::Linear) period_ = in_.model_poles;
  if (motion_ == FastMotion::Time) period_ = in_.speed > 0.0f ? 1.0f / in_.speed : 0.0f;
  if (!(period_ > 0.0f)) {
    if (motion_ == FastMotion::Time) return fail(1, " Frequency of the currents not defined ");
    const char* text = rotating_ ? " 2xpole-with in [degree] not defined "
                                 : " 2xpole-with in [mm] not defined ";
    if (!batch_) write_mess(text);
    return fail(1, text);
  }
  mp_.move_period = period_;
  // The current steps: from no current to the last current.
  const int steps =
      std::clamp(static_cast<int>(std::lround(in_.current_steps)), 1, kMaxGridCurrents);
  in_.current_steps = static_cast<float>(steps);
  mc_.move_action = rotating_ ? 0 : motion_ == FastMotion::Linear ? 1 : kTimeRun;
  mc_.nsteps = steps;
  mc_.first_cur = 0.0f;
  mc_.last_cur = in_.max_current / 100.0f;
  mc_.currents.fill(1.0f);
  set_current_steps();
  // A run in time has no current angle: the currents of the waveform file follow its phases.
  run_angle_ = motion_ == FastMotion::Time ? 0.0f : in_.current_angle;
  mc_.shape_phase = run_angle_;
  if (control_word_ == kFixedCurrents) {
    fixed_winding_currents(excitation_key_);
  } else if (list_) {
    if (!list_currents()) return false;
  } else if (!waveform_currents()) {
    return false;
  }
  mp_.skew_angle = in_.skew_angle;
  mp_.nskew = static_cast<int>(std::lround(in_.skew_steps));
  mp_.move_period = period_;
  runs_ = mc_.nsteps;
  return true;
}

// The windings of the current-waveform file with the current of the call.
bool MultiDriver::waveform_currents() {
  int st = 0;
  std::string path = run_.find_poc_file(in_.poc_file, kFinderMessageLength, st);
  std::string reason;  // the reader's, of a file found and refused
  if (st == 0) {
    PocInputResult diagram;
    st = input_poc_file(diagram, 0.0f, kPocInputMode, in_.current, path, reason);
  }
  if (st != 0) return fail(1, poc_refusal(reason));
  state().model.templates->current_file = path;
  mp_.move_period = period_;
  mc_.shape_phase = run_angle_;
  if (motion_ == FastMotion::Time) {
    // In time the currents start at their peak: a sine of the file becomes a cosine, and a
    // single winding has phase 0.
    MultiWdgTab& t = *state().calc.multi_wdg;
    if (t.shape.code == model::kShapeSin) t.shape.code = model::kShapeCos;
    if (t.key_count == 1) t.phases[0] = 0.0f;
  }
  run_.set_winding_amplitudes(in_.current);
  plot_wdg_currents();
  return true;
}

// Every winding of the model carries the curve of a list file over the positions (degrees, or
// millimetres for a linear movement), in amperes; the run takes one position per value. In a
// batch run the list file the script named is looked up and feeds the first winding; the other
// windings carry no current. Interactively the user picks one file per winding.
bool MultiDriver::list_currents() {
  MultiWdgTab& t = *state().calc.multi_wdg;
  int n = 0;
  set_wdg_currents(n, {}, 1.0f);
  if (n < 1 || t.kind[static_cast<std::size_t>(n - 1)] != kSrcWinding) {
    if (!batch_) write_mess(kListNoWinding);
    return fail(1, kListNoWinding);
  }
  t.count_pos = n;
  mc_.num_windings = n;
  mc_.pos_wdg_count = std::min(n, kMaxRunColumns);
  // A column without a curve of its own gives its winding no current, whatever a run before
  // left in it.
  if (t.tab_x.empty()) t.size_shape_tables();
  std::fill(t.tab_x.begin(), t.tab_x.end(), 0.0f);
  std::fill(t.tab_y.begin(), t.tab_y.end(), 0.0f);
  t.tab_n.fill(0);
  mc_.list_base_value = 1.0f;  // the values are the currents themselves
  ListCurveInput io;
  int st = 0;
  if (batch_) {
    const std::string& name = state().model.templates->txt_file_name;
    std::string text;
    st = 1;
    if (!name.empty() && run_.services().find_txt_file)
      run_.services().find_txt_file(name, io.batch_file, st, text, kFinderMessageLength);
    if (st != 0) return fail(1, kListNotFound);
    st = input_txt_file(1, io);
  } else {
    for (int w = 1; w <= std::min(n, kMaxShapeTables) && st == 0; ++w) {
      t.key_count = w;
      st = input_txt_file(w, io);
    }
    t.key_count = n;
  }
  // A batch run found its file, so it could not be read; interactively no file was chosen
  // (the reader has shown why).
  if (st != 0) {
    if (!batch_) write_mess(kListNotFound);
    return fail(1, batch_ ? kListUnreadable : kListNotFound);
  }
  const int values = t.tab_n[0];
  if (values < 1) return fail(1, kListUnreadable);
  in_.move_steps = values;
  t.shape = ShapeDef{};
  t.shape.code = kShapeFromList;
  std::fill_n(t.phases.begin(), n, 0.0f);
  run_.set_winding_amplitudes(in_.current);
  return true;
}

// The run: one beta step, the current steps up to the last current; the motion flag, the
// moving part and the frequency of the losses and of the induced voltages.
bool MultiDriver::run_words() {
  mc_.nmove = in_.move_steps;
  mc_.num_move_pos = in_.move_steps;
  mc_.n_beta = 1;
  state().calc.ident_grid->angles.fill(0.0f);
  mc_.current_source = 3;
  mc_.exc_kind = 1;
  mc_.reset_to_start = 1;
  mc_.phi_start = in_.phi_start;
  mc_.move_start = rotating_ ? in_.phi_start : 0.0f;
  mc_.range_phi = in_.range_phi;
  // A rotation runs the stroke asked for, forward; on a current waveform it covers at most one
  // period. A run in time covers one period when no time range is given.
  if (rotating_) {
    // The positions of list files are theirs: they may span more than one period.
    const RotationStroke stroke = rotation_stroke(in_.phi_start, in_.range_phi, period_,
                                                  mc_.explicit_mode == 0 && !list_);
    if (stroke.backwards)
      return fail(1, backwards_stroke_text(stroke, in_.start_name, in_.end_name));
    mc_.range_phi = static_cast<float>(stroke.end);
    if (stroke.cut) {
      const std::string text = cut_stroke_text(stroke);
      run_.protocol(text);
      if (batch_ && run_.services().warning) run_.services().warning(text);
    }
  }
  if (motion_ == FastMotion::Time && !(in_.range_phi > 0.0f)) mc_.range_phi = period_;
  c_.ctrl_word_block.set_integer(kWordMoveFlag, motion_ == FastMotion::Time ? 0 : 1);
  // The part that moves: the rotor (inside the move path), or the outside part when the FE
  // control data say so; whatever a turn before left in the word.
  model::set_move_outer_region(state().model.superel->move_outside != 0 ? 1 : 0);
  auto frequency = static_cast<float>(
      run_frequency(motion_ != FastMotion::Linear, in_.speed, mp_.num_pol_pair, period_));
  if (motion_ == FastMotion::Time) {
    // One period of the currents: two poles, no skew; one pole pair for the currents of a
    // waveform file, none for constant currents.
    frequency = in_.speed;
    kept_machine_ = {true, mp_.num_pol_pair, mp_.npols_gen, mp_.nskew, mp_.skew_angle};
    mp_.npols_gen = 2;
    mp_.skew_angle = 0.0f;
    mp_.nskew = 0;
    mp_.num_pol_pair = control_word_ == kFixedCurrents ? 0 : 1;
  }
  run_.apply_frequency(frequency);
  mc_.force_eval = forces_ ? 1 : -1;
  return true;
}

// The extra force paths: their points before the position loop, then handed to the run as its
// extra lines, along which it integrates the force at every position; the force-density files
// of the current steps (only step 0 without current) and the field-strength file. The files
// share the program's file units with the run: those for which no unit is left beside the
// ones the run needs are not written, and the run is told.
bool MultiDriver::side_files() {
  if (mc_.eval_force == 0 || motion_ == FastMotion::Time || !forces_) {
    mc_.extra_line_count = 0;
    return true;
  }
  int st = 0;
  std::string text;
  if (!run_.extra_force_paths(st, text)) return fail(st, trimmed(text));
  const int first = std::fabs(in_.current) < kNoLoadCurrent && runs_ == 1 ? 0 : 1;
  const int last = first == 0 ? 0 : runs_;
  FastSideFiles side = run_.side_files(0, kSpareUnits);
  run_.open_field_file(side, args_);
  for (int k = first; k <= last; ++k) {
    run_.open_gap_files(side, args_, k);
    for (int j = 1; j <= mc_.extra_line_count; ++j)
      if (mc_.extra_line_points[static_cast<std::size_t>(j - 1)] > 0)
        run_.open_line_file(side, args_, j, k);
  }
  if (side.short_of_units) {
    run_.protocol(kUnitsShort);
    if (batch_ && run_.services().warning) run_.services().warning(kUnitsShort);
  }
  return true;
}

// The macro's texts and values, the scan of the windings, the machine sections of the result
// file, the windings the list leaves out, the windings per phase of small runs and the
// excitation winding.
void MultiDriver::sections() {
  if (in_.result_blocks) {
    MacroValues v = macro_values(in_);
    v.par[6] = rotating_ || in_time_on_polar() ? mp_.fc_radius * 1000.0f
                                               : static_cast<float>(stored_.control);
    record_macro_run(in_.group, in_.entry, v);
  }
  // Without the scan of the excitation variant the windings are scanned here, the machine data
  // put back after it.
  if (in_.result_blocks && !scanned_) {
    const MachineParam mp_kept = mp_;
    const model::MachineData md_kept = model::machine_data();
    take_scan(run_.scan_windings());
    mp_ = mp_kept;
    model::machine_data() = md_kept;
  }
  // What excites the rotor in this run: the excitation winding of the variant that feeds one,
  // else the current-carrying regions.
  const int rotor_winding = excitation_key_ > 0 ? 1 : 0;
  const int se_flag = rotor_winding == 0 ? current_regions_ : 0;
  model::set_rotor_excitation(rotor_winding, se_flag, se_flag != 0 ? region_current_ : 0.0f,
                              excitation_current_);
  if (in_.result_blocks) {
    const int unit = run_.result_unit();
    report_calculation(run_angle_, mc_.range_phi,
                       control_word_ == kFixedCurrents ? kNoCurrentFile
                                                       : state().calc.multi_wdg->shape.code);
    // A run in time counts one pole pair over two poles, the period of its currents; its
    // result file describes the machine: its pole pairs, the poles of its model, its slots
    // and winding factors.
    const int run_pairs = mp_.num_pol_pair, run_poles = mp_.npols_gen;
    if (in_time_on_polar()) {
      mp_.num_pol_pair = static_cast<int>(std::lround(in_.pole_pairs));
      mp_.npols_gen = std::max(1, static_cast<int>(std::lround(in_.model_poles)));
    }
    machine_data(unit);
    model::calc_windings_factors(unit);
    mp_.num_pol_pair = run_pairs;
    mp_.npols_gen = run_poles;
    int magnets = 0;
    float remanence = 0.0f;
    model_magnets(magnets, remanence);
    const int reluctance = magnets == 0 && rotor_winding == 0 && se_flag == 0 ? 1 : 0;
    write_machine_excitation(unit, magnets, remanence, rotor_winding, reluctance, se_flag,
                             se_flag != 0 ? region_current_ : 0.0f, excitation_current_);
  }
  // The windings the list leaves out on the side of path 1 where the listed ones lie: observed
  // by the run. A model with no more windings than listed has none.
  if (in_.result_blocks && state().calc.multi_wdg->key_count < model::get_numwb())
    observe_unlisted_windings(selected_);
  phase_windings();
  if (excitation_key_ > 0) run_.excite_winding(excitation_key_, excitation_current_);
}

// Small runs of coil currents rebuild the windings per phase on the side of path 1 (the
// inside when a winding of the run lies inside it); others get 49 positions.
void MultiDriver::phase_windings() {
  // Windings fed from list files keep their keys: their curves belong to them.
  if (!in_.result_blocks || in_.move_steps >= kPhaseWindingPositions ||
      motion_ != FastMotion::Rotate || list_)
    return;
  if (mc_.exc_kind == 1) {
    if (model::def_phase_wdgs(run_.windings_against_path1().inside ? -mp_.fc_radius
                                                                   : mp_.fc_radius) ==
        model::kPhaseDone)
      publish_phase_windings();
  } else {
    in_.move_steps = kSmallRunPositions;
    mc_.nmove = mc_.num_move_pos = in_.move_steps;
  }
}

// The loss switch of the FE control data: iron, magnet and conductor losses over the
// positions, and the loss data in the result file. A run under load keeps its losses and
// values as the load cases from 2 on, the first being that of no load.
void MultiDriver::solve() {
  const bool losses = run_.loss_switch();
  // The current of the run: the nominal current at the last of its current steps (a last
  // current of 0 % is a run at no load, whatever the nominal current).
  bool loaded = std::fabs(in_.current * mc_.last_cur) >= kNoLoadCurrent;
  if (control_word_ == kFixedCurrents) {
    const MultiWdgTab& t = *state().calc.multi_wdg;
    const auto n = static_cast<std::ptrdiff_t>(std::clamp(t.key_count, 0, kMaxRunWindings));
    loaded = std::any_of(t.amplitude.begin(), t.amplitude.begin() + n,
                         [](float a) { return std::fabs(a) >= kNoLoadCurrent; });
  }
  const int offset_at_call = mc_.snapshot_offset;
  mc_.snapshot_offset = loaded ? 1 : 0;
  // A single position with losses: the iron of a rotating field, for the run only.
  auto& form = state().model.mc_key_curves->mck_fillf;
  const float form1 = form[1], form2 = form[2];
  if (losses && mc_.num_move_pos <= 1 && mc_.nsteps >= 1)
    form[1] = form[2] = kSinglePositionFormFactor;
  // Graphics as at the call before the result sections.
  grf::view().graphics_on = run_.graphics_at_call();
  run_.protocol("Multiple I/x-calculation");
  if (c_.problem_type == kProblemMagnetostatic) {
    status_ = run_.solve(args_, {" Calculation airgap 1", " Calculation additional path",
                                 "Multiple I/x-calculation"},
                         mc_.explicit_mode != 0 ? 0 : 1, losses);
    run_.keep_field(status_ == 0 && args_.stats.positions >= 3);
    if (status_ != 0) {
      run_.mark_failed();
      message_ = status_ == kRunRefused ? kFastRunPathWrong : " Error in Multiple I/x-calculation ";
      if (!args_.message.empty()) message_ += "\n" + args_.message;
      mp_.fc_radius = mp_.fc_radius2 = 0.0f;
      stored_.count = 0;
    }
  }
  mc_.snapshot_offset = offset_at_call;
  form[1] = form1;
  form[2] = form2;
  in_.move_steps = mc_.num_move_pos;
  // The macro's count lines after a run: its move steps, start angle and range.
  if (in_.result_blocks) run_.write_run_count_lines(in_.group, in_.entry);
  if (status_ == 0) results(losses);
}

// The losses of the run: the machine parameters and, with the loss print-out on, the losses
// of the load points; the calculation time.
void MultiDriver::results(bool losses) {
  mp_.skew_angle = in_.skew_angle;
  mp_.nskew = static_cast<int>(std::lround(in_.skew_steps));
  mc_.shape_phase = in_.current_angle;
  run_.clock();
  if (losses && in_.phi_start == 0.0f)
    run_.write_loss_sections(state().model.fe_loss->print_control != 0);
  write_time_calc(run_.result_unit(), run_.timer());
  run_.protocol("End Multiple I/x-calculation");
}

}  // namespace
}  // namespace fast_multi_detail

bool currents_from_list_file(float cur_control) {
  const long word = std::lround(cur_control);
  return word == kCurControlList || word == kCurControlListMode;
}

void fast_multi(const FastRunServices& services, FastMultiInput& in, int& status,
                std::string& message) {
  fast_multi_detail::MultiDriver run(services, in, status, message);
  run.go();
}

void fast_multi(const FastRunServices& services, FastRunRecords records, const std::string& file,
                bool with_excitation) {
  model::TplPar& par = records.par;
  model::TplGpar& gpar = records.gpar;
  FastMultiInput in;
  in.move_action = static_cast<int>(std::lround(par[0]));
  in.arm_length = par[1];
  in.pole_pairs = par[2];
  in.model_poles = par[3];
  in.skew_angle = par[4];
  in.skew_steps = par[5];
  in.radius1 = par[6];
  in.radius2 = par[7];
  in.force_paths = par[8];
  in.current = par[9];
  in.current_angle = par[10];
  in.parallel = par[11];
  in.cur_control = par[12];
  in.max_current = par[13];
  in.current_steps = par[14];
  in.range_phi = gpar[0];
  in.phi_start = gpar[1];
  in.speed = gpar[2];
  in.move_steps = records.ipar[0];
  in.poc_file = std::string(trimmed(file));
  in.with_excitation = with_excitation;
  in.result_blocks = true;
  in.group = records.group;
  in.entry = records.entry;
  std::string text;
  int& status = records.status;
  fast_multi(services, in, status, text);
  records.group = in.group;
  records.entry = in.entry;
  par[1] = in.arm_length;
  par[2] = in.pole_pairs;
  if (control().coord_system == kCoordPolar && in.move_action >= 2) {
    // The circle of a run in time, in mm; none after a failed run.
    par[6] = status == 0 ? state().base.machine->fc_radius * 1000.0f : 0.0f;
  } else if (control().coord_system == kCoordPolar) {
    // The radii used, in mm; none after a failed run.
    const MachineParam& mp = *state().base.machine;
    par[6] = status == 0 ? mp.fc_radius * 1000.0f : 0.0f;
    if (!with_excitation) par[7] = status == 0 ? mp.fc_radius2 * 1000.0f : 0.0f;
    if (status == 0) state().calc.fc_path->control = 0;
  } else if (status != 0) {
    par[6] = 0.0f;
  }
  if (status == 0) par[9] = in.current;
  records.ipar[0] = in.move_steps;
  // The run's detail follows its own line; both go into the caller's one.
  for (char& ch : text)
    if (ch == '\n') ch = ' ';
  if (records.message_len > 0)
    records.message = blank_pad(trimmed(text), static_cast<std::size_t>(records.message_len));
}

}  // namespace quelm::calc
