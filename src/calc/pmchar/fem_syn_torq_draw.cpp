// The load page of the PM synchronous machine: torque two ways, forces, fluxes, currents and
// their fundamentals, load voltage, rectified sum, RMS spectrum, further curves and the power
// table, from the load tables of the last run over the positions.
#include "calc/pmchar/fem_syn_torq_draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/run_report.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/multi/calc_results.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/fourier_sections.h"
#include "calc/pmchar/idpsi_torque.h"
#include "calc/pmchar/page_curves.h"
#include "calc/pmchar/result_pages.h"
#include "calc/pmchar/write_power_table.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/diagram/amplitude_spectrum.h"
#include "model/diagram/diagram_frame.h"
#include "model/draw/picture_management.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"

namespace quelm::calc {

namespace {

// Capacity of one curve over the positions. run() clamps n_ to the same constant, so the one-based
// accessors stay inside the tables as long as a continued run fits as well.
constexpr int kTorqCells = kMaxPositions;
// Continuing n points gives 2n - 1, so a run of at most half the capacity still fits: a limit of
// 200 gives 399 points.
constexpr int kTorqExtendLimit = kMaxPositions / 2;
// Used twice, in run() for the fluxes and currents and in torque_diagram() for the torque. Both
// tests must keep the same share, or the torque curve and the abscissa would have different
// lengths.
constexpr float kTorqPeriodShare = 0.8f;
constexpr int kTorqFinePoints = 300;
// The fine voltage curves are built from at most this many orders, even if the analysis returns
// more.
constexpr int kTorqFineOrders = 9;
// Order count that holds until torque_diagram() replaces it. A commutator run skips that
// replacement and enters the first voltage step with this value.
constexpr int kTorqFirstOrders = 27;
constexpr int kTorqShownOrders = 100;
constexpr int kTorqRectifiedControl = 99;
constexpr int kTorqBackground = 7;

using TorqCurve = std::array<float, kTorqCells>;
using TorqHarmonics = std::array<float, kPageOrderCells>;

// `y` titles the winding voltage curves, `terminal` the commutated sum of a commutator machine and
// `rms` the spectrum.
struct TorqVoltageTitles {
  std::string y, terminal, rms;
};

// The titles of the voltage diagrams: units per millimetre of iron (a plane model of at most
// 1 mm) or of the whole length; with star connection the curves are line quantities, the
// differences of neighbouring windings, and their titles say so. At standstill the curves are
// flux derivatives, and the spectrum keeps their title.
TorqVoltageTitles torq_voltage_titles(float fs, bool translation, bool per_mm, bool star) {
  if (fs > 0.0f) {
    if (per_mm)
      return {star ? "Star: Intl. Voltage [V/mm]" : " Intl. Voltage [V/mm]",
              "Intl. Terminal Voltage [V/mm]",
              star ? "Star: Int. Voltage (RMS) [V/mm]" : " Int. Voltage (RMS) [V/mm]"};
    return {star ? "Star: Int. Voltage [V]" : " Intl. Voltage [V]", "Int. Terminal Voltage [V]",
            star ? "Star: Int. Voltage (RMS) [V]" : " Int. Voltage (RMS) [V]"};
  }
  std::string y;
  std::string terminal;
  if (!translation) {
    const std::string unit = per_mm ? "[Vs/rad/mm]" : "[Vs/rad]";
    y = (star ? "Star: dFLUX/dalpha " : " dFLUX/dalpha ") + unit;
    terminal = "Int. Term.: dFLUX/dalpha " + unit;
  } else {
    const std::string unit = per_mm ? "[Vs/m/mm]" : "[Vs/m]";
    y = (star ? "Star: dFLUX/dx " : per_mm ? " dFLUX/dx " : "dFLUX/dx ") + unit;
    terminal = "Int. Term.: dFLUX/dx " + unit;
  }
  return {y, terminal, y};
}

// Builds the page in a fixed order, because the steps hand data on through members. run() sets the
// sizes, then the abscissa and speed factors, then continues the tables; the flux-linkage torque
// needs the continued fluxes, and the torque diagram needs that torque. After this the fluxes,
// currents and voltages are analysed by harmonics. Results for later readers go into `pm_`, `res_`
// and `wdg_`, and the power table comes last, since it reads the current fundamentals stored on
// the way.
class TorqPage {
 public:
  explicit TorqPage(int after_calc) : after_calc_(after_calc != 0) {}
  void run();

