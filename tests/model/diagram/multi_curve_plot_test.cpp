// Diagrams of several curves: the family of curves in one call and the loss values over decade
// axes, seen through the logging screen device.
#include "model/diagram/multi_curve_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/diagram_test_helpers.h"

namespace quelm::model {
namespace multi_curve_plot_test {
namespace {

using namespace diagram_test;
using grf::test::logged_numbers;

// Lines drawn with the thick pen of the curves (each line between "lwidth 17600" and its draw).
long curve_lines(const std::vector<std::string>& calls) {
  long n = 0;
  for (std::size_t i = 1; i < calls.size(); ++i)
    if (calls[i].starts_with("draw ") && calls[i - 1] == "lwidth 17600") ++n;
  return n;
}

class Families : public DiagramTest {
 protected:
  // Three curves of 300 rows: the first rises by 1/50 a point along x = 0, 1, 2 ...; the others
  // span x 0 .. 39 with their points and rise to 0.85, above the first curve's range.
  MultiCurvePlot family(std::vector<int> last) {
    lasts = std::move(last);
    xs.assign(3 * kMultiCurveRows, 0.0f);
    ys.assign(3 * kMultiCurveRows, 0.0f);
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < kMultiCurveRows; ++i) {
        const auto at = static_cast<std::size_t>(k * kMultiCurveRows + i);
        const float u = static_cast<float>(i) / static_cast<float>(std::max(lasts[static_cast<std::size_t>(k)] - 1, 1));
        xs[at] = k == 0 ? static_cast<float>(i) : 39.0f * u;
        ys[at] = k == 0 ? static_cast<float>(i) / 50.0f : 0.85f * u;
      }
    MultiCurvePlot p;
    p.x = xs;
    p.y = ys;
    p.last = lasts;
    p.curves = 3;
    p.x_title = "I [A]";
    p.plot_title = "T [Nm]";
    p.legend = "family";
    p.docu = "the family";
    p.range_mode = kRangesFromData;
    p.layout = 13;
    return p;
  }
  std::vector<float> xs, ys;
  std::vector<int> lasts;
};

TEST_F(Families, EveryCurveToItsOwnLastPointRangesFromTheFirst) {
  MultiCurvePlot p = family({40, 35, 50});
  plot_curves_multi(p);
  EXPECT_EQ(curve_lines(calls), 39 + 34 + 49);
  EXPECT_FLOAT_EQ(p.xmax, 39.0f);
  EXPECT_FLOAT_EQ(p.ymax, 39.0f / 50.0f);
  // The third curve reaches above the frame: its points are not clipped.
  float top = -1e9f;
  for (const std::string& c : calls)
    if (c.starts_with("draw ")) top = std::max(top, logged_numbers(c)[1]);
  EXPECT_GT(top, kTop);
}

TEST_F(Families, ALastPointBeyondTheRowsIsTheLastRow) {
  MultiCurvePlot p = family({350, 10, 10});
  p.curves = 1;
  plot_curves_multi(p);
  EXPECT_EQ(curve_lines(calls), 299);
  EXPECT_FLOAT_EQ(p.xmax, 299.0f);
}

TEST_F(Families, LayoutZeroClearsAndDocumentsLayout13DoesNeither) {
  MultiCurvePlot p = family({40, 35, 50});
  p.layout = 0;
  plot_curves_multi(p);
  EXPECT_TRUE(has_call(calls, "fill -1 -1 1.2 -1 1.2 1 -1 1"));
  EXPECT_TRUE(has_call(calls, "text 'the family'"));
  calls.clear();
  p.layout = -7;
  plot_curves_multi(p);
  EXPECT_TRUE(has_call(calls, "fill -1 -1 1.6 -1 1.6 1 -1 1"));
  // The cell right of the model area fitted into the 4:3 window (x from 1 to 2.1 onto 1 to 1.667).
  EXPECT_TRUE(has_call(calls, "viewport 0.3 1.36364 -0.42 0.85"));
  calls.clear();
  p.layout = 13;
  plot_curves_multi(p);
  EXPECT_EQ(calls_starting(calls, "fill"), 0);
  EXPECT_FALSE(has_call(calls, "text 'the family'"));
  EXPECT_TRUE(has_call(calls, "viewport 0 0.45 0.46 0.92"));
}

TEST_F(Families, TheCallersYRangeIsSnappedToZeroAndModeMinus4HandsBackTheAxes) {
  MultiCurvePlot p = family({3, 3, 3});
  ys[0] = -0.05f;
  ys[1] = 9.6f;
  ys[2] = 1.0f;
  p.range_mode = kRangesGivenX;
  p.xmin = 0.0f;
  p.xmax = 2.0f;
  plot_curves_multi(p);
  EXPECT_FLOAT_EQ(p.ymin, 0.0f);
  EXPECT_FLOAT_EQ(p.ymax, 9.6f);

  p.range_mode = kRangesAxisBack;
  p.xmin = 0.0f;
  p.xmax = 9.6f;
  p.ymin = 0.0f;
  p.ymax = 9.6f;
  plot_curves_multi(p);
  EXPECT_FLOAT_EQ(p.xmax, 9.7f);
  EXPECT_FLOAT_EQ(p.ymax, 9.7f);
}

TEST_F(Families, NothingForAShortFirstCurveOrAFlatOneInModeMinus1) {
  MultiCurvePlot p = family({1, 40, 40});
  plot_curves_multi(p);
  EXPECT_TRUE(calls.empty());
  p = family({20, 40, 40});
  std::fill(ys.begin(), ys.end(), 5e-7f);
  p.range_mode = kRangesGivenX;
  p.xmax = 20.0f;
  plot_curves_multi(p);
  EXPECT_EQ(curve_lines(calls), 0);
}

class LossValues : public DiagramTest {
 protected:
  LossValuePlot values(int n) {
    y1.clear();
    y2.clear();
    x.clear();
    for (int i = 0; i < n; ++i) {
      x.push_back(-1.0f + 0.25f * static_cast<float>(i));
      y1.push_back(0.5f + 2.0f * x.back());
      y2.push_back(0.55f + 2.0f * x.back());
    }
    LossValuePlot p;
    p.y1 = y1;
    p.y2 = y2;
    p.x = x;
    p.last = n;
    p.x_title = "B [T]";
    p.plot_title = "P [W/kg]";
    p.legend = "M330";
    p.docu = "loss values";
    p.range_mode = kRangesFromData;
    p.layout = 50;
    p.y_low_exponent = -2;
    p.y_high_exponent = 1;
    p.x_low_exponent = -1;
    p.x_high_exponent = 0;
    p.table = table;
    return p;
  }
  std::vector<float> y1, y2, x;
  std::vector<std::string> table;
};

TEST_F(LossValues, DecadeAxesTheLineTheMarkersAndTheFrequencyTable) {
  table = {"50 Hz", "100 Hz", "400 Hz and a long tail", "1000 Hz, measured at 20 C, sheet 2"};
  LossValuePlot p = values(5);
  plot_loss_curves(p);
  // Right of x = 1 fitted into the 4:3 window: 1.3 of the layout is 1.182.
  EXPECT_TRUE(has_call(calls, "viewport -0.8 1.18182 -1 1"));
  EXPECT_FLOAT_EQ(plot_state().y_low, -2.0f);
  EXPECT_FLOAT_EQ(plot_state().y_high, 1.0f);
  EXPECT_EQ(plot_state().n_yint, 3);
  EXPECT_EQ(curve_lines(calls), 4);  // curve 1 as a line
  EXPECT_EQ(calls_starting(calls, "symbol 3"), 1);  // curve 2 as markers
  // Each line with its 25 characters: whole when shorter, cut after the 25th when longer.
  for (const char* line : {"text '50 Hz'", "text '400 Hz and a long tail'",
                           "text '1000 Hz, measured at 20 C'"})
    EXPECT_TRUE(has_call(calls, line)) << line;
  bool table_size = false;
  for (const std::string& c : calls)
    if (c.starts_with("textattr ")) {
      const auto v = logged_numbers(c);
      if (std::abs(v[0] - 0.03f * kWidth) < 1e-5f && std::abs(v[1] - 0.03f * kHeight) < 1e-5f)
        table_size = true;
    }
  EXPECT_TRUE(table_size);
  EXPECT_FALSE(has_call(calls, "text 'loss values'"));  // layout 50 documents nothing
}

TEST_F(LossValues, TwelveFrequenciesTakeTheSmallerCharacters) {
  for (int i = 0; i < 12; ++i) table.push_back(std::to_string(50 * (i + 1)) + " Hz");
  LossValuePlot p = values(5);
  plot_loss_curves(p);
  bool small = false;
  for (const std::string& c : calls)
    if (c.starts_with("textattr ")) {
      const auto v = logged_numbers(c);
      if (std::abs(v[0] - 0.02f * kWidth) < 1e-5f) small = true;
    }
  EXPECT_TRUE(small);
}

TEST_F(LossValues, ACurveEndingInZeroIsNotDrawn) {
  LossValuePlot p = values(5);
  y2[4] = 0.0f;
  plot_loss_curves(p);
  EXPECT_EQ(calls_starting(calls, "symbol 3"), 0);
  EXPECT_EQ(curve_lines(calls), 4);
  calls.clear();
  y1[4] = 0.0f;
  plot_loss_curves(p);
  EXPECT_EQ(curve_lines(calls), 0);
}

TEST_F(LossValues, ModeOneDrawsIntoTheFrameAsItIs) {
  LossValuePlot p = values(5);
  plot_loss_curves(p);
  const grf::PlotState before = plot_state();
  calls.clear();
  p.range_mode = kRangesOverlay;
  plot_loss_curves(p);
  EXPECT_EQ(plot_state(), before);
  EXPECT_EQ(calls_starting(calls, "text '"), 0);
  EXPECT_EQ(curve_lines(calls), 4);
}

TEST_F(LossValues, TheMeasuredCurveOverItsOwnXAndTheCallersViewPutBack) {
  LossValuePlot p = values(5);
  // Measured points at other inductions.
  const std::vector<float> x2 = {-0.9f, -0.6f, -0.4f, -0.2f, -0.1f};
  p.x2 = x2;
  y1 = {-1.5f, 0.0f, 1.0f, 2.0f, 2.5f};
  p.y1 = y1;
  p.layout = 23;
  grf::g_window(0.0f, 2.0f, 0.0f, 3.0f);
  grf::g_viewport(-0.5f, 0.5f, -0.5f, 0.5f);
  plot_state().plot_colour = 5;
  plot_loss_curves(p);

  EXPECT_TRUE(has_call(calls, "viewport 0 0.45 0 0.46"));
  EXPECT_FLOAT_EQ(p.xmin, -0.9f);  // the x range of curve 2
  EXPECT_FLOAT_EQ(p.xmax, -0.1f);
  EXPECT_FLOAT_EQ(p.ymin, -1.5f);
  EXPECT_FLOAT_EQ(p.ymax, 2.5f);
  // The measured points, at x2 on the decade axis -1 .. 0 across the frame.
  std::vector<float> marked;
  for (const std::string& c : calls)
    if (c.starts_with("marker ")) marked.push_back(logged_numbers(c)[0]);
  ASSERT_GE(marked.size(), x2.size());
  for (std::size_t i = 0; i < x2.size(); ++i)
    EXPECT_NEAR(marked[i], kLeft + (x2[i] + 1.0f) * kWidth, 1e-5f) << i;

  float w[4], v[4];
  grf::g_get_window(w[0], w[1], w[2], w[3]);
  grf::g_get_viewport(v[0], v[1], v[2], v[3]);
  EXPECT_EQ((std::vector<float>(w, w + 4)), (std::vector<float>{0.0f, 2.0f, 0.0f, 3.0f}));
  EXPECT_EQ((std::vector<float>(v, v + 4)), (std::vector<float>{-0.5f, 0.5f, -0.5f, 0.5f}));
  EXPECT_EQ(plot_state().plot_colour, 5);
  EXPECT_EQ(calls.back(), "color 5");
  EXPECT_TRUE(has_call(calls, "lwidth 0"));
}

TEST_F(LossValues, LayoutZeroDoesNotClearButDocuments) {
  LossValuePlot p = values(5);
  p.layout = 0;
  plot_loss_curves(p);
  EXPECT_EQ(calls_starting(calls, "fill"), 0);
  EXPECT_TRUE(has_call(calls, "text 'loss values'"));
}

}  // namespace
}  // namespace multi_curve_plot_test
}  // namespace quelm::model
