/*
 * Sends drawing calls to a window device that has no display and reads the outcome from its canvas
 * of 1024 by 768 pixels. Coordinates pass through the current window and viewport on their way to
 * pixels, so many tests first call pixel_space, after which the numbers they draw with are the
 * pixel numbers they check. The fixture's reading helpers turn the canvas into a colour, a small
 * text picture, a bounding rectangle or a count. Settings such as pen colour and line width stay
 * in force across gd_clear, which is why the loops set them once or anew for each case. The
 * drawing area's arithmetic is tested at the end without a device.
 */
#include "grf/window/gd_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "grf/gd_device.h"
#include "grf/window/gd_colour_table.h"

namespace quelm::grf {
namespace gd_window_test {
namespace {

using platform::Rgba;

constexpr Rgba kBlue{0, 0, 150};  // the background of a new window
constexpr Rgba kWhite{255, 255, 255};
constexpr Rgba kBlack{0, 0, 0};
constexpr Rgba kGrey{128, 128, 128};
constexpr Rgba kRed{225, 0, 0};
// The viewport's x runs from -1 to 5/3, a length of 8/3 against a height of 2, which is the ratio
// 4/3.
constexpr double kXr = 5.0 / 3.0;  // xr of the aspect ratio 4/3

// The window device without a display, installed and started.
class GdWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    auto device = std::make_unique<GdWindow>(GdWindow::Options{});
    dev = device.get();
    gd_install(std::move(device));
    // Starts the device that was just installed, so it has to come after gd_install; it also fills
    // in the aspect ratio.
    gd_init(aspect);
  }

  // Window coordinates that are pixels, x to the right and y downward, each whole number at
  // the middle of its pixel.
  void pixel_space() {
    gd_set_viewport(-1, static_cast<float>(kXr), -1, 1);
    // The half units put whole numbers at pixel centres: x = 100 is 100.5 units from the left edge
    // at -0.5. Being away from the pixel borders, it cannot slip into a neighbour by rounding. The
    // y limits are given in reverse to make y run downward.
    gd_set_window(-0.5f, 1023.5f, 767.5f, -0.5f);
  }

  Rgba at(int x, int y) const {
    // Locked for each single pixel, so the helpers below that scan the canvas take no lock
    // themselves.
    std::lock_guard lock(dev->canvas()->mutex());
    return dev->canvas()->pixel(x, y);
  }

  // The pixels about (x, y), r on each side: '#' the colour, 'o' white, '.' anything else.
  std::string art(int x, int y, int r, Rgba colour) const {
    // Rows go from top to bottom, each ended by a line break, to be compared with the drawings in
    // the tests. The colour asked for is tested before white, so white itself would show as '#'.
    std::string s;
    for (int j = y - r; j <= y + r; ++j) {
      for (int i = x - r; i <= x + r; ++i)
        s += at(i, j) == colour ? '#' : at(i, j) == kWhite ? 'o' : '.';
      s += '\n';
    }
    return s;
  }

  // The rectangle of pixels of the colour.
  platform::PixelRect extent(Rgba colour) const {
    // Starts inside out so that the first matching pixel sets all four sides. The right and lower
    // sides are one past the last pixel, which makes differences widths; a colour that is absent
    // leaves {1024, 768, 0, 0}.
    platform::PixelRect r{1024, 768, 0, 0};
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x)
        if (at(x, y) == colour)
          r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x + 1), std::max(r.y1, y + 1)};
    return r;
  }

  int count(Rgba colour) const {
    int n = 0;
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) n += at(x, y) == colour;
    return n;
  }

  GdWindow* dev = nullptr;
  float aspect = 0;
};

TEST_F(GdWindowTest, WithoutADisplayItDrawsIntoACanvasOf1024By768) {
  EXPECT_FLOAT_EQ(aspect, 4.0f / 3.0f);
  ASSERT_NE(dev->canvas(), nullptr);
  EXPECT_EQ(dev->canvas()->width(), 1024);
  EXPECT_EQ(dev->canvas()->height(), 768);
  EXPECT_EQ(dev->area_width(), 1024);
  EXPECT_EQ(dev->area_height(), 768);
  EXPECT_EQ(dev->window(), nullptr);
  EXPECT_EQ(dev->title(), "WinQUELM-" + std::to_string(::getpid()));
  EXPECT_EQ(count(kBlue), 1024 * 768) << "cleared with the start's background";
}

