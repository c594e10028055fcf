#include "qsl/backends/fast_multi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/machine_param_block.h"
#include "calc/eval/result_file_header.h"
#include "calc/losses/move_loss_report.h"
#include "calc/losses/current_shape_input.h"
#include "calc/magstat/calc_timer.h"
#include "calc/magstat/curve_loading.h"
#include "calc/multi/force_path_tab.h"
#include "calc/multi/move_paths.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/multirun/multi_run.h"
#include "calc/solver/solver_control.h"
#include "io/files/file_units.h"
#include "model/db/db_elements.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/chains/ndchn_services.h"
#include "model/materials/loss_data.h"
#include "model/regions/superel_state.h"
#include "model/transform/rotor_move.h"
#include "model/windings/poc_file.h"
#include "qsl/backends/force_path_input.h"
#include "qsl/backends/iteration_controls.h"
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
constexpr const char* kNotInAir = "Position fc-radius not in air";
// The run kind of a run in time (the moving part stands, the currents shift).
constexpr int kTimeRun = 3;
constexpr float kRectangleReach = 1.3f;  // the rectangle round the part beyond the line
constexpr float kNoLoadCurrent = 1e-4f;


void protocol_line(std::string_view text) {
  io::FileUnits& u = *state().io.file_units;
  store::write_protocol(u.protocol_unit, u.protocol_name, text);
}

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
void fixed_winding_currents() {
  const model::WbTable& wb = model::db().wb_table;
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  int n = 0;
  for (int k = 1; k <= wb.hwm && n < calc::kMaxRunWindings; ++k) {
    if (!wb.in_use(k)) continue;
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

// The extra force paths of the run: the path input of the last call is dropped, so that a
// script run regenerates every path from its definition and an interactive one asks again;
// the points become the run's extra lines, whose forces it integrates (not sampled, following
// the movement). False with the status and message of the input when it failed.
bool extra_force_paths(int& status, std::string& message) {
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

// The move and force path of a linear run: the polyline of the script's points, or the
// rectangle that encloses the part of the model beyond the air-gap line at `line` (m): below a
// horizontal line for a movement in x, to the right of a vertical one for a movement in y. The
// part inside the path is the one that moves (unless the move-outside switch is set). Empty
// with the message when it cannot be made.
bool linear_path(bool polyline, float line, float range_x, float range_y, std::vector<float>& xs,
                 std::vector<float>& ys, std::string& text) {
  xs.clear();
  ys.clear();
  if (polyline) {
    const calc::FcPathPoints& pts = *state().calc.fc_path;
    const int n = std::clamp(pts.count, 0, static_cast<int>(pts.x.size()));
    if (n <= 1) {
      text = kPathInputError;
      return false;
    }
    xs.assign(pts.x.begin(), pts.x.begin() + n);
    ys.assign(pts.y.begin(), pts.y.begin() + n);
    return true;
  }
  // Exactly one component of the movement, and a line.
  const bool in_x = range_x != 0.0f && range_y == 0.0f;
  const bool in_y = range_y != 0.0f && range_x == 0.0f;
  if (line == 0.0f || (!in_x && !in_y)) {
    text = kPathInputError;
    return false;
  }
  float xmin = 0.0f, ymin = 0.0f, xmax = 0.0f, ymax = 0.0f;
  model::ndchn_extent(xmin, ymin, xmax, ymax);
  const float r = line, k = kRectangleReach;
  float tx = 0.0f, ty = 0.0f;
  if (in_y) {
    const float y0 = ymin + (ymax - ymin) / k;
    xs = {r, r, r + k * (xmax - r), r + k * (xmax - r), r, r};
    ys = {y0, y0 - k * (y0 - ymin), y0 - k * (y0 - ymin), y0 + k * (ymax - y0),
          y0 + k * (ymax - y0), y0};
    tx = r;
    ty = y0;
  } else {
    const float d = (xmax - xmin) / k;
    const float low = r - k * (r - ymin);
    xs = {xmax + d, xmin - d, xmin - d, xmax + d, xmax + d};
    ys = {r, r, low, low, r};
    tx = 0.5f * (xmax + xmin);
    ty = r;
  }
  if (!point_in_air(tx, ty)) {
    xs.clear();
    ys.clear();
    text = kNotInAir;
    return false;
  }
  return true;
}

}  // namespace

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

  // The result file with its header.
  int unit = -1, flag = 0;
  std::string comment;
  calc::open_file_data_di(unit, flag, comment, 0, "BCH", kResultTitle);
  if (flag != 0) return fail(1, " The result file could not be opened ");
  units.result_unit = unit;
  // A completed run ends with the field of the model it put back: that field stays.
  bool keep_field = false;
  auto close_result = [&]() {
    std::string name;
    int u = units.result_unit;
    if (u > 0) io::file_close(u, name, 1, 0);
    units.result_unit = 0;
    store::save_par();
    model::ModelDb& d = model::db();
    std::vector<float> vp_re = std::move(d.nod_table.vp_re), vp_im = std::move(d.nod_table.vp_im);
    std::vector<float> nu_1 = std::move(d.ele_table.reluc_1), nu_2 = std::move(d.ele_table.reluc_2);
    d.assign(*at_call);
    if (keep_field && vp_re.size() == d.nod_table.vp_re.size() &&
        nu_1.size() == d.ele_table.reluc_1.size()) {
      d.nod_table.vp_re = std::move(vp_re);
      d.nod_table.vp_im = std::move(vp_im);
      d.ele_table.reluc_1 = std::move(nu_1);
      d.ele_table.reluc_2 = std::move(nu_2);
    }
    model::mesh_index_stale();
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
  mp.speed = in.speed;
  // The extra force paths asked for; any switches the force evaluation on.
  state().calc.move_paths->count =
      std::clamp(static_cast<int>(std::lround(in.force_paths)), 0, calc::kMaxPaths);
  if (state().calc.move_paths->count > 0) mc.eval_force = 1;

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
    if (st == calc::kCurvesNotLoaded) {
      close_result();
      return fail(1, trimmed(curve_text));
    }
    if (c.nonlin_flag != 0) sc.maxit = static_cast<int>(std::lround(fe.num_nonl_it));
  }

  // The windings and their currents: from the current-waveform file, or the fixed currents the
  // windings hold.
  if (model::get_numwb() == 0) {
    close_result();
    return fail(1, " windings not defined ");
  }
  const int control_word = static_cast<int>(std::lround(in.cur_control));
  if (control_word == 2) {
    close_result();
    return fail(1, "Current Control not yet implemented");
  }
  // The period of the movement: a pole-pair pitch in degrees, the two-pole width in mm, or the
  // time of one period of the currents in seconds.
  float period = 360.0f / static_cast<float>(mp.num_pol_pair);
  if (motion == FastMotion::Linear) period = in.model_poles;
  if (motion == FastMotion::Time) period = in.speed > 0.0f ? 1.0f / in.speed : 0.0f;
  if (!(period > 0.0f)) {
    close_result();
    if (motion == FastMotion::Time) return fail(1, " Frequency of the currents not defined ");
    return fail(1, rotating ? " 2xpole-with in [degree] not defined "
                            : " 2xpole-with in [mm] not defined ");
  }
  if (control_word == kFixedCurrents) {
    fixed_winding_currents();
  } else {
    std::string path, finder_message;
    int st = 0;
    find_poc_file(in.poc_file, path, st, finder_message, kFinderMessageLength);
    if (st == 0) {
      calc::PocInputResult diagram;
      st = calc::input_poc_file(diagram, 0.0f, kPocInputMode, in.current, path, finder_message);
      calc::MultiWdgTab& t = *state().calc.multi_wdg;
      for (int i = 0; i < t.key_count; ++i) t.amplitude[static_cast<std::size_t>(i)] = in.current;
    }
    if (st != 0) {
      close_result();
      return fail(1, " No files or Error in read file xx.poc ");
    }
  }
  mp.skew_angle = in.skew_angle;
  mp.nskew = static_cast<int>(std::lround(in.skew_steps));
  mp.move_period = period;

  // The run: one beta step, the current steps up to the last current.
  const int steps = std::clamp(static_cast<int>(std::lround(in.current_steps)), 1, calc::kMaxGridCurrents);
  mc.move_action = rotating ? 0 : motion == FastMotion::Linear ? 1 : kTimeRun;
  mc.nmove = in.move_steps;
  mc.num_move_pos = in.move_steps;
  mc.nsteps = steps;
  mc.first_cur = 0.0f;
  mc.last_cur = in.max_current / 100.0f;
  mc.currents.fill(1.0f);
  for (int k = 1; k <= steps; ++k)
    mc.currents[static_cast<std::size_t>(k - 1)] = mc.last_cur * static_cast<float>(k) / steps;
  mc.n_beta = 1;
  state().calc.ident_grid->angles.fill(0.0f);
  mc.shape_phase = in.current_angle;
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
  mc.calc_speed = in.speed;
  // The motion flag: positions of the moving part, or times.
  c.ctrl_word_block.set_integer(kWordMoveFlag, motion == FastMotion::Time ? 0 : 1);
  // The part that moves: the rotor (inside the move path), or the outside part when the FE
  // control data say so; whatever a turn before left in the word.
  model::set_move_outer_region(state().model.superel->move_outside != 0 ? 1 : 0);
  // The frequency of the losses and of the induced voltages.
  float frequency = static_cast<float>(mp.num_pol_pair) * in.speed / 60.0f;
  if (motion == FastMotion::Linear) frequency = in.speed * 1000.0f / period;
  if (motion == FastMotion::Time) {
    // One period of the currents: two poles, no skew, no pole pairs.
    frequency = in.speed;
    mp.npols_gen = 2;
    mp.skew_angle = 0.0f;
    mp.nskew = 0;
    mp.num_pol_pair = 0;
  }
  mc.loss_freq = frequency;
  c.field_freq = static_cast<float>(kTwoPiDouble * frequency);

  // Force integration path 1, which is the move path too: a circle (an arc on a sector model)
  // in the air gap of a polar model, the path round the part that moves of a linear run. A run
  // in time keeps the path that parts the machine (for the sides of its losses and the torque
  // on the standing rotor) and moves nothing.
  for (int slot : {calc::kSlotMovePath, calc::kSlotForcePath1, calc::kSlotForcePath2})
    calc::path_slot(slot).count = 0;
  const bool polar = c.coord_system == kCoordPolar;
  bool forces = true;
  if (polar) {
    const float radius = in.radius1 > 0.0f ? in.radius1 / 1000.0f : default_path_radius();
    if (radius > 0.0f) {
      mp.fc_radius = radius;
      calc::PathSpec spec;
      spec.colour = 1;
      spec.x1 = radius;
      std::vector<float> xs, ys;
      calc::def_move_path(spec, xs, ys);
      calc::set_path_slot(calc::kSlotForcePath1, xs, ys);
      in.radius1 = radius * 1000.0f;
    } else if (rotating) {
      close_result();
      return fail(1, " No air gap found for the force path ");
    }
  } else {
    // A line of 1 (or a polyline mode of the script) takes the script's polyline; a run in
    // time has a path only by the polyline.
    const bool polyline = (motion == FastMotion::Linear && std::lround(in.radius1) == 1) ||
                          state().calc.fc_path->control != 0;
    std::vector<float> xs, ys;
    std::string text;
    if (motion == FastMotion::Linear || polyline) {
      if (!linear_path(polyline, in.radius1 / 1000.0f, in.range_phi, in.phi_start, xs, ys,
                       text)) {
        mp.fc_radius = 0.0f;
        close_result();
        return fail(1, text);
      }
      if (!polyline) mp.fc_radius = in.radius1 / 1000.0f;
      mp.fc_radius2 = 0.0f;
      calc::set_path_slot(calc::kSlotForcePath1, xs, ys);
    }
    // The path round the moving part runs beyond the mesh: this build integrates no forces
    // along it.
    forces = false;
  }
  mc.force_eval = forces ? 1 : -1;

  // The extra force paths: their points before the position loop, then handed to the run as its
  // extra lines, along which it integrates the force at every position.
  if (mc.eval_force != 0 && motion != FastMotion::Time && forces) {
    int st = 0;
    std::string text;
    if (!extra_force_paths(st, text)) {
      close_result();
      return fail(st, trimmed(text));
    }
  } else {
    mc.extra_line_count = 0;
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

  protocol_line("Multiple I/x-calculation");
  if (c.problem_type == kProblemMagnetostatic) {
    calc::MultiRunArgs args;
    args.periodicity = mc.explicit_mode != 0 ? 0 : 1;
    args.path1_title = blank_pad(" Calculation airgap 1", 40);
    args.path2_title = blank_pad(" Calculation additional path", 40);
    args.line_title = blank_pad("Multiple I/x-calculation", 40);
    args.write_file = 1;
    args.losses = args.cu_losses = args.loss_data = losses ? 1 : 0;
    calc::MultiRunServices services;
    services.save_undo = store::save_wrkbuf_tmp;
    services.save_temp = store::save_wrkbuf_tmp_new;
    services.protocol = protocol_line;
    calc::calc_field_multi(args, services);
    status = args.status;
    keep_field = status == 0 && args.stats.positions >= 3;
    if (status != 0) {
      message = status == calc::kRunRefused
                    ? " Problem with move path definition, co_system wrong "
                    : " Error in Multiple I/x-calculation ";
      if (!args.message.empty()) message += "\n" + args.message;
      mp.fc_radius = 0.0f;
    }
  }
  mc.snapshot_offset = offset_at_call;
  in.move_steps = mc.num_move_pos;
  if (status == 0) {
    mp.skew_angle = in.skew_angle;
    mp.nskew = static_cast<int>(std::lround(in.skew_steps));
    calc::time_calc(timer, hour, minute);
    // The losses of the run: the machine parameters and, with the loss print-out on, the
    // losses of the load points.
    if (losses && in.phi_start == 0.0f && units.result_unit > 0) {
      calc::print_machine_parameters(units.result_unit);
      if (state().model.fe_loss->print_control != 0)
        calc::print_losses_calc_movement(units.result_unit);
    }
    calc::write_time_calc(units.result_unit, timer);
    protocol_line("End Multiple I/x-calculation");
  }
  close_result();
}

void fast_multi(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                int& entry, int& status, const std::string& file, std::string& message,
                int message_len) {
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
  in.poc_file = file;
  group = 11;
  entry = 1;
  std::string text;
  fast_multi(in, status, text);
  par[6] = status == 0 ? in.radius1 : 0.0f;
  ipar[0] = in.move_steps;
  // The run's detail follows its own line; both go into the caller's one.
  for (char& ch : text)
    if (ch == '\n') ch = ' ';
  if (message_len > 0)
    message = blank_pad(trimmed(text), static_cast<std::size_t>(message_len));
}

}  // namespace quelm::qsl
