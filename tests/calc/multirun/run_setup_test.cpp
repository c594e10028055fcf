// The rules of a multi-position run that need no model: the number of positions from the
// request, the skew slices and their positions, and the coil current of a current step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multirun/multi_setup.h"
#include "calc/multirun/position_currents.h"
#include "calc/multirun/skew_slices.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/poc_file.h"

namespace quelm::calc {
namespace run_setup_test {

constexpr double kDeg = kPiDouble / 180.0;

TEST(RunSetup, PositionsFromTheRequest) {
  // 12 slots, 2 pole pairs, 3 phases, a range of 90 degrees: the periodicity count is 12, so
  // a request above 25 becomes nint(90 / 30) x 10 + 1.
  PositionRequest machine;
  machine.slots = 12;
  machine.pole_pairs = 2;
  machine.phases = 3;
  machine.range = static_cast<float>(90.0 * kDeg);
  struct Case {
    const char* name;
    int request, periodicity, table_flag, keep, slots;
    int positions, request_word;
    PositionRule rule;
    const char* note;  // the line of a run that takes another count (30 degrees a cogging period)
  };
  const Case cases[] = {
      {"periodicity 30", 30, 1, 0, 0, 12, 31, 31, PositionRule::Periodic,
       " 31 positions, not the 30 asked: 10 a cogging period of 30.000 Degr"},
      {"periodicity forbidden by argument 1", 30, 0, 0, 0, 12, 30, 30, PositionRule::Asked, ""},
      {"periodicity forbidden by the table flag", 30, 1, 1, 0, 12, 30, 30, PositionRule::Asked,
       ""},
      {"negative request by magnitude", -30, 1, 0, 0, 12, 30, -30, PositionRule::Asked, ""},
      {"few positions become 13", 8, 1, 0, 0, 12, 13, 8, PositionRule::Minimum,
       " 13 positions, not the 8 asked: at least 13"},
      {"kept as requested", 8, 1, 0, 1, 12, 8, 8, PositionRule::Asked, ""},
      {"no request is one position", 0, 1, 0, 0, 12, 1, 0, PositionRule::Asked, ""},
      {"1000 is capped at 799", 1000, 1, 0, 0, 0, 799, 1000, PositionRule::Capped,
       " 799 positions, not the 1000 asked: at most 799"},
      {"the periodicity never lowers the request", 700, 1, 0, 0, 12, 700, 700,
       PositionRule::Asked, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PositionRequest r = machine;
    r.request = c.request;
    r.periodicity = c.periodicity;
    r.table_flag = c.table_flag;
    r.keep_positions = c.keep;
    r.slots = c.slots;
    int word = c.request;
    PositionRule rule = PositionRule::WindingShift;
    EXPECT_EQ(run_positions(r, word, &rule), c.positions);
    EXPECT_EQ(word, c.request_word);
    EXPECT_EQ(rule, c.rule);
    EXPECT_EQ(position_count_note(std::abs(c.request), c.positions, rule, 30.0), c.note);
  }
  // The windings shifted slot by slot: one position a slot pitch.
  EXPECT_EQ(position_count_note(12, 13, PositionRule::WindingShift, 7.5),
            " 13 positions, not the 12 asked: windings shifted by slot pitches of  7.500 Degr");
}

TEST(RunSetup, SkewSlicesFromHalfTheSkewAheadToHalfBehindAndOnceUnshifted) {
  // 10 degrees in 5 steps over a step of 1 degree: the slices lie 2.5 degrees apart, which is
  // no whole number of steps.
  const SkewSlices five = skew_slices(10.0f, 5, false, kMoveRotation, static_cast<float>(kDeg), 20);
  EXPECT_TRUE(five.on);
  EXPECT_EQ(five.slices, 6);
  EXPECT_TRUE(five.misfit);
  EXPECT_EQ(five.message.size(), 80u);
  EXPECT_EQ(five.message.substr(0, 17), "skew angle:10.00 ");
  EXPECT_NE(five.message.find("delta_skew angle does not fit to mesh size in air gap"),
            std::string::npos);
  EXPECT_EQ(five.title.substr(0, 28), "Skew-angle:10.00 No-Sect:  5");
  const double want[] = {5.0, 2.5, 0.0, -2.5, -5.0, 0.0};
  for (int s = 1; s <= five.slices; ++s)
    EXPECT_NEAR(slice_shift(five, s, 10.0f, kMoveRotation) / kDeg, want[s - 1], 1e-5) << s;

  const SkewSlices three = skew_slices(10.0f, 3, false, kMoveRotation, static_cast<float>(kDeg), 20);
  EXPECT_EQ(three.slices, 4);
  EXPECT_FALSE(three.misfit);

  // A skew below 1e-6 is none; phase-winding mode solves one slice; a negative skew is its
  // magnitude.
  EXPECT_EQ(skew_slices(0.0000005f, 5, false, kMoveRotation, 0.01f, 20).slices, 1);
  EXPECT_EQ(skew_slices(10.0f, 5, true, kMoveRotation, 0.01f, 20).slices, 1);
  EXPECT_EQ(skew_slices(-10.0f, -3, false, kMoveRotation, static_cast<float>(kDeg), 20).slices, 4);
  // A linear movement skews in millimetres.
  const SkewSlices lin = skew_slices(2.0f, 3, false, kMoveLinear, 0.001f, 20);
  EXPECT_NEAR(slice_shift(lin, 1, 2.0f, kMoveLinear), 0.001f, 1e-7);
  EXPECT_NEAR(slice_shift(lin, 3, 2.0f, kMoveLinear), -0.001f, 1e-7);
}

// A single position over several current steps is drawn over the current (or the
// magnetisation) of the steps, not over a position it does not move through.
TEST(RunSetup, ASinglePositionOverCurrentStepsHasTheStepsOnItsAxis) {
  struct Case {
    int exc_kind;
    float last_step_value;
    const char* title;
    float extent;
  };
  const Case cases[] = {{1, -12.0f, "Coil-Current RMS [A]", 12.0f},
                        {2, 0.8f, "Magnetization [T]", 0.8f},
                        {3, 5.0f, "Coil-Current RMS [A]", 5.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exc_kind);
    const PositionAxis a = current_step_axis(c.exc_kind, c.last_step_value);
    EXPECT_EQ(a.title, blank_pad(c.title, 40));
    EXPECT_FLOAT_EQ(a.extent, c.extent);
  }
}

TEST(RunSetup, CoilCurrentOfAStep) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  state().base.machine->num_par_wdgs = 1.0f;
  // Three sine windings at 1, -0.5, -0.5 A: the space vector has the magnitude 1.5.
  t.shape.code = model::kShapeSin;
  t.amplitude[0] = 1.0f;
  t.currents[0] = 1.0f;
  t.currents[1] = -0.5f;
  t.currents[2] = -0.5f;
  StepCoilCurrent c = step_coil_current(10.0f, 3, 1);
  EXPECT_NEAR(c.current, 7.0710678f, 1e-5);
  EXPECT_NEAR(c.rms, 0.707107f, 1e-6);
  // The rectangular shape: amplitude 2 A, factor 3.
  t.shape.code = model::kShapeRec;
  t.amplitude[0] = 2.0f;
  c = step_coil_current(3.0f, 3, 1);
  EXPECT_NEAR(c.current, 4.89894f, 1e-4);
  EXPECT_NEAR(c.rms, 0.81649f, 1e-6);
  // Two parallel windings double it.
  state().base.machine->num_par_wdgs = 2.0f;
  EXPECT_NEAR(step_coil_current(3.0f, 3, 1).current, 2.0f * 4.89894f, 2e-4);
  // A sampled sine over its period has the RMS value 1/sqrt(2) of its amplitude.
  state().base.machine->num_par_wdgs = 1.0f;
  state().base.machine->move_period = 180.0f;
  t.shape.code = model::kShapeHar;
  t.shape.nharm = 1;
  t.shape.amp[0] = 1.0f;
  t.shape.ang[0] = 0.0f;
  c = step_coil_current(1.0f, 3, 1);
  EXPECT_NEAR(c.rms, 0.707107f, 0.02f);
}

}  // namespace run_setup_test
}  // namespace quelm::calc