TEST_F(GdWindowTest, WindowAndViewportMapToPixelsWithYUpward) {
  // At the start the viewport begins 0.05 from the left edge of a range 8/3 long, so x = -1 lands
  // at 0.05 / (8/3) * 1024 = 19.2. Its lower edge is 1.95 below the top of a range 2 high, so y =
  // -1 lands at 1.95 / 2 * 768 = 748.8.
  struct Case {
    const char* name;
    float window[4], viewport[4];  // x0, x1, y0, y1
    double x, y, px, py;
  } cases[] = {
      // The start: normalised space, a viewport 5 % inside.
      {"start low left",
       {-1, float(kXr), -1, 1},
       {-0.95f, 0.95f * float(kXr), -0.95f, 0.95f},
       -1,
       -1,
       19.2,
       748.8},
      {"start up right",
       {-1, float(kXr), -1, 1},
       {-0.95f, 0.95f * float(kXr), -0.95f, 0.95f},
       kXr,
       1,
       992,
       19.2},
      {"pixels", {0, 1024, 768, 0}, {-1, float(kXr), -1, 1}, 100, 200, 100, 200},
      {"quadrant corner", {0, 10, 0, 5}, {0, float(kXr), 0, 1}, 10, 5, 1024, 0},
      {"quadrant origin", {0, 10, 0, 5}, {0, float(kXr), 0, 1}, 0, 0, 384, 384},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gd_set_viewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
    gd_set_window(c.window[0], c.window[1], c.window[2], c.window[3]);
    double px = 0, py = 0;
    dev->to_pixels(c.x, c.y, px, py);
    EXPECT_NEAR(px, c.px, 1e-3);
    EXPECT_NEAR(py, c.py, 1e-3);
  }
}

TEST_F(GdWindowTest, WithoutADisplayTheLocatorAnswersAtOnceWithThePenPosition) {
  gd_set_window(0, 8, 0, 6);
  for (auto [x, y] : {std::pair{1.3f, 4.7f}, std::pair{6.02f, 0.51f}}) {
    gd_move(x, y);
    // Values outside the window, so outputs the locator left alone would fail the comparison.
    float lx = -99, ly = -99;
    int key = 0;
    gd_get_locator(lx, ly, key);
    EXPECT_EQ(key, kGdNoWindowKey);
    double px = 0, py = 0, ex = 0, ey = 0;
    dev->to_pixels(lx, ly, px, py);
    dev->to_pixels(x, y, ex, ey);
    // The locator answers in whole pixels, so the comparison is made in pixels and with the
    // fraction cut off: a pen at 177.28 would come back as 177.
    EXPECT_NEAR(px, std::trunc(ex), 1e-3) << "the pen's pixel, mapped back";
    EXPECT_NEAR(py, std::trunc(ey), 1e-3);
  }
}

TEST_F(GdWindowTest, TheLineWidthCodeGivesThePenWidth) {
  // The six expected widths fit code / 2048 - 6, cut to a whole number and never below 1: 18432
  // gives 9 - 6 = 3, and 32767 gives 15.99 - 6, hence 9.
  struct Case {
    int code, across;
  } cases[] = {{0, 1}, {16383, 1}, {16384, 2}, {18432, 3}, {20480, 4}, {32767, 9}};
  pixel_space();
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    gd_clear();
    gd_line_width(c.code);
    gd_move(100, 300);
    gd_draw(400, 300);
    // The line is horizontal, so the height of its extent is the pen width. The pixel check after
    // it makes sure that a wide line still covers the pen's own row.
    const platform::PixelRect r = extent(kWhite);
    EXPECT_EQ(r.y1 - r.y0, c.across);
    EXPECT_EQ(at(250, 300), kWhite);
  }
}

