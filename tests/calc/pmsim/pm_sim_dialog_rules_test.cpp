// The rules that turn the entries of the PM motor simulation's dialogue into the run's values.
#include "calc/pmsim/pm_sim_dialog_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/ident/dialog/ident_dialog_values.h"
#include "model/runs/multi_ctrl.h"
#include "model/windings/poc_file.h"

namespace quelm::calc {
namespace pm_sim_dialog_rules_test {
namespace {

// Feeds literal dialogue entries to the rule functions of the simulation and checks the values
// they return. Each test stands alone and sets up no program state, so their order does not
// matter. Tables of cases cover rules with thresholds, with the inputs streamed into the failure
// message to identify the row. Values that must come out unchanged or as whole numbers are
// compared exactly, computed ones mostly with a float tolerance.
TEST(PmSimDialogRules, TheSignOfTheCurrentChoosesMotorOrGenerator) {
  struct Case {
    float current, angle, want_current, want_angle;
    int motor;
  } cases[] = {
      {-10.0f, 30.0f, 10.0f, 150.0f, 0},  // a negative current at a motor angle: generator
      {10.0f, 30.0f, 10.0f, 30.0f, 1},
      {-10.0f, 120.0f, 10.0f, 120.0f, 0},  // the angle beyond 90 is kept
      {10.0f, -95.0f, 10.0f, -95.0f, 0},
      {10.0f, 90.0f, 10.0f, 90.0f, 1},  // exactly 90 is still a motor
  };
  for (const Case& c : cases) {
    // The result holds the current's magnitude. Only a negative current within the motor range
    // mirrors the angle: -10 at 30 gives 10 at 180 - 30 = 150.
    const PmSimCurrentSign s = pm_sim_current_sign(c.current, c.angle);
    EXPECT_EQ(s.current, c.want_current) << c.current << " " << c.angle;
    EXPECT_FLOAT_EQ(s.angle, c.want_angle) << c.current << " " << c.angle;
    EXPECT_EQ(s.motor, c.motor) << c.current << " " << c.angle;
    // The note follows the motor flag, not the sign of the current, so 10 at -95 raises it too.
    EXPECT_EQ(s.generator_note, c.motor == 0);
  }
  EXPECT_STREQ(kPmSimGeneratorNote, "Current IQ < 0.0, Generator ?");
}

TEST(PmSimDialogRules, FewSkewSectionsMeanInfiniteSkew) {
  struct Case {
    float value;
    int sections;
  } cases[] = {{1.0f, 0}, {-1.9f, 0}, {0.0f, 0}, {2.0f, 2}, {4.6f, 5}};
  // Values round to the nearest whole number, 4.6 to 5, and a result below 2 becomes 0, which
  // stands for infinite skew.
  for (const Case& c : cases) EXPECT_EQ(pm_sim_skew_sections(c.value), c.sections) << c.value;
  EXPECT_EQ(ident_skew_note(5.0f, pm_sim_skew_sections(1.0f)), " External Skewing ");
  EXPECT_EQ(ident_skew_note(5.0f, 4), " Internal Skewing ");
}

TEST(PmSimDialogRules, ThePeriodIsCheckedAgainstThePolePairs) {
  struct Case {
    float period;
    int pairs;
    bool fits;
  } cases[] = {{90.0f, 4, true}, {95.0f, 4, false}, {88.75f, 4, true}, {91.25f, 4, true},
               {88.7f, 4, false}, {180.0f, 2, true}, {360.0f, 0, true}};
  for (const Case& c : cases) EXPECT_EQ(pm_sim_period_fits(c.period, c.pairs), c.fits) << c.period;
}

TEST(PmSimDialogRules, TheLinearMachineHasHalfItsSimulatedPolesPerSector) {
  // Half the product of the two entries: 1 * 4 / 2 = 2 and 2 * 3 / 2 = 3.
  EXPECT_EQ(pm_sim_linear_pole_pairs(1.0f, 4.0f), 2);
  EXPECT_EQ(pm_sim_linear_pole_pairs(2.0f, 3.0f), 3);
  // Zero entries count as 1 each, and the half of one pole truncates to 0.
  EXPECT_EQ(pm_sim_linear_pole_pairs(0.0f, 0.0f), 0) << "one pole: no whole pair";
  EXPECT_EQ(pm_sim_linear_pole_pairs(1.0f, 2.0f), 1);
}

TEST(PmSimDialogRules, BlockCurrentsBreakAtTwelfthsAndSixthsOfThePeriod) {
  const PmSimBreakpoints rec = pm_sim_block_breakpoints(model::kShapeRec, 120.0f);
  // A wrong size has to end the test here, because the loop below indexes ten entries.
  ASSERT_EQ(rec.x.size(), 10u);
  // For a period of 120 the breaks lie at 1/12, 5/12, 7/12 and 11/12. Each appears twice, once
  // with the old and once with the new value, which makes the step vertical.
  const float want_x[] = {0, 10, 10, 50, 50, 70, 70, 110, 110, 120};
  const float want_v[] = {0, 0, 1, 1, 0, 0, -1, -1, 0, 0};
  for (std::size_t k = 0; k < 10; ++k) {
    EXPECT_FLOAT_EQ(rec.x[k], want_x[k]) << k;
    EXPECT_EQ(rec.value[k], want_v[k]) << k;
  }
  const PmSimBreakpoints re6 = pm_sim_block_breakpoints(model::kShapeRe6, 60.0f);
  ASSERT_EQ(re6.x.size(), 12u);
  EXPECT_FLOAT_EQ(re6.x[1], 10.0f);
  EXPECT_FLOAT_EQ(re6.x[11], 60.0f);
  EXPECT_EQ(re6.value[8], -1.0f);
  // A sine shape has no breakpoints, so callers get an empty list.
  EXPECT_TRUE(pm_sim_block_breakpoints(model::kShapeSin, 60.0f).x.empty());
}

TEST(PmSimDialogRules, BlockCurvesAreDrawnApartSineCurvesAsTheyAre) {
  // Curve 0 is raised by 0.7 % and the later ones lowered by as much, so that coinciding flat
  // parts stay distinguishable.
  EXPECT_FLOAT_EQ(pm_sim_curve_factor(0, model::kShapeRec), 1.007f);
  EXPECT_FLOAT_EQ(pm_sim_curve_factor(1, model::kShapeRec), 0.993f);
  EXPECT_FLOAT_EQ(pm_sim_curve_factor(2, model::kShapeRe6), 0.993f);
  EXPECT_EQ(pm_sim_curve_factor(0, model::kShapeSin), 1.0f);
  EXPECT_EQ(pm_sim_curve_factor(1, model::kShapeCos), 1.0f);
}

TEST(PmSimDialogRules, AnUnsymmetricalSetIsNotedInColumns49To78) {
  // A sum of 0.01 against a current of 1 is still taken as symmetrical; 0.5 is not.
  EXPECT_EQ(pm_sim_current_title(false, 0.01f, 1.0f), " Coil currents [A]");
  EXPECT_EQ(pm_sim_current_title(true, 0.0f, 1.0f), " Coil currents [pu]");
  const std::string t = pm_sim_current_title(false, 0.5f, 1.0f);
  ASSERT_EQ(t.size(), 78u);
  // Offset 48 counts from zero, hence column 49; 48 + 30 characters give the length of 78.
  EXPECT_EQ(t.substr(48, 30), "blue line: sum of wdg currents");
  EXPECT_EQ(t.substr(0, 18), " Coil currents [A]");
  EXPECT_EQ(t.find_first_not_of(' ', 18), 48u);
}

TEST(PmSimDialogRules, TheDataSheetCurrentBecomesThePeakOfOneWinding) {
  // The peak is 10 * sqrt(2) = 14.142; connection 2 divides it by sqrt(3), giving 8.165.
  EXPECT_NEAR(pm_sim_sheet_amplitude(10.0f, 1.0f, 2), 8.165f, 5e-4f);
  EXPECT_NEAR(pm_sim_sheet_amplitude(10.0f, 1.0f, 1), 14.142f, 5e-4f);
  EXPECT_NEAR(pm_sim_sheet_amplitude(10.0f, 2.0f, 1), 7.071f, 5e-4f);
  // Zero parallel windings count as one, which avoids a division by zero.
  EXPECT_NEAR(pm_sim_sheet_amplitude(10.0f, 0.0f, 0), 14.142f, 5e-4f);
}

TEST(PmSimDialogRules, TheMotionLimitsFollowTheSteps) {
  // With a skew angle, 400 is cut to 300 while 200 passes unchanged.
  EXPECT_EQ(pm_sim_skew_limit(5.0f, 400, 100), 300);
  EXPECT_EQ(pm_sim_skew_limit(5.0f, 200, 100), 200);
  EXPECT_EQ(pm_sim_skew_limit(0.0f, 400, 100), 400) << "no skew angle: left alone";
  EXPECT_TRUE(pm_sim_asks_step_size(12));
  // Step 12 asks for the step size without needing the field file; from 13 the file is opened too,
  // unless the last argument is true.
  EXPECT_FALSE(pm_sim_opens_field_file(12, false));
  EXPECT_TRUE(pm_sim_asks_step_size(13));
  EXPECT_TRUE(pm_sim_opens_field_file(13, false));
  EXPECT_FALSE(pm_sim_opens_field_file(13, true));
  EXPECT_FALSE(pm_sim_asks_step_size(11));
}

TEST(PmSimDialogRules, AStandingMachineTakesMinusThePolePairs) {
  const RunOmega w = run_omega(true, 0.0f, 2, 0.0f);
  EXPECT_DOUBLE_EQ(w.omega, -2.0);
  // The frequency is the magnitude of omega over 2 pi, 2 / 6.2832 = 0.31831, so the minus sign
  // does not carry over.
  EXPECT_NEAR(w.frequency, 0.31831, 1e-5);
  EXPECT_NEAR(run_omega(false, 0.0f, 0, 30.0f).frequency, 0.15915494, 1e-7);
  // A second path outside the first is exchanged with it, one inside stays.
  EXPECT_TRUE(ident_exchange_paths(0.030f, 0.0f, 0.040f, 0.0f));
  EXPECT_FALSE(ident_exchange_paths(0.030f, 0.0f, 0.020f, 0.0f));
}

}  // namespace
}  // namespace pm_sim_dialog_rules_test
}  // namespace quelm::calc
