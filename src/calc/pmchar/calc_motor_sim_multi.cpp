// The field step of the motor simulations over the move positions.
#include "calc/pmchar/calc_motor_sim_multi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/magstat/calc_timer.h"
#include "calc/multi/calc_results.h"
#include "calc/multirun/curve_cut.h"
#include "calc/pmchar/idpsi_torque.h"
#include "calc/solver/solver_control.h"
#include "model/db/model_scans.h"
#include "model/draw/hardcopy.h"
#include "model/draw/picture_management.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/machine_data.h"

namespace quelm::calc {

namespace motor_sim_step {

constexpr double kPi = std::numbers::pi;
constexpr float kNoAmplitude = 1e-10f;
constexpr float kRelaxation = 0.3f;
constexpr int kMinPositions = 3;
constexpr float kHalfPeriodBelow = 0.8f;  // of the period: the run covered half of it
constexpr int kMaxOrders = 100;
constexpr int kTorqueOrders = 49;
constexpr int kShapeSine = 2;
constexpr float kNoFlux = 1e-6f;
constexpr float kNoFluxSwap = 1e-8f;
constexpr float kNoCurrentQ = 1e-4f;
constexpr float kNoCurrentD = 1e-6f;
constexpr float kDAngle = 1.0f;        // degrees
constexpr float kDShare = 0.08f;       // of |Iq|
constexpr float kNoTorque = 1e-8f;
constexpr float kNoRemanence = 0.1f;
constexpr float kFirstRowShare = 0.1f;

int nint(double v) { return static_cast<int>(std::lround(v)); }
// Turns the 1-based numbers of points, windings, angle and current steps into array indices.
// Number 0 wraps to the largest size_t, which `.at()` answers with an exception but plain `[]`
// does not catch.
std::size_t at(int i) { return static_cast<std::size_t>(i - 1); }

// The table shapes, whose current amplitude is the fundamental of the first winding's curve.
bool table_shape(int code) { return code == 1 || (code >= 4 && code <= 7); }

// Mean, cosine and sine coefficients of orders 1..orders of curve (x, y) cut at the period,
// the order count written back.
struct Series {
  float mean = 0.0f;
  // Order k stands at a[k - 1] and b[k - 1] but at amp[k]: the fundamental is a[0], b[0] and
  // amp[1].
  std::array<float, kFourCoeffOrders> a{}, b{};
  std::array<float, kFourCoeffOrders + 1> amp{};
};
// The curves come in by value, so that cutting them at the period leaves the caller's tables
// alone.
Series analyse(std::vector<float> x, std::vector<float> y, int points, float period,
               int& orders) {
  Series s;
  int n = points, m = points;
  calc_multi_search(x, y, n, m, period);
  four_coeff(m, orders, kFourWholePeriod, x, y, s.mean, s.a, s.b, s.amp);
  return s;
}

// The run as the step evaluates it.
class StepEvaluation {
 public:
  StepEvaluation()
      : mc_(*state().calc.multi_ctrl),
        wdg_(*state().calc.multi_wdg),
        grid_(*state().calc.ident_grid),
        res_(state().calc.multi_pos->results),
        sim_(state().calc.results->motor_sim),
        mp_(*state().base.machine),
        words_(control().ctrl_word_block) {}

  void run(int n, int run_flag);

 private:
  void frequency_and_abscissa();
  void extend_half_period();
  void winding_sums(int run_flag);
  void current_amplitudes();
  void voltage_fundamentals();
  void grid_point(int b, int c);
  float point_torque(int b, int c);
  void second_pass(int b, int c, float torque);
  void first_row_repair();

  float& x(int k) { return sim_.abscissa.at(at(k)); }
  float res_psi0() const { return sim_.psi_noload; }
  float res_phi0() const { return sim_.noload_phase; }
  float& pos(int k) { return sim_.positions.at(at(k)); }
  std::vector<float> abscissa() const {
    return {sim_.abscissa.begin(), sim_.abscissa.begin() + n_};
  }

