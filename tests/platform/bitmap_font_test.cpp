/*
 * Draws short texts on small canvases and checks the pixels: scaling, base line, advance,
 * background and the box for unknown characters. Most checks go through ink(), which reduces a
 * canvas to the rectangle its drawn dots cover.
 */
#include "platform/bitmap_font.h"

#include <gtest/gtest.h>

#include <string>

namespace quelm::platform {
namespace {

constexpr Rgba kPaper{0, 0, 0};
constexpr Rgba kInk{255, 255, 255};

// The smallest rectangle that holds the ink.
PixelRect ink(const Canvas& c) {
  // Starts inside out so that the first ink dot sets all four sides; a canvas without ink returns
  // this start value.
  PixelRect r{c.width(), c.height(), 0, 0};
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.pixel(x, y) == kInk)
        r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x + 1), std::max(r.y1, y + 1)};
  return r;
}

TEST(BitmapFont, AGlyphScaledTwiceTurnsEveryDotIntoTwoByTwo) {
  for (const char* text : {"A", "g", "Q7", "%&"}) {
    SCOPED_TRACE(text);
    Canvas small(40, 40, kPaper), big(80, 80, kPaper);
    draw_text(small, 0, 0, 10, text, kInk);
    draw_text(big, 0, 0, 20, text, kInk);
    // Halving the coordinates maps pixels 0 and 1 to dot 0, 2 and 3 to dot 1, so blank dots are
    // compared too.
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x)
        ASSERT_EQ(big.pixel(x, y), small.pixel(x / 2, y / 2)) << x << "," << y;
  }
}

TEST(BitmapFont, CapitalsStandOnTheBaseLineAndDescendersGoBelowIt) {
  // Height 10: one row of leading, seven above the base line, two below.
  struct Case {
    const char* text;
    int top, bottom;  // rows of ink, bottom excluded
  } cases[] = {{"H", 1, 8}, {"x", 3, 8}, {"g", 3, 10}, {"Hg", 1, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Canvas canvas(40, 20, kPaper);
    draw_text(canvas, 0, 0, 10, c.text, kInk);
    const PixelRect r = ink(canvas);
    EXPECT_EQ(r.y0, c.top);
    EXPECT_EQ(r.y1, c.bottom);
  }
}

TEST(BitmapFont, TextIsDrawnDotsOnlyOneAdvanceAfterAnother) {
  // The background is neither black nor ink, so a background painted behind the text would show.
  Canvas c(200, 30, Rgba{9, 9, 9});
  draw_text(c, 10, 5, 20, "I I", kInk);
  EXPECT_EQ(glyph_advance(20), 12);
  EXPECT_EQ(text_width("I I", 20), 36);
  const PixelRect r = ink(c);
  EXPECT_GE(r.x0, 10);
  EXPECT_LE(r.x1, 10 + 36);
  // The blank's cell covers x 22 to 33, and x 28, y 15 lies in its middle.
  EXPECT_EQ(c.pixel(10 + 12 + 6, 15), (Rgba{9, 9, 9})) << "the blank draws nothing";
  EXPECT_EQ(c.pixel(0, 0), (Rgba{9, 9, 9}));
}

TEST(BitmapFont, ACharacterOutsideTheFontIsAnEmptyBox) {
  Canvas c(20, 20, kPaper);
  draw_text(c, 0, 0, 10, "\xe4", kInk);
  const PixelRect r = ink(c);
  // The box has the rows of a capital, 1 to 7, and is 5 dots wide; the paper dot checked inside it
  // shows an outline, not a block.
  EXPECT_EQ(r, (PixelRect{0, 1, 5, 8}));
  EXPECT_EQ(c.pixel(2, 4), kPaper);
}

}  // namespace
}  // namespace quelm::platform
