#include "ts/ts_runs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/text_helpers.h"
#include "calc/eval/force_polyline.h"
#include "calc/magstat/curve_loading.h"
#include "calc/magstat/finite_field.h"
#include "calc/magstat/node_numbering.h"
#include "calc/magstat/static_field_state.h"
#include "calc/multi/move_paths.h"
#include "calc/solver/field_status.h"
#include "calc/solver/progress_sink.h"
#include "calc/solver/solver_control.h"
#include "io/units/fortran_io.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/materials/mc_reluct.h"
#include "model/materials/mech_model_data.h"
#include "model/windings/bar_driving_field.h"
#include "model/windings/induced_voltages.h"
#include "model/windings/wdg_circuit_data.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "ts/slide_interface.h"
#include "ts/ts_curves.h"
#include "ts/ts_node_potentials.h"
#include "ts/ts_numbering.h"
#include "ts/ts_result_files.h"
#include "ts/ts_sources.h"
#include "ts/ts_state.h"
#include "ts/ts_step_direct.h"
#include "ts/ts_step_iter.h"
#include "ts/ts_system.h"
#include "ts/ts_wdg_integrals.h"
#include "ts/ts_wdg_setup.h"

namespace quelm::ts {

namespace {

constexpr float kRunPi = 3.1415927f;
constexpr float kRunTwoPi = 6.2831855f;
constexpr int kCurveMsgField = 80;

TsServices& services() { return ts_state().services; }

void run_keep_model() {
  if (services().keep_model) services().keep_model();
}
void run_put_back_model() {
  if (services().put_back_model) services().put_back_model();
}
int run_save_buffer() { return services().save_buffer ? services().save_buffer() : 0; }
int run_rest_buffer() { return services().rest_buffer ? services().rest_buffer() : 0; }

Status fail(std::string& message, int message_length, int code, std::string_view text) {
  int status = 0;
  status = code;
  message = ts_message(text, message_length);
  return status;
}

// A failed step solve: "Error by solving system equation" and what the step said was wrong.
Status fail_step(std::string& message, int message_length) {
  int status = 0;
  const std::string& why = ts_state().step_failure;
  std::string text = kTsSolveErrorMsg;
  if (!why.empty()) text += ": " + std::string(trimmed(why));
  status = fail(message, message_length, 2, text).code;
  return status;
}

// A run in time is a transient problem, whatever problem type the model was left with: only
// then do the winding set-ups of its steps (`set_wdg_curdens`) keep the conductivity of the
// conductors. The caller's type comes back at the end; the field held is then the run's, no
// longer a time-harmonic one that a single calculation at a frequency left.
struct TransientProblem {
  int saved = control().problem_type;
  TransientProblem() {
    // The field held goes while its problem type still tells what it is.
    model::leave_harmonic_field();
    control().problem_type = kProblemTransient;
  }
  ~TransientProblem() { control().problem_type = saved; }
  TransientProblem(const TransientProblem&) = delete;
  TransientProblem& operator=(const TransientProblem&) = delete;
};

// Puts the kept model back when the run ends, whichever way.
struct PutBackAtEnd {
  bool active = true;
  ~PutBackAtEnd() {
    if (active) run_put_back_model();
  }
};

float& speed_accel() { return model::mech_state().angular_acceleration; }
float speed_rad() { return state().base.machine->speed / 60.0f * kRunTwoPi; }

// The symmetry factor of the torque: 2 pole pairs / poles in the model, at least 1.
int torque_factor() { return ts_period_factor(); }

float& hist(std::vector<float>& a, int s) { return a[static_cast<std::size_t>(s - 1)]; }

float& wdg_hist(std::vector<float>& a, int key, int s) {
  const TsState& st = ts_state();
  return a[static_cast<std::size_t>(s - 1) * static_cast<std::size_t>(st.hist_rows) +
           static_cast<std::size_t>(key - 1)];
}

void record_windings(int c) {
  TsState& s = ts_state();
  const model::WbTable& wb = model::db().wb_table;
  for (int i = 0; i < s.n_rec_wdg; ++i) {
    const int k = s.rec_wdg[static_cast<std::size_t>(i)];
    if (k < 1 || k > s.hist_rows) continue;
    wdg_hist(s.cur_hist, k, c) = wb.cur_re[static_cast<std::size_t>(k)];
    wdg_hist(s.volt_hist, k, c) = wb.volt_re[static_cast<std::size_t>(k)];
  }
}

// The current densities of the recorded windings from their currents. Their recomputation
// clears the conductor words of every subregion: each subregion keeps the voltage its last step
// gave it (the first word, which the queries of the state read), and a bar the field E its last
// step solved (the second word), which the evaluations of the state take.
void set_recorded_curdens() {
  const TsState& s = ts_state();
  struct Kept {
    int sr;
    float volt;
    bool bar;
    float field;
  };
  for (int i = 0; i < s.n_rec_wdg; ++i) {
    const int w = s.rec_wdg[static_cast<std::size_t>(i)];
    std::vector<std::int32_t> subregions;
    if (model::db().wb_table.in_use(w)) model::get_wb_sr_list(w, subregions);
    std::vector<Kept> kept;
    for (const std::int32_t r : subregions) {
      const int sr = std::abs(r);
      const model::SrTable& t = model::db().sr_table;
      if (!t.in_use(sr)) continue;
      const int type = t.type[static_cast<std::size_t>(sr)];
      const bool bar = type == model::kWdgBarCurrent || type == model::kWdgBarVoltage;
      float e_re = 0.0f, e_im = 0.0f;
      if (bar) model::bar_driving_field(sr, e_re, e_im);
      kept.push_back({sr, t.volt_re[static_cast<std::size_t>(sr)], bar, e_re});
    }
    model::set_wdg_curdens(w, 0);
    for (const Kept& k : kept) {
      model::db().sr_table.volt_re[static_cast<std::size_t>(k.sr)] = k.volt;
      if (k.bar) model::set_bar_field_transient(k.sr, k.field);
    }
  }
}

// The torque of the present state over the slices; status of the force summation.
int step_torque(int slices, float& torque) {
  TsState& s = ts_state();
  const MachineParam& m = *state().base.machine;
  const calc::StaticFieldState& sf = calc::static_field();
  torque = 0.0f;
  for (int j = 1; j <= slices; ++j) {
    set_vp_ts(s.x, sf.eq_node, sf.pairs, slices, j);
    calc::PathForce out;
    std::vector<std::int32_t> elements;
    std::vector<std::array<std::int32_t, 2>> edges;
    int fs = 0;
    calc::sum_force_polyline(0.0f, 0.0f, s.path_x, s.path_y, out, elements, edges, fs);
    if (fs != 0) return fs;
    torque += m.arm_length / 1000.0f * out.torque * static_cast<float>(torque_factor()) /
              static_cast<float>(slices);
  }
  // The potentials of slice 1 back, as the step left them beside those of the step before.
  if (slices > 1) set_vp_ts(s.x, sf.eq_node, sf.pairs, slices, 1);
  return 0;
}

void show_progress(float percent) {
  const int p = static_cast<int>(std::lround(percent));
  write_mess_at(24, 75, 4, io::fmt_string("(A,I3,A)", "[", static_cast<std::int32_t>(p), "%]"));
}

// The change test of a run: the content of the model against that of the last run. Returns
// whether it changed (the state is not touched).
bool model_changed(int& size, std::size_t& hash) {
  size = 0;
  hash = 0;
  if (services().model_signature) services().model_signature(size, hash);
  const TsState& s = ts_state();
  return size != s.buffer_size || hash != s.buffer_hash;
}

void note_model(int size, std::size_t hash) {
  TsState& s = ts_state();
  if (size != s.buffer_size || hash != s.buffer_hash) {
    std::printf(" buffer size changed %d %d\n", s.buffer_size, size);
    std::fflush(stdout);
    s.buffer_changed = 1;
    s.not_init = 1;
  }
  s.buffer_size = size;
  s.buffer_hash = hash;
}

std::string no_state_text(int mode, bool changed) {
  return "Mode " + std::to_string(mode) +
         (changed ? " refused: the model changed since the last run; start with mode 0"
                  : " refused: no state of this model to continue; start with mode 0");
}

// A message of the curve loader: its 80-character text padded to the caller's field.
std::string blank_pad_field(std::string_view text, int length) {
  return blank_pad(blank_pad(text, kCurveMsgField), static_cast<std::size_t>(std::max(0, length)));
}

// Curves, the iron length and the radii of an r-z model: status 0 to go on.
Status prepare_model(std::string& message, int message_length) {
  std::string curve_msg, check_msg;
  const int st = calc::load_mc_for_calc(curve_msg, check_msg).code;
  if (st != 0) {
    message = blank_pad_field(st == 3 ? check_msg : curve_msg, message_length);
    return st;
  }
  MachineParam& m = *state().base.machine;
  if (m.arm_length == 0.0f) m.arm_length = 1.0f;
  if (control().coord_system == kCoordRz && calc::check_node_rco(0) != 0) {
    return fail(message, message_length, 1, kTsNegRadiusMsg);
  }
  return 0;
}

// The torque path: a circle of radius `m.fc_radius` about the origin through the air gap.
void build_torque_path() {
  TsState& s = ts_state();
  s.path_n = 0;
  s.path_x0 = s.path_y0 = 0.0f;
  s.path_x.clear();
  s.path_y.clear();
  const float r = state().base.machine->fc_radius;
  if (r <= 0.0f) return;
  calc::PathSpec spec;
  spec.mode = 0;
  spec.colour = 1;
  spec.x1 = r;
  spec.y1 = 0.0f;
  calc::def_move_path(spec, s.path_x, s.path_y);
  s.path_n = static_cast<int>(s.path_x.size());
}

void skew_slices(int& slices, int& on, float& angle) {
  const MachineParam& m = *state().base.machine;
  if (std::fabs(m.skew_angle) < 1e-6f) {
    slices = 1;
    on = 0;
  } else {
    slices = std::max(1, m.nskew);  // `m.nu_skew_steps` rounded
    on = 1;
  }
  angle = m.skew_angle * kRunPi / 180.0f;
}

// The initialisation proper (the model is kept by the caller).
Status ts_init(float dt_min, float dt_max, float err_min, float err_max, std::string& message,
               int message_length) {
  int status = 0;
  TsState& s = ts_state();
  message = ts_message("", message_length);
  s.step = 1;
  std::fill(s.wcur_prev1.begin(), s.wcur_prev1.end(), 0.0f);
  std::fill(s.wcur_prev2.begin(), s.wcur_prev2.end(), 0.0f);
  float reluct = 0.0f;
  model::upd_ele_reluct(0, reluct);
  if ((status = prepare_model(message, message_length).code) != 0) return status;
  set_ts_rotor_moves(state().base.machine->sl_radius > 0.0f ? 1 : 0);
  reset_vectors_ts(0);
  skew_slices(s.n_slices, s.skew_on, s.skew_angle);
  std::string msg;
  int st = 0;
  if (state().base.machine->sl_radius > 0.0f) {
    st = def_slide_interface_ts(msg);
    if (st != 0) {
      status = st;
      message = ts_message(msg, message_length);
      return status;
    }
  } else {
    clear_slide_interface();
  }
  if ((st = set_eq_dvp_ts(msg, message_length)) != 0 ||
      (st = get_wdg_list_ts(s.n_rec_wdg, s.rec_wdg, msg, message_length)) != 0 ||
      (st = def_wdg_groups_ts(msg, message_length)) != 0) {
    status = st;
    message = ts_message(msg, message_length);
    return status;
  }
  build_torque_path();
  std::fill(s.x.begin(), s.x.end(), 0.0);
  const float geo = static_cast<float>(std::pow(10.0, (std::log10(dt_min) + std::log10(dt_max)) / 2.0));
  s.dt = geo > 0.0f && std::isfinite(geo) ? geo : 1.0f;
  s.setup_solver = get_solver_flag();
  const TsDvpStep& step = s.setup_solver == 1 ? s.services.step_dvp : s.services.step_dvp_it;
  float new_dt = s.dt, dt_used = s.dt;
  int repeat = 0;
  st = 0;
  st = step(0, new_dt, dt_used, repeat, err_min, err_max, dt_min, dt_max,
            s.rotor_angle0 / 180.0f * kRunPi)
           .code;
  if (st != 0) {
    status = fail_step(message, message_length).code;
    return status;
  }
  s.not_init = 0;
  s.have_setup = 1;
  s.have_state = 1;
  return status;
}

// The name of the step solver a driver needs, when it is not built in.
const char* missing_step(bool dcur) {
  const TsServices& sv = services();
  if (dcur) return sv.step_dcur ? nullptr : "calc_vp_ts";
  if (get_solver_flag() == 1) return sv.step_dvp ? nullptr : "calc_vp_ts_dvp";
  return sv.step_dvp_it ? nullptr : "calc_vp_ts_dvp_it";
}

// A speed that follows from the mechanical equation J dw/dt = T - T_load divides by the moment
// of inertia: a run without one is refused before it starts.
Status refuse_without_inertia(std::string& message, int message_length) {
  const TsState& s = ts_state();
  if (s.calc_mode != 1 || !(state().base.machine->fc_radius > 0.0f) || s.inertia > 0.0f) return {};
  return fail(message, message_length, 3,
              "The speed follows from J dw/dt = T: the moment of inertia J must be above 0 "
              "(set_ext_torque, " +
                  number_text(s.inertia) + " kg m2)");
}

// A run advances its time by its step length: a smallest step (and, where the steps vary, a
// largest one) that is not above 0 would never bring it to its end. Refused before anything
// changes.
// The stepwise run takes the same rule at its start and at every step (its step length, as
// `second`).
Status refuse_step_lengths(float dt_min, const float* dt_max, std::string& message,
                           int message_length, const char* second = "dt_max") {
  if (dt_min > 0.0f && (dt_max == nullptr || *dt_max > 0.0f)) return {};
  std::string text = "the step lengths must be above 0: dt_min = " + number_text(dt_min) + " s";
  if (dt_max != nullptr) text += std::string(", ") + second + " = " + number_text(*dt_max) + " s";
  return fail(message, message_length, kTsStepLengthStatus, text);
}

// Capacity rule and allocation of the step arrays; status of `alloc_arrays_ts`.
int size_step_arrays(int mode, float duration, float dt_min, std::string& message, int message_length) {
  TsState& s = ts_state();
  const int n_new = ts_run_step_count(duration, dt_min);
  const int cap = ts_new_capacity(s.step, s.capacity, n_new);
  if (cap == s.capacity && s.arrays_exist) return 0;
  s.capacity = cap;
  return alloc_arrays_ts(mode, cap, message, message_length).code;
}

// The longest step the mechanical equation J dw/dt = T - T_load holds with the torque of the
// field taken at the step before (the speed follows it explicitly): one in which the rotor's
// swing about the angle where its torque vanishes stays stable, dt below sqrt(J / (p |T|))
// (half the limit 2 sqrt(J / K) with the stiffness K = p |T| of the torque over the angle), and
// in which the speed changes by at most 20 % of the speed of the sources' field (the slip of an
// induction machine changes its torque steeply: a step that jumps further swings the speed
// ever wider). 0 when nothing limits it.
double mechanical_step_limit(float torque) {
  const TsState& s = ts_state();
  const double j = s.inertia, t = std::fabs(static_cast<double>(torque));
  if (!(j > 0.0) || !(t > 0.0)) return 0.0;
  const MachineParam& m = *state().base.machine;
  const double pairs = std::max(1, m.num_pol_pair);
  double limit = std::sqrt(j / (pairs * t));
  float frequency = 0.0f;
  const model::WbTable& wb = model::db().wb_table;
  for (int key = 1; key <= wb.hwm; ++key) {
    if (!wb.in_use(key)) continue;
    int form = 0, type = 0;
    float amplitude = 0.0f, phase = 0.0f, f = 0.0f;
    model::get_ext_source(key, form, type, amplitude, phase, f);
    frequency = std::max(frequency, std::fabs(f));
  }
  if (frequency > 0.0f) limit = std::min(limit, 0.2 * kTwoPiDouble * frequency / pairs * j / t);
  return limit;
}

// The speed and angle of accepted step c (c >= 2) from the prescribed speed or the mechanical
// equation; false with the reason in `why` when the speed cannot follow.
bool step_mechanics(int c, float dt, std::string& why) {
  TsState& s = ts_state();
  const float w_old = hist(s.speed_hist, c - 1);
  if (s.calc_mode == 1 && state().base.machine->fc_radius > 0.0f) {
    const auto& lc = s.load_coef;
    const float net = hist(s.torque_hist, c) - (lc[0] + lc[1] * w_old + lc[2] * w_old * w_old +
                                                lc[3] * w_old * w_old * w_old);
    if (const double limit = mechanical_step_limit(net); limit > 0.0 && dt > limit) {
      char text[320];
      std::snprintf(text, sizeof text,
                    "The rotor's moment of inertia of %g kg m2 (set_ext_torque) cannot follow "
                    "steps of %g s: at the torque of %.4g N m the speed needs steps of at most "
                    "%.3g s",
                    static_cast<double>(s.inertia), static_cast<double>(dt),
                    static_cast<double>(net), limit);
      why = text;
      return false;
    }
    float w = 0.0f;
    if (!ts_speed_iteration(w_old, dt, hist(s.torque_hist, c), w, speed_accel())) {
      why = kTsSpeedIterMsg;
      return false;
    }
    hist(s.speed_hist, c) = w;
  } else {
    hist(s.speed_hist, c) = speed_rad() + speed_accel() * s.time;
  }
  hist(s.angle_hist, c) = hist(s.angle_hist, c - 1) + dt * (hist(s.speed_hist, c) + w_old) / 2.0f;
  return true;
}

// The interface ties each of its copies to two rotor nodes by linear interpolation between
// them; only at whole pitches is the tie exact, and between them the interface is not
// conforming: the torque of steps that turned the rotor by a part of a pitch was 6 to 11 % of
// its peak off the static torque at the same angle. A run at a prescribed speed through the
// interface therefore takes steps of whole pitches only: fixed steps must be whole pitches, and
// the lengths a varying step may take are whole pitches from the first above the smallest step
// to the last below both the largest step and the output interval. `pitch_time` is 0 where no
// such rule holds (a speed that follows the mechanics, a rotor at rest, no interface).
struct WholePitchSteps {
  double pitch_time = 0.0;  // s the rotor takes for one pitch
  int fewest = 1, most = 1;  // pitches a step, smallest and largest

