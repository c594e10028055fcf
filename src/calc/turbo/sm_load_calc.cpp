#include "calc/turbo/sm_load_calc.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string_view>

#include "base/numbers.h"
#include "base/work_control.h"
#include "base/text_helpers.h"
#include "calc/turbo/sm_run_records.h"
#include "calc/turbo/sm_run_steps.h"
#include "model/turbo/sm_model_common.h"
#include "msk/mask_screens.h"

namespace quelm::calc {

using model::sm;

namespace sm_load_calc {
namespace {

using model::sm;

constexpr double kPi = model::kSmPi;
constexpr double kDeg = 180.0 / kPi;
constexpr int kLabel = 40;
constexpr int kMaxSteps = 100;

constexpr std::array<std::string_view, 6> kLabels1 = {
    "Exciting current/nom.exc.-current [pu]  ", "Stator current                    [pu]  ",
    "Power factor angle (I->V pos) GCS [Degr]", "Load angle (-90 bis +90)          [Degr]",
    "Error limit of iteration control  [%]   ", "Max. number of iterations               "};
constexpr std::array<std::string_view, 5> kLabels2 = {
    "Active power   >0:Generator   GCS [pu]  ", "Reactive power >0:overexcited GCS [pu]  ",
    "Stator voltage                    [pu]  ", "Error limit of iteration control   [%]  ",
    "Max. number of iterations               "};

float per_unit(double value, double base) {
  return sm().ref_valid && std::fabs(base) > 0.0 ? static_cast<float>(value / base) : 0.0f;
}

int fail(int code, std::string_view text) {
  sm().sm_message_line = blank_pad(text, model::kSmMessageLength);
  return code;
}

// Error limit and iteration count, the checks of both options. The count is compared as a
// real: a value far beyond any integer is refused like 100.
int check_limits(float error_limit, float iterations, int code) {
  if (error_limit < 0.0f) code = fail(1, " Error limit should be larger than zero !");
  const float n = std::trunc(iterations + 0.1f);
  if (!(n >= 1.0f && n <= 99.0f)) code = fail(2, " Number of iterations < 99");
  return code;
}

// An angle in degrees brought into [lower, lower + 360] by whole turns, all at once: one below
// `lower` is raised until it is not (it ends below lower + 360), one above lower + 360 lowered
// until it is not (it ends above `lower`). The remainder is exact, so that an angle of any size
// ends in its turn (adding 360 at a time to 1e10 in single precision changes nothing).
float into_turn(float angle, double lower) {
  const double upper = lower + 360.0;
  if (angle >= lower && angle <= upper) return angle;
  const double r = degrees_in_turn(static_cast<double>(angle) - lower);
  return static_cast<float>(r == 0.0 && angle > upper ? upper : lower + r);
}

void solve_load_point(int position, int maxit, float tolerance, int& status) {
  model::SmModelCommon& r = sm();
  r.current_angle = r.load_angle_calc + r.phase_angle_set;
  model::sm_set_wdg_currents(2, sm_drive_all(model::kSmDriveCurrent), position, 0);
  status = sm_calc_field(maxit, tolerance, 0);
  if (status == 0) sm_eval_terminal(position);
}

// What the correction of a load step knows of the machine: the given voltage and power-factor
// angle, the stator resistance and end leakage, the reactance of armature reaction and the
// slope of the air-gap voltage over the field current (volts per ampere).
struct LoadCorrection {
  double U = 0.0, phase = 0.0, R1 = 0.0, X1S = 0.0, xa = 0.0, slope = 0.0;
  // The last solution: its air-gap voltage, field current and current angle.
  int solutions = 0;
  std::complex<double> got;
  double field = 0.0, theta = 0.0;
};

// The changes of field current and current angle of the next step.
struct LoadStep {
  double field_current = 0.0, angle = 0.0;
};

// One Newton step on the air-gap voltage phasor in the rotor frame of the solution at current
// angle `theta`, field current `field` and stator current `is`, whose air-gap voltage has the
// magnitude `emf` and the angle `delta`. The voltage wanted leads the current by the given
// power-factor angle at the given terminal voltage; the solution's own voltage changes with the
// field current along the pole axis (the slope) and with the current angle through armature
// reaction. The slope is refitted from every solution. Fitting only the derivatives, the step
// vanishes exactly where the solution meets the voltage wanted.
LoadStep load_correction(LoadCorrection& c, double theta, double field, double is, double emf,
                         double delta) {
  using C = std::complex<double>;
  const C j(0.0, 1.0);
  const C current = is * std::exp(j * (theta + kPi / 2.0));
  const C wanted = c.U * std::exp(j * (theta - c.phase + kPi / 2.0)) - C(c.R1, -c.X1S) * current;
  const C got = std::polar(emf, delta);
  const C armature = c.xa * is * std::exp(j * theta);
  // The slope between this solution and the last one, the change of the angle taken out; the
  // chord from zero before (on a saturating curve it is steeper than the tangent).
  double slope = 0.0;
  if (c.solutions > 0 && std::fabs(field - c.field) > 1e-3 * std::fabs(field))
    slope = (got - c.got - j * armature * std::remainder(theta - c.theta, 2.0 * kPi)).imag() /
            (field - c.field);
  else if (std::fabs(field) > model::kSmEps)
    slope = (got - armature).imag() / field;
  if (slope > 0.0) c.slope = slope;
  c.got = got;
  c.field = field;
  c.theta = theta;
  ++c.solutions;
  LoadStep step;
  const C residual = wanted - got;
  const C m = wanted - armature;  // the derivative of the residual by the angle, over j
  if (m.imag() <= 1e-7 * c.U || c.slope <= 0.0) return step;
  step.angle = std::clamp(residual.real() / m.imag(), -0.5, 0.5);
  step.field_current = (m.real() * step.angle + residual.imag()) / c.slope;
  // The field current keeps its sign and shrinks at most to a tenth in one step.
  step.field_current = std::max(step.field_current, -0.9 * std::fabs(field));
  return step;
}

}  // namespace
}  // namespace sm_load_calc

void sm_last_fields(int option, SmLoadLabels& labels, SmLoadValues& values, int& count) {
  using namespace sm_load_calc;  // NOLINT(google-build-using-namespace)
  const model::SmModelCommon& r = sm();
  labels.fill(std::string(kLabel, ' '));
  values.fill(0.0f);
  if (option == 1) {
    count = 6;
    for (int k = 0; k < count; ++k) labels[static_cast<std::size_t>(k)] = std::string(kLabels1[static_cast<std::size_t>(k)]);
    values[0] = per_unit(r.field_current, r.ref_field_current);
    values[1] = per_unit(r.stator_current, r.ref_current);
    values[2] = static_cast<float>(r.phase_angle_set * kDeg - 180.0);
    values[3] = static_cast<float>(r.load_angle_set * kDeg);
    values[4] = 100.0f * r.last_error;
    values[5] = static_cast<float>(r.last_maxit);
  } else {
    count = 5;
    for (int k = 0; k < count; ++k) labels[static_cast<std::size_t>(k)] = std::string(kLabels2[static_cast<std::size_t>(k)]);
    values[0] = per_unit(-r.load_active_power, r.ref_power);
    values[1] = per_unit(-r.load_reactive_power, r.ref_power);
    values[2] = per_unit(r.stator_voltage_run, r.ref_voltage);
    values[3] = 100.0f * r.load_tolerance_2;
    values[4] = static_cast<float>(r.load_max_iter_2);
  }
}

int sm_last_check(int option, SmLoadValues& v) {
  using namespace sm_load_calc;  // NOLINT(google-build-using-namespace)
  int code = 0;
  if (option == 1) {
    v[2] = into_turn(v[2], 0.0);
    v[3] = into_turn(v[3], -90.0);
    return check_limits(v[4], v[5], code);
  }
  if (v[2] < 0.0f) code = fail(10, " Stator voltage should be > 0  !");
  return check_limits(v[3], v[4], code);
}

void sm_last_nominal() {
  model::SmModelCommon& r = sm();
  r.field_current = r.IFN;
  r.stator_current = r.IN;
  r.phase_angle_set = r.phase_angle;
  r.load_angle_set = r.load_angle;
  r.load_active_power = r.active_power;
  r.load_reactive_power = r.reactive_power;
  r.stator_voltage_run = r.UN;
  r.load_value_a = r.SN;
}

void put_lastmenu(int option, const SmLoadValues& x, const SmLoadLabels& labels, int count) {
  using namespace sm_load_calc;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  if (option == 1) {
    r.field_current = x[0] * r.ref_field_current;
    r.stator_current = x[1] * r.ref_current;
    r.phase_angle_set = static_cast<float>(x[2] * kPi / 180.0 + kPi);
    r.load_angle_set = static_cast<float>(x[3] * kPi / 180.0);
    r.last_error = x[4] / 100.0f;
    r.last_maxit = static_cast<std::int32_t>(std::lround(x[5] + 0.1f));
  } else {
    r.load_active_power = -x[0] * r.ref_power;
    r.load_reactive_power = -x[1] * r.ref_power;
    r.stator_voltage_run = x[2] * r.ref_voltage;
    r.load_tolerance_2 = x[3] / 100.0f;
    r.load_max_iter_2 = static_cast<std::int32_t>(std::lround(x[4] + 0.1f));
  }
  model::sm_prot_begin(model::sm_prot_unit());
  sm_prot_record(" ");
  sm_prot_record(" ");
  sm_prot_record("Definitions of load calculation:");
  sm_prot_record(" ");
  if (option == 1) {
    sm_prot_record("Input: Stator- and exciting currents, Power factor angle and load angle ");
    sm_prot_record("Result: Field calculation of stationary loading, Stator voltage");
  } else {
    sm_prot_record("Input: P, Q, U, f, ");
    sm_prot_record("Result:  Stator- and exciting currents, Power factor angle and load angle");
  }
  sm_prot_record(" ");
  for (int k = 0; k < count; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const std::string label = blank_pad(first_chars(labels[i], kLabel), kLabel);
    if (k == count - 1)
      sm_prot_record(label, static_cast<std::int32_t>(std::lround(x[i] + 0.1f)));
    else
      sm_prot_record(label, x[i]);
  }
}

int sm_load_field_limit(int i) { return std::min(12 + i, 30); }
float sm_load_field_tolerance(int i) { return std::max(1.0f / (100.0f * static_cast<float>(i)), 0.0002f); }
float sm_load_relaxation(int i) { return 0.4f / static_cast<float>(i / 30 + 1); }

bool sm_load_stops(int i, float k, float e, float tolerance, int max_steps, bool interrupted) {
  if (std::fabs(k) <= tolerance && std::fabs(e) <= tolerance && i - 1 >= 10) return true;
  return i == sm_load_calc::kMaxSteps || i - 1 >= max_steps || interrupted;
}

std::string sm_load_progress_line(int i, float field_current, float emf_ratio, float angle) {
  return io::fmt_string("(A,I3,A,G9.3,A,F5.3,A,A,F5.1,A)", "Load-Iteration:", i, " Ex.-Curr.[A]:",
                        field_current, " Ei [pu]:", emf_ratio, " ", "Load-angl.[Degr]:",
                        static_cast<float>(angle * sm_load_calc::kDeg), " ");
}

void sm_load_option1(int position) {
  model::SmModelCommon& r = sm();
  r.hold_voltage_angle = 0;
  r.load_values_set = true;
  r.current_angle = r.load_angle_set + r.phase_angle_set;
  model::sm_set_wdg_currents(2, sm_drive_all(model::kSmDriveCurrent), position, 0);
  if (sm_calc_field(r.last_maxit, r.last_error, 0) == 0) sm_eval_terminal(position);
}

void sm_load_option2(int position) {
  using namespace sm_load_calc;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  const double U = r.stator_voltage_run, P = r.load_active_power, Q = r.load_reactive_power;
  const double Xd = r.xd_estimate;
  double Iq = 0.0, Ip = 0.0;
  if (std::fabs(U) > model::kSmEps) {
    Iq = Q / (3.0 * U);
    Ip = P / (3.0 * U);
    r.stator_current = static_cast<float>(std::hypot(Iq, Ip));
    const double phi = std::atan2(-Iq, Ip);
    r.phase_angle_set = static_cast<float>(phi > 0.0 ? 2.0 * kPi - phi : -phi);
  } else {
    r.stator_current = 0.0f;
    r.phase_angle_set = 0.0f;
  }
  const double g = -Iq, v = r.X1S * Ip + r.R1 * g, w = r.R1 * Ip - r.X1S * g;
  const double C = U + Xd * g - w, D = -Ip * Xd - v;
  r.emf_estimate = static_cast<float>(std::hypot(C, D));
  const double F = std::hypot(v, U - w);
  r.load_angle_calc = static_cast<float>(std::atan2(D, C));
  r.load_p_ratio.fill(0.0f);
  r.load_q_ratio.fill(0.0f);
  r.hold_voltage_angle = 0;
  r.load_values_set = true;
  int status = 0;
  if (std::fabs(U) <= model::kSmEps) {
    if (sm_calc_field(25, 0.0005f, 0) == 0) sm_eval_terminal(position);
    return;
  }
  std::array<float, kMaxSteps + 1> f{}, a{}, relax{}, emf{};
  r.field_current = static_cast<float>(r.IFO * r.emf_estimate / U);
  // The correction of field current and current angle from the air-gap voltage of a solution
  // (see `load_correction`): the reactance of armature reaction from the rated estimate, the
  // no-load slope first from the no-load field current.
  LoadCorrection corr;
  corr.U = U;
  corr.phase = r.phase_angle_set;
  corr.R1 = r.R1;
  corr.X1S = r.X1S;
  corr.xa = std::max(Xd - r.X1S, 0.0);
  corr.slope = std::fabs(r.IFO) > model::kSmEps ? U / std::fabs(r.IFO) : 0.0;
  float e = 1.0f, K = 1.0f;
  bool interrupted = false;
  set_break_flag(0);
  int i = 1;
  for (;; ++i) {
    if (sm_load_stops(i, K, e, r.load_tolerance_2, r.load_max_iter_2, interrupted)) break;
    const auto n = static_cast<std::size_t>(i);
    const int m = sm_load_field_limit(i);
    const float t = sm_load_field_tolerance(i);
    solve_load_point(position, m, t, status);
    if (status != 0) break;
    r.current_rms = r.stator_current;
    e = static_cast<float>((r.emf_rms - F) / F);
    sm_show_message(0, sm_load_progress_line(i, r.field_current, static_cast<float>(r.emf_rms / F),
                                             r.load_angle_calc));
    const double theta = r.current_angle, is = r.stator_current, tau = r.load_angle_calc;
    const float pr = std::fabs(P) > model::kSmEps
                         ? static_cast<float>(3.0 * U * is * std::cos(theta - tau) / P) : 1.0f;
    const float qr = std::fabs(Q) > model::kSmEps
                         ? static_cast<float>(3.0 * U * is * std::sin(theta - tau) / Q) : 1.0f;
    r.load_p_ratio[n - 1] = pr;
    r.load_q_ratio[n - 1] = qr;
    if (i >= 4) K = std::fabs(1.0f - pr) >= std::fabs(1.0f - qr) ? 1.0f - pr : 1.0f - qr;
    // The next point: the correction, in full up to step 29, then with the falling relaxation.
    const float s = sm_load_relaxation(i) / sm_load_relaxation(1);
    const LoadStep step = load_correction(corr, theta, r.field_current, is, r.emf_rms, r.voltage_angle);
    r.field_current = static_cast<float>(r.field_current + s * step.field_current);
    r.load_angle_calc = static_cast<float>(std::remainder(theta + s * step.angle - r.phase_angle_set, 2.0 * kPi));
    f[n] = r.field_current;
    a[n] = r.load_angle_calc;
    relax[n] = s;
    emf[n] = static_cast<float>(r.emf_rms / F);
    interrupted = get_break_flag() != 0;
  }
  set_break_flag(0);
  r.load_iterations = i - 1;
  model::sm_prot_entry("Verlauf der Lastrechnung:");
  model::sm_prot_begin(model::sm_prot_unit());
  sm_prot_record("Erregerstr.    Polradwink. induz.Sp.   Relaxation  Wirkleist.  Reactive power");
  for (int k = 1; k <= r.load_iterations; ++k) {
    const auto n = static_cast<std::size_t>(k);
    sm_prot_formatted("(G11.3,5(F12.3))", f[n], a[n], emf[n], relax[n], r.load_p_ratio[n - 1],
                      r.load_q_ratio[n - 1]);
  }
  model::sm_prot_end(model::sm_prot_unit(), std::string(60, ' '));
  if (status != 0) return;
  if (sm_calc_field(25, 0.0005f, 0) == 0) sm_eval_terminal(position);
}

void sm_show_message(int attr, std::string_view text) {
  msk::mskput_text(24, 1, attr, text);
}

}  // namespace quelm::calc