 private:
  // Positions, abscissa and work table are addressed from 1, like the result grids; the
  // subtraction here is the one place where that becomes a zero-based index.
  float& pos(int i) { return res_.pos_value[static_cast<std::size_t>(i - 1)]; }
  float& xv(int i) { return tab_.x_values[static_cast<std::size_t>(i - 1)]; }
  float& work(int j, int i) {
    return work_[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)];
  }
  // Fluxes are taken at the shown angle step `beta_`, while the currents below are read, and
  // continued, under a fixed last index of 1.
  float flux(int i, int j, int k) const { return res_.flux_grid.at(i, j, k, beta_); }
  float current(int i, int j, int k) const { return res_.pos_wdg_current.at(i, j, k, 1); }
  int colour(int w) const { return result_column_colour(w); }
  PageCurve curve(std::span<const float> y, int first, int last, std::string_view y_title,
                  std::string_view text, int colour) const {
    return page_curve(tab_.x_values, y, first, last, y_title, x_title_, text, colour);
  }
  bool set_abscissa();
  void continue_tables();
  void fill_work(int k);
  void flux_torque();
  void torque_diagram();
  void force_diagram();
  float flux_diagram();
  void currents(float flux_top);
  void voltage_step(int k);
  void further_curves(int k);
  void power_table();

  bool after_calc_;
  MultiPosTab& tab_ = *state().calc.multi_pos;
  PosResultTables& res_ = tab_.results;
  MultiCtrl& mc_ = *state().calc.multi_ctrl;
  MultiWdgTab& wdg_ = *state().calc.multi_wdg;
  const MachineParam& mp_ = *state().base.machine;
  PmPageWords& pm_ = state().calc.results->pm;
  ResultPages pages_;

