// The current-angle optimisation without a scan (the start angle above the end angle): its
// result-file lines against the gfortran reference (tests/fixtures/pmsim/optimize_be.f90),
// the rounding of the optimum, the generator's angle, the reluctance rotor's angle against
// the induced voltage, and the settings put back.
#include "calc/pmsim/optimize_be.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/losses/loss_state.h"
#include "calc/multi/calc_results.h"
#include "calc/solver/solver_control.h"
#include "io/files/file_units.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace optimize_be_test {
namespace {

class OptimizeBe : public ::testing::Test {
 protected:
  void SetUp() override {
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.num_windings = 3;
    for (std::size_t w = 0; w < 3; ++w) {
      state().calc.multi_wdg->keys[w] = static_cast<std::int32_t>(w + 1);
      state().calc.multi_wdg->phases[w] = 7.0f;
    }
    unit_name_ = dir_.file("opt.txt");
    io::file_open(unit_name_, io::kFormText, io::kModeNew, unit_);
  }
  std::string text() {
    io::file_close_keep(unit_);
    return quelm::test::read_file(unit_name_);
  }
  quelm::test::ScratchDir dir_;
  std::string unit_name_;
  int unit_ = 0;
  std::array<float, 3> ref_{0.0f, 120.0f, 240.0f};
};

TEST_F(OptimizeBe, TheLinesOfACallWithoutScanAndOfScanPoints) {
  optimize_be(unit_, 44.6f, 0.0f, 1, 0, 1, ref_);
  optimize_be(unit_, 1.5f, 0.0f, 1, 0, 1, ref_);
  optimize_be(unit_, 30.0f, 0.0f, 1, 0, 0, ref_);
  write_scan_point(unit_, -86.0f, -12.3456789f);
  write_scan_point(unit_, 0.0f, 12.5f);
  write_scan_point(unit_, 42.5f, 1234.5678f);
  write_scan_point(unit_, 137.25f, -0.0001234f);
  EXPECT_EQ(quelm::test::file_difference(
                text(), quelm::test::read_file(quelm::test::fixture("pmsim/optimize_be.txt"))),
            "");
}

TEST_F(OptimizeBe, TheOptimumIsRoundedAndTurnedForAGenerator) {
  struct Case {
    float start;
    int motor;
    float angle;  // the optimal current angle left in multi_ctrl
    float best;   // the best angle kept unrounded
  };
  const Case cases[] = {
      {44.6f, 1, 45.0f, 44.6f},  {1.5f, 1, 0.0f, 1.5f},     {-2.0f, 1, 0.0f, -2.0f},
      {-44.0f, 1, -45.0f, -44.0f}, {89.0f, 1, 90.0f, 89.0f}, {-91.5f, 1, -90.0f, -91.5f},
      {30.0f, 1, 30.0f, 30.0f},  {30.0f, 0, 150.0f, 150.0f}, {179.0f, 0, 0.0f, 1.0f},
  };
  MultiCtrl& mc = *state().calc.multi_ctrl;
  for (const Case& c : cases) {
    optimize_be(unit_, c.start, c.start - 1.0f, 1, 0, c.motor, ref_);
    SCOPED_TRACE(c.start);
    EXPECT_FLOAT_EQ(mc.beta_angle, c.angle);
    EXPECT_FLOAT_EQ(state().calc.results->motor_sim.best_angle, c.best);
    // The windings' phases are the reference angles.
    EXPECT_EQ(state().calc.multi_wdg->phases[1], 120.0f);
  }
}

TEST_F(OptimizeBe, AReluctanceRotorTurnsItsAngleAgainstTheInducedVoltage) {
  // No scan (the end below 0, where a reluctance rotor starts): the optimum stays 0, which is
  // 90 degrees against the induced voltage, every winding at its axis angle less 90 (no
  // windings in the model: axis angles 0).
  optimize_be(unit_, -100.0f, -10.0f, 1, 1, 1, ref_);
  EXPECT_FLOAT_EQ(state().calc.multi_ctrl->beta_angle, 90.0f);
  for (std::size_t w = 0; w < 3; ++w) {
    EXPECT_EQ(ref_[w], 0.0f);
    EXPECT_EQ(state().calc.multi_wdg->phases[w], -90.0f);
  }
  EXPECT_NE(text().find(" Optimimal angle I vs Up \t      90.00\n"), std::string::npos);
}

// A current-shape file whose phase angles are fixed keeps them for a reluctance rotor too: the
// reference stays the file's 0, 120, 240 degrees (not the winding axes), the windings end at
// it less 90.
TEST_F(OptimizeBe, AReluctanceRotorKeepsTheFixedPhasesOfTheFile) {
  loss_state().shape_setup.phases_fixed = true;
  optimize_be(unit_, -100.0f, -10.0f, 1, 1, 1, ref_);
  loss_state().shape_setup.phases_fixed = false;
  const std::array<float, 3> file{0.0f, 120.0f, 240.0f};
  for (std::size_t w = 0; w < 3; ++w) {
    SCOPED_TRACE(w);
    EXPECT_EQ(ref_[w], file[w]);
    EXPECT_EQ(state().calc.multi_wdg->phases[w], file[w] - 90.0f);
  }
  EXPECT_FLOAT_EQ(state().calc.multi_ctrl->beta_angle, 90.0f);
}

TEST(ScanOptimum, AReluctanceRotorsAngleIsTurnedToTheInducedVoltage) {
  struct Case {
    float best;
    int motor, reluctance;
    float angle, shift;
  };
  const Case cases[] = {
      // The negated torque largest at 45 degrees from the winding axes: 45 against Up, the
      // phases 90 degrees back; at the rounded 90: 0; at -45: 135; at -90: 180.
      {45.0f, 1, 1, 45.0f, -90.0f},   {90.5f, 1, 1, 0.0f, -180.0f}, {-44.0f, 1, 1, 135.0f, -90.0f},
      {-89.0f, 1, 1, 180.0f, -90.0f}, {30.0f, 0, 1, 60.0f, -90.0f}, {30.0f, 0, 0, 150.0f, 0.0f},
      {44.6f, 1, 0, 45.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const ScanOptimum o = scan_optimum(c.best, c.motor, c.reluctance);
    SCOPED_TRACE(c.best);
    EXPECT_FLOAT_EQ(o.angle, c.angle);
    EXPECT_FLOAT_EQ(o.phase_shift, c.shift);
  }
}

TEST_F(OptimizeBe, TheSettingsOfTheScanArePutBack) {
  SolverControl& sc = *state().calc.solver;
  MachineParam& mp = *state().base.machine;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  sc.maxit = 17;
  sc.permode = 2;
  mp.skew_angle = 3.5f;
  mp.nskew = 4;
  mc.nsteps = 6;
  mc.n_cur = 6;
  state().calc.multi_wdg->shape.code = 5;
  state().calc.fe_contr->allow_demagn = 1.0f;
  optimize_be(unit_, 10.0f, 0.0f, 1, 0, 1, ref_);
  EXPECT_EQ(sc.maxit, 17);
  EXPECT_EQ(sc.permode, 2);
  EXPECT_EQ(mp.skew_angle, 3.5f);
  EXPECT_EQ(mp.nskew, 4);
  EXPECT_EQ(mc.nsteps, 6);
  EXPECT_EQ(state().calc.multi_wdg->shape.code, 5);
  EXPECT_EQ(state().calc.fe_contr->allow_demagn, 1.0f);
  // The current-step index is that of the scan's single step, and its current 1.
  EXPECT_EQ(mc.n_cur, 1);
  EXPECT_EQ(mc.currents[0], 1.0f);
}

}  // namespace
}  // namespace optimize_be_test
}  // namespace quelm::calc
