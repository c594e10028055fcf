// Curve plots: ranges by the range mode, the rounded axes, layouts, overlays and the curve
// routines, seen through the logging screen device.
#include "model/diagram/curve_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/diagram_test_helpers.h"

namespace quelm::model {
namespace {

using namespace diagram_test;

class CurvePlots : public DiagramTest {
 protected:
  // The points are copied into the fixture so that they outlive the call; a second call replaces
  // them. `first` and `last` count from 1 and both are included.
  CurvePlot plot_of(const std::vector<float>& x, const std::vector<float>& y) {
    xs = x;
    ys = y;
    CurvePlot p;
    p.x = xs;
    p.y = ys;
    p.first = 1;
    p.last = static_cast<int>(x.size());
    p.x_title = "x [mm]";
    p.plot_title = "B [T]";
    p.legend = "curve";
    return p;
  }
  // The colour set last before the curve's last line.
  std::string curve_colour() const {
    // Searches backwards: first the last line drawn, which belongs to the curve because frame and
    // grid come earlier, then the nearest colour before it. Without any line the result is empty.
    const auto line = std::find_if(calls.rbegin(), calls.rend(),
                                   [](const std::string& s) { return s.starts_with("draw "); });
    const auto colour = std::find_if(
        line, calls.rend(), [](const std::string& s) { return s.starts_with("color "); });
    return colour == calls.rend() ? "" : *colour;
  }
  std::vector<float> xs, ys;
};

TEST_F(CurvePlots, ModeMinus1RoundsTheYAxisAndKeepsTheCallersExtremes) {
  struct Case {
    float y_min, y_max;  // data
    float axis_bottom, axis_top;
  };
  // An end is snapped when it is smaller than one percent of the other: 9.6 gives a limit of
  // 0.096. So -0.05 becomes 0, while -0.2 stays and pulls the axis down to -10.
  const Case cases[] = {
      {-0.05f, 9.6f, 0.0f, 10.0f},    // the minimum snaps to 0: 0.05 < 0.096
      {-0.2f, 9.6f, -10.0f, 10.0f},
      {-9.6f, 0.05f, -10.0f, 0.0f},   // the maximum snaps to 0
  };
  for (const Case& c : cases) {
    calls.clear();
    // The third point is the mean of the extremes, so it cannot widen the range.
    CurvePlot p = plot_of({0.0f, 1.0f, 2.0f}, {c.y_min, c.y_max, (c.y_min + c.y_max) / 2});
    p.range_mode = kRangesGivenX;
    p.xmin = 0.0f;
    p.xmax = 2.0f;
    p.layout = 1;
    plot_curves(p);
    // The caller gets the raw extremes back, neither snapped nor rounded; only the axis in
    // `plot_state()` has the new ends.
    EXPECT_FLOAT_EQ(p.ymin, c.y_min);
    EXPECT_FLOAT_EQ(p.ymax, c.y_max);
    EXPECT_FLOAT_EQ(plot_state().y_low, c.axis_bottom) << c.y_min;
    EXPECT_FLOAT_EQ(plot_state().y_high, c.axis_top) << c.y_min;
  }
}

TEST_F(CurvePlots, AFullDiagramHasTitlesAxesLegendFrameAndGrid) {
  // The minimum -0.05 snaps to 0 and 9.6 rounds up to 10, so the five y labels stand 2.5 apart.
  // The texts are compared as one list, so their order counts as well.
  CurvePlot p = plot_of({0.0f, 1.0f, 2.0f}, {-0.05f, 9.6f, 1.0f});
  p.range_mode = kRangesGivenX;
  p.xmin = 0.0f;
  p.xmax = 2.0f;
  p.layout = 1;
  plot_curves(p);
  // Three x labels (thinned), five y labels, then the legend.
  EXPECT_EQ(texts_only(calls), (Strings{"x [mm]", "B [T]", "0", "  1.00", "  2.00", " 0",
                                        "   2.5", "   5.0", "   7.5", "  10.0", "curve"}));
  // 3 x ticks, 5 y ticks, 4 sides, 3 + 3 grid lines, 2 curve segments.
  EXPECT_EQ(calls_starting(calls, "draw "), 3 + 5 + 4 + 6 + 2);
  // The frame colour contrasts with the white diagram background, and is put back.
  EXPECT_TRUE(has_call(calls, "color 8"));
  EXPECT_EQ(plot_state().plot_colour, 8);
  EXPECT_EQ(curve_colour(), "color 1");
}

TEST_F(CurvePlots, NothingForTooFewPointsOrGraphicsOff) {
  CurvePlot one = plot_of({0.0f, 1.0f}, {0.0f, 1.0f});
  one.last = 1;
  plot_curves(one);
  CurvePlot backwards = plot_of({0.0f, 1.0f, 2.0f}, {0.0f, 1.0f, 2.0f});
  // `first` and `last` are now both 3, so the range holds a single point, too few for a line.
  backwards.first = 3;
  plot_curves(backwards);
  // Switched off last, because it would also silence the two calls above and hide what they test.
  grf::view().graphics_on = 0;
  CurvePlot off = plot_of({0.0f, 1.0f}, {0.0f, 1.0f});
  plot_curves(off);
  EXPECT_TRUE(calls.empty());
}

TEST_F(CurvePlots, PointsBeyondTheValuesGivenAreNotRead) {
  CurvePlot p = plot_of({0.0f, 1.0f, 2.0f}, {0.0f, 1.0f, 2.0f});
  // `last` is cut to the three values present: the x range ends at 2, and the number of lines is
  // that of an ordinary diagram with three points.
  p.last = 50;
  p.range_mode = kRangesFromData;
  p.layout = 1;
  plot_curves(p);
  EXPECT_FLOAT_EQ(p.xmax, 2.0f);
  EXPECT_EQ(calls_starting(calls, "draw "), 3 + 5 + 4 + 6 + 2);
}

TEST_F(CurvePlots, AllZeroCurveInModeMinus1DrawsNothing) {
  // Both extremes are zero, so there is no y range to scale by, and the call stops before any line
  // or text.
  CurvePlot p = plot_of({0.0f, 1.0f, 2.0f}, {0.0f, 0.0f, 0.0f});
  p.range_mode = kRangesGivenX;
  p.xmax = 2.0f;
  p.layout = 1;
  plot_curves(p);
  EXPECT_EQ(calls_starting(calls, "draw "), 0);
  EXPECT_EQ(calls_starting(calls, "text '"), 0);
}

TEST_F(CurvePlots, DataRangesComeBackAndASmallXMinimumSnapsToZero) {
  // 0.004 is below one percent of 1.0, so the x minimum becomes 0. In this mode the caller sees
  // the snapped value. The y minimum 2 is too large beside 5 and stays.
  CurvePlot p = plot_of({0.004f, 0.5f, 1.0f}, {2.0f, 3.0f, 5.0f});
  p.range_mode = kRangesFromData;
  p.layout = 1;
  plot_curves(p);
  EXPECT_FLOAT_EQ(p.xmin, 0.0f);
  EXPECT_FLOAT_EQ(p.xmax, 1.0f);
  EXPECT_FLOAT_EQ(p.ymin, 2.0f);
  EXPECT_FLOAT_EQ(p.ymax, 5.0f);

  // The x values are out of order on purpose: the range must come from the smallest and largest
  // value, not from the first and last point.
  CurvePlot given_y = plot_of({2.0f, 5.0f, 3.0f}, {0.0f, 1.0f, 2.0f});
  given_y.range_mode = kRangesGivenY;
  given_y.ymin = -1.0f;
  given_y.ymax = 4.0f;
  given_y.layout = 1;
  plot_curves(given_y);
  EXPECT_FLOAT_EQ(given_y.xmin, 2.0f);
  EXPECT_FLOAT_EQ(given_y.xmax, 5.0f);
  EXPECT_FLOAT_EQ(given_y.ymin, -1.0f);
  EXPECT_FLOAT_EQ(given_y.ymax, 4.0f);
}

TEST_F(CurvePlots, ModesMinus4AndMinus9HandBackTheXAxisTimes097) {
  for (int mode : {kRangesAxisBack, kRangesAxisBack9}) {
    CurvePlot p = plot_of({0.0f, 9.6f}, {0.0f, 1.0f});
    p.range_mode = mode;
    p.xmin = 0.0f;
    p.xmax = 9.6f;
    p.ymax = 1.0f;
    p.layout = 1;
    plot_curves(p);
    EXPECT_FLOAT_EQ(p.xmin, 0.0f);
    // 9.6 is rounded up to an axis end of 10, and 10 * 0.97 = 9.7 is handed back. The caller's
    // `xmax` is therefore overwritten.
    EXPECT_FLOAT_EQ(p.xmax, 9.7f);
  }
}

TEST_F(CurvePlots, CurveColours) {
  struct Case {
    int background, colour;
    const char* drawn;
  };
  const Case cases[] = {
      {7, 7, "color 1"},  // white is drawn in red
      {4, 4, "color 8"},  // the window background is drawn in black
      {7, 5, "color 5"},
  };
  for (const Case& c : cases) {
    calls.clear();
    // Set before the plot because the substitution depends on it: colour 4 is replaced only where
    // the window background is 4 as well.
    grf::view().background_colour = c.background;
    CurvePlot p = plot_of({0.0f, 1.0f}, {0.0f, 1.0f});
    p.colour = c.colour;
    p.xmax = p.ymax = 1.0f;
    p.layout = 1;
    plot_curves(p);
    EXPECT_EQ(curve_colour(), c.drawn) << c.colour;
  }
}

TEST_F(CurvePlots, LayoutCodesPlaceAndClear) {
  struct Case {
    int layout;
    const char* clear;  // the fill of the cleared window, or none
    const char* viewport;
  };
  // Negative codes and 0 clear their area first, the other codes here do not. Beyond x = 1 lengths
  // shrink by 0.606: 1.1 becomes 1.06061 and 1.6 becomes 1.36364, while 0.6 lies left of that and
  // stays. Code 5 names no cell and gets the full viewport.
  const Case cases[] = {
      {-3, "fill -1 -1 1.2 -1 1.2 1 -1 1", "viewport -0.9 0 -0.8 0.1"},
      // Right of the model area the cells, laid out up to x = 2.1, are fitted into the 4:3
      // window, which ends at 1.667: x from 1 to 2.1 becomes 1 to 1.667.
      {-7, "fill -1 -1 1.5 -1 1.5 1 -1 1", "viewport 0.35 1.36364 -0.42 0.85"},
      {0, "fill -1 -1 1.2 -1 1.2 1 -1 1", "viewport -1 1 -1 1"},
      {13, nullptr, "viewport 0.6 1.06061 0.46 0.92"},
      {122, nullptr, "viewport 1.06061 1.36364 -0.46 0"},
      {31, nullptr, "viewport 1.36364 1.66667 -0.46 0"},  // the script diagram's default
      {5, nullptr, "viewport -1 1 -1 1"},
  };
  for (const Case& c : cases) {
    // Set again for each case and before the log is cleared, so the viewport calls found below
    // come from the plot alone.
    grf::g_viewport(-0.5f, 0.5f, -0.5f, 0.5f);  // the caller's
    calls.clear();
    CurvePlot p = plot_of({0.0f, 1.0f}, {0.0f, 1.0f});
    p.xmax = p.ymax = 1.0f;
    p.layout = c.layout;
    plot_curves(p);
    EXPECT_EQ(calls_starting(calls, "fill"), c.clear ? 1 : 0) << c.layout;
    if (c.clear) {
      EXPECT_TRUE(has_call(calls, c.clear)) << c.layout;
    }
    // The layout's viewport holds while the curve is drawn; the caller's comes back.
    const auto last_line = std::find_if(calls.rbegin(), calls.rend(),
                                        [](const std::string& s) { return s.starts_with("draw "); });
    // Going back from the last line finds the viewport in force while the curve was drawn. The
    // search from the very end further down finds the one set on leaving.
    const auto viewport = std::find_if(last_line, calls.rend(), [](const std::string& s) {
      return s.starts_with("viewport ");
    });
    // Must stop the test here, since the next line reads through the iterator.
    ASSERT_NE(viewport, calls.rend());
    EXPECT_EQ(*viewport, c.viewport) << c.layout;
    const auto restored = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& s) {
      return s.starts_with("viewport ");
    });
    EXPECT_EQ(*restored, "viewport -0.5 0.5 -0.5 0.5");
  }
}

