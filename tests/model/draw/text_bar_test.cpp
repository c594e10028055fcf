// The text bar of the graphics window: cell layout, the box that only widens until cleared,
// transient and recorded bars, and the one-line messages.
#include "model/draw/text_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"

namespace quelm::model {
namespace text_bar_test {

using grf::test::logged_calls;
using grf::test::logged_texts;
using grf::test::LoggedText;
const auto numbers_of = grf::test::logged_numbers;

// The corners of every filled polygon.
std::vector<std::vector<float>> fills(const std::vector<std::string>& calls) {
  std::vector<std::vector<float>> out;
  for (const std::string& c : logged_calls(calls, "fill")) out.push_back(numbers_of(c));
  return out;
}

// The filled box spans x0..xr and bottom..top (corners top left, top right, bottom right,
// bottom left).
void expect_box(const std::vector<float>& fill, float x0, float top, float xr, float bottom) {
  const std::vector<float> corners = {x0, top, xr, top, xr, bottom, x0, bottom};
  ASSERT_EQ(fill.size(), corners.size());
  for (std::size_t i = 0; i < corners.size(); ++i) EXPECT_NEAR(fill[i], corners[i], 1e-3f) << i;
}

bool logged(const std::vector<std::string>& calls, const std::string& line) {
  for (const std::string& c : calls)
    if (c == line) return true;
  return false;
}

// A picture with the window 0..200 x 0..100: one unit dx of the bar is 2, dy is 1; the box
// starts at x 1 and spans y 0.5 .. 5.5; the text line is y 2.5 and the first cell starts at 5.
class TextBar : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    grf::g_create_picture("P");
    grf::g_window(0.0f, 200.0f, 0.0f, 100.0f);
    grf::view().background_colour = 8;
    calls.clear();
  }
  void draw(const std::vector<std::string>& cells, int n, int fill = 4, int mode = 1) {
    const std::vector<int> colours(cells.size(), 1);
    text_table(cells, n, fill, colours, mode);
  }
  static constexpr float kDx = 2.0f;
  static constexpr float kFirstCell = 5.0f;
};

TEST_F(TextBar, CellWidthFactorsFollowTheVisibleLengthAndTheCellCount) {
  struct Case {
    std::vector<int> lengths;    // visible characters per cell
    std::vector<float> factors;  // width factor of each cell
  };
  const auto repeat = [](int n, int v) { return std::vector<int>(static_cast<std::size_t>(n), v); };
  const auto same = [](int n, float f) { return std::vector<float>(static_cast<std::size_t>(n), f); };
  std::vector<int> one_long_in_14 = repeat(14, 3);
  one_long_in_14[0] = 12;
  std::vector<float> factors_14 = same(14, 0.85f);
  factors_14[0] = 0.9f;
  const Case cases[] = {
      {{22, 3, 3, 3, 3}, same(5, 0.7f)},  // short cells keep the factor of the long one
      {repeat(14, 3), same(14, 0.85f)},
      {repeat(19, 3), same(19, 0.8f)},
      {repeat(3, 3), same(3, 0.8f)},      // no rule: the start value
      {{3, 12, 3}, {0.8f, 0.9f, 0.9f}},
      {{16, 3}, {0.75f, 0.75f}},
      {one_long_in_14, factors_14},
      {{5}, {1.0f}},  // a single cell
      {{12}, {1.0f}},
      {{16}, {0.75f}},
      {{25}, {0.7f}},
  };
  for (const Case& c : cases) {
    grf::view().bar_right_edge = -1.0f;
    calls.clear();
    std::vector<std::string> cells;
    for (int v : c.lengths) cells.push_back(std::string(static_cast<std::size_t>(v), 'a') + "   ");
    draw(cells, static_cast<int>(cells.size()));
    const std::vector<LoggedText> texts = logged_texts(calls);
    ASSERT_EQ(texts.size(), cells.size());
    float x = kFirstCell;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      EXPECT_NEAR(texts[i].x, x, 1e-3f) << "cell " << i << " of " << cells.size();
      EXPECT_FLOAT_EQ(texts[i].y, 2.5f);
      EXPECT_EQ(texts[i].text, " " + std::string(static_cast<std::size_t>(c.lengths[i]), 'a'));
      x += static_cast<float>(c.lengths[i] + 2) * c.factors[i] * kDx;
    }
    // The box ends two units after the last cell.
    EXPECT_NEAR(grf::view().bar_right_edge, (x + 2.0f * kDx) / 100.0f - 1.0f, 1e-5f);
  }
}

