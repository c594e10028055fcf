// The two-curve diagram: ranges from both curves or the first, zero snapping, a new page and an
// overlay into the axes of an earlier call, seen through the logging screen device.
#include "model/diagram/curve_pair_plot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/diagram_test_helpers.h"

namespace quelm::model {
namespace curve_pair_plot_test {

using namespace diagram_test;

class CurvePairPlot : public DiagramTest {
 protected:
  // The data are kept in the fixture, so they outlive this call even where the pair only refers to
  // them. The next call overwrites them, so plot one pair before building another.
  CurvePair pair_of(std::vector<float> y_one, std::vector<float> y_two) {
    y1 = std::move(y_one);
    y2 = std::move(y_two);
    xs.clear();
    // The x values are 0, 1, 2 and so on, one for each value of `y1`. `last` also comes from `y1`
    // alone, so give `y2` the same length.
    for (std::size_t i = 0; i < y1.size(); ++i) xs.push_back(static_cast<float>(i));
    CurvePair p;
    p.y1 = y1;
    p.y2 = y2;
    p.x = xs;
    p.last = static_cast<int>(y1.size());
    p.colour1 = 3;
    p.colour2 = 4;
    p.x_title = "t [ms]";
    p.title = "I [A]";
    p.legend = "pair";
    p.docu = "docu";
    p.xmin = 0;
    // `y1` must not be empty, because the subtraction is unsigned. Three points give an axis from
    // 0 to 2.
    p.xmax = static_cast<float>(y1.size() - 1);
    p.panel = 1;
    return p;
  }
  std::vector<float> y1, y2, xs;
};

TEST_F(CurvePairPlot, RangesByModeAreSnappedToZeroAndComeBack) {
  struct Case {
    int mode;
    std::vector<float> y1, y2;
    float ymin, ymax;      // the ranges handed back
    float axis_low, axis_high;
  };
  // In the first case the joint minimum -0.005 is tiny beside the maximum 2 and becomes 0; in the
  // second the maximum 0.02 does so beside -3. In the third 0.5 is too large to be snapped and is
  // handed back as it is.
  const Case cases[] = {
      {kPairYFromBoth, {0.5f, 2.0f, 1.0f}, {-0.005f, 0.3f, 0.1f}, 0.0f, 2.0f, 0.0f, 2.0f},
      {kPairYFromBoth, {-3.0f, -1.0f, -2.0f}, {0.02f, -0.5f, 0.0f}, -3.0f, 0.0f, -3.0f, 0.0f},
      // The second curve does not count in mode -3.
      {kPairXAndYFromFirst, {0.5f, 2.0f, 1.0f}, {-9.0f, 0.3f, 0.1f}, 0.5f, 2.0f, 0.5f, 2.0f},
  };
  for (const Case& c : cases) {
    calls.clear();
    CurvePair p = pair_of(c.y1, c.y2);
    p.range_mode = c.mode;
    plot_curve_pair(p);
    EXPECT_FLOAT_EQ(p.ymin, c.ymin) << c.mode;
    EXPECT_FLOAT_EQ(p.ymax, c.ymax) << c.mode;
    EXPECT_LE(plot_state().y_low, c.axis_low) << c.mode;
    // The axis may be rounded outwards, but by no more than half the range: for 0.5 to 2 the lower
    // end must lie between -0.25 and 0.5.
    EXPECT_GE(plot_state().y_low, c.axis_low - 0.5f * (c.axis_high - c.axis_low)) << c.mode;
    EXPECT_GE(plot_state().y_high, c.axis_high) << c.mode;
    // An end that was snapped must be exactly zero on the axis too, with no outward rounding.
    if (c.ymin == 0.0f) {
      EXPECT_EQ(plot_state().y_low, 0.0f) << c.mode;
    }
    if (c.ymax == 0.0f) {
      EXPECT_EQ(plot_state().y_high, 0.0f) << c.mode;
    }
    // Both curves drawn, each in its colour, after the frame.
    EXPECT_TRUE(has_call(calls, "color 3"));
    EXPECT_TRUE(has_call(calls, "color 4"));
  }
}

TEST_F(CurvePairPlot, NothingForTooFewPointsOrTwoZeroCurves) {
  CurvePair one = pair_of({1.0f, 2.0f}, {1.0f, 2.0f});
  one.last = 1;
  // A marker value: it must still be there afterwards, which shows that the early return leaves
  // the ranges alone.
  one.ymin = -7;
  plot_curve_pair(one);
  EXPECT_EQ(one.ymin, -7.0f);
  CurvePair zeros = pair_of({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
  zeros.range_mode = kPairYFromBoth;
  calls.clear();
  plot_curve_pair(zeros);
  EXPECT_EQ(calls_starting(calls, "draw "), 0);
  EXPECT_TRUE(texts_only(calls).empty());
}

TEST_F(CurvePairPlot, ANewPageIsClearedAndDocumentedAndAnOverlayDrawsOnlyTheCurves) {
  CurvePair page = pair_of({0.5f, 2.0f, 1.0f}, {0.2f, 0.3f, 0.1f});
  page.range_mode = kPairYFromBoth;
  // The sign makes the difference: -4 clears the area and writes titles and docu, while 4 below
  // adds to what is there.
  page.panel = -4;
  plot_curve_pair(page);
  const Strings texts = texts_only(calls);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "t [ms]"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "pair"), texts.end());
  EXPECT_TRUE(has_call(calls, "fill -1 -1 1.2 -1 1.2 1 -1 1"));
  // Searches for a part of the text, as the docu may be printed together with other words.
  const auto docu = std::find_if(texts.begin(), texts.end(),
                                 [](const std::string& t) { return t.find("docu") != std::string::npos; });
  EXPECT_NE(docu, texts.end());

  calls.clear();
  CurvePair over = pair_of({0.7f, 1.5f, 1.2f}, {0.4f, 0.6f, 0.5f});
  // An overlay finds no ranges of its own, so the caller gives them, and it is drawn into the axes
  // that the page above left behind.
  over.range_mode = 1;
  over.ymin = 0;
  over.ymax = 2;
  over.panel = 4;
  plot_curve_pair(over);
  EXPECT_TRUE(texts_only(calls).empty());
  EXPECT_EQ(calls_starting(calls, "draw "), 4);  // two segments of each curve
}

}  // namespace curve_pair_plot_test
}  // namespace quelm::model
