// The induction-machine calculation on a small 4-pole machine: a solid rotor with a conducting
// sleeve, 12 open stator slots with a three-phase winding fed by a voltage system. Torque over
// slip, rotor losses, the slip list and the refusals.
#include "calc/asyn/induction_motor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "ac_models.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "field_models.h"
#include "induction_machine.h"
#include "model/db/model_db.h"
#include "support/test_support.h"

namespace quelm::magstat {
namespace induction_motor_test {
namespace {

calc::AsynMotorParams params(float s1, float s2, float s3) {
  // U 50 V open connection at 50 Hz, R 0.2, X 0.2, L = L_eff = 100 mm, 3 phases, p = 2, full
  // model, one parallel winding, rotating.
  return {50.0f, 0.0f, 50.0f, 0.2f, 0.2f, 100.0f, 100.0f, 3.0f, 2.0f, 4.0f, 1.0f, s1, s2, s3, 0.0f};
}

struct MotorRun {
  int status = -1;
  std::vector<calc::AsynSlipResult> results;
};

MotorRun run(float s1, float s2, float s3, float sigma = 3e7f) {
  reset_state();
  quelm::test::ScratchDir dir;
  const std::vector<int> wb = test::build_induction_machine(sigma);
  control().nonlin_flag = 0;
  control().batch_mode = 1;
  state().calc.fe_contr->num_nonl_it = 1.0f;
  state().calc.solver->maxit = 1;
  MotorRun r;
  r.status = calc::induction_motor(params(s1, s2, s3), test::write_voltage_file(dir.file("im_4p.poc"), wb), static_cast<float>(test::kImGapPath));
  r.results = state().calc.asyn->results;
  return r;
}

TEST(InductionMotor, SlipListSkipsRepeatedSlips) {
  EXPECT_EQ(calc::asyn_slips(0.02f, 0.02f, 0.05f), (std::vector<float>{0.02f, 0.05f}));
  EXPECT_EQ(calc::asyn_slips(0.02f, 0.04f, 0.02f), (std::vector<float>{0.02f, 0.04f}));
  EXPECT_EQ(calc::asyn_slips(0.03f, 0.03f, 0.03f), (std::vector<float>{0.03f}));
  EXPECT_EQ(calc::asyn_connection(0.4f), 1);
  EXPECT_EQ(calc::asyn_connection(1.4f), 2);
  EXPECT_EQ(calc::asyn_connection(0.0f), 0);
}

TEST(InductionMotor, TorqueRisesLinearlyFromZeroSlipAndAgreesWithTheRotorLosses) {
  const MotorRun r = run(1.0f, 2.0f, 2.0f);
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.results.size(), 2u);
  const calc::AsynSlipResult &a = r.results[0], &b = r.results[1];
  EXPECT_GT(a.torque, 0.0f);
  EXPECT_NEAR(b.torque / a.torque, 2.0, 0.1);
  for (const auto& x : r.results) {
    EXPECT_GT(x.p2, 0.0f);
    EXPECT_NEAR(x.t2, x.torque, 0.1 * x.torque) << x.slip;
    EXPECT_GT(x.p1, x.p2);
    EXPECT_GT(x.cos_phi, 0.0f);
    EXPECT_LE(x.cos_phi, 1.0f);
  }
  // The model is restored: conductivity, length factor and current-fed windings.
  const auto& st = model::db().se_table;
  bool found = false;
  for (int se = 1; se <= st.hwm; ++se) {
    if (st.in_use(se) && st.conduc[static_cast<std::size_t>(se)] > 0.0f) {
      EXPECT_FLOAT_EQ(st.conduc[static_cast<std::size_t>(se)], 3e7f);
      EXPECT_FLOAT_EQ(st.rlength[static_cast<std::size_t>(se)], 1.0f);
      found = true;
    }
  }
  EXPECT_TRUE(found);
  const auto& sr = model::db().sr_table;
  for (int k = 1; k <= sr.hwm; ++k) {
    if (sr.in_use(k)) {
      EXPECT_EQ(sr.type[static_cast<std::size_t>(k)], 1) << k;
    }
  }
  // One parallel winding is stored back as 0.
  EXPECT_EQ(state().base.machine->num_par_wdgs, 0.0f);
}

TEST(InductionMotor, TorqueHasAMaximumAtTheBreakdownSlipAndTheSignOfTheSlip) {
  const MotorRun r = run(1.0f, 5.0f, 30.0f, 3e8f);
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.results.size(), 3u);
  EXPECT_GT(r.results[1].torque, r.results[0].torque) << r.results[0].torque << " " << r.results[1].torque << " " << r.results[2].torque;
  EXPECT_GT(r.results[1].torque, r.results[2].torque);
  const MotorRun g = run(-2.0f, 0.04f, 0.0f);
  ASSERT_EQ(g.status, 0);
  ASSERT_EQ(g.results.size(), 3u);
  EXPECT_LT(g.results[0].torque, 0.0f);  // generator
  // Below 0.05 % slip: no torque, input power or power factor, but the rotor losses are computed.
  EXPECT_EQ(g.results[1].torque, 0.0f);
  EXPECT_EQ(g.results[1].p1, 0.0f);
  EXPECT_EQ(g.results[1].cos_phi, 0.0f);
  EXPECT_GT(g.results[1].p2, 0.0f);
  EXPECT_EQ(g.results[2].p2, 0.0f);
  EXPECT_EQ(g.results[2].t2, 0.0f);
}

TEST(InductionMotor, RefusalsEndWithAStatus) {
  reset_state();
  test::AcMessages& m = test::install_ac_messages();
  calc::AsynMotorParams p = params(2, 2, 2);
  p[2] = 0.005f;
  EXPECT_NE(calc::induction_motor(p, "none.poc", 0.02f), 0);
  EXPECT_TRUE(m.shown(" Frequency  should be larger 0.01 Hz"));
  reset_state();
  p = params(2, 2, 2);
  p[8] = 0.0f;
  EXPECT_NE(calc::induction_motor(p, "none.poc", 0.02f), 0);
  EXPECT_EQ(control().field_freq, 0.0f);  // refused before anything changed
  test::AcMessages& m2 = test::install_ac_messages();
  p = params(2, 2, 2);
  EXPECT_NE(calc::induction_motor(p, "none.poc", 0.02f), 0);
  EXPECT_TRUE(m2.shown(" No input file, Use editor to make file with name and extension .poc"));
}

}  // namespace
}  // namespace induction_motor_test
}  // namespace quelm::magstat
