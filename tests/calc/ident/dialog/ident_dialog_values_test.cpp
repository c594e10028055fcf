// The value corrections of the interactive identification masks, case by case.
#include "calc/ident/dialog/ident_dialog_values.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/runs/multi_ctrl.h"

namespace quelm::calc {
namespace {

// Checks the corrections applied to values typed into the identification masks, by calling free
// functions with literal inputs and comparing what comes back. Most groups pair an entry beyond a
// limit with one that passes unchanged, so both sides of the limit are pinned. No state is shared
// between the tests, and the streamed entry tells which row of a table failed.
TEST(IdentDialogValues, CurrentAndStepCounts) {
  EXPECT_FLOAT_EQ(ident_current(-12.5f).current, 12.5f);
  EXPECT_FALSE(ident_current(-12.5f).per_unit);
  EXPECT_FLOAT_EQ(ident_current(0.0f).current, 1.0f);
  EXPECT_TRUE(ident_current(0.0f).per_unit);
  // Both counts round to the nearest whole number and stop at 16; they differ at the bottom, where
  // 0.3 gives 1 current step but 2 beta steps.
  struct Case { float value; int current_steps, beta_steps; } cases[] = {
      {25.0f, 16, 16}, {0.3f, 1, 2}, {1.0f, 1, 2}, {20.7f, 16, 16}, {6.6f, 7, 7}, {16.4f, 16, 16}};
  for (const Case& c : cases) {
    EXPECT_EQ(ident_current_steps(c.value), c.current_steps) << c.value;
    EXPECT_EQ(ident_beta_steps(c.value), c.beta_steps) << c.value;
  }
}

TEST(IdentDialogValues, TheBetaRangeAndItsDAxisOffset) {
  struct Case { float entered_last, entered_first, first, last, offset; } cases[] = {
      {400.0f, 0.0f, -180.0f, 180.0f, 0.0f},  // 400 is cut to 360, then 0..360 is -180..180
      {180.0f, 360.0f, -180.0f, 0.0f, 0.0f},  // exchanged to 180..360, then -180..0
      {200.0f, 100.0f, 100.0f, 200.0f, 180.0f},
      {0.0f, -50.0f, -50.0f, 0.0f, 0.0f},
      {-400.0f, 10.0f, 10.0f, 360.0f, 0.0f},  // -400 becomes +360; the offset stays 0 at 360
  };
  for (const Case& c : cases) {
    // Each end is limited on its own before the pair is ordered and shifted. The table lists the
    // last angle first, while the call takes the first angle first.
    const BetaRange r =
        ident_beta_range(ident_beta_limit(c.entered_first), ident_beta_limit(c.entered_last));
    EXPECT_FLOAT_EQ(r.first, c.first) << c.entered_last << "/" << c.entered_first;
    EXPECT_FLOAT_EQ(r.last, c.last) << c.entered_last << "/" << c.entered_first;
    EXPECT_FLOAT_EQ(r.d_offset, c.offset) << c.entered_last << "/" << c.entered_first;
  }
}

TEST(IdentDialogValues, MachineData) {
  EXPECT_EQ(ident_skew_note(3.0f, 0), " External Skewing ");
  EXPECT_EQ(ident_skew_note(3.0f, 5), " Internal Skewing ");
  EXPECT_TRUE(ident_skew_note(0.0f, 5).empty());
  EXPECT_FLOAT_EQ(ident_parallel_windings(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(ident_parallel_windings(2.0f), 2.0f);
  EXPECT_EQ(ident_pole_pairs(0.5f), 1);
  EXPECT_EQ(ident_pole_pairs(3.9f), 3);
  EXPECT_EQ(ident_poles_simulated(0.0f), 2);
  EXPECT_EQ(ident_poles_simulated(3.5f), 4);
  // 0.9 fits a coefficient in percent per degree counted from 20 degrees: 1 - 0.001 * 100.
  EXPECT_FLOAT_EQ(ident_temperature_factor(120.0f, -0.1f), 0.9f);
  // The period is capped at 360 / p: 91.3 exceeds 90 for p = 4, while 120 for p = 3 sits on the
  // limit and is not flagged.
  struct Case { float period; int p; float result; bool corrected; } cases[] = {
      {91.3f, 4, 90.0f, true}, {89.0f, 4, 89.0f, false}, {120.0f, 3, 120.0f, false},
      {180.0f, 3, 120.0f, true}};
  for (const Case& c : cases) {
    bool corrected = false;
    EXPECT_FLOAT_EQ(ident_rotating_period(c.period, c.p, corrected), c.result) << c.period;
    EXPECT_EQ(corrected, c.corrected) << c.period;
  }
}

TEST(IdentDialogValues, MotionOfTheRun) {
  EXPECT_EQ(ident_move_positions(500), 200);
  EXPECT_EQ(ident_move_positions(30), 30);
  // With skew the sections are capped at three times the positions: 3 * 30 = 90.
  EXPECT_EQ(ident_skew_sections(5.0f, 700, 30), 90);
  EXPECT_EQ(ident_skew_sections(5.0f, 1000, 200), 600);
  EXPECT_EQ(ident_skew_sections(0.0f, 1000, 30), 797);
  EXPECT_EQ(ident_skew_sections(0.0f, 800, 30), 800);
  // Zero speed still yields a non-zero omega, minus the pole pairs, while the frequency stays
  // positive.
  const RunOmega standstill = run_omega(true, 0.0f, 3, 0.0f);
  EXPECT_DOUBLE_EQ(standstill.omega, -3.0);
  EXPECT_NEAR(standstill.frequency, 3.0 / (2.0 * M_PI), 1e-12);
  // 2 m/s over a 20 mm period is 2 * 1000 / 20 = 100 Hz.
  const RunOmega linear = run_omega(false, 2.0f, 0, 20.0f);
  EXPECT_NEAR(linear.omega, 628.3185, 1e-3);
  EXPECT_NEAR(linear.frequency, 100.0, 1e-9);
  EXPECT_NEAR(run_omega(false, 0.0f, 0, 20.0f).frequency, 0.15915494, 1e-8);
  EXPECT_NEAR(run_omega(true, 3000.0f, 2, 0.0f).frequency, 100.0, 1e-9);
  EXPECT_TRUE(ident_exchange_paths(0.010f, 0.0f, 0.0f, 0.012f)) << "the inner circle first";
  EXPECT_FALSE(ident_exchange_paths(0.0f, 0.012f, 0.010f, 0.0f));
}

TEST(IdentDialogValues, TheCurrentGridOfTheFluxLinkageIdentification) {
  const IdentLimits id = ident_limits(-100.0f, 0.0f);
  EXPECT_FLOAT_EQ(id.max, 0.0f);
  EXPECT_FLOAT_EQ(id.min, -100.0f);
  EXPECT_TRUE(id.exchanged);
  // A step is kept while it divides the span into few enough parts, otherwise the span is split
  // into 15. The sign of the entry is dropped and a step wider than the span becomes the span.
  struct Case { float entry, span, step; } cases[] = {
      {1.0f, 100.0f, 100.0f / 15.0f},  // 100 steps would be too many
      {0.0f, 100.0f, 100.0f},          // the whole span
      {-25.0f, 100.0f, 25.0f},
      {150.0f, 100.0f, 100.0f},
      {7.0f, 100.0f, 7.0f},            // 14 steps
      {6.0f, 100.0f, 100.0f / 15.0f},  // 17 steps
      {0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ident_current_step(c.entry, c.span), c.step) << c.entry << " over " << c.span;
}

}  // namespace
}  // namespace quelm::calc
