#include "calc/pmchar/pm_syn_motor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/result_file_header.h"
#include "calc/multi/ldlq_interp.h"
#include "calc/pmchar/draw_pm_syn_motor.h"
#include "calc/pmchar/write_pm_syn_mot_data.h"
#include "calc/pmsim/draw_mot_ident.h"
#include "calc/pmsim/file_pm_syn_mot.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_format.h"
#include "model/runs/multi_ctrl.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

PmCharCurves::PmCharCurves()
    : speed(kPmCharCurves * kPmCharPoints), angle(speed.size()), id(speed.size()),
      iq(speed.size()), torque(speed.size()), ud(speed.size()), uq(speed.size()),
      up(speed.size()), ld(speed.size()), lq(speed.size()), psi(speed.size()) {}

void pm_syn_motor(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& ierr,
                  PmSynMacro macro) {
  PmCharCurves curves;
  pm_syn_motor(par, gpar, ipar, ierr, macro, curves);
}

namespace {

constexpr std::string_view kPmSynFileTitle = "** Characteristics of Permanent-Magnet-Motors **";
constexpr std::string_view kPmSynNoCurrent = " Machine has no current, Try again:";
constexpr std::string_view kPmSynNoTorque = " Magnet flux zero or current zero";
constexpr std::string_view kPmSynNoPoles = " Number of pol pairs not defined";
constexpr std::string_view kPmSynVoltageSmall = "voltage (operat. limit) too small";
constexpr std::string_view kPmSynNoTable =
    " No Ld-Lq identification table: the mask values are used";
constexpr std::string_view kPmSynTableGap =
    " Ld-Lq table has empty entries: its first entry is used";
constexpr std::string_view kPmSynShortCurve =
    " Characteristic of fewer than 2 points: nothing written";
constexpr int kPmSynHistorySlot = 15;
constexpr int kPmSynSearchLimit = 10000;
constexpr int kPmSynTorquePasses = 40;
constexpr int kPmSynFwLimit = 1998;
constexpr double kPmSynAngleStep = 0.05;   // rad, first step of the start-angle search
constexpr double kPmSynFwAngleStep = 0.02;  // rad, first angle step of the field weakening
constexpr double kPmSynFwBand = 8e-4;       // relative voltage band of the field weakening
constexpr double kPmSynCopperAlpha = 0.00387;

int pm_syn_round(double v) { return static_cast<int>(std::lround(v)); }

// One working point of the curve in progress (`pm_char_point`).
struct PmSynWorkPoint {
  double id = 0, iq = 0, ld = 0, lq = 0, n = 0, wm = 0, t = 0, ud = 0, up = 0, psi = 0, uq = 0;
  double gamma_deg = 0;
};

class PmSynRun {
 public:
  PmSynRun(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, PmSynMacro macro,
           PmCharCurves& out)
      : par_(par), gpar_(gpar), ipar_(ipar), macro_(macro), out_(out) {}
  void run();

 private:
  void say(std::string_view text) {
    write_mess(text);
    out_.messages.emplace_back(text);
  }
  bool read_parameters();
  bool inspect_table();
  int beta_range_class(float bmin, float bmax) const;
  void interp(double current, double gamma, bool weakening);
  void evaluate(double current, double gamma, double n, bool weakening);
  bool start_angle(double& current, double& gamma, double& current_limit,
                   bool& held);
  // The curve of one current level into the work points; false ends the run.
  bool speed_loop(double current, double gamma, double current_limit, bool held,
                  std::vector<PmSynWorkPoint>& pts);
  bool curve_tables(int curve, std::vector<PmSynWorkPoint>& pts);
  void store_point(std::vector<PmSynWorkPoint>& pts, double n);
  // The work point of the quantities evaluated last, at speed n; `before` the point before it
  // in the table (the angle kept on its branch), null for the first.
  PmSynWorkPoint work_point(double n, const PmSynWorkPoint* before) const;
  // The operating points of the curve where the limits alone decide them (no power limit): the
  // value that is maximised (the torque, negated for a generator) of current i at angle g and
  // speed n, -inf where the voltage or its angle is beyond its limit; the largest current at
  // angle g the limits allow (negative: none); the angle of the largest torque at the curve's
  // current; the point of the largest torque the limits allow at speed n (false: none, the
  // loop's point stands); the speed where the voltage of that torque reaches its limit.
  double limited_value(double i, double g, double n, bool weakening);
  double largest_current(double g, double n);
  double mtpa_angle();
  bool best_point(double n, const PmSynWorkPoint* before, PmSynWorkPoint& w);
  double corner_speed();
  bool meet_voltage_limit(double& current, double& gamma, double n, bool by_angle);
  void output();
  double ld_t() const { return ld_ * lm_ + le_; }
  double lq_t() const { return lq_ * lm_ + le_; }
  double psi_t() const { return magnets_ ? psi_ * lm_ : 0.0; }
  double out_speed(double n) const { return linear_ ? n * tau2_ / 60000.0 : n; }

  model::TplPar& par_;
  model::TplGpar& gpar_;
  model::TplIpar& ipar_;
  PmSynMacro macro_;
  PmCharCurves& out_;

