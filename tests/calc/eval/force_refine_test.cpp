// An iron block beside a coil, in air: the force on it by the Maxwell stress along a rectangle
// round it, with the rectangle's elements refined level by level. The levels stop at the level
// limit or when the change of the force falls within the limit, the adaptive result agrees
// with the force on a fine mesh, the state of each level reaches the force mask, and the
// failures leave the model and the coordinate system sound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/work_control.h"
#include "base/program_state.h"
#include "base/solver_flag.h"
#include "base/control_state.h"
#include "calc/solver/field_status.h"
#include "calc/eval/force_integ_support.h"
#include "calc/eval/force_refine.h"
#include "calc/eval/force_refine_mask.h"
#include "calc/solver/solver_control.h"
#include "calc/field_models.h"
#include "model/db/db_elements.h"
#include "platform/console_screen.h"
#include "platform/terminal_device.h"
#include "ui/field_masks.h"
#include "grf/view_state.h"

namespace quelm::magstat {
namespace force_refine_test {
namespace {

constexpr float kJ = 2e6f;  // A/m^2

enum { kAir, kIron, kCoilPlus, kCoilMinus };

int material(double x, double y) {
  if (x > 0.01 && x < 0.03 && y > -0.01 && y < 0.01) return kIron;
  if (y > -0.02 && y < 0.02) {
    if (x > -0.05 && x < -0.04) return kCoilPlus;
    if (x > -0.02 && x < -0.01) return kCoilMinus;
  }
  return kAir;
}

// The model with grid cells of at most h and the coil current density j, solved linearly.
void build(double h, float j = kJ) {
  const std::vector<double> xs =
      test::grid_lines({-0.1, -0.05, -0.04, -0.02, -0.01, 0.01, 0.03, 0.1}, h);
  const std::vector<double> ys = test::grid_lines({-0.1, -0.02, -0.01, 0.01, 0.02, 0.1}, h);
  test::grid_model(xs, ys, {{1.0f}, {1.0f / 1000.0f}, {1.0f, j}, {1.0f, -j}}, material);
  test::set_linear_magnetostatic(kCoordCartesian);
  grf::view().graphics_on = 0;
}

// The rectangle round the block, through the middle of the air cells next to it.
const std::vector<float> kPathX{0.0075f, 0.0325f, 0.0325f, 0.0075f, 0.0075f};
const std::vector<float> kPathY{-0.0125f, -0.0125f, 0.0125f, 0.0125f, -0.0125f};

struct ForceRun {
  calc::PathForce force;
  float change = 0.0f;
  int level = -1;
  int status = 0;
};

ForceRun run(float glblim, int reflim, std::span<const float> x = kPathX,
        std::span<const float> y = kPathY) {
  ForceRun r;
  int draw = 1;
  calc::calc_force_refine(0.02f, 0.0f, x, y, r.force, r.change, r.level, glblim, reflim, 1,
                          draw, r.status);
  EXPECT_EQ(draw, 0);  // graphics are off
  return r;
}

TEST(ForceRefine, LevelsStopAtTheLimitOrWhenTheChangeSettles) {
  struct Case {
    float glblim;
    int reflim;
  };
  for (const Case& k : {Case{0.005f, 0}, Case{1e-9f, 2}, Case{0.05f, 8}}) {
    SCOPED_TRACE(testing::Message() << "limit " << k.glblim << " levels " << k.reflim);
    reset_state();
    build(0.005);
    const int numel0 = model::get_numel();
    const ForceRun r = run(k.glblim, k.reflim);
    EXPECT_EQ(r.status, calc::kPassGoOn);
    EXPECT_LE(r.level, k.reflim);
    const bool settled = r.change <= 1.2f * k.glblim;
    EXPECT_TRUE(settled || r.level == k.reflim);
    if (k.reflim == 8) {
      EXPECT_TRUE(settled);
      EXPECT_LT(r.level, k.reflim);
    }
    if (k.glblim < 1e-6f) {
      EXPECT_EQ(r.level, k.reflim);
    }
    // The block is drawn towards the coil, its force lies along x.
    EXPECT_LT(r.force.force[0], 0.0f);
    EXPECT_LT(std::fabs(r.force.force[1]), 0.02f * r.force.magnitude);
    EXPECT_EQ(model::get_numel() > numel0, r.level > 0);
    // Level 0 shows no mask; every later level does, with its own values.
    const ui::FieldMaskValues& m = *state().ui.field_masks;
    EXPECT_EQ(m.force_count, r.level);
    if (r.level > 0) {
      EXPECT_EQ(m.force.mask, "MFFORC");
      EXPECT_EQ(m.force.refmax, r.level);
      EXPECT_EQ(m.force.reflim, k.reflim);
      EXPECT_EQ(m.force.numel, model::get_numel());
      EXPECT_FLOAT_EQ(m.force.forcet, 0.001f * r.force.magnitude);
      EXPECT_FLOAT_EQ(m.force.glbtol, 100.0f * r.change);
    }
    EXPECT_EQ(control().problem_type, kProblemMagnetostatic);
  }
}

TEST(ForceRefine, AdaptiveForceAgreesWithAFineMesh) {
  build(0.002);  // the path runs through the cells, not along their sides
  const ForceRun fine = run(0.005f, 0);
  ASSERT_EQ(fine.status, calc::kPassGoOn);
  EXPECT_EQ(fine.level, 0);

  reset_state();
  build(0.005);
  const ForceRun coarse = run(0.005f, 0);
  reset_state();
  build(0.005);
  const ForceRun adaptive = run(0.005f, 4);
  ASSERT_EQ(adaptive.status, calc::kPassGoOn);
  EXPECT_GT(adaptive.level, 0);
  const float fine_x = fine.force.force[0];
  EXPECT_NEAR(adaptive.force.force[0], fine_x, 0.03f * std::fabs(fine_x));
  // Refinement brings the coarse result closer to the fine one.
  EXPECT_LT(std::fabs(adaptive.force.force[0] - fine_x), std::fabs(coarse.force.force[0] - fine_x));
}

// A path along the element sides round the block, either way round, and a diamond through the
// mesh's vertices give the force of the path through the cells (they used to give about half).
TEST(ForceRefine, PathsAlongSidesAndThroughVerticesAgreeWithAPathThroughTheCells) {
  build(0.0025);
  const std::vector<float> cells_x{0.00625f, 0.03375f, 0.03375f, 0.00625f, 0.00625f};
  const std::vector<float> cells_y{-0.01375f, -0.01375f, 0.01375f, 0.01375f, -0.01375f};
  const float cells = run(0.005f, 0, cells_x, cells_y).force.force[0];
  struct Case {
    const char* what;
    std::vector<float> x, y;
    float sense;
  };
  const std::vector<Case> cases{
      {"sides, counter-clockwise", {0.005f, 0.035f, 0.035f, 0.005f, 0.005f},
       {-0.015f, -0.015f, 0.015f, 0.015f, -0.015f}, 1.0f},
      {"sides, clockwise", {0.005f, 0.005f, 0.035f, 0.035f, 0.005f},
       {-0.015f, 0.015f, 0.015f, -0.015f, -0.015f}, -1.0f},
      {"vertices", {0.02f, 0.0425f, 0.02f, -0.0025f, 0.02f},
       {-0.0225f, 0.0f, 0.0225f, 0.0f, -0.0225f}, 1.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const ForceRun r = run(0.005f, 0, k.x, k.y);
    EXPECT_EQ(r.status, calc::kPassGoOn);
    EXPECT_NEAR(k.sense * r.force.force[0], cells, 0.03f * std::fabs(cells));
  }
}

// Here the fifth level changes the force by more than 1.5 times the fourth: the run stops with
// the fourth level's results and change, the mesh of the fifth level kept.
TEST(ForceRefine, GrowingChangeReportsThePreviousLevelAndStops) {
  build(0.005);
  const ForceRun four = run(1e-9f, 4);
  ASSERT_EQ(four.level, 4);
  const int numel4 = model::get_numel();
  reset_state();
  build(0.005);
  const ForceRun r = run(1e-9f, 8);
  EXPECT_EQ(r.level, 5);
  EXPECT_EQ(r.status, calc::kPassGoOn);
  EXPECT_EQ(r.force.force[0], four.force.force[0]);
  EXPECT_EQ(r.force.magnitude, four.force.magnitude);
  EXPECT_EQ(r.force.torque, four.force.torque);
  EXPECT_EQ(r.change, four.change);
  EXPECT_GT(model::get_numel(), numel4);
  EXPECT_FLOAT_EQ(state().ui.field_masks->force.forcet, 0.001f * four.force.magnitude);
}

// A terminal whose user presses Ctrl-C as soon as the force mask comes up.
class CtrlCOnForceMask final : public platform::TerminalDevice {
 public:
  void begin() override {}
  void end() override {}
  void write(std::string_view bytes) override {
    seen_ += bytes;
    if (seen_.find("FORCE AND TORQUE") != std::string::npos) set_break_flag(1);
  }
  bool flush() override { return true; }
  int read_byte(int timeout_ms) override {
    return timeout_ms < 0 ? platform::kReadEnd : platform::kReadTimeout;
  }
  bool utf8() const override { return true; }

 private:
  std::string seen_;
};

TEST(ForceRefine, CtrlCEndsTheRunAfterTheLevelShown) {
  build(0.005);
  set_break_flag(1);  // an earlier Ctrl-C is forgotten at the start
  platform::sc_set_device(std::make_unique<CtrlCOnForceMask>());
  const int numel0 = model::get_numel();
  const ForceRun r = run(1e-9f, 4);
  EXPECT_EQ(r.level, 1);
  EXPECT_EQ(r.status, calc::kPassGoOn);
  EXPECT_EQ(state().ui.field_masks->force_count, 1);
  EXPECT_GT(model::get_numel(), numel0);  // the refined mesh stays
  EXPECT_LT(r.force.force[0], 0.0f);
  EXPECT_GT(r.change, 0.0f);
}

TEST(ForceRefine, PolarModelRunsInXyAndComesBackPolar) {
  build(0.005);
  control().coord_system = kCoordPolar;
  const ForceRun r = run(0.005f, 1);
  EXPECT_EQ(r.status, calc::kPassGoOn);
  EXPECT_EQ(control().coord_system, kCoordPolar);
  EXPECT_LT(r.force.force[0], 0.0f);
}

TEST(ForceRefine, FailuresReportTheirStatusAndMessage) {
  struct Case {
    const char* what;
    float j;                      // coil current density
    std::vector<float> x, y;      // the path
    int status;
    std::string message;
  };
  const std::vector<Case> cases{
      {"no sources", 0.0f, kPathX, kPathY, calc::kStatusNoSources,
       " Model has no field sources: v-potential, currents or magnetization"},
      {"path in one cell", kJ, {0.051f, 0.052f}, {0.051f, 0.051f}, calc::kStatusNoElements,
       "No elements found"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    reset_state();
    build(0.005, k.j);
    control().coord_system = kCoordPolar;
    const int numel = model::get_numel();
    testing::internal::CaptureStderr();
    const ForceRun r = run(0.005f, 3, k.x, k.y);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.status, k.status);
    EXPECT_NE(err.find(k.message), std::string::npos) << err;
    EXPECT_EQ(r.level, 0);
    EXPECT_EQ(model::get_numel(), numel);
    EXPECT_EQ(control().coord_system, kCoordPolar);
  }
}

// The mask shows what it is given: change and limit in percent, forces and torques per
// millimetre outside r-z models, the torque only when asked for, the extremes only with a
// frequency.
TEST(ForceRefineMask, ShowsTheGivenStateScaledForItsMask) {
  calc::PathForce f;
  f.force = {12500.0f, -3000.0f};
  f.magnitude = 12855.0f;
  f.torque = 40.0f;
  f.force_min = {100.0f, 200.0f};
  f.force_max = {300.0f, 400.0f};
  f.magnitude_min = 223.6f;
  f.magnitude_max = 500.0f;
  f.torque_min = 30.0f;
  f.torque_max = 50.0f;
  struct Case {
    int coord;
    int problem;
    float freq;
    int torque;
    float scale;
    const char* mask;
  };
  for (const Case& k : {Case{kCoordCartesian, kProblemMagnetostatic, 0.0f, 1, 0.001f,
                             "MFFORC"},
                        Case{kCoordPolar, kProblemMagnetostatic, 50.0f, 0, 0.001f,
                             "MFFORC"},
                        Case{kCoordRz, kProblemMagnetostatic, 0.0f, 1, 1.0f, "MFFORC"},
                        Case{kCoordCartesian, kProblemMagnetodynamic, 50.0f, 1,
                             0.001f, "C_MFFORC"},
                        Case{kCoordCartesian, kProblemMagnetodynamic, 50.0f, 0,
                             0.001f, "C_MFFORC"}}) {
    SCOPED_TRACE(testing::Message() << k.mask << " coord " << k.coord << " torque " << k.torque);
    reset_state();
    build(0.02);
    control().coord_system = k.coord;
    control().problem_type = k.problem;
    control().field_freq = k.freq;
    calc::refine_limits_mask(2, 3, 0.005f, 0.004f, f, k.torque);
    const calc::ForceRefineValues& v = state().ui.field_masks->force;
    EXPECT_EQ(state().ui.field_masks->force_count, 1);
    EXPECT_EQ(v.mask, k.mask);
    EXPECT_EQ(v.refmax, 2);
    EXPECT_EQ(v.reflim, 3);
    EXPECT_FLOAT_EQ(v.glbtol, 0.5f);
    EXPECT_FLOAT_EQ(v.glblim, 0.4f);
    EXPECT_EQ(v.numel, model::get_numel());
    EXPECT_FLOAT_EQ(v.force1, k.scale * 12500.0f);
    EXPECT_FLOAT_EQ(v.force2, k.scale * -3000.0f);
    EXPECT_FLOAT_EQ(v.forcet, k.scale * 12855.0f);
    EXPECT_EQ(v.torque.has_value(), k.torque == 1);
    if (k.torque == 1) {
      EXPECT_FLOAT_EQ(*v.torque, k.scale * 40.0f);
    }
    const bool harmonic = k.problem == kProblemMagnetodynamic;
    EXPECT_EQ(control().field_freq, harmonic ? k.freq : 0.0f);  // static: no frequency
    EXPECT_EQ(v.fma1.has_value(), harmonic);
    EXPECT_EQ(v.ftmi.has_value(), harmonic);
    EXPECT_EQ(v.torma.has_value(), harmonic && k.torque == 1);
    EXPECT_EQ(v.tormi.has_value(), harmonic && k.torque == 1);
    if (harmonic) {
      EXPECT_FLOAT_EQ(*v.fma1, 0.3f);
      EXPECT_FLOAT_EQ(*v.fma2, 0.4f);
      EXPECT_FLOAT_EQ(*v.ftma, 0.5f);
      EXPECT_FLOAT_EQ(*v.fmi1, 0.1f);
      EXPECT_FLOAT_EQ(*v.fmi2, 0.2f);
      EXPECT_FLOAT_EQ(*v.ftmi, 0.2236f);
    }
    if (harmonic && k.torque == 1) {
      EXPECT_FLOAT_EQ(*v.torma, 0.05f);
      EXPECT_FLOAT_EQ(*v.tormi, 0.03f);
    }
  }
}

}  // namespace
}  // namespace force_refine_test
}  // namespace quelm::magstat

namespace quelm::magstat {
namespace force_refine_test {
namespace {

TEST(ForceRefine, MeanForceOfATimeHarmonicFieldIsHalfTheStaticForceAtPeakCurrent) {
  reset_state();
  build(0.005);
  const ForceRun stat = run(0.005f, 0);
  ASSERT_EQ(stat.status, calc::kPassGoOn);
  reset_state();
  build(0.005);
  control().field_freq = static_cast<float>(2.0 * M_PI * 50.0);
  const ForceRun ac = run(0.005f, 0);
  ASSERT_LE(ac.status, 0);
  EXPECT_EQ(control().problem_type, kProblemMagnetodynamic);
  EXPECT_NEAR(ac.force.force[0], 0.5f * stat.force.force[0], 1e-3f * std::fabs(stat.force.force[0]));
  EXPECT_LT(ac.force.magnitude_min, ac.force.magnitude_max);
}

// A static pass held under the time-harmonic problem type (an inductance matrix, a run over
// positions): the force mask the menu shows keeps the problem's frequency, so that the
// refinement, which solves the problem anew, solves it at 50 Hz as the problem type says: the
// mean force is half the static one, the mask shows the extremes and the problem stays
// time-harmonic. The mask used to clear the frequency: the refinement then solved a static
// field (the static force) and left the problem magnetostatic for good.
TEST(ForceRefine, AStaticPassHeldUnderTheTimeHarmonicTypeKeepsItsFrequencyForTheRefinement) {
  reset_state();
  build(0.005);
  const ForceRun stat = run(0.005f, 0);
  ASSERT_EQ(stat.status, calc::kPassGoOn);
  reset_state();
  build(0.005);
  const float omega = static_cast<float>(2.0 * M_PI * 50.0);
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = omega;
  control().static_solution = true;
  calc::show_force_mask();
  EXPECT_EQ(calc::force_mask_name(), "MFFORC");  // the static field held
  EXPECT_EQ(control().field_freq, omega);
  const ForceRun r = run(1e-9f, 1);
  ASSERT_LE(r.status, 0);
  EXPECT_EQ(r.level, 1);
  EXPECT_EQ(control().problem_type, kProblemMagnetodynamic);
  EXPECT_EQ(control().field_freq, omega);
  EXPECT_NEAR(r.force.force[0], 0.5f * stat.force.force[0], 0.05f * std::fabs(stat.force.force[0]));
  const calc::ForceRefineValues& v = state().ui.field_masks->force;
  EXPECT_EQ(v.mask, "C_MFFORC");
  EXPECT_TRUE(v.ftma.has_value());
}

}  // namespace
}  // namespace force_refine_test
}  // namespace quelm::magstat
