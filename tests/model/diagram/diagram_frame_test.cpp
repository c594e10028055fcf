// The frame of a diagram: axis limits from data ranges, diagram colours, the frame with its
// grid.
#include "model/diagram/diagram_frame.h"

#include <gtest/gtest.h>

#include "model/diagram_test_helpers.h"

namespace quelm::model {
namespace {

using namespace diagram_test;

TEST(AxisRange, DataRangesRoundOutwardToAxisLimits) {
  struct Case {
    float max, min, top, bottom;
  };
  const Case cases[] = {
      {0.93f, 0.12f, 1.0f, 0.0f},      // positive data start at 0
      {3.7f, -0.5f, 4.0f, -4.0f},      // both signs: symmetric, led by the top
      {0.0f, 0.0f, 0.0f, 0.0f},
      {1.0f, -1.0f, 1.0f, -1.0f},
      {0.5f, -3.7f, 4.0f, -4.0f},      // led by the bottom
      {5.0f, -4.9f, 5.0f, -5.0f},      // the mirrored bottom halved to the top's size
      {0.2f, -0.05f, 0.2f, -0.2f},
      {0.05f, 0.0f, 0.05f, 0.0f},      // a step of 0.5 in the top list only
      {250000.0f, 0.0f, 400000.0f, 0.0f},
      {-3.0f, -7.0f, 0.0f, -8.0f},     // negative data end at 0
      {9.6f, 0.0f, 10.0f, 0.0f},
      {9.6f, -0.2f, 10.0f, -10.0f},
  };
  for (const Case& c : cases) {
    float top = -99, bottom = -99;
    def_axis_range(c.max, c.min, top, bottom);
    EXPECT_FLOAT_EQ(top, c.top) << c.max << " " << c.min;
    EXPECT_FLOAT_EQ(bottom, c.bottom) << c.max << " " << c.min;
  }
}

TEST(DiagramColours, AWhiteBackgroundTurnsEveryCurveColourBlack) {
  struct Case {
    int background, colour, curve, frame;
  };
  const Case cases[] = {{7, 3, 8, 8}, {7, 7, 8, 8}, {8, 3, 3, 3}, {15, 2, 2, 2}};
  for (const Case& c : cases) {
    int colour = c.colour;
    set_plot_colours(c.background, colour);
    EXPECT_EQ(colour, c.curve);
    EXPECT_EQ(plot_state().plot_colour, c.frame);
    EXPECT_EQ(plot_state().plot_bg, c.background);
  }
}

TEST(DiagramText, SizeCodesGiveOneFactorForWidthAndHeight) {
  struct Case {
    int code;
    float factor;
  };
  const Case cases[] = {{-2, 0.168f}, {-1, 0.14f}, {0, 0.084f}, {1, 0.112f},
                        {2, 0.0602f}, {3, 0.0378f}, {4, 0.028f}, {9, 0.084f}};
  for (const Case& c : cases) {
    float w = 0, h = 0;
    plot_text_size(c.code, w, h);
    EXPECT_FLOAT_EQ(w, c.factor) << c.code;
    EXPECT_FLOAT_EQ(h, c.factor) << c.code;
  }
  EXPECT_FLOAT_EQ(enlarge_text_size(0.15f), 0.21f);
}

using PlotFrame = DiagramTest;

TEST_F(PlotFrame, OutlineAndGridAtTheIntervals) {
  float left = -0.5f, right = 0.5f, bottom = -0.5f, top = 0.5f;
  draw_plot_frame(left, right, bottom, top, 0, 0, 4, 2, 1, 0);
  // Four sides, three vertical and one horizontal grid line.
  EXPECT_EQ(calls_starting(calls, "draw "), 4 + 3 + 1);
  EXPECT_TRUE(has_call(calls, "draw -0.5 -0.5"));  // the outline closes at its first corner
  EXPECT_TRUE(has_call(calls, "draw -0.25 0.5"));
  EXPECT_TRUE(has_call(calls, "draw 0.5 0"));
  EXPECT_EQ(calls.back(), "lwidth 17600");
  EXPECT_EQ(plot_state().n_xint, 4);
  EXPECT_EQ(plot_state().n_yint, 2);
  EXPECT_EQ(calls_starting(calls, "fill"), 0);
}

TEST_F(PlotFrame, GridFlagsAndSwitchLeaveOutTheirLines) {
  struct Case {
    int grid_off_x, grid_off_y, grid;
    long lines;
  };
  const Case cases[] = {{1, 0, 1, 4 + 3}, {0, 1, 1, 4 + 3}, {1, 1, 1, 4}, {0, 0, 0, 4}};
  for (const Case& c : cases) {
    calls.clear();
    float left = -0.5f, right = 0.5f, bottom = -0.5f, top = 0.5f;
    draw_plot_frame(left, right, bottom, top, c.grid_off_x, c.grid_off_y, 4, 4, c.grid, 0);
    EXPECT_EQ(calls_starting(calls, "draw "), c.lines)
        << c.grid_off_x << c.grid_off_y << c.grid;
  }
}

TEST_F(PlotFrame, SwappedCornersAreOrderedAndFramed) {
  float left = 0.5f, right = -0.5f, bottom = 0.6f, top = -0.4f;
  draw_plot_frame(left, right, bottom, top, 0, 0, 1, 1, 1, 0);
  EXPECT_FLOAT_EQ(left, -0.5f);
  EXPECT_FLOAT_EQ(right, 0.5f);
  EXPECT_FLOAT_EQ(bottom, -0.4f);
  EXPECT_FLOAT_EQ(top, 0.6f);
  const FrameBox b = plot_frame_box();
  EXPECT_FLOAT_EQ(b.left, -0.5f);
  EXPECT_FLOAT_EQ(b.right, 0.5f);
  EXPECT_FLOAT_EQ(b.bottom, -0.4f);
  EXPECT_FLOAT_EQ(b.top, 0.6f);
  EXPECT_TRUE(has_call(calls, "draw 0.5 -0.4"));
}

TEST_F(PlotFrame, FillPaintsTheWindowInTheDiagramBackground) {
  plot_state().plot_bg = 16;
  float left = -0.5f, right = 0.5f, bottom = -0.5f, top = 0.5f;
  draw_plot_frame(left, right, bottom, top, 0, 0, 1, 1, 0, 1);
  EXPECT_TRUE(has_call(calls, "polygattr 1 1 16"));
  EXPECT_TRUE(has_call(calls, "fill -1 -1 1 -1 1 1 -1 1"));
}

}  // namespace
}  // namespace quelm::model