  bool active() const { return pitch_time > 0.0; }
  float length(int pitches) const { return static_cast<float>(pitches * pitch_time); }
  // The whole-pitch length a step length proposed after a step of `before` comes to: a
  // shorter one at least one pitch shorter, a longer one at least one pitch longer.
  float quantised(float proposed, float before) const {
    const double p = proposed / pitch_time, b = std::round(before / pitch_time);
    int n = static_cast<int>(std::floor(p + 1e-3));
    if (proposed > before * (1.0f + 1e-4f)) n = std::max(n, static_cast<int>(b) + 1);
    if (proposed < before * (1.0f - 1e-4f)) n = std::min(n, static_cast<int>(b) - 1);
    return length(std::clamp(n, fewest, most));
  }
};

// The pitch of the interface and the time of one pitch at the prescribed speed (0 when the
// rule does not hold).
double interface_pitch(double& pitch_time) {
  const SlideInterface& si = ts_system().slide;
  pitch_time = 0.0;
  if (ts_state().calc_mode == 1 || si.copies < 2 || si.positions < 1) return 0.0;
  const double pitch = (si.angle[static_cast<std::size_t>(si.copies - 1)] - si.angle[0]) /
                       (si.copies - 1);
  const double speed = std::fabs(static_cast<double>(speed_rad()));
  if (!(pitch > 0.0) || !(speed > 0.0)) return 0.0;
  pitch_time = pitch / speed;
  return pitch;
}

// "a step of ... turns the rotor by ... pitches ...; a step of ... s turns it by N".
std::string between_pitches_text(double step, double pitch, double pitch_time) {
  const double pitches = step / pitch_time;
  const double whole = std::max(1.0, std::round(pitches));
  char text[320];
  std::snprintf(text, sizeof text,
                "a step of %g s turns the rotor by %.4f pitches of the sliding interface "
                "(%.4f degrees): between whole pitches the interface interpolates and its "
                "torque carries the interpolation error; a step of %g s turns it by %g",
                step, pitches, pitch * 180.0 / kPiDouble, whole * pitch_time, whole);
  return text;
}

bool whole_pitches(double step, double pitch_time) {
  const double pitches = step / pitch_time;
  return std::fabs(pitches - std::round(pitches)) <= 1e-3 && pitches >= 0.5;
}

// The whole-pitch steps of a run of the vector-potential formulation (steps of `dt_min` to
// `dt_max`, records at `out_interval`), or status 5 with the refusal in `message`: fixed steps
// that are not whole pitches, or varying ones among which no whole pitch fits.
int whole_pitch_steps(float dt_min, float dt_max, float out_interval, WholePitchSteps& steps,
                      std::string& message) {
  steps = WholePitchSteps{};
  double tau = 0.0;
  const double pitch = interface_pitch(tau);
  if (!(tau > 0.0)) return 0;
  if (dt_min == dt_max) {
    if (!whole_pitches(dt_max, tau)) {
      message = between_pitches_text(dt_max, pitch, tau);
      return kTsBetweenPitchesStatus;
    }
    return 0;  // the steps are the length asked for
  }
  const double longest = out_interval > 0.0f ? std::min(dt_max, out_interval) : dt_max;
  const int most = static_cast<int>(std::floor(longest / tau + 1e-3));
  const int fewest = std::max(1, static_cast<int>(std::ceil(dt_min / tau - 1e-3)));
  if (most < 1 || fewest > most) {
    message = between_pitches_text(most < 1 ? longest : dt_min, pitch, tau);
    if (most < 1 && longest < dt_max) message += " (a step is no longer than the output interval)";
    return kTsBetweenPitchesStatus;
  }
  steps.pitch_time = tau;
  steps.fewest = fewest;
  steps.most = most;
  return 0;
}

// The current formulation takes every step at `dt_min`: that step must be whole pitches.
int refuse_dcur_steps(float dt_min, std::string& message) {
  double tau = 0.0;
  const double pitch = interface_pitch(tau);
  if (!(tau > 0.0) || whole_pitches(dt_min, tau)) return 0;
  message = between_pitches_text(dt_min, pitch, tau);
  return kTsBetweenPitchesStatus;
}

// The rotor angle of the step after step k, at the time its sources are taken: `advance` is
// the time from step k (or the start) to them, 0 for a new field at the present time. The rotor
// stands where it is at that time, so that the field of a step sees its sources and its rotor
// at one instant; the angle of a step that computes a new field of the start is the start
// angle.
float predict_angle(float advance) {
  TsState& s = ts_state();
  const int k = s.step;
  if (k <= 0) {
    hist(s.speed_hist, 1) = speed_rad();
    hist(s.angle_hist, 1) = s.rotor_angle0 / 180.0f * kRunPi;
    return hist(s.speed_hist, 1) * advance + hist(s.angle_hist, 1);
  }
  const float w = hist(s.speed_hist, k);
  const float v = s.calc_mode == 1 ? w + (speed_accel() + s.start_accel) / 2.0f * advance
                                   : w + speed_accel() * advance;
  return hist(s.angle_hist, k) + (v + w) / 2.0f * advance;
}

// The rotor angle of accepted step c: the first column of a run holds the angle its field was
// computed at; the later ones follow the mechanics over the time from the step before.
bool record_rotor(int c, float theta, float advance, std::string& why) {
  TsState& s = ts_state();
  if (c < 2) {
    hist(s.angle_hist, c) = theta;
    return true;
  }
  return step_mechanics(c, advance, why);
}

// Output after step `step` at the interval; whether the step was written. An interval of 0
// keeps every step (the next output time stays at the step's time).
bool step_output(float duration, float out_interval, float& t_out) {
  TsState& s = ts_state();
  if (duration < out_interval) {
    s.written = 0;
    return false;
  }
  const float t = hist(s.t_hist, s.step);
  if (s.written == 0 || t >= t_out) {
    write_data(s.step);
    s.written = 1;
    t_out = out_interval > 0.0f ? (std::trunc(t / out_interval) + 1.0f) * out_interval : t;
    return true;
  }
  return false;
}

float first_t_out(float out_interval) {
  const TsState& s = ts_state();
  if (s.step <= 0) return out_interval;
  if (!(out_interval > 0.0f)) return 0.0f;
  return (std::trunc(hist(ts_state().t_hist, s.step) / out_interval + 0.5f) + 1.0f) * out_interval;
}

// Mode 3: the last state becomes column 1 at time 0.
void restart_from_last() {
  TsState& s = ts_state();
  const int k = s.step;
  hist(s.t_hist, 1) = 0.0f;
  for (int i = 0; i < s.n_rec_wdg; ++i) {
    const int w = s.rec_wdg[static_cast<std::size_t>(i)];
    if (w < 1 || w > s.hist_rows) continue;
    wdg_hist(s.cur_hist, w, 1) = wdg_hist(s.cur_hist, w, k);
    wdg_hist(s.volt_hist, w, 1) = wdg_hist(s.volt_hist, w, k);
  }
  hist(s.angle_hist, 1) = hist(s.angle_hist, k);
  hist(s.torque_hist, 1) = hist(s.torque_hist, k);
  hist(s.speed_hist, 1) = hist(s.speed_hist, k);
  s.step = 1;
}

}  // namespace

bool ts_speed_iteration(float w_old, float dt, float torque, float& w, float& accel) {
  const TsState& s = ts_state();
  const auto& c = s.load_coef;
  auto load = [&](float v) { return c[0] + c[1] * v + c[2] * v * v + c[3] * v * v * v; };
  const float a_old = accel;
  float iterate = w_old + a_old * dt;
  float a = a_old;
  for (int i = 0; i < kTsSpeedIterations; ++i) {
    a = (torque - load(iterate)) / s.inertia;
    const float next = w_old + dt * (a + a_old) / 2.0f;
    const bool settled = std::fabs(next - iterate) < 1e-4f * std::max(std::fabs(next), 1.0f);
    iterate = next;
    if (settled) {
      w = iterate;
      accel = a;
      return true;
    }
  }
  accel = a;
  return false;
}

namespace {

// A step whose state is not all finite numbers (a source or material value beyond what the
// solution holds) fails the run: the next step would start from it.
Status non_finite_step_refusal() {
  const std::vector<double>& x = ts_state().x;
  const bool state_finite =
      std::all_of(x.begin(), x.end(), [](double v) { return std::isfinite(v); });
  const int node = calc::non_finite_node();
  if (state_finite && node == 0) return {};
  return {calc::kStatusNotFinite,
          node != 0 ? calc::non_finite_field_text(node)
                    : "the step's solution is not finite: a source or material value is beyond "
                      "what the solution holds"};
}

// The outcome of a step of status `code` and text `text`: its failure, or the refusal of a
// state that is not finite after a step that solved. The failure's text is kept for the run's
// report and shown on the message line.
Status step_outcome(int code, const std::string& text) {
  Status outcome = code != 0 ? Status{code, text} : non_finite_step_refusal();
  ts_state().step_failure = outcome.message;
  if (!outcome.message.empty()) write_mess(outcome.message);
  return outcome;
}

}  // namespace

Status ts_run_step_direct(int step, float& new_dt, float& dt_used, int& repeat, float err_min,
                          float err_max, float dt_min, float dt_max, float angle) {
  int status = 0;
  TsState& s = ts_state();
  TsStepResult r;
  std::string msg;
  status = calc_vp_ts_dvp(step, s.x, s.xdot, s.aux, TsStepBounds{err_min, err_max, dt_min, dt_max},
                          angle, s.not_init, r, msg);
  s.passes += r.passes;
  new_dt = r.dt_new > 0.0f ? r.dt_new : new_dt;
  dt_used = r.dt_used > 0.0f ? r.dt_used : dt_used;
  repeat = r.repeat;
  return step_outcome(status, msg);
}

Status ts_run_step_iter(int step, float& new_dt, float& dt_used, int& repeat, float err_min,
                        float err_max, float dt_min, float dt_max, float angle) {
  int status = 0;
  TsState& s = ts_state();
  TsIterStep io;
  // The length control acts beyond the second step: rejection and lengthening, else none.
  io.flag = step > 2 ? 0 : 1;
  io.dt_next = s.dt;
  io.dt_used = dt_used;
  std::string msg;
  status = calc_vp_ts_dvp_it(step, s.x, s.xdot, s.aux, TsStepBounds{err_min, err_max, dt_min, dt_max},
                             angle, s.not_init, io, msg);
  s.passes += io.passes;
  new_dt = io.dt_next;
  dt_used = io.dt_used;
  repeat = io.flag == 10 ? 1 : 0;
  if (status == 0) s.not_init = 0;
  return step_outcome(status, msg);
}

Status ts_run_step_dcur(int step, float& dt_next, float& dt_used, int& step_flag, float err_min,
                        float err_max, float dt_min, float dt_max, float angle, int n_slices,
                        float) {
  int status = 0;
  TsState& s = ts_state();
  TsSystem& sys = ts_system();
  if (!sys.dcur_carry) sys.dcur_carry = std::make_unique<TsDcurCarry>();
  s.n_slices = std::max(1, n_slices);
  TsIterStep io;
  io.flag = step_flag;
  io.dt_next = dt_next;
  io.dt_used = dt_used;
  std::string msg;
  status = calc_vp_ts(step, s.x, s.xdot, TsStepBounds{err_min, err_max, dt_min, dt_max}, angle,
                      s.not_init, io, *sys.dcur_carry, msg);
  s.passes += io.passes;
  dt_next = io.dt_next;
  dt_used = io.dt_used;
  if (io.flag == 10) step_flag = 0;
  return step_outcome(status, msg);
}

void lua_set_calc_mode(int mode, float rotor_angle, float source_angle) {
  TsState& s = ts_state();
  s.calc_mode = mode;
  s.rotor_angle0 = rotor_angle;
  s.source_angle = source_angle;
}

void lua_set_ext_torque(float inertia, float c0, float c1, float c2, float c3, float c4) {
  TsState& s = ts_state();
  s.inertia = inertia;
  s.load_coef = {c0, c1, c2, c3, c4};
}

Status calc_field_ts_dvp(const TsRunArgs& a, float& end_time, std::string& message,
                         int message_length) {
  int status = 0;
  const TransientProblem transient;
  TsState& s = ts_state();
  message = ts_message("", message_length);
  const int mode = a.mode >= 0 && a.mode <= 3 ? a.mode : 4;
  end_time = s.time;
  if (const char* missing = missing_step(false)) {
    status =
        fail(message, message_length, 2, std::string(missing) + " is not available in this version")
            .code;
    return status;
  }
  if ((status = refuse_without_inertia(message, message_length).code) != 0) return status;
  if ((status = refuse_step_lengths(a.dt_min, &a.dt_max, message, message_length).code) != 0)
    return status;
  int size = 0;
  std::size_t hash = 0;
  const bool changed = model_changed(size, hash);
  if (mode != 0 && (changed || s.buffer_changed == 1 || s.have_setup == 0 ||
                    ((mode == 3 || mode == 4) && s.have_state == 0))) {
    status = fail(message, message_length, kTsNoStateStatus, no_state_text(mode, changed)).code;
    return status;
  }
  if (mode == 1) s.damp_count = 1;
  note_model(size, hash);
  run_keep_model();
  PutBackAtEnd put_back;
  calc::progress().ts_run_start(a.duration, a.out_interval);
  if (mode == 0) {
    status = ts_init(a.dt_min, a.dt_max, a.err_min, a.err_max, message, message_length).code;
    if (status != 0) return status;
    s.start_accel = speed_accel();
    s.buffer_changed = 0;
    s.dt = a.dt_max;
    run_save_buffer();
  } else if (const int rs = run_rest_buffer(); rs != 0) {
    status = fail(message, message_length, rs, "Time-stepping buffer refused").code;
    return status;
  }
  WholePitchSteps pitch_steps;
  if (std::string why; whole_pitch_steps(a.dt_min, a.dt_max, a.out_interval, pitch_steps, why) != 0) {
    status = fail(message, message_length, kTsBetweenPitchesStatus, why).code;
    return status;
  }
  const float dt_min = pitch_steps.active() ? pitch_steps.length(pitch_steps.fewest) : a.dt_min;
  const float dt_max = pitch_steps.active() ? pitch_steps.length(pitch_steps.most) : a.dt_max;
  if (const int st = size_step_arrays(mode == 0 ? 0 : 1, a.duration, dt_min, message, message_length);
      st != 0) {
    status = st;
    return status;
  }
  if (mode == 1 || mode == 2) {
    s.not_init = 1;
    reset_vectors_ts(0);
  } else {
    s.not_init = 0;
  }
  float t_start = 0.0f;
  if (mode == 0 || mode == 1) {
    s.step = 0;
    end_time = a.duration;
    s.written = 0;
    s.time = 0.0f;
  } else if (mode == 3) {
    restart_from_last();
    write_data(s.step);
    s.written = 1;
    s.time = 0.0f;
    end_time = a.duration;
  } else {
    t_start = hist(s.t_hist, s.step);
    s.time = t_start;
    end_time = a.duration + t_start;
  }
  float t_out = first_t_out(a.out_interval);
  write_mess_at(23, 1, 8, " Defining system equations...");
  state().calc.nonlin->pass = 1;
  float dt_try = s.dt, dt_used = s.dt;
  show_progress(0.0f);
  int repeat = 1;
  const int slices = std::max(1, s.n_slices);
  while (end_time > s.time + 0.5f * dt_min) {
    dt_try = std::min(std::max(dt_try, dt_min), dt_max);
    if (pitch_steps.active()) dt_try = pitch_steps.quantised(dt_try, s.dt);
    s.dt = dt_try;
    const float t_src = s.not_init == 1 ? s.time : s.time + dt_try;
    status = set_ts_sources(t_src, message, message_length).code;
    if (status != 0) return status;
    if (const int st = ts_step_room(s.step + 1, message); st != 0) {
      status = st;
      message = ts_message(kTsAllocMsg, message_length);
      return status;
    }
    const float advance = t_src - s.time;
    const float theta = predict_angle(advance);
    const TsDvpStep& solve = get_solver_flag() == 1 ? s.services.step_dvp : s.services.step_dvp_it;
    int st = 0;
    st = solve(s.step, dt_try, dt_used, repeat, a.err_min, a.err_max, dt_min, dt_max, theta).code;
    if (st != 0) {
      status = fail_step(message, message_length).code;
      return status;
    }
    s.not_init = 0;
    if (repeat == 1 && s.step >= 2) {
      restore_step_ts(1, s.n_rec_wdg, s.rec_wdg);
      s.time = hist(s.t_hist, s.step);
      dt_used = hist(s.t_hist, s.step) - hist(s.t_hist, s.step - 1);
      repeat = 0;
      continue;
    }
    s.step += 1;
    s.time = t_src;
    repeat = 0;
    accept_step_ts(s.n_rec_wdg, s.rec_wdg);
    const int c = s.step;
    record_windings(c);
    if (state().base.machine->fc_radius > 0.0f) {
      float torque = 0.0f;
      if (const int fs = step_torque(slices, torque); fs != 0) {
        status = fs;
        message = ts_message("", message_length);
        return status;
      }
      hist(s.torque_hist, c) = torque;
    }
    if (std::string why; !record_rotor(c, theta, advance, why)) {
      status = fail(message, message_length, 3, why).code;
      return status;
    }
    hist(s.t_hist, c) = s.time;
    show_progress(a.duration > 0.0f ? (s.time - t_start) * 100.0f / a.duration : 100.0f);
    calc::progress().ts_step(dt_used, s.time);
    display_data(end_time);
    step_output(a.duration, a.out_interval, t_out);
  }
  set_recorded_curdens();
  run_save_buffer();
  s.have_state = 1;
  return status;
}

Status calc_field_ts_dcur(const TsRunArgs& a, float& end_time, std::string& message,
                          int message_length) {
  int status = 0;
  const TransientProblem transient;
  TsState& s = ts_state();
  message = ts_message("", message_length);
  const int mode = a.mode >= 0 && a.mode <= 3 ? a.mode : 4;
  end_time = s.time;
  if (const char* missing = missing_step(true)) {
    status =
        fail(message, message_length, 2, std::string(missing) + " is not available in this version")
            .code;
    return status;
  }
  if ((status = refuse_without_inertia(message, message_length).code) != 0) return status;
  if ((status = refuse_step_lengths(a.dt_min, nullptr, message, message_length).code) != 0)
    return status;
  int size = 0;
  std::size_t hash = 0;
  const bool changed = model_changed(size, hash);
  if ((mode == 2 || mode == 4) && (changed || s.have_state == 0)) {
    status = fail(message, message_length, kTsNoStateStatus, no_state_text(mode, changed)).code;
    return status;
  }
  if (mode == 3 && (changed || s.have_state == 0)) {
    status = fail(message, message_length, kTsNoStateStatus, no_state_text(mode, changed)).code;
    return status;
  }
  set_ts_rotor_moves(state().base.machine->sl_radius > 0.0f ? 1 : 0);
  int direct = 0;
  set_solver_flag(direct);
  note_model(size, hash);
  run_keep_model();
  PutBackAtEnd put_back;
  calc::progress().ts_run_start(a.duration, a.out_interval);
  if ((status = prepare_model(message, message_length).code) != 0) return status;
  if (const int st = size_step_arrays(mode == 0 ? 0 : 1, a.duration, a.dt_min, message, message_length);
      st != 0) {
    status = st;
    return status;
  }
  std::string msg;
  int slices = 1, skew_on = 0;
  float skew_angle = 0.0f;
  skew_slices(slices, skew_on, skew_angle);
  if (s.buffer_changed == 1 || mode == 0 || s.have_setup == 0) {
    reset_vectors_ts(0);
    int st = 0;
    if (ts_rotor_moves() == 1) {
      st = def_slide_interface_ts(msg);
    } else {
      clear_slide_interface();
    }
    if (st != 0 || (st = set_eq_dcur_ts(msg, message_length)) != 0 ||
        (st = get_wdg_resist_ts(s.n_rec_wdg, s.rec_wdg, msg, message_length)) != 0 ||
        (st = def_wdg_groups_ts(msg, message_length)) != 0) {
      status = st;
      message = ts_message(msg, message_length);
      return status;
    }
    build_torque_path();
    std::fill(s.x.begin(), s.x.end(), 0.0);
    ts_system().dcur_carry.reset();
    s.start_accel = speed_accel();
    const float geo = static_cast<float>(std::pow(10.0, (std::log10(a.dt_min) + std::log10(a.dt_max)) / 2.0));
    s.dt = geo > 0.0f && std::isfinite(geo) ? geo : 1.0f;
    s.buffer_changed = 0;
    s.have_setup = 1;
    run_save_buffer();
  } else if (const int rs = run_rest_buffer(); rs != 0) {
    status = fail(message, message_length, rs, "Time-stepping buffer refused").code;
    return status;
  }
  if (std::string why; refuse_dcur_steps(a.dt_min, why) != 0) {
    status = fail(message, message_length, kTsBetweenPitchesStatus, why).code;
    return status;
  }
  if (mode <= 2) s.not_init = 1;
  // A new field from zero: the circuits start at rest (mode 2 starts them from the present
  // currents).
  if (mode == 0 || mode == 1) ts_clear_circuit_currents();
  float t_start = 0.0f;
  if (mode == 0 || mode == 1 || mode == 3) {
    s.step = 0;
    s.written = 0;
    end_time = a.duration;
    s.time = 0.0f;
  } else {
    t_start = hist(s.t_hist, s.step);
    s.time = t_start;
    end_time = a.duration + t_start;
  }
  float t_out = s.step <= 0 ? a.out_interval : first_t_out(a.out_interval);
  write_mess_at(23, 1, 8, " Defining system equations...");
  {
    int st = set_eq_dcur_ts(msg, message_length);
    if (st != 0) {
      status = st;
      message = ts_message(msg, message_length);
      return status;
    }
    TsDims& d = ts_system().dims;
    const int circuits = ts_system().groups.extra_eq;
    d.n_unknown += circuits;
    s.n_field = slices * d.n_node;
    const int n_eq = (d.n_unknown - d.n_node) + slices * d.n_node;
    // A continued run goes on from the state of the last step: its potentials, their rates
    // and the circuit unknowns give the next step its terms of the step before (zeroed, the
    // first continued step saw the whole field rise within it: its voltage was the flux of
    // that rise).
    const bool continues = s.not_init == 0 && n_eq == s.n_eq &&
                           s.x.size() >= static_cast<std::size_t>(n_eq) &&
                           s.xdot.size() >= static_cast<std::size_t>(n_eq);
    s.n_eq = n_eq;
    if (!continues) size_vectors_ts();
  }
  state().calc.nonlin->pass = 1;
  show_progress(0.0f);
  float dt_next = s.dt, dt_used = s.dt;
  int step_flag = 1;
  int last_written = 0;
  while (end_time > s.time + a.dt_min) {
    s.dt = a.dt_min;
    dt_next = a.dt_min;
    const float t_src = s.step > 0 ? s.time + a.dt_min : s.time;
    status = set_ts_sources(t_src, message, message_length).code;
    if (status != 0) return status;
    if (const int st = ts_step_room(s.step + 1, message); st != 0) {
      status = st;
      message = ts_message(kTsAllocMsg, message_length);
      return status;
    }
    const float advance = t_src - s.time;
    const float theta = predict_angle(advance);
    int st = 0;
    st = s.services
             .step_dcur(s.step, dt_next, dt_used, step_flag, a.err_min, a.err_max, a.dt_min,
                        a.dt_max, theta, slices, skew_angle)
             .code;
    if (st != 0) {
      status = fail_step(message, message_length).code;
      return status;
    }
    s.not_init = 0;
    s.step += 1;
    s.time = t_src;
    accept_step_ts(s.n_rec_wdg, s.rec_wdg);
    const int c = s.step;
    record_windings(c);
    if (state().base.machine->fc_radius > 0.0f) {
      float torque = 0.0f;
      if (const int fs = step_torque(slices, torque); fs != 0) {
        status = fs;
        message = ts_message("", message_length);
        return status;
      }
      hist(s.torque_hist, c) = torque;
    }
    if (std::string why; !record_rotor(c, theta, advance, why)) {
      status = fail(message, message_length, 3, why).code;
      return status;
    }
    if (step_flag > 0) step_flag -= 1;
    hist(s.t_hist, c) = s.time;
    show_progress(a.duration > 0.0f ? (s.time - t_start) * 100.0f / a.duration : 100.0f);
    write_mess_at(18, 22, 13, io::fmt_string("(E13.5)", s.time));
    display_data(end_time);
    last_written = step_output(a.duration, a.out_interval, t_out) ? s.step : last_written;
  }
  // The last step closes the files when the interval left it out; a step written already is
  // not written twice (a record repeated weighs twice in what is worked out from the files).
  if (s.written == 1 && end_time + 0.5f * a.out_interval > t_out && last_written != s.step)
    write_data(s.step);
  set_recorded_curdens();
  run_save_buffer();
  s.have_state = 1;
  return status;
}

Status calc_field_ts_init(float dt_min, float dt_max, float err_min, float err_max,
                          std::string& message, int message_length) {
  int status = 0;
  const TransientProblem transient;
  TsState& s = ts_state();
  message = ts_message("", message_length);
  if (const char* missing = missing_step(false)) {
    status =
        fail(message, message_length, 2, std::string(missing) + " is not available in this version")
            .code;
    return status;
  }
  if ((status = refuse_without_inertia(message, message_length).code) != 0) return status;
  if ((status = refuse_step_lengths(dt_min, &dt_max, message, message_length).code) != 0)
    return status;
  if (ts_stepwise_open() == 1) ts_finish_open_run();
  int size = 0;
  std::size_t hash = 0;
  model_changed(size, hash);
  note_model(size, hash);
  run_keep_model();
  status = ts_init(dt_min, dt_max, err_min, err_max, message, message_length).code;
  if (status != 0) {
    run_put_back_model();
    return status;
  }
  s.buffer_changed = 0;
  return status;
}

Status calc_field_ts_step(int back, float dt_min, float dt_step, float err_min, float err_max,
                          int& n_sub, std::string& message, int message_length) {
  int status = 0;
  const TransientProblem transient;
  TsState& s = ts_state();
  message = ts_message("", message_length);
  if (s.not_init == 1 || s.have_setup == 0) {
    status = fail(message, message_length, 1, kTsNotInitMsg).code;
    return status;
  }
  // The steps go on with the solver the initialisation numbered the system for and solved the
  // initial field with: numbered for the iterative solver, the unknowns hold no circuit
  // currents (n_eq = n_field), which the direct step couples behind the field unknowns.
  const TsDvpStep& solve = s.setup_solver == 1 ? s.services.step_dvp : s.services.step_dvp_it;
  if (!solve) {
    status =
        fail(message, message_length, 2, "calc_vp_ts_dvp is not available in this version").code;
    return status;
  }
  // A step that is not above 0 never advances the time, and a rejected step halves down to
  // the smallest one: with none above 0 it would halve without end.
  if ((status = refuse_step_lengths(dt_min, &dt_step, message, message_length, "dt").code) != 0)
    return status;
  set_ts_stepwise_open(1);
  state().calc.nonlin->pass = 1;
  s.dt = dt_step;
  float dt_try = dt_step, dt_used = dt_step;
  int repeat = 1;
  const float angle = s.rotor_angle0 / 180.0f * kRunPi;
  restore_step_ts(back == 1 ? 2 : 0, s.n_rec_wdg, s.rec_wdg);
  n_sub = 1;
  int i = 1;
  while (i <= n_sub) {
    s.dt = dt_try;
    int st = 0;
    st = solve(s.step, dt_try, dt_used, repeat, err_min, err_max, dt_min, dt_step, angle).code;
    if (st != 0) {
      status = fail_step(message, message_length).code;
      return status;
    }
    s.not_init = 0;
    if (repeat == 1) {
      restore_step_ts(1, s.n_rec_wdg, s.rec_wdg);
      n_sub *= 2;
      dt_try = 0.5f * s.dt;
      repeat = 0;
      i = 1;
      continue;
    }
    repeat = 0;
    ++i;
  }
  s.step += 1;
  accept_step_ts(s.n_rec_wdg, s.rec_wdg);
  return status;
}

void calc_field_ts_finish() {
  set_ts_stepwise_open(0);
  run_save_buffer();
  run_put_back_model();
}

bool ts_finish_open_run() {
  if (ts_stepwise_open() != 1) return false;
  calc_field_ts_finish();
  std::printf(" The stepwise transient run left open was finished\n");
  std::fflush(stdout);
  return true;
}

}  // namespace quelm::ts
