// The movement of an identification run: positions from the request, the kinds, ranges and
// steps, the skew sections, the refusals and the advance to the range end and to the table
// bound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/control_state.h"
#include "calc/ident/engine/ident_movement.h"

namespace quelm::calc {
namespace ident_movement_test {
namespace {

constexpr double kDeg = M_PI / 180.0;

// Positions solved by the loop from a set-up (the advance alone).
int run_loop(const IdentMovement& mv, std::string& message) {
  IdentPosition pos;
  int done = 0;
  while (ident_advance(mv, pos, done, message)) {
  }
  return done;
}

TEST(IdentMovement, PositionsFromTheRequest) {
  struct Case {
    int nmove;
    bool shift;
    int positions, steps;
    double step_deg;
  };
  const Case cases[] = {
      {0, false, 0, 1, 30.0},     // no request: one step over the whole range
      {-5, false, 13, 5, 7.5},    // like +5; short request without shift: P 13, step range/4
      {5, false, 13, 5, 7.5},
      {5, true, 5, 5, 7.5},       // with the winding shift P stays
      {1, false, 1, 1, 30.0},
      {13, false, 13, 13, 2.5},
      {900, false, 799, 799, 30.0 / 798},
  };
  for (const Case& c : cases) {
    IdentMoveRequest rq;
    rq.nmove = c.nmove;
    rq.move_range = 30.0f;
    rq.winding_shift = c.shift;
    const IdentMovement mv = ident_movement(rq);
    EXPECT_EQ(mv.status, 0) << c.nmove;
    EXPECT_EQ(mv.positions, c.positions) << c.nmove;
    EXPECT_EQ(mv.steps, c.steps) << c.nmove;
    EXPECT_TRUE(mv.rotation);
    const double range = c.nmove == 0 ? 0.0 : 30.0 * kDeg;
    EXPECT_NEAR(mv.range, range, 1e-9) << c.nmove;
    if (c.nmove != 0) {
      EXPECT_NEAR(mv.step_x, c.step_deg * kDeg, 1e-9) << c.nmove;
    }
  }
}

TEST(IdentMovement, LoopSolvesOnePastTheRangeAndOnePositionWithoutRequest) {
  std::string message;
  IdentMoveRequest rq;
  rq.move_range = 30.0f;
  rq.nmove = 5;
  EXPECT_EQ(run_loop(ident_movement(rq), message), 6);  // step range/4: the 6th passes the end
  rq.nmove = -5;
  EXPECT_EQ(run_loop(ident_movement(rq), message), 6);
  rq.nmove = 0;
  EXPECT_EQ(run_loop(ident_movement(rq), message), 1);
  EXPECT_TRUE(message.empty());
}

// The positions the loop reaches, against the provisional P: a short request without the
// winding shift keeps its step and ends far below its P of 13 (the work over positions is
// planned by this count).
TEST(IdentMovement, LoopPositionsAgainstTheProvisionalCount) {
  struct Case {
    int nmove;
    bool shift;
    int positions, loop;
  };
  const Case cases[] = {
      {7, false, 13, 8},   // step range/6: 0 .. 72 degrees, then 84 past the end
      {5, false, 13, 6},
      {5, true, 5, 6},     // with the shift P is the request, the loop the same
      {19, false, 19, 19},
      {1, false, 1, 1},
      {0, false, 0, 1},
  };
  for (const Case& c : cases) {
    IdentMoveRequest rq;
    rq.nmove = c.nmove;
    rq.move_range = 72.0f;
    rq.winding_shift = c.shift;
    const IdentMovement mv = ident_movement(rq);
    EXPECT_EQ(mv.positions, c.positions) << c.nmove;
    EXPECT_EQ(ident_loop_positions(mv), c.loop) << c.nmove;
    std::string message;
    EXPECT_EQ(run_loop(mv, message), c.loop) << c.nmove;
  }
}

TEST(IdentMovement, TranslationModesAndSteps) {
  IdentMoveRequest rq;
  rq.move_mode = 1;
  rq.nmove = 13;
  rq.move_len_y = 12.0f;
  IdentMovement mv = ident_movement(rq);
  EXPECT_EQ(mv.move_mode, 12);
  EXPECT_TRUE(mv.translation);
  EXPECT_NEAR(mv.range, 0.012, 1e-9);
  EXPECT_NEAR(mv.step_y, 0.001, 1e-9);
  EXPECT_EQ(mv.step_x, 0.0);
  std::string message;
  EXPECT_EQ(run_loop(mv, message), 13);  // the end within 0.1 % counts as passed

  rq.move_len_y = 0.0f;
  rq.move_range = 6.0f;
  rq.nmove = 4;  // short request: P 13, and the one-axis step follows it
  mv = ident_movement(rq);
  EXPECT_EQ(mv.move_mode, 11);
  EXPECT_NEAR(mv.step_x, 0.0005, 1e-9);

  rq.move_len_y = 3.0f;
  rq.coord_system = kCoordRz;
  mv = ident_movement(rq);
  EXPECT_EQ(mv.move_mode, 1);
  EXPECT_NEAR(mv.step_x, 0.002, 1e-9);
  EXPECT_NEAR(mv.step_y, 0.001, 1e-9);
  EXPECT_NEAR(mv.step_max, 0.002, 1e-9);
}

TEST(IdentMovement, Refusals) {
  IdentMoveRequest rq;
  rq.nmove = 5;
  rq.move_range = 0.0f;  // nothing to step over with 5 positions
  IdentMovement mv = ident_movement(rq);
  EXPECT_EQ(mv.status, 1);
  EXPECT_FALSE(mv.message.empty());
  rq.move_range = 10.0f;
  rq.entities = 51;
  mv = ident_movement(rq);
  EXPECT_EQ(mv.status, 1);
  rq.entities = 50;
  EXPECT_EQ(ident_movement(rq).status, 0);
}

TEST(IdentMovement, LoopEndsAtTheTableBound) {
  IdentMovement mv;
  mv.rotation = true;
  mv.steps = 5000;  // a shift step that divides the range into 5000 steps
  mv.range = 1.0;
  mv.step_x = 1.0 / 4999;
  std::string message;
  EXPECT_EQ(run_loop(mv, message), kIdentMaxPositions);
  EXPECT_NE(message.find("800"), std::string::npos);
}

TEST(IdentMovement, SkewSections) {
  struct Case {
    float angle;
    int nskew;
    bool sections;
    int count, nskew_after;
  };
  const Case cases[] = {
      {5.0f, 1, false, 1, 1},   // one section: no skew effect
      {5.0f, 0, false, 1, 0},   // averaged at the end
      {-5.0f, 3, true, 3, 3},
      {0.0f, 4, false, 4, 0},   // no skew, yet four passes at the same position
  };
  for (const Case& c : cases) {
    IdentMoveRequest rq;
    rq.nmove = 13;
    rq.move_range = 30.0f;
    rq.skew_angle = c.angle;
    rq.nskew = c.nskew;
    const IdentMovement mv = ident_movement(rq);
    EXPECT_EQ(mv.use_sections, c.sections) << c.nskew;
    EXPECT_EQ(mv.sections, c.count) << c.nskew;
    EXPECT_EQ(mv.nskew, c.nskew_after) << c.nskew;
    if (c.sections) {
      EXPECT_NEAR(mv.section_step, 2.5 * kDeg, 1e-7);
    }
  }
}

}  // namespace
}  // namespace ident_movement_test
}  // namespace quelm::calc
