// The no-load page of the PM synchronous machine: cogging, fluxes, no-load voltage, rectified
// voltage, RMS spectrum, commutated voltage and further curves, from the no-load tables.
#include "calc/pmchar/fem_syn_noload_draw.h"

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
#include "calc/multirun/fourier_sections.h"
#include "calc/pmchar/page_curves.h"
#include "calc/pmchar/result_pages.h"
#include "grf/plot_settings.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_window.h"
#include "model/db/model_scans.h"
#include "model/diagram/diagram_frame.h"
#include "model/draw/grx_file.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/machine_data.h"

namespace quelm::calc {

namespace {

constexpr int kNoloadCells = kMaxPositions;
constexpr int kNoloadExtendLimit = kMaxPositions / 2;  // 2n - 1 points fit for n <= 400
// A run that covers less than this share of the period counts as short and is continued: with a
// period of 360 a last abscissa of 180 is short, as 0.8 * 360 = 288.
constexpr float kNoloadPeriodShare = 0.8f;
constexpr int kNoloadCommPoints = 301;
constexpr int kNoloadCurControlSynth = 100;
constexpr int kNoloadBackground = 7;

using NoloadCurve = std::array<float, kNoloadCells>;

struct NoloadVoltageTitles {
  std::string quantity, rms, terminal;
};

// The titles of the voltage diagrams. Per mm (a plane model of at most 1 mm) the units are per
// millimetre of iron, else of the whole length; with star connection the curves are the
// differences of neighbouring windings, line quantities, and every title of them says so.
NoloadVoltageTitles noload_voltage_titles(float speed, bool translation, bool per_mm, bool star) {
  if (speed > 0.0f) {
    if (per_mm)
      return {star ? "Star: No-Load Voltage [V/mm]" : " No-Load Voltage [V/mm]",
              star ? "Star: No-Load Voltage (RMS) [V/mm]" : " No-Load Voltage (RMS) [V/mm]",
              "Terminal: No-load Voltage [V/mm]"};
    return {star ? "Star: No-Load Voltage [V]" : "No-Load Voltage [V]",
            star ? "Star: No-Load Voltage (RMS) [V]" : "No-Load Voltage (RMS) [V]",
            "Terminal: No-load Voltage [V]"};
  }
  // At standstill the spectrum keeps the quantity title.
  if (translation) {
    const std::string unit = per_mm ? "[Vs/m/mm]" : "[Vs/m]";
    const std::string q = (star ? "Star: dFLUX/dx " : "dFLUX/dx ") + unit;
    return {q, q, "Terminal: dFLUX/dx " + unit};
  }
  if (per_mm) {
    const std::string q = star ? "Star: dFLUX/dalpha [Vs/rad/mm]" : " dFLUX/dalpha [Vs/rad/mm]";
    return {q, q, "Terminal: dFLUX/dalpha [Vs/rad/mm]"};
  }
  const std::string q = star ? "Star: dFLUX/dalpha [Vs/rad]" : "  dFLUX/dalpha [Vs/rad]";
  return {q, q, "Terminal: dFLUX/dalpha [Vs/rad]"};
}

// The work of one call: the tables read, the curves formed, the page drawn.
class NoloadPage {
 public:
  explicit NoloadPage(int after_calc) : after_calc_(after_calc != 0) {}
  void run();

 private:
  // Positions as computed, counted from 1; xv below is the same axis in drawing units. Both return
  // references into the shared tables, so a write outlasts this page object.
  float& pos(int i) {
    return res_.noload[PosResultTables::kNoloadPositions][static_cast<std::size_t>(i - 1)];
  }
  float& xv(int i) { return tab_.x_values[static_cast<std::size_t>(i - 1)]; }
  // Working copy of the winding fluxes, which continuation and star differences overwrite while
  // the table behind row_value stays as it is.
  float& psi(int w, int i) { return flux_[static_cast<std::size_t>(w - 1)][static_cast<std::size_t>(i - 1)]; }
  float row_value(int row, int i) const { return res_.q3[PosResultTables::wdg_index(i, row)]; }
  int colour(int w) const { return result_column_colour(w); }
  void set_abscissa();
  void continue_windings();
  void set_frequency();
  bool cogging();
  bool fluxes();
  void voltage();
  void rectified();
  void commutator();
  void spectrum();
  void further_curves();
  PageCurve curve(std::span<const float> y, int first, int last, std::string_view y_title,
                  std::string_view text, int colour) const {
    return page_curve(tab_.x_values, y, first, last, y_title, x_title_, text, colour);
  }