  MultiCtrl& mc_;
  MultiWdgTab& wdg_;
  IdentGrid& grid_;
  PosResultTables& res_;
  MotorSimResults& sim_;
  MachineParam& mp_;
  const CtrlWordBlock& words_;
  int n_ = 0;       // points of the curves (2n - 1 after the half-period extension)
  int w_ = 0, nb_ = 0, nc_ = 0;
  double omega_ = 0.0;  // |omega_el|
  std::array<float, kMaxGridCurrents> amp_{};  // I(c)
  double delta_ = 0.0;                         // the phase delta of the point in work
  // The d-axis flux per mm (cos delta psi_step) of the current step's point without d
  // current, once the run has evaluated one: the zero of Ld's flux difference. The magnet
  // flux of the grid comes from the mean torque of that point, a value of another analysis
  // (the sampled FE torque with its slot ripple); against the flux fundamental of the other
  // angle steps a few per cent off it would make Ld tens of per cent wrong.
  std::array<float, kMaxGridCurrents> d_flux0_{};
  std::array<bool, kMaxGridCurrents> have_d_flux0_{};
  float d_flux_zero(int c) const {
    return have_d_flux0_.at(at(c)) ? d_flux0_.at(at(c)) : grid_.magnet_flux.at(at(c));
  }
};

// Sets the signed angular frequency in the run's controls, its magnitude in `omega_`, and the
// abscissa from the positions. The abscissa has to come out in the unit of `move_period`, because
// `extend_half_period` compares the two and writes the period into the last point. Example for a
// rotation: speed 3000 and 4 pole pairs give 2 pi * 3000 * 4 / 60 = 1256.6.
void StepEvaluation::frequency_and_abscissa() {
  const double p = mp_.num_pol_pair;
  double omega = 0.0;
  const bool rotation = mc_.move_action == 0;
  if (sim_.cm_sim_flag != 0) {
    omega = 2.0 * kPi * sim_.run_speed * p / 60.0;
  } else if (rotation) {
    omega = 2.0 * kPi * sim_.run_speed * p / 60.0;
    if (omega == 0.0) omega = -p;
  } else {
    omega = mp_.move_period != 0.0f ? 2.0 * kPi * sim_.run_speed * 1000.0 / mp_.move_period
                                    : 0.0;
    if (omega == 0.0) omega = -1.0;
  }
  mc_.omega = static_cast<float>(omega);
  omega_ = std::abs(omega);
  double f = 1000.0;
  if (rotation) {
    const double s = mp_.speed;
    if (words_.integer(kWordMoveFlag) != 0)
      f = 180.0 / kPi;
    else
      f = p * s != 0.0 ? 1000.0 / (p * 2.0 * kPi * s) : 180.0 / kPi;
  }
  for (int k = 1; k <= n_; ++k) x(k) = static_cast<float>(f * pos(k));
}

// Completes a run over half a period to a whole one, as the Fourier analysis works on a whole
// period. Point n is shared by both halves, hence 2n - 1 points. Example: abscissas 0, 20, 40, 60
// with period 120 end below 0.8 * 120 = 96, so 80, 100 and 120 are appended. The sum x(n) + x(j +
// 1) counts on a run that starts at 0. A run whose extension would not fit in kMaxPositions stays
// as it is.
void StepEvaluation::extend_half_period() {
  const float period = mp_.move_period;
  const int n = n_;
  if (n >= 2 && x(n) < kHalfPeriodBelow * period && 2 * n - 1 <= kMaxPositions) {
    for (int j = 1; j <= n - 1; ++j) {
      x(n + j) = x(n) + x(j + 1);
      pos(n + j) = pos(n) + pos(j + 1);
    }
    // The second half of an antiperiodic wave: flux and current change sign.
    for (int b = 1; b <= std::max(nb_, 1); ++b)
      for (int c = 1; c <= std::max(nc_, 1); ++c)
        for (int i = 1; i <= w_; ++i)
          for (int j = 1; j <= n - 1; ++j)
            res_.flux_grid.ref(n + j, i, c, b) = -res_.flux_grid.at(j + 1, i, c, b);
    for (int c = 1; c <= std::max(nc_, 1); ++c)
      for (int i = 1; i <= w_; ++i) {
        for (int j = 1; j <= n - 1; ++j)
          res_.pos_wdg_current.ref(n + j, i, c, 1) = -res_.pos_wdg_current.at(j + 1, i, c, 1);
        // The last point repeats the first instead of the negated point n, so that the current
        // curve closes exactly over the period.
        res_.pos_wdg_current.ref(2 * n - 1, i, c, 1) = res_.pos_wdg_current.at(1, i, c, 1);
      }
    n_ = 2 * n - 1;
  }
  // Done with or without an extension: the curve then has a point exactly at the period, where
  // `analyse` cuts it.
  if (n_ >= 1) x(n_) = period;
  sim_.curve_points = n_;
}

// The winding-sum curve sum_i i dpsi/dx of every current step, flux of the last angle step; a
// run of the field step continues its ends.
void StepEvaluation::winding_sums(int run_flag) {
  const int nb = std::max(nb_, 1);
  const std::span<const float> positions(sim_.positions);
  for (int c = 1; c <= nc_; ++c) {
    std::array<float, kMaxPositions>& s = sim_.wdg_sum.at(at(c));
    idpsi_curve(res_, positions, n_, w_, c, nb, s);
    if (run_flag == 0 && sim_.cm_sim_flag == 0) continue_idpsi_ends(positions, n_, s);
  }
}

// Fills `amp_`, which `grid_point` splits into its d and q parts and `point_torque` falls back on
// as divisor. The amplitude of the first winding times the step's current serves unless the shape
// is a table; then the fundamental of that winding's curve over the positions replaces it. It has
// to follow the half-period extension, since it reads all n_ points.
void StepEvaluation::current_amplitudes() {
  const int code = wdg_.shape.code;
  for (int c = 1; c <= std::max(nc_, 1); ++c) {
    const float current = mc_.currents.at(at(c));
    amp_.at(at(c)) = wdg_.amplitude[0] * current * mp_.num_par_wdgs;
    if (!table_shape(code)) continue;
    const double f = mc_.move_action != 0 ? 1000.0 : 180.0 / kPi;
    std::vector<float> xs(static_cast<std::size_t>(n_)), ys(xs.size());
    for (int k = 1; k <= n_; ++k) {
      xs[at(k)] = static_cast<float>(pos(k) * f);
      ys[at(k)] = res_.pos_wdg_current.at(k, 1, c, 1);
    }
    // A copy, so that an order count written back by the analysis of the currents does not reach
    // the flux analysis, which uses the shared count.
    int orders = sim_.four_orders;
    const Series s = analyse(xs, ys, n_, mp_.move_period, orders);
    amp_.at(at(c)) = s.amp[1] * current;
  }
}

void StepEvaluation::voltage_fundamentals() {
  const float lm = mp_.arm_length;
  for (int b = 1; b <= nb_; ++b)
    for (int c = 1; c <= nc_; ++c) {
      double sum = 0.0;
      float phase1 = 0.0f;
      for (int i = w_; i >= 1; --i) {
        std::vector<float> ys(static_cast<std::size_t>(n_));
        for (int k = 1; k <= n_; ++k) ys[at(k)] = res_.flux_grid.at(k, i, c, b);
        const Series s = analyse(abscissa(), ys, n_, mp_.move_period, sim_.four_orders);
        // The voltage is the time derivative: order k has k omega (b, -a).
        const double u1 = omega_ * std::hypot(s.a[0], s.b[0]);
        const float phase = static_cast<float>(std::atan2(s.a[0], s.b[0]));
        // Windings past the table still count in the mean below. The table has no angle index, so
        // the values of the last angle step remain.
        if (i <= kMotorSimWindings) {
          sim_.wdg_volt.at(at(c)).at(at(i)) = static_cast<float>(u1);
          sim_.wdg_phase.at(at(c)).at(at(i)) = static_cast<float>(phase * 180.0 / kPi);
        }
        sum += u1;
        if (i == 1) phase1 = phase;
      }
      const double u1 = w_ > 0 ? sum / w_ : 0.0;
      sim_.volt_fund[at(c)][at(b)] = static_cast<float>(u1);
      sim_.psi_step[at(c)][at(b)] =
          omega_ != 0.0 && lm != 0.0f ? static_cast<float>(u1 / omega_ / lm) : 0.0f;
      // The phase of the first winding is moved into 0 to 2 pi, -0.5 becoming 5.78, while
      // `wdg_phase` keeps the signed angle in degrees.
      if (phase1 < 0.0f) phase1 += static_cast<float>(2.0 * kPi);
      sim_.volt_phase[at(c)][at(b)] = phase1;
    }
}

// Returns the mean torque, or for a linear move the mean force magnitude, over the calculated
// positions. Without `cm_sim_flag` it also stores that mean and the largest harmonic as ripple.
float StepEvaluation::point_torque(int b, int c) {
  const int m = mc_.num_move_pos;
  std::vector<float> t(static_cast<std::size_t>(std::max(2 * m - 1, 1)), 0.0f);
  for (int k = 1; k <= m; ++k) {
    float v = 0.0f;
    if (mc_.move_action == 0)
      v = res_.pos_torque.at(k, 1, c, b);
    else if (mc_.range_phi != 0.0f || mc_.phi_start == 0.0f)
      v = std::abs(res_.force1_grid.at(k, 1, c, b));
    else
      v = std::abs(res_.force2_grid.at(k, 1, c, b));
    t[at(k)] = v;
  }
  double sum = 0.0;
  for (int k = 1; k <= m; ++k) sum += t[at(k)];
  const float mean = m > 0 ? static_cast<float>(sum / m) : 0.0f;
  if (sim_.cm_sim_flag == 0) {
    int points = m;
    // Point m still holds its own abscissa if the run was extended, and the period if it was not,
    // so torque and flux are extended together as long as m is the point count given to `run`. The
    // torque is mirrored about point m, not negated: with m = 4, points 5, 6 and 7 repeat points
    // 3, 2 and 1.
    if (m >= 1 && x(m) < kHalfPeriodBelow * mp_.move_period && 2 * m - 1 <= kMaxPositions) {
      for (int j = 1; j <= m - 1; ++j) t[at(m + j)] = t[at(m - j)];
      points = 2 * m - 1;
    }
    int orders = std::min(nint(points / 2.0 - 1.0), kTorqueOrders);
    std::vector<float> xs(sim_.abscissa.begin(), sim_.abscissa.begin() + points);
    const Series s = analyse(xs, t, points, mp_.move_period, orders);
    sim_.torque_mean[at(c)][at(b)] = mean;
    float ripple = 0.0f;
    // The highest order analysed is left out of the search: 7 points give 3 orders, of which 1 and
    // 2 are compared. Of equal amplitudes the lower order stands.
    for (int k = 1; k <= orders - 1; ++k)
      if (s.amp.at(static_cast<std::size_t>(k)) > ripple) {
        ripple = s.amp.at(static_cast<std::size_t>(k));
        sim_.ripple_order[at(c)][at(b)] = k;
      }
    sim_.torque_ripple[at(c)][at(b)] = ripple;
  }
  float divisor = sim_.step_currents.at(at(c));
  if (divisor == 0.0f) divisor = amp_.at(at(c));
  sim_.torque_const.at(at(c)) = divisor != 0.0f ? mean / divisor : 0.0f;
  return mean;
}

// Splits the current by its angle and derives Ld and Lq per mm from the flux of the same point.
// With I = 10 and an angle of 30 degrees, iq is 8.66 and id is 5. `voltage_fundamentals` and
// `current_amplitudes` must have run before. `second_pass` then refines the values and may set the
// magnet flux, which is why the copy into `psi_magnet_sim` comes last.
void StepEvaluation::grid_point(int b, int c) {
  const double beta = grid_.angles.at(at(b));
  const double rad = beta * kPi / 180.0;
  float& ld = grid_.ld[at(c)][at(b)];
  float& lq = grid_.lq[at(c)][at(b)];
  const float psi0 = res_psi0();
  const bool marked = std::abs(psi0) < kNoFlux && words_.integer(model::kWordMagnets) == 0;
  if (marked) ld = lq = 0.0f;
  const double I = amp_.at(at(c));
  const double iq = I * std::cos(rad);
  // The sine of pi in floating point is not quite 0; the exact 0 keeps such a point from counting
  // as one with d current in the `id != 0.0` test of `second_pass`.
  const double id = beta == 0.0 || std::abs(beta) == 180.0 ? 0.0 : I * std::sin(rad);
  grid_.iq[at(c)][at(b)] = static_cast<float>(iq);
  grid_.id[at(c)][at(b)] = static_cast<float>(id);
  double delta = sim_.volt_phase[at(c)][at(b)] - res_phi0();
  // Without magnets and no-load flux the angle is turned by a quarter period, which exchanges the
  // parts that sine and cosine pick out of the flux.
  if (marked) delta += kPi / 2.0;
  grid_.currents.at(at(c)) = static_cast<float>(I / std::numbers::sqrt2);
  const double psi = sim_.psi_step[at(c)][at(b)];
  if (std::abs(iq) > kNoCurrentQ) lq = static_cast<float>(std::abs(std::sin(delta) * psi / iq));
  // Ld equals Lq until the d current is large enough to divide by: a small id would magnify any
  // error of the flux difference. The share of 0.08 alone asks for an angle of about 4.6 degrees
  // from the q axis.
  ld = lq;
  if ((std::abs(beta) > kDAngle && std::abs(id) > kDShare * std::abs(iq)) ||
      (marked && std::abs(id) > kNoCurrentQ)) {
    ld = static_cast<float>(std::abs((psi0 - std::cos(delta) * psi) / id));
    // With practically no no-load flux the larger of the two inductances is stored as Ld.
    if (ld < lq && std::abs(psi0) < kNoFluxSwap) std::swap(ld, lq);
  }
  delta_ = delta;
  const float torque = point_torque(b, c);
  second_pass(b, c, torque);
  sim_.psi_magnet_sim.at(at(c)) = grid_.magnet_flux.at(at(c));
}

// Replaces the first estimates where there are magnets or a no-load flux. It reads `delta_`,
// `psi_step` and the currents that `grid_point` has just stored, so it cannot run on its own.
void StepEvaluation::second_pass(int b, int c, float torque) {
  const float psi0 = res_psi0();
  if (words_.integer(model::kWordMagnets) == 0 && psi0 == 0.0f) return;
  const double delta = delta_;
  const double psi = sim_.psi_step[at(c)][at(b)];
  const double iq = grid_.iq[at(c)][at(b)];
  const double id = grid_.id[at(c)][at(b)];
  float& ld = grid_.ld[at(c)][at(b)];
  float& lq = grid_.lq[at(c)][at(b)];
  float& flux = grid_.magnet_flux.at(at(c));
  const double lm = mp_.arm_length;
  const auto d_flux = static_cast<float>(std::cos(delta) * psi);
  // Only later angle steps of the same current profit from this zero; those evaluated before it
  // fall back on the grid's magnet flux. The order of the angle steps in `run` therefore matters.
  if (std::abs(id) < kNoCurrentD && iq != 0.0) {
    d_flux0_.at(at(c)) = d_flux;
    have_d_flux0_.at(at(c)) = true;
  }
  if (mc_.move_action == 0) {
    if (iq == 0.0) {
      if (std::abs(id) > kNoCurrentD) {
        ld = std::abs((d_flux - d_flux_zero(c)) / static_cast<float>(id));
        lq = b > 1 ? grid_.lq[at(c)][at(b - 1)] : lq;
      }
      return;
    }
    lq = static_cast<float>(std::abs(std::sin(delta) * psi / iq));
    if (std::abs(id) > kNoCurrentD) {
      ld = std::abs((d_flux - d_flux_zero(c)) / static_cast<float>(id));
    } else {
      // The torque equation solved for the magnet flux per mm: torque = w / 2 * p * length * iq *
      // flux. With 3 windings, 4 pole pairs, length 100 and iq 10 the divisor is 6000, so a torque
      // of 30 gives 0.005. A negligible torque or divisor leaves the no-load flux.
      const double den = w_ * 0.5 * mp_.num_pol_pair * lm * iq;
      flux = std::abs(torque) > kNoTorque && std::abs(den) > kNoTorque
                 ? static_cast<float>(torque / den)
                 : psi0;
      // No magnet, no excitation winding and no superelement current: no magnet flux.
      const model::RotorExcitation& exc = model::machine_data().rotor_exc;
      if (words_.real(model::kWordMaxMag) < kNoRemanence && exc.winding_flag == 0 &&
          exc.se_flag == 0)
        flux = 0.0f;
    }
  } else if (mc_.move_action == 1) {
    if (id != 0.0 && iq != 0.0) {
      if (flux == 0.0f) flux = psi0;
      lq = static_cast<float>(std::abs(std::sin(delta) * psi / iq));
      ld = std::abs((d_flux_zero(c) - d_flux) / static_cast<float>(id));
    } else if (iq != 0.0 && std::abs(id) < kNoCurrentD) {
      // The linear counterpart, force = w * iq * length * pi * 1000 / period * flux. Without d
      // current there is no flux difference to yield Ld, so it is set equal to Lq.
      const double den = w_ * iq * lm * kPi * 1000.0 / mp_.move_period;
      flux = den != 0.0 ? static_cast<float>(std::abs(torque / den)) : flux;
      ld = lq = static_cast<float>(std::abs(std::sin(delta) * psi / iq));
    }
  }
}

// Takes Ld of the first angle step from the second, and Lq only where the first is below a tenth
// of the second: 0.0004 against 0.005 is replaced, 0.001 is kept. With a single angle step there
// is nothing to take from.
void StepEvaluation::first_row_repair() {
  if (nb_ <= 1 || nc_ < 1) return;
  for (int c = 1; c <= nc_; ++c) {
    grid_.ld[at(c)][0] = grid_.ld[at(c)][1];
    if (grid_.lq[at(c)][0] < kFirstRowShare * grid_.lq[at(c)][1])
      grid_.lq[at(c)][0] = grid_.lq[at(c)][1];
  }
}

// The order is fixed by what each step reads: the abscissa needs the positions, the extension
// needs the abscissa and changes `n_`, and the order count and all Fourier analyses use the
// extended `n_`. The counts are clamped to the table sizes first, because the loops index the
// tables with them.
void StepEvaluation::run(int n, int run_flag) {
  n_ = std::clamp(n, 0, kMaxPositions);
  w_ = std::clamp(mc_.num_windings, 0, kMaxPosWindings);
  nb_ = std::clamp(mc_.n_beta, 0, kMaxGridAngles);
  nc_ = std::clamp(mc_.nsteps, 0, kMaxGridCurrents);
  const int ncur = std::clamp(mc_.n_cur, 0, kMaxGridCurrents);
  for (int k = 1; k <= n_; ++k) pos(k) = res_.pos_value.at(at(k));
  frequency_and_abscissa();
  extend_half_period();
  sim_.four_orders = motor_sim_orders(n_);
  if (nc_ >= 1) winding_sums(run_flag);
  current_amplitudes();
  voltage_fundamentals();
  for (int b = 1; b <= nb_; ++b)
    for (int c = 1; c <= ncur; ++c) grid_.ld[at(c)][at(b)] = grid_.lq[at(c)][at(b)] = 0.0f;
  // The split into d and q parts is made for sine currents only; for other shapes the inductances
  // stay at the 0 just written.
  if (wdg_.shape.code != kShapeSine) return;
  for (int b = 1; b <= nb_; ++b)
    for (int c = 1; c <= ncur; ++c) grid_point(b, c);
  first_row_repair();
  // The totals of the rated point; without an angle step there is no grid row to take.
  if (nb_ >= 1 && nc_ >= 1) {
    // The grid holds inductances per mm: 0.002 with an arm length of 100 gives 0.2.
    sim_.machine_ld = grid_.ld[at(nc_)][at(nb_)] * mp_.arm_length;
    sim_.machine_lq = grid_.lq[at(nc_)][at(nb_)] * mp_.arm_length;
  }
}

// The number of windings and, with sine currents, their phase angles as the call found them,
// put back on every way out.
class KeptWindings {
 public:
  KeptWindings() : mc_(*state().calc.multi_ctrl), wdg_(*state().calc.multi_wdg) {
    count_ = mc_.num_windings;
    phases_ = wdg_.phases;
  }
  ~KeptWindings() {
    mc_.num_windings = count_;
    if (wdg_.shape.code == kShapeSine) wdg_.phases = phases_;
  }
  KeptWindings(const KeptWindings&) = delete;
  KeptWindings& operator=(const KeptWindings&) = delete;