TEST_F(CurvePlots, AnOverlayAddsOnlyItsCurve) {
  CurvePlot first = plot_of({0.0f, 1.0f, 2.0f}, {0.0f, 1.0f, 2.0f});
  first.xmax = first.ymax = 2.0f;
  first.layout = 1;
  plot_curves(first);
  calls.clear();
  CurvePlot second = plot_of({0.0f, 1.0f, 2.0f}, {2.0f, 1.0f, 0.0f});
  second.xmax = second.ymax = 2.0f;
  second.colour = 4;
  // The overlay mode leaves out frame, grid and labels: three points give the two lines counted
  // below, and no text.
  second.range_mode = kRangesOverlay;
  second.layout = 1;
  plot_curves(second);
  EXPECT_EQ(calls_starting(calls, "text '"), 0);
  EXPECT_EQ(calls_starting(calls, "draw "), 2);
  EXPECT_EQ(curve_colour(), "color 4");
}

TEST_F(CurvePlots, MarkedCurveStopsAt15000Points) {
  std::vector<float> x(20000), y(20000);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = y[i] = static_cast<float>(i);
  // `draw_curve_marked` scales with the axes in `plot_state()`. No diagram was drawn before, so
  // the test has to set them itself.
  plot_state().x_low = plot_state().y_low = 0.0f;
  plot_state().x_high = plot_state().y_high = 20000.0f;
  draw_curve_marked(x, y, 1, 20000, 0, 3, 0);
  // 15000 points are joined by 14999 lines; the other 5000 points are dropped.
  EXPECT_EQ(calls_starting(calls, "draw "), 14999);
  calls.clear();
  draw_curve_marked(x, y, 1, 10, 4, 3, 1);  // markers only
  EXPECT_EQ(calls_starting(calls, "draw "), 0);
  EXPECT_EQ(calls_starting(calls, "marker "), 11);  // every point, the last twice
  EXPECT_TRUE(has_call(calls, "symbol 4"));
}

