/*
 * Turns picked points, or the path kept from the run before, into a stored and drawn plot of up to
 * two curves. The main routine picks a slot, traces the line through the mesh, computes and
 * resamples the curves, replaces them by Fourier series where asked, then finds ranges and mean
 * and draws. The stages share the plot store and the mask settings; a slot's curve points lie at
 * start + 1 to start + count. The order matters because later stages read the counts that earlier
 * ones leave, and an early return skips the final copy of the mask settings into the slot.
 */
#include "calc/eval/eval_plot_2d.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_plot_store.h"
#include "calc/eval/path_abscissa.h"
#include "calc/eval/path_values.h"
#include "calc/fieldplot/eval_diagrams.h"
#include "calc/fourier/curve_fourier.h"
#include "grf/grf_directory.h"
#include "grf/plot_settings.h"
#include "ts/ts_state.h"
#include "model/diagram/diagram_frame.h"

namespace quelm::calc {

namespace eval_plot_2d_file {

constexpr std::size_t kTextLength = 40;

// Stores the picked points as a new line of the pool.
void store_line(EvalPlotStore& s, int npts, std::span<const float> xs,
                std::span<const float> ys) {
  // The pool holds 20 lines of 2000 points: the numbering starts over when it is full, so no
  // line is stored past it.
  ++s.line_count;
  if (s.line_count > kLinePoolLines) s.line_count = 1;
  const auto line = static_cast<std::size_t>(s.line_count);
  const int start = line == 1 ? 0 : s.line_start[line - 1] + kLinePoints;
  s.line_start[line] = start;
  for (int i = 0; i < npts; ++i)
    s.line_pool[static_cast<std::size_t>(start + i)] = {xs[static_cast<std::size_t>(i)],
                                                       ys[static_cast<std::size_t>(i)]};
  s.line_points[line] = npts;
  s.line_of_slot[static_cast<std::size_t>(s.current_slot)] = s.line_count;
  s.line_defined[line] = 1;
}

// Mean of y over x by the trapezoidal rule, so unevenly spaced points are weighted by their
// distance. For x = 0, 1, 3 and y = 2, 4, 4 the sum is 3 * 1 + 4 * 2 = 11 and the mean 11 / 3 =
// 3.67. Fewer than two points, or a path of practically no length, give 0.
float trapezoidal_mean(const EvalPlotStore& s, std::size_t c, int start, int n) {
  if (n < 2) return 0.0f;
  float sum = 0.0f, length = 0.0f;
  for (int i = 1; i < n; ++i) {
    const auto a = static_cast<std::size_t>(start + i), b = a + 1;
    const float d = s.x[b][c] - s.x[a][c];
    sum += (s.y[a][c] + s.y[b][c]) / 2.0f * d;
    length += d;
  }
  return length > 1e-10f ? sum / length : 0.0f;
}

// Curve c of the slot replaced by its Fourier synthesis, or the potential by the normal flux
// density of its differentiated series (bn); the orders and the amplitude table are those of
// the mask. The curve is copied out of the store and back, its point count updated.
void smooth_by_series(EvalPlotStore& s, std::size_t c, int start, bool bn, float radius,
                      Plot2dSettings& m, std::span<float> spectrum, int& nspectrum) {
  const auto slot = static_cast<std::size_t>(s.current_slot);
  // The buffers use the same indices as the store, hence the extra element: index kPlotPoints must
  // be valid.
  std::vector<float> x(static_cast<std::size_t>(kPlotPoints) + 1), y(x.size());
  int count = s.count[slot][c];
  for (int i = 1; i <= count; ++i) {
    const auto at = static_cast<std::size_t>(start + i);
    x[at] = s.x[at][c];
    y[at] = s.y[at][c];
  }
  // The series routines count the points from start + 1 on with index 0 their first: the
  // views begin after the store's unused entry 0.
  const int room = std::min(kSlotPoints, kPlotPoints - start);
  std::span<float> xs = std::span<float>(x).subspan(1, static_cast<std::size_t>(start + room));
  std::span<float> ys = std::span<float>(y).subspan(1, xs.size());
  const int period = s.period[slot][c];
  if (bn)
    calc_bn_from_vp(count, start, s.unit_flag[slot], xs, radius, ys, m.nharm1, m.nharm2, period,
                    count, spectrum);
  else
    calc_four_curve(count, start, xs, ys, m.nharm1, m.nharm2, period, count, spectrum);
  // The series call returns its own point count; the clamp keeps the copy back inside this slot
  // and inside the store.
  count = std::clamp(count, 0, room);
  for (int i = 1; i <= count; ++i) {
    const auto at = static_cast<std::size_t>(start + i);
    s.x[at][c] = x[at];
    s.y[at][c] = y[at];
  }
  s.count[slot][c] = count;
  // A Bn curve leaves nspectrum as it is. Otherwise the second order wins when it is not zero:
  // orders 1 and 50 give 50, orders 7 and 0 give 7.
  if (bn) return;
  if (m.nharm1 != 0) nspectrum = m.nharm1;
  if (m.nharm2 != 0) nspectrum = m.nharm2;
}

}  // namespace eval_plot_2d_file

void choose_plot_slot(int& new_plot) {
  EvalPlotStore& s = eval_plots().store;
  auto take_next = [&] {
    // While slots are free a new plot goes behind the last one, not behind the current one: with 3
    // plots and slot 1 current it becomes plot 4 in slot 4. Once all slots are in use, the one
    // after the current slot is overwritten.
    if (s.current_slot < kPlotSlots) {
      if (s.plot_count < kPlotSlots) {
        ++s.plot_count;
        s.current_slot = s.plot_count;
      } else {
        ++s.current_slot;
      }
    } else {
      s.current_slot = 1;
      s.redraw_all = 1;
    }
  };
  if (new_plot == 1) {
    take_next();
  } else if (s.plot_count < s.current_slot) {
    new_plot = 1;
    if (s.plot_count < kPlotSlots) {
      ++s.plot_count;
      s.current_slot = s.plot_count;
    } else {
      s.current_slot = kPlotSlots;
    }
  }
  s.current_slot = std::clamp(s.current_slot, 1, kPlotSlots);
}

void eval_y_data_range(float& largest, float& smallest) {
  // With largest 2 the limit is 0.02, so a smallest value of 0.01 or of -0.01 becomes -1e-6. When
  // both are 0 the strict comparison fails and the other branch opens the range to -1e-6 to 1e-6,
  // so that it has a width.
  if (std::fabs(smallest) < 0.01f * std::fabs(largest)) {
    smallest = -1e-6f;
  } else {
    if (largest == 0.0f) largest = 1e-6f;
    if (smallest == 0.0f) smallest = -1e-6f;
  }
}

void eval_plot_2d(int& new_plot, int& npts, std::span<const float> xs, std::span<const float> ys,
                  float& xmin, float& xmax, float& ymin, float& ymax, float& ymean,
                  std::span<float> spectrum, int& nspectrum) {
  using namespace eval_plot_2d_file;
  EvalPlots& plots = eval_plots();
  Plot2dSettings& m = plots.settings;
  EvalPlotStore& s = plots.store;
  EvalPath& path = s.eval_path;
  npts = std::clamp(npts, 0, static_cast<int>(std::min(xs.size(), ys.size())));
  // Leaving here, before anything in the store changes, keeps the existing plots and the current
  // slot as they were.
  if (m.cutmod == 1 && npts < 2) return;
  write_mess(" ");  // a message of the plot before does not stand beside this one
  grf::g_close_segment();
  draw_eval_lines();
  s.previous_count = s.plot_count;
  choose_plot_slot(new_plot);
  const auto slot = static_cast<std::size_t>(s.current_slot);
  // Without a new cut the path points of the previous run are used again, with the count that its
  // value calculation left behind.
  path.count = path.saved_count;
  if (m.cutmod == 1) {
    // The count is cut before the line is stored; a longer line would run into the block of the
    // next one.
    if (npts > kLinePoints) {
      npts = kLinePoints - 2;
      write_mess("Insufficient area for storing this plot 1");
    }
    store_line(s, npts, xs, ys);
    path.count = trace_eval_path(xs, ys, npts);
    if (path.count < 2) {
      if (new_plot == 1 || s.current_slot == s.plot_count)
        s.current_slot = std::max(s.current_slot - 1, 1);
      // The line number is given back, so the next line stored overwrites this block.
      s.line_count = std::max(s.line_count - 1, 0);
      write_mess(" Line not in mesh or only one element found");
      return;
    }
  } else {
    s.line_of_slot[slot] = s.line_count;
  }
  // A line stays defined only while one of the plots refers to it. This has to follow the
  // assignment of line_of_slot above, or the line just stored would count as unused.
  for (int l = 1; l <= kLineNumbers; ++l) {
    const auto u = static_cast<std::size_t>(l);
    if (s.line_defined[u] == 0) continue;
    bool used = false;
    for (int k = 1; k <= std::min(s.plot_count, kPlotSlots); ++k)
      used = used || s.line_of_slot[static_cast<std::size_t>(k)] == l;
    if (!used) s.line_defined[u] = 0;
  }
  s.harm[slot] = {0, 0};
  if (s.smoothing[slot][0] == 2 || s.smoothing[slot][1] == 2) s.harm[slot] = {m.nharm1, m.nharm2};
  if (!spectrum.empty()) spectrum[0] = -1.0f;
  s.count[slot] = {path.count, path.count};
  const int start = s.slot_start[slot];
  if (path.count > kSlotPoints) {
    // Nothing is stored for the slot: a count beyond its room would make the page and the
    // plot data file read on into the next slot's points (or past the store after slot 5).
    path.count = kSlotPoints;
    s.count[slot] = {0, 0};
    write_mess("Insufficient area for storing this plot");
    return;
  }
  for (int i = 1; i <= path.count; ++i)
    s.path[static_cast<std::size_t>(start + i)] = path.points[static_cast<std::size_t>(i - 1)];
  // The start of the following slot is derived from this one, so the table needs an entry beyond
  // the last slot.
  s.slot_start[slot + 1] = start + kSlotPoints;
  s.code[slot] = m.quantity;
  s.smoothing[slot] = m.smoothing;
  s.period[slot] = m.period;
  s.limit_flag[slot] = m.limit_flag;
  s.limit[slot] = m.limit;
  s.current_start = start;

  float rmax = 0.0f;
  int unit = 0;
  // The mask's runit is saved here and put back after the abscissa has been computed, so the call
  // cannot change the user's setting.
  const int runit = m.runit;
  calc_path_abscissa(rmax, unit);
  m.texts[2] = blank_pad(unit == 0 ? "DISTANCE  [mm]" : "DISTANCE  [Degr]", kTextLength);
  s.unit_flag[slot] = unit;
  m.runit = runit;

  std::vector<float> xw(kPlotPoints), vw(kPlotPoints), rw(kPlotPoints);
  int n_out = 0;
  ControlState& ctl = control();
  if (field_problem_type(ctl) == kProblemMagnetostatic) {
    // The frequency is zero only while the static path values are computed; the transient and
    // complex branch below never sees this change.
    const float freq = ctl.field_freq;
    ctl.field_freq = 0.0f;
    calc_path_values(path.count, start, s.current_slot, ctl.coord_system == kCoordPolar ? 1 : 0);
    ctl.field_freq = freq;
    path.saved_count = path.count;
    const int q1 = s.code[slot][0];
    // Quantities in this range are switched to equidistant values (smoothing 1) whatever the mask
    // asks for.
    if (q1 >= kQtyForceAbs && q1 <= kQtyHdlIntegral) {
      s.smoothing[slot][0] = 1;
      resample_equidist(xw, vw, rw, n_out);
    }
  } else {
    calc_path_values_ac(path.count, start, s.current_slot);
    path.saved_count = path.count;
  }
  resample_equidist(xw, vw, rw, n_out);
  if (ctl.problem_type == kProblemTransient) {
    // Transient problems show the analytic diffusion curve as curve 2.
    const float t = ts::ts_state().time;
    for (int i = 1; i <= s.count[slot][1]; ++i) {
      const auto at = static_cast<std::size_t>(start + i);
      s.y[at][1] = calc_diffusion_ref(s.x[at][1], t);
    }
  }
  int points = s.count[slot][0];
  if (points < 2) return;
  nspectrum = 0;
  // The spectrum file names the amplitudes by the title of the plot they come from.
  state().grf.field_eval_plot->spectrum_title = first_chars(m.texts[0], kTextLength);
  for (std::size_t c = 0; c < 2; ++c) {
    const bool bn =
        s.code[slot][c] == kQtyBnOrEc && field_problem_type(ctl) == kProblemMagnetostatic;
    const bool fourier = s.smoothing[slot][c] == 2 && s.code[slot][c] != kQtyNotDrawn;
    // The series need a positive radius from the abscissa calculation; without one the curve stays
    // as it was resampled.
    if (rmax <= 0.0f || (!bn && !fourier)) continue;
    smooth_by_series(s, c, start, bn, rmax, m, spectrum, nspectrum);
    s.harm[slot] = {m.nharm1, m.nharm2};
  }
  // The series may have changed the point count, so it is read and tested again before ranges are
  // formed.
  points = s.count[slot][0];
  if (points < 2) return;

  s.curve_titles[slot] = blank_pad(blank_pad(m.texts[0], 20) + blank_pad(m.texts[1], 20),
                                   kTextLength);
  // The data file no longer matches the store, so write_plot_data may write it again.
  s.written = 0;
  // Entries 3 and 4 of the ranges are the lower and upper y limit, entries 0 and 1 those of x.
  // When neither curve is drawn, the caller gets the mask's y limits back.
  ymin = m.ranges[3];
  ymax = m.ranges[4];
  if (s.code[slot][0] == kQtyNotDrawn && s.code[slot][1] == kQtyNotDrawn) return;
  // Automatic y axis: the range covers both drawn curves, and the rounded limits go into the
  // mask's settings.
  if (m.rstat_y == 0) {
    float big = -1e37f, small = 1e37f;
    for (std::size_t c = 0; c < 2; ++c) {
      if (s.code[slot][c] == kQtyNotDrawn) continue;
      for (int i = 1; i <= s.count[slot][c]; ++i) {
        const float v = s.y[static_cast<std::size_t>(start + i)][c];
        big = std::max(big, v);
        small = std::min(small, v);
      }
    }
    eval_y_data_range(big, small);
    model::def_axis_range(big, small, m.ranges[4], m.ranges[3]);
  }
  const std::size_t first = s.code[slot][0] != kQtyNotDrawn ? 0 : 1;
  points = s.count[slot][first];
  // The values reported to the caller are the plain extremes of the first drawn curve, not the
  // rounded axis limits.
  ymax = -1e37f;
  ymin = 1e37f;
  for (int i = 1; i <= points; ++i) {
    const float v = s.y[static_cast<std::size_t>(start + i)][first];
    ymax = std::max(ymax, v);
    ymin = std::min(ymin, v);
  }
  ymean = trapezoidal_mean(s, first, start, points);
  if (m.rstat_x == 0) {
    // The automatic x axis starts at 0. The mask's ranges take the rounded end, while xmax returns
    // the largest x itself.
    float top = -1e-6f;
    for (std::size_t c = 0; c < 2; ++c) {
      if (s.code[slot][c] == kQtyNotDrawn) continue;
      for (int i = 1; i <= s.count[slot][c]; ++i)
        top = std::max(top, s.x[static_cast<std::size_t>(start + i)][c]);
    }
    model::def_axis_range(top, 0.0f, m.ranges[1], m.ranges[0]);
    xmax = top;
    xmin = 0.0f;
  } else {
    xmin = m.ranges[0];
    xmax = m.ranges[1];
  }
  // With a spectrum the reported range describes amplitudes: from 0 to the last order's magnitude,
  // or to that of the order before when the last is below 0.001.
  if (nspectrum != 0 && nspectrum < static_cast<int>(spectrum.size())) {
    const auto k = static_cast<std::size_t>(nspectrum);
    ymax = std::fabs(spectrum[k]);
    if (ymax < 0.001f) ymax = std::fabs(spectrum[k - 1]);
    ymin = 0.0f;
  }
  // Distances are kept in metres and reported in mm, so 0.25 becomes 250; angles are already in
  // degrees.
  if (s.unit_flag[slot] == 0) {
    xmin *= 1000.0f;
    xmax *= 1000.0f;
  }
  s.colour[slot] = m.colour;
  s.grid = m.grid;
  s.stored[slot] = 1;
  s.divisions[slot] = {m.xmesh, m.ymesh};
  s.ranges[slot] = m.ranges;
  s.texts[slot] = m.texts;
  s.draw_limit_flag[slot] = m.limit_flag;
  s.draw_limit[slot] = m.limit;
  grf::g_close_segment();
  draw_eval_lines();
  // Small plots share a page, so all of them are drawn again; a large plot stands alone, and the
  // flag asks for a full redraw afterwards.
  if (m.size == kPlotSmall) {
    for (int k = 1; k <= std::min(s.plot_count, kPlotSlots); ++k) draw_eval_plot(k, kPlotSmall, 0);
  } else {
    draw_eval_plot(s.current_slot, kPlotLarge, 0);
    grf::g_close_segment();
    s.redraw_all = 1;
  }
}

}  // namespace quelm::calc
