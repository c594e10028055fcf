#include "qsl/backends/fast_multi.h"

#include <algorithm>
#include <cmath>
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
#include "calc/losses/move_loss_report.h"
#include "calc/losses/current_shape_input.h"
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
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/multi_run.h"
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
#include "qsl/backends/fast_script_services.h"
#include "qsl/backends/force_path_input.h"
#include "qsl/backends/iteration_controls.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/script_file_finders.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/param_file.h"
#include "store/modelfile/protocol_file.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kFastMessageLength = 80;
constexpr int kFinderMessageLength = 60;
constexpr int kPocInputMode = 3;  // the currents follow the shape of the file
constexpr const char* kResultTitle = "***** MULTIPLE CALCULATION OF FORCES AND FLUX ***";
constexpr float kSameRadius = 1e-6f;
constexpr const char* kPathInputError = "Error in move or force path input";
// The run kind of a run in time (the moving part stands, the currents shift).
constexpr int kTimeRun = 3;
constexpr float kNoLoadCurrent = 1e-4f;
constexpr int kWindingKeys = 200;             // windings met by the winding geometry
constexpr int kPhaseWindingPositions = 7;     // runs of fewer positions rebuild the windings
constexpr int kSmallRunPositions = 49;
constexpr int kExcitationColour = 2;
constexpr int kSpareUnits = 8;  // file units kept free for the run itself
constexpr const char* kUnitsShort = "Not every force-density file written: no file unit left";

// The result-name switch of the log and the graphics switch as the call found them, put back
// on every way out.
struct SwitchesAtCall {
  float name_bch_log = state().calc.fe_contr->name_bch_log;
  int graphics_on = grf::view().graphics_on;
  SwitchesAtCall() = default;
  SwitchesAtCall(const SwitchesAtCall&) = delete;
  SwitchesAtCall& operator=(const SwitchesAtCall&) = delete;
  ~SwitchesAtCall() {
    state().calc.fe_contr->name_bch_log = name_bch_log;
    grf::view().graphics_on = graphics_on;
  }
};

// The radial extent of an element.
void element_radii(int key, float& rmin, float& rmax) {
  const model::ModelDb& d = model::db();
  rmin = 1e30f;
  rmax = -1e30f;
  model::EleNodes nodes{};
  int k = key;
  const int n = model::read_ele_nd(model::kByKey, k, nodes);
  for (int i = 0; i < n; ++i) {
    const auto node = static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)]);
    const float r = std::hypot(d.nod_table.x[node], d.nod_table.y[node]);
    rmin = std::min(rmin, r);
    rmax = std::max(rmax, r);
  }
}

// Iron, magnets and current-carrying regions.
bool active_element(int key) {
  const model::ModelDb& d = model::db();
  const auto e = static_cast<std::size_t>(key);
  if (d.ele_table.mag_1[e] != 0.0f || d.ele_table.mag_2[e] != 0.0f) return true;
  if (std::fabs(d.ele_table.reluc_1[e]) < 1.0f) return true;
  const int se = std::abs(d.ele_table.sekey[e]);
  if (!d.se_table.in_use(se)) return false;
  const auto s = static_cast<std::size_t>(se);
  if (d.se_table.mcv_typ[s] > 0 || d.se_table.curd_re[s] != 0.0f) return true;
  const int sr = d.se_table.srkey[s];
  return sr > 0 && d.sr_table.in_use(sr) && d.sr_table.wbkey[static_cast<std::size_t>(sr)] != 0;
}

// The current control of constant currents.
constexpr int kFixedCurrents = 6;

// Every winding of the model in the excitation and observed lists with the current it holds,
// constant over the positions.
void fixed_winding_currents(int excitation_key) {
  const model::WbTable& wb = model::db().wb_table;
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  int n = 0;
  for (int k = 1; k <= wb.hwm && n < calc::kMaxRunWindings; ++k) {
    if (!wb.in_use(k) || k == excitation_key) continue;
    const auto at = static_cast<std::size_t>(n);
    t.keys[at] = k;
    t.kind[at] = calc::kSrcWinding;
    t.amplitude[at] = wb.cur_re[static_cast<std::size_t>(k)];
    t.phases[at] = 0.0f;
    if (n < calc::kMaxRunColumns) {
      t.flux_kind[at] = calc::kSrcWinding;
      t.flux_key[at] = k;
      t.flux_key2[at] = t.flux_kind2[at] = 0;
    }
    ++n;
  }
  t.key_count = t.count_pos = n;
  t.shape = calc::ShapeDef{};
  t.shape.code = model::kShapeInf;
  t.tab_n.fill(0);
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.num_windings = n;
  mc.pos_wdg_count = std::min(n, calc::kMaxRunColumns);
}


