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
#include "calc/eval/result_file_header.h"
#include "calc/losses/current_shape_input.h"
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
  auto close_result = [&]() {
    std::string name;
    int u = units.result_unit;
    if (u > 0) io::file_close(u, name, 1, 0);
    units.result_unit = 0;
    store::save_par();
    model::db().assign(*at_call);
    model::mesh_index_stale();
  };

  // The machine record.
  if (in.arm_length == 0.0f) in.arm_length = 1.0f;
  if (in.pole_pairs == 0.0f) in.pole_pairs = 1.0f;
  mp.arm_length = in.arm_length;
  mp.num_pol_pair = static_cast<int>(std::lround(in.pole_pairs));
  mp.npols_gen = c.coord_system == kCoordPolar
                     ? std::max(1, static_cast<int>(std::lround(in.model_poles)))
                     : 1;
  mp.skew_angle = in.skew_angle;
  mp.nskew = static_cast<int>(std::lround(in.skew_steps));
  mp.num_par_wdgs = in.parallel <= 1.0f ? 1.0f : in.parallel;
  mp.speed = in.speed;
  // The extra force paths asked for; any switches the force evaluation on.
  state().calc.move_paths->count =
      std::clamp(static_cast<int>(std::lround(in.force_paths)), 0, calc::kMaxPaths);
  if (state().calc.move_paths->count > 0) mc.eval_force = 1;
  if (in.move_action != 0 || c.coord_system != kCoordPolar) {
    close_result();
    return fail(calc::kRunRefused, " Problem with move path definition, co_system wrong ");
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
  const float period = 360.0f / static_cast<float>(mp.num_pol_pair);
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
  mc.move_action = 0;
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
  mc.force_eval = 1;
  mc.reset_to_start = 1;
  mc.phi_start = in.phi_start;
  mc.move_start = in.phi_start;
  mc.range_phi = in.range_phi;
  // A run on a current waveform covers at most one period.
  if (mc.explicit_mode == 0 && in.range_phi - in.phi_start > period)
    mc.range_phi = in.phi_start + period;
  mc.calc_speed = in.speed;
  c.ctrl_word_block.set_logical(kWordMoveFlag, true);
  // The frequency of the losses and of the induced voltages.
  const float frequency = static_cast<float>(mp.num_pol_pair) * in.speed / 60.0f;
  mc.loss_freq = frequency;
  c.field_freq = static_cast<float>(kTwoPiDouble * frequency);

  // Force integration path 1: a circle (an arc on a sector model) in the air gap.
  const float radius = in.radius1 > 0.0f ? in.radius1 / 1000.0f : airgap_path_radius();
  if (!(radius > 0.0f)) {
    close_result();
    return fail(1, " No air gap found for the force path ");
  }
  mp.fc_radius = radius;
  calc::PathSpec spec;
  spec.colour = 1;
  spec.x1 = radius;
  std::vector<float> xs, ys;
  calc::def_move_path(spec, xs, ys);
  calc::set_path_slot(calc::kSlotForcePath1, xs, ys);
  calc::path_slot(calc::kSlotMovePath).count = 0;
  calc::path_slot(calc::kSlotForcePath2).count = 0;
  in.radius1 = radius * 1000.0f;

  // The extra force paths: their points before the position loop, then handed to the run as its
  // extra lines, along which it integrates the force at every position.
  if (mc.eval_force != 0 && c.ctrl_word_block.logical(kWordMoveFlag)) {
    int st = 0;
    std::string text;
    if (!extra_force_paths(st, text)) {
      close_result();
      return fail(st, trimmed(text));
    }
  } else {
    mc.extra_line_count = 0;
  }

  protocol_line("Multiple I/x-calculation");
  if (c.problem_type == kProblemMagnetostatic) {
    calc::MultiRunArgs args;
    args.periodicity = mc.explicit_mode != 0 ? 0 : 1;
    args.path1_title = blank_pad(" Calculation airgap 1", 40);
    args.path2_title = blank_pad(" Calculation additional path", 40);
    args.line_title = blank_pad("Multiple I/x-calculation", 40);
    args.write_file = 1;
    calc::MultiRunServices services;
    services.save_undo = store::save_wrkbuf_tmp;
    services.save_temp = store::save_wrkbuf_tmp_new;
    services.protocol = protocol_line;
    calc::calc_field_multi(args, services);
    status = args.status;
    if (status != 0) {
      message = status == calc::kRunRefused
                    ? " Problem with move path definition, co_system wrong "
                    : " Error in Multiple I/x-calculation ";
      if (!args.message.empty()) message += "\n" + args.message;
      mp.fc_radius = 0.0f;
    }
  }
  in.move_steps = mc.num_move_pos;
  if (status == 0) {
    mp.skew_angle = in.skew_angle;
    mp.nskew = static_cast<int>(std::lround(in.skew_steps));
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