TEST_F(TextBar, LeadingBlanksAreIgnoredAndABlankCellTakesTheRoomOfOneCharacter) {
  draw({"   abc", "      ", "abc"}, 3);
  const std::vector<LoggedText> texts = logged_texts(calls);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, " abc");
  EXPECT_EQ(texts[1].text, " abc");
  EXPECT_NEAR(texts[0].x, kFirstCell, 1e-4f);
  // abc: 5 units of 0.8 dx; the blank cell 3 units.
  EXPECT_NEAR(texts[1].x, kFirstCell + (5.0f + 3.0f) * 0.8f * kDx, 1e-4f);
}

TEST_F(TextBar, AtMostFortyCellsAndTheirFirst131VisibleCharactersAreDrawn) {
  std::vector<std::string> cells(45, "ab");
  cells[0] = "  " + std::string(200, 'x') + "end";
  draw(cells, 45);
  const std::vector<LoggedText> texts = logged_texts(calls);
  ASSERT_EQ(texts.size(), 40u);
  EXPECT_EQ(texts[0].text, " " + std::string(131, 'x'));
}

TEST_F(TextBar, TheBoxOnlyWidensUntilItIsCleared) {
  draw({"a long first row of the bar"}, 1);
  const float wide = grf::view().bar_right_edge;
  const float wide_x = (wide + 1.0f) * 100.0f;
  EXPECT_GT(wide, -0.99f);
  ASSERT_EQ(fills(calls).size(), 1u);
  expect_box(fills(calls)[0], 1.0f, 5.5f, wide_x, 0.5f);

  // A shorter row is drawn in a box as wide as the first one, over its old texts.
  calls.clear();
  draw({"short"}, 1);
  EXPECT_FLOAT_EQ(grf::view().bar_right_edge, wide);
  ASSERT_EQ(fills(calls).size(), 1u);
  expect_box(fills(calls)[0], 1.0f, 5.5f, wide_x, 0.5f);

  // Clearing paints that box in the background colour and forgets the edge.
  calls.clear();
  draw({"ignored"}, 1, 4, 0);
  EXPECT_FLOAT_EQ(grf::view().bar_right_edge, -1.0f);
  EXPECT_TRUE(logged(calls, "polygattr 1 1 8"));
  EXPECT_TRUE(logged_texts(calls).empty());
  ASSERT_EQ(fills(calls).size(), 1u);
  expect_box(fills(calls)[0], 1.0f, 5.5f, wide_x, 0.5f);

  // Cleared again: only the strip between the window's left edge and the box's start.
  calls.clear();
  draw({"ignored"}, 1, 4, 0);
  EXPECT_FLOAT_EQ(grf::view().bar_right_edge, -1.0f);
  ASSERT_EQ(fills(calls).size(), 1u);
  expect_box(fills(calls)[0], 1.0f, 5.5f, 0.0f, 0.5f);
}

