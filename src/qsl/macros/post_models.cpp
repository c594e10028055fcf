// The steps of one `post_models` call, its table of actions and the induction along a path.
#include "qsl/macros/post_models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "base/control_state.h"
#include "base/fixed_text.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/flux_two_points.h"
#include "calc/eval/line_samples.h"
#include "calc/eval/path_in_model.h"
#include "calc/eval/point_flux.h"
#include "calc/fe/element_flux.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/move_paths.h"
#include "model/runs/multi_ctrl.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/chains/ndchn_line.h"
#include "model/db/point_search.h"
#include "model/geometry/coord_helpers.h"
#include "model/templates/template_state.h"
#include "model/windings/end_wind_leak.h"
#include "model/windings/winding_tables.h"
#include "platform/mq_front.h"
#include "qsl/backends/lua_field_values.h"
#include "qsl/macros/reader_frame.h"
#include "qsl/macros/run_post_helpers.h"
#include "qsl/macros/winding_readers.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_var_api.h"
#include "ui/polyline_input.h"
#include "store/buffers/ts_work_buffer.h"

namespace quelm::qsl {

namespace post_models_steps {

// Finds one evaluation action by name, runs it and hands its numbers to a script array.
// lua_post_models ties a PostCall to its own value list, status and message, and the function
// found in table() either adds values or calls fail. Some actions just copy stored results of the
// last run, others read further script variables and evaluate the field, which needs a field
// solution to be held. An action that changes shared state for its evaluation, such as the
// coordinate system or the arm length, puts it back itself. calc_induct_path does the work of
// "induct(x)" on plain arguments.
constexpr int kMessageLength = 60;
constexpr const char* kExportError = "Error exporting data to script";
// As induc_xy says it of a point outside the model.
constexpr const char* kPointOutsideModel = "Element not found, coordinate outside model";
// Field strength per tesla in air (A/m), as the single-precision constant of the program.
constexpr float kHPerTesla = 795774.0f;
// Radius tolerance (percent) within which a straight path in a polar model follows the arc.
constexpr float kArcTolerancePct = 1.0f;
constexpr int kLinePoints = 100000;  // more than any result array holds: the index check speaks

// What an action hands back: the values written on success, the status and message.
struct PostCall {
  // The three references point at variables of lua_post_models, so a PostCall must not outlive
  // that call. They are also why the const methods below can still write.
  std::vector<float>& values;
  int& status;
  std::string& message;

