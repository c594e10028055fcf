// Linear axes: label texts and places, thinning of crowded labels, the axis record.
#include "model/diagram/linear_axes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/diagram_test_helpers.h"

namespace quelm::model {
namespace {

using namespace diagram_test;

using LinearAxes = DiagramTest;

TEST_F(LinearAxes, YLabelsOfASymmetricAxisInF72WithABareZero) {
  print_yaxis(-0.4f, 0.4f, 1.0f, 2);
  EXPECT_EQ(texts_only(calls), (Strings{"  -0.40", "  -0.20", " 0", "   0.20", "   0.40"}));
  // Right-aligned left of the frame, a little above their ticks, one tick each.
  const std::vector<DrawnText> t = drawn_texts(calls);
  const float ch = char_height(2);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(t[i].x, kLeft - 0.8f * char_width(2), 1e-5f);
    EXPECT_NEAR(t[i].y, kBottom + i * kHeight / 4 + 0.6f * ch, 1e-5f);
  }
  EXPECT_EQ(calls_starting(calls, "draw "), 5);
  EXPECT_TRUE(diagram_test::has_call(calls, "textattr 0.10234 0.09331 3 3"));
  EXPECT_FLOAT_EQ(plot_state().y_low, -0.4f);
  EXPECT_FLOAT_EQ(plot_state().y_high, 0.4f);
  EXPECT_FLOAT_EQ(plot_state().y_scale, 1.0f);
}

TEST_F(LinearAxes, YLabelLayoutFollowsTheLargerEnd) {
  struct Case {
    float bottom, top;
    Strings labels;
  };
  const std::vector<Case> cases = {
      {0.0f, 1.0f, {" 0", "   0.25", "   0.50", "   0.75", "   1.00"}},
      {0.0f, 200.0f, {" 0", "   50", "  100", "  150", "  200"}},  // F6.0, no final point
      {-2000.0f, 2000.0f, {" -2000", " -1000", " 0", "  1000", "  2000"}},
      {0.0f, 400000.0f, {" 0", "  100000", "  200000", "  300000", "  400000"}},
      {0.0f, 0.004f, {" 0", "  0.0010", "  0.0020", "  0.0030", "  0.0040"}},
      // Largest end at most 1e-4 or from 500000 on: G9.2.
      {0.0f, 2e-5f, {" 0", " 0.50E-05", " 0.10E-04", " 0.15E-04", " 0.20E-04"}},
      {0.0f, 8e5f, {" 0", " 0.20E+06", " 0.40E+06", " 0.60E+06", " 0.80E+06"}},
  };
  for (const Case& c : cases) {
    calls.clear();
    print_yaxis(c.bottom, c.top, 1.0f, 2);
    EXPECT_EQ(texts_only(calls), c.labels) << c.top;
  }
}

TEST_F(LinearAxes, YAxisScaleDividesTheShownValues) {
  print_yaxis(0.0f, 4000.0f, 1000.0f, 2);
  EXPECT_EQ(texts_only(calls), (Strings{" 0", "   1.0", "   2.0", "   3.0", "   4.0"}));
  EXPECT_FLOAT_EQ(plot_state().y_high, 4.0f);
  EXPECT_FLOAT_EQ(plot_state().y_scale, 1000.0f);
}

TEST_F(LinearAxes, CrowdedYLabelsTakeEverySecondInterval) {
  // Size code 1: three character heights exceed a quarter of the frame.
  print_yaxis(0.0f, 1.0f, 1.0f, 1);
  EXPECT_EQ(texts_only(calls), (Strings{" 0", "   0.50", "   1.00"}));
  EXPECT_NEAR(drawn_texts(calls)[2].y, kBottom + kHeight + 0.6f * char_height(1), 1e-5f);
}

TEST_F(LinearAxes, DegenerateYRanges) {
  struct Case {
    float bottom, top;
    Strings labels;
    long ticks;
  };
  const std::vector<Case> cases = {
      {0.0f, 0.0f, {" 0", " 0"}, 0},
      {1.0f, 0.0f, {"  1.0", "  0.0"}, 0},  // inverted: its two ends only
      {3e6f, -1e6f, {" 0.30E+07", "+07", "-0.10E+07", "+07"}, 0},
  };
  for (const Case& c : cases) {
    calls.clear();
    print_yaxis(c.bottom, c.top, 1.0f, 2);
    EXPECT_EQ(texts_only(calls), c.labels) << c.bottom;
    EXPECT_EQ(calls_starting(calls, "draw "), c.ticks);
  }
  calls.clear();
  print_yaxis(0.0f, 1.0f, 0.0f, 2);  // no scale: nothing
  EXPECT_TRUE(calls.empty());
}

TEST_F(LinearAxes, XAxisTo250000IsThinnedToThreeLabels) {
  print_xaxis_ff(0.0f, 250000.0f, 1.0f, 2);
  const std::vector<DrawnText> t = drawn_texts(calls);
  ASSERT_EQ(t.size(), 3u);
  const float cw = char_width(2), ch = char_height(2);
  const DrawnText expected[] = {{kLeft - 0.0035f * cw, 0, "0"},
                                {kLeft + kWidth / 2 - 1.575f * cw, 0, "  125000"},
                                {kRight - 1.575f * cw, 0, "  250000"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t[i].text, expected[i].text);
    EXPECT_NEAR(t[i].x, expected[i].x, 1e-5f);
    EXPECT_NEAR(t[i].y, kBottom - 0.7f * ch, 1e-5f);
  }
  EXPECT_EQ(calls_starting(calls, "draw "), 3);
  EXPECT_FLOAT_EQ(plot_state().x_high, 250000.0f);
}

TEST_F(LinearAxes, ThinnedAxisOfFiveIntervalsLeavesTheRightEndUnlabelled) {
  plot_state().n_xint = 5;
  print_xaxis_ff(0.0f, 250000.0f, 1.0f, 2);
  const std::vector<DrawnText> t = drawn_texts(calls);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[1].text, "  100000");
  EXPECT_EQ(t[2].text, "  200000");
  EXPECT_NEAR(t[2].x + 1.575f * char_width(2), kLeft + 0.8f * kWidth, 1e-5f);
}

