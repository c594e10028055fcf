// The direct time step of the vector-potential formulation on a coaxial coil: the RL transient
// of a voltage step against L from static solutions and R of the set-up, the passes of linear
// and nonlinear models, the step-length control and its rejected step, the first-solve notice,
// dt 0, and the refusal of a circuit without source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/solver/field_status.h"
#include "calc/solver/solver_control.h"
#include "calc/field_models.h"
#include "io/units/fortran_io.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"
#include "ts/ts_coax_model.h"
#include "ts/ts_numbering.h"
#include "ts/ts_state.h"
#include "ts/ts_step_direct.h"
#include "ts/ts_system.h"

namespace quelm::ts {
namespace ts_step_direct_test {
namespace {

struct StepRun {
  int status = 0;
  TsStepResult result;
  std::string message;
};

StepRun step(int k, int& not_init, const TsStepBounds& b = {0.0f, 1e30f, 0.0f, 1e30f}) {
  TsState& ts = ts_state();
  StepRun r;
  r.status = calc_vp_ts_dvp(k, ts.x, ts.xdot, ts.aux, b, 0.0, not_init, r.result, r.message);
  return r;
}

int set_up() {
  std::string msg;
  EXPECT_EQ(set_eq_dvp_ts(msg, 60), 0) << msg;
  return ts_state().n_eq;
}

TEST(TsStepDirect, VoltageStepOnTheCoilRisesWithTheTimeConstantLOverR) {
  const double inductance = test::coax_static_flux(2.0) - test::coax_static_flux(1.0);  // per ampere
  ASSERT_GT(inductance, 0.0);

  const test::Coax c = test::coax(5);
  constexpr float kVolts = 10.0f;
  test::coax_voltage(c, kVolts);
  set_up();
  ASSERT_EQ(ts_state().lu_flag, 1);
  const double r = ts_system().wdg_resist[static_cast<std::size_t>(c.wb)];
  // R of the set-up is that of the two copper sides.
  const double r_sides = test::kCoaxTurns * test::kCoaxTurns /
                         (test::kCoaxSigma * test::kCoaxFill) * (1.0 / c.area_in + 1.0 / c.area_out);
  ASSERT_NEAR(r, r_sides, 0.01 * r_sides);
  const double tau = inductance / r;
  TsState& ts = ts_state();
  ts.dt = static_cast<float>(tau / 100.0);
  int not_init = 1;
  for (int k = 0; k < 100; ++k) {
    test::coax_voltage(c, kVolts);  // the source of the step
    const StepRun run = step(k, not_init);
    ASSERT_EQ(run.status, 0) << run.message;
    ASSERT_EQ(run.result.repeat, 0);
  }
  const double i = ts.x[static_cast<std::size_t>(ts.n_field)];
  EXPECT_NEAR(i, 0.632 * kVolts / r, 0.015 * 0.632 * kVolts / r);
  // The winding carries the circuit current.
  EXPECT_NEAR(model::db().wb_table.cur_re[static_cast<std::size_t>(c.wb)], i, 1e-4 * std::fabs(i));
}

// The residual of the predictor is shown on row 17 in the exponent form of the step report
// (mantissa 0.ddddd), as the iterative steps show their step error.
TEST(TsStepDirect, TheResidualIsShownInTheExponentFormOfTheReport) {
  const test::Coax c = test::coax(5);
  test::coax_voltage(c, 10.0f);
  set_up();
  const auto term = quelm::test::install_fake_terminal();
  msk::open_mask("MFBLANK", 0);
  ts_state().dt = 1e-5f;
  int not_init = 1;
  StepRun run;
  for (int k = 0; k < 4; ++k) {
    test::coax_voltage(c, 10.0f);
    run = step(k, not_init);
    ASSERT_EQ(run.status, 0) << run.message;
  }
  ASSERT_GT(run.result.err, 0.0f);
  const std::string shown = quelm::test::screen_row(17).substr(0, 13);
  EXPECT_EQ(shown, io::fmt_string("(E13.5)", run.result.err));
  EXPECT_EQ(shown.substr(0, 4), "  0.") << shown;
}

TEST(TsStepDirect, LinearModelMakesOnePassAndNonlinearWithOnePassLimitTwo) {
  test::coax(1);
  model::db().wb_table.cur_re[1] = 5.0f;
  set_up();
  ts_state().dt = 1e-4f;
  int not_init = 1;
  StepRun run = step(0, not_init);
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(run.result.passes, 1);
  control().nonlin_flag = 1;
  state().calc.solver->maxit = 1;
  run = step(1, not_init);
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(run.result.passes, 2);
}

TEST(TsStepDirect, FirstSolveNoticeOnlyUntilASolveSucceeded) {
  test::coax(1);
  model::db().wb_table.cur_re[1] = 5.0f;
  set_up();
  int not_init = 1;
  testing::internal::CaptureStdout();
  step(0, not_init);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, " USE DIRECT SOLVER\n");
  EXPECT_EQ(not_init, 0);
  testing::internal::CaptureStdout();
  step(1, not_init);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "");
}

TEST(TsStepDirect, LengthControlActsFromStepThreeAndARejectedStepChangesNothing) {
  const test::Coax c = test::coax(5);
  test::coax_voltage(c, 10.0f);
  const int n = set_up();
  TsState& ts = ts_state();
  ts.dt = 1e-4f;
  int not_init = 1;
  const TsStepBounds reject_all{0.0f, -1.0f, 0.0f, 1.0f};
  for (int k = 0; k <= 2; ++k) {
    test::coax_voltage(c, 10.0f);
    const StepRun run = step(k, not_init, reject_all);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.result.repeat, 0) << k;
    EXPECT_EQ(run.result.dt_new, 1e-4f) << k;
  }
  const std::vector<double> x(ts.x.begin(), ts.x.begin() + n), xdot(ts.xdot.begin(), ts.xdot.begin() + n);
  control().coord_system = kCoordPolar;
  test::coax_voltage(c, 10.0f);
  StepRun run = step(3, not_init, reject_all);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.result.repeat, 1);
  EXPECT_EQ(run.result.dt_new, 0.5e-4f);
  EXPECT_EQ(control().coord_system, kCoordPolar);
  EXPECT_EQ(std::vector<double>(ts.x.begin(), ts.x.begin() + n), x);
  EXPECT_EQ(std::vector<double>(ts.xdot.begin(), ts.xdot.begin() + n), xdot);

  // The error of this step, then the same step with both bounds exactly at it: nothing changes.
  test::coax_voltage(c, 10.0f);
  run = step(3, not_init, {0.0f, 1e30f, 0.0f, 1.0f});
  const float err = run.result.err;
  ASSERT_GT(err, 0.0f);
  std::copy(x.begin(), x.end(), ts.x.begin());
  std::copy(xdot.begin(), xdot.end(), ts.xdot.begin());
  test::coax_voltage(c, 10.0f);
  run = step(3, not_init, {err, err, 0.0f, 1.0f});
  EXPECT_EQ(run.result.repeat, 0);
  EXPECT_EQ(run.result.dt_new, 1e-4f);
  // A small error doubles the length, a large one halves it; dt at its bounds blocks both.
  std::copy(x.begin(), x.end(), ts.x.begin());
  std::copy(xdot.begin(), xdot.end(), ts.xdot.begin());
  run = step(3, not_init, {1e30f, 1e30f, 0.0f, 1.0f});
  EXPECT_EQ(run.result.dt_new, 2e-4f);
  run = step(3, not_init, {1e30f, 1e30f, 0.0f, 1e-4f});
  EXPECT_EQ(run.result.dt_new, 1e-4f);
  run = step(3, not_init, {0.0f, -1.0f, 1e-4f, 1.0f});
  EXPECT_EQ(run.result.repeat, 0);
}