 private:
  MultiCtrl& mc_;
  MultiWdgTab& wdg_;
  std::int32_t count_ = 0;
  std::array<float, kMaxRunWindings> phases_{};
};

}  // namespace motor_sim_step

// Half the point count less one, rounded with halves away from 0 and capped at 100: 7 points give
// 2.5 and so 3 orders, 203 points give 101 and so 100.
int motor_sim_orders(int points) {
  return std::min(motor_sim_step::nint(points / 2.0 - 1.0), motor_sim_step::kMaxOrders);
}

void evaluate_motor_sim_run(int positions, int run_flag) {
  // A new object for each run, so that a d-axis flux zero found in an earlier run is not used for
  // this one.
  motor_sim_step::StepEvaluation e;
  e.run(positions, run_flag);
}

void calc_motor_sim_multi(MultiRunArgs& run, MotorSimStep& step,
                          const MultiRunServices& services) {
  using namespace motor_sim_step;  // NOLINT(google-build-using-namespace)
  MultiCtrl& mc = *state().calc.multi_ctrl;
  MultiWdgTab& wdg = *state().calc.multi_wdg;
  MotorSimResults& sim = state().calc.results->motor_sim;
  // Taken before anything changes the windings; its destructor also covers the early returns
  // below.
  const KeptWindings kept;

  mc.force_eval = 1;
  state().calc.solver->relax_fact = kRelaxation;
  sim.ident_words = {step.step, step.step};
  sim.ident_valid = 1;
  // Set before the checks, so a call that returns early is marked done as well; `status` becomes 0
  // only after a complete evaluation.
  step.done = 1;
  const int w = std::min(mc.num_windings, kMaxRunWindings);
  bool fed = false;
  for (int i = 0; i < w; ++i) fed = fed || std::abs(wdg.amplitude.at(static_cast<std::size_t>(i))) > kNoAmplitude;
  if (w < 1 || !fed) return;

  // The field over the positions.
  mc.nsteps = 1;
  step.error = 0;
  step.run_flag = 0;
  run.density_files = 0;
  std::int32_t timer = 0, hour = 0, minute = 0;
  time_calc(timer, hour, minute);
  calc_field_multi(run, services);
  // The field run reports through `density_files`, cleared before the call; the value decides in
  // `winding_sums` whether the curve ends are continued.
  step.run_flag = run.density_files;
  step.error = run.status;
  write_mess_at(23, 1, -79, "");
  mc.nsteps = 1;
  mc.n_cur = 1;
  const int n = std::clamp(mc.num_move_pos, 0, kMaxPositions);
  time_calc(timer, hour, minute);
  sim.calc_time = timer;
  if (step.error > 0 || mc.num_move_pos < kMinPositions) return;

  // The evaluation over the appended windings left out.
  mc.num_windings -= sim.appended_windings;
  if (control().batch_mode == 0) model::ask_hardcopy_views();
  mc.num_move_pos = n;
  step.step = 1;
  model::redraw_pictures_plain();
  evaluate_motor_sim_run(n, step.run_flag);
  step.status = 0;
}

}  // namespace quelm::calc
