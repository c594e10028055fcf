#include "qsl/backends/lua_poc_run.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/losses/current_shape_input.h"
#include "calc/losses/loss_state.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multirun/source_excitation.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_window.h"
#include "model/diagram/curve_plot.h"
#include "model/db/db_subregions_windings.h"
#include "model/windings/poc_file.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl/runtime/script_file_finders.h"

namespace quelm::qsl {

namespace lua_poc_run {
namespace {

constexpr int kMessageLength = 60;
constexpr float kScriptSpeed = 1000.0f;  // 1/min
constexpr int kShapeSources = 3;         // the excitation follows the shapes at every position
constexpr int kPocInputMode = 3;
constexpr float kSineRms = 0.70710677f;
constexpr float kBlockRms = 0.81649f;
constexpr int kRmsSamples = 50;
constexpr int kShapeTwoCurves = 20;  // two windings drawn apart by 1.6 %

void set_message(std::string& message, std::string_view text, int& status) {
  status = 1;
  message = std::string(text.substr(0, kMessageLength));
  message.resize(kMessageLength, ' ');
}

bool polar() { return control().coord_system == kCoordPolar; }

// The RMS value of the normalised shape of winding 1 over one period (its phase held at 0).
float shape_rms(float move_range) {
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  const float phase = t.phases[0];
  t.phases[0] = 0.0f;
  const float d = kPi * move_range / (180.0f * static_cast<float>(kRmsSamples - 1));
  double sum = 0.0;
  for (int k = 0; k < kRmsSamples; ++k) {
    int status = 0;
    float value = 0.0f;
    calc::calc_shape_val(status, static_cast<float>(k) * d, 1, value, move_range);
    sum += static_cast<double>(value) * value * d;
  }
  t.phases[0] = phase;
  return static_cast<float>(std::sqrt(sum / (kRmsSamples * static_cast<double>(d))));
}

// The currents of steps 1 .. n - 1 as the run kept them, one curve per winding, with the step
// width h and the factor f into the user's unit. Nothing is drawn while every current is 0.
void draw_step_currents(int n, double h, double f) {
  ProgramState& s = state();
  const ScriptPositionRun& r = s.qsl.run->script_run;
  const calc::MultiWdgTab& t = *s.calc.multi_wdg;
  const calc::RunGrid& kept = s.calc.multi_pos->results.pos_wdg_current;
  const int listed = std::clamp(t.key_count, 0, calc::kMaxRunWindings);
  const int curves = listed > 0 ? listed : std::clamp(r.shape_windings, 0, calc::kMaxRunWindings);
  float ymax = -1e20f, ymin = 1e20f;
  if (r.current_control == 2) {
    ymax = ymin = 0.0f;
  } else {
    for (int w = 1; w <= curves; ++w)
      for (int j = 1; j <= n; ++j) {
        const float v = kept.at(j, w, 1, 1);
        ymax = std::max(ymax, v);
        ymin = std::min(ymin, v);
      }
    if (ymax < 0.0f || std::fabs(ymin) > ymax) ymax = -ymin;
    ymin = -ymax;
  }
  if (2.0f * ymax <= 1e-6f) return;
  std::vector<float> x(static_cast<std::size_t>(n));
  for (int j = 1; j <= n; ++j) x[static_cast<std::size_t>(j - 1)] = static_cast<float>((j - 1) * h * f);
  const char* x_title = r.position_mode == 0 ? " Time  [ms]:"
                        : polar()            ? "Rotor position [Dgr]:"
                                             : "Rotor position [mm]:";
  const std::string x_label = blank_pad(x_title, 40);
  const std::string y_label =
      blank_pad(listed > 0 ? " Winding currents [A]" : "Winding Currents [A]", 40);
  const std::string title = blank_pad("Angle I vs Up: " + io::fmt_string("( F7.2 )", -r.angle), 40);
  const auto& rows = calc::loss_state().shape_setup.rows;
  for (int w = 1; w <= curves; ++w) {
    float factor = 1.0f;
    if (t.shape.code == kShapeTwoCurves && w <= 2) factor = w == 1 ? 0.992f : 1.008f;
    std::vector<float> y(static_cast<std::size_t>(n));
    for (int j = 1; j <= n; ++j) y[static_cast<std::size_t>(j - 1)] = kept.at(j, w, 1, 1) * factor;
    int colour = static_cast<std::size_t>(w) <= rows.size()
                     ? std::abs(rows[static_cast<std::size_t>(w - 1)].colour)
                     : 1;
    if (colour == 7) colour = 8;
    model::CurvePlot plot;
    plot.x = x;
    plot.y = y;
    plot.first = 1;
    plot.last = n - 1;
    plot.colour = colour;
    plot.x_title = x_label;
    plot.plot_title = y_label;
    plot.legend = title;
    plot.xmin = 0.0f;
    plot.xmax = x[static_cast<std::size_t>(n - 2)];
    plot.ymin = ymin;
    plot.ymax = ymax;
    plot.range_mode = w == 1 ? model::kRangesGiven : model::kRangesOverlay;
    model::plot_curves(plot);
  }
}

}  // namespace
}  // namespace lua_poc_run

void lua_read_poc_file(std::string_view name, int npos, float current, float angle, int& status,
                       std::string& message) {
  using namespace lua_poc_run;
  ProgramState& s = state();
  ScriptPositionRun& r = s.qsl.run->script_run;
  MachineParam& machine = *s.base.machine;
  calc::MultiCtrl& mc = *s.calc.multi_ctrl;
  status = 0;
  message.assign(kMessageLength, ' ');
  // The pictures of the run: the model's window over its node chains, and the graphics on, so
  // that the check diagram of the file and the currents of the steps are drawn also in a
  // script that drew nothing before.
  model::set_window_ndchn(1);
  grf::view().graphics_on = 1;

  r.position_mode = 1;
  control().ctrl_word_block.set_integer(kWordMoveFlag, 1);
  machine.skew_angle = 0.0f;
  machine.nskew = 0;
  machine.num_par_wdgs = 1.0f;
  machine.speed = kScriptSpeed;
  r.npos = npos;
  mc.num_move_pos = npos;
  mc.nsteps = 0;
  mc.first_cur = mc.last_cur = 1.0f;
  std::fill_n(mc.currents.begin(), calc::kMaxGridCurrents, 1.0f);
  r.current = current;
  r.angle = -angle;
  // The run's results are those of one load case until a driver counts its own.
  s.calc.result_values->load_case_index = 1;
  if (!polar()) machine.npols_gen = 1;
  if (model::get_numwb() < 1) {
    set_message(message, "Windings not defined (1)", status);
    return;
  }
  // Every winding of the model into the current list.
  int n = 0;
  calc::set_wdg_currents(n, {}, 1.0f);
  if (n < 1) {
    set_message(message, "Windings not defined (2)", status);
    return;
  }
  mc.current_source = kShapeSources;
  const int pole_pairs = std::max(machine.num_pol_pair, 1);
  r.move_range = 360.0f / static_cast<float>(pole_pairs);
  mc.range_phi = r.move_range;
  mc.phi_start = 0.0f;
  if (polar()) r.elec_freq = static_cast<float>(pole_pairs) * kScriptSpeed / 60.0f;
  // The angular frequency of the run, which the losses of its positions read; a field
  // calculation of a position sets its own from its frequency argument.
  control().field_freq = 2.0f * kPi * r.elec_freq;

  std::string path, found_message;
  int found = 0;
  find_poc_file(name, path, found, found_message, kMessageLength);
  if (found != 0) {
    set_message(message, "No files or error in read poc file", status);
    return;
  }
  std::string read_message;
  calc::PocInputResult diagram;
  const int read = calc::input_poc_file(diagram, 0.0f, kPocInputMode, current, path, read_message);
  mc.range_phi = r.move_range;
  if (read != 0) {
    set_message(message, "No files or error in read poc file", status);
    return;
  }
  calc::MultiWdgTab& t = *s.calc.multi_wdg;
  r.shape_windings = t.key_count;
  // A skew or a period in the file leaves the run's.
  machine.skew_angle = 0.0f;
  machine.nskew = 0;
  machine.move_period = r.move_range;
  if (t.key_count > 0 || current == 0.0f) {
    calc::set_winding_amplitudes(current);
    return;
  }
  // A file that lists no winding: with a current every winding of the model carries it at
  // once, constant over the positions.
  n = 0;
  calc::set_wdg_currents(n, {}, 1.0f);
  if (n < 1) {
    set_message(message, "Windings not defined (3)", status);
    return;
  }
  t.shape.code = model::kShapeInf;
  r.shape_windings = t.key_count;
  calc::set_winding_amplitudes(current);
  const std::vector<float> each(static_cast<std::size_t>(n), 1.0f);
  calc::set_wdg_currents(n, each, current);
}

void lua_update_curr_pos(int n, float scale, float& position, float& step, int& status,
                         std::string& message) {
  using namespace lua_poc_run;
  ProgramState& s = state();
  ScriptPositionRun& r = s.qsl.run->script_run;
  calc::MultiCtrl& mc = *s.calc.multi_ctrl;
  calc::MultiWdgTab& t = *s.calc.multi_wdg;
  calc::PosResultTables& res = s.calc.multi_pos->results;
  const MachineParam& machine = *s.base.machine;
  status = 0;
  message.assign(kMessageLength, ' ');
  if (r.npos < 2 || n < 1 || n > r.npos || n > calc::kMaxPositions) {
    set_message(message, "Position number out of range 1 .. number of positions", status);
    return;
  }
  mc.nsteps = 1;
  mc.n_beta = 1;
  mc.currents[0] = scale;
  mc.current_source = kShapeSources;

  // Step width (radians, metres or seconds) and the factor into the user's unit.
  double h = 0.0, f = 0.0;
  if (r.position_mode == 0) {
    if (r.elec_freq > 0.0f) r.move_range = 1.0f / r.elec_freq;
    h = r.move_range / (r.npos - 1.0);
    f = 1000.0;
  } else if (polar()) {
    h = r.move_range * kPiD / (180.0 * (r.npos - 1));
    f = 57.29578;
  } else {
    h = r.move_range / 1000.0 / (r.npos - 1);
    f = 1000.0;
  }
  if (n > 2) draw_step_currents(n, h, f);
  res.pos_value[0] = 0.0f;
  for (int j = 2; j <= n; ++j)
    res.pos_value[static_cast<std::size_t>(j - 1)] =
        res.pos_value[static_cast<std::size_t>(j - 2)] + static_cast<float>(h);
  const double x = res.pos_value[static_cast<std::size_t>(n - 1)];
  position = static_cast<float>(f * x);
  step = static_cast<float>(f * h);

  // The currents at the place shifted by the current's angle.
  const double p = x + h * (r.npos - 1) * r.angle / 360.0;
  const int nwdg = std::clamp(t.key_count, 0, calc::kMaxRunWindings);
  int done = 0;
  float period = r.move_range;
  control().ctrl_word_block.set_integer(kWordMoveFlag, r.position_mode != 0 ? 1 : 0);
  calc::calc_wdg_currents_pos(static_cast<float>(p), done, polar() ? 1 : 0, nwdg, period, 0.0f);

  const float parallel = machine.num_par_wdgs;
  const float i1 = nwdg > 0 ? t.currents[0] : 0.0f;
  float rms = i1 * scale * parallel;
  float k = 0.0f;
  if (r.current_control == 1 || r.current_control == 3) {
    const float amp = t.amplitude[0];
    switch (t.shape.code) {
      case model::kShapeRec:
        rms = amp * scale * kBlockRms;
        k = kBlockRms;
        break;
      case model::kShapeSin:
      case model::kShapeCos:
      case model::kShapeRe6:
        k = kSineRms;
        if (nwdg == 3 && t.shape.code != model::kShapeRe6) {
          const float a = t.currents[0], b = t.currents[1], c = t.currents[2];
          const float space = std::hypot(a - (b + c) / 2.0f, 1.7320508f * (b - c) / 2.0f);
          rms = 1.4142135f * space * scale / 3.0f;
        } else {
          rms = amp * scale * 0.707107f;
        }
        break;
      case model::kShapeHar:
      case model::kShapeFun:
      case model::kShapeSpe: {
        const float rr = shape_rms(r.move_range);
        rms = t.shape.code == model::kShapeSpe ? scale * rr : amp * scale * rr;
        k = t.shape.code == model::kShapeSpe ? (amp != 0.0f ? rr / amp : 0.0f) : rr;
        break;
      }
      default:
        rms = i1 * scale;
        k = 1.0f;
        break;
    }
    rms *= parallel;
  }
  for (int w = 0; w < nwdg; ++w) {
    const int key = std::abs(t.keys[static_cast<std::size_t>(w)]);
    if (key >= 1 && key <= calc::kMaxRunWindings)
      t.rms_by_key[static_cast<std::size_t>(key - 1)] = k;
  }
  r.cur_rms_result = rms;
  r.cur_amp_result = k != 0.0f ? rms / k : 0.0f;
  grf::view().model_shown = 0;  // the curves of the steps cover it: the next display redraws it

  switch (r.current_control) {
    case 1: {
      int count = nwdg;
      calc::set_wdg_currents(count, t.currents, scale);
      for (int w = 1; w <= nwdg; ++w)
        res.pos_wdg_current.ref(n, w, 1, 1) =
            t.currents[static_cast<std::size_t>(w - 1)] * scale * parallel;
      break;
    }
    case 3: {
      int count = nwdg;
      calc::set_wdg_currents(count, t.currents, scale);
      break;
    }
    case 2:
      set_message(message, "FC_CM_TYP = 2 not permitted", status);
      break;
    default:
      break;
  }
}

}  // namespace quelm::qsl
