// The small drawing routines: arcs about the origin, filled polygons with arc edges, colour
// stepping, texts and arrows, checked on the calls that reach the screen device.
#include "model/draw/draw_primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model_picture_fixture.h"

namespace quelm::model {
namespace {

struct ArcCase {
  const char* name;
  float x1, y1, x2, y2;
  int cap;
  int points;
};

TEST(ArcEdgePoints, CountsFollowTheSpanTheRadiiAndTheCap) {
  const float c350 = std::cos(350.0f * kDegToRadF), s350 = std::sin(350.0f * kDegToRadF);
  const float c10 = std::cos(10.0f * kDegToRadF), s10 = std::sin(10.0f * kDegToRadF);
  const ArcCase cases[] = {
      {"quarter circle", 1.0f, 0.0f, 0.0f, 1.0f, 10000, 34},
      {"radii too different", 1.0f, 0.0f, 1.1f, 0.01f, 10000, 2},
      {"350 to 10 degrees the short way", c350, s350, c10, s10, 10000, 9},
      {"span of 0.05 rad", 1.0f, 0.0f, std::cos(0.05f), std::sin(0.05f), 10000, 2},
      {"half circle capped", 1.0f, 0.0f, -1.0f, 0.0f, 5, 5},
      {"half circle", 1.0f, 0.0f, -1.0f, 0.0f, 10000, 65},
  };
  for (const ArcCase& c : cases) {
    std::vector<float> x(10000), y(10000);
    x[0] = c.x1, y[0] = c.y1, x[1] = c.x2, y[1] = c.y2;
    const int n = arc_points(c.cap, x, y);
    EXPECT_EQ(n, c.points) << c.name;
    // The end point is the one given, not recomputed; every point lies on the circle.
    EXPECT_EQ(x[static_cast<std::size_t>(n - 1)], c.x2) << c.name;
    EXPECT_EQ(y[static_cast<std::size_t>(n - 1)], c.y2) << c.name;
    if (n > 2) {
      for (int i = 0; i < n; ++i) {
        auto u = static_cast<std::size_t>(i);
        EXPECT_NEAR(std::hypot(x[u], y[u]), 1.0f, 1e-5f) << c.name << " point " << i;
      }
    }
  }
}

TEST(ArcEdgePoints, SpansNearTheShortestBentArcAreCountedByTheirAngle) {
  // Steps far shorter than the shortest bent arc (0.055 rad) are known straight from their
  // chord; those near it and above it are bent by their angle, also across the angle 0 and pi
  // and with radii a little apart.
  struct Span {
    const char* name;
    double r1, a1, r2, a2;  // radius and angle (rad) of both ends
    int points;
  };
  const Span cases[] = {
      {"0.01 rad on the gap circle", 29.5, 0.3, 29.5, 0.31, 2},
      {"0.045 rad", 1.0, 1.0, 1.0, 1.045, 2},
      {"0.054 rad", 1.0, 1.0, 1.0, 1.054, 2},
      {"0.056 rad", 1.0, 1.0, 1.0, 1.056, 4},
      {"0.06 rad backwards", 1.0, 2.0, 1.0, 1.94, 4},
      {"0.11 rad", 30.0, 0.5, 30.0, 0.61, 5},
      {"0.045 rad across angle 0", 1.0, -0.03, 1.0, 0.015, 2},
      {"0.06 rad across angle 0", 1.0, -0.03, 1.0, 0.03, 4},
      {"0.04 rad across pi", 1.0, kPiDouble - 0.02, 1.0, -kPiDouble + 0.02, 2},
      {"0.06 rad across pi", 1.0, kPiDouble - 0.03, 1.0, -kPiDouble + 0.03, 4},
      {"0.06 rad, radii 1 % apart", 1.0, 0.2, 1.01, 0.26, 4},
      {"0.04 rad, radii 1 % apart", 1.0, 0.2, 1.01, 0.24, 2},
  };
  for (const Span& c : cases) {
    std::vector<float> x(100), y(100);
    x[0] = static_cast<float>(c.r1 * std::cos(c.a1)), y[0] = static_cast<float>(c.r1 * std::sin(c.a1));
    x[1] = static_cast<float>(c.r2 * std::cos(c.a2)), y[1] = static_cast<float>(c.r2 * std::sin(c.a2));
    const float x1 = x[1], y1 = y[1];
    EXPECT_EQ(arc_points(10000, x, y), c.points) << c.name;
    if (c.points == 2) {
      EXPECT_TRUE(x[1] == x1 && y[1] == y1) << c.name;
    }
  }
}

TEST(ChordNearCentre, OnlyChordsWhoseFootLiesNearTheirMiddleAndNearTheOriginAre) {
  // Near: the foot of the perpendicular from the origin within about half a chord of the
  // middle, and the origin within about half a chord of the line.
  struct Chord {
    const char* name;
    float x1, y1, x2, y2;
    bool near;
  };
  const Chord cases[] = {
      {"a diameter", -1.0f, 0.0f, 1.0f, 0.0f, true},
      {"beside the origin, ends at about half the chord", 1.0f, 0.2f, -1.0f, 0.2f, true},
      {"ends at about the chord", 2.0f, 1.0f, -2.0f, 1.0f, true},
      {"foot a quarter chord off the middle", 1.5f, 0.5f, -0.5f, 0.5f, true},
      {"radial from half the chord out", 0.5f, 0.0f, 2.0f, 0.0f, false},
      {"radial far out", 3.0f, 0.0f, 3.5f, 0.0f, false},
      {"across a radius just under twice the chord", 1.9f, -0.5f, 1.9f, 0.5f, false},
      {"across a radius just over twice the chord", 2.1f, -0.5f, 2.1f, 0.5f, false},
      {"a mesh edge on the gap circle", 29.5f, 0.0f, 29.49f, 0.3f, false},
      {"far shorter than its radius", 30.0f, 0.0f, 30.0f, 1e-3f, false},
      {"a point", 1.0f, 1.0f, 1.0f, 1.0f, false},
  };
  for (const Chord& c : cases) {
    EXPECT_EQ(chord_near_centre(c.x1, c.y1, c.x2, c.y2), c.near) << c.name;
    EXPECT_EQ(chord_near_centre(c.x2, c.y2, c.x1, c.y1), c.near) << c.name << ", reversed";
  }
}

TEST(ArcEdgePoints, ShortWayAcrossZeroStaysRightOfTheOrigin) {
  std::vector<float> x(20), y(20);
  x[0] = std::cos(350.0f * kDegToRadF), y[0] = std::sin(350.0f * kDegToRadF);
  x[1] = std::cos(10.0f * kDegToRadF), y[1] = std::sin(10.0f * kDegToRadF);
  const int n = arc_points(20, x, y);
  ASSERT_EQ(n, 9);
  for (int i = 0; i < n; ++i) EXPECT_GT(x[static_cast<std::size_t>(i)], 0.98f) << i;
  // Increasing angle from -10 to +10 degrees.
  for (int i = 1; i < n; ++i) EXPECT_GT(y[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i - 1)]);
}

struct ColourCase {
  int colour, other, background, expected;
};

TEST(NextColour, StepsAwayFromTheOtherColourAndTheBackground) {
  const ColourCase cases[] = {
      {5, 5, 8, 6}, {7, 3, 7, 8}, {6, 6, 7, 1}, {15, 15, 8, 0}, {20, 3, 7, 20}, {4, 5, 8, 4},
  };
  for (const ColourCase& c : cases) {
    grf::view().background_colour = c.background;
    int colour = c.colour;
    next_colour(colour, c.other);
    EXPECT_EQ(colour, c.expected) << c.colour << " other " << c.other << " background "
                                  << c.background;
  }
}

class DrawPrimitives : public test::ModelPictureTest {
 protected:
  // The corner count of the only filled polygon drawn.
  int fill_corners() const {
    std::vector<std::string> fills = with_prefix("fill");
    EXPECT_EQ(fills.size(), 1u);
    if (fills.empty()) return 0;
    return static_cast<int>(std::count(fills[0].begin(), fills[0].end(), ' ')) / 2;
  }
};

TEST_F(DrawPrimitives, AnnulusSectorBendsItsArcsAndDoublesTheRadialCorners) {
  const float d30 = 30.0f * kDegToRadF;
  const float r[] = {1.0f, 2.0f, 2.0f, 1.0f};
  const float phi[] = {0.0f, 0.0f, d30, d30};
  fill_polygon_arcs(kCoordPolar, r, phi, 4);
  // Radial edges give both ends (2 + 2); each 30-degree arc its start and 11 inner points.
  EXPECT_EQ(fill_corners(), 2 + 12 + 2 + 12);
}

TEST_F(DrawPrimitives, QuarterSectorKeepsItsEdgesStraight) {
  const float d90 = 90.0f * kDegToRadF;
  const float r[] = {1.0f, 2.0f, 2.0f, 1.0f};
  const float phi[] = {0.0f, 0.0f, d90, d90};
  fill_polygon_arcs(kCoordPolar, r, phi, 4);
  EXPECT_EQ(fill_corners(), 8);
}

TEST_F(DrawPrimitives, CartesianFillIsThePolygonAsGiven) {
  const float x[] = {0.0f, 1.0f, 1.0f};
  const float y[] = {0.0f, 0.0f, 1.0f};
  fill_polygon_arcs(0, x, y, 3);
  EXPECT_EQ(with_prefix("fill"), std::vector<std::string>{"fill 0 0 1 0 1 1"});
}

TEST_F(DrawPrimitives, BlankTextDrawsNothingButFlushes) {
  draw_text(1.0f, 1.0f, "    ", 1.0f, 3, 1, 2);
  EXPECT_TRUE(with_prefix("text '").empty());
  draw_text(1.0f, 1.0f, "Flux  ", 1.0f, 3, 1, 2);
  EXPECT_EQ(with_prefix("text '"), std::vector<std::string>{"text 'Flux'"});
}

TEST_F(DrawPrimitives, TextSizeIsASixtiethOfTheWindowAndWhiteOnWhiteIsBlack) {
  grf::view().background_colour = 7;
  draw_text(1.0f, 1.0f, "A", 2.0f, 7, 2, 2);
  EXPECT_EQ(with_prefix("textattr"), std::vector<std::string>{"textattr 0.2 0.2 2 2"});
  EXPECT_EQ(with_prefix("color"), std::vector<std::string>{"color 8"});
}

TEST_F(DrawPrimitives, NothingIsDrawnWhileGraphicsAreOff) {
  grf::view().graphics_on = 0;
  draw_symbol(1.0f, 1.0f, 3, 1);
  draw_text(1.0f, 1.0f, "A", 1.0f, 3, 1, 2);
  draw_to_arc(kCoordPolar, 1.0f, 1.0f);
  EXPECT_TRUE(calls.empty());
}

TEST_F(DrawPrimitives, ArrowLabelOnlyForIndicesOneToNinetyNine) {
  struct Case {
    int index;
    std::vector<std::string> texts;
  };
  const Case cases[] = {{0, {}}, {100, {}}, {7, {"text '7'"}}, {42, {"text '42'"}}};
  for (const Case& c : cases) {
    calls.clear();
    draw_arrow_line_index(0.0f, 0.0f, 1.0f, 0.0f, 0.4f, 2, c.index);
    EXPECT_EQ(with_prefix("text "), c.texts) << c.index;
    // Shaft to the tip, one barb, back to the tip, the other barb.
    std::vector<std::string> moves = with_prefix("move"), draws = with_prefix("draw");
    ASSERT_GE(moves.size(), 2u) << c.index;  // a text moves the pen too
    EXPECT_EQ(draws[0], "draw 1 0");
    EXPECT_EQ(draws[1], "draw 0.9 0.06");
    EXPECT_EQ(moves[1], "move 1 0");
    EXPECT_EQ(draws[2], "draw 0.9 -0.06");
  }
}

TEST_F(DrawPrimitives, FirstVectorArrowSetsTheScaleToAThirtiethOfTheWindow) {
  float ref = 0.0f;
  int colour = 2;
  draw_vector_arrow(1.0f, 1.0f, 2.0f, 0.0f, ref, colour, 5);
  EXPECT_FLOAT_EQ(ref, 2.0f);
  // Window 6 wide: the arrow is 0.2 long, its head a quarter of a thirtieth.
  const std::vector<std::string> draws = with_prefix("draw");
  ASSERT_EQ(draws.size(), 5u);
  EXPECT_EQ(draws[2], "draw 1.2 1");
  draw_vector_arrow(1.0f, 1.0f, 1.0f, 0.0f, ref, colour, 5);
  // Half the value: half the length.
  EXPECT_EQ(with_prefix("draw")[7], "draw 1.1 1");
  calls.clear();
  draw_vector_arrow(1.0f, 1.0f, 1e-6f, 0.0f, ref, colour, 5);
  EXPECT_TRUE(with_prefix("draw").empty());
}

TEST_F(DrawPrimitives, ArcDrawFollowsTheCircleOnlyInThePolarMode) {
  grf::g_window(-2.0f, 2.0f, -2.0f, 2.0f);
  grf::g_move(1.0f, 0.0f);
  calls.clear();
  draw_to_arc(kCoordPolar, 0.0f, 1.0f);
  EXPECT_EQ(with_prefix("draw").size(), 33u);
  calls.clear();
  grf::g_move(1.0f, 0.0f);
  draw_to_arc(0, 0.0f, 1.0f);
  EXPECT_EQ(with_prefix("draw").size(), 1u);
}

}  // namespace
}  // namespace quelm::model