TEST_F(LinearAxes, XLabelLayoutFollowsTheLargerEnd) {
  struct Case {
    float left, right;
    Strings labels;
  };
  const std::vector<Case> cases = {
      {0.0f, 2000.0f, {"0", " 1000", " 2000"}},
      {0.0f, 200.0f, {"0", " 100", " 200"}},
      {0.0f, 40.0f, {"0", " 20", " 40"}},
      {-1.0f, 1.0f, {" -1.00", "0", "  1.00"}},
      {0.0f, 0.004f, {"0", "  0.0020", "  0.0040"}},
      {0.0f, 4e6f, {"       0", " 2000000", " 4000000"}},  // above 1e6 zero is a number too
  };
  for (const Case& c : cases) {
    calls.clear();
    print_xaxis_ff(c.left, c.right, 1.0f, 2);
    EXPECT_EQ(texts_only(calls), c.labels) << c.right;
  }
}

TEST_F(LinearAxes, XTickBeyond1e10EndsTheAxis) {
  print_xaxis_ff(0.0f, 4e10f, 1.0f, 2);
  EXPECT_EQ(texts_only(calls), (Strings{"       0"}));
  EXPECT_EQ(calls_starting(calls, "draw "), 1);
}

TEST_F(LinearAxes, GLabelsShowTheirExponentOnceAtTheRightEnd) {
  print_xaxis(0.0f, 200000.0f, 1.0f, 2);
  EXPECT_EQ(texts_only(calls), (Strings{"  0.0", " 0.10", " 0.20", "E+06"}));
  const std::vector<DrawnText> t = drawn_texts(calls);
  EXPECT_NEAR(t[3].x, kRight, 1e-5f);
  EXPECT_NEAR(t[3].y, kBottom - 2.05f * char_height(2), 1e-5f);
  calls.clear();
  print_xaxis(0.0f, 1.0f, 1.0f, 2);
  EXPECT_EQ(texts_only(calls), (Strings{"  0.0", " 0.50", "  1.0"}));
}

TEST_F(LinearAxes, EmptyXRangeOrNoScaleDrawsNothing) {
  print_xaxis_ff(1.0f, 1.0f, 1.0f, 2);
  print_xaxis(2.0f, 1.0f, 1.0f, 2);
  print_xaxis_ff(0.0f, 1.0f, 0.0f, 2);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace quelm::model