  // Sets the status but does not leave the action: the caller has to return itself, often as
  // `return c.fail(...)`. Values already added stay in the list, but a status other than 0 keeps
  // them from being written.
  void fail(std::string_view text) const {
    status = 1;
    message = blank_pad(text, kMessageLength);
  }
  // Appends, so repeated calls build one flat list; over_steps relies on this.
  void put(std::initializer_list<float> v) const { values.insert(values.end(), v); }
};

calc::CalcResultValues& results() { return *state().calc.result_values; }

// The load case of the last run when it is one of the three; else the call fails.
bool load_case(const PostCall& c, int& index) {
  // Callers use index - 1 to reach into arrays kept per load case, so the range is checked before
  // index is used.
  index = results().load_case_index;
  if (index >= 1 && index <= 3) return true;
  c.fail(kExportError);
  return false;
}

// The stored result rows: the values, or a failure when their condition does not hold.
void r_torque(PostCall& c) {
  const auto& r = results();
  c.put({r.torque, r.cogg_torque, r.harm_torque});
}
void r_harm_torque(PostCall& c) { c.put({results().harm_torque}); }
void r_force_xy(PostCall& c) { c.put({results().force_x, results().force_y}); }
void r_current(PostCall& c) { c.put({results().current}); }
void r_cu_losses(PostCall& c) {
  const auto& r = results();
  // Copper losses need a run that got at least as far as load case 2.
  if (r.load_case_index < 2) return c.fail(kExportError);
  // Three times resistance times current squared: 0.1 and 10 give 3 * 0.1 * 100 = 30.
  c.put({3.0f * r.resistance * r.current * r.current});
}
void r_load_voltage(PostCall& c) { c.put({results().load_voltage, results().noload_voltage}); }
void r_cosphi(PostCall& c) { c.put({results().cos_phi}); }
void r_beta_opt(PostCall& c) {
  int k = 0;
  if (load_case(c, k)) c.put({results().beta_opt[static_cast<std::size_t>(k - 1)]});
}
void r_flux_load(PostCall& c) { c.put({results().flux_load, results().flux_noload}); }
void r_flux_magnet(PostCall& c) { c.put({results().flux_magnet}); }
void r_ldq(PostCall& c) { c.put({results().ld, results().lq, results().resistance}); }
void fe_losses_of_case(PostCall& c, int k) {
  // Load cases count from 1, the arrays from 0. The caller must have made sure that k is between 1
  // and 3.
  const auto u = static_cast<std::size_t>(k - 1);
  c.put({results().fe_losses_stator[u], results().fe_losses_rotor[u]});
}
void r_fe_losses(PostCall& c) {
  int k = 0;
  if (load_case(c, k)) fe_losses_of_case(c, k);
}
void r_fe_losses_noload(PostCall& c) {
  const auto& r = results();
  // Written as a negated comparison so that a NaN is refused as well as 0 and negative values.
  if (!(r.fe_losses_stator_noload > 0.0f)) return c.fail(kExportError);
  c.put({r.fe_losses_stator_noload, r.fe_losses_rotor_noload});
}
// The rows of a later load case need a run that had it.
void r_fe_losses_case(PostCall& c, int k) {
  // Case 3 needs a stored index of 3, while case 2 is also there after a run that reached 3.
  if (results().load_case_index < k) return c.fail(kExportError);
  fe_losses_of_case(c, k);
}
void magnet_losses_of_case(PostCall& c, int k) {
  const auto& m = results().magnet_losses[static_cast<std::size_t>(k - 1)];
  // Three stored parts become two results: the first two are added up, the third stays on its own.
  c.put({m[0] + m[1], m[2]});
}
void r_losses_magnet(PostCall& c) {
  int k = 0;
  if (load_case(c, k)) magnet_losses_of_case(c, k);
}
void r_losses_magnet_case(PostCall& c, int k) {
  if (results().load_case_index < k) return c.fail(kExportError);
  magnet_losses_of_case(c, k);
}
void av_demagn(PostCall& c) {
  const auto& r = results();
  c.put({r.av_demagn, r.max_demagn, r.area_demagn});
}

void draw_f_lines(PostCall&) { lua_draw_f_lines(); }
// The drawing sets the status directly and gives no text; lua_post_models then supplies the
// general export error.
void draw_c_grad(PostCall& c) { lua_draw_c_grad_input(c.status); }

void nodedistance(PostCall& c) {
  const float angle = state().model.templates->tpl_node_angle;
  // Arc length as radius times angle, so the angle is in radians here and only the second result
  // is in degrees. A radius of 0.05 m and an angle of 0.01745 give about 0.00087 m and 1 degree.
  const float distance = state().base.machine->fc_radius * angle;
  const float degrees = static_cast<float>(angle * 180.0 / kPiDouble);
  platform::mq_publish_model("node_angle", degrees);
  platform::mq_publish_model("node_distance", distance);
  c.put({distance, degrees});
}

// The element at the point, or a failure that says why: the point lies in no element, or the
// model holds no field to evaluate there.
bool element_at(const PostCall& c, float x, float y, int& key) {
  int status = 0;
  key = 0;
  model::find_ele_at_xy(x, y, key, status);
  // Both signs of a miss are tested, so callers can index element tables with key once this
  // function returns true.
  if (key < 1 || status > 0) {
    c.fail(kPointOutsideModel);
    return false;
  }
  // Asked after the search, so a point outside the model is reported as such even when there is no
  // solution either.
  if (calc::field_solution_held()) return true;
  c.fail(calc::kNoFieldSolution);
  return false;
}

void flux_between(PostCall& c) {
  const std::array<float, 2> x = {read_real("m.coord_x1") / 1000.0f,
                                  read_real("m.coord_x2") / 1000.0f};
  const std::array<float, 2> y = {read_real("m.coord_y1") / 1000.0f,
                                  read_real("m.coord_y2") / 1000.0f};
  int key = 0;
  // The middle of the two points has to lie in an element, whose flux density becomes the first
  // result. For x of 10 and 20 mm the search is at 0.015 m. Returning here is harmless to the
  // coordinate system, which is switched only below.
  if (!element_at(c, 0.5f * (x[0] + x[1]), 0.5f * (y[0] + y[1]), key)) return;
  int& coord = control().coord_system;
  const int saved = coord;
  coord = kCoordCartesian;
  float bx = 0.0f, by = 0.0f, flux = 0.0f, x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  calc::ele_induc(key, bx, by);
  const bool inside = calc::calc_flux_two_points(x, y, flux, x1, y1, x2, y2);
  // Put back before the result is tested, so that the failing return leaves the model's own
  // coordinate system too.
  coord = saved;
  // A point outside the model has no potential: a flux of 0 there would read as a result.
  if (!inside) return c.fail(kPointOutsideModel);
  c.put({std::hypot(bx, by), flux});
}

void induction(PostCall& c) {
  const float a = read_real("m.coord_x"), b = read_real("m.coord_y");
  float x = a / 1000.0f, y = b / 1000.0f;
  // In a polar model the pair is a radius in mm and an angle in degrees, while the element search
  // wants x and y in metres: 50 and 90 become about (0, 0.05).
  if (control().coord_system >= kCoordPolar)
    model::pol_to_cart(a / 1000.0f, static_cast<float>(b * kPiDouble / 180.0), x, y);
  int key = 0;
  if (!element_at(c, x, y, key)) return;
  float bx = 0.0f, by = 0.0f;
  calc::ele_induc(key, bx, by);
  // The element's reluctivity relative to air, without its sign. With a value of 1, a flux density
  // of 1 T gives 795774 A/m in the results below.
  const float nu = std::fabs(model::db().ele_table.reluc_1[static_cast<std::size_t>(key)]);
  c.put({bx, by, bx * nu * kHPerTesla, by * nu * kHPerTesla});
}

// The pairs (position, value) of steps 1..n.
void over_steps(PostCall& c, int n, const std::function<float(int)>& value) {
  // Tested before the first value is added, so a refusal leaves no partial list. An n of 0 or less
  // is no error: the loop adds nothing and the script gets an empty array.
  if (n > calc::kMaxPositions) return c.fail(kExportError);
  const auto& pos = state().calc.multi_pos->results.pos_value;
  for (int i = 1; i <= n; ++i) c.put({pos[static_cast<std::size_t>(i - 1)], value(i)});
}

void flux_over_steps(PostCall& c) {
  const int w = model::nint(read_real("m.wdkey"));
  const int n = model::nint(read_real("m.fc_move_num"));
  // The key is used as an index of the flux grid right below, so it has to be in range first.
  if (w < 1 || w > 500) return c.fail("Error in winding key");
  const calc::RunGrid& flux = state().calc.multi_pos->results.flux_grid;
  // The curve belongs to the angle with the number n_beta; a count of 0 is read as 1, the lowest
  // index.
  const int angle = std::max(state().calc.multi_ctrl->n_beta, 1);
  over_steps(c, n, [&](int i) { return flux.at(i, w, 1, angle); });
}

// The magnetic energy the multi-position run stored for its first current step.
void energy_over_steps(PostCall& c) {
  const int n = model::nint(read_real("m.fc_move_num"));
  const std::vector<float>& energy = state().calc.multi_pos->results.eval.energy;
  over_steps(c, n, [&](int i) {
    const std::size_t at = calc::PositionEvalTables::energy_cell(1, i);
    // Steps beyond the stored table give 0, so the list still has a pair for each of the n steps.
    return at < energy.size() ? energy[at] : 0.0f;
  });
}

// The path points the script gives (tolerant reads, mm into m): the mode reached.
int read_path(std::array<float, 2>& x, std::array<float, 2>& y) {
  int mode = kInductPathRadius;
  constexpr std::array<std::array<std::string_view, 2>, 2> kNames = {
      {{"m.coord_x1", "m.coord_y1"}, {"m.coord_x2", "m.coord_y2"}}};
  for (std::size_t p = 0; p < 2; ++p) {
    bool found = false;
    const float px = read_real_soft(kNames[p][0], 0.0f, &found);
    // A point counts only when both its coordinates are given, and the first gap ends the reading.
    // With x1, y1 and x2 but no y2, the mode stays 1 although x[1] has been filled.
    if (!found) break;
    x[p] = px / 1000.0f;
    const float py = read_real_soft(kNames[p][1], 0.0f, &found);
    if (!found) break;
    y[p] = py / 1000.0f;
    // The mode is the number of complete points, 1 or 2, so this line depends on the numbering of
    // the kInductPath constants.
    mode = static_cast<int>(p) + 1;
  }
  return mode;
}

void induct_path(PostCall& c) {
  std::array<float, 2> x{}, y{};
  int mode = read_path(x, y);
  bool found = false;
  const float defpath = read_real_soft("m.defpath", 0.0f, &found);
  // Two points normally mean a line. An m.defpath that rounds to 2 asks for a circle instead,
  // which uses the first point and ignores the second.
  if (found && model::nint(defpath) == 2 && mode == kInductPathLine) mode = kInductPathCircle;
  std::vector<float> buffer(kPostResultCapacity, 0.0f);
  int count = 0;
  c.status = 0;
  calc_induct_path(x, y, mode, kPostResultCapacity, buffer, count, c.status, c.message);
  if (c.status != 0) return;
  // The buffer has the full result capacity; only the first count entries are results, the rest
  // are still the zeros it was filled with.
  c.values.assign(buffer.begin(), buffer.begin() + count);
}

void force_torque(PostCall& c) {
  std::array<float, 2> x{}, y{};
  const int mode = read_path(x, y);
  MachineParam& m = *state().base.machine;
  // The script may give a length for this one evaluation. The model's own length is put back right
  // after the call, before the status is looked at, so a failure does not leave the script's
  // length behind.
  const float saved = m.arm_length;
  bool found = false;
  const float length = read_real_soft("m.arm_length", 0.0f, &found);
  if (found) m.arm_length = length;
  std::array<float, 5> v{};
  int count = 0;
  c.status = 0;
  std::string text;
  lua_force_torque(x, y, mode, v, count, c.status, text);
  m.arm_length = saved;
  if (c.status != 0) return c.fail(text);
  // The array has room for five values; count tells how many of them this evaluation filled.
  c.values.assign(v.begin(), v.begin() + count);
}

void force_ag(PostCall& c) {
  qsl_warning_f(
      "Obsolete function post_models(\"force_ag\") should be replaced by "
      "post_models(\"force_torque\").");
  // The old name still works: after the warning it gives the same values as "force_torque".
  force_torque(c);
}

void calc_losses(PostCall& c) {
  std::array<float, 4> r{};
  std::string text(kMessageLength, ' ');
  lua_calc_losses_input(r, text, c.status, kMessageLength);
  if (c.status != 0) {
    // The text is cut to the message length and then padded to it. If it is blank, lua_post_models
    // puts the general export error in its place.
    c.message = blank_pad(first_chars(text, kMessageLength), kMessageLength);
    return;
  }
  c.values.assign(r.begin(), r.end());
}

// Shared by the three winding types, which differ only in the reader passed in. The results are
// not in par: they are taken from the winding tables of the model state, so they may be read only
// after the reader has succeeded.
void leak(PostCall& c, void (*reader)(model::TplPar&, int&, std::string&, int)) {
  std::string text(kMessageLength, ' ');
  model::TplPar par{};
  reader(par, c.status, text, kMessageLength);
  if (c.status != 0) {
    c.message = blank_pad(first_chars(text, kMessageLength), kMessageLength);
    return;
  }
  const auto& l = state().model.windings->leak_results;
  c.values.assign(l.begin(), l.end());
}

void end_wind_leak(PostCall& c) {
  float r1 = 0.0f, r2 = 0.0f, r3 = 0.0f;
  std::string text;
  model::calc_end_wind_leak(r1, r2, r3, c.status, text);
  if (c.status != 0) {
    c.message = blank_pad(first_chars(text, kMessageLength), kMessageLength);
    return;
  }
  c.put({r1, r2, r3});
}

struct PostEntry {
  // Only a view, which is fine for the string literals of table(); a name built at run time would
  // have to be kept alive elsewhere.
  std::string_view name;
  std::function<void(PostCall&)> run;
};

const std::vector<PostEntry>& table() {
  // Built once, at the first call, and then shared. names() and the lookup both walk this list, so
  // an action added here is found and listed without further changes.
  static const std::vector<PostEntry> kTable = [] {
    using Run = std::function<void(PostCall&)>;
    std::vector<PostEntry> t;
    auto add = [&](std::initializer_list<std::string_view> names, const Run& run) {
      // Each spelling gets an entry of its own with a copy of the same function, so the lookup
      // needs no notion of aliases.
      for (std::string_view n : names) t.push_back({n, run});
    };
    add({"draw_f_lines"}, draw_f_lines);
    add({"draw_c_grad"}, draw_c_grad);
    add({"nodedistance"}, nodedistance);
    add({"flux(x1,x2)"}, flux_between);
    add({"induction"}, induction);
    add({"R_TORQUE", "r_torque"}, r_torque);
    add({"R_HARM_TORQUE", "r_harm_torque"}, r_harm_torque);
    add({"R_FORCE_XY", "r_force_xy"}, r_force_xy);
    add({"R_CURRENT", "r_current"}, r_current);
    add({"R_CU_LOSSES", "r_cu_losses", "r_winding_losses"}, r_cu_losses);
    add({"R_LOAD_VOLTAGE", "r_load_voltage"}, r_load_voltage);
    add({"R_COSPHI", "r_cosphi"}, r_cosphi);
    add({"R_BETA_OPT", "r_beta_opt"}, r_beta_opt);
    add({"R_FLUX_LOAD", "r_flux_load"}, r_flux_load);
    add({"R_FLUX_MAGNET", "r_flux_magnet"}, r_flux_magnet);
    add({"R_LDQ/R", "r_ldq/r"}, r_ldq);
    add({"R_FE_LOSSES", "r_iron_losses"}, r_fe_losses);
    add({"R_FE_LOSSES_NOLOAD", "r_iron_losses_noload"}, r_fe_losses_noload);
    // BETA1 is load case 2 and BETA2 load case 3; case 1 is the one the magnet losses below call
    // no-load.
    add({"R_FE_LOSSES_BETA1", "r_iron_losses_beta1"}, [](PostCall& c) { r_fe_losses_case(c, 2); });
    add({"R_FE_LOSSES_BETA2", "r_iron_losses_beta2"}, [](PostCall& c) { r_fe_losses_case(c, 3); });
    add({"R_LOSSES_MAGNET", "r_magnet_losses"}, r_losses_magnet);
    add({"R_LOSSES_MAGNET_NOLOAD", "r_magnet_losses_noload"},
        [](PostCall& c) { r_losses_magnet_case(c, 1); });
    add({"R_LOSSES_MAGNET_BETA1", "r_magnet_losses_beta1"},
        [](PostCall& c) { r_losses_magnet_case(c, 2); });
    add({"R_LOSSES_MAGNET_BETA2", "r_magnet_losses_beta2"},
        [](PostCall& c) { r_losses_magnet_case(c, 3); });
    add({"AV_DEMAGN", "av_demagn"}, av_demagn);
    add({"flux(x)"}, flux_over_steps);
    add({"ma_energy"}, energy_over_steps);
    add({"induct(x)"}, induct_path);
    add({"force_ag"}, force_ag);
    add({"force_torque"}, force_torque);
    add({"calc_losses"}, calc_losses);
    add({"leak_tooth_wind"}, [](PostCall& c) { leak(c, lua_leak_tooth_wind_input); });
    add({"leak_dist_wind"}, [](PostCall& c) { leak(c, lua_leak_dist_wind_input); });
    add({"leak_evol_wind"}, [](PostCall& c) { leak(c, lua_leak_evol_wind_input); });
    add({"end_wind_leak"}, end_wind_leak);
    return t;
  }();
  return kTable;
}

std::vector<std::string_view> names() {
  std::vector<std::string_view> n;
  for (const PostEntry& e : table()) n.push_back(e.name);
  return n;
}


}  // namespace post_models_steps

std::span<const std::string_view> post_models_names() {
  // Static because the returned span only points into this vector, which therefore has to live on
  // after the call.
  static const std::vector<std::string_view> kNames = post_models_steps::names();
  return kNames;
}

void lua_post_models(std::string_view action_arg, std::string_view result_name, int& status,
                     std::string& message) {
  using namespace post_models_steps;  // NOLINT(google-build-using-namespace)
  const FixedText<30> action(action_arg);
  // Paired with rest_basic_modpar at the end. An early return added in between would skip the
  // restoring, which is why an unknown action goes through the if and else instead.
  save_basic_modpar();
  // Undone by its destructor when the function ends, which is after rest_basic_modpar; the
  // transient view below is released before it.
  BatchModeScope batch;
  // A transient model is evaluated in the state its last run left, and put back after.
  const store::TsBufferView transient;
  std::vector<float> values;
  values.reserve(64);
  status = 0;
  message = blank_pad("", kMessageLength);
  PostCall call{values, status, message};
  const auto& t = table();
  const auto e = std::find_if(t.begin(), t.end(),
                              [&](const PostEntry& p) { return action == p.name; });
  if (e == t.end()) {
    call.fail("Error exporting data to script, unknown identifier");
  } else {
    e->run(call);
  }
  // A failure should not reach the script without a reason, so a blank message is filled in here
  // for all actions at once.
  if (status != 0 && trimmed(message).empty()) call.fail(kExportError);
  // Every action but the two drawings writes its values, an empty array too (no steps).
  const bool drawing = e != t.end() && (e->name == "draw_f_lines" || e->name == "draw_c_grad");
  if (status == 0 && !drawing) {
    int write_status = 0;
    qsl_setfloatarray(trimmed(result_name), values, write_status);
  }
  rest_basic_modpar();
}

void calc_induct_path(const std::array<float, 2>& x, const std::array<float, 2>& y, int mode,
                      int max_values, std::span<float> values, int& count, int& status,
                      std::string& message) {
  using post_models_steps::kMessageLength;
  count = 0;
  auto fail = [&](std::string_view text) {
    status = 1;
    message = blank_pad(text, kMessageLength);
  };
  const int coord = control().coord_system;
  std::vector<float> xs, ys;
  if (mode == kInductPathRadius || mode == kInductPathCircle) {
    // Both circle modes need a polar model. They differ only in where the circle comes from: the
    // first point given, or the radius stored with the machine, which then has to be above 0.
    if (coord != kCoordPolar) return fail("Coordinate system have to be r/phi (polar).");
    calc::PathSpec spec;
    spec.mode = 0;
    spec.kind = 0;
    spec.colour = 1;
    if (mode == kInductPathCircle) {
      spec.x1 = x[0];
      spec.y1 = y[0];
    } else {
      const float radius = state().base.machine->fc_radius;
      if (radius <= 0.0f) return fail("Force calculation radius is less or equal zero.");
      spec.x1 = radius;
      spec.y1 = 0.0f;
    }
    calc::def_move_path(spec, xs, ys);
  } else if (mode == kInductPathLine) {
    if (coord != kCoordPolar) {
      xs = {x[0], x[1]};
      ys = {y[0], y[1]};
    } else {
      // The point routine writes into arrays of full capacity and counts in n, and the resize
      // below cuts them to the points used. It may add more than the two ends, as points with
      // nearly the same radius are joined along the arc: 50 and 50.4 mm differ by 0.8 percent,
      // within the tolerance of 1.
      xs.assign(ui::kPolylineCapacity, 0.0f);
      ys.assign(ui::kPolylineCapacity, 0.0f);
      int n = 0;
      // The script's points as given (the pointer's snap distance would drop the end of a
      // short path).
      for (std::size_t i = 0; i < 2; ++i)
        ui::add_polyline_pnt_given(n, x[i], y[i], xs, ys, 1, post_models_steps::kArcTolerancePct);
      xs.resize(static_cast<std::size_t>(n));
      ys.resize(static_cast<std::size_t>(n));
    }
  } else {
    return fail("Error in path definition.");
  }
  if (xs.empty()) return fail("No elements are crossed along the calculation path.");
  // The flux density of the part of a line inside the model would stand for the whole line
  // (the air-gap circle of a sector model runs on beyond the sector, as it should).
  if (mode == kInductPathLine && !calc::path_in_model(xs, ys)) return fail(calc::kPathLeavesModel);
  // Comes after the path checks, so a wrong path is reported first, and before the evaluation,
  // which needs the field.
  if (!calc::field_solution_held()) return fail(calc::kNoFieldSolution);
  // The flux density in the model's components: radial and tangential in a polar model.
  const bool polar = coord == kCoordPolar;
  calc::LineEval e;
  const int k = calc::eval_line_plot(xs, ys, polar ? 1 : 0, e, post_models_steps::kLinePoints);
  // Nothing evaluated (a circle round the model, a line of no length): no triples would read as
  // a result.
  if (k <= 0) {
    // The length only decides which message fits: coinciding points or a single point give 0,
    // while a path with some length simply met no element.
    double length = 0.0;
    for (std::size_t i = 1; i < xs.size(); ++i)
      length += std::hypot(static_cast<double>(xs[i]) - xs[i - 1],
                           static_cast<double>(ys[i]) - ys[i - 1]);
    return fail(length > 0.0 ? "No elements are crossed along the calculation path."
                             : "The path has no length: its points coincide.");
  }
  // The smaller of the two limits holds, so neither the caller's maximum nor the span itself can
  // be overrun.
  const int limit = std::min(max_values, static_cast<int>(values.size()));
  for (int j = 1; j <= k; ++j) {
    // Triple j takes the places 3j - 3 to 3j - 1. With a limit of 10, the third triple ends at 9
    // values and fits, the fourth would need 12 and fails.
    if (3 * j > limit) return fail("VAL Index out of bounds.");
    const auto u = static_cast<std::size_t>(j - 1);
    const auto v = static_cast<std::size_t>(3 * j - 3);
    values[v] = e.along[u];
    values[v + 1] = e.bn[u];
    values[v + 2] = e.bt[u];
    // Raised after each complete triple, so when the limit is hit, count still tells how many
    // values were written although the status reports a failure.
    count = 3 * j;
  }
}

}  // namespace quelm::qsl