  // Inputs.
  bool linear_ = false;
  double u_lim_ = 1, i_given_ = 0, beta_ = 0, r_ = 0, p_power_ = 0, le_ = 0, lex_ = 0;
  double lm_ = 1, nc_ = 0, p_ = 1, tau2_ = 0, turns_ = 1, m_ = 3, kt_ = 0;
  double n_s_ = 0, n_max_ = 0, t_lim_ = 0;
  int curves_ = 1;
  bool magnets_ = true;
  // The operating mode.
  bool generator_ = false, optimise_ = false;
  double a_deg_ = 0;
  // The grid.
  bool fixed_ = false, use_table_ = false, drawn_ = false;
  int n_beta_ = 0, beta_class_ = 0, guard_ = 1;
  float beta_max_ = 0.0f;  // the largest angle of the grid [deg]
  // The point being evaluated.
  double ld_ = 0, lq_ = 0, psi_ = 0;
  double id_ = 0, iq_ = 0, ud_ = 0, uq_ = 0, u_ = 0, up_ = 0, t_ = 0, omega_ = 0;
  double ld_mask_ = 0, lq_mask_ = 0, psi_mask_ = 0;
  bool power_active_ = false, snapped_ = false;
  double dg_ = kPmSynFwAngleStep;
  // The curve in progress as its exact points need it: the current limit, the angle held (or
  // the start angle), the voltage-angle limit (degrees) and the angle of the largest torque.
  struct CurveLimits {
    double current = 0.0;
    bool held = false;
    double gamma = 0.0;
    bool exact = false;  // the limits alone decide the points: no power limit
    bool angle_limited = false;
    double a_max = 90.0;
    bool mtpa_known = false;
    double mtpa = 0.0;
  } curve_;
  // What the result file gets.
  std::array<float, 16> file_par_{};
  std::array<float, 3> file_range_{};
  double last_current_ = 0;
};

bool PmSynRun::read_parameters() {
  const MachineParam& mp = *state().base.machine;
  linear_ = macro_ != PmSynMacro::Rotating;
  u_lim_ = par_[0] <= 0.0f ? 1.0 : par_[0];
  i_given_ = par_[1];
  beta_ = par_[2];
  r_ = par_[3];
  ld_mask_ = par_[4];
  lq_mask_ = par_[5];
  p_power_ = 1000.0 * par_[6];
  le_ = par_[7];
  lex_ = par_[8];
  psi_mask_ = par_[9];
  magnets_ = std::fabs(psi_mask_) >= 1e-10;
  lm_ = macro_ == PmSynMacro::LinearRz ? 1.0 : par_[10];
  nc_ = par_[11];
  turns_ = par_[14];
  m_ = par_[15] == 0.0f ? 3.0 : par_[15];
  if (linear_) {
    p_ = 1.0;
    tau2_ = par_[12];
  } else {
    p_ = par_[12];
  }
  // The speed range and the curves.
  double n_max = gpar_[1];
  if (n_max == 0.0) {
    n_max = std::fabs(mp.speed);
    if (ipar_[1] == 0) n_max = pm_syn_round(n_max);
    gpar_[1] = static_cast<float>(n_max);
  }
  curves_ = std::abs(pm_syn_round(gpar_[2]));
  if (curves_ == 0) curves_ = 1;
  if (curves_ > kPmCharCurves) curves_ = kPmCharCurves;
  gpar_[2] = static_cast<float>(curves_);
  gpar_[3] = static_cast<float>(std::clamp(std::abs(pm_syn_round(gpar_[3])), 5, 20));
  double n_s = std::min(0.8 * n_max, static_cast<double>(gpar_[0]));
  if (nc_ <= 3.0) nc_ = 0.25 * n_max;
  if (p_power_ != 0.0 && nc_ != 0.0)
    t_lim_ = linear_ ? p_power_ / nc_ : p_power_ / (nc_ * kTwoPiDouble / 60.0);
  if (linear_ && tau2_ > 0.0) {
    n_s = n_s * 60000.0 / tau2_;
    n_max = n_max * 60000.0 / tau2_;
    state().base.machine->move_period = static_cast<float>(tau2_ / 1000.0);
  }
  n_s_ = n_s;
  n_max_ = n_max;
  kt_ = linear_ ? (tau2_ > 0.0 ? m_ * 2000.0 * kPiDouble / tau2_ : 0.0) : m_ * p_;
  if (p_power_ != 0.0) curves_ = 1;
  file_range_ = {gpar_[0], gpar_[1], gpar_[2]};
  return true;
}

int PmSynRun::beta_range_class(float bmin, float bmax) const {
  struct Range {
    int cls;
    float a1, b1, a2, b2;
  };
  static constexpr Range kRanges[] = {
      {4, -90, 0, 270, 360},    {3, -180, -90, 180, 270}, {2, -270, -180, 90, 180},
      {11, -360, -270, 0, 90},  {7, -180, 0, 180, 360},   {5, -270, -90, 90, 270},
  };
  if (bmax - bmin > 300.0f) return 20;
  const auto in = [&](float a, float b) { return bmax <= b && bmin >= a; };
  for (const Range& r : kRanges)
    if (in(r.a1, r.b1) || in(r.a2, r.b2)) return r.cls;
  if (in(-90, 90)) return 15;
  return 0;
}

// The grid: whether it is used, drawn and how its angle range runs. False: nothing to do.
bool PmSynRun::inspect_table() {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  const IdentGrid& g = *state().calc.ident_grid;
  fixed_ = mc.ldlq_fixed_flag != 0;
  if (fixed_) {
    guard_ = 21;
    return true;
  }
  {
    std::string line = "PM_SYN_MOTOR FC_NUM_CUR_ID";
    const std::array<io::OutValue, 2> items{io::OutValue(std::string_view(line)),
                                            io::OutValue(static_cast<std::int32_t>(mc.n_cur))};
    const io::WriteResult r = io::list_write(items);
    for (const std::string& rec : r.records) std::fputs((rec + "\n").c_str(), stdout);
    std::fflush(stdout);
  }
  const int nb = std::clamp(mc.n_beta, 0, kMaxGridAngles);
  const int nc = std::clamp(mc.n_cur, 0, kMaxGridCurrents);
  n_beta_ = std::max(nb, 1);
  bool gap = nb < 1 || nc < 1;
  float bmin = 1e30f, bmax = -1e30f;
  for (int j = 0; j < nb; ++j) {
    bmin = std::min(bmin, g.angles[static_cast<std::size_t>(j)]);
    bmax = std::max(bmax, g.angles[static_cast<std::size_t>(j)]);
    for (int k = 0; k < nc; ++k)
      if (g.ld[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] == 0.0f ||
          g.lq[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] == 0.0f)
        gap = true;
  }
  if (g.ld[0][0] == 0.0f) {
    // No identification: the mask's values, as with the fixed flag.
    say(kPmSynNoTable);
    fixed_ = true;
    guard_ = 21;
    return true;
  }
  use_table_ = true;
  if (gap) {
    // Only this call takes the first entry; the stored counts stay.
    say(kPmSynTableGap);
    n_beta_ = 1;
    beta_class_ = 0;
    guard_ = 2;
    return true;
  }
  if (nb == 1) {
    guard_ = 2;
    return true;
  }
  beta_class_ = beta_range_class(bmin, bmax);
  beta_max_ = bmax;
  draw_mot_ident({static_cast<float>(turns_), true});
  drawn_ = grf::view().graphics_on != 0;
  guard_ = drawn_ ? nc + 1 : nb + 1;
  return true;
}

void PmSynRun::interp(double current, double gamma, bool weakening) {
  if (!use_table_) return;
  double deg = gamma * kRadToDeg;
  if (weakening &&
      (beta_class_ == 11 || beta_class_ == 15 || (beta_class_ == 4 && generator_)))
    deg = 180.0 - deg;
  float ld = 0, lq = 0, psi = 0;
  if (n_beta_ == 1) {
    // The first entry whatever the counts stored (a grid with gaps).
    MultiCtrl& mc = *state().calc.multi_ctrl;
    const int kept = mc.n_cur;
    mc.n_cur = 1;
    interp_ldlq_table(static_cast<float>(std::fabs(current)), static_cast<float>(deg), ld, lq,
                      psi, static_cast<float>(turns_), 1);
    mc.n_cur = kept;
  } else {
    interp_ldlq_table(static_cast<float>(std::fabs(current)), static_cast<float>(deg), ld, lq,
                      psi, static_cast<float>(turns_), n_beta_);
  }
  ld_ = ld;
  lq_ = lq;
  psi_ = magnets_ ? psi : 0.0;
}

// Currents, voltages and torque at current I, angle gamma (rad) and speed n [1/min].
void PmSynRun::evaluate(double current, double gamma, double n, bool weakening) {
  interp(current, gamma, weakening);
  const double ldt = ld_t(), lqt = lq_t(), psi = psi_t();
  omega_ = kPiDouble * p_ * n / 30.0;
  id_ = current * std::sin(gamma);
  iq_ = current * std::cos(gamma);
  ud_ = r_ * id_ - omega_ * lqt * iq_ - omega_ * lex_ * iq_;
  uq_ = omega_ * (ldt * id_ + psi) + r_ * iq_ + omega_ * lex_ * id_;
  u_ = std::hypot(ud_, uq_);
  up_ = omega_ * psi;
  t_ = kt_ * ((ldt - lqt) * id_ * iq_ + psi * iq_);
}

// The angle (and with a power limit the current) of the curve at the start speed.
bool PmSynRun::start_angle(double& current, double& gamma, double& current_limit,
                           bool& held) {
  held = !optimise_;
  if (!magnets_ && std::fabs(a_deg_) < 0.1) {
    a_deg_ = ld_ * lm_ > lq_ * lm_ ? 45.0 : -45.0;
    gamma = a_deg_ * kDegToRad;
    held = true;
  }
  const double a_held = a_deg_ * kDegToRad;
  current_limit = current;
  power_active_ = false;
  if (t_lim_ != 0.0) {
    evaluate(current, gamma, n_s_, false);
    if (std::fabs(t_) > 0.0)
      current = std::min(current_limit, std::fabs(current * t_lim_ / t_));
    power_active_ = true;
  }
  const int passes = power_active_ ? kPmSynTorquePasses : 1;
  const int limit = held ? 1 : kPmSynSearchLimit;
  double trial = gamma;
  for (int pass = 0; pass < passes; ++pass) {
    const bool same = ld_ == lq_;
    double d = lq_ < ld_ ? -kPmSynAngleStep : kPmSynAngleStep;
    if (same) {
      trial = held ? a_held : 0.0;
      evaluate(current, trial, n_s_, false);
      if (std::fabs(t_) < 1e-20) {
        say(kPmSynNoTorque);
        return false;
      }
    } else {
      evaluate(current, trial, n_s_, false);
      double t_ref = 0.2 * t_;
      double best = trial;
      for (int e = 0; e < limit; ++e) {
        evaluate(current, trial, n_s_, false);
        if (std::fabs(t_) < 1e-20) {
          say(kPmSynNoTorque);
          return false;
        }
        if (held) {
          trial = a_held;
          break;
        }
        const double change = std::fabs((t_ - t_ref) / t_);
        if (std::fabs(t_) > std::fabs(t_ref)) {
          best = trial;
          t_ref = t_;
          trial = best + d;
        } else {
          trial = best - 0.6 * d;
          d *= 0.98;
        }
        if (change <= 1e-6) break;
      }
    }
    if (power_active_) {
      current = std::min(current_limit, std::fabs(t_lim_) * current / std::fabs(t_));
      current_limit = std::fabs(current);
      if (std::fabs(std::fabs(t_) - std::fabs(t_lim_)) / std::fabs(t_lim_) <= 0.001) break;
    }
  }
  if (!power_active_) current_limit = std::fabs(current);
  gamma = held ? a_held : trial;
  if (generator_ || t_lim_ < 0.0) {
    current = current_limit;
    if (std::fabs(gamma) < 1.6) gamma = kPiDouble - gamma;
  }
  if (ld_ == lq_ && optimise_) gamma = generator_ ? kPiDouble : 0.0;
  const double deg = gamma * kRadToDeg;
  if (std::fabs(deg) < 2.0) gamma = 0.0;
  if (std::fabs(deg - 180.0) < 2.0) gamma = kPiDouble;
  if (!magnets_ && lq_t() < ld_t()) {
    gamma = (generator_ ? 180.0 - a_deg_ : a_deg_) * kDegToRad;
    held = true;
  }
  return true;
}

// What the stepwise field weakening left above the voltage limit: the angle (towards a pure
// negative d current) or the current bisected onto the limit. False when even the far end
// stays above it: the curve ends there (without that point).
bool PmSynRun::meet_voltage_limit(double& current, double& gamma, double n, bool by_angle) {
  const double far = by_angle ? (generator_ ? 1.5 * kPiDouble : -0.5 * kPiDouble) : 0.01;
  double good = far, bad = by_angle ? gamma : current;
  const auto at = [&](double x) {
    if (by_angle)
      evaluate(current, x, n, true);
    else
      evaluate(x, gamma, n, true);
    return u_;
  };
  if (at(far) > u_lim_) {
    (by_angle ? gamma : current) = far;
    return false;
  }
  for (int k = 0; k < 60 && std::fabs(1.0 - u_ / u_lim_) > 0.5 * kPmSynFwBand; ++k) {
    const double mid = 0.5 * (good + bad);
    if (at(mid) > u_lim_)
      bad = mid;
    else
      good = mid;
  }
  at(good);
  (by_angle ? gamma : current) = good;
  return true;
}

PmSynWorkPoint PmSynRun::work_point(double n, const PmSynWorkPoint* before) const {
  PmSynWorkPoint w;
  w.id = id_;
  w.iq = iq_;
  w.ld = ld_;
  w.lq = lq_;
  w.n = n;
  w.wm = linear_ ? n * tau2_ / 60000.0 : kPiDouble * n / 30.0;
  w.t = t_;
  w.ud = ud_;
  w.uq = uq_;
  w.up = up_;
  w.psi = psi_;
  double a = std::atan2(id_, iq_) * kRadToDeg;
  if (a < -90.0) a += 360.0;
  if (!generator_ && before != nullptr && a > 180.0 && before->gamma_deg < 0.0) a = 360.0 - a;
  w.gamma_deg = a;
  return w;
}

void PmSynRun::store_point(std::vector<PmSynWorkPoint>& pts, double n) {
  pts.push_back(work_point(n, pts.size() >= 2 ? &pts.back() : nullptr));
}

double PmSynRun::limited_value(double i, double g, double n, bool weakening) {
  evaluate(i, g, n, weakening);
  if (!(u_ <= u_lim_)) return -std::numeric_limits<double>::infinity();
  if (curve_.angle_limited && up_ > 0.1 * u_lim_ &&
      std::fabs(std::atan2(ud_, uq_) * kRadToDeg) > curve_.a_max)
    return -std::numeric_limits<double>::infinity();
  return generator_ ? -t_ : t_;
}

double PmSynRun::largest_current(double g, double n) {
  const double top = curve_.current;
  constexpr double kNone = -std::numeric_limits<double>::infinity();
  if (limited_value(top, g, n, false) > kNone) return top;
  // At a fixed angle the voltage falls with the current that weakens the field and rises
  // again: the currents the limit allows lie about its least value, the largest is sought
  // between it and the limit.
  constexpr double kGolden = 0.6180339887498949;
  double a = 0.0, b = top;
  for (int k = 0; k < 60 && b - a > 1e-9 * top; ++k) {
    const double c = b - kGolden * (b - a), d = a + kGolden * (b - a);
    evaluate(c, g, n, true);
    const double uc = u_;
    evaluate(d, g, n, true);
    if (uc < u_) b = d; else a = c;
  }
  double good = 0.5 * (a + b), bad = top;
  if (!(limited_value(good, g, n, true) > kNone)) return -1.0;
  for (int k = 0; k < 60 && bad - good > 1e-10 * top; ++k) {
    const double mid = 0.5 * (good + bad);
    if (limited_value(mid, g, n, true) > kNone) good = mid; else bad = mid;
  }
  return good;
}

double PmSynRun::mtpa_angle() {
  if (curve_.mtpa_known) return curve_.mtpa;
  // The torque at the curve's current over the angles of the mode: unimodal on that half turn.
  constexpr double kGolden = 0.6180339887498949;
  double a = generator_ ? 0.5 * kPiDouble : -0.5 * kPiDouble, b = a + kPiDouble;
  const auto value = [&](double g) {
    evaluate(curve_.current, g, n_s_, false);
    return generator_ ? -t_ : t_;
  };
  for (int k = 0; k < 80 && b - a > 1e-10; ++k) {
    const double c = b - kGolden * (b - a), d = a + kGolden * (b - a);
    if (value(c) > value(d)) b = d; else a = c;
  }
  curve_.mtpa = 0.5 * (a + b);
  curve_.mtpa_known = true;
  return curve_.mtpa;
}

bool PmSynRun::best_point(double n, const PmSynWorkPoint* before, PmSynWorkPoint& w) {
  constexpr double kNone = -std::numeric_limits<double>::infinity();
  double best_g = 0.0, best_i = -1.0, best_v = kNone;
  if (curve_.held) {
    best_g = curve_.gamma;
    best_i = largest_current(best_g, n);
    if (best_i < 0.0) return false;
    best_v = limited_value(best_i, best_g, n, best_i < curve_.current);
  } else {
    const double mtpa = mtpa_angle();
    if (limited_value(curve_.current, mtpa, n, false) > kNone) {
      best_g = mtpa;
      best_i = curve_.current;
    } else {
      // Field weakening: between the pure weakening current (t = 0) and the angle of the
      // largest torque (t = 1), the angle whose largest current gives the largest torque, on a
      // scan and then by the golden section about its best. The limits allow the angles from
      // the weakening side up to a boundary: beyond it the search turns back.
      const double far = generator_ ? 1.5 * kPiDouble : -0.5 * kPiDouble;
      const auto angle = [&](double t) { return far + t * (mtpa - far); };
      const auto value = [&](double t) {
        const double i = largest_current(angle(t), n);
        return i < 0.0 ? kNone : limited_value(i, angle(t), n, true);
      };
      constexpr int kScan = 24;
      int at = -1;
      for (int k = 0; k <= kScan; ++k) {
        const double v = value(static_cast<double>(k) / kScan);
        if (v > best_v) {
          best_v = v;
          at = k;
        }
      }
      if (at < 0) return false;
      constexpr double kGolden = 0.6180339887498949;
      double a = std::max(at - 1, 0) / static_cast<double>(kScan);
      double b = std::min(at + 1, kScan) / static_cast<double>(kScan);
      for (int k = 0; k < 60 && b - a > 1e-10; ++k) {
        const double c = b - kGolden * (b - a), d = a + kGolden * (b - a);
        const double vc = value(c), vd = value(d);
        if (vd == kNone || vc > vd) b = d; else a = c;
      }
      double t = a;  // the end on the side the limits allow
      if (!(value(t) >= best_v)) t = at / static_cast<double>(kScan);
      best_g = angle(t);
      best_i = largest_current(best_g, n);
      if (best_i < 0.0) return false;
    }
    best_v = limited_value(best_i, best_g, n, best_g != mtpa);
  }
  if (!(best_v > 0.0)) return false;
  w = work_point(n, before);
  return true;
}

double PmSynRun::corner_speed() {
  // The voltage of the point of the largest torque grows with the speed: where it reaches the
  // limit the field weakening begins.
  const double g = curve_.held ? curve_.gamma : mtpa_angle();
  const auto over = [&](double n) {
    evaluate(curve_.current, g, n, false);
    return u_ > u_lim_;
  };
  double lo = n_s_, hi = n_max_;
  if (over(lo) || !over(hi)) return -1.0;
  for (int k = 0; k < 80 && hi - lo > 1e-9 * n_max_; ++k) {
    const double mid = 0.5 * (lo + hi);
    (over(mid) ? hi : lo) = mid;
  }
  return lo;
}

bool PmSynRun::speed_loop(double current, double gamma, double current_limit, bool held,
                          std::vector<PmSynWorkPoint>& pts) {
  const double ldt = ld_t(), lqt = lq_t(), psi = psi_t();
  const double flux = std::hypot(ldt * current * std::sin(gamma) + psi,
                                 lqt * current * std::cos(gamma));
  const double nb = flux > 0.0 ? 60.0 * u_lim_ / (kTwoPiDouble * p_ * flux) : 1e30;
  const double span = n_max_ - n_s_;
  double d = span / 50.0;
  if (nb < span / 50.0) d = 0.5 * nb;
  double s0 = std::max(0.04 * span, d);
  if (s0 > 0.08 * span) s0 = 0.05 * span;
  if (s0 > 0.0 && pm_syn_round(span / s0) > 300) s0 = span / 280.0;
  const double a_max = ldt != 0.0 && lqt / ldt > 1.1 ? 120.0 : 90.0;
  const bool optimise = optimise_ && !held;
  curve_ = CurveLimits{};
  curve_.current = current_limit;
  curve_.held = !optimise;
  curve_.gamma = gamma;
  curve_.exact = !power_active_ && current_limit > 0.0;
  curve_.angle_limited = optimise;
  curve_.a_max = a_max;
  dg_ = kPmSynFwAngleStep;
  snapped_ = false;
  bool small_step = false;
  bool ended_over_limit = false;
  double n = n_s_;
  const bool motor = !generator_;
  for (int guard_steps = 0; guard_steps < 100000; ++guard_steps) {
    evaluate(current, gamma, n, false);
    if (u_ >= 0.7 * u_lim_) small_step = true;
    double s = small_step ? 0.1 * s0 : s0;
    if (n > 0.8 * nb) s = std::min(s, 0.2 * s0);
    bool end_curve = false;
    // Field weakening: the angle (or the current) moved until the voltage meets the limit.
    for (int adj = 0; u_ >= 0.99 * u_lim_ && std::fabs(1.0 - u_ / u_lim_) > kPmSynFwBand &&
                      adj < kPmSynFwLimit;
         ++adj) {
      const double old_current = current, old_gamma = gamma;
      if (optimise && up_ > 0.05 * u_lim_) {
        if (motor) {
          if (u_ > u_lim_) {
            gamma -= 0.1 * dg_;
          } else {
            const double old = dg_;
            dg_ *= 0.99;
            gamma += 0.2 * old;
          }
        } else if (u_ > u_lim_) {
          // A generator weakens the field beyond pi, the motor's steps mirrored (shrinking
          // the step on every rise of the voltage would stop the angle short of the limit).
          gamma += 0.1 * dg_;
        } else {
          const double old = dg_;
          dg_ *= 0.99;
          gamma -= 0.2 * old;
        }
        gamma = 0.7 * old_gamma + 0.3 * gamma;
        if (motor && gamma <= -(0.5 * kPiDouble)) {
          gamma = -(0.5 * kPiDouble);
          evaluate(current, gamma, n, true);
          end_curve = true;
          break;
        }
      } else if (u_ > u_lim_) {
        current *= 0.995;
      } else if (current < current_limit) {
        current = std::min(1.004 * current, current_limit);
      }
      if (current < 0.01) {
        evaluate(current, gamma, n, true);
        end_curve = true;
        break;
      }
      if (!snapped_) {
        const double deg = gamma * kRadToDeg;
        if (std::fabs(deg) < 0.5) {
          gamma = 0.0;
          snapped_ = true;
        } else if (std::fabs(deg - 180.0) < 0.5) {
          gamma = kPiDouble;
          snapped_ = true;
        }
      }
      evaluate(current, gamma, n, true);
      if ((motor ? t_ <= 0.0 : t_ >= 0.0) && guard_ > 3) {
        end_curve = true;
        break;
      }
      // Nothing left to move (the current at its limit below the voltage limit).
      if (current == old_current && gamma == old_gamma) break;
    }
    if (!end_curve && u_ > u_lim_ * (1.0 + kPmSynFwBand))
      end_curve = !meet_voltage_limit(current, gamma, n, optimise && up_ > 0.05 * u_lim_);
    if (current < 1e-6) {
      current = 0.0;
      id_ = iq_ = t_ = 0.0;
    }
    if (generator_ && t_ > 0.0) {
      t_ = 0.0;
      end_curve = true;
    }
    if (motor && t_ < 0.0 && gamma <= -kPiDouble) t_ = 0.0;
    // The power limit.
    if (power_active_ && !end_curve) {
      // Copper losses and the mechanical power (torque times rad/s, or force times m/s).
      const double wm = linear_ ? n * tau2_ / 60000.0 : kPiDouble * n / 30.0;
      double p_in = m_ * r_ * current * current + t_ * wm;
      if (p_in != 0.0) {
        const bool voltage_limited = u_ >= 0.99 * u_lim_;
        double trial = current;
        for (int pass = 0; pass < 30; ++pass) {
          double next = trial;
          const double ratio = std::fabs(p_power_ / p_in);
          if (std::fabs(p_in) > std::fabs(p_power_))
            next = 0.2 * trial + 0.8 * trial * ratio;
          else if (std::fabs(p_in) < std::fabs(p_power_) && voltage_limited)
            next = 0.7 * trial + 0.3 * trial * ratio;
          if (next >= current_limit) break;
          trial = next;
          evaluate(trial, gamma, n, true);
          p_in = m_ * (ud_ * id_ + uq_ * iq_);
          if (p_in == 0.0) break;
        }
        current = trial;
        evaluate(current, gamma, n, true);
        // A current raised on a voltage-limited point comes back onto the voltage limit.
        if (u_ > u_lim_ * (1.0 + kPmSynFwBand))
          end_curve = !meet_voltage_limit(current, gamma, n, optimise && up_ > 0.05 * u_lim_);
      }
    }
    // The voltage angle limit.
    if (optimise && up_ > 0.1 * u_lim_ &&
        std::fabs(std::atan2(ud_, uq_) * kRadToDeg) > a_max) {
      double e = 0.002 * current;
      for (int k = 0; k < 100 && std::fabs(std::atan2(ud_, uq_) * kRadToDeg) > a_max; ++k) {
        current -= 0.1 * e;
        e *= 0.99;
        evaluate(current, gamma, n, true);
      }
    }
    // A curve that ends because no current or angle holds the voltage limit (the induced
    // voltage alone above it) keeps its last point within the limit.
    const bool over_limit = end_curve && u_ > u_lim_ * (1.0 + kPmSynFwBand);
    if (over_limit && n < n_max_) ended_over_limit = true;
    if (n >= 0.0 && !over_limit) store_point(pts, n);
    if (!over_limit) last_current_ = current;
    if (end_curve || static_cast<int>(pts.size()) >= kPmCharPoints || n >= n_max_) break;
    const std::size_t k = pts.size();
    if (k == 2)
      n += 0.2 * s;
    else if (k == 3)
      n += 0.4 * s;
    else if (k == 4)
      n += 0.6 * s;
    else if (k >= 5)
      n += s;
    if (n >= n_max_) n = n_max_;
  }
  // The point beyond the limit counts among the first six.
  if (ended_over_limit && pts.size() + 1 < 6) say(kPmSynVoltageSmall);
  if (pts.size() < 2) {
    say(kPmSynShortCurve);
    return false;
  }
  return true;
}

// The curve's table: resampled at equal speed steps from the sixth point on. Where the limits
// alone decide the points, each is the operating point of the largest torque they allow at its
// speed (a point between two of the loop's, or the mean of neighbours, lies below both limits
// where the curve bends), and the corner, where the voltage reaches its limit, is a point of
// its own; under a power limit the loop's points are interpolated and smoothed.
bool PmSynRun::curve_tables(int curve, std::vector<PmSynWorkPoint>& pts) {
  pts[0] = pts[1];
  pts[0].n = n_s_;
  // The point of the largest torque at the speed of w, or w as it stands.
  const auto exact = [&](PmSynWorkPoint& w, const PmSynWorkPoint* before) {
    PmSynWorkPoint e;
    if (curve_.exact && best_point(w.n, before, e)) w = e;
  };
  for (std::size_t k = 0; k < pts.size(); ++k) exact(pts[k], k >= 2 ? &pts[k - 1] : nullptr);
  for (PmSynWorkPoint& w : pts)
    if (std::fabs(w.id) < 0.001) w.id = 0.0;
  std::vector<PmSynWorkPoint> t;
  if (pts.size() >= 6 && pts[5].n - pts[4].n > 0.0) {
    t.assign(pts.begin(), pts.begin() + 5);
    const double h = 0.6 * (pts[5].n - pts[4].n);
    const double last_n = pts.back().n;
    std::size_t seg = 4;
    for (double s = pts[4].n + h; s < last_n && t.size() < kPmCharPoints - 2; s += h) {
      while (seg + 1 < pts.size() && pts[seg + 1].n < s) ++seg;
      if (seg + 1 >= pts.size()) break;
      const PmSynWorkPoint& a = pts[seg];
      const PmSynWorkPoint& b = pts[seg + 1];
      const double f = b.n > a.n ? (s - a.n) / (b.n - a.n) : 0.0;
      auto lin = [f](double x, double y) { return x + f * (y - x); };
      PmSynWorkPoint w;
      w.id = lin(a.id, b.id);
      w.iq = lin(a.iq, b.iq);
      w.ld = lin(a.ld, b.ld);
      w.lq = lin(a.lq, b.lq);
      w.n = s;
      w.wm = lin(a.wm, b.wm);
      w.t = lin(a.t, b.t);
      w.ud = lin(a.ud, b.ud);
      w.uq = lin(a.uq, b.uq);
      w.up = lin(a.up, b.up);
      w.psi = lin(a.psi, b.psi);
      w.gamma_deg = lin(a.gamma_deg, b.gamma_deg);
      exact(w, &t.back());
      if (std::fabs(w.id) < 0.001) w.id = 0.0;
      t.push_back(w);
    }
    t.push_back(pts.back());
    // Smoothing: point 5 the mean of its neighbours, then each point the mean of the smoothed
    // one before and the next.
    auto mean = [](PmSynWorkPoint& w, const PmSynWorkPoint& a, const PmSynWorkPoint& b) {
      w.n = 0.5 * (a.n + b.n);
      w.gamma_deg = 0.5 * (a.gamma_deg + b.gamma_deg);
      w.id = 0.5 * (a.id + b.id);
      w.iq = 0.5 * (a.iq + b.iq);
      w.t = 0.5 * (a.t + b.t);
      w.ud = 0.5 * (a.ud + b.ud);
      w.uq = 0.5 * (a.uq + b.uq);
      w.up = 0.5 * (a.up + b.up);
    };
    if (t.size() >= 6 && !curve_.exact) {
      mean(t[4], t[3], t[5]);
      for (std::size_t k = 5; k + 1 < t.size(); ++k) mean(t[k], t[k - 1], t[k + 1]);
    }
  } else {
    t = pts;
  }
  if (curve_.exact && t.size() >= 2) {
    // The point of speed n inserted between the points about it (none at the ends, none where
    // a point stands already, none beyond the table's room).
    const auto insert = [&](double n) {
      if (t.size() >= static_cast<std::size_t>(kPmCharPoints)) return;
      const auto after = std::find_if(t.begin(), t.end(),
                                      [n](const PmSynWorkPoint& w) { return w.n >= n; });
      if (!(n > t.front().n) || after == t.end() || after->n - n <= 1e-6 * n_max_ ||
          n - std::prev(after)->n <= 1e-6 * n_max_)
        return;
      PmSynWorkPoint w;
      if (!best_point(n, &*std::prev(after), w)) return;
      if (std::fabs(w.id) < 0.001) w.id = 0.0;
      t.insert(after, w);
    };
    // The corner; and the round speeds of the result file's rows, which it reads off the table
    // (between two points a row would lie on their chord, below the limits where the torque
    // bends).
    insert(corner_speed());
    if (!linear_) {
      const double h = pm_char_file_speed_step(static_cast<float>(t.back().n));
      for (double n = h; n < t.back().n; n += h) insert(n);
    }
  }
  const int n = static_cast<int>(t.size());
  out_.points[static_cast<std::size_t>(curve - 1)] = n;
  for (int k = 1; k <= n; ++k) {
    const PmSynWorkPoint& w = t[static_cast<std::size_t>(k - 1)];
    const std::size_t i = PmCharCurves::at(curve, k);
    out_.speed[i] = static_cast<float>(out_speed(w.n));
    out_.angle[i] = static_cast<float>(w.gamma_deg);
    out_.id[i] = static_cast<float>(w.id);
    out_.iq[i] = static_cast<float>(w.iq);
    out_.torque[i] = static_cast<float>(w.t);
    out_.ud[i] = static_cast<float>(w.ud);
    out_.uq[i] = static_cast<float>(w.uq);
    out_.up[i] = static_cast<float>(w.up);
    out_.ld[i] = static_cast<float>(w.ld);
    out_.lq[i] = static_cast<float>(w.lq);
    out_.psi[i] = static_cast<float>(w.psi);
  }
  const double t_last = t.back().t;
  out_.last_points = (generator_ ? t_last > 0.0 : t_last < 0.0) ? n - 1 : n;
  // The parameter copy of the result file.
  if (curve == 1) file_par_[2] = static_cast<float>(t.front().gamma_deg);
  const PmSynWorkPoint& second = t.size() >= 2 ? t[1] : t[0];
  file_par_[4] = static_cast<float>(second.ld);
  file_par_[5] = static_cast<float>(second.lq);
  file_par_[9] = static_cast<float>(second.psi);
  return true;
}

void PmSynRun::output() {
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  const double ldt = ld_t();
  const float field_current = ldt != 0.0 ? static_cast<float>(psi_t() / ldt) : 0.0f;
  par_[13] = field_current;
  file_par_[13] = field_current;
  out_.ld_t = ldt;
  out_.lq_t = lq_t();
  out_.psi_t = psi_t();
  out_.torque_factor = kt_;
  const double m_w = mc.num_windings > 0 ? mc.num_windings : m_;
  const double cu_losses = m_w * r_ * last_current_ * last_current_;
  const double theta = state().base.machine->winding_temp;
  const double r20 = r_ / (1.0 + kPmSynCopperAlpha * (theta - 20.0));
  const int lin = linear_ ? 1 : 0;
  write_pm_syn_mot_data(out_.speed, out_.torque, out_.angle, out_.id, out_.iq, out_.curves,
                        pm_syn_round(gpar_[3]), static_cast<float>(r20),
                        static_cast<float>(m_), out_.points, lin);
  // The result file takes the first curve (the full current) with its own point count.
  const int n1 = out_.curves == 1 ? out_.last_points : out_.points[0];
  const auto col = [n1](std::vector<float>& v) { return std::span<float>(v.data(), static_cast<std::size_t>(n1)); };
  PmCharFileColumns cols;
  cols.psi = col(out_.psi);
  cols.id = col(out_.id);
  cols.iq = col(out_.iq);
  cols.speed = col(out_.speed);
  cols.torque = col(out_.torque);
  cols.ld = col(out_.ld);
  cols.lq = col(out_.lq);
  cols.angle = col(out_.angle);
  cols.ud = col(out_.ud);
  cols.uq = col(out_.uq);
  const std::string title(macro_ == PmSynMacro::Rotating
                              ? "  PM-Syn-Motor (Rot.); Phase-Values   "
                              : "  PM-Syn-Motor (Lin.); Phase-Values");
  // Without a result file (its dialog left) the section is not written.
  const int unit = state().io.file_units->result_unit;
  if (unit > 0)
    file_pm_syn_mot(unit, file_par_, file_range_, cols, lin, title,
                    macro_ == PmSynMacro::LinearRz ? 1 : 0, static_cast<float>(kt_),
                    static_cast<float>(p_), static_cast<float>(lex_), static_cast<float>(m_),
                    n1);
  PmSynDrawValues v;
  v.pole_pairs = static_cast<float>(p_);
  v.phases = static_cast<float>(m_);
  v.linear = lin;
  v.r = static_cast<float>(r_);
  v.ld_t = static_cast<float>(ldt);
  v.lq_t = static_cast<float>(lq_t());
  v.psi = static_cast<float>(psi_t());
  v.l_end = static_cast<float>(le_);
  v.cu_losses = static_cast<float>(cu_losses);
  v.rel_turns = static_cast<float>(turns_);
  v.l_ex = static_cast<float>(lex_);
  v.length = static_cast<float>(lm_);
  v.u_lim = static_cast<float>(u_lim_);
  v.current = static_cast<float>(std::fabs(i_given_));
  draw_pm_syn_motor(out_, v);
}

void PmSynRun::run() {
  read_parameters();
  control().model_part_idx = kPmSynHistorySlot;
  model::windings().action_title = "TAVEX_Motor";
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.pm_char_resistance = par_[3];
  mc.pm_char_voltage = par_[0];
  for (int k = 0; k < 16; ++k) file_par_[static_cast<std::size_t>(k)] = par_[static_cast<std::size_t>(k)];
  file_par_[15] = static_cast<float>(m_);
  if (!inspect_table()) return;
  ld_ = ld_mask_;
  lq_ = lq_mask_;
  psi_ = magnets_ ? psi_mask_ : 0.0;
  if (std::fabs(i_given_) < 1e-6) {
    say(kPmSynNoCurrent);
    return;
  }
  // The operating mode and the given angle of the curves.
  double current = std::fabs(i_given_);
  const double beta = beta_;
  if (p_power_ > 0.0 && std::fabs(beta) > 120.0) p_power_ = -p_power_;
  if (p_power_ > 0.0) {
    generator_ = false;
    a_deg_ = 0.0;
  } else if (p_power_ < 0.0) {
    generator_ = true;
    a_deg_ = 180.0;
  } else if (std::fabs(beta) <= 90.0) {
    generator_ = false;
    a_deg_ = beta;
    if (i_given_ < 0.0 && std::fabs(beta) < 90.0) {
      generator_ = true;
      a_deg_ = 180.0 - beta;
    }
  } else if (std::fabs(beta) < 270.0) {
    generator_ = true;
    a_deg_ = beta;
  } else {
    generator_ = false;
    a_deg_ = beta > 270.0 ? beta - 360.0 : beta;
  }
  if (p_power_ != 0.0 && t_lim_ != 0.0) t_lim_ = std::copysign(std::fabs(t_lim_), p_power_);
  optimise_ = beta == 0.0 || std::fabs(beta) == 180.0;
  // The pole pairs of a rotating machine, the two pole pitches (mm) of a linear one: below 1
  // the machine has none. Sound behaviour: only a rotating machine's mask takes the pole pairs
  // of the machine data; a pole-pair count is no length of a linear machine's pole pitches.
  if (par_[12] < 1.0f) {
    say(kPmSynNoPoles);
    if (!linear_) par_[12] = static_cast<float>(state().base.machine->num_pol_pair);
    return;
  }
  double gamma = a_deg_ * kDegToRad;
  if (use_table_) {
    double start = 0.999 * beta;
    if (optimise_) {
      if (ld_mask_ > lq_mask_) {
        // The grids run from 0 toward their end angle: the first angle need not be the largest.
        if (beta_class_ == 11) start = beta_max_;
        if (beta_class_ == 20) start = generator_ ? 180.0 : 0.0;
        if ((beta_class_ == 2 || beta_class_ == 5) && generator_) start = 180.0;
      } else {
        if (beta_class_ == 4 || beta_class_ == 15) start = beta_max_;
        if (beta_class_ == 7 || beta_class_ == 20) start = generator_ ? 180.0 : 0.0;
        if ((beta_class_ == 3 || beta_class_ == 5) && generator_) start = 180.0;
      }
    }
    gamma = start * kDegToRad;
    interp(current, gamma, false);
  }
  const double di = std::fabs(i_given_) / curves_;
  out_.curves = 0;
  for (int i = 1; i <= curves_; ++i) {
    double cur = current;
    double limit = cur;
    bool held = false;
    double g = gamma;
    if (!start_angle(cur, g, limit, held)) return;
    std::vector<PmSynWorkPoint> pts;
    if (!speed_loop(cur, g, limit, held, pts)) return;
    if (!curve_tables(i, pts)) return;
    out_.curves = i;
    guard_ = static_cast<int>(pts.size());
    current -= di;
  }
  output();
}

}  // namespace

void pm_syn_motor(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& ierr,
                  PmSynMacro macro, PmCharCurves& curves) {
  (void)ierr;
  io::FileUnits& units = *state().io.file_units;
  grf::ViewState& view = grf::view();
  const int graphics_at_call = view.graphics_on;
  bool opened_here = false;
  if (units.result_unit == 0) {
    int unit = 0, flag = 0;
    std::string comment;
    open_file_data_di(unit, flag, comment, 0, "BCH", kPmSynFileTitle);
    if (flag == 0 && unit > 0) {
      units.result_unit = unit;
      opened_here = true;
    }
  }
  // Whatever way the run ends: the graphics flag back, the file opened here closed.
  struct PmSynEnd {
    io::FileUnits& units;
    grf::ViewState& view;
    int graphics;
    bool opened;
    ~PmSynEnd() {
      view.graphics_on = graphics;
      if (opened && units.result_unit > 0) io::file_close_keep(units.result_unit);
    }
  } end{units, view, graphics_at_call, opened_here};
  PmSynRun(par, gpar, ipar, macro, curves).run();
}

}  // namespace quelm::calc
