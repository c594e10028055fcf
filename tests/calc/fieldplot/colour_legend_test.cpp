// The colour legend: the column of boxes growing upward from its corner, a label at every
// second box in the layout chosen from the first and last level, the title in one or two lines,
// and the text colour on a light background.
#include "calc/fieldplot/colour_legend.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/fieldplot/field_plot_fixture.h"

namespace quelm::calc::colour_legend_test {
namespace {

class ColourLegend : public test::FieldPlotTest {
 protected:
  void SetUp() override {
    FieldPlotTest::SetUp();
    grf::g_window(-1.0f, 1.0f, -1.0f, 1.0f);  // normalised and window coordinates agree
    // Drops whatever the set-up has logged, so that the counts and positions in the tests cover
    // the legend alone.
    calls.clear();
  }
  static std::vector<float> levels(int n, float low, float high) {
    std::vector<float> v;
    // Both ends are included, so n must be at least 2; 26 levels from 0 to 2.4 are 0.096 apart.
    for (int k = 0; k < n; ++k) v.push_back(low + (high - low) * static_cast<float>(k) / static_cast<float>(n - 1));
    return v;
  }
  static std::vector<int> colours(int n, int base) {
    std::vector<int> c;
    // Colours run downward from base - 1: 26 colours with base 47 are 46 to 21.
    for (int k = 1; k <= n; ++k) c.push_back(base - k);
    return c;
  }
};

TEST_F(ColourLegend, TwentySixBoxesFromMinus04To064WithThirteenLabels) {
  color_scale(0.65f, -0.4f, levels(26, 0.0f, 2.4f), colours(26, 47), "|B| [T]");
  const std::vector<std::string> fills = grf::test::logged_calls(calls, "fill");
  ASSERT_EQ(fills.size(), 26u);
  const std::vector<float> first = grf::test::logged_numbers(fills.front());
  const std::vector<float> last = grf::test::logged_numbers(fills.back());
  EXPECT_NEAR(first.at(0), 0.61f, 1e-6f);
  EXPECT_NEAR(first.at(1), -0.4f, 1e-6f);
  // 26 boxes of height 0.04 cover 1.04, from -0.4 to 0.64. The same 0.04 is the offset of the box
  // edge (0.61) and of the labels (0.69) from the given x of 0.65.
  EXPECT_NEAR(last.at(5), 0.64f, 1e-5f);  // the top edge of the last box
  const std::vector<grf::test::LoggedText> texts = grf::test::logged_texts(calls);
  ASSERT_EQ(texts.size(), 14u);  // the title and 13 labels
  EXPECT_EQ(texts[0].text, "|B| [T]");
  EXPECT_EQ(texts[1].text, "0.00");  // F4.2
  EXPECT_NEAR(texts[1].x, 0.69f, 1e-6f);
  EXPECT_NEAR(texts[1].y, -0.36f, 1e-6f);
  // Level 25 has index 24, so its value is 2.4 * 24 / 25 = 2.304, printed with two decimals.
  EXPECT_EQ(texts[13].text, "2.30");  // level 25
}

TEST_F(ColourLegend, TwelveLevelsUseTallerBoxesAndSixLabels) {
  color_scale(0.65f, -0.4f, levels(12, 0.0f, 2.4f), colours(12, 35), "-H [kA/m]");
  const std::vector<std::string> fills = grf::test::logged_calls(calls, "fill");
  ASSERT_EQ(fills.size(), 12u);
  // Twelve boxes of height 0.057 cover 0.684, which puts the top at 0.284.
  EXPECT_NEAR(grf::test::logged_numbers(fills.back()).at(5), 0.284f, 1e-5f);
  EXPECT_EQ(grf::test::logged_texts(calls).size(), 7u);
}

TEST(LegendLabels, LayoutByFirstAndLastLevel) {
  struct Case {
    float first, last;
    const char* format;
  };
  // With a first level of zero the last level decides the layout. The rows that end in 1.0 differ
  // only in their negative first level, which then decides it.
  const Case cases[] = {{0.0f, 0.5f, "(F5.3)"},   {0.0f, 2.4f, "(F4.2)"},    {0.0f, 50.0f, "(F5.1)"},
                        {0.0f, 500.0f, "(F5.0)"}, {0.0f, 5000.0f, "(F6.0)"}, {0.0f, 0.05f, "(G9.3)"},
                        {0.0f, 2.0e4f, "(G9.3)"}, {-0.5f, 1.0f, "(F6.3)"},   {-5.0f, 1.0f, "(F6.2)"},
                        {-50.0f, 1.0f, "(F6.1)"}, {-250.0f, 300.0f, "(F5.0)"}, {-5000.0f, 1.0f, "(F6.0)"},
                        {-0.05f, 1.0f, "(G10.3)"}};
  for (const Case& c : cases) EXPECT_EQ(legend_label_format(c.first, c.last), c.format) << c.first << " " << c.last;
  // Labels are filled with blanks on the right to ten characters, whatever the width in the
  // format.
  EXPECT_EQ(legend_label("(F4.2)", 1.2f), "1.20      ");
  EXPECT_EQ(legend_label("(F5.0)", -250.0f), "-250.     ");
}

TEST_F(ColourLegend, LongTitleIsSplitAfterTwentyCharactersAndLightBackgroundGetsBlackText) {
  grf::view().background_colour = 7;
  const std::vector<float> l = levels(12, 0.0f, 1.0f);
  // The title has 21 characters, one more than the first line takes, so the second line holds a
  // single character.
  color_scale(0.65f, -0.4f, l, colours(12, 35), "123456789012345678901");
  const std::vector<grf::test::LoggedText> texts = grf::test::logged_texts(calls);
  ASSERT_GE(texts.size(), 2u);
  // Here top is -0.4 + 0.684 + 0.019 = 0.303, the height of the second title line; the first line
  // stands two box heights above it, at 0.417.
  const float h = 0.057f, top = -0.4f + 12.0f * h + h / 3.0f;
  EXPECT_EQ(texts[0].text, "12345678901234567890");
  EXPECT_NEAR(texts[0].x, 0.61f - h, 1e-5f);
  EXPECT_NEAR(texts[0].y, top + 2.0f * h, 1e-5f);
  EXPECT_EQ(texts[1].text, "1");
  EXPECT_NEAR(texts[1].y, top, 1e-5f);
  EXPECT_EQ(grf::test::logged_calls(calls, "color").front(), "color 8");
}

}  // namespace
}  // namespace quelm::calc::colour_legend_test
