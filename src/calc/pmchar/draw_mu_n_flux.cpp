// `draw_mu_n`, flux linkage and induced voltage over the positions: per current step the flux
// of the windings with the spectrum of the last one, the voltages from the slopes with the
// fundamental of the Fourier series laid over them and the voltage spectrum; then each further
// row of the flux table on a page of its own.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/multirun/curve_cut.h"
#include "calc/pmchar/draw_mu_n_state.h"
#include "model/diagram/curve_plot.h"

namespace quelm::calc::mu_n {

namespace {

// Mean, cosine, sine coefficients and amplitudes of one curve.
struct Coefficients {
  float mean = 0.0f;
  // Order k stands at index k - 1 in a and b but at index k in amp, whose index 0 is the place of
  // the mean.
  std::array<float, kFourCoeffOrders> a{}, b{};
  std::array<float, kFourCoeffOrders + 1> amp{};
};

// Rounded half away from zero: 36 points give 17 orders, 37 points give 18 (from 17.5). Longer
// runs are capped at kCurveOrders.
int order_count(int points) {
  return std::min(static_cast<int>(std::lround(points / 2.0 - 1.0)), kCurveOrders);
}

void analyse(int points, int orders, int half, std::span<const float> x, std::span<const float> y,
             Coefficients& c) {
  c = Coefficients{};
  int k = orders;
  four_coeff(points, k, half, x, y, c.mean, c.a, c.b, c.amp);
}

// The time derivative of the series: order k of (a, b) becomes (b k f, -a k f); the amplitudes
// are scaled by `amp_factor`, the mean is 0.
void differentiate(Coefficients& c, int orders, double f, double amp_factor) {
  for (int k = 1; k <= std::min(orders, kFourCoeffOrders); ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    // Both coefficients are read before either is written, because the new b needs the old a. With
    // a = 2, b = 3, k = 2 and f = 10 the pair becomes (60, -40).
    const double a = c.a[i], b = c.b[i];
    c.a[i] = static_cast<float>(b * k * f);
    c.b[i] = static_cast<float>(-a * k * f);
    // Formed from the new coefficients. The factor reaches the amplitudes alone, so a curve
    // synthesised from a and b does not depend on it.
    c.amp[static_cast<std::size_t>(k)] =
        static_cast<float>(amp_factor * std::hypot(static_cast<double>(c.a[i]), c.b[i]));
  }
  c.mean = 0.0f;
  c.amp[0] = 0.0f;
}

// Amplitudes below 1.8 % of the largest are dropped from a voltage spectrum.
void drop_small(Coefficients& c, int orders) {
  // The search starts at order 1, so the mean never sets the limit, though it is dropped like the
  // others when small. With a largest amplitude of 50 everything below 0.9 becomes 0.
  float top = 0.0f;
  for (int k = 1; k <= orders; ++k) top = std::max(top, c.amp[static_cast<std::size_t>(k)]);
  for (int k = 0; k <= orders; ++k)
    if (c.amp[static_cast<std::size_t>(k)] < 0.018f * top) c.amp[static_cast<std::size_t>(k)] = 0.0f;
}

bool any_nonzero(std::span<const float> v) {
  return std::any_of(v.begin(), v.end(), [](float x) { return x != 0.0f; });
}

}  // namespace

void MuNDrawing::winding_flux_and_voltage() {
  MachineParam& mp = *state().base.machine;
  // Settled before the return for a model without windings, because row_flux_and_voltage and
  // torque_over_positions read the stored period too.
  float period = mp.move_period;
  if (period <= 0.0f) {
    period = abscissa_.back();
    mp.move_period = period;
  }
  // 1 when the positions cover less than 80 % of the period: for a period of 60, a last position
  // of 30 gives 1 and one of 50 gives 0.
  const int half = abscissa_.back() < 0.8f * period ? 1 : 0;
  if (w_ <= 0) return;
  const auto count = static_cast<std::size_t>(n_);
  std::vector<float> buf(count), synth(count);
  Coefficients A, B;
  const int orders = order_count(n_);
  for (int s = 1; s <= m_; ++s) {
    const std::string legend = m_ > 1 ? current_legend(s) : "";
    // One range over all windings of the step, so that their curves can share a diagram.
    Ranges r = table_step_range(res_.flux_grid, s, 1, w_);
    bool drawn = false;
    for (int j = 1; j <= w_; ++j) {
      // Filled even when the flux is not drawn: after the loop buf still holds the last winding,
      // which the analysis below relies on.
      for (int i = 1; i <= n_; ++i) buf[static_cast<std::size_t>(i - 1)] = flux(s, j, i);
      const int colour = row_colour(j, -1);
      if (flags_.flux != 0 && std::max(std::fabs(r.y0), std::fabs(r.y1)) > 0.0f) {
        plot(abscissa_, buf, first_, n_, colour, x_pos_title_, flux_title_, legend,
             drawn ? model::kRangesOverlay : model::kRangesGiven, r);
        drawn = true;
      }
    }
    if (drawn) next_slot();
    std::vector<float> first_flux(count);
    for (int i = 1; i <= n_; ++i) first_flux[static_cast<std::size_t>(i - 1)] = flux(s, 1, i);
    // Winding 1 decides for the whole step: if its flux is 0 at every position, neither the
    // spectrum nor the voltages follow.
    const bool nonzero = any_nonzero(first_flux);
    if (nonzero) {
      // The last winding's flux, cut at the period (the abscissa keeps the cut).
      int points = n_, cut = n_;
      calc_multi_search(abscissa_, buf, points, cut, period);
      analyse(cut, orders, half, abscissa_, buf, A);
      // The same series twice, because the two go separate ways: A loses its small orders before
      // it is drawn as a spectrum, while B keeps its coefficients for the synthesis.
      analyse(cut, orders, half, abscissa_, buf, B);
      if (flags_.flux != 0) {
        spectrum(A.amp, orders, flux_title_);
        next_slot();
      }
    }
    // Slopes are used at the inner positions 2 .. n_ - 1 only, so at least three positions are
    // needed. A step left here may have its page still open; the end_open_page after the loop
    // takes care of that.
    if (n_ <= 2 || voltage_ == 0 || !nonzero) continue;

    // The voltages from the slopes.
    const std::string title = voltage_title();
    const std::string vlegend = m_ > 1 ? current_legend(s) : "blue line: (dfl/dal) 1 - 2. harm.";
    std::vector<std::vector<float>> volts(static_cast<std::size_t>(w_), std::vector<float>(count));
    Ranges vr{xmin_, xmax_, 1e30f, -1e30f};
    // All windings are computed before the first is plotted, since the first plot fixes the axis
    // and needs the extremes of every curve. fill_slopes must run for a winding before its slopes
    // are read.
    for (int j = 1; j <= w_; ++j) {
      fill_slopes(s, j);
      std::vector<float>& v = volts[static_cast<std::size_t>(j - 1)];
      for (int i = 2; i <= n_ - 1; ++i) {
        v[static_cast<std::size_t>(i - 1)] =
            static_cast<float>(slope(s, j, i) * angular_speed_);
        vr.y0 = std::min(vr.y0, v[static_cast<std::size_t>(i - 1)]);
        vr.y1 = std::max(vr.y1, v[static_cast<std::size_t>(i - 1)]);
      }
    }
    for (int j = 1; j <= w_; ++j)
      plot(abscissa_, volts[static_cast<std::size_t>(j - 1)], 2, n_ - 1, row_colour(j, -1),
           x_pos_title_, title, vlegend, j == 1 ? model::kRangesGiven : model::kRangesOverlay, vr);
    next_slot();

    // The voltage from the spectrum: the fundamental of the derivative of the series.
    const double speed = mc_.calc_speed;
    // The angular frequency in 1/s by kind of move. Linear: speed 2 over a period of 40 gives 2 pi
    // * 50, the 1000 converting m to mm. Move flag 0: the speed itself is the frequency. Otherwise
    // it is a speed per minute: 3000 with 2 pole pairs gives 2 pi * 100.
    double we = 0.0;
    if (linear_)
      we = kTwoPiDouble * 1000.0 * speed / period;
    else if (control().ctrl_word_block.integer(kWordMoveFlag) == 0)
      we = kTwoPiDouble * speed;
    else
      we = kTwoPiDouble * pole_pairs_ * speed / 60.0;
    mc_.omega = static_cast<float>(we);
    // The magnitude is used for the series, while omega above keeps the sign of the speed.
    differentiate(A, orders, std::fabs(we), 1.0);
    differentiate(B, orders, std::fabs(we), 1.0);
    four_synth(synth, abscissa_, period, n_, 0.0f, B.a, B.b, 1);
    // next_slot has already moved past the voltage diagram, so the slot goes back one for the
    // overlay and forward again for the spectrum.
    slot_ -= 1;
    plot(abscissa_, synth, first_, n_, kBlue, x_pos_title_, title, vlegend,
         model::kRangesOverlay, vr);
    slot_ += 1;
    drop_small(A, orders);
    spectrum(A.amp, orders, "");
    next_slot();
    if (slot_ > 3 || s == m_) end_page();
  }
  end_open_page();
}

void MuNDrawing::row_flux_and_voltage() {
  if (e_ <= w_) return;
  const MachineParam& mp = *state().base.machine;
  const float period = mp.move_period;
  const float last = abscissa_.back();
  // The length the synthesis takes as its base period. With a period of 60 and a last position of
  // 30 it is 60, twice the travelled length; with 50 it is 50.
  const float base = 0.8f * period > last ? 2.0f * last : last;
  // The whole number of periods covered, at least 1: a last position of 120 with a period of 40
  // gives 3. The test for 0 avoids a division by zero.
  const int q = std::max(1, static_cast<int>(std::lround(period != 0.0f ? last / period : 0.0f)));
  const int half = last < 0.8f * period ? 1 : 0;
  const auto count = static_cast<std::size_t>(n_);
  std::vector<float> buf(count), volt(count), synth(count);
  Coefficients A, B;
  const int orders = order_count(n_);
  for (int s = 1; s <= m_; ++s) {
    for (int r = w_ + 1; r <= e_; ++r) {
      end_open_page();
      std::string legend = m_ > 1 ? current_legend(s) : "";
      // The range covers this row alone, since each further row has its own page.
      Ranges range = table_step_range(res_.flux_grid, s, r, r);
      for (int i = 1; i <= n_; ++i) buf[static_cast<std::size_t>(i - 1)] = flux(s, r, i);
      const bool nonzero = range.y0 != 0.0f || range.y1 != 0.0f;
      if (!nonzero) continue;
      // Unlike the winding flux, the curve is not cut at one period. Over q periods, order q is
      // therefore the one that repeats once per period.
      analyse(n_, orders, half, abscissa_, buf, A);
      analyse(n_, orders, half, abscissa_, buf, B);
      if (flags_.flux != 0) {
        plot(abscissa_, buf, first_, n_, row_colour(r, kRed), x_pos_title_, flux_title_, legend,
             model::kRangesGiven, range);
        next_slot();
        spectrum(A.amp, orders, flux_title_);
        next_slot();
      }
      if (n_ <= 2 || voltage_ == 0) continue;
      const std::string title = voltage_title();
      legend = m_ > 1 ? current_legend(s) : "";
      fill_slopes(s, r);
      Ranges vr{xmin_, xmax_, 1e30f, -1e30f};
      std::fill(volt.begin(), volt.end(), 0.0f);
      // The end positions have no slope here and keep the 0 from the fill; the plot leaves them
      // out by running from 2 to n_ - 1.
      for (int i = 2; i <= n_ - 1; ++i) {
        const float v = static_cast<float>(slope(s, r, i) * angular_speed_);
        volt[static_cast<std::size_t>(i - 1)] = v;
        vr.y0 = std::min(vr.y0, v);
        vr.y1 = std::max(vr.y1, v);
      }
      plot(abscissa_, volt, 2, n_ - 1, row_colour(r, kRed), x_pos_title_, title, legend,
           model::kRangesGiven, vr);
      legend = "blue line: (dfl/dal) 1 - 2. harm.";
      // The series differentiated over the positions, its orders 1 .. q + 1 over the base.
      const double d = (linear_ ? kTwoPiDouble * 1000.0 / period : 360.0 / period) / q;
      // The factor q cancels the division in d for the amplitudes of the spectrum. B is
      // differentiated without it, as only its coefficients are used.
      differentiate(A, orders, angular_speed_ * d, q);
      differentiate(B, orders, angular_speed_ * d, 1.0);
      // With q = 1 these are orders 1 and 2, as the legend says.
      four_synth(synth, abscissa_, base, n_, 0.0f, B.a, B.b, q + 1);
      plot(abscissa_, synth, first_, n_, kBlue, x_pos_title_, title, legend,
           model::kRangesOverlay, vr);
      next_slot();
      drop_small(A, orders);
      spectrum(A.amp, orders, title);
      next_slot();
      end_page();
    }
  }
  end_open_page();
}

// The limits from the table serve for the ordinate only; the abscissa is replaced by that of the
// run, so that all flux diagrams span the same positions.
Ranges MuNDrawing::table_step_range(const RunGrid& t, int s, int c0, int c1) const {
  Ranges r = table_range(t, n_, c0, c1, s, s, beta_);
  r.x0 = xmin_;
  r.x1 = xmax_;
  return r;
}

}  // namespace quelm::calc::mu_n