TEST_F(GdWindowTest, ColourIndicesOutsideTheTableFallBack) {
  pixel_space();
  // Pen, background and fill each have a fallback of their own: black, grey and white. Indices 1
  // and 54 are the outermost ones here that still take their colour from the table, 0 and 55 the
  // nearest that do not.
  struct Case {
    int index;
    Rgba pen, background, fill;
  } cases[] = {
      {0, kBlack, kGrey, kWhite},
      {55, kBlack, kGrey, kWhite},
      {-3, kBlack, kGrey, kWhite},
      {1, kRed, kRed, kRed},
      {54, {128, 60, 128}, {128, 60, 128}, {128, 60, 128}},
      {16, {211, 211, 211}, {211, 211, 211}, {211, 211, 211}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("index " + std::to_string(c.index));
    gd_background(c.index);
    // The new background shows only once the canvas is cleared with it.
    gd_clear();
    EXPECT_EQ(at(0, 0), c.background);
    gd_color(c.index);
    gd_move(10, 10);
    gd_draw(20, 10);
    EXPECT_EQ(at(15, 10), c.pen);
    gd_polygon_attributes(1, 1, c.index);
    const float x[] = {100, 200, 200, 100}, y[] = {100, 100, 200, 200};
    gd_fill_polygon(4, x, y);
    EXPECT_EQ(at(150, 150), c.fill);
  }
}

TEST_F(GdWindowTest, MarkersDrawTheirSymbolAtThePoint) {
  // The drawings use '#' for the pen colour and 'o' for white, so symbol 1 is a red ring filled
  // with white. Symbols 0 and 6 lie just outside the range and have no drawing: nothing may
  // appear.
  struct Case {
    int symbol;
    const char* art;  // 13 by 13 pixels about the point
  } cases[] = {
      {1,
       ".............\n"
       ".............\n"
       ".............\n"
       ".............\n"
       ".....###.....\n"
       "....#ooo#....\n"
       "....#ooo#....\n"
       "....#ooo#....\n"
       ".....###.....\n"
       ".............\n"
       ".............\n"
       ".............\n"
       ".............\n"},
      {2,
       ".............\n"
       ".............\n"
       ".............\n"
       ".............\n"
       "......#......\n"
       "......#......\n"
       "....#####....\n"
       "......#......\n"
       "......#......\n"
       ".............\n"
       ".............\n"
       ".............\n"
       ".............\n"},
      {3,
       ".............\n"
       ".#....#....#.\n"
       "..#...#...#..\n"
       "...#..#..#...\n"
       "....#.#.#....\n"
       ".....###.....\n"
       ".###########.\n"
       ".....###.....\n"
       "....#.#.#....\n"
       "...#..#..#...\n"
       "..#...#...#..\n"
       ".#....#....#.\n"
       ".............\n"},
      {4,
       ".............\n"
       "....#####....\n"
       "...#.....#...\n"
       "..#.......#..\n"
       ".#.........#.\n"
       ".#.........#.\n"
       ".#.........#.\n"
       ".#.........#.\n"
       ".#.........#.\n"
       "..#.......#..\n"
       "...#.....#...\n"
       "....#####....\n"
       ".............\n"},
      {5,
       ".............\n"
       ".#.........#.\n"
       "..#.......#..\n"
       "...#.....#...\n"
       "....#...#....\n"
       ".....#.#.....\n"
       "......#......\n"
       ".....#.#.....\n"
       "....#...#....\n"
       "...#.....#...\n"
       "..#.......#..\n"
       ".#.........#.\n"
       ".............\n"},
      {0, nullptr},
      {6, nullptr},
  };
  pixel_space();
  gd_color(1);
  const std::string empty(13 * 14, '.');
  for (const Case& c : cases) {
    SCOPED_TRACE("symbol " + std::to_string(c.symbol));
    gd_clear();
    gd_marker_symbol(c.symbol);
    gd_marker(500, 400);
    std::string want = c.art ? c.art : "";
    if (!c.art)
      for (int r = 0; r < 13; ++r) want += std::string(13, '.') + "\n";
    EXPECT_EQ(art(500, 400, 6, kRed), want);
    // The marker's point is the new pen position.
    gd_draw(500, 300);
    // The line crosses this pixel only if it starts at the marker. From the second case on, the
    // pen was left at (500, 300), so a marker that did not move it would give a line without
    // length. This holds for symbols 0 and 6 as well, though they draw nothing.
    EXPECT_EQ(at(500, 350), kRed);
  }
}

TEST_F(GdWindowTest, AMarkerIsDrawnWithThePenWidth) {
  pixel_space();
  gd_color(1);
  // Three pixels across: the plus grows by one pixel on every side, from arms 5 long and 1 thick
  // to 7 long and 3 thick.
  gd_line_width(18432);
  gd_marker_symbol(2);
  gd_marker(500, 400);
  EXPECT_EQ(art(500, 400, 4, kRed),
            ".........\n"
            "...###...\n"
            "...###...\n"
            ".#######.\n"
            ".#######.\n"
            ".#######.\n"
            "...###...\n"
            "...###...\n"
            ".........\n");
}

TEST_F(GdWindowTest, PolygonAttributesChooseFillAndOutline) {
  // The outline takes the pen colour, red, and the interior colour index 2, green. With the
  // outline off, the border pixel shows the fill; with both off, the background stays.
  struct Case {
    int no_outline, interior;
    Rgba inside, border;
  } cases[] = {{1, 1, {0, 255, 0}, {0, 255, 0}},
               {0, 1, {0, 255, 0}, kRed},
               {0, 0, kBlue, kRed},
               {1, 0, kBlue, kBlue}};
  pixel_space();
  gd_color(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.no_outline) + " " + std::to_string(c.interior));
    gd_clear();
    gd_polygon_attributes(c.no_outline, c.interior, 2);
    const float x[] = {100, 200, 200, 100}, y[] = {100, 100, 200, 200};
    gd_fill_polygon(4, x, y);
    EXPECT_EQ(at(150, 150), c.inside);
    EXPECT_EQ(at(100, 150), c.border);
  }
}

