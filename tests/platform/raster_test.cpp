/*
 * Draws lines, polygons, circles and copied pictures on small in-memory canvases and checks the
 * result pixel by pixel. A test makes its own Canvas filled with kPaper, draws on it, and then
 * reads it back through pixel() or the counting helpers, so no test depends on another. Exact
 * counts catch stray pixels as well as missing ones, while single probes pin down edges and
 * corners. The last two tests also check take_changed(), which reports the touched rectangle and
 * clears it, so the order of drawing and asking matters there.
 */
#include "platform/raster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelm::platform {
namespace raster_test {
namespace {

constexpr Rgba kPaper{0, 0, 150};
constexpr Rgba kInk{255, 255, 0};
constexpr Rgba kFill{0, 255, 0};

int count(const Canvas& c, Rgba colour) {
  int n = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) n += c.pixel(x, y) == colour;
  return n;
}

// Gives the thickness of a horizontal line where it crosses column x; row_count does the same for
// a vertical line.
int column_count(const Canvas& c, int x, Rgba colour) {
  int n = 0;
  for (int y = 0; y < c.height(); ++y) n += c.pixel(x, y) == colour;
  return n;
}

int row_count(const Canvas& c, int y, Rgba colour) {
  int n = 0;
  for (int x = 0; x < c.width(); ++x) n += c.pixel(x, y) == colour;
  return n;
}

TEST(Raster, APenCoversItsWidthAcrossHorizontalAndVerticalLines) {
  // Width 0 still draws one pixel, the same as width 1. Thickness is measured at 30, halfway
  // between the ends at 10 and 50, so the shape of the line's ends has no influence even at width
  // 7.
  struct Case {
    int width;
    int across;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pen width " + std::to_string(c.width));
    Canvas h(60, 60, kPaper), v(60, 60, kPaper);
    draw_line(h, {10, 30}, {50, 30}, {kInk, c.width});
    draw_line(v, {30, 10}, {30, 50}, {kInk, c.width});
    EXPECT_EQ(column_count(h, 30, kInk), c.across);
    EXPECT_EQ(row_count(v, 30, kInk), c.across);
  }
}

TEST(Raster, AThinLineHoldsBothEndsAndNothingElse) {
  Canvas c(20, 20, kPaper);
  draw_line(c, {2, 3}, {8, 9}, {kInk, 0});
  // From (2,3) to (8,9) is six diagonal steps, so seven pixels with both ends. A line whose ends
  // coincide still leaves one pixel.
  EXPECT_EQ(count(c, kInk), 7);
  for (int k = 0; k <= 6; ++k) EXPECT_EQ(c.pixel(2 + k, 3 + k), kInk) << k;
  Canvas dot(5, 5, kPaper);
  draw_line(dot, {2, 2}, {2, 2}, {kInk, 0});
  EXPECT_EQ(count(dot, kInk), 1);
}

TEST(Raster, WhatFallsOutsideTheCanvasIsCutOff) {
  Canvas c(20, 20, kPaper);
  draw_line(c, {-100, 5}, {100, 5}, {kInk, 3});
  // Three rows of the pen across all 20 columns give 60.
  EXPECT_EQ(count(c, kInk), 60);
  const std::vector<PixelPoint> far = {{-500, -500}, {-400, -500}, {-400, -400}};
  fill_polygon(c, far, kFill);
  // This square encloses the whole canvas, so the fill also replaces the ink drawn above: 20 by 20
  // is 400.
  const std::vector<PixelPoint> over = {{-50, -50}, {70, -50}, {70, 70}, {-50, 70}};
  fill_polygon(c, over, kFill);
  EXPECT_EQ(count(c, kFill), 400);
}

TEST(Raster, APolygonFillsThePixelsWhoseCentresAreInside) {
  Canvas c(40, 40, kPaper);
  // The left and top edges belong to the box, the right and bottom edges do not: 10 columns by 5
  // rows is 50, and column 20 and row 15 stay paper.
  const std::vector<PixelPoint> box = {{10, 10}, {20, 10}, {20, 15}, {10, 15}};
  fill_polygon(c, box, kFill);
  EXPECT_EQ(count(c, kFill), 50) << "columns 10 to 19, rows 10 to 14";
  EXPECT_EQ(c.pixel(10, 10), kFill);
  EXPECT_EQ(c.pixel(19, 14), kFill);
  EXPECT_EQ(c.pixel(20, 14), kPaper);
  EXPECT_EQ(c.pixel(19, 15), kPaper);
}

// The fill goes by even and odd crossings. On row 40 the squares have sides at x = 10, 30, 50 and
// 70: (40,40) has two to its left and stays empty, while (20,20) on row 20 has one and is filled.
// The link between (10,10) and (30,30) is traced there and back, so it cancels out.
TEST(Raster, ASelfOverlappingPolygonLeavesWhatItCoversTwiceEmpty) {
  // Two squares traced as one outline: their common part is crossed twice on every row.
  const std::vector<PixelPoint> squares = {{10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10},
                                           {30, 30}, {70, 30}, {70, 70}, {30, 70}, {30, 30}};
  // A five-pointed star drawn in one stroke: its middle pentagon is inside twice.
  const std::vector<PixelPoint> star = {{40, 5}, {60, 70}, {5, 30}, {75, 30}, {20, 70}};
  struct Case {
    const char* name;
    const std::vector<PixelPoint>& points;
    std::vector<PixelPoint> filled, empty;
  } cases[] = {
      {"squares",
       squares,
       {{20, 20}, {60, 60}, {45, 15}, {35, 65}},
       {{40, 40}, {5, 5}, {76, 76}, {60, 20}}},
      {"star",
       star,
       {{40, 12}, {12, 32}, {68, 32}, {58, 65}, {22, 65}},
       {{40, 42}, {40, 35}, {3, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(80, 80, kPaper);
    fill_polygon(canvas, c.points, kFill);
    for (PixelPoint p : c.filled) EXPECT_EQ(canvas.pixel(p.x, p.y), kFill) << p.x << "," << p.y;
    for (PixelPoint p : c.empty) EXPECT_EQ(canvas.pixel(p.x, p.y), kPaper) << p.x << "," << p.y;
  }
}

TEST(Raster, TheOutlineClosesThePolygon) {
  Canvas c(30, 30, kPaper);
  // The first corner is not repeated at the end, so the edge from (5,25) back to (5,5) has to come
  // from draw_outline itself.
  const std::vector<PixelPoint> triangle = {{5, 5}, {25, 5}, {5, 25}};
  draw_outline(c, triangle, {kInk, 0});
  EXPECT_EQ(c.pixel(5, 15), kInk) << "the closing edge";
  EXPECT_EQ(c.pixel(15, 15), kInk) << "the diagonal";
  EXPECT_EQ(c.pixel(10, 10), kPaper);
}

TEST(Raster, ACircleIsRoundAndItsInsideFilledOnlyWhenAsked) {
  Canvas c(40, 40, kPaper);
  const Rgba white{255, 255, 255};
  // A null fill colour leaves the inside as it was; a pointer to a colour fills it.
  draw_circle(c, {10, 10}, 5, {kInk, 0}, nullptr);
  draw_circle(c, {30, 30}, 5, {kInk, 0}, &white);
  for (PixelPoint d : {PixelPoint{5, 0}, {-5, 0}, {0, 5}, {0, -5}}) {
    EXPECT_EQ(c.pixel(10 + d.x, 10 + d.y), kInk);
    EXPECT_EQ(c.pixel(30 + d.x, 30 + d.y), kInk);
  }
  EXPECT_EQ(c.pixel(10, 10), kPaper);
  EXPECT_EQ(c.pixel(30, 30), white);
  // The offset (4,4) is about 5.7 from the centre, beyond the radius of 5.
  EXPECT_EQ(c.pixel(14, 14), kPaper) << "outside the circle, inside its box";
  // Every row of the circle is closed: ink, then white, then ink.
  for (int y = 26; y <= 34; ++y) {
    // One column more than the circle on either side is read, as text. A gap between ink and white
    // would show as a dot between them, and "#o" or "o#" would be missing.
    std::string row;
    for (int x = 24; x <= 36; ++x)
      row += c.pixel(x, y) == kInk ? '#' : c.pixel(x, y) == white ? 'o' : '.';
    EXPECT_NE(row.find("#o"), std::string::npos) << row;
    EXPECT_NE(row.find("o#"), std::string::npos) << row;
  }
}

TEST(Raster, TheCanvasTellsWhichPartChanged) {
  Canvas c(50, 50, kPaper);
  EXPECT_TRUE(c.take_changed().empty());
  draw_line(c, {5, 7}, {20, 9}, {kInk, 3});
  // The right and bottom bounds are exclusive. A pen of width 3 reaches one pixel beyond the ends,
  // so columns 4 to 21 and rows 6 to 10 are touched.
  EXPECT_EQ(c.take_changed(), (PixelRect{4, 6, 22, 11}));
  EXPECT_TRUE(c.take_changed().empty()) << "taken once";
  c.fill(kPaper);
  EXPECT_EQ(c.take_changed(), (PixelRect{0, 0, 50, 50}));
}

TEST(Raster, ACopiedPictureLandsUnblendedAtItsCornerCutToTheCanvas) {
  // A picture of 7 by 5 pixels, each its own colour, half of them half transparent.
  constexpr int kW = 7, kH = 5;
  std::vector<std::uint8_t> picture;
  for (int j = 0; j < kH; ++j)
    for (int i = 0; i < kW; ++i)
      picture.insert(picture.end(), {static_cast<std::uint8_t>(10 + i),
                                     static_cast<std::uint8_t>(20 + j), 99,
                                     static_cast<std::uint8_t>((i + j) % 2 ? 128 : 255)});
  struct Case {
    // The changed rectangle is the picture's area cut to the 20 by 12 canvas: at (16,2) columns 16
    // to 22 end at 19, giving a right bound of 20. At x = 20 and x = -7 the picture lies just
    // outside, and nothing is reported as changed.
    int x, y;
    PixelRect changed;
  } cases[] = {{3, 4, {3, 4, 10, 9}}, {16, 2, {16, 2, 20, 7}}, {-2, -3, {0, 0, 5, 2}},
               {5, 9, {5, 9, 12, 12}}, {20, 0, {}},          {-7, 3, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Canvas canvas(20, 12, kPaper);
    canvas.copy_in(c.x, c.y, kW, kH, picture.data());
    EXPECT_EQ(canvas.take_changed(), c.changed);
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) {
        const int i = x - c.x, j = y - c.y;
        Rgba want = kPaper;
        if (i >= 0 && i < kW && j >= 0 && j < kH) {
          // Four bytes a pixel, row after row. With the corner at (-2,-3), canvas pixel (0,0)
          // shows i = 2, j = 3, which starts at byte (3 * 7 + 2) * 4 = 92. The alpha byte must
          // arrive unchanged too.
          const std::uint8_t* p = &picture[static_cast<std::size_t>(j * kW + i) * 4];
          want = {p[0], p[1], p[2], p[3]};
        }
        ASSERT_EQ(canvas.pixel(x, y), want) << "at " << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace raster_test
}  // namespace quelm::platform