TEST_F(CurvePlots, MarkedCurveIsScaledIntoTheFrame) {
  // The corners of the axes must land on the corners of the frame, which runs from -0.8 to 0.9 in
  // x and from -0.75 to 0.8 in y.
  plot_state().x_low = 0.0f;
  plot_state().x_high = 10.0f;
  plot_state().y_low = -1.0f;
  plot_state().y_high = 1.0f;
  const std::vector<float> x = {0.0f, 10.0f}, y = {-1.0f, 1.0f};
  draw_curve_marked(x, y, 1, 2, 0, 2, 0);
  EXPECT_TRUE(has_call(calls, "move -0.8 -0.75"));
  EXPECT_TRUE(has_call(calls, "draw 0.9 0.8"));
}

TEST_F(CurvePlots, PlotCurveNumbersAndStaircase) {
  plot_state().x_low = plot_state().y_low = 0.0f;
  plot_state().x_high = plot_state().y_high = 1.0f;
  const std::vector<float> x = {0.0f, 0.5f, 1.0f}, y = {0.0f, 1.0f, 0.5f};
  // With the staircase switch on, each of the two intervals takes one level and one upright line.
  // The number -3 is printed without its sign.
  draw_plot(x, y, 3, 2, 1, -3);
  EXPECT_EQ(calls_starting(calls, "draw "), 4);  // two steps of two lines
  const std::vector<DrawnText> t = drawn_texts(calls);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].text, "3");
  // The number stands 0.06 left of and below the last point. That point has x = 1 at the frame
  // edge 0.9 and y = 0.5 at -0.75 + 0.775 = 0.025.
  EXPECT_NEAR(t[0].x, 0.9f - 0.06f, 1e-5f);
  EXPECT_NEAR(t[0].y, -0.75f + 0.5f * 1.55f - 0.06f, 1e-5f);
  calls.clear();
  draw_plot(x, y, 3, 2, 0, 2);
  EXPECT_EQ(calls_starting(calls, "draw "), 2);
  EXPECT_EQ(texts_only(calls), (Strings{"2"}));
  calls.clear();
  // The curve number 5 is printed nowhere, unlike 2 and -3 above.
  draw_plot(x, y, 3, 2, 0, 5);
  EXPECT_EQ(calls_starting(calls, "text '"), 0);
}

TEST_F(CurvePlots, LimitLineOnlyInsideTheYAxis) {
  plot_state().y_low = 0.0f;
  plot_state().y_high = 2.0f;
  // 2.5 lies above the axis end 2, so neither line nor label appears. The log is not cleared
  // afterwards, so the text check at the end covers this call too.
  draw_limit_line(2.5f);
  EXPECT_EQ(calls_starting(calls, "draw "), 0);
  draw_limit_line(1.0f);
  // The value 1 is halfway up the axis: -0.75 + 0.5 * 1.55 = 0.025, and the line ends at the right
  // edge of the frame.
  EXPECT_TRUE(has_call(calls, "draw 0.9 0.025"));
  EXPECT_EQ(texts_only(calls), (Strings{"  1.00"}));
}

}  // namespace
}  // namespace quelm::model
