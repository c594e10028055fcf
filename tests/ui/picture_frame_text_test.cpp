// The frame inside the model window and the free picture text.
#include "ui/picture_frame_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"

namespace quelm::ui {
namespace picture_frame_text_test {

// A picture whose window is 0..200 x 0..100, the model window the same.
class PictureFrameText : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    grf::g_create_picture("P");
    grf::g_window(0.0f, 200.0f, 0.0f, 100.0f);
    grf::grf_state().zoom_window = {0.0f, 200.0f, 0.0f, 100.0f};
    // Drops whatever creating the picture and setting its window logged, since the tests compare
    // the whole call log exactly.
    calls.clear();
  }
};

TEST_F(PictureFrameText, TheFrameRunsTwoPercentInsideTheModelWindow) {
  struct Case {
    int frame_colour, background, drawn;
  };
  // A frame colour equal to the background would be invisible, so 7 on 7 is drawn in 8; the other
  // two pairs differ and keep their colour.
  const Case cases[] = {{7, 7, 8}, {3, 7, 3}, {7, 8, 7}};
  for (const Case& c : cases) {
    grf::colour_var(grf::kColourOverview) = c.frame_colour;
    grf::view().background_colour = c.background;
    calls.clear();
    draw_window_frame();
    // The inset is taken per axis: 2 % of 200 is 4 in x, 2 % of 100 is 2 in y. The path closes at
    // its starting corner.
    EXPECT_EQ(calls, (std::vector<std::string>{"color " + std::to_string(c.drawn), "move 4 2",
                                               "draw 196 2", "draw 196 98", "draw 4 98",
                                               "draw 4 2"}));
  }
}

TEST_F(PictureFrameText, TextLinesGoFourTextHeightsApartAndBlankLinesAreSkipped) {
  grf::view().graphics_on = 1;
  grf::colour_var(grf::kColourPictureText) = 2;
  auto& lines = grf::view().picture_text;
  // Trailing blanks are cut and leading ones kept. A blank line draws nothing but still uses up
  // its place: 79.1667 to 72.5 is two steps of 3.3333.
  lines = {"first line   ", "    ", "  third", "", "fifth"};
  float x = 50.0f, y = 80.0f;  // normalised (-0.5, 0.6)
  draw_text_block(x, y);
  // Normalised heights 0.6 - 1/60, 0.6 - 9/60, 0.6 - 17/60: two text heights per line.
  EXPECT_EQ(calls, (std::vector<std::string>{"textattr 3.33333 1.66667 1 2", "color 2",
                                             "move 50 79.1667", "text 'first line'",
                                             "move 50 72.5", "text '  third'",
                                             "move 50 65.8333", "text 'fifth'"}));
  EXPECT_FLOAT_EQ(x, 50.0f);
  EXPECT_NEAR(y, 65.8333f, 1e-4f);  // the place of the fifth line
}

TEST_F(PictureFrameText, NoTextWhileGraphicsAreOff) {
  grf::view().graphics_on = 0;
  // With a line to draw, an empty log can only come from the graphics switch.
  grf::view().picture_text[0] = "text";
  float x = 50.0f, y = 80.0f;
  draw_text_block(x, y);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(y, 80.0f);
}

}  // namespace picture_frame_text_test
}  // namespace quelm::ui