// How the run moves: the rotor turns (polar models), the mover shifts (cartesian and r-z
// models) or nothing moves and the currents shift in time.
enum class FastMotion { Rotate, Linear, Time };

FastMotion fast_motion(int move_action) {
  if (move_action >= 2) return FastMotion::Time;
  return control().coord_system == kCoordPolar ? FastMotion::Rotate : FastMotion::Linear;
}

// A point in air: an element holds it and it is neither iron nor magnet.
bool point_in_air(float x, float y) {
  int key = 0, st = 1;
  model::find_ele_at_xy(x, y, key, st);
  if (st != 0 || key < 1) return false;
  const model::EleTable& et = model::db().ele_table;
  const auto e = static_cast<std::size_t>(key);
  return static_cast<int>(et.reluc_1[e]) >= 1 && et.mag_1[e] == 0.0f && et.mag_2[e] == 0.0f;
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
constexpr std::array<const char*, 3> kRunCountLines = {
    "Number of move steps                  m.nu_move_steps",
    "Start angle                           m.phi_start",
    "Move range  [Degr}                    m.range_phi"};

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
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  const calc::PathSlot& p1 = calc::path_slot(calc::kSlotForcePath1);
  const int listed = std::clamp(t.key_count, 0, calc::kMaxRunWindings);
  if (listed >= static_cast<int>(selected.size()) || p1.count < 3) return 0;
  const std::span<const float> xs(p1.x.data(), static_cast<std::size_t>(p1.count));
  const std::span<const float> ys(p1.y.data(), static_cast<std::size_t>(p1.count));
  bool all_inside = true;
  for (int i = 0; i < listed; ++i) {
    int kind = t.kind[static_cast<std::size_t>(i)], in_polygon = 0;
    calc::ent_in_polygon(kind, std::abs(t.keys[static_cast<std::size_t>(i)]), xs, ys, in_polygon);
    all_inside = all_inside && in_polygon != 0;
  }
  int count = 0, last_key = 0, added = 0;
  for (const std::int32_t key : selected) {
    int found = 0;
    if (all_inside) {
      calc::wdg_in_polygon(key, xs, ys, found, count, last_key);
    } else {
      calc::wdg_out_polygon(key, xs, ys, found, count, last_key);
    }
    if (found == 0) continue;
    const auto first = t.keys.begin();
    const bool in_list = std::any_of(first, first + listed, [&](std::int32_t k) {
      return std::abs(k) == key;
    });
    const int columns = std::clamp(mc.pos_wdg_count, 0, calc::kMaxRunColumns);
    const bool observed = std::any_of(t.flux_key.begin(), t.flux_key.begin() + columns,
                                      [&](std::int32_t k) { return std::abs(k) == key; });
    if (in_list || observed || mc.pos_wdg_count >= calc::kMaxRunColumns) continue;
    // An observed column beyond the run's windings is evaluated at its point: the centre of
    // the winding's first subregion, with no second entity.
    const auto at = static_cast<std::size_t>(mc.pos_wdg_count);
    t.flux_kind[at] = calc::kSrcWinding;
    t.flux_key[at] = key;
    t.flux_key2[at] = 0;
    t.flux_kind2[at] = kNoSecondEntity;
    calc::get_entity_center(t.pt_x[at], t.pt_y[at], calc::kSrcWinding, key);
    t.pt_x0[at] = t.pt_x[at];
    t.pt_y0[at] = t.pt_y[at];
    ++mc.pos_wdg_count;
    ++added;
  }
  return added;
}
}  // namespace

bool fast_extra_force_paths(int& status, std::string& message) {
  calc::ForcePath& first = state().calc.force_paths->paths[0];
  first.defined = 0;
  if (control().batch_mode == 0) first.input_type = first.polyline_kind = 0;
  input_move_path(status, message, static_cast<int>(kFastMessageLength));
  if (status > 0) return false;
  const calc::MovePathTab& paths = *state().calc.move_paths;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.force_dens_eval = 1;
  mc.extra_line_count = std::clamp(paths.count, 0, calc::kMaxPaths);
  for (int k = 0; k < calc::kMaxPaths; ++k) {
    const auto u = static_cast<std::size_t>(k);
    const int n = k < mc.extra_line_count ? std::clamp(paths.points[u], 0, calc::kMaxPathPoints) : 0;
    mc.extra_line_points[u] = n;
    mc.eval.line_x[u].assign(paths.coord_1[u].begin(), paths.coord_1[u].begin() + n);
    mc.eval.line_y[u].assign(paths.coord_2[u].begin(), paths.coord_2[u].begin() + n);
    mc.eval.line_use[u] = 0;
    mc.eval.line_fixed[u] = 0;
  }
  return true;
}