  // `n_` counts the stored positions and `ne_` the points after continuation, equal to `n_` when
  // nothing is added. `windings_` are the leading columns of the `rows_` result columns. `q_` is
  // the number of harmonic orders, and `factor_` scales them for the torque spectra.
  int n_ = 0, ne_ = 0, windings_ = 0, rows_ = 0, steps_ = 0, beta_ = 1, q_ = 0, factor_ = 1;
  // `omega_` is the electrical angular frequency, negative as a standstill mark. `c_` is the speed
  // in position units per second, or 1 at standstill, and `fs_` the turns or periods per second.
  // `c2_` is the magnitude of the speed, 0 at standstill. For 3000 1/min and 4 pole pairs:
  // `omega_` 1256.6, `c_` and `c2_` 314.16, `fs_` 50.
  float period_ = 0.0f, speed_ = 0.0f, omega_ = 0.0f, c_ = 1.0f, fs_ = 0.0f, c2_ = 0.0f;
  bool translation_ = false, axisymmetric_ = false, per_mm_ = true, star_ = false;
  bool comm_run_ = false, comm_machine_ = false, moving_ = true, extend_ = false;
  std::string x_title_, subtitle_, value_title_;
  TorqVoltageTitles titles_;
  std::string speed_text_;
  // One row for each winding, overwritten by each fill_work() call, so its content belongs to the
  // current step filled last.
  std::vector<TorqCurve> work_;
};

// Returns false when the first two positions are less than 1e-6 apart, which ends the page. By
// then the coordinate system, `pm_.omega` and the abscissa have already been written.
bool TorqPage::set_abscissa() {
  ControlState& ctl = control();
  const float p = static_cast<float>(mp_.num_pol_pair);
  speed_ = mp_.speed;
  // A commutator run is treated as rotating even if the linear flag is set.
  translation_ = !comm_run_ && mc_.linear_flag != 0;
  if (!translation_) {
    ctl.coord_system = kCoordPolar;
    omega_ = kTwoPi * speed_ * p / 60.0f;
    fs_ = speed_ / 60.0f;
    if (comm_run_) {
      c_ = speed_ == 0.0f ? 1.0f : kTwoPi * speed_ / 60.0f;
    } else {
      // At standstill the magnitude p turns a harmonic over one electrical period into a
      // derivative per mechanical radian: cos(p alpha) differentiates with the factor p. Later
      // code takes the absolute value, so the sign does not reach the curves.
      if (omega_ == 0.0f) omega_ = -p;
      // With `c_` at 1 a flux slope stays a plain derivative, which matches the standstill titles.
      c_ = speed_ == 0.0f || p == 0.0f ? 1.0f : omega_ / p;
    }
  } else {
    // An axisymmetric model keeps its r-z system, since the titles, the per-millimetre choice and
    // the force diagram depend on it.
    if (ctl.coord_system != kCoordRz) ctl.coord_system = kCoordCartesian;
    omega_ = period_ != 0.0f ? kTwoPi * speed_ * 1000.0f / period_ : 0.0f;
    fs_ = period_ != 0.0f ? speed_ * 1000.0f / period_ : 0.0f;
    if (omega_ == 0.0f) omega_ = -1.0f;
    c_ = speed_ == 0.0f ? 1.0f : speed_;
  }
  pm_.omega = omega_;
  axisymmetric_ = ctl.coord_system == kCoordRz;
  // An axisymmetric model is given whole-length units whatever its arm length.
  per_mm_ = mp_.arm_length <= 1.0f && !axisymmetric_;

  // Millimetres, degrees, or milliseconds of a time simulation at rest.
  float factor = 1000.0f;
  if (!translation_) {
    const float turn = kTwoPi * p * speed_;
    factor = moving_ || turn == 0.0f ? kRadToDegF : 1000.0f / turn;
  }
  // `x_values` gets the scaled abscissa while `pos_value` keeps the original unit, which the
  // numerical differentiation in voltage_step() needs.
  for (int i = 1; i <= n_; ++i) xv(i) = pos(i) * factor;
  x_title_ = page_title(translation_ ? "Rotor position [mm]:"
                                     : (moving_ ? "Rotor position [Dgr]:" : "Time [ms]"));
  return pos(2) - pos(1) >= 1e-6f;
}

// Changes the shared flux, current and position tables in place beyond `n_`; the stored points
// themselves are left alone. Without a current step nothing is added.
void TorqPage::continue_tables() {
  pm_.fourier_orders = kTorqFirstOrders;
  ne_ = n_;
  if (extend_ && steps_ >= 1) {
    for (int k = 1; k <= steps_; ++k)
      for (int j = 1; j <= windings_; ++j)
        for (int i = n_ + 1; i <= 2 * n_ - 1; ++i) {
          // The second half repeats the first with opposite sign, the step from point n_ on
          // corresponding to that from point 1. With `n_` = 31, point 32 takes minus point 2 and
          // point 61 minus point 31. Point 31 itself stays as computed.
          res_.flux_grid.ref(i, j, k, beta_) = -res_.flux_grid.at(i - n_ + 1, j, k, beta_);
          res_.pos_wdg_current.ref(i, j, k, 1) = -res_.pos_wdg_current.at(i - n_ + 1, j, k, 1);
        }
    for (int i = n_ + 1; i <= 2 * n_ - 1; ++i) {
      // The added abscissae repeat the spacing of the first half, so uneven position steps are
      // kept.
      xv(i) = xv(n_) + xv(i - n_ + 1);
      pos(i) = pos(n_) + pos(i - n_ + 1);
    }
    ne_ = 2 * n_ - 1;
  }
  // The last abscissa is set to exactly the period, with or without continuation, so that the
  // analyses span one whole period free of rounding. With a period of 120 degrees, a run that ends
  // at 119.9 is stretched to 120.
  xv(ne_) = period_;
}

// The work flux table of current step k: its flux columns over the extended points, as star
// differences for a star connection.
void TorqPage::fill_work(int k) {
  // At least one row is allocated even without windings, because flux_diagram() and voltage_step()
  // read the first row unconditionally.
  work_.assign(static_cast<std::size_t>(std::max(windings_, 1)), TorqCurve{});
  for (int j = 1; j <= windings_; ++j)
    for (int i = 1; i <= ne_; ++i) work(j, i) = flux(i, j, k);
  if (!star_ || windings_ < 1) return;
  for (int i = 1; i <= ne_; ++i) {
    // Row 1 is overwritten by the first difference, but the last row still needs its old value.
    // Fluxes 5, 2 and -7 become 3, 9 and -12, which add up to zero. A single winding gives zero.
    const float first = work(1, i);
    for (int j = 1; j < windings_; ++j) work(j, i) = work(j, i) - work(j + 1, i);
    work(windings_, i) = work(windings_, i) - first;
  }
}

// The flux-linkage torque of every current step over the continued points, its ends continued.
void TorqPage::flux_torque() {
  // Must run after continue_tables(), as it works over `ne_` points, and before torque_diagram(),
  // which reads `idpsi_torque`.
  calc_idpsi_torque(res_, ne_, steps_, windings_, beta_, IdpsiEnds::kContinued);
}

// Compares the torque or force from the field (`a`) with that from the flux linkages (`b`), both
// for current step 1. Also fixes the order count and the order factor that the harmonic analyses
// and spectra use.
void TorqPage::torque_diagram() {
  TorqCurve a{}, b{};
  const bool use_x = mc_.force_dir[0] != 0.0f, use_y = mc_.force_dir[1] != 0.0f;
  for (int i = 1; i <= n_; ++i) {
    const auto q = static_cast<std::size_t>(i - 1);
    if (!translation_) a[q] = res_.pos_torque.at(i, 1, 1, beta_);
    else if (use_x) a[q] = res_.force1_grid.at(i, 1, 1, beta_);
    else if (use_y) a[q] = res_.force2_grid.at(i, 1, 1, beta_);
    b[q] = res_.idpsi_torque.at(i, 1, 1, 1);
  }
  const int p = mp_.num_pol_pair;
  std::array<float, kTorqShownOrders> ca{}, sa{}, cb{}, sb{};
  TorqHarmonics amp_a{}, amp_b{};
  int shown = 0;
  int m = n_;
  if (!comm_run_) {
    // continue_tables() has already set the last abscissa to the period unless it added points, so
    // this holds just when the abscissa really reaches 2n - 1 points.
    if (kTorqPeriodShare * period_ > xv(n_) && n_ <= kTorqExtendLimit) {
      for (int k = 1; k <= n_ - 1; ++k) {
        // The added half mirrors the first about point n_, without a change of sign. With `n_` =
        // 31, point 32 takes point 30 and point 61 takes point 1; `m` then becomes 61.
        a[static_cast<std::size_t>(n_ + k - 1)] = a[static_cast<std::size_t>(n_ - k - 1)];
        b[static_cast<std::size_t>(n_ + k - 1)] = b[static_cast<std::size_t>(n_ - k - 1)];
      }
      m = 2 * n_ - 1;
    }
    // Closes the period for the analysis. The drawn curve ends at point n_ - 1 and does not show
    // the replaced value.
    a[static_cast<std::size_t>(m - 1)] = a[0];
    q_ = page_orders(m);
    pm_.fourier_orders = q_;
    int periods = 1;
    if (period_ > 0.0f && xv(m) > period_)
      periods = std::max(1, static_cast<int>(std::lround(xv(m) / period_)));
    pm_.period_count = periods;
    factor_ = p >= periods ? p / periods : 1;
    // The highest order shown grows with the factor but is capped: 20 orders with a factor of 4
    // give 80, 30 orders would give 120 and are cut to 100.
    shown = std::min(q_ * std::max(factor_, 1), kTorqShownOrders);
    float mean = 0.0f;
    int k = q_;
    four_coeff(m, k, kFourWholePeriod, tab_.x_values, a, mean, ca, sa, amp_a);
    model::four_scale_order(ca, sa, amp_a, k, kPageOrderCells, factor_);
  }

  std::string title;
  const bool sector = mp_.npols_gen < p;
  if (translation_ && !axisymmetric_) {
    const std::string axis = use_x || !use_y ? "x" : "y";
    title = "Force F" + axis + (per_mm_ ? " [N/mm]" : " [N]") + (sector ? " on Sector" : " total");
  } else if (axisymmetric_) {
    title = " Force Fz [N]";
  } else {
    title = per_mm_ ? "Torque [Nm/mm] total" : "Torque [Nm] total";
  }
  value_title_ = page_title(title);
  if (translation_) {
    double sa_sum = 0.0, sb_sum = 0.0;
    for (int i = 2; i <= n_ - 1; ++i) {
      sa_sum += a[static_cast<std::size_t>(i - 1)];
      sb_sum += b[static_cast<std::size_t>(i - 1)];
    }
    // The field force is turned over when the two sums disagree in sign and the flux-linkage sum
    // is the positive one. Sums of -40 and 38 flip the curve, 40 and -38 leave it. The harmonics
    // of `a` were formed before this, so the spectrum does not depend on it.
    if (sa_sum * sb_sum < 0.0 && sb_sum > 0.0)
      for (int i = 2; i <= n_ - 1; ++i) a[static_cast<std::size_t>(i - 1)] *= -1.0f;
  }
  const std::string text = "line: Maxwell, dots: IdPsi/dalpha";
  // The first and last points are left out of the line, while the dots below run over all stored
  // positions.
  pages_.open(curve(a, 2, n_ - 1, value_title_, text, 1));
  if (!comm_run_) {
    PageCurve dots = curve(b, 1, n_, value_title_, text, 4);
    dots.dots = true;
    pages_.add(dots);
    float mean = 0.0f;
    int k = q_;
    // The same point count, order count and factor as for `a`, so that the two spectra can share
    // one diagram order by order.
    four_coeff(m, k, kFourWholePeriod, tab_.x_values, b, mean, cb, sb, amp_b);
    model::four_scale_order(cb, sb, amp_b, k, kPageOrderCells, factor_);
    pages_.spectrum_2(amp_a, amp_b, shown, value_title_, subtitle_);
  }
}

// Both force components of current step 1. An axisymmetric model gets no curves here, as its axial
// force is already the value of the torque diagram.
void TorqPage::force_diagram() {
  TorqCurve fx{}, fy{};
  for (int i = 1; i <= n_; ++i) {
    fx[static_cast<std::size_t>(i - 1)] = res_.force1_grid.at(i, 1, 1, beta_);
    fy[static_cast<std::size_t>(i - 1)] = res_.force2_grid.at(i, 1, 1, beta_);
  }
  const bool sector = mp_.npols_gen < mp_.num_pol_pair;
  const std::string unit = per_mm_ ? " [N/mm]" : " [N]";
  const std::string tail = sector ? " on Sector" : " Total";
  if (!axisymmetric_) {
    pages_.open(curve(fx, 2, n_ - 2, page_title("Force Fx" + unit + tail), "", 1));
    pages_.open(curve(fy, 2, n_ - 2, page_title("Force Fy" + unit + tail), "", 1));
  }
  pages_.end_page();
}

// Returns the largest signed flux of the windings, which decides whether currents() draws. Without
// windings it stays at -1e20.
float TorqPage::flux_diagram() {
  fill_work(1);
  if (!comm_run_) {
    // A copy is closed to the period here; the work table keeps its computed end point for the
    // curves below.
    TorqCurve first = work_[0];
    first[static_cast<std::size_t>(ne_ - 1)] = first[0];
    float mean = 0.0f;
    std::array<float, kFourCoeffOrders> a{}, b{};
    pm_.harm_amp.fill(0.0f);
    // The harmonics of the first winding's flux, or star difference, become those of its voltage
    // in `harm_amp`. Each later voltage step overwrites them, so they last only when there is no
    // current step.
    const int k = std::max(
        analyse_period(tab_.x_values, first, ne_, period_, q_, mean, a, b, pm_.harm_amp), 0);
    differentiate_harmonics(a, b, pm_.harm_amp, k, std::fabs(omega_));
  }
  std::string title = star_ ? "Star: fluxes [Vs/mm]" : "Windings fluxes [Vs/mm]";
  if (!per_mm_ || axisymmetric_) title = star_ ? "Star fluxes [Vs]" : "Windings fluxes [Vs]";
  title = page_title(title);
  const std::string text =
      comm_machine_ ? std::string()
                    : parallel_text(mp_.num_par_wdgs, " parallel circuits", "No parallel circuits");
  float top = -1e20f;
  for (int j = 1; j <= windings_; ++j)
    for (int i = 1; i <= ne_; ++i) top = std::max(top, work(j, i));
  // Below this level the fluxes count as zero and no diagram is opened.
  if (top >= 1e-6f)
    for (int j = 1; j <= windings_; ++j) {
      const PageCurve c = curve(work_[static_cast<std::size_t>(j - 1)], 1, ne_, title, text, colour(j));
      if (j == 1) pages_.open(c);
      else pages_.add(c);
    }
  return top;
}

// The winding currents of current step 1 drawn; the fundamentals of every step formed.
void TorqPage::currents(float flux_top) {
  // A commutator machine gets its current diagram even when the fluxes are negligible.
  const bool draw = flux_top >= 1e-6f || comm_machine_;
  const std::string title = page_title(" Windings currents [A]");
  // The loop covers each step and winding although just step 1 is drawn, since power_table() needs
  // every fundamental.
  for (int k = 1; k <= steps_; ++k)
    for (int j = 1; j <= windings_; ++j) {
      TorqCurve col{};
      for (int i = 1; i <= ne_; ++i) col[static_cast<std::size_t>(i - 1)] = current(i, j, k);
      if (k == 1 && draw && (!comm_machine_ || j == 1)) {
        // The factor changes only the drawn copy; the analysis below uses the unscaled currents.
        const float f = current_offset_factor(pm_.cur_control, j);
        TorqCurve shown{};
        for (int i = 0; i < ne_; ++i) shown[static_cast<std::size_t>(i)] = f * col[static_cast<std::size_t>(i)];
        const PageCurve c = curve(shown, 1, ne_, title, "", colour(j));
        if (j == 1) {
          if (pm_.cur_control == kShapeCommutation) {
            // The range of the currents drawn with the smallest factor.
            float lo = 1e20f, hi = -1e20f;
            for (int i = 0; i < ne_; ++i) {
              lo = std::min(lo, 0.992f * col[static_cast<std::size_t>(i)]);
              hi = std::max(hi, 0.992f * col[static_cast<std::size_t>(i)]);
            }
            // If the diagram cannot be opened with the given range, it is opened again without
            // one.
            if (!pages_.open(c, lo, hi)) pages_.open(c);
          } else {
            pages_.open(c);
          }
        } else {
          pages_.add(c);
        }
      }
      float mean = 0.0f;
      std::array<float, kFourCoeffOrders> a{}, b{};
      TorqHarmonics amp{};
      analyse_period(tab_.x_values, col, ne_, period_, q_, mean, a, b, amp);
      const auto jj = static_cast<std::size_t>(j - 1), kk = static_cast<std::size_t>(k - 1);
      // `amp` counts from the mean, so order 1 is at index 1, while `a` and `b` start with order 1
      // at index 0.
      res_.cur_fund_amp[kk][jj] = amp[1];
      // Phase of a cos x + b sin x written as A cos(x + phi). A pure sine of 10 A has a = 0 and b
      // = 10, which gives an amplitude of 10 and a phase of -90 degrees.
      res_.cur_fund_phase[kk][jj] = std::atan2(-b[0], a[0]) * 180.0f / kPi;
      if (k == 1) wdg_.amplitude[jj] = amp[1];
    }
  pages_.end_page();
}

// Forms the voltages of current step k in two ways: by harmonics on a fine grid and by
// differentiation over the stored positions. It leaves its results in `pm_`; apart from
// `volt_const`, which has a cell for each step, the values are replaced at the next step.
void TorqPage::voltage_step(int k) {
  fill_work(k);
  const int columns = std::min(windings_, kMaxPosWindings);
  const float p = static_cast<float>(mp_.num_pol_pair);
  const float alpha = run_report().angle_i_vp;
  // The voltage of every winding at 300 fine points over the period.
  std::array<float, kTorqFinePoints> xf{}, vf{}, comm{};
  // 300 points enclose 299 intervals, so the last one falls on the end of the period: 120 degrees
  // gives steps of about 0.4 degrees.
  const float step = xv(ne_) / static_cast<float>(kTorqFinePoints - 1);
  for (int i = 0; i < kTorqFinePoints; ++i) xf[static_cast<std::size_t>(i)] = step * i;
  for (int j = 1; j <= columns; ++j) {
    float mean = 0.0f;
    std::array<float, kFourCoeffOrders> a{}, b{};
    TorqHarmonics amp{};
    int orders = pm_.fourier_orders;
    four_coeff(ne_, orders, kFourWholePeriod, tab_.x_values, work_[static_cast<std::size_t>(j - 1)],
               mean, a, b, amp);
    differentiate_harmonics(a, b, amp, std::min(std::max(orders, 0), kTorqFineOrders),
                            std::fabs(omega_));
    synthesize(vf, xf, kTorqFinePoints, xv(ne_), 0.0f, a, b, std::min(std::max(orders, 0), kTorqFineOrders));
    PageCurve c =
        page_curve(xf, vf, 1, kTorqFinePoints, titles_.y, x_title_, speed_text_, colour(j));
    // Without a commutator one winding's curve is enough, and the commutation and summing below
    // are skipped.
    if (!comm_machine_) {
      if (j == 1) pages_.open(c);
      continue;
    }
    const float phase = wdg_.phases[static_cast<std::size_t>(j - 1)];
    for (int i = 0; i < kTorqFinePoints; ++i) {
      const auto q = static_cast<std::size_t>(i);
      // The abscissa in mechanical degrees times the pole pairs is the electrical angle, shifted
      // by the winding's phase and the current angle, at which the block commutation is applied.
      vf[q] = block_commutation(vf[q], xf[q] * p - phase + alpha);
      comm[q] += vf[q];
    }
    if (j == 1) pages_.open(c);
    else pages_.add(c);
    pm_.comm_width = kBlockCommutationWidth;
  }

  // Voltages by differentiation and their rectified sum.
  std::vector<TorqCurve> volts(static_cast<std::size_t>(std::max(columns, 1)));
  const std::span<const float> positions(res_.pos_value);
  // Differentiates over the `n_` stored positions in their original unit, not over the scaled
  // abscissa, because `c_` is a speed in that unit.
  for (int j = 1; j <= columns; ++j)
    slope_curve(positions, work_[static_cast<std::size_t>(j - 1)], n_, c_,
                volts[static_cast<std::size_t>(j - 1)]);
  const auto flux_at = [this](int w, int i) { return work(w, i); };
  // Limited to the existing columns, so that the neighbour's index cannot leave the voltage table.
  const int neighbour = std::min(neighbour_phase(tab_.x_values, ne_, columns, flux_at), std::max(columns, 1));
  TorqCurve s{};
  rectified_sum(std::span<const TorqCurve>(volts.data(), static_cast<std::size_t>(columns)), n_,
                windings_, neighbour, s);
  if (pm_.cur_control <= kTorqRectifiedControl && n_ > 2) {
    double sum = 0.0;
    // The mean leaves out both end points: for `n_` = 31 it divides the sum of 29 values by 29.
    for (int i = 2; i <= n_ - 1; ++i) sum += s[static_cast<std::size_t>(i - 1)];
    pm_.rect_voltage = static_cast<float>(sum / (n_ - 2));
  }

  std::string title1, title2;
  TorqHarmonics& amp = pm_.harm_amp;
  if (comm_machine_) {
    const float a = commutated_sum_divisor(mc_.parallel_flag, mp_.num_par_wdgs);
    for (float& v : comm) v /= a;
    float mean = 0.0f;
    std::array<float, kFourCoeffOrders> ca{}, cb{};
    TorqHarmonics camp{};
    int orders = std::min(2 * windings_, kFourCoeffOrders);
    four_coeff(kTorqFinePoints, orders, kFourWholePeriod, xf, comm, mean, ca, cb, camp);
    std::array<float, kTorqFinePoints> smooth{};
    synthesize(smooth, xf, kTorqFinePoints, xv(ne_), mean, ca, cb, std::min(windings_ + 1, std::max(orders, 0)));
    const auto kk = static_cast<std::size_t>(std::clamp(k, 1, kMaxGridCurrents) - 1);
    // Voltage per unit of speed: a mean of 31.4 at 3000 1/min, where `c2_` is 314.16, gives 0.1.
    // At standstill 0 is stored instead of dividing by zero.
    pm_.volt_const[kk] = c2_ != 0.0f ? mean / c2_ : 0.0f;
    PageCurve c =
        page_curve(xf, comm, 1, kTorqFinePoints, titles_.terminal, x_title_, speed_text_, 1);
    pages_.open(c);
    pages_.add_line(mean, 1);
    // The stored reference for this step is multiplied by the speed, which puts it on the same
    // scale as the mean line above.
    pages_.add_line(c_ * pm_.comm_ref[kk], 4);
    pages_.end_page();
    title1 = "Load Voltage Winding Terminal";
    title2 = "Voltage [V]";
    // A commutated voltage is reported by its mean alone. The order count of 1 makes the file
    // section below cover the mean and one zero order.
    amp.fill(0.0f);
    amp[0] = mean;
    pm_.fourier_orders = 1;
  } else {
    TorqCurve first = work_[0];
    first[static_cast<std::size_t>(ne_ - 1)] = first[0];
    float mean = 0.0f;
    std::array<float, kFourCoeffOrders> a{}, b{};
    amp.fill(0.0f);
    const int orders = std::max(
        analyse_period(tab_.x_values, first, ne_, period_, q_, mean, a, b, amp), 0);
    // The voltage harmonics come from the flux harmonics instead of the sampled slope, so `a`, `b`
    // and `amp` all describe the voltage from here on.
    differentiate_harmonics(a, b, amp, orders, std::fabs(omega_));
    TorqCurve synth{};
    synthesize(synth, tab_.x_values, ne_, period_, 0.0f, a, b, orders);
    pages_.open(curve(synth, 1, ne_, titles_.y, speed_text_, colour(1)));
    if (!comm_run_) {
      // Peak values become RMS values: 141.4 turns into 100. The curve above was synthesised from
      // `a` and `b` beforehand and keeps its peak scale.
      for (int o = 1; o <= orders; ++o) amp[static_cast<std::size_t>(o)] /= kPageSqrt2;
      pages_.spectrum(amp, orders, titles_.rms, subtitle_);
    }
    pages_.end_page();
    title1 = star_ ? "Load Voltage Terminal (star)" : "Load Voltage Winding Terminal";
    title2 = "Voltage [V] (RMS)";
    amp[0] = 0.0f;
    pm_.fourier_orders = orders;
  }
  const int unit = state().io.file_units->result_unit;
  if (after_calc_ && unit > 0) {
    std::vector<float> none;
    // One more than the order count, because index 0 holds the mean, which is zero here except for
    // a commutator machine.
    file_multi_four(unit, amp, none, pm_.fourier_orders + 1, title1, 0.0f, mp_.arm_length, title2);
  }
}

// Draws the result columns behind the windings. Nothing is stored for later use, so leaving early
// when the graphics are off loses no result.
void TorqPage::further_curves(int k) {
  if (grf::view().graphics_on == 0 || rows_ <= windings_) return;
  const bool polar = control().coord_system == kCoordPolar;
  for (int row = windings_ + 1; row <= rows_; ++row) {
    // The kind code of the column selects the source: above 29 the two induction components,
    // otherwise one flux curve.
    const bool density = wdg_.flux_kind2[static_cast<std::size_t>(row - 1)] > 29;
    TorqCurve y1{}, y2{};
    for (int i = 1; i <= n_; ++i) {
      const auto q = static_cast<std::size_t>(i - 1);
      y1[q] = density ? res_.pos_ind_b1.at(i, row, k, 1) : res_.flux_grid.at(i, row, k, beta_);
      if (density) y2[q] = res_.pos_ind_b2.at(i, row, k, 1);
    }
    const std::string t1 =
        density ? (polar ? "Induction Br [T]" : "Induction Bx [T]")
                : (per_mm_ ? "Flux [Vs/mm] " : "Flux [Vs]    ") + io::fmt_string("( I2 )", row) + " ";
    const std::string t2 = polar ? "Induction Bphi [T]" : "Induction By [T]";
    // continue_tables() extends just the winding columns, so these curves are analysed over the
    // `n_` stored points.
    const int orders = page_orders(n_);
    const auto show = [&](const TorqCurve& y, const std::string& title) {
      const std::string t = page_title(title);
      pages_.open(curve(y, 2, n_ - 1, t, " Load", colour(row)));
      float mean = 0.0f;
      std::array<float, kFourCoeffOrders> a{}, b{};
      TorqHarmonics amp{};
      int o = orders;
      four_coeff(n_, o, kFourWholePeriod, tab_.x_values, y, mean, a, b, amp);
      pages_.spectrum(amp, o, t, subtitle_);
    };
    show(y1, t1);
    if (density) show(y2, t2);
    pages_.end_page();
  }
}

// Must follow currents(), which fills the current fundamentals. Besides writing to the file it
// sets the power factor and, if the motor data give one, the resistance in the result summary.
void TorqPage::power_table() {
  const int unit = state().io.file_units->result_unit;
  if (!after_calc_ || comm_run_ || unit <= 0) return;
  CalcResultValues& summary = *state().calc.result_values;
  // The voltage fundamentals of the windings are those the motor simulation found.
  MotorSimResults& sim = state().calc.results->motor_sim;
  summary.cos_phi = write_power_table(unit, {steps_, windings_, wdg_.keys, run_report().angle_i_vp},
                                      sim.wdg_volt, sim.wdg_phase,
                                      res_.cur_fund_amp, res_.cur_fund_phase);
  // The resistance of the copper losses: that of the motor data when it gives one, else the
  // windings' own, which the run found.
  if (pm_.resistance > 0.0f) summary.resistance = pm_.resistance;
}

void TorqPage::run() {
  n_ = std::min(tab_.load_pos_count, kMaxPositions);
  if (n_ == 0) return;
  const KeptPageView view;
  mc_.num_move_pos = n_;
  model::redraw_pictures_plain();

  const ControlState& ctl = control();
  comm_run_ = pm_.comm_run != 0;
  comm_machine_ = pm_.comm_machine != 0;
  moving_ = ctl.ctrl_word_block.integer(kWordMoveFlag) != 0;
  rows_ = std::clamp(mc_.pos_wdg_count, 0, kMaxRunColumns);
  windings_ = mc_.num_windings > 0 ? mc_.num_windings : rows_;
  windings_ = std::clamp(windings_, 0, kMaxPosWindings);
  steps_ = std::clamp(mc_.nsteps, 0, kMaxGridCurrents);
  beta_ = std::clamp(mc_.beta_shown, 1, kMaxGridAngles);
  star_ = run_report().wdg_connection == kConnectionStar;
  period_ = mp_.move_period;
  // Comes before the fallback for the period, so the speed factors of a linear machine are formed
  // with the period as given.
  if (!set_abscissa()) return;
  // Without a given period the run itself counts as one period, and the test below then asks for
  // no continuation.
  if (period_ <= 0.0f) period_ = xv(n_);
  subtitle_ = load_subtitle(mc_.beta_angle, mp_.skew_angle, mp_.nskew, mp_.arm_length, translation_,
                            axisymmetric_);
  tab_.page_subtitle = subtitle_;
  model::plot_state().plot_bg = kTorqBackground;

  // With a period of 120 degrees the limit is 96: a run that ends at 60 is continued, one that
  // ends at 100 is not.
  extend_ = kTorqPeriodShare * period_ > xv(n_);
  if (extend_ && n_ > kTorqExtendLimit) {
    // The continuation to 2n - 1 points would run past the tables.
    write_mess(kPageTooManyPositions);
    return;
  }
  continue_tables();
  // The curves and means leave out both end points, so at least one inner point is needed.
  if (n_ < 3) return;
  q_ = page_orders(ne_);
  flux_torque();
  torque_diagram();
  force_diagram();
  pages_.end_page();

  titles_ = torq_voltage_titles(fs_, translation_, per_mm_, star_);
  for (std::string* t : {&titles_.y, &titles_.terminal, &titles_.rms}) *t = page_title(*t);
  speed_text_ = fs_ > 0.0f ? "Speed: " + io::fmt_string("( F9.2 )", translation_ ? speed_ : 60.0f * fs_) +
                                 (translation_ ? " [m/s]" : " [1/min]")
                           : "";
  // For a linear machine this gives back the speed in m/s: `fs_` was formed as speed times 1000
  // over the period, and the two factors cancel.
  c2_ = translation_ ? std::fabs(fs_) * period_ / 1000.0f : kTwoPi * std::fabs(fs_);

  const float top = flux_diagram();
  currents(top);
  // Steps run in ascending order, so the harmonics, order count and rectified voltage left in
  // `pm_` are those of the last current step.
  for (int k = 1; k <= steps_; ++k) {
    voltage_step(k);
    further_curves(k);
  }
  power_table();
  pages_.end_page();
}

}  // namespace

void fem_syn_torq_draw(int after_calc) {
  TorqPage page(after_calc);
  page.run();
}

}  // namespace quelm::calc
