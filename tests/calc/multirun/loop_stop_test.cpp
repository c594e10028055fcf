// The stop test of the position loop, the stroke of a turning rotor and the HC limit line of
// the demagnetisation summary.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <limits>
#include <string>

#include "calc/multirun/demag_summary.h"
#include "calc/multirun/position_stop.h"
#include "calc/multirun/rotation_stroke.h"

namespace quelm::calc {
namespace loop_stop_test {

// Runs the stop test from `start` in steps until it ends the loop (at most `limit` positions);
// returns the positions computed and the last position.
struct Walk {
  int computed = 0;
  double last = 0.0;
};

Walk walk(PositionStop t, double start, int limit) {
  Walk w;
  double pos = start, coordinate = 0.0;
  for (int p = 1; p <= limit; ++p) {
    w.computed = p;
    w.last = pos;
    const bool at_end = t.reached;
    coordinate = std::fabs(pos);
    pos += t.step;
    if (position_stop_test(t, at_end, coordinate, pos)) break;
  }
  return w;
}

TEST(PositionStop, ARotationEndsAtTheEndOfItsRangeAndNotBefore) {
  struct Case {
    double step_share;  // next angle after the third position, as a share of the range
    int computed;
  };
  // The next angle within 0.05 % of the end is put there and is the last position; at
  // 99.94 % the run goes on, and the position after it is put on the end.
  for (const Case c : {Case{0.9996, 4}, Case{0.9994, 5}}) {
    SCOPED_TRACE(c.step_share);
    PositionStop t;
    t.rotation = true;
    t.positions = 10;
    t.range = 0.5;
    t.step = t.range * c.step_share / 3.0;
    const Walk w = walk(t, 0.0, 10);
    EXPECT_EQ(w.computed, c.computed);
    EXPECT_EQ(w.last, t.range);  // exactly
  }
}

// A stroke to an end at or below 0 reaches it from below: the test took |next| against |end|
// and ended -400 .. -40 degrees after its first position, and never ended a stroke to 0.
TEST(PositionStop, ARotationToAnEndAtOrBelowZeroRunsItsWholeStroke) {
  struct Case {
    double first, last;  // degrees
  };
  for (const Case c : {Case{-400, -40}, Case{-15, 0}, Case{-300, 0}, Case{-15, 30}}) {
    SCOPED_TRACE(c.first);
    PositionStop t;
    t.rotation = true;
    t.positions = 10;
    t.range = c.last * std::numbers::pi / 180.0;
    t.step = (c.last - c.first) * std::numbers::pi / 180.0 / 9.0;
    const Walk w = walk(t, c.first * std::numbers::pi / 180.0, 20);
    EXPECT_EQ(w.computed, 10);
    EXPECT_EQ(w.last, t.range);
  }
}

TEST(PositionStop, OnePositionOrNoStepEndsAfterTheFirst) {
  for (const bool rotation : {true, false}) {
    PositionStop t;
    t.rotation = rotation;
    t.linear = !rotation;
    t.positions = 12;
    t.range = 0.01;
    EXPECT_EQ(walk(t, 0.0, 12).computed, 1) << rotation;  // no step
    t.step = 0.001;
    t.positions = 1;
    EXPECT_EQ(walk(t, 0.0, 12).computed, 1) << rotation;  // a single position
  }
}

TEST(PositionStop, ALinearMovementTakesOneMorePositionAfterTheEnd) {
  PositionStop t;
  t.linear = true;
  t.positions = 20;
  t.range = 0.004;
  t.step = 0.001;
  // 0, 1, 2, 3, 4 mm: the flag at 4 mm, the loop ends after 5 mm.
  const Walk w = walk(t, 0.0, 20);
  EXPECT_EQ(w.computed, 6);
  EXPECT_NEAR(w.last, 0.005, 1e-12);
}

// The stroke of a turning rotor from the two angles it is given, with a period of 180 degrees.
TEST(RotationStroke, TheStrokeAskedForAnEmptyOneALongOneAndOneBackwards) {
  struct Case {
    double start, end;
    bool cut_to_period;
    double run_end;
    bool one_period, cut, backwards;
  };
  const Case cases[] = {
      {-15, 0, true, 0, false, false, false},      // an end at 0 is an end
      {-400, -100, true, -220, false, true, false}, // cut to one period from the start
      {-400, -100, false, -100, false, false, false},
      {0, 0, true, 180, true, false, false},        // no stroke: one period
      {30, 30, false, 210, true, false, false},
      {30, 10, true, 10, false, false, true},
      {-15, 165, true, 165, false, false, false},   // exactly one period
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.end));
    const RotationStroke s = rotation_stroke(c.start, c.end, 180.0, c.cut_to_period);
    EXPECT_EQ(s.start, c.start);
    EXPECT_EQ(s.end, c.run_end);
    EXPECT_EQ(s.one_period, c.one_period);
    EXPECT_EQ(s.cut, c.cut);
    EXPECT_EQ(s.backwards, c.backwards);
  }
  const RotationStroke back = rotation_stroke(30, 10, 180.0, true);
  EXPECT_EQ(backwards_stroke_text(back, "m.phi_start", "m.range_phi"),
            "Stroke backwards: m.range_phi 10 before m.phi_start 30 deg");
  EXPECT_EQ(cut_stroke_text(rotation_stroke(-15, 400, 360.0, true)),
            "The move range is cut to one period of the currents: -15 to 345 deg");
}

TEST(DemagSummary, TheHcLimitLineAndItsLimit) {
  // 0 %: the line shows 0.00.
  EXPECT_EQ(hc_limit_line(run_hc_limit(0.0f, 1.2f, 1.0f, 1.0f / 1.05f), 0.0f),
            "HC_Limit :    0.00 [kA/m]     Magnets demagnetized:     0.00  [%]" +
                std::string(15, ' '));
  EXPECT_EQ(hc_limit_line(-250.0f, 12.345f).substr(0, 65),
            "HC_Limit : -250.00 [kA/m]     Magnets demagnetized:    12.35  [%]");
  EXPECT_EQ(hc_limit_line(-250.0f, 12.345f).size(), 80u);
  // 50 % of Hc = Br kT / (mu0 mu_r): 1.2 T, kT 0.9, mu_r 1.05.
  EXPECT_NEAR(run_hc_limit(50.0f, 1.2f, 0.9f, 1.0f / 1.05f), -0.5 * 1.2 * 0.9 / (4e-7 * std::numbers::pi * 1.05) / 1000.0,
              0.01);
  // A limit given in kA/m is the limit itself.
  EXPECT_EQ(run_hc_limit(-300.0f, 1.2f, 0.9f, 1.0f), -300.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(larger_valid(nan, 3.0f), 3.0f);
  EXPECT_EQ(larger_valid(3.0f, nan), 3.0f);
  EXPECT_EQ(larger_valid(-1.0f, -2.0f), -1.0f);
}

}  // namespace loop_stop_test
}  // namespace quelm::calc