std::string force_density_kind(std::string_view stem, int k, int j) {
  const calc::MultiPosTab& names = *state().calc.multi_pos;
  const auto at = static_cast<std::size_t>(k);
  if (k >= 0 && at < names.plot_names.size()) {
    if (stem == "PLT") return std::string(names.plot_names[at].text());
    if (stem == "PLT2") return std::string(names.plot2_names[at].text());
    if (j >= 1 && j <= 3 && !(k == 0 && j > 1))
      return std::string(names.plot3_names[static_cast<std::size_t>(j - 1)][at].text());
  }
  std::string kind = std::string(stem) + std::to_string(k);
  if (j > 0) kind += std::to_string(j);
  return kind;
}

float airgap_path_radius() {
  const model::ModelDb& d = model::db();
  std::vector<std::pair<float, float>> spans;
  for (int k = 1; k <= d.ele_table.hwm; ++k) {
    if (!d.ele_table.in_use(k) || !active_element(k)) continue;
    float a = 0.0f, b = 0.0f;
    element_radii(k, a, b);
    if (a <= b) spans.emplace_back(a, b);
  }
  if (spans.size() < 2) return 0.0f;
  std::sort(spans.begin(), spans.end());
  // The widest ring between the active regions.
  float inner = 0.0f, outer = 0.0f, reach = spans.front().second;
  for (std::size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].first > reach && spans[i].first - reach > outer - inner) {
      inner = reach;
      outer = spans[i].first;
    }
    reach = std::max(reach, spans[i].second);
  }
  if (!(outer > inner)) return 0.0f;
  // The arcs of node chains that split the ring; the middle of its innermost part.
  float split = outer;
  const model::NdchnTable& ct = d.ndchn_table;
  for (int k = 1; k <= ct.hwm; ++k) {
    if (!ct.in_use(k)) continue;
    const auto a = static_cast<std::size_t>(std::abs(ct.ncnod1[static_cast<std::size_t>(k)]));
    const auto b = static_cast<std::size_t>(std::abs(ct.ncnod2[static_cast<std::size_t>(k)]));
    const float ra = std::hypot(d.nod_table.x[a], d.nod_table.y[a]);
    const float rb = std::hypot(d.nod_table.x[b], d.nod_table.y[b]);
    if (std::fabs(ra - rb) > kSameRadius * std::max(ra, 1.0f)) continue;
    if (ra > inner * (1.0f + kSameRadius) && ra < split) split = ra;
  }
  return 0.5f * (inner + split);
}

