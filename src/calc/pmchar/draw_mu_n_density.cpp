// `draw_mu_n`, the last two pages: the normal and tangential force density along force path 1
// (N/mm2) with the skewed densities of the run, and the normal and tangential force of the
// run's force line per position with their average over a continuous skew.
#include <algorithm>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/pmchar/draw_mu_n_state.h"
#include "grf/view_state.h"
#include "model/diagram/curve_plot.h"
#include "model/draw/picture_management.h"

namespace quelm::calc::mu_n {

namespace {

// Takes the stored densities as N/m2: a value of 250000 is drawn as 0.25 N/mm2.
constexpr float kToNPerMm2 = 1e-6f;

// The result has exactly n values whatever the length of v. Points that v lacks stay 0, so the
// plot can read 1 .. n without running past the end.
std::vector<float> scaled_density(const std::vector<float>& v, int n) {
  std::vector<float> out(static_cast<std::size_t>(n), 0.0f);
  for (int i = 0; i < n && i < static_cast<int>(v.size()); ++i)
    out[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i)] * kToNPerMm2;
  return out;
}

// The largest signed value, not the largest magnitude: { -3, -1 } gives -1. The empty case is
// caught first, because max_element would return end() there and the dereference would be invalid.
float largest_of(const std::vector<float>& v) {
  return v.empty() ? 0.0f : *std::max_element(v.begin(), v.end());
}

}  // namespace

void MuNDrawing::density_sections() {
  force_density_page();
  forces_per_position_page();
}

void MuNDrawing::force_density_page() {
  const PositionEvalTables& t = res_.eval;
  // The stored count is limited by the length of each array, since the iterator ranges below go np
  // values deep without a further check.
  const int np = std::min({t.path1.count, static_cast<int>(t.path1.x.size()),
                           static_cast<int>(t.path1.fn.size()), static_cast<int>(t.path1.ft.size())});
  if (np <= 0) return;
  // Written as a negated comparison so that a NaN coordinate also ends here instead of reaching
  // the plots.
  if (!(t.path1.x[static_cast<std::size_t>(np - 1)] > 0.0f)) {
    // No coordinate along the path: the page on the screen is ended.
    end_page();
    return;
  }
  end_open_page();
  model::redraw_pictures();
  const MachineParam& mp = *state().base.machine;
  const std::string fn_title = blank_pad(" Force FN [N/mm2]", kTitleLength);
  const std::string ft_title = blank_pad(" Force FT [N/mm2]", kTitleLength);
  const std::vector<float> x(t.path1.x.begin(), t.path1.x.begin() + np);
  const std::vector<float> fn = scaled_density(t.path1.fn, np);
  const std::vector<float> ft = scaled_density(t.path1.ft, np);
  Ranges r;
  slot_ = 1;
  if (largest_of(fn) > 0.0f)
    plot(x, fn, 1, np, kRed, "", fn_title, " blue with skew ", model::kRangesFromData, r);
  slot_ = 2;
  // Kept in a variable because it is needed twice: it decides on the red curve here and on the
  // skewed curves below.
  const float ft_top = largest_of(ft);
  if (ft_top > 0.0f)
    plot(x, ft, 1, np, kRed, "", ft_title, " blue with skew ", model::kRangesFromData, r);
  // The densities averaged over the skew, where the run stored them.
  const bool skewed_stored = static_cast<int>(t.path1_fn_skewed.size()) >= np &&
                             static_cast<int>(t.path1_ft_skewed.size()) >= np;
  // The skewed curves appear for a positive skew angle, or without one when the tangential density
  // peaks at 1 N/mm2 or less: a peak of 0.4 qualifies, 1.7 does not. Either way both arrays must
  // cover np points.
  if ((mp.skew_angle > 0.0f || ft_top <= 1.0f) && skewed_stored) {
    // Back to slot 1, so that each skewed curve goes to the same slot as its unskewed counterpart.
    slot_ = 1;
    plot(x, scaled_density(t.path1_fn_skewed, np), 1, np, kBlue, "", fn_title, " BLUE with skew ",
         model::kRangesFromData, r);
    slot_ = 2;
    plot(x, scaled_density(t.path1_ft_skewed, np), 1, np, kBlue, "", ft_title, " BLUE with skew ",
         model::kRangesFromData, r);
  }
  end_page();
}

void MuNDrawing::forces_per_position_page() {
  const PositionEvalTables& t = res_.eval;
  const int line = last_force_line(mc_);
  if (line < 0) return;
  const auto at = static_cast<std::size_t>(line);
  // As on the density page, the shortest of the sources limits the number of positions, because
  // page_slot copies np2 values unchecked.
  const int np2 = std::min({mc_.eval.positions_done, static_cast<int>(t.display_x.size()),
                            static_cast<int>(t.line_curve_n[at].size()),
                            static_cast<int>(t.line_curve_t[at].size())});
  // A run whose last display coordinate is 0, negative or NaN gets no page. The test stands before
  // end_open_page, so the page on the screen is left as it is.
  if (np2 <= 0 || !(t.display_x[static_cast<std::size_t>(np2 - 1)] > 0.0f)) return;
  end_open_page();
  model::redraw_pictures();
  const MachineParam& mp = *state().base.machine;
  // Chooses the unit in the titles only; the curves are drawn as stored, without scaling.
  const bool total = axisym_ || mp.arm_length > 1.0f;
  const std::string unit = total ? " [N]" : " [N/mm]";
  const std::string first_title = blank_pad((linear_ ? " Force FX" : " Force FN") + unit, kTitleLength);
  const std::string second_title = blank_pad((linear_ ? " Force FY" : " Force FT") + unit, kTitleLength);
  const std::vector<float> x(t.display_x.begin(), t.display_x.begin() + np2);
  // Any nskew other than 0 suppresses the average, even with a positive skew angle.
  const bool continuous_skew = mp.skew_angle > 0.0f && mp.nskew == 0;
  auto page_slot = [&](int slot, const std::vector<float>& values, const std::string& title) {
    const std::vector<float> y(values.begin(), values.begin() + np2);
    // A new Ranges for each slot: the normal and the tangential force must not share an axis. The
    // average below gets the same object as the red curve and is laid over it.
    Ranges r;
    slot_ = slot;
    plot(x, y, 1, np2, kRed, "", title, "blue with skew", model::kRangesFromData, r);
    if (!continuous_skew) return;
    std::vector<float> avg(static_cast<std::size_t>(np2), 0.0f);
    int points = 0;
    calc_skew_average(y, x, np2, avg, mp.skew_angle, points);
    plot(x, avg, 1, np2, kBlue, "", title, "blue with skew", model::kRangesOverlay, r);
  };
  page_slot(1, t.line_curve_n[at], first_title);
  page_slot(2, t.line_curve_t[at], second_title);
  end_page();
}

}  // namespace quelm::calc::mu_n