TEST(TsStepDirect, ZeroStepLengthGivesZeroDerivative) {
  test::coax(1);
  model::db().wb_table.cur_re[1] = 5.0f;
  const int n = set_up();
  ASSERT_EQ(ts_state().lu_flag, 0);
  ts_state().dt = 0.0f;
  int not_init = 1;
  const StepRun run = step(0, not_init);
  ASSERT_EQ(run.status, 0) << run.message;
  double peak = 0.0;
  for (int i = 0; i < n; ++i) peak = std::max(peak, std::fabs(ts_state().x[static_cast<std::size_t>(i)]));
  EXPECT_GT(peak, 0.0);
  for (int i = 0; i < n; ++i) EXPECT_EQ(ts_state().xdot[static_cast<std::size_t>(i)], 0.0);
}

TEST(TsStepDirect, CircuitWithoutSourceIsRefusedBeforeTheFirstSolve) {
  test::coax(5);  // voltage-fed, no source defined
  set_up();
  ASSERT_EQ(ts_state().lu_flag, 1);
  int not_init = 1;
  const StepRun run = step(0, not_init);
  EXPECT_EQ(run.status, calc::kStatusSolver);
  // What the winding is and what its circuit needs.
  EXPECT_EQ(run.message,
            "Winding W1 (wire fed by voltage, external R 0 ohm, L 0 H) is a circuit of the time "
            "step with no source: its circuit needs def_ext_source(1, \"voltage\", ...)");
  EXPECT_EQ(not_init, 1);
}

// An element turned inside out after the numbering (which refuses one it finds) ends the step
// with the distorted-element status and text, in the conducting tube (whose conductances and
// field matrix it spoils) and in the air outside it, linear (one pass) and nonlinear (a later
// pass must not start again from status 0 and hand a field without the element on).
TEST(TsStepDirect, AnElementTurnedInsideOutEndsTheStep) {
  struct Case {
    const char* name;
    int material;  // 1 the conducting tube, 2 the outer conductor of wire (no eddy currents)
    int nonlin;
  };
  const Case cases[] = {
      {"tube, linear", 1, 0},
      {"tube, nonlinear", 1, 1},
      {"wire side, linear", 2, 0},
      {"wire side, nonlinear", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::Coax coax = test::coax(1);
    model::SeTable& st = model::db().se_table;
    const int tube = coax.model.se[1];
    st.conduc[static_cast<std::size_t>(tube)] = test::kCoaxSigma;
    st.fill_factor[static_cast<std::size_t>(tube)] = 1.0f;
    test::coax_current(coax, 5.0f);
    set_up();
    control().nonlin_flag = c.nonlin;
    const auto at = std::find(coax.model.element_material.begin(),
                              coax.model.element_material.end(), c.material);
    ASSERT_NE(at, coax.model.element_material.end());
    const int e = coax.model.elements[static_cast<std::size_t>(at - coax.model.element_material.begin())];
    const std::vector<std::int32_t> nodes = model::test::element_nodes(e);
    model::writ_ele_nd(e, std::vector<std::int32_t>{nodes[0], nodes[2], nodes[1]});
    TsState& ts = ts_state();
    ts.dt = 1e-4f;
    int not_init = 1;
    const StepRun run = step(0, not_init);
    EXPECT_EQ(run.status, calc::kStatusNegDet);
    EXPECT_EQ(run.message,
              "Negative determ. occured in \"FELDEL\"delete mesh at red elements, make new!!");
    EXPECT_EQ(run.result.passes, 1);
    // Nothing was solved: the run has no first solution yet.
    EXPECT_EQ(not_init, 1);
  }
}

}  // namespace
}  // namespace ts_step_direct_test
}  // namespace quelm::ts