void fast_multi(FastMultiInput& in, int& status, std::string& message) {
  status = 0;
  message = std::string(kFastMessageLength, ' ');
  auto fail = [&](int code, std::string_view text) {
    status = code;
    message = blank_pad(text, kFastMessageLength);
  };
  // The calculation time of the run, written at the end of its result file.
  std::int32_t timer = 0, hour = 0, minute = 0;
  calc::time_calc(timer, hour, minute);
  SavedIterationControls kept;
  // The model as the call finds it: the run puts its rotor back, and the searches of the
  // set-up only move the cursors of the tables; the call leaves the model as it found it.
  const std::unique_ptr<model::ModelDb> at_call = model::db().clone();
  ControlState& c = control();
  MachineParam& mp = *state().base.machine;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  calc::SolverControl& sc = *state().calc.solver;
  calc::FeContrData& fe = *state().calc.fe_contr;
  io::FileUnits& units = *state().io.file_units;
  const bool batch = c.batch_mode != 0;
  // The macro driver writes the count label of the move steps for the macro it was called by.
  if (in.result_blocks) put_count_line(in.group, in.entry, 0, kMoveStepsLabel);
  in.group = 11;
  in.entry = 1;

  // The result-name switch of the log and the graphics switch, as at the call on every way out.
  SwitchesAtCall switches;
  fe.name_bch_log = 1.0f;
  if (!batch) grf::view().graphics_on = 1;

  // The result file with its header.
  int unit = -1, flag = 0;
  std::string comment;
  calc::open_file_data_di(unit, flag, comment, 0, "BCH", kResultTitle);
  if (flag != 0) return fail(1, " The result file could not be opened ");
  units.result_unit = unit;
  // The force-density and field files of the run.
  std::vector<int> side_files;
  // A completed run ends with the field of the model it put back: that field stays.
  bool keep_field = false;
  auto close_result = [&]() {
    calc::close_fast_run_files(units, side_files);
    store::save_par();
    calc::restore_model_keeping_field(*at_call, keep_field);
  };
  auto fail_closed = [&](int code, std::string_view text) {
    close_result();
    fail(code, text);
  };

  // The movement: a polar model turns its rotor, a cartesian or r-z model shifts its mover, a
  // run in time (move action 2 or more) moves nothing and shifts the currents.
  const FastMotion motion = fast_motion(in.move_action);
  const bool rotating = motion == FastMotion::Rotate;

  // The machine record.
  if (in.arm_length == 0.0f) in.arm_length = 1.0f;
  if (in.pole_pairs == 0.0f) in.pole_pairs = 1.0f;
  mp.arm_length = in.arm_length;
  mp.num_pol_pair = static_cast<int>(std::lround(in.pole_pairs));
  mp.npols_gen = rotating ? std::max(1, static_cast<int>(std::lround(in.model_poles))) : 1;
  // A linear machine scales its results by the pole factor.
  if (motion == FastMotion::Linear) mp.model_factor = in.pole_pairs;
  mp.skew_angle = in.skew_angle;
  mp.nskew = static_cast<int>(std::lround(in.skew_steps));
  mp.num_par_wdgs = in.parallel <= 1.0f ? 1.0f : in.parallel;
  calc::set_run_speed(in.speed);
  // The extra force paths asked for (at most 3); any switches the force evaluation on.
  const int force_paths = std::clamp(static_cast<int>(std::lround(in.force_paths)), 0, calc::kMaxPaths);
  in.force_paths = static_cast<float>(force_paths);
  state().calc.move_paths->count = force_paths;
  if (force_paths > 0) mc.eval_force = 1;

  // The move and force paths.
  calc::FcPathPoints& stored = *state().calc.fc_path;
  const bool polyline_asked = stored.control != 0;
  if (!batch) stored.count = 0;
  // The radius of the air gap the model holds, for a call that gives none.
  const bool polar_turn = c.coord_system == kCoordPolar && motion != FastMotion::Linear;
  const float found_radius =
      polar_turn && in.radius1 == 0.0f && (in.find_radius || motion == FastMotion::Time)
          ? default_path_radius()
          : 0.0f;
  mp.fc_radius = mp.fc_radius2 = 0.0f;
  const bool polar = c.coord_system == kCoordPolar;
  bool forces = true;
  {
    mc.range_phi = in.range_phi;
    mc.phi_start = in.phi_start;
    int npaths = -1;
    int ierr = 0;
    std::string text(kFastMessageLength, ' ');
    if (polar_turn) {
      // A rotation, or a run in time that keeps the circle which parts the machine (for the
      // sides of its losses and the torque on the standing rotor).
      const float radius = in.radius1 != 0.0f ? in.radius1 / 1000.0f : found_radius;
      mp.fc_radius = radius;
      mp.fc_radius2 = in.with_excitation ? 0.0f : in.radius2 / 1000.0f;
      npaths = mp.fc_radius > 0.0f && mp.fc_radius2 == 0.0f ? 1 : 2;
      if (motion == FastMotion::Time && radius <= 0.0f) npaths = -1;
      mc.move_action = 0;
    } else if (motion == FastMotion::Linear || polyline_asked) {
      // A line of 1 (or a polyline mode of the script) takes the script's polyline; a run in
      // time has a path only by the polyline.
      const long line = std::lround(in.radius1);
      const bool polyline = (motion == FastMotion::Linear && line == 1) || polyline_asked;
      stored.control = polyline ? 1 : 0;
      if (!polyline && !(line < 1 && batch)) mp.fc_radius = in.radius1 / 1000.0f;
      npaths = 1;
      mc.move_action = 1;
      // The path round the moving part runs beyond the mesh: this build integrates no forces
      // along it.
      forces = false;
    } else {
      forces = false;
    }
    input_fast_path(npaths, ierr, text);
    stored.control = polyline_asked ? 1 : 0;
    if (ierr != 0) return fail_closed(ierr, trimmed(text));
    if (polar && motion != FastMotion::Linear && mp.fc_radius > 0.0f) in.radius1 = mp.fc_radius * 1000.0f;
  }

  // The excitation winding of the variant that feeds one (the winding scan also sets the
  // magnet and slot data of the machine, which the other runs leave as they are).
  int excitation_key = 0;
  float excitation_current = 0.0f;
  // The windings the scan met, in element order (filled by the scan only).
  std::vector<std::int32_t> selected;
  bool scanned = false;
  // Current-carrying regions outside the windings (a superelement-excited rotor) and their
  // total current, from the scan.
  int current_regions = 0;
  float region_current = 0.0f;
  if (in.with_excitation) {
    std::vector<std::int32_t> keys(kWindingKeys, 0);
    int num = 0, num_out = 0, exc_found = 0, nothing = 0, magnets = 0, regions = 0, st = 0;
    float exc_current = 0.0f, radius = mp.fc_radius;
    model::winding_geometry(keys, num, num_out, exc_found, exc_current, nothing, magnets, regions,
                            radius, st);
    selected.assign(keys.begin(), keys.begin() + std::clamp(num, 0, kWindingKeys));
    scanned = true;
    if (exc_found == 0 && regions != 0) {
      current_regions = regions;
      region_current = exc_current;
    }
    const model::MachineData& md = model::machine_data();
    if (exc_found != 0 && md.num_exc_wdgs > 0 && in.with_excitation && motion != FastMotion::Time) {
      excitation_key = md.exc_wdg_keys[static_cast<std::size_t>(md.num_exc_wdgs - 1)];
      excitation_current = in.radius2;
      in.group = 16;
      in.entry = 14;
      mp.fc_radius2 = 0.0f;
    }
  }

  // The iteration settings of the call, and the curves.
  if (in.maxit > 0) {
    fe.num_nonl_it = static_cast<float>(in.maxit);
    sc.permode = in.rmod;
    fe.error_perm = in.du_u0;
  }
  sc.maxit = 1;
  {
    int st = 0;
    std::string curve_text, check_text;
    calc::load_mc_for_calc(st, curve_text, check_text);
    if (st == calc::kCurvesNotLoaded) return fail_closed(1, trimmed(curve_text));
    if (c.nonlin_flag != 0) sc.maxit = static_cast<int>(std::lround(fe.num_nonl_it));
  }

  // The windings and their currents: from the current-waveform file, or the fixed currents the
  // windings hold.
  if (model::get_numwb() == 0) return fail_closed(1, " windings not defined ");
  const int control_word = static_cast<int>(std::lround(in.cur_control));
  if (control_word == 2) {
    if (!batch) write_mess("Current Control not yet implemented");
    return fail_closed(1, "Current Control not yet implemented");
  }
  if (in.result_blocks) {
    // The stored currents of the first three windings.
    std::array<float, 3> fixed{};
    const model::WbTable& wb = model::db().wb_table;
    std::size_t n = 0;
    for (int k = 1; k <= wb.hwm && n < fixed.size(); ++k)
      if (wb.in_use(k) && k != excitation_key) fixed[n++] = wb.cur_re[static_cast<std::size_t>(k)];
    const bool any = std::any_of(fixed.begin(), fixed.end(), [](float v) { return v != 0.0f; });
    if (control_word != kFixedCurrents) {
      calc::write_winding_currents(units.result_unit, " winding currents ", fixed[0], fixed[1], fixed[2]);
    } else if (any) {
      calc::write_winding_currents(units.result_unit, "Fixed winding currents ", fixed[0], fixed[1], fixed[2]);
    }
  }
  // The period of the movement: a pole-pair pitch in degrees, the two-pole width in mm, or the
  // time of one period of the currents in seconds.
  float period = 360.0f / static_cast<float>(mp.num_pol_pair);
  if (motion == FastMotion::Linear) period = in.model_poles;
  if (motion == FastMotion::Time) period = in.speed > 0.0f ? 1.0f / in.speed : 0.0f;
  if (!(period > 0.0f)) {
    if (motion == FastMotion::Time) return fail_closed(1, " Frequency of the currents not defined ");
    const char* text = rotating ? " 2xpole-with in [degree] not defined " : " 2xpole-with in [mm] not defined ";
    if (!batch) write_mess(text);
    return fail_closed(1, text);
  }
  mp.move_period = period;

  // The current steps: from no current to the last current.
  const int steps = std::clamp(static_cast<int>(std::lround(in.current_steps)), 1, calc::kMaxGridCurrents);
  in.current_steps = static_cast<float>(steps);
  mc.move_action = rotating ? 0 : motion == FastMotion::Linear ? 1 : kTimeRun;
  mc.nsteps = steps;
  mc.first_cur = 0.0f;
  mc.last_cur = in.max_current / 100.0f;
  mc.currents.fill(1.0f);
  calc::set_current_steps();
  // A run in time has no current angle: the currents of the waveform file follow its phases.
  const float run_angle = motion == FastMotion::Time ? 0.0f : in.current_angle;
  mc.shape_phase = run_angle;
  if (control_word == kFixedCurrents) {
    fixed_winding_currents(excitation_key);
  } else {
    std::string path, finder_message;
    int st = 0;
    find_poc_file(in.poc_file, path, st, finder_message, kFinderMessageLength);
    if (st == 0) {
      calc::PocInputResult diagram;
      st = calc::input_poc_file(diagram, 0.0f, kPocInputMode, in.current, path, finder_message);
    }
    if (st != 0) return fail_closed(1, " No files or Error in read file xx.poc ");
    state().model.templates->current_file = path;
    mp.move_period = period;
    mc.shape_phase = run_angle;
    if (motion == FastMotion::Time) {
      // In time the currents start at their peak: a sine of the file becomes a cosine, and a
      // single winding has phase 0.
      calc::MultiWdgTab& t = *state().calc.multi_wdg;
      if (t.shape.code == model::kShapeSin) t.shape.code = model::kShapeCos;
      if (t.key_count == 1) t.phases[0] = 0.0f;
    }
    calc::plot_wdg_currents(in.current);
  }
  mp.skew_angle = in.skew_angle;
  mp.nskew = static_cast<int>(std::lround(in.skew_steps));
  mp.move_period = period;
  const int runs = mc.nsteps;

  // The run: one beta step, the current steps up to the last current.
  mc.nmove = in.move_steps;
  mc.num_move_pos = in.move_steps;
  mc.n_beta = 1;
  state().calc.ident_grid->angles.fill(0.0f);
  mc.current_source = 3;
  mc.exc_kind = 1;
  mc.reset_to_start = 1;
  mc.phi_start = in.phi_start;
  mc.move_start = rotating ? in.phi_start : 0.0f;
  mc.range_phi = in.range_phi;
  // A rotation on a current waveform covers at most one period; a run in time covers one
  // period when no time range is given.
  if (rotating && mc.explicit_mode == 0 && in.range_phi - in.phi_start > period)
    mc.range_phi = in.phi_start + period;
  if (motion == FastMotion::Time && !(in.range_phi > 0.0f)) mc.range_phi = period;
  // The motion flag: positions of the moving part, or times.
  c.ctrl_word_block.set_integer(kWordMoveFlag, motion == FastMotion::Time ? 0 : 1);
  // The part that moves: the rotor (inside the move path), or the outside part when the FE
  // control data say so; whatever a turn before left in the word.
  model::set_move_outer_region(state().model.superel->move_outside != 0 ? 1 : 0);
  // The frequency of the losses and of the induced voltages.
  float frequency = static_cast<float>(mp.num_pol_pair) * in.speed / 60.0f;
  if (motion == FastMotion::Linear) frequency = in.speed * 1000.0f / period;
  if (motion == FastMotion::Time) {
    // One period of the currents: two poles, no skew; one pole pair for the currents of a
    // waveform file, none for constant currents.
    frequency = in.speed;
    mp.npols_gen = 2;
    mp.skew_angle = 0.0f;
    mp.nskew = 0;
    mp.num_pol_pair = control_word == kFixedCurrents ? 0 : 1;
  }
  mc.loss_freq = frequency;
  c.field_freq = static_cast<float>(kTwoPiDouble * frequency);
  mc.force_eval = forces ? 1 : -1;

  // The extra force paths: their points before the position loop, then handed to the run as its
  // extra lines, along which it integrates the force at every position.
  calc::MultiRunArgs args;
  if (mc.eval_force != 0 && motion != FastMotion::Time && forces) {
    int st = 0;
    std::string text;
    if (!fast_extra_force_paths(st, text)) return fail_closed(st, trimmed(text));
    // The force-density files: one per current step for each air gap and each extra path;
    // only the current step 0 without current.
    const int first = std::fabs(in.current) < kNoLoadCurrent && runs == 1 ? 0 : 1;
    const int last = first == 0 ? 0 : runs;
    const bool gap2 = calc::path_slot(calc::kSlotForcePath2).count > 0;
    // The files of the steps share the program's 40 file units with the run: the files for
    // which no unit is left beside those the run needs are not written, and the run is told.
    calc::FastSideFiles side{side_files, 0, kSpareUnits};
    if (c.coord_system != kCoordRz) args.field_unit = side.open("hxy", calc::kFieldStrengthTitle);
    for (int k = first; k <= last; ++k) {
      const auto at = static_cast<std::size_t>(k);
      args.path1_units[at] = side.open(force_density_kind("PLT", k, 0), calc::kForceDensityTitle);
      if (gap2) args.path2_units[static_cast<std::size_t>(std::max(k - 1, 0))] =
                    side.open(force_density_kind("PLT2", k, 0), calc::kForceDensityTitle);
      for (int j = 1; j <= mc.extra_line_count; ++j)
        if (mc.extra_line_points[static_cast<std::size_t>(j - 1)] > 0)
          args.line_units[calc::kLineUnitStride * static_cast<std::size_t>(j - 1) + at] =
            side.open(force_density_kind("PLT3", k, j), calc::kLineDensityTitle);
    }
    if (side.short_of_units) {
      fast_protocol_line(kUnitsShort);
      if (batch) qsl_warning_f(kUnitsShort);
    }
  } else {
    mc.extra_line_count = 0;
  }

  // The macro's texts and values into the macro tables and the history of the run.
  if (in.result_blocks) {
    MacroValues v = macro_values(in);
    v.par[6] = rotating ? mp.fc_radius * 1000.0f : static_cast<float>(stored.control);
    record_macro_run(in.group, in.entry, v);
  }

  // Without the scan of the excitation variant the windings are scanned here, the machine data
  // put back after it.
  if (in.result_blocks && !scanned) {
    const MachineParam mp_kept = mp;
    const model::MachineData md_kept = model::machine_data();
    std::vector<std::int32_t> keys(kWindingKeys, 0);
    int num = 0, num_out = 0, exc_found = 0, nothing = 0, magnets = 0, regions = 0, st = 0;
    float exc_current = 0.0f, radius = mp.fc_radius;
    model::winding_geometry(keys, num, num_out, exc_found, exc_current, nothing, magnets,
                            regions, radius, st);
    selected.assign(keys.begin(), keys.begin() + std::clamp(num, 0, kWindingKeys));
    scanned = true;
    if (exc_found == 0 && regions != 0) {
      current_regions = regions;
      region_current = exc_current;
    }
    mp = mp_kept;
    model::machine_data() = md_kept;
  }

  // The result file: the machine, its windings and their periodicity.
  if (in.result_blocks) {
    calc::report_calculation(run_angle, mc.range_phi,
                             control_word == kFixedCurrents ? calc::kNoCurrentFile
                                                            : state().calc.multi_wdg->shape.code);
    calc::machine_data(units.result_unit);
    model::calc_windings_factors(units.result_unit);
    int magnets = 0;
    float remanence = 0.0f;
    calc::model_magnets(magnets, remanence);
    const int rotor_winding = excitation_key > 0 ? 1 : 0;
    const int se_flag = rotor_winding == 0 ? current_regions : 0;
    const int reluctance = magnets == 0 && rotor_winding == 0 && se_flag == 0 ? 1 : 0;
    calc::write_machine_excitation(units.result_unit, magnets, remanence, rotor_winding,
                                   reluctance, se_flag, se_flag != 0 ? region_current : 0.0f,
                                   excitation_current);
  }

  // The windings the list leaves out on the side of path 1 where the listed ones lie: observed
  // by the run. A model with no more windings than listed has none.
  if (in.result_blocks && state().calc.multi_wdg->key_count < model::get_numwb())
    observe_unlisted_windings(selected);

  // Small runs of coil currents rebuild the windings per phase on the side of path 1 (the
  // inside when a winding of the run lies inside it); others get 49 positions.
  if (in.result_blocks && in.move_steps < kPhaseWindingPositions && motion == FastMotion::Rotate) {
    if (mc.exc_kind == 1) {
      const calc::PathSlot& p1 = calc::path_slot(calc::kSlotForcePath1);
      const calc::MultiWdgTab& t = *state().calc.multi_wdg;
      bool inside = false;
      const std::span<const float> xs(p1.x.data(), static_cast<std::size_t>(p1.count));
      const std::span<const float> ys(p1.y.data(), static_cast<std::size_t>(p1.count));
      for (int i = 0; i < std::min(t.key_count, calc::kMaxRunWindings) && p1.count > 2; ++i) {
        int kind = calc::kSrcWinding, in_polygon = 0;
        calc::ent_in_polygon(kind, t.keys[static_cast<std::size_t>(i)], xs, ys, in_polygon);
        inside = inside || in_polygon != 0;
      }
      model::def_phase_wdgs(inside ? -mp.fc_radius : mp.fc_radius);
      calc::publish_phase_windings();
    } else {
      in.move_steps = kSmallRunPositions;
      mc.nmove = mc.num_move_pos = in.move_steps;
    }
  }

  // The excitation winding carries its current, drawn filled.
  if (excitation_key > 0) {
    calc::set_wdg_current(excitation_key, excitation_current, 0.0f);
    model::draw_wdg_fill(excitation_key, kExcitationColour);
  }

  // The loss switch of the FE control data: iron, magnet and conductor losses over the
  // positions, and the loss data in the result file. A run under load keeps its losses and
  // values as the load cases from 2 on, the first being that of no load.
  const bool losses = state().model.fe_loss->loss_flag != 0;
  bool loaded = std::fabs(in.current) >= kNoLoadCurrent;
  if (control_word == kFixedCurrents) {
    const calc::MultiWdgTab& t = *state().calc.multi_wdg;
    const auto n = static_cast<std::ptrdiff_t>(std::clamp(t.key_count, 0, calc::kMaxRunWindings));
    loaded = std::any_of(t.amplitude.begin(), t.amplitude.begin() + n,
                         [](float a) { return std::fabs(a) >= kNoLoadCurrent; });
  }
  const int offset_at_call = mc.snapshot_offset;
  mc.snapshot_offset = loaded ? 1 : 0;

  // Graphics as at the call before the result sections.
  grf::view().graphics_on = switches.graphics_on;
  fast_protocol_line("Multiple I/x-calculation");
  if (c.problem_type == kProblemMagnetostatic) {
    args.periodicity = mc.explicit_mode != 0 ? 0 : 1;
    args.path1_title = blank_pad(" Calculation airgap 1", 40);
    args.path2_title = blank_pad(" Calculation additional path", 40);
    args.line_title = blank_pad("Multiple I/x-calculation", 40);
    args.write_file = 1;
    args.losses = args.cu_losses = args.loss_data = losses ? 1 : 0;
    run_fast_field_multi(args);
    status = args.status;
    keep_field = status == 0 && args.stats.positions >= 3;
    if (status != 0) {
      message = status == calc::kRunRefused
                    ? " Problem with move path definition, co_system wrong "
                    : " Error in Multiple I/x-calculation ";
      if (!args.message.empty()) message += "\n" + args.message;
      mp.fc_radius = mp.fc_radius2 = 0.0f;
      stored.count = 0;
    }
  }
  mc.snapshot_offset = offset_at_call;
  in.move_steps = mc.num_move_pos;
  // The macro's count lines after a run: its move steps, start angle and range.
  if (in.result_blocks)
    for (std::size_t k = 0; k < kRunCountLines.size(); ++k)
      put_count_line(in.group, in.entry, k, kRunCountLines[k]);
  if (status == 0) {
    mp.skew_angle = in.skew_angle;
    mp.nskew = static_cast<int>(std::lround(in.skew_steps));
    mc.shape_phase = in.current_angle;
    calc::time_calc(timer, hour, minute);
    // The losses of the run: the machine parameters and, with the loss print-out on, the
    // losses of the load points.
    if (losses && in.phi_start == 0.0f && units.result_unit > 0) {
      calc::print_machine_parameters(units.result_unit);
      if (state().model.fe_loss->print_control != 0)
        calc::print_losses_calc_movement(units.result_unit);
    }
    calc::write_time_calc(units.result_unit, timer);
    fast_protocol_line("End Multiple I/x-calculation");
  }
  close_result();
}

