// The time steps of the own iterative solver on the coaxial coil: the RL transient of a
// voltage step in the current formulation, the passes, first-call notice and step control of
// the vector-potential formulation, its refusal of voltage-fed windings, and its agreement with
// the direct step on eddy currents in a conducting tube beside the coil.
#include "ts/ts_step_iter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/solver/field_status.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "io/units/fortran_io.h"
#include "model/db_test_helpers.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"
#include "ts/ts_coax_model.h"
#include "ts/ts_numbering.h"
#include "ts/ts_state.h"
#include "ts/ts_system.h"
#include "ts/ts_wdg_setup.h"

namespace quelm::ts {
namespace ts_step_iter_test {
namespace {

constexpr TsStepBounds kNoControl{0.0f, 1e30f, 0.0f, 1e30f};

// The current formulation of the coil: numbering, groups and resistances; one unknown per
// voltage-fed winding after the field.
void set_up_dcur() {
  std::string msg;
  ASSERT_EQ(set_eq_dcur_ts(msg, 60), 0) << msg;
  ASSERT_EQ(def_wdg_groups_ts(msg, 60), 0) << msg;
  int count = 0;
  std::vector<int> keys;
  ASSERT_EQ(get_wdg_resist_ts(count, keys, msg, 60), 0) << msg;
  TsState& ts = ts_state();
  ts.n_eq = ts.n_field + 1;
  ts.x.assign(static_cast<std::size_t>(ts.n_eq) + 1, 0.0);
  ts.xdot = ts.x;
}

TEST(TsStepIter, VoltageStepOnTheCoilRisesWithLOverRInTheCurrentFormulation) {
  const double inductance = test::coax_static_flux(2.0) - test::coax_static_flux(1.0);
  ASSERT_GT(inductance, 0.0);
  const test::Coax c = test::coax(5);
  control().direct_solver = 0;
  constexpr float kVolts = 10.0f;
  test::coax_voltage(c, kVolts);
  set_up_dcur();
  TsState& ts = ts_state();
  const double r = ts_system().r_w[static_cast<std::size_t>(c.wb)];
  ASSERT_GT(r, 0.0);
  const double tau = inductance / r;
  ts.dt = static_cast<float>(tau / 100.0);
  TsDcurCarry carry;
  TsIterStep io;
  io.dt_next = ts.dt;
  std::string msg;
  // The first call is the consistent start of the circuit: never rejected, dt_next kept.
  const TsStepBounds reject_all{0.0f, -1.0f, 0.0f, 1.0f};
  ASSERT_EQ(calc_vp_ts(5, ts.x, ts.xdot, reject_all, 0.0, 1, io, carry, msg), 0) << msg;
  EXPECT_EQ(io.flag, 0);
  EXPECT_EQ(io.dt_next, ts.dt);
  for (int k = 1; k <= 100; ++k) {
    io.dt_next = ts.dt;
    ASSERT_EQ(calc_vp_ts(k, ts.x, ts.xdot, kNoControl, 0.0, 0, io, carry, msg), 0) << k << msg;
    ASSERT_EQ(io.flag, 0);
  }
  const double i = ts.x[static_cast<std::size_t>(ts.n_field)];
  EXPECT_NEAR(i, 0.632 * kVolts / r, 0.015 * 0.632 * kVolts / r);
  EXPECT_NEAR(model::db().wb_table.cur_re[static_cast<std::size_t>(c.wb)], i, 1e-4 * std::fabs(i));
}

// The step error stands on row 17 from column 22 in the exponent form of the step report,
// 0.ddddd and a two-digit exponent ("  0.12346E-02"), not as 1.23456E-03.
TEST(TsStepIter, StepErrorIsShownInTheExponentFormOfTheReport) {
  const test::Coax c = test::coax(5);
  control().direct_solver = 0;
  test::coax_voltage(c, 10.0f);
  set_up_dcur();
  const auto term = quelm::test::install_fake_terminal();
  msk::open_mask("MFBLANK", 0);
  TsState& ts = ts_state();
  ts.dt = 1e-5f;
  TsDcurCarry carry;
  TsIterStep io;
  std::string msg;
  ASSERT_EQ(calc_vp_ts(0, ts.x, ts.xdot, kNoControl, 0.0, 1, io, carry, msg), 0) << msg;
  for (int k = 1; k <= 3; ++k)
    ASSERT_EQ(calc_vp_ts(k, ts.x, ts.xdot, kNoControl, 0.0, 0, io, carry, msg), 0) << msg;
  ASSERT_GT(io.err, 0.0f);
  ASSERT_LT(io.err, 0.1f);  // not a round figure: the digits are checked too
  const std::string shown = quelm::test::screen_row(17).substr(21, 13);
  EXPECT_EQ(shown, io::fmt_string("(E13.5)", io.err));
  EXPECT_EQ(shown.substr(0, 4), "  0.") << shown;
  EXPECT_EQ(shown[9], 'E') << shown;
}

// The coil fed by 5 A with the tube between its sides made a solid conductor.
test::Coax plate_model() {
  test::Coax c = test::coax(1);
  model::SeTable& st = model::db().se_table;
  const int tube = c.model.se[1];
  st.conduc[static_cast<std::size_t>(tube)] = test::kCoaxSigma;
  st.fill_factor[static_cast<std::size_t>(tube)] = 1.0f;
  test::coax_current(c, 5.0f);
  return c;
}

int set_up_dvp(int direct) {
  control().direct_solver = direct;
  std::string msg;
  EXPECT_EQ(set_eq_dvp_ts(msg, 60), 0) << msg;
  return ts_state().n_eq;
}

TEST(TsStepIter, VectorPotentialStepPassesNoticeAndStepControl) {
  plate_model();
  set_up_dvp(0);
  TsState& ts = ts_state();
  ts.dt = 1e-4f;
  TsIterStep io;
  io.dt_next = ts.dt;
  std::string msg;
  const TsStepBounds reject_all{0.0f, -1.0f, 0.0f, 1.0f};
  testing::internal::CaptureStdout();
  ASSERT_EQ(calc_vp_ts_dvp_it(0, ts.x, ts.xdot, ts.aux, reject_all, 0.0, 1, io, msg), 0) << msg;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "USE ITERATIVER SOLVER\n");
  EXPECT_EQ(io.passes, 1);  // a linear model
  EXPECT_EQ(io.flag, 0);    // the first call is never rejected
  EXPECT_EQ(io.dt_next, 1e-4f);
  // C x of the first solution is the previous-step term of the next step.
  EXPECT_TRUE(std::any_of(ts.aux.begin(), ts.aux.end(), [](double v) { return v != 0.0; }));
  for (int k = 1; k <= 2; ++k) {  // steps 1 and 2 are never rejected
    testing::internal::CaptureStdout();
    ASSERT_EQ(calc_vp_ts_dvp_it(k, ts.x, ts.xdot, ts.aux, reject_all, 0.0, 0, io, msg), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(io.flag, 0) << k;
  }
  ASSERT_EQ(calc_vp_ts_dvp_it(3, ts.x, ts.xdot, ts.aux, reject_all, 0.0, 0, io, msg), 0);
  EXPECT_EQ(io.flag, 10);
  EXPECT_FLOAT_EQ(io.dt_next, 1e-4f / 1.2f);
  // Lengthening: flag 1 switches the control off, a negative flag only lengthens.
  const TsStepBounds lengthen_all{1e30f, 1e30f, 0.0f, 1.0f};
  struct Case {
    int flag;
    float dt_next;
  };
  for (const Case cs : {Case{1, 1e-4f}, Case{-1, 1.2e-4f}, Case{0, 1.2e-4f}}) {
    io.flag = cs.flag;
    io.dt_next = ts.dt;
    ASSERT_EQ(calc_vp_ts_dvp_it(4, ts.x, ts.xdot, ts.aux, lengthen_all, 0.0, 0, io, msg), 0);
    EXPECT_FLOAT_EQ(io.dt_next, cs.dt_next) << cs.flag;
  }
  // dt 0 leaves xdot zero.
  ts.dt = 0.0f;
  ASSERT_EQ(calc_vp_ts_dvp_it(5, ts.x, ts.xdot, ts.aux, kNoControl, 0.0, 0, io, msg), 0);
  EXPECT_TRUE(std::all_of(ts.xdot.begin(), ts.xdot.end(), [](double v) { return v == 0.0; }));
}

TEST(TsStepIter, VectorPotentialStepRefusesVoltageFedWindingsAndExternalCircuits) {
  for (const bool voltage : {true, false}) {
    SCOPED_TRACE(voltage);
    const test::Coax c = test::coax(voltage ? 5 : 1);
    if (voltage) {
      test::coax_voltage(c, 10.0f);
    } else {
      model::db().wb_table.extra_1[static_cast<std::size_t>(c.wb)] = 0.5f;  // R_ext
    }
    set_up_dvp(0);
    TsState& ts = ts_state();
    TsIterStep io;
    std::string msg;
    EXPECT_EQ(calc_vp_ts_dvp_it(0, ts.x, ts.xdot, ts.aux, kNoControl, 0.0, 1, io, msg),
              calc::kStatusCircuitRefused);
    EXPECT_NE(msg.find("calc_field_ts_dcur"), std::string::npos) << msg;
    EXPECT_NE(msg.find("direct solver"), std::string::npos) << msg;
    EXPECT_EQ(io.passes, 0);
  }
}

TEST(TsStepIter, ADistortedElementEndsTheStep) {
  const test::Coax c = plate_model();
  set_up_dvp(0);
  control().nonlin_flag = 1;  // a later pass must not clear the status
  // One element of the conducting tube turned inside out.
  const auto in_tube = std::find(c.model.element_material.begin(), c.model.element_material.end(), 1);
  ASSERT_NE(in_tube, c.model.element_material.end());
  const int e = c.model.elements[static_cast<std::size_t>(in_tube - c.model.element_material.begin())];
  const std::vector<std::int32_t> nodes = model::test::element_nodes(e);
  model::writ_ele_nd(e, std::vector<std::int32_t>{nodes[0], nodes[2], nodes[1]});
  TsState& ts = ts_state();
  ts.dt = 1e-4f;
  for (const int not_init : {1, 0}) {
    TsIterStep io;
    std::string msg;
    EXPECT_EQ(calc_vp_ts_dvp_it(0, ts.x, ts.xdot, ts.aux, kNoControl, 0.0, not_init, io, msg),
              calc::kStatusNegDet);
    EXPECT_EQ(io.passes, 1);
    EXPECT_NE(msg.find("FELDEL"), std::string::npos) << msg;
  }
}

// The node potentials after each of 20 steps of one solver.
std::vector<std::vector<float>> run_plate(bool direct) {
  const test::Coax c = plate_model();
  set_up_dvp(direct ? 1 : 0);
  TsState& ts = ts_state();
  ts.dt = 2e-5f;
  std::vector<std::vector<float>> out;
  int not_init = 1;
  for (int k = 0; k < 20; ++k) {
    std::string msg;
    if (direct) {
      TsStepResult res;
      EXPECT_EQ(calc_vp_ts_dvp(k, ts.x, ts.xdot, ts.aux, kNoControl, 0.0, not_init, res, msg), 0) << msg;
    } else {
      TsIterStep io;
      io.flag = 1;
      EXPECT_EQ(calc_vp_ts_dvp_it(k, ts.x, ts.xdot, ts.aux, kNoControl, 0.0, not_init, io, msg), 0) << msg;
      not_init = 0;
    }
    out.emplace_back(model::db().nod_table.vp_re.begin(), model::db().nod_table.vp_re.end());
  }
  return out;
}

TEST(TsStepIter, IterativeAndDirectVectorPotentialStepsAgree) {
  const auto direct = run_plate(true);
  const auto iterative = run_plate(false);
  ASSERT_EQ(direct.size(), iterative.size());
  for (std::size_t k = 0; k < direct.size(); ++k) {
    float peak = 0.0f, diff = 0.0f;
    for (std::size_t i = 0; i < direct[k].size(); ++i) {
      peak = std::max(peak, std::fabs(direct[k][i]));
      diff = std::max(diff, std::fabs(direct[k][i] - iterative[k][i]));
    }
    ASSERT_GT(peak, 0.0f);
    EXPECT_LE(diff, 1e-5f * peak) << "step " << k;
  }
  // The tube carries eddy currents: the field still rises at the last step.
  float first = 0.0f, last = 0.0f;
  for (std::size_t i = 0; i < direct[0].size(); ++i) {
    first = std::max(first, std::fabs(direct[0][i]));
    last = std::max(last, std::fabs(direct.back()[i]));
  }
  EXPECT_GT(last, 1.01f * first);
}

}  // namespace
}  // namespace ts_step_iter_test
}  // namespace quelm::ts
