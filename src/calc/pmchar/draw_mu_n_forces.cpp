// `draw_mu_n`, currents, torque and forces: over the positions the winding currents with the
// zero-sequence current, the torque of each current step (Maxwell stress, with sum i dpsi/dalpha
// beside it for the first step) and its spectrum, the force components and the torque of all
// steps together; over the current the flux linkage of every row and the torque and forces,
// one curve per position.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/multi/calc_results.h"
#include "calc/multirun/curve_cut.h"
#include "calc/pmchar/draw_mu_n_state.h"
#include "model/diagram/amplitude_spectrum.h"
#include "model/diagram/curve_plot.h"

namespace quelm::calc::mu_n {

namespace {

// Below this magnitude the winding currents count as absent, and no flux-based estimate is drawn
// beside torque or force.
constexpr float kCurrentsPresent = 1e-8f;
constexpr const char* kZeroSequence = "blue line with stars: Zero sequence current";
constexpr const char* kComparison = "red line: Maxwell, blue stars: IdPsi/dx";
// The movement codes of a linear move along one coordinate: the force of that coordinate
// gets the flux-based estimate beside it.
constexpr int kMoveAlongY = 11, kMoveAlongX = 12;

// Starts inverted, so that the first value compared sets both limits; low > high afterwards means
// that nothing was compared.
struct Extremes {
  float low = 1e30f, high = -1e30f;
};
// Positions count from 1 and both ends are included, so v must hold at least `last` values. An
// empty span of positions gives 0 and 0 rather than the inverted start values, which would spoil
// an axis.
Extremes extremes_of(std::span<const float> v, int first, int last) {
  Extremes e;
  for (int i = first; i <= last; ++i) {
    e.low = std::min(e.low, v[static_cast<std::size_t>(i - 1)]);
    e.high = std::max(e.high, v[static_cast<std::size_t>(i - 1)]);
  }
  if (e.low > e.high) e.low = e.high = 0.0f;
  return e;
}

// The estimate turned to the sign of the Maxwell curve when it has one sign and the other
// (`opposite` tells whether the two disagree).
void match_sign(std::vector<float>& estimate, bool opposite) {
  if (!opposite) return;
  for (float& v : estimate) v = -v;
}

}  // namespace

// Besides drawing, this sets `currents_`, which the torque and force pages read to decide on the
// flux-based estimate. It does so even when the current curves are switched off, so it has to run
// before those pages.
void MuNDrawing::winding_currents() {
  Ranges range{xmin_, xmax_, 1e30f, -1e30f};
  for (int s = 1; s <= m_; ++s)
    for (int j = 1; j <= w_; ++j)
      for (int i = 1; i <= n_; ++i) {
        const float c = current(s, j, i);
        range.y0 = std::min(range.y0, c);
        range.y1 = std::max(range.y1, c);
      }
  // Without windings the loops leave the range inverted; it becomes 0 to 0, which also makes
  // currents_ false.
  if (range.y0 > range.y1) range.y0 = range.y1 = 0.0f;
  currents_ = std::fabs(range.y0) >= kCurrentsPresent || std::fabs(range.y1) >= kCurrentsPresent;
  end_open_page();
  const float top = range.y1;
  const auto count = static_cast<std::size_t>(n_);
  std::vector<float> buf(count), zero(count);
  bool opened = false;
  if (flags_.current != 0) {
    for (int s = 1; s <= m_; ++s) {
      // The curves of one step lie a little apart: 1.005, 0.995, 1, 1.008, 0.992, 1, ...
      double d = 0.005;
      for (int j = 1; j <= w_; ++j) {
        // Windings with equal currents would otherwise hide one another. The plotted values are
        // therefore slightly off: 100 in winding 1 is drawn as 100.5. The range above comes from
        // the true currents.
        double factor = 1.0;
        if (j % 3 != 0) {
          factor = 1.0 + d;
          d = -d;
        } else {
          d = 0.008;
        }
        for (int i = 1; i <= n_; ++i)
          buf[static_cast<std::size_t>(i - 1)] = static_cast<float>(current(s, j, i) * factor);
        const int c = colours_[static_cast<std::size_t>(j - 1)];
        // `opened` is kept across the steps, so the curves of every step share one diagram and
        // only the very first plot sets the axes.
        plot(abscissa_, buf, first_, n_, c > 0 ? c : cycle_colour(), x_pos_title_, x_cur_title_,
             "", opened ? model::kRangesOverlay : model::kRangesGivenY, range, true);
        opened = true;
      }
      if (e_ > 2) {
        float largest = 0.0f;
        for (int i = 1; i <= n_; ++i) {
          double sum = 0.0;
          for (int r = w_ + 1; r <= e_; ++r) sum += current(s, r, i);
          // The mean of the rows beyond the windings: values 1, 2 and -1.5 give 0.5. Without such
          // rows it is 0, which avoids dividing by zero.
          const float z = e_ > w_ ? static_cast<float>(sum / (e_ - w_)) : 0.0f;
          zero[static_cast<std::size_t>(i - 1)] = z;
          largest = std::max(largest, std::fabs(z));
        }
        // Shown only when it exceeds 1 % of the highest winding current: with a highest current of
        // 20 the mean has to pass 0.2 somewhere.
        if (largest > 0.01f * top)
          plot(abscissa_, zero, first_, n_, kBlue, x_pos_title_, x_cur_title_, kZeroSequence,
               opened ? model::kRangesOverlay : model::kRangesGivenY, range);
      }
    }
  }
  // Currents that are all 0 are worth no hardcopy: the next page clears them away unasked.
  if (range.y0 != 0.0f || range.y1 != 0.0f) end_page();
  else slot_ = -1;
}

// Puts each step's torque curve and its spectrum side by side, two steps to a page. A linear move
// returns before `currents_` is cleared, so forces_over_positions can still compare with the
// estimate.
void MuNDrawing::torque_over_positions() {
  if (linear_ || axisym_ || (flags_.torque & 1) == 0 || force_paths_ < 1) return;
  const float period = state().base.machine->move_period;
  const auto count = static_cast<std::size_t>(n_);
  std::vector<float> buf(count);
  end_open_page();
  for (int s = 1; s <= m_; ++s) {
    // No current and no magnets means no torque worth a diagram. If the last step is skipped this
    // way, the end_open_page after the loop closes what is left.
    if (res_.step_irms[static_cast<std::size_t>(s - 1)] == 0.0f && !magnets_) continue;
    const std::string& title = s == 1 && zero_first_ ? cog_torque_title_ : torque_title_;
    const std::string legend = current_legend(s);
    for (int i = 1; i <= n_; ++i) buf[static_cast<std::size_t>(i - 1)] = res_.pos_torque.at(i, 1, s, beta_);
    if (currents_ && n_ > 2) {
      std::vector<float> tf = idpsi_estimate(s);
      const Extremes mx = extremes_of(buf, 2, n_ - 1);
      Extremes te = extremes_of(tf, 2, n_ - 1);
      // An estimate that changes sign is never turned. One of 2 .. 5 beside a torque of -6 .. -1
      // is turned to -5 .. -2.
      match_sign(tf,
                 te.low * te.high > 0.0f && (mx.low * te.high < 0.0f || te.low * mx.high < 0.0f));
      // Taken again because turning the sign swaps and negates the limits; the common axis must
      // hold the curve as it is drawn.
      te = extremes_of(tf, 2, n_ - 1);
      Ranges r{xmin_, xmax_, std::min(mx.low, te.low), std::max(mx.high, te.high)};
      plot(abscissa_, buf, 2, n_ - 1, kRed, x_pos_title_, title, legend, model::kRangesGiven, r);
      if (te.high != 0.0f)
        plot(abscissa_, tf, 2, n_ - 1, kBlue, x_pos_title_, torque_title_, legend,
             model::kRangesOverlay, r);
    } else {
      const Extremes mx = extremes_of(buf, first_, n_ - 1);
      Ranges r{xmin_, xmax_, mx.low, mx.high};
      plot(abscissa_, buf, first_, n_ - 1, kRed, x_pos_title_, title, legend, model::kRangesGiven,
           r);
    }
    // A skipped step does not get here, so the first step actually drawn has the comparison.
    currents_ = false;  // the comparison belongs to the first step

    // The spectrum over the positions of one period, its orders spread to those of a turn.
    const float last = abscissa_.back();
    // At least one whole period must have been covered, otherwise the step has no spectrum.
    if (period > 0.0f && last >= period && last >= 1e-6f) {
      const int orders = static_cast<int>(std::lround(n_ / 2.0 - 1.0));
      const int q = std::max(period < last ? static_cast<int>(std::lround(last / period)) : 1, 1);
      state().calc.results->torque_periods = q;
      // The step between orders: 4 pole pairs and 2 periods give 2. With fewer pole pairs than
      // periods the integer division would give 0, hence the 1.
      const int g = pole_pairs_ < q ? 1 : pole_pairs_ / q;
      // Sized for the spread orders rather than the analysed ones, because four_scale_order moves
      // the values to higher orders in place.
      std::vector<float> a(kSpreadOrders, 0.0f), b(kSpreadOrders, 0.0f),
          amp(kSpreadOrders + 1, 0.0f);
      // The search for the period end works on copies: abscissa_ has to stay whole for the
      // following steps.
      std::vector<float> x(abscissa_), y(buf);
      int cut = n_;
      calc_multi_search_step(x, y, n_, cut, period, pole_pairs_);
      int k = orders;
      float mean = 0.0f;
      four_coeff(cut, k, kFourWholePeriod, x, y, mean, a, b, amp);
      model::four_scale_order(a, b, amp, orders, kSpreadOrders, g);
      // The spectrum goes to the slot after the torque: a slot_ of 1 or -1 gives 2. Afterwards it
      // steps back, so that next_slot(2) passes both places whether or not a spectrum was drawn.
      slot_ = std::abs(slot_) + 1;
      // 18 analysed orders with g = 2 reach order 36; the arrays end at kSpreadOrders.
      spectrum(amp, std::min(orders * g, kSpreadOrders), "");
      slot_ -= 1;
    }
    next_slot(2);
    if (s % 2 == 0 || s == m_) end_page();
  }
  end_open_page();
}

void MuNDrawing::forces_over_positions() {
  if (force_paths_ < 1) return;
  // The last step stands for the run: without current there and without magnets no force page is
  // drawn at all.
  if (res_.step_irms[static_cast<std::size_t>(m_ - 1)] == 0.0f && !magnets_) return;
  const auto count = static_cast<std::size_t>(n_);
  std::vector<float> buf(count);
  end_open_page();
  // One component of step s, with the flux-based estimate when asked.
  auto component = [&](const RunGrid& table, int s, const std::string& title, bool compare) {
    for (int i = 1; i <= n_; ++i) buf[static_cast<std::size_t>(i - 1)] = table.at(i, 1, s, beta_);
    std::string legend = current_legend(s);
    if (compare && n_ > 2) {
      legend = kComparison;
      std::vector<float> ff = idpsi_estimate(s);
      const Extremes fx = extremes_of(buf, 2, n_ - 1);
      const Extremes fe = extremes_of(ff, 2, n_ - 1);
      match_sign(ff, fe.high * fx.low < 0.0f || fe.low * fx.high < 0.0f);
      // Taken again after the possible change of sign, so that the axis fits both curves as drawn.
      const Extremes fe2 = extremes_of(ff, 2, n_ - 1);
      Ranges r{xmin_, xmax_, std::min(fx.low, fe2.low), std::max(fx.high, fe2.high)};
      plot(abscissa_, buf, 2, n_ - 1, kRed, x_pos_title_, title, legend, model::kRangesGiven, r);
      plot(abscissa_, ff, 2, n_ - 1, kBlue, x_pos_title_, title, legend, model::kRangesOverlay, r);
    } else {
      const Extremes fx = extremes_of(buf, first_, n_ - 1);
      Ranges r{xmin_, xmax_, fx.low, fx.high};
      plot(abscissa_, buf, first_, n_ - 1, kRed, x_pos_title_, title, legend, model::kRangesGiven,
           r);
    }
    next_slot();
  };
  for (int s = 1; s <= m_; ++s) {
    const bool cogging = s == 1 && zero_first_;
    // The estimate is the force along the direction of travel, so it stands beside the first
    // component for a move along x and beside the second for a move along y.
    if (flags_.force1 != 0 && !axisym_)
      component(res_.force1_grid, s, cogging ? cog_force1_title_ : force1_title_,
                move_code_ == kMoveAlongX && currents_ && flags_.compare != 0);
    if (axisym_) {
      // The axial force of an axisymmetric model in every step.
      currents_ = false;
      if (slot_ < 0) slot_ = -2;
      component(res_.force2_grid, s, force2_title_, false);
    } else if (flags_.force2 != 0) {
      component(res_.force2_grid, s, cogging ? cog_force2_title_ : force2_title_,
                move_code_ == kMoveAlongY && currents_ && flags_.compare != 0);
    }
    if (s % 2 == 0 || s == m_) end_open_page();
  }
  end_open_page();
}

// Lays the torque curves of all steps into one diagram. Unlike the single-step pages it needs a
// current in the last step; magnets alone are not enough.
void MuNDrawing::torque_of_all_steps() {
  if (force_paths_ < 1 || linear_ || res_.step_irms[static_cast<std::size_t>(m_ - 1)] == 0.0f)
    return;
  end_open_page();
  const auto count = static_cast<std::size_t>(n_);
  std::vector<float> buf(count);
  // The ordinate comes from `torque_range_`, not from the curves here, so it must already be
  // filled for all steps: the first plot fixes the axis for the rest.
  Ranges r{xmin_, xmax_, torque_range_.y0, torque_range_.y1};
  const std::string legend = current_legend(m_);
  const std::string& title = zero_first_ ? cog_torque_title_ : torque_title_;
  for (int s = 1; s <= m_; ++s) {
    for (int i = 1; i <= n_; ++i) buf[static_cast<std::size_t>(i - 1)] = res_.pos_torque.at(i, 1, s, beta_);
    plot(abscissa_, buf, 2, n_ - 1, kRed, x_pos_title_, title, legend,
         s == 1 ? model::kRangesGiven : model::kRangesOverlay, r);
  }
  end_open_page();
}

// ---- over the current ----------------------------------------------------------------------

void MuNDrawing::current_sections() {
  // Stands before the test for force paths, as the flux linkage needs none.
  flux_over_current();
  if (force_paths_ < 1) return;
  if ((flags_.torque & 1) != 0 || flags_.force1 != 0 || flags_.force2 != 0) {
    // A rotation gives torque, then both force components; a plane linear move gives the two
    // components. An axisymmetric model gets a single diagram: the second component for a linear
    // move, otherwise the torque.
    if (!linear_)
      values_over_current(res_.pos_torque, torque_title_, torque_range_);
    else if (axisym_)
      values_over_current(res_.force2_grid, force2_title_, force2_range_);
    else
      values_over_current(res_.force1_grid, force1_title_, force1_range_);
  }
  if (axisym_) return;
  if (linear_)
    values_over_current(res_.force2_grid, force2_title_, force2_range_);
  else
    values_over_current(res_.force1_grid, force1_title_, force1_range_);
  if (!linear_) values_over_current(res_.force2_grid, force2_title_, force2_range_);
}

void MuNDrawing::flux_over_current() {
  if (flags_.flux == 0 || e_ <= 0) return;
  // One point per current step, with the peak currents as abscissa; `peaks_` must hold at least m_
  // values.
  std::vector<float> x(peaks_.begin(), peaks_.begin() + m_), y(static_cast<std::size_t>(m_));
  const std::string legend = position_legend(abscissa_.back());
  for (int r = 1; r <= e_; ++r) {
    const bool winding = r <= w_;
    end_open_page();
    // The abscissa runs from 0 to the peak of the last step. The ordinate spans all steps and
    // positions of this row, because one curve per position shares the diagram.
    Ranges range{0.0f, peaks_[static_cast<std::size_t>(m_ - 1)], 1e30f, -1e30f};
    for (int s = 1; s <= m_; ++s)
      for (int i = 1; i <= n_; ++i) {
        range.y0 = std::min(range.y0, flux(s, r, i));
        range.y1 = std::max(range.y1, flux(s, r, i));
      }
    // The windings from the first step that the positions start from, further rows from 1.
    const int from = winding ? first_ : 1;
    for (int i = 1; i <= n_; ++i) {
      for (int s = 1; s <= m_; ++s) y[static_cast<std::size_t>(s - 1)] = flux(s, r, i);
      plot(x, y, from, m_, row_colour(r, -1), x_cur_title_, flux_title_, legend,
           i == 1 ? model::kRangesGiven : model::kRangesOverlay, range);
    }
    end_open_page();
  }
}

// Draws column 1 of a table over the peak currents, one curve per position. Only the ordinate
// limits of `given` are used; its abscissa belongs to the positions and is replaced by 0 to the
// last peak.
void MuNDrawing::values_over_current(const RunGrid& table, std::string_view title,
                                     const Ranges& given) {
  std::vector<float> x(peaks_.begin(), peaks_.begin() + m_), y(static_cast<std::size_t>(m_));
  Ranges range{0.0f, peaks_[static_cast<std::size_t>(m_ - 1)], given.y0, given.y1};
  end_open_page();
  // The legend is left empty for a single current step, where each curve is one point.
  const std::string legend = m_ > 1 ? position_legend(abscissa_.back()) : "";
  for (int i = 1; i <= n_; ++i) {
    for (int s = 1; s <= m_; ++s) y[static_cast<std::size_t>(s - 1)] = table.at(i, 1, s, beta_);
    plot(x, y, 1, m_, kRed, x_cur_title_, title, legend,
         i == 1 ? model::kRangesGiven : model::kRangesOverlay, range);
  }
  end_open_page();
}

}  // namespace quelm::calc::mu_n