TEST_F(TextBar, TheBoxIsRaisedAndFilledWithLightBlueOnALightBackground) {
  struct Case {
    int background, fill_argument, fill;
  };
  const Case cases[] = {{7, 4, 15}, {16, 4, 15}, {8, 4, 4}, {0, 2, 2}};
  for (const Case& c : cases) {
    grf::view().background_colour = c.background;
    calls.clear();
    draw({"x"}, 1, c.fill_argument);
    EXPECT_TRUE(logged(calls, "polygattr 1 1 " + std::to_string(c.fill))) << c.background;
  }
  // Dark bottom and right edges, light top and left edges: from the bottom left corner to
  // the bottom right and the top right in 8, on to the top left and back down in 7.
  std::size_t at = 0;
  while (at < calls.size() && calls[at] != "color 8") ++at;
  ASSERT_LT(at + 6, calls.size());
  const float xr = (grf::view().bar_right_edge + 1.0f) * 100.0f;
  const std::vector<std::pair<std::string, std::vector<float>>> edges = {
      {"move", {1.0f, 0.5f}}, {"draw", {xr, 0.5f}},  {"draw", {xr, 5.5f}},
      {"color", {7.0f}},      {"draw", {1.0f, 5.5f}}, {"draw", {1.0f, 0.5f}}};
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const std::string& call = calls[at + 1 + i];
    EXPECT_EQ(call.substr(0, call.find(' ')), edges[i].first) << call;
    const std::vector<float> v = numbers_of(call);
    ASSERT_EQ(v.size(), edges[i].second.size()) << call;
    for (std::size_t k = 0; k < v.size(); ++k) EXPECT_NEAR(v[k], edges[i].second[k], 1e-4f) << call;
  }
}

