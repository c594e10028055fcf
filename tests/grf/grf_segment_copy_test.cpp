// Copies of the open segment by translation, rotation and mirroring.
#include "grf/grf_segment_copy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"

namespace quelm::grf {
namespace {

class SegmentCopy : public test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    g_create_picture("P");
    g_window(-10.0f, 10.0f, -10.0f, 10.0f);
    g_create_segment("S");
  }
  // The device calls of a replay of the segment.
  std::vector<std::string> replay() {
    g_close_segment();
    calls.clear();
    g_draw_picture(1);
    return calls;
  }
};

TEST_F(SegmentCopy, TranslateThreeTimes) {
  g_move(0, 0);
  g_draw(1, 0);
  calls.clear();
  g_translate_segment(0, 0, 1, 2, 3);
  const std::vector<std::string> copies = {"move 1 2", "draw 2 2", "move 2 4", "draw 3 4", "move 3 6", "draw 4 6"};
  EXPECT_EQ(calls, copies);
  std::vector<std::string> all = {"move 0 0", "draw 1 0"};
  all.insert(all.end(), copies.begin(), copies.end());
  EXPECT_EQ(replay(), all);
}

TEST_F(SegmentCopy, MirrorAboutTheHorizontalY2) {
  g_color(3);
  g_move(1, 1);
  g_draw(3, -1);
  g_marker(2, 5);
  const std::vector<float> x{0, 1, 1}, y{0, 0, 3};
  g_fill_polygone(x.data(), y.data(), 3);
  calls.clear();
  g_mirror_segment(-5, 2, 5, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"color 3", "move 1 3", "draw 3 5", "marker 2 -1",
                                             "fill 0 4 1 4 1 1"}));
}

TEST_F(SegmentCopy, RotateAQuarterTurnAndMirrorAboutX1) {
  g_move(2, 1);
  calls.clear();
  g_rotate_segment(1, 0, 0, 1, 1);
  ASSERT_EQ(calls.size(), 1u);
  float x = 0, y = 0;
  g_get_position(x, y);
  EXPECT_NEAR(x, -1.0f, 1e-6f);
  EXPECT_NEAR(y, 2.0f, 1e-6f);
  calls.clear();
  g_mirror_segment(1, -3, 1, 3);  // (x, y) -> (2 - x, y), for both points now in the segment
  ASSERT_EQ(calls.size(), 2u);
  g_get_position(x, y);
  EXPECT_NEAR(x, 3.0f, 1e-5f);
  EXPECT_NEAR(y, 2.0f, 1e-5f);
}

// A pitch of a machine with `pitches` slots drawn at radius r and turned round the circle: the
// last copy lies where the turn by (pitches - 1) steps puts it, to the rounding of the 4-byte
// record (repeated maps in 4-byte arithmetic drift by ten and more of its steps).
TEST_F(SegmentCopy, RotatedCopiesOfAPitchStayOnTheirPlaceRoundTheCircle) {
  struct Case {
    int pitches;
    float r;
  };
  for (const Case& c : {Case{36, 0.05f}, Case{48, 0.1f}, Case{72, 0.25f}}) {
    SCOPED_TRACE(c.pitches);
    g_close_segment();
    g_create_segment("S" + std::to_string(c.pitches));
    const double step = 2.0 * std::numbers::pi / c.pitches;
    const float x2 = static_cast<float>(std::cos(step)), y2 = static_cast<float>(std::sin(step));
    g_move(c.r, 0.0f);
    g_rotate_segment(1.0f, 0.0f, x2, y2, c.pitches - 1);
    float x = 0, y = 0;
    g_get_position(x, y);
    const double turn = (c.pitches - 1) * std::atan2(static_cast<double>(y2), static_cast<double>(x2));
    const double ulp = std::nextafter(c.r, 1.0f) - c.r;
    EXPECT_NEAR(x, c.r * std::cos(turn), 2.0 * ulp);
    EXPECT_NEAR(y, c.r * std::sin(turn), 2.0 * ulp);
  }
}

TEST_F(SegmentCopy, TextsAndAttributesAloneAddNothingVisible) {
  g_text(1, 1, "label");
  g_textattr(0.1f, 0.2f, 1, 1);
  g_window(-10.0f, 10.0f, -10.0f, 10.0f);
  calls.clear();
  g_translate_segment(0, 0, 1, 1, 2);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace quelm::grf