  bool after_calc_;
  MultiPosTab& tab_ = *state().calc.multi_pos;
  PosResultTables& res_ = tab_.results;
  MultiCtrl& mc_ = *state().calc.multi_ctrl;
  const MultiWdgTab& wdg_ = *state().calc.multi_wdg;
  const MachineParam& mp_ = *state().base.machine;
  PmPageWords& pm_ = state().calc.results->pm;
  ResultPages pages_;

  // n_ counts the stored positions, ne_ those after continuation (2 n_ - 1, else n_). orders_ is
  // set by cogging() and passed on through voltage() to the later analyses.
  int n_ = 0, ne_ = 0, windings_ = 0, rows_ = 0, orders_ = 0;
  // period_ is in the units of xv. c_ turns a slope over position into a voltage, h_ does so for
  // the harmonics.
  float period_ = 0.0f, speed_ = 0.0f, omega_ = 0.0f, c_ = 1.0f, h_ = 1.0f;
  bool translation_ = false, axisymmetric_ = false, per_mm_ = true, star_ = false;
  bool moving_ = true, extend_ = false;
  std::string x_title_, subtitle_;
  NoloadVoltageTitles titles_;
  std::string speed_text_;
  std::vector<NoloadCurve> flux_;
  // u_ and synth_ hold the same voltage got in two ways, by slopes and from harmonics; s_ holds
  // the rectified sum.
  NoloadCurve u_{}, synth_{}, s_{};
  std::array<float, kFourCoeffOrders> a_{}, b_{};
  std::array<float, kPageOrderCells> amp_{};
  float a0_ = 0.0f;
};

// Fills the drawing axis from the stored positions and sets the shared mc_.linear_flag: polar
// coordinates mean rotation, others translation. run() calls this before it settles the period,
// since the last xv is the fallback for that.
void NoloadPage::set_abscissa() {
  ControlState& ctl = control();
  float factor = 1000.0f;
  if (ctl.coord_system == kCoordPolar) {
    mc_.linear_flag = 0;
    factor = kRadToDegF;
    const float turn = static_cast<float>(mp_.num_pol_pair) * kTwoPi * mp_.speed;
    if (!moving_ && turn != 0.0f) factor = 1000.0f / turn;
  } else {
    mc_.linear_flag = 1;
  }
  translation_ = mc_.linear_flag != 0;
  for (int i = 1; i <= n_; ++i) xv(i) = pos(i) * factor;
  x_title_ = page_title(translation_ ? "Rotor position [mm]:"
                                     : (moving_ ? "Rotor position [Dgr]:" : "Time [ms]"));
}

void NoloadPage::continue_windings() {
  flux_.assign(static_cast<std::size_t>(std::max(windings_, 1)), NoloadCurve{});
  for (int w = 1; w <= windings_; ++w)
    for (int i = 1; i <= n_; ++i) psi(w, i) = row_value(w, i);
  ne_ = n_;
  if (extend_) {
    // Half-wave continuation: half a period later the flux is the same with opposite sign. With n_
    // = 5 and xv = 0, 10, 20, 30, 40, points 6 to 9 take the negated values of points 2 to 5 at 50
    // to 80. Adding the abscissas presumes that xv(1) is 0.
    for (int k = 1; k <= n_ - 1; ++k) {
      for (int w = 1; w <= windings_; ++w) psi(w, n_ + k) = -psi(w, 1 + k);
      xv(n_ + k) = xv(n_) + xv(1 + k);
      pos(n_ + k) = pos(n_) + pos(1 + k);
    }
    ne_ = 2 * n_ - 1;
  }
  // The last point is put exactly on the period, even when the run ended a little beside it, so
  // that the analysis sees a whole period.
  xv(ne_) = period_;
}

void NoloadPage::set_frequency() {
  const float p = static_cast<float>(mp_.num_pol_pair);
  if (!translation_) {
    // 1500 1/min and 4 pole pairs give omega_ = 628.3 rad/s and c_ = 157.1 rad/s, the mechanical
    // speed that multiplies the flux slope per radian.
    omega_ = kTwoPi * speed_ * p / 60.0f;
    c_ = p != 0.0f ? omega_ / p : 0.0f;
  } else {
    // The period is in mm and the speed in m/s, hence the 1000: 2 m/s over 40 mm gives 314.2
    // rad/s.
    omega_ = period_ != 0.0f ? kTwoPi * speed_ * 1000.0f / period_ : 0.0f;
    c_ = speed_;
  }
  h_ = std::fabs(omega_);
  // A speed of 0 would make the voltages vanish. With c_ = 1 the slopes remain as flux derivatives
  // per radian or metre; pm_.omega then receives the negative value.
  if (speed_ == 0.0f) {
    omega_ = translation_ ? -1.0f : -p;
    h_ = translation_ ? 1.0f : p;
    c_ = 1.0f;
  }
  pm_.omega = omega_;
}

// Draws cogging torque or force without its mean and stores the largest harmonic. It returns true
// in each case, so in the condition of run() it matters for its place in the order: orders_ set
// here is needed by voltage().
bool NoloadPage::cogging() {
  model::redraw_pictures();
  NoloadCurve cog{};
  // In translation the first force direction that is not 0 decides; 99 stands for no source and
  // leaves the curve at 0.
  const std::size_t source =
      !translation_                ? PosResultTables::kNoloadTorque
      : mc_.force_dir[0] != 0.0f   ? PosResultTables::kNoloadForce1
      : mc_.force_dir[1] != 0.0f   ? PosResultTables::kNoloadForce2
                                   : 99;
  if (source != 99)
    for (int i = 1; i <= n_; ++i)
      cog[static_cast<std::size_t>(i - 1)] = res_.noload[source][static_cast<std::size_t>(i - 1)];
  double mean = 0.0;
  for (int i = 0; i < n_; ++i) mean += cog[static_cast<std::size_t>(i)];
  mean /= n_;
  for (int i = 0; i < n_; ++i) cog[static_cast<std::size_t>(i)] -= static_cast<float>(mean);

  std::string title;
  if (!translation_) {
    title = per_mm_ ? "Cogging Torque [Nm/mm]" : "Cogging Torque [Nm]";
  } else if (axisymmetric_) {
    title = "Cogging Force Fz [N]";
  } else {
    const char* axis = mc_.force_dir[0] != 0.0f || mc_.force_dir[1] == 0.0f ? "x" : "y";
    title = std::string("Cogging Force F") + axis + (per_mm_ ? " [N/mm]" : " [N]");
  }
  title = page_title(title);
  tab_.cogg_x_title = x_title_;
  tab_.cogg_y_title = title;
  const std::string text =
      pm_.comm_machine != 0
          ? std::string()
          : parallel_text(mp_.num_par_wdgs, " parallel circ., No-Load", "No parallel circ., No-Load");

  int m = n_;
  // A short run is mirrored about its last point, without the sign change used for the fluxes:
  // with n_ = 5, point 6 takes point 4 and point 9 takes point 1.
  if (xv(n_) < kNoloadPeriodShare * period_ && period_ > 0.0f && n_ <= kNoloadExtendLimit) {
    for (int k = 1; k <= n_ - 1; ++k) {
      cog[static_cast<std::size_t>(n_ + k - 1)] = cog[static_cast<std::size_t>(n_ - k - 1)];
      xv(n_ + k) = xv(n_) + xv(1 + k);
    }
    m = 2 * n_ - 1;
  }
  // First and last point lie one period apart and get one value; a jump between them would show up
  // as harmonics.
  cog[static_cast<std::size_t>(m - 1)] = cog[0];
  xv(m) = period_;

  orders_ = page_orders(m);
  int k = orders_;
  if (mc_.step_from_mesh != 0) {
    pages_.open(curve(cog, 1, m, title, text, 1));
  } else {
    float mean0 = 0.0f;
    k = analyse_period(tab_.x_values, cog, m, period_, orders_, mean0, a_, b_, pm_.harm_amp);
    NoloadCurve syn{};
    synthesize(syn, tab_.x_values, m, period_, 0.0f, a_, b_, k);
    pages_.open(curve(syn, 1, m, title, text, 1));
  }
  orders_ = std::max(k, 0);
  float best = 0.0f;
  // The strict comparison keeps the lowest order among equals: 0.1, 0.4, 0.4 give order 2. The
  // result is stored apart because spectrum() and commutator() refill harm_amp.
  for (int o = 1; o <= k - 1; ++o) {
    const float v = pm_.harm_amp[static_cast<std::size_t>(o)];
    if (v > best) {
      best = v;
      pm_.cogg_harm_order = o;
    }
  }
  pm_.cogg_harm_amp = best;
  return true;
}

bool NoloadPage::fluxes() {
  // Each flux becomes its difference to the next winding, in place. Ascending w reads the
  // neighbour before it changes, and the last winding needs the saved first value: 3, 1, -4
  // becomes 2, 5, -7. The later steps work on these differences.
  if (star_) {
    for (int i = 1; i <= ne_; ++i) {
      const float first = psi(1, i);
      for (int w = 1; w < windings_; ++w) psi(w, i) = psi(w, i) - psi(w + 1, i);
      psi(windings_, i) = psi(windings_, i) - first;
    }
  }
  std::string title = star_ ? "Star fluxes [Vs/mm]" : "Winding fluxes [Vs/mm]";
  if (!per_mm_ || axisymmetric_) title = star_ ? "Star fluxes [Vs]" : "Winding fluxes [Vs]";
  title = page_title(title);
  // top is not reset between windings and can only grow, so the test below in effect judges the
  // first winding. A false result makes run() leave out voltages, spectrum and further curves.
  float top = -1e-20f;
  for (int w = 1; w <= windings_; ++w) {
    for (int i = 1; i <= ne_; ++i) top = std::max(top, psi(w, i));
    if (top < 1e-6f) return false;
    const PageCurve c = curve(flux_[static_cast<std::size_t>(w - 1)], 1, ne_, title, "", colour(w));
    if (w == 1) pages_.open(c);
    else pages_.add(c);
  }
  return windings_ > 0;
}

// Forms the first voltage curve twice. u_ comes from the slopes of the stored points and is
// continued afterwards with reversed sign. synth_ comes from the harmonics and needs analysis,
// differentiation and synthesis in this order, since all three share a_ and b_.
void NoloadPage::voltage() {
  // The derivative of the first curve, continued like the fluxes.
  NoloadCurve first = flux_[0];
  slope_curve(std::span<const float>(res_.noload[PosResultTables::kNoloadPositions]), first, n_,
              c_, u_);
  if (extend_) {
    for (int k = 1; k <= n_ - 1; ++k) {
      first[static_cast<std::size_t>(n_ + k - 1)] = -first[static_cast<std::size_t>(k)];
      u_[static_cast<std::size_t>(n_ + k - 1)] = -u_[static_cast<std::size_t>(k)];
    }
  }
  xv(ne_) = period_;
  const int k = analyse_period(tab_.x_values, first, ne_, period_, orders_, a0_, a_, b_, amp_);
  orders_ = std::max(k, 0);
  differentiate_harmonics(a_, b_, amp_, orders_, h_);
  synthesize(synth_, tab_.x_values, ne_, period_, 0.0f, a_, b_, orders_);
}

void NoloadPage::rectified() {
  const std::string text = speed_text_;
  // In this mode the rebuilt and the slope voltage are drawn without a rectified sum; rect_voltage
  // is left to spectrum(), which run() calls next.
  if (pm_.cur_control >= kNoloadCurControlSynth) {
    pages_.open(curve(synth_, 1, ne_, titles_.quantity, text, colour(1)));
    pages_.add(curve(u_, 1, ne_, titles_.quantity, text, colour(1)));
    if (!translation_ && pm_.magnet_flux != 0.0f)
      pages_.add(curve(synth_, 1, n_, titles_.quantity, text, colour(2)));
    return;
  }
  const auto flux_at = [this](int w, int i) { return psi(w, i); };
  const int neighbour =
      std::min(neighbour_phase(tab_.x_values, ne_, windings_, flux_at), std::max(windings_, 1));
  float vmax = -1e20f;
  for (int i = 0; i < ne_; ++i) vmax = std::max(vmax, synth_[static_cast<std::size_t>(i)]);

  // The voltages of every winding over the inner positions.
  const int columns = std::min(windings_, kMaxPosWindings);
  std::vector<NoloadCurve> volts(static_cast<std::size_t>(columns));
  const std::span<const float> positions(res_.noload[PosResultTables::kNoloadPositions]);
  for (int w = 1; w <= columns; ++w) {
    NoloadCurve col{};
    for (int i = 1; i <= n_; ++i) col[static_cast<std::size_t>(i - 1)] = psi(w, i);
    slope_curve(positions, col, n_, c_, volts[static_cast<std::size_t>(w - 1)]);
  }
  rectified_sum(std::span<const NoloadCurve>(volts), n_, windings_, neighbour, s_);
  // With vmax = 100 the limits passed are -100 and 300. When vmax is not positive they would
  // collapse or swap, so the diagram is opened without them.
  if (vmax > 0.0f) pages_.open(curve(u_, 1, ne_, titles_.quantity, text, colour(1)), -vmax, 3.0f * vmax);
  else pages_.open(curve(u_, 1, ne_, titles_.quantity, text, colour(1)));
  pages_.add(curve(synth_, 1, ne_, titles_.quantity, text, colour(1)));

  double sum = 0.0;
  // The two end points are left out: n_ = 5 with 280, 300 and 290 inside gives 870 / 3 = 290.
  for (int i = 2; i <= n_ - 1; ++i) sum += s_[static_cast<std::size_t>(i - 1)];
  const float mean = n_ > 2 ? static_cast<float>(std::fabs(sum) / (n_ - 2)) : 0.0f;
  pm_.rect_voltage = mean;
  if (std::fabs(pm_.magnet_flux) > 1e-6f) {
    pages_.open(curve(s_, 2, n_ - 1, titles_.quantity, "", windings_ <= 3 ? colour(neighbour) : 1));
    pages_.add_line(mean, 1);
  }
}

// Builds the terminal voltage of a commutated machine: each winding's voltage is rebuilt from
// harmonics on an even grid, rectified, blanked around commutation and summed. It needs orders_
// and h_ from earlier steps; its own coefficients are local, so a_ and b_ stay as voltage() left
// them.
void NoloadPage::commutator() {
  const float wc = pm_.comm_width, alpha = run_report().angle_i_vp;
  // alpha = 20 with wc = 10 gives an offset of 25; alpha = 0 takes the second case and gives -2.5.
  const float offset = alpha > 0.0f ? alpha + 0.5f * wc : alpha - 0.25f * wc;
  const float step = xv(n_) / static_cast<float>(kNoloadCommPoints - 1);
  std::array<float, kNoloadCommPoints> xf{}, sum{}, one{};
  for (int i = 0; i < kNoloadCommPoints; ++i) xf[static_cast<std::size_t>(i)] = step * i;
  const float p = static_cast<float>(mp_.num_pol_pair);
  for (int w = 1; w <= windings_; ++w) {
    float mean = 0.0f;
    std::array<float, kFourCoeffOrders> a{}, b{};
    std::array<float, kPageOrderCells> amp{};
    const int k = analyse_period(tab_.x_values, flux_[static_cast<std::size_t>(w - 1)], ne_,
                                 period_, orders_, mean, a, b, amp);
    differentiate_harmonics(a, b, amp, std::max(k, 0), h_);
    synthesize(one, xf, kNoloadCommPoints, period_, 0.0f, a, b, std::max(k, 0));
    const float phase = wdg_.phases[static_cast<std::size_t>(w - 1)];
    for (int i = 0; i < kNoloadCommPoints; ++i) {
      // With p = 2, phase 120, offset 25 and wc = 10, x = 75 gives 150 - 145 = 5, inside the
      // window, so the voltage counts as 0; x = 50 gives -45, wrapped to 315, and the absolute
      // value is kept. One wrap suffices while phase and offset together stay within a full turn.
      float theta = xf[static_cast<std::size_t>(i)] * p - phase - offset;
      if (theta < 0.0f) theta += 360.0f;
      const auto inside = [wc](float t) { return t > -wc && t < wc; };
      float& v = one[static_cast<std::size_t>(i)];
      v = inside(theta) || inside(theta - 180.0f) || inside(theta - 360.0f) ? 0.0f : std::fabs(v);
      sum[static_cast<std::size_t>(i)] += v;
    }
  }
  const float a = commutated_sum_divisor(mc_.parallel_flag, mp_.num_par_wdgs);
  double total = 0.0;
  for (float& v : sum) {
    v /= a;
    total += v;
  }
  const float mean = static_cast<float>(total / kNoloadCommPoints);
  pm_.rect_voltage = mean;
  PageCurve c;
  c.x = xf;
  c.y = sum;
  c.first = 1;
  c.last = kNoloadCommPoints;
  c.y_title = titles_.terminal;
  c.x_title = x_title_;
  c.colour = 1;
  pages_.open(c);
  // The array is overwritten for each winding, so here it holds the last one, hence
  // colour(windings_).
  c.y = one;
  c.colour = colour(windings_);
  pages_.add(c);
  pages_.end_page();
  if (after_calc_ && state().io.file_units->result_unit > 0) {
    std::array<float, kPageOrderCells> out{};
    out[0] = mean;
    pm_.fourier_orders = 1;
    pm_.harm_amp = out;
    std::vector<float> none;
    file_multi_four(state().io.file_units->result_unit, pm_.harm_amp, none, 1,
                    "No-Load Voltage Terminal", 0.0f, mp_.arm_length, "Voltage [V]");
  }
}

void NoloadPage::spectrum() {
  // The first winding's curve again: continued, closed and analysed.
  NoloadCurve first{};
  const std::size_t n = static_cast<std::size_t>(n_);
  std::copy_n(flux_[0].begin(), n, first.begin());
  if (extend_)
    for (int k = 1; k <= n_ - 1; ++k)
      first[static_cast<std::size_t>(n_ + k - 1)] = -first[static_cast<std::size_t>(k)];
  first[static_cast<std::size_t>(ne_ - 1)] = first[0];
  xv(ne_) = period_;
  float mean = 0.0f;
  // harm_amp still holds amplitudes from cogging() here; clearing it leaves 0 above order k.
  pm_.harm_amp.fill(0.0f);
  const int k = std::max(
      analyse_period(tab_.x_values, first, ne_, period_, orders_, mean, a_, b_, pm_.harm_amp), 0);
  differentiate_harmonics(a_, b_, pm_.harm_amp, k, h_);
  // RMS values of every order.
  for (int o = 1; o <= k; ++o) pm_.harm_amp[static_cast<std::size_t>(o)] /= kPageSqrt2;
  pm_.fourier_orders = k;
  // Read after the division by the square root of 2, so u1 is an RMS value: 100 V gives 82.7 V in
  // the first case and 234 V in the second.
  const float u1 = pm_.harm_amp[1];
  pm_.rect_voltage = run_report().wdg_connection > kConnectionStar ? 5.196152f * u1 / kTwoPi
                                                                   : 2.34f * u1;
  pm_.harm_amp[0] = 0.0f;
  pages_.spectrum(pm_.harm_amp, k, titles_.rms, subtitle_);
  pages_.end_page();
  if (after_calc_ && state().io.file_units->result_unit > 0) {
    std::vector<float> none;
    file_multi_four(state().io.file_units->result_unit, pm_.harm_amp, none, k + 1,
                    star_ ? "No-load Voltage Terminal (star)" : "No-load Voltage Winding", 0.0f,
                    mp_.arm_length, "Voltage [V] (RMS)");
  }
}

void NoloadPage::further_curves() {
  const bool polar = control().coord_system == kCoordPolar;
  for (int row = windings_ + 1; row <= rows_; ++row) {
    // Same test as in keep_noload_results(): above 29 the row holds two induction components, else
    // a flux. Both places must change together, or q3 would be shown as the wrong quantity.
    const bool density = wdg_.flux_kind2[static_cast<std::size_t>(row - 1)] > 29;
    NoloadCurve y1{}, y2{};
    for (int i = 1; i <= n_; ++i) {
      y1[static_cast<std::size_t>(i - 1)] = row_value(row, i);
      if (density) y2[static_cast<std::size_t>(i - 1)] = res_.q3_b2[PosResultTables::wdg_index(i, row)];
    }
    const std::string number = io::fmt_string("( I3 )", row);
    std::string t1 = density ? (polar ? "Induction Br " : "Induction Bx ")
                             : (per_mm_ ? "Flux [Vs/mm] " : "Flux [Vs]    ");
    const std::string title1 = page_title(t1 + number);
    const std::string title2 = page_title(std::string(polar ? "Induction Bph" : "Induction By ") + number);
    const int orders = page_orders(n_);
    const auto show = [&](const NoloadCurve& y, const std::string& title) {
      pages_.open(curve(y, 1, n_, title, " No-Load", colour(row)));
      float mean = 0.0f;
      std::array<float, kFourCoeffOrders> a{}, b{};
      std::array<float, kPageOrderCells> amp{};
      int k = orders;
      // Analysed straight from the n_ stored points, without continuation. k is a fresh copy, so
      // both components start from the same number of orders.
      four_coeff(n_, k, kFourWholePeriod, tab_.x_values, y, mean, a, b, amp);
      pages_.spectrum(amp, k, title, subtitle_);
    };
    show(y1, title1);
    if (density) show(y2, title2);
    pages_.end_page();
  }
}

// Settles counts, axis and period, then draws in a fixed order: cogging() sets orders_, fluxes()
// forms star differences, voltage() fills u_ and synth_, and the steps after them build on these.
void NoloadPage::run() {
  n_ = std::min(tab_.noload_pos_count, kMaxPositions);
  if (n_ <= 2) return;
  const KeptPageView view;

  const ControlState& ctl = control();
  rows_ = std::clamp(mc_.pos_wdg_count, 0, kMaxRunColumns);
  // 3 windings among 5 rows leave rows 4 and 5 to further_curves(). Without a winding count the
  // rows themselves are taken as windings, up to kMaxPosWindings.
  windings_ = mc_.num_windings > 0 ? mc_.num_windings : rows_;
  windings_ = std::clamp(windings_, 0, std::min(rows_ > 0 ? rows_ : kMaxPosWindings, kMaxPosWindings));
  moving_ = ctl.ctrl_word_block.integer(kWordMoveFlag) != 0;
  axisymmetric_ = ctl.coord_system == kCoordRz;
  per_mm_ = mp_.arm_length <= 1.0f && !axisymmetric_;
  star_ = run_report().wdg_connection == kConnectionStar;
  speed_ = mp_.speed;
  set_abscissa();
  // With the last abscissa as fallback the run counts as a whole period and is not continued.
  period_ = mp_.move_period > 0.0f ? mp_.move_period : xv(n_);
  subtitle_ = noload_subtitle(mp_.skew_angle, mp_.nskew, mp_.arm_length, translation_, axisymmetric_);
  tab_.page_subtitle = subtitle_;
  model::plot_state().plot_bg = kNoloadBackground;

  const bool short_run = kNoloadPeriodShare * period_ > xv(n_);
  if (short_run && n_ > kNoloadExtendLimit) {
    // The continuation to 2n - 1 points would run past the tables.
    write_mess(kPageTooManyPositions);
  } else if (pos(2) - pos(1) >= 1e-6f) {
    extend_ = short_run;
    continue_windings();
    set_frequency();
    titles_ = noload_voltage_titles(speed_, translation_, per_mm_, star_);
    for (std::string* t : {&titles_.quantity, &titles_.rms, &titles_.terminal}) *t = page_title(*t);
    speed_text_ = speed_ > 0.0f ? "Speed: " + io::fmt_string("( F9.2 )", speed_) +
                                      (translation_ ? " [m/s]" : " [1/min]")
                                : "";
    // Neither magnets nor a rotor winding, but a winding current: cogging, flux and voltage
    // diagrams are skipped and just the further curves are drawn.
    const bool no_source = ctl.ctrl_word_block.integer(model::kWordMagnets) == 0 &&
                           model::machine_data().rotor_exc.winding_flag == 0 &&
                           pm_.wdg_current > 0.0f;
    // Without windings only the cogging diagram is drawn.
    if (!no_source && cogging() && windings_ > 0 && fluxes()) {
      voltage();
      if (pm_.comm_machine != 0) {
        commutator();
      } else {
        rectified();
        pages_.end_page();
        spectrum();
        further_curves();
      }
    } else if (no_source) {
      further_curves();
    }
    pages_.end_page();
  }
}

}  // namespace

// The second condition matches the one in run(), so the model picture follows only when there were
// enough positions for the page. The graphics are closed before the new output file is opened.
void fem_syn_noload_draw(int after_calc, float model_picture) {
  NoloadPage page(after_calc);
  page.run();
  if (model_picture != 0.0f && state().calc.multi_pos->noload_pos_count > 2) {
    model::close_graphics();
    model::open_grx_file(state().io.file_units->model_file_name);
    model::set_window_ndchn(1);
    model::draw_model();
  }
}

// Copies the first step of the result grids into the no-load tables, from which the page is drawn;
// it has to run before fem_syn_noload_draw() for new results to show.
void keep_noload_results() {
  MultiPosTab& tab = *state().calc.multi_pos;
  PosResultTables& r = tab.results;
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  const MultiWdgTab& wdg = *state().calc.multi_wdg;
  const int n = std::clamp(mc.num_move_pos, 0, kMaxPositions);
  const int columns = std::clamp(mc.pos_wdg_count, 0, kMaxRunColumns);
  for (int p = 1; p <= n; ++p) {
    const auto q = static_cast<std::size_t>(p - 1);
    r.noload[PosResultTables::kNoloadPositions][q] = r.pos_value[q];
    r.noload[PosResultTables::kNoloadTorque][q] = r.pos_torque.at(p, 1, 1, 1);
    r.noload[PosResultTables::kNoloadForce1][q] = r.force1_grid.at(p, 1, 1, 1);
    r.noload[PosResultTables::kNoloadForce2][q] = r.force2_grid.at(p, 1, 1, 1);
    for (int c = 1; c <= columns; ++c) {
      const bool point = wdg.flux_kind2[static_cast<std::size_t>(c - 1)] > 29;
      const std::size_t cell = PosResultTables::wdg_index(p, c);
      r.q3[cell] = point ? r.pos_ind_b1.at(p, c, 1, 1) : r.flux_grid.at(p, c, 1, 1);
      // Flux rows have no second component; the 0 replaces what an earlier run may have left.
      r.q3_b2[cell] = point ? r.pos_ind_b2.at(p, c, 1, 1) : 0.0f;
    }
  }
  tab.noload_pos_count = n;
  // The engine counted these positions as a load run's; the load page must not draw them.
  tab.load_pos_count = 0;
}

}  // namespace quelm::calc