TEST_F(TextBar, APositiveCountIsTransientANegativeOneIsRecordedInTheOpenSegment) {
  struct Case {
    int n;
    bool kept;
  };
  for (const Case& c : {Case{1, false}, Case{-1, true}}) {
    grf::g_create_segment("S");
    draw({"kept?"}, c.n);
    // Afterwards the scratch segment is open for later transient drawing.
    EXPECT_TRUE(grf::grf_state().segment_open);
    EXPECT_EQ(grf::seg_index("SCRATCH"), 2);
    EXPECT_EQ(grf::view().scratch_open, 1);
    EXPECT_EQ(calls.back(), "lwidth 0");
    grf::g_delete_segment("SCRATCH");
    calls.clear();
    grf::g_draw_picture(1);  // the picture as a redraw shows it
    EXPECT_EQ(logged(calls, "text ' kept?'"), c.kept) << c.n;
    grf::g_delete_segment("S");
    calls.clear();
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(TextBar, ACountOfZeroDoesNothing) {
  grf::g_create_segment("S");
  calls.clear();
  draw({"nothing"}, 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(grf::grf_state().segment_open);
  EXPECT_EQ(grf::seg_index("SCRATCH"), -2);
  EXPECT_FLOAT_EQ(grf::view().bar_right_edge, -1.0f);
}

TEST_F(TextBar, WithoutAPictureTheBarIsDrawnWithoutKernelErrors) {
  grf::g_close_picture();
  draw({"no picture"}, 1);
  EXPECT_EQ(logged_texts(calls).size(), 1u);
  EXPECT_GT(grf::view().bar_right_edge, -1.0f);
  EXPECT_EQ(grf::view().scratch_open, 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(TextBar, TheUpperRowSitsAboveTheBarAndSharesItsRightEdge) {
  draw({"a long first row of the bar"}, 1);
  const float wide_x = (grf::view().bar_right_edge + 1.0f) * 100.0f;
  calls.clear();
  const std::vector<std::string> cells = {"up"};
  const std::vector<int> colours = {1};
  text_table_upper(cells, 1, 4, colours, 1);
  // Anchor -0.84: top at y 8, bottom 3 units lower, text 1.3 units below the top.
  ASSERT_EQ(fills(calls).size(), 1u);
  expect_box(fills(calls)[0], 1.0f, 8.0f, wide_x, 5.0f);
  ASSERT_EQ(logged_texts(calls).size(), 1u);
  EXPECT_NEAR(logged_texts(calls)[0].y, 6.7f, 1e-4f);
}

TEST_F(TextBar, MessagesAreOneCellOfAtMost80Characters) {
  struct Case {
    int attribute;
    std::string text;
    std::string drawn;  // "" for a cleared bar
    int fill;
  };
  const std::string long_text = std::string(78, 'm') + "ab" + "cut off";
  const Case cases[] = {
      {9, " Select Superelement ", " Select Superelement", 1},
      {5, " Mesh existing ", " Mesh existing", 7},
      {0, long_text, " " + std::string(78, 'm') + "ab", 1},
      {-36, std::string(36, ' '), "", 8},  // cleared in the background colour
  };
  for (const Case& c : cases) {
    calls.clear();
    show_message_gr(23, 1, c.attribute, c.text);
    const std::vector<LoggedText> texts = logged_texts(calls);
    EXPECT_TRUE(logged(calls, "polygattr 1 1 " + std::to_string(c.fill))) << c.attribute;
    if (c.drawn.empty()) {
      EXPECT_TRUE(texts.empty());
      EXPECT_FLOAT_EQ(grf::view().bar_right_edge, -1.0f);
      EXPECT_EQ(grf::view().gr_message, "");
    } else {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].text, c.drawn);
      EXPECT_TRUE(logged(calls, "color 8"));
      EXPECT_EQ(grf::view().gr_message, c.text.substr(0, 80));
    }
  }
}

// A screen that tells how wide its texts are: each character 0.6 of the text height, with a
// least height (as a window font has).
class MeasuringDevice : public grf::test::RecordingDevice {
 public:
  MeasuringDevice(std::vector<std::string>& log, float least) : RecordingDevice(log), least_(least) {}
  void text_attributes(float w, float h, int hj, int vj) override {
    height_ = std::max(h, least_);
    RecordingDevice::text_attributes(w, h, hj, vj);
  }
  float text_width(std::string_view t) const override {
    return 0.6f * height_ * static_cast<float>(t.size());
  }

 private:
  float least_, height_ = 0.0f;
};

// The node bar of the node mask (12 cells of labels and values) in a window of dx = 2 and
// dy = 2.5, on a screen whose characters are 0.6 x 1.8 dy = 2.7 wide against the 0.8 dx = 1.6
// of a cell: every text ends before the next cell's text begins, also where the screen's least
// text height keeps the texts wider than their cells.
TEST_F(TextBar, EveryTextStandsInsideItsCellOnAScreenWithWideCharacters) {
  const std::vector<std::string> cells = {
      "R =",           "   30.00", "[mm];phi =",      "   15.00", "[degr];V_re =", "-----",
      "[Vs/mm];V_im =", "   0.000", "[Vs/mm];B-Cond:", "no cond",  "Nkey:",         "  548"};
  for (const float least : {0.0f, 6.0f}) {
    SCOPED_TRACE(least);
    grf::gd_install(std::make_unique<MeasuringDevice>(calls, least));
    grf::g_window(0.0f, 200.0f, 0.0f, 250.0f);
    grf::view().bar_right_edge = -1.0f;
    calls.clear();
    draw(cells, static_cast<int>(cells.size()));
    std::vector<float> heights;
    for (const std::string& c : logged_calls(calls, "textattr")) heights.push_back(numbers_of(c)[1]);
    ASSERT_FALSE(heights.empty());
    const float shown = std::max(heights.back(), least);
    EXPECT_LT(heights.back(), char_width(2.5f)) << "the texts are made smaller";
    const std::vector<LoggedText> texts = logged_texts(calls);
    ASSERT_EQ(texts.size(), cells.size());
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
      const float end = texts[i].x + 0.6f * shown * static_cast<float>(texts[i].text.size());
      EXPECT_LT(end, texts[i + 1].x) << "\"" << texts[i].text << "\" runs into \""
                                     << texts[i + 1].text << "\"";
    }
    const float last_end =
        texts.back().x + 0.6f * shown * static_cast<float>(texts.back().text.size());
    EXPECT_LT(last_end, (grf::view().bar_right_edge + 1.0f) * 100.0f) << "inside the box";
  }
}

TEST(TextBarSize, CharacterSizeIsOnePointEightUnits) {
  EXPECT_FLOAT_EQ(char_width(2.0f), 3.6f);
  EXPECT_FLOAT_EQ(char_width(0.0f), 0.0f);
}

}  // namespace text_bar_test
}  // namespace quelm::model
