/*
 * Sorts local element errors into classes, draws their distribution as a diagram and fills the
 * elements marked for refinement. The display routine computes the errors, has the elements
 * marked, keeps both results in the shared field plot state and then draws the fills and the
 * corner diagram into one segment. The histogram routine changes the window and viewport for its
 * own drawing and puts the caller's back before it returns.
 */
#include "calc/fieldplot/error_classes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/text_helpers.h"
#include "calc/fieldplot/field_plot_state.h"
#include "calc/magstat/local_error.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "base/program_state.h"
#include "model/db/db_access.h"
#include "model/diagram/curve_plot.h"
#include "model/diagram/diagram_frame.h"
#include "model/diagram/diagram_titles.h"
#include "model/diagram/linear_axes.h"
#include "model/draw/model_contour.h"
#include "model/draw/model_drawing.h"

namespace quelm::calc {

namespace {

using std::size_t;

constexpr std::string_view kColgradSegment = "COLGRAD";
constexpr std::size_t kColgradNameLength = 80;
constexpr std::size_t kClassTitleLength = 30;

}  // namespace

// Tests the classes from the bottom and stops at the first fit. With lower 0 and upper 100 w is 2,
// so 2 counts in class 1 and 2.5 in class 2; a value equal to lower falls in no class.
std::array<float, kErrorClasses> error_class_counts(std::span<const float> values, float lower,
                                                    float upper) {
  std::array<float, kErrorClasses> counts{};
  const float w = (upper - lower) / static_cast<float>(kErrorClasses);
  for (const float v : values) {
    for (int m = 1; m <= kErrorClasses; ++m) {
      const float low = lower + static_cast<float>(m - 1) * w;
      // The last class ends at upper itself, so rounding in 50 * w cannot drop the largest value.
      const float high = m == kErrorClasses ? upper : static_cast<float>(m) * w;
      if (low < v && v <= high) {
        counts[static_cast<size_t>(m - 1)] += 1.0f;
        break;
      }
    }
  }
  return counts;
}

void plot_class_histogram(std::span<const float> values, std::string_view x_title,
                          std::string_view y_title, std::string_view title,
                          const std::array<float, 4>& range, const std::array<float, 2>& norm,
                          int corner, std::array<float, kErrorClasses + 1>& xs,
                          std::array<float, kErrorClasses + 1>& ys) {
  if (corner == 0) grf::g_clear_screen();
  const std::array<float, kErrorClasses> counts = error_class_counts(values, range[0], range[1]);
  // Unusable normalisers are replaced in a copy before the divisions below; negative ones fall
  // under the limit too.
  std::array<float, 2> nf = norm;
  for (float& n : nf) {
    if (n < 1.0e-10f) {
      write_mess_row("CLASSES ARE NOT NORMED.");
      n = 1.0f;
    }
  }
  const float w = (range[1] - range[0]) / static_cast<float>(kErrorClasses);
  for (int k = 0; k < kErrorClasses; ++k) {
    xs[static_cast<size_t>(k)] = static_cast<float>(k) * w / nf[0];
    ys[static_cast<size_t>(k)] = counts[static_cast<size_t>(k)] / nf[1];
  }
  xs[kErrorClasses] = range[1] / nf[0];
  // The last point repeats the height of class 50, which gives that class its right end at upper.
  ys[kErrorClasses] = ys[kErrorClasses - 1];
  float x0 = range[0] / nf[0], x1 = range[1] / nf[0];
  float y0 = range[2] / nf[1], y1 = range[3] / nf[1];

  grf::view().draw_param.overview_flag = 0;
  float wx0, wx1, wy0, wy1, vx0, vx1, vy0, vy1;
  grf::g_get_window(wx0, wx1, wy0, wy1);
  grf::g_get_viewport(vx0, vx1, vy0, vy1);
  const float ex = x1 - x0, ey = y1 - y0;
  // The window is 1.6 times the frame in both directions, which leaves a margin round it: the
  // frame starts 0.44 / 1.6 = 27.5 % from the left and takes up 62.5 % of the width.
  grf::g_window(x0 - 0.44f * ex, x1 + 0.16f * ex, y0 - 0.4f * ey, y1 + 0.2f * ey);
  if (corner == 0)
    grf::g_viewport(-1.0f, 1.0f, -1.0f, 1.0f);
  else
    grf::g_viewport(-1.0f, -0.333f, -1.0f, -0.333f);
  grf::PlotState& ps = *state().grf.plot;
  int curve = ps.curve_colour;
  model::set_plot_colours(grf::view().background_colour, curve);
  model::draw_plot_frame(x0, x1, y0, y1, 0, 0, 5, 5, 0, 0);
  model::print_xaxis(x0, x1, 1.0f, 1);
  model::print_yaxis(y0, y1, 1.0f, 1);
  model::print_xaxis_title(x_title, 1);
  model::print_yaxis_unit(y_title, 1);
  model::print_yaxis_title(title, 1);
  model::draw_plot(xs, ys, kErrorClasses + 1, curve, 0, 0);
  grf::g_window(wx0, wx1, wy0, wy1);
  grf::g_viewport(vx0, vx1, vy0, vy1);
}

void plot_error_classes(std::span<const std::int32_t> keys, int count, int measure,
                        std::string_view title) {
  FieldPlotState& fp = field_plots();
  // A count above the number of keys is cut to it and a negative one becomes 0, so the copy below
  // cannot run past the keys.
  const int n = std::clamp(count, 0, static_cast<int>(keys.size()));
  std::vector<int> list(keys.begin(), keys.begin() + n);
  fp.local_error.assign(static_cast<size_t>(n), 0.0f);
  float mean = 0.0f, deviation = 0.0f;
  calc_local_error(list, n, measure, fp.local_error, mean, deviation);
  std::vector<int> marked(static_cast<size_t>(n) + 1, 0), levels(static_cast<size_t>(n) + 1, 0);
  int marked_count = 0;
  mark_refine(list, n, fp.local_error, mean, marked, levels, marked_count);
  // Only the filled part of the work arrays is kept; entry i of marked and of marked_level belong
  // to the same element.
  fp.marked.assign(marked.begin(), marked.begin() + marked_count);
  fp.marked_level.assign(levels.begin(), levels.begin() + marked_count);

  grf::g_clear_screen();
  model::draw_contour(0);
  const int scratch = grf::get_scratch_flag();
  grf::scratch_segment(0);
  const std::string segment = blank_pad(kColgradSegment, kColgradNameLength);
  if (grf::g_segment_exists(segment)) grf::g_delete_segment(segment);
  grf::g_create_segment(segment);
  grf::g_segment_to_top(segment);
  for (int i = 0; i < marked_count; ++i) {
    const int level = fp.marked_level[static_cast<size_t>(i)];
    const int colour = level == 1 ? 5 : level == 2 ? 3 : level == 3 ? 2 : 0;
    // Colour 0 stands for a level outside 1 .. 3: the element is reported and left unfilled, and
    // the loop goes on.
    if (colour == 0) {
      write_mess("ERROR IN REFINEMENT-LEVEL");
      continue;
    }
    model::draw_ele_fill(model::kByKey, fp.marked[static_cast<size_t>(i)], colour, 1);
  }
  float largest = 0.0f;
  for (const float e : fp.local_error) largest = std::max(largest, std::fabs(e));
  std::array<float, kErrorClasses + 1> xs{}, ys{};
  // Corner 1 keeps the routine from clearing the screen, which would wipe the contour and the
  // fills drawn before it.
  plot_class_histogram(fp.local_error, blank_pad("LOCAL ERROR", kClassTitleLength),
                       blank_pad("Rel. No. of Elements", kClassTitleLength), blank_pad(title, kClassTitleLength),
                       {0.0f, largest, 0.0f, static_cast<float>(n)},
                       {1.0f, 2.0f * static_cast<float>(n)}, 1, xs, ys);
  grf::g_close_segment();
  if (scratch != 0) grf::scratch_segment(scratch);
}

}  // namespace quelm::calc
