// Clipping against the window (0, 10, 0, 10).
#include "grf/grf_clip.h"

#include <gtest/gtest.h>

#include <vector>

#include "grf/grf_primitives.h"

namespace quelm::grf {
namespace {

// Pins the clip codes, the coordinates and the order in which points come back. The clip calls
// take no window argument: SetUp sets it through g_window before each test, and the expected
// numbers hold only for that window. Line and polygon cases run from tables; the capacity test
// cuts the last polygon case again with less room.
class Clip : public ::testing::Test {
 protected:
  void SetUp() override { g_window(0.0f, 10.0f, 0.0f, 10.0f); }
};

TEST_F(Clip, LineCodesAndClippedEnds) {
  struct Case {
    Point p1, p2;
    int code;
    Point c1, c2;
  };
  const std::vector<Case> cases = {
      {{5, 5}, {15, 5}, kClipEnd, {5, 5}, {10, 5}},
      {{-5, 5}, {15, 5}, kClipBoth, {0, 5}, {10, 5}},
      {{-5, 5}, {5, 5}, kClipStart, {0, 5}, {5, 5}},
      {{2, 2}, {3, 3}, kClipInside, {2, 2}, {3, 3}},
      {{12, 2}, {15, 8}, kClipOutside, {12, 2}, {15, 8}},
      // Passes outside the top-left corner: both ends land on the prolonged top edge.
      {{-5, 8}, {3, 16}, kClipBoth, {-3, 10}, {-3, 10}},
  };
  for (const Case& c : cases) {
    // The outside case expects its ends back unchanged; starting from zeros shows that the call
    // wrote them.
    Point c1{}, c2{};
    EXPECT_EQ(clip_line(c.p1, c.p2, c1, c2), c.code) << c.p1[0] << "," << c.p1[1];
    EXPECT_FLOAT_EQ(c1[0], c.c1[0]);
    EXPECT_FLOAT_EQ(c1[1], c.c1[1]);
    EXPECT_FLOAT_EQ(c2[0], c.c2[0]);
    EXPECT_FLOAT_EQ(c2[1], c.c2[1]);
  }
}

TEST_F(Clip, PointInPolygonInsideBoundaryOutside) {
  const std::vector<float> x{0, 10, 10, 0}, y{0, 0, 10, 10};
  EXPECT_EQ(point_in_polygon(4, x, y, 5, 5), 0);
  EXPECT_EQ(point_in_polygon(4, x, y, 15, 5), 2);
  EXPECT_EQ(point_in_polygon(4, x, y, 0, 5), 1);
  // The count decides, not the length of the vectors: with 0 points the answer is outside.
  EXPECT_EQ(point_in_polygon(0, x, y, 5, 5), 2);
}

TEST_F(Clip, PolygonResults) {
  struct Case {
    const char* what;
    std::vector<Point> in;
    std::vector<Point> out;
    int nothing_visible;
  };
  // Results start with the edge from the last point back to the first: (5, 15)-(5, 5) yields (5,
  // 10) ahead of (5, 5). In the triangle that edge meets x = 10 at y = -1 + 6 * 20 / 25 = 3.8, and
  // the long edge x + y = 29 meets y = 10 at x = 19, listed twice.
  const std::vector<Case> cases = {
      {"square over a corner", {{5, 5}, {15, 5}, {15, 15}, {5, 15}}, {{5, 10}, {5, 5}, {10, 5}, {10, 10}}, 0},
      {"outline around three corners",
       {{5, 5}, {20, 5}, {20, 20}, {-10, 20}, {-10, -10}, {5, -10}},
       {{5, 0}, {5, 5}, {10, 5}, {10, 10}, {0, 10}, {0, 0}},
       0},
      {"square enclosing the window", {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0},
      {"square beside the window", {{12, 2}, {15, 2}, {15, 8}, {12, 8}}, {}, 1},
      {"triangle past the top-right corner",
       {{5, 5}, {-1, 30}, {30, -1}},
       {{10, 3.8f}, {5, 5}, {3.8f, 10}, {19, 10}, {19, 10}},
       0},
  };
  for (const Case& c : cases) {
    std::vector<float> x(20), y(20);
    for (std::size_t i = 0; i < c.in.size(); ++i) {
      x[i] = c.in[i][0];
      y[i] = c.in[i][1];
    }
    // -1 is neither expected value, so the call has to set the flag itself.
    int n = static_cast<int>(c.in.size()), nothing = -1;
    clip_polygon(20, x, y, n, nothing);
    EXPECT_EQ(nothing, c.nothing_visible) << c.what;
    ASSERT_EQ(n, static_cast<int>(c.out.size())) << c.what;
    for (std::size_t i = 0; i < c.out.size(); ++i) {
      EXPECT_FLOAT_EQ(x[i], c.out[i][0]) << c.what << " point " << i;
      EXPECT_FLOAT_EQ(y[i], c.out[i][1]) << c.what << " point " << i;
    }
  }
}

TEST_F(Clip, PolygonNeverWritesBeyondItsCapacity) {
  // The triangle grows from 3 to 5 points; with room for 4 it keeps the first 4 and leaves the
  // rest of the arrays alone.
  std::vector<float> x{5, -1, 30, 99, 99, 99}, y{5, 30, -1, 99, 99, 99};
  int n = 3, nothing = 1;
  clip_polygon(4, x, y, n, nothing);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(nothing, 0);
  EXPECT_FLOAT_EQ(x[3], 19.0f);
  // The fifth point, the second (19, 10), would land here; 99 shows it was dropped.
  EXPECT_EQ(x[4], 99.0f);
  EXPECT_EQ(y[4], 99.0f);
}

}  // namespace
}  // namespace quelm::grf