void fast_multi(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                int& entry, int& status, const std::string& file, std::string& message,
                int message_len, bool with_excitation) {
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
  in.move_steps = ipar[0];
  in.poc_file = std::string(trimmed(file));
  in.with_excitation = with_excitation;
  in.result_blocks = true;
  in.group = group;
  in.entry = entry;
  std::string text;
  fast_multi(in, status, text);
  group = in.group;
  entry = in.entry;
  par[1] = in.arm_length;
  par[2] = in.pole_pairs;
  if (control().coord_system == kCoordPolar && in.move_action < 2) {
    // The radii used, in mm; none after a failed run.
    const MachineParam& mp = *state().base.machine;
    par[6] = status == 0 ? mp.fc_radius * 1000.0f : 0.0f;
    if (!with_excitation) par[7] = status == 0 ? mp.fc_radius2 * 1000.0f : 0.0f;
    if (status == 0) state().calc.fc_path->control = 0;
  } else if (status != 0) {
    par[6] = 0.0f;
  }
  if (status == 0) par[9] = in.current;
  ipar[0] = in.move_steps;
  // The run's detail follows its own line; both go into the caller's one.
  for (char& ch : text)
    if (ch == '\n') ch = ' ';
  if (message_len > 0)
    message = blank_pad(trimmed(text), static_cast<std::size_t>(message_len));
}

}  // namespace quelm::qsl