TEST_F(GdWindowTest, APolygonOfMoreThan19999PointsIsDrawnWithItsFirst19999) {
  // The first 19999 points go round the square (100..300)^2, the rest round (600..800)^2.
  std::vector<float> x, y;
  // Spreads the points evenly along the square's perimeter of 800. A distance t = 300 gives side 1
  // and s = 100, hence the point (x0 + 200, x0 + 100). As k stays below points, t stays below 800
  // and side within 0 to 3, the range of the two arrays.
  const auto square = [&](float x0, int points) {
    for (int k = 0; k < points; ++k) {
      const float t = 800.0f * static_cast<float>(k) / static_cast<float>(points);
      const int side = static_cast<int>(t / 200.0f);
      const float s = t - 200.0f * side;
      const float px[] = {x0 + s, x0 + 200, x0 + 200 - s, x0};
      const float py[] = {x0, x0 + s, x0 + 200, x0 + 200 - s};
      x.push_back(px[side]);
      y.push_back(py[side]);
    }
  };
  square(100, kGdMaxPolygon);
  square(600, 30000 - kGdMaxPolygon);
  ASSERT_EQ(x.size(), 30000u);
  pixel_space();
  gd_polygon_attributes(1, 1, 3);
  gd_fill_polygon(30000, x.data(), y.data());
  EXPECT_EQ(at(200, 200), (Rgba{255, 255, 0}));
  EXPECT_EQ(at(700, 700), kBlue) << "points past the 19999th are left out";
  // The extent's far sides are exclusive, so 300 means that column and row 299 are the last ones
  // filled.
  EXPECT_EQ(extent({255, 255, 0}), (platform::PixelRect{100, 100, 300, 300}));
}

TEST_F(GdWindowTest, TextStandsAtThePenPositionByItsJustification) {
  // At 20 pixels a cell is 12 by 20: the ink of "HgHgH" starts at the cell's left and ends
  // 2 pixels before the last cell's right; it starts 2 pixels below the top (the leading)
  // and reaches the bottom (the descender of g).
  struct Case {
    // Five cells of 12 pixels make 60, so hjust 1, 2 and 3 shift the text left by nothing, half
    // (30) or all of it (60). Likewise vjust 1 stands the cells on the pen position, 2 centres
    // them and 3 hangs them below. For {3, 2} the ink therefore spans x from 440 to 498 and y from
    // 392 to 410.
    int hjust, vjust;
    int left, top;  // the text's cells against the pen position
  } cases[] = {
      {1, 1, 0, -20}, {2, 1, -30, -20}, {3, 1, -60, -20},
      {1, 3, 0, 0},   {1, 2, 0, -10},   {3, 2, -60, -10},
  };
  pixel_space();
  gd_color(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hjust) + " " + std::to_string(c.vjust));
    gd_clear();
    // 20 pixels: about 20 / 1.35 window units at one pixel each.
    gd_text_attributes(0, -20.5f / 1.35f, c.hjust, c.vjust);
    // The expected rectangles rest on this height, so the test stops here if it differs. The
    // height above is 20.5 pixels rather than 20 so that rounding cannot cut it to 19.
    ASSERT_EQ(dev->font_height(), 20);
    gd_move(500, 400);
    gd_text("HgHgH");
    EXPECT_EQ(extent(kRed), (platform::PixelRect{500 + c.left, 400 + c.top + 2, 500 + c.left + 58,
                                                 400 + c.top + 20}));
  }
}

