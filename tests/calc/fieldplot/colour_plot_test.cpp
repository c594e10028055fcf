// Colour plots: the levels and colours of the range (26 and 12 levels, the widening of a
// constant field, the minimum set to 0, a given minimum, a given range of zero width), the
// labels by co-system, the smoothing rule, and a plot of |B| over a solved square with its
// legend and the all-zero message.
#include "calc/fieldplot/colour_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/program_state.h"
#include "calc/fieldplot/field_plot_fixture.h"
#include "base/text_helpers.h"
#include "model/materials/loss_data.h"

namespace quelm::calc::colour_plot_test {
namespace {

using test::FieldPlotTest;

TEST(ColourLevels, TwentySixLevelsGiveColours45To22AndTheMaximumLevelNMinus1) {
  float vmin = 0.0f, vmax = 0.0f;
  ColourLevels lv;
  ASSERT_TRUE(colour_plot_levels(1, 0.2f, 2.4f, 0.0f, kRangeAuto, vmin, vmax, lv));
  EXPECT_EQ(lv.n, 26);
  EXPECT_FLOAT_EQ(vmin, 0.2f);
  EXPECT_FLOAT_EQ(vmax, 2.4f);
  EXPECT_EQ(lv.base - lv.level_of(0.2f), 45);
  EXPECT_EQ(lv.level_of(2.4f), 25);  // n - 1, not n
  EXPECT_EQ(lv.base - lv.level_of(2.4f), 22);
  std::set<int> colours;
  for (int i = 0; i <= 1000; ++i) colours.insert(lv.base - lv.level_of(0.2f + 2.2f * static_cast<float>(i) / 1000.0f));
  EXPECT_EQ(*colours.begin(), 22);
  EXPECT_EQ(*colours.rbegin(), 45);
  EXPECT_EQ(colours.size(), 24u);
  EXPECT_EQ(lv.colours.front(), 46);
  EXPECT_EQ(lv.colours.back(), 21);
}

TEST(ColourLevels, RangeRules) {
  struct Case {
    const char* what;
    int quantity, mode;
    float found_min, found_max, vmin_in, vmax_in;
    float minimum, step, vmin_out, vmax_out;
  };
  const float widen = 1.0000153f;
  const Case cases[] = {
      {"a minimum below 1 % becomes 0", 1, kRangeAuto, 0.004f, 1.0f, 0, 0, 0.0f, widen / 24.0f, 0.0f, 1.0f},
      {"a constant field widens", 1, kRangeAuto, 1.2f, 1.2f, 0, 0, 1.2f - 24.0f * 1.2e-6f, 1.2e-6f, 1.2f, 1.2f},
      {"a given minimum", 1, kRangeMinGiven, 0.1f, 2.0f, 0.5f, 9.0f, 0.5f, 1.5f * widen / 24.0f, 0.5f, 2.0f},
      {"a given range", 7, kRangeGiven, 0.1f, 2.0f, 0.0f, 3.0f, 0.0f, 3.0f * widen / 24.0f, 0.0f, 3.0f},
      {"twelve levels for the losses", 3, kRangeAuto, 0.0f, 5.0f, 0, 0, 0.0f, 5.0f * widen / 10.0f, 0.0f, 5.0f},
  };
  for (const Case& c : cases) {
    float vmin = c.vmin_in, vmax = c.vmax_in;
    ColourLevels lv;
    ASSERT_TRUE(colour_plot_levels(c.quantity, c.found_min, c.found_max, 0.0f, c.mode, vmin, vmax, lv)) << c.what;
    EXPECT_NEAR(lv.minimum, c.minimum, 1e-6f) << c.what;
    EXPECT_NEAR(lv.step, c.step, 1e-7f) << c.what;
    EXPECT_NEAR(vmin, c.vmin_out, 1e-6f) << c.what;
    EXPECT_NEAR(vmax, c.vmax_out, 1e-6f) << c.what;
  }
  float vmin = 0.0f, vmax = 0.0f;
  ColourLevels lv;
  EXPECT_FALSE(colour_plot_levels(1, 0.0f, 0.0f, 0.0f, kRangeAuto, vmin, vmax, lv));
}

// A given range of zero width (both limits 0) leaves a step of 0: every value in it takes
// level n - 1, the displacements and stresses as the field quantities.
TEST(ColourLevels, AGivenRangeOfZeroWidthPutsEveryValueOnLevelNMinus1) {
  for (const int quantity : {1, 21, 32}) {
    float vmin = 0.0f, vmax = 0.0f;
    ColourLevels lv;
    ASSERT_TRUE(colour_plot_levels(quantity, -3.0f, 5.0f, 0.0f, kRangeGiven, vmin, vmax, lv));
    ASSERT_EQ(lv.step, 0.0f) << quantity;
    EXPECT_EQ(lv.level_of(0.0f), 25) << quantity;
  }
}

TEST(ColourLevels, TwelveLevelsUseColours33To24AndTheDemagnetisingTop) {
  // Quantity 2 in a given range whose upper limit lies above the largest demagnetising field:
  // that field is the top and comes back in vmax; a lower limit at the top becomes 0.4 top.
  float vmin = 500.0f, vmax = 900.0f;
  ColourLevels lv;
  ASSERT_TRUE(colour_plot_levels(2, 0.0f, 400.0f, 400.0f, kRangeGiven, vmin, vmax, lv));
  EXPECT_EQ(lv.n, 12);
  EXPECT_FLOAT_EQ(vmax, 400.0f);
  EXPECT_FLOAT_EQ(vmin, 160.0f);
  EXPECT_EQ(lv.base - lv.level_of(160.0f), 33);
  EXPECT_EQ(lv.base - lv.level_of(400.0f), 24);
}

TEST(ColourLabels, ByQuantityAndCoSystem) {
  struct Case {
    int quantity, coord;
    const char* label;
  };
  const Case cases[] = {{1, kCoordCartesian, "|B| [T]"},     {5, kCoordCartesian, "Bx [T]"},
                        {5, kCoordRz, "Br [T]"},            {6, kCoordRz, "Bz [T]"},
                        {6, kCoordPolar, "Bphi [T]"},       {9, kCoordPolar, "Hphi [kA/m]"},
                        {9, kCoordCartesian, "Hy [kA/m]"},  {17, kCoordPolar, "I [A/mm**2]"},
                        {30, kCoordCartesian, "Temp [degree K]"}, {11, kCoordCartesian, ""}};
  for (const Case& c : cases) {
    const std::string label = colour_quantity_label(c.quantity, c.coord);
    EXPECT_EQ(label.size(), 40u);
    EXPECT_EQ(trimmed(label), c.label) << c.quantity << " " << c.coord;
  }
}

TEST(ColourSmoothing, NeighboursReplaceTheOwnColourOnlyWhenTheyAgreeOrLieBelowIt) {
  struct Case {
    int own;
    std::vector<int> neighbours;
    int expected;
  };
  const Case cases[] = {
      {30, {}, 30},                  // no neighbour
      {30, {25}, 30},                // one neighbour
      {30, {25, 0}, 30},             // last neighbour uncoloured: own colour
      {30, {25, 7}, 30},             // last neighbour below the range: own colour
      {0, {25, 25}, 0},              // no own colour: nothing
      {30, {25, 25}, 25},            // two agree
      {30, {25, 26}, 30},            // two differ
      {30, {25, 25, 25, 25}, 25},    // four agree
      {30, {25, 25, 25, 26}, 30},    // four differ
      {30, {25, 25, 25}, 25},        // three agree
      {30, {25, 25, 40}, 25},        // a = b, own above
      {20, {25, 25, 40}, 20},        // a = b, own below
      {30, {40, 25, 25}, 25},        // b = c, own above
      {30, {25, 40, 25}, 25},        // a = c, own above
      {30, {30, 22, 24}, 24},        // own = a, above b and c: max(b, c)
      {30, {22, 30, 24}, 24},        // own = b, above a and c: max(a, c)
      {30, {22, 24, 30}, 24},        // own = c, above a and b: max(a, b)
      {30, {22, 24, 26}, 26},        // own above all three: their maximum
      {23, {22, 24, 26}, 23},        // otherwise own
  };
  for (const Case& c : cases)
    EXPECT_EQ(smooth_colour(c.own, c.neighbours), c.expected)
        << c.own << " with " << c.neighbours.size() << " neighbours";
}

using ColourPlot = FieldPlotTest;

TEST_F(ColourPlot, FluxDensityOverASquareFillsEveryElementAndDrawsTheLegend) {
  // A = y x / 2 + x: B = (x / 2, -(y / 2 + 1)), |B| differs from element to element.
  const evals::test::GridModel m = test::unit_square(6);
  evals::test::set_potential([](double x, double y) { return 0.5 * x * y + x; });
  std::vector<std::int32_t> keys = get_all_ele_keys();
  ASSERT_EQ(keys.size(), 72u);
  int count = static_cast<int>(keys.size());
  float vmin = 0.0f, vmax = 0.0f;
  plot_color_quant0(keys, count, 1, kRangeAuto, vmin, vmax);
  EXPECT_EQ(count, 72);
  EXPECT_GT(vmax, vmin);
  EXPECT_EQ(field_plots().colour_plot_quantity, 1);
  // Every element filled in a level colour; the legend's 26 boxes after them.
  int element_fills = 0, legend_fills = 0;
  int colour = -1;
  for (const std::string& line : calls) {
    if (line.rfind("polygattr ", 0) == 0) colour = static_cast<int>(grf::test::logged_numbers(line).at(2));
    if (line.rfind("fill ", 0) != 0) continue;
    if (element_fills < 72) {
      EXPECT_GE(colour, 22);
      EXPECT_LE(colour, 45);
      ++element_fills;
    } else {
      ++legend_fills;
    }
  }
  EXPECT_EQ(element_fills, 72);
  EXPECT_EQ(legend_fills, 26);
  bool title = false;
  for (const grf::test::LoggedText& t : grf::test::logged_texts(calls)) title = title || t.text == "|B| [T]";
  EXPECT_TRUE(title);
  EXPECT_EQ(grf::view().colour_plot_26, 1);
}

// Where the flux density is zero (the left half of the square, where the potential is held
// at zero, as in the corners of an air box) the automatic scale starts at 0 and those
// elements get the colour of its lowest level (45), for |B| and for its components; none is
// left white.
TEST_F(ColourPlot, ElementsWithoutFluxDensityTakeTheColourOfTheScalesMinimum) {
  const evals::test::GridModel m = test::unit_square(6);
  evals::test::set_potential([](double x, double y) { return x > 0.5 ? (x - 0.5) * (1.0 + y) : 0.0; });
  for (const int quantity : {1, 6}) {
    calls.clear();
    std::vector<std::int32_t> keys = get_all_ele_keys();
    ASSERT_EQ(keys.size(), 72u);
    int count = static_cast<int>(keys.size());
    float vmin = 0.0f, vmax = 0.0f;
    plot_color_quant0(keys, count, quantity, kRangeAuto, vmin, vmax);
    EXPECT_EQ(count, 72) << quantity;
    int element_fills = 0, lowest = 0, colour = -1;
    for (const std::string& line : calls) {
      if (line.rfind("polygattr ", 0) == 0) colour = static_cast<int>(grf::test::logged_numbers(line).at(2));
      if (line.rfind("fill ", 0) != 0 || ++element_fills > 72) continue;
      EXPECT_GE(colour, 22) << quantity;
      EXPECT_LE(colour, 45) << quantity;
      if (colour == 45) ++lowest;
    }
    EXPECT_EQ(element_fills, 72 + 26) << quantity << ": every element and the legend";
    if (quantity == 1) {
      EXPECT_EQ(vmin, 0.0f);
      EXPECT_GE(lowest, 36) << "the 36 elements of the left half at the minimum";
    }
  }
}

TEST_F(ColourPlot, AllValuesZeroDrawNothingAndSetTheCountToZero) {
  test::unit_square(2);
  evals::test::set_potential([](double x, double) { return x; });
  // The remanence is zero everywhere: quantity 15 finds nothing.
  std::vector<std::int32_t> keys = get_all_ele_keys();
  int count = static_cast<int>(keys.size());
  float vmin = 0.0f, vmax = 0.0f;
  plot_color_quant0(keys, count, 15, kRangeAuto, vmin, vmax);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(grf::test::logged_calls(calls, "fill").empty());
}

// A plot over all elements in the set range takes the colour scale the model keeps (the one
// the FE control data set from m.b_max and the model file saves): with its top at 1.2 T the
// elements of |B| above it are drawn in the colour above the scale (16), with the default top
// of 2.4 T none.
TEST_F(ColourPlot, APlotOfAllElementsInTheSetRangeTakesTheModelsColourScale) {
  test::unit_square(6);  // |B| from 1 to 1.58 T
  evals::test::set_potential([](double x, double y) { return 0.5 * x * y + x; });
  auto above_the_scale = [this] {
    int fills = 0, colour = -1;
    for (const std::string& line : calls) {
      if (line.rfind("polygattr ", 0) == 0) colour = static_cast<int>(grf::test::logged_numbers(line).at(2));
      if (line.rfind("fill ", 0) == 0 && colour == 16) ++fills;
    }
    return fills;
  };
  model::FeLossCoeffs& fe = *state().model.fe_loss;
  fe.basind[model::kColourScaleMin] = 0.0f;
  fe.basind[model::kColourScaleMax] = 2.4f;  // the program's start
  plot_color_all(kRangeGiven, 1);
  EXPECT_EQ(above_the_scale(), 0);
  calls.clear();
  fe.basind[model::kColourScaleMax] = 1.2f;
  plot_color_all(kRangeGiven, 1);
  EXPECT_GT(above_the_scale(), 0);
  EXPECT_LT(above_the_scale(), 72);
}

}  // namespace
}  // namespace quelm::calc::colour_plot_test
