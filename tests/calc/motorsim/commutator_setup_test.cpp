// The set-up of the commutator-motor simulation: dialog corrections, the commutation table,
// positions, skew sections, current steps and the brush zone.
#include "calc/motorsim/commutator_setup.h"

#include <gtest/gtest.h>

#include <vector>

namespace quelm::calc {
namespace commutator_setup_test {

CmParams params(float width) {
  CmParams p{};
  p[2] = 10.0f;   // brush angle
  p[5] = width;
  p[10] = 2.0f;   // pole pairs
  p[11] = 2.0f;
  p[12] = 1.95f;  // parallel circuits
  p[14] = 0.0f;   // speed
  p[18] = -20.0f;  // delta brush angle
  return p;
}

TEST(CommutatorSetup, TwoPolePairsAndAFifthOfThePitchGiveTheGradedTable) {
  CmParams p = params(0.2f);
  const CmSettings s = cm_correct_params(p);
  // The period is 360 / 2 pole pairs = 180 degrees, so a pole pitch is 90 and a width of 0.2 gives
  // 18 degrees. The 1.95 parallel circuits become 2.
  EXPECT_FLOAT_EQ(s.period, 180.0f);
  EXPECT_FLOAT_EQ(s.brush_width, 18.0f);
  EXPECT_FALSE(s.block);
  EXPECT_EQ(s.circuits, 2);
  EXPECT_FLOAT_EQ(p[14], 3000.0f);
  EXPECT_FLOAT_EQ(p[18], 15.0f);
  const CommutationTable t = commutation_table(s.period, s.brush_width, s.block);
  // Each commutation reaches half the brush width, 9 degrees, to either side of 0, 90 and 180,
  // with a further point at 4.5. The current has opposite signs at 0 and 90.
  const std::vector<float> want = {0, 4.5f, 9, 81, 85.5f, 90, 94.5f, 99, 171, 175.5f, 180};
  ASSERT_EQ(t.angle.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(t.angle[i], want[i]) << i;
  EXPECT_FLOAT_EQ(t.current.front(), 0.45f);
  EXPECT_FLOAT_EQ(t.current[5], -0.45f);
}

TEST(CommutatorSetup, ANegativeWidthSelectsTheBlockTableAndWideBrushesAreLimited) {
  CmParams p = params(-0.2f);
  CmSettings s = cm_correct_params(p);
  EXPECT_TRUE(s.block);
  // The sign serves only to select the table; the width is written back as positive and gives the
  // same 18 degrees.
  EXPECT_FLOAT_EQ(p[5], 0.2f);
  EXPECT_FLOAT_EQ(s.brush_width, 18.0f);
  const CommutationTable t = commutation_table(s.period, s.brush_width, s.block);
  // Angles that appear twice are the jumps of the block form: at 9 degrees the current goes from 0
  // to 1 without a ramp.
  const std::vector<float> angles = {0, 9, 9, 81, 81, 99, 99, 171, 171, 180};
  const std::vector<float> currents = {0, 0, 1, 1, 0, 0, -1, -1, 0, 0};
  EXPECT_EQ(t.angle, angles);
  EXPECT_EQ(t.current, currents);
  p = params(0.7f);
  s = cm_correct_params(p);
  // A width of 0.7 is cut to half a pole pitch, 0.5 x 90 = 45 degrees.
  EXPECT_FLOAT_EQ(p[5], 0.5f);
  EXPECT_FLOAT_EQ(s.brush_width, 45.0f);
}

TEST(CommutatorSetup, DialogValuesOutOfRangeAreCorrected) {
  struct Case {
    int line;
    // `line` counts from 1. The values 45 and 12 are in range and must come back unchanged.
    float value, corrected;
  } cases[] = {{3, -120.0f, -90.0f}, {3, 45.0f, 45.0f},   {11, 0.0f, 1.0f},
               {12, 0.4f, 1.0f},     {19, 12.0f, 12.0f},  {15, -5.0f, 3000.0f}};
  for (const Case& c : cases) {
    CmParams p = params(0.2f);
    p[static_cast<std::size_t>(c.line - 1)] = c.value;
    cm_correct_params(p);
    EXPECT_FLOAT_EQ(p[static_cast<std::size_t>(c.line - 1)], c.corrected) << c.line;
  }
  CmParams p = params(0.2f);
  p[12] = 0.0f;
  EXPECT_EQ(cm_correct_params(p).circuits, 1);
}

TEST(CommutatorSetup, PositionsSkewSectionsAndCurrentSteps) {
  EXPECT_EQ(cm_positions(4), 48);
  EXPECT_EQ(cm_positions(10), 80);
  // With a skew angle the request of 200 is cut to 144, three times the 48 positions, while 20 is
  // kept. Without one, 900 is cut to 797.
  EXPECT_EQ(cm_skew_sections(5.0f, 200, 48), 144);
  EXPECT_EQ(cm_skew_sections(0.0f, 900, 48), 797);
  EXPECT_EQ(cm_skew_sections(5.0f, 20, 48), 20);
  int nominal = 0;
  EXPECT_EQ(cm_step_factors(5, nominal), (std::vector<float>{0.5f, 1.0f, 1.5f, 2.0f, 2.5f}));
  // `nominal` counts from 1 and points at the factor 1.0: second of the five steps, first when a
  // single step is asked for and three are returned.
  EXPECT_EQ(nominal, 2);
  EXPECT_EQ(cm_step_factors(1, nominal), (std::vector<float>{1.0f, 1.5f, 2.5f}));
  EXPECT_EQ(nominal, 1);
}

TEST(CommutatorSetup, AWindingNearTheBrushAxisIsShortCircuited) {
  EXPECT_TRUE(cm_under_brush(179.0f, 2.0f));
  EXPECT_FALSE(cm_under_brush(170.0f, 2.0f));
  // The distance has to wrap: 359.5 is half a degree from the axis at 360, just as 1.0 is one
  // degree from 0.
  EXPECT_TRUE(cm_under_brush(359.5f, 2.0f));
  EXPECT_TRUE(cm_under_brush(1.0f, 2.0f));
  // A width of 0.02 x 90 is 1.8 degrees, less than one step between positions, so the lower limit
  // of 7.5 applies.
  CmParams p = params(0.02f);
  const CmSettings s = cm_correct_params(p);
  // b / 2 x p = 1.8 degrees is raised to p x P / (positions - 1).
  EXPECT_FLOAT_EQ(cm_half_zone(s, 49), 2.0f * 180.0f / 48.0f);
}

}  // namespace commutator_setup_test
}  // namespace quelm::calc