TEST_F(GdWindowTest, TheFontIsAtLeast12PixelsHigh) {
  // The product is cut to a whole number and its sign dropped: 10 gives 13.5 and so 13, -30 gives
  // 40. For 8.8 it is 11.88, which the minimum raises to 12.
  struct Case {
    float height;
    int pixels;
  } cases[] = {{0, 12}, {1, 12}, {8.8f, 12}, {10, 13}, {-30, 40}, {30, 40}};
  pixel_space();  // one window unit a pixel: pixels = height * 1.35
  for (const Case& c : cases) {
    gd_text_attributes(0, c.height, 1, 1);
    EXPECT_EQ(dev->font_height(), c.pixels) << c.height;
  }
  // A small text and a 12-pixel one look the same.
  gd_color(1);
  gd_text_attributes(0, 2, 1, 1);
  gd_move(100, 100);
  gd_text("Ag");
  // The added 0.01 keeps the product just above 12, so this text reaches 12 pixels by its own
  // height and not through the minimum.
  gd_text_attributes(0, 12 / 1.35f + 0.01f, 1, 1);
  gd_move(300, 100);
  gd_text("Ag");
  EXPECT_EQ(art(110, 95, 10, kRed), art(310, 95, 10, kRed));
}

TEST_F(GdWindowTest, AtMost255CharactersOfATextAreDrawn) {
  pixel_space();
  gd_color(1);
  gd_text_attributes(0, 0, 1, 1);  // 12 pixels: an advance of 7
  const auto image = [&](std::size_t length) {
    gd_clear();
    // 255 glyphs take 1785 pixels, so the text starts at x = -785, off the canvas, and ends at
    // 1000. A 256th glyph would fill 1000 to 1007, still on the canvas, where the comparison would
    // notice it.
    gd_move(1000 - 255 * 7, 300);
    gd_text(std::string(length, 'H'));
    std::vector<Rgba> band;
    for (int y = 280; y < 310; ++y)
      for (int x = 0; x < 1024; ++x) band.push_back(at(x, y));
    return band;
  };
  const std::vector<Rgba> cut = image(255);
  EXPECT_EQ(image(300), cut);
  EXPECT_LT(extent(kRed).x1 + 7, 1024) << "a 256th glyph would be seen";
}

TEST_F(GdWindowTest, SwitchedOffNothingStartsAndTheLocatorLeavesItsOutputs) {
  gd_disable();
  auto fresh = std::make_unique<GdWindow>(GdWindow::Options{});
  GdWindow* other = fresh.get();
  // The fixture's device is handed back here and dropped, so dev must not be used from this point
  // on.
  gd_install(std::move(fresh));
  float a = 0;
  gd_init(a);
  EXPECT_FLOAT_EQ(a, 4.0f / 3.0f);
  EXPECT_EQ(other->canvas(), nullptr);
  // Arbitrary start values that must come back unchanged, since the locator writes nothing while
  // switched off.
  float x = 7, y = 8;
  int key = 9;
  gd_get_locator(x, y, key);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(key, 9);
}

TEST(GdDrawingArea, KeepsTheAspectRatioInsideTheClientArea) {
  // The full height is kept if the width it calls for fits: 600 * 4/3 = 800 fits into 1200. For
  // 800 by 900 it would take 1200, so the full width is kept instead and the height becomes 800 /
  // (4/3) = 600.
  struct Case {
    int cw, ch;
    double aspect;
    int wd, hd;
  } cases[] = {
      {1024, 768, 4.0 / 3.0, 1024, 768},  // exactly the ratio
      {1200, 600, 4.0 / 3.0, 800, 600},   // wider: full height, narrower
      {800, 900, 4.0 / 3.0, 800, 600},    // higher: full width, lower
      {1000, 1000, 1.25, 1000, 800},     {999, 600, 1.6, 960, 600},
  };
  for (const Case& c : cases) {
    int wd = 0, hd = 0;
    gd_drawing_area(c.cw, c.ch, c.aspect, wd, hd);
    EXPECT_EQ(wd, c.wd) << c.cw << "x" << c.ch;
    EXPECT_EQ(hd, c.hd) << c.cw << "x" << c.ch;
  }
}

}  // namespace
}  // namespace gd_window_test
}  // namespace quelm::grf
