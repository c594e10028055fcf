// The field step of the motor simulations: what it does without a fed winding, and what it
// makes of a stored run (abscissa and its half-period continuation, Fourier orders, voltage
// fundamentals, the identification grid and its first-row repair).
#include "calc/pmchar/calc_motor_sim_multi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "calc/solver/solver_control.h"
#include "model/db/model_scans.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"

namespace quelm::calc {
namespace calc_motor_sim_multi_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr float kPsi = 0.12f;      // flux linkage amplitude of the windings, Vs
constexpr float kLength = 100.0f;  // mm

class MotorSimStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MachineParam& mp = *state().base.machine;
    mp.num_pol_pair = 2;
    mp.move_period = 180.0f;
    mp.arm_length = kLength;
    mp.num_par_wdgs = 1.0f;
    mc().num_windings = 3;
    mc().nsteps = 1;
    mc().n_cur = 1;
    mc().n_beta = 1;
    mc().move_action = 0;
    mc().currents[0] = 1.0f;
    wdg().shape.code = 2;
    for (int i = 0; i < 3; ++i) {
      wdg().amplitude[static_cast<std::size_t>(i)] = 10.0f;
      wdg().phases[static_cast<std::size_t>(i)] = 120.0f * static_cast<float>(i);
    }
    control().ctrl_word_block.set_integer(kWordMoveFlag, 1);  // positions in degrees
    sim().run_speed = 1500.0f;
    sim().psi_noload = kPsi / kLength;
    sim().noload_phase = 0.0f;
    grid().angles[0] = 0.0f;
  }
  static MultiCtrl& mc() { return *state().calc.multi_ctrl; }
  static MultiWdgTab& wdg() { return *state().calc.multi_wdg; }
  static IdentGrid& grid() { return *state().calc.ident_grid; }
  static MotorSimResults& sim() { return state().calc.results->motor_sim; }
  static PosResultTables& res() { return state().calc.multi_pos->results; }

  // n positions h degrees apart; winding i sees psi sin(theta_e - phase_i - shift_b) and
  // carries 10 cos(theta_e - phase_i), theta_e the electrical angle of the position: the sum
  // of i dpsi/dx is 15 psi dtheta_e/dx at every position.
  void store_run(int n, double h, int angles = 1) {
    mc().num_move_pos = n;
    for (int k = 1; k <= n; ++k) {
      const double deg = (k - 1) * h;
      res().pos_value[static_cast<std::size_t>(k - 1)] = static_cast<float>(deg * kPi / 180.0);
      const double te = 2.0 * kPi * deg / 180.0;
      for (int i = 1; i <= 3; ++i) {
        const double ph = (i - 1) * 2.0 * kPi / 3.0;
        res().pos_wdg_current.ref(k, i, 1, 1) = static_cast<float>(10.0 * std::cos(te - ph));
        for (int b = 1; b <= angles; ++b)
          res().flux_grid.ref(k, i, 1, b) =
              static_cast<float>(kPsi * std::sin(te - ph - 0.2 * (b - 1)));
      }
      for (int b = 1; b <= angles; ++b) res().pos_torque.ref(k, 1, 1, b) = 5.0f;
    }
  }
};

TEST_F(MotorSimStepTest, NoFedWindingSetsTheFlagsAndRunsNothing) {
  for (float& a : wdg().amplitude) a = 0.0f;
  wdg().amplitude[0] = 1e-11f;
  mc().nsteps = 4;
  mc().num_move_pos = 17;
  MultiRunArgs run;
  MotorSimStep step;
  step.step = 5;
  calc_motor_sim_multi(run, step);
  EXPECT_EQ(step.done, 1);
  EXPECT_EQ(sim().ident_words, (std::array<std::int32_t, 2>{5, 5}));
  EXPECT_EQ(sim().ident_valid, 1);
  EXPECT_EQ(mc().force_eval, 1);
  EXPECT_FLOAT_EQ(state().calc.solver->relax_fact, 0.3f);
  // No run: the current steps and the positions as they were.
  EXPECT_EQ(mc().nsteps, 4);
  EXPECT_EQ(mc().num_move_pos, 17);
  EXPECT_EQ(step.step, 5);
}

TEST_F(MotorSimStepTest, AHalfPeriodRunIsContinuedOverTheSecondHalf) {
  // 10 positions 9 degrees apart: x(n) = 81 = 0.45 of the period.
  store_run(10, 9.0);
  evaluate_motor_sim_run(10, 0);
  ASSERT_EQ(sim().curve_points, 19);
  for (int k = 1; k <= 18; ++k)
    EXPECT_NEAR(sim().abscissa[static_cast<std::size_t>(k - 1)], 9.0f * (k - 1), 1e-3f) << k;
  EXPECT_EQ(sim().abscissa[18], 180.0f);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(res().pos_wdg_current.at(19, i, 1, 1), res().pos_wdg_current.at(1, i, 1, 1));
    // The flux of the second half is that of the first with its sign changed.
    EXPECT_EQ(res().flux_grid.at(12, i, 1, 1), -res().flux_grid.at(3, i, 1, 1));
  }
  EXPECT_EQ(mc().num_move_pos, 10);
}

TEST_F(MotorSimStepTest, AFullPeriodRunKeepsItsPointsAndEndsAtThePeriod) {
  store_run(18, 10.0);  // 0 .. 170 degrees: more than 0.8 of the period
  evaluate_motor_sim_run(18, 0);
  EXPECT_EQ(sim().curve_points, 18);
  EXPECT_EQ(sim().abscissa[16], 160.0f);
  EXPECT_EQ(sim().abscissa[17], 180.0f);
}

TEST_F(MotorSimStepTest, TheVoltageFundamentalOfTheWindings) {
  store_run(37, 5.0);  // 0 .. 180 degrees
  evaluate_motor_sim_run(37, 0);
  const double omega = 2.0 * kPi * 1500.0 * 2.0 / 60.0;
  EXPECT_NEAR(mc().omega, omega, 1e-3);
  EXPECT_NEAR(sim().volt_fund[0][0], omega * kPsi, 0.03 * omega * kPsi);
  EXPECT_NEAR(sim().psi_step[0][0], kPsi / kLength, 0.03 * kPsi / kLength);
  EXPECT_NEAR(sim().wdg_volt[0][1], sim().wdg_volt[0][0], 0.01 * sim().wdg_volt[0][0]);
  // psi = sin(theta): cosine coefficient 0, sine coefficient psi; phase atan2(0, psi) = 0
  // (2 pi for a coefficient a hair below 0), within 0 to 2 pi.
  EXPECT_NEAR(std::remainder(sim().volt_phase[0][0], 2.0 * kPi), 0.0, 1e-3);
  EXPECT_GE(sim().volt_phase[0][0], 0.0f);
  EXPECT_LE(sim().volt_phase[0][0], static_cast<float>(2.0 * kPi));
  EXPECT_NEAR(sim().wdg_phase[0][1], -120.0f, 0.1f);
  EXPECT_FLOAT_EQ(sim().torque_mean[0][0], 5.0f);
}

TEST_F(MotorSimStepTest, TheFourierOrdersAreAskedAtAHundredAndAnalysedAtFifty) {
  EXPECT_EQ(motor_sim_orders(250), 100);
  EXPECT_EQ(motor_sim_orders(11), 5);  // nint(4.5) rounds away from zero
  store_run(250, 180.0 / 249.0);
  evaluate_motor_sim_run(250, 0);
  EXPECT_EQ(sim().four_orders, 50);
}

TEST_F(MotorSimStepTest, AnotherShapeThanSineLeavesTheGridCleared) {
  grid().ld[0][0] = grid().lq[0][0] = 1.0f;
  sim().machine_ld = -1.0f;
  wdg().shape.code = 3;
  store_run(37, 5.0);
  evaluate_motor_sim_run(37, 0);
  EXPECT_EQ(grid().ld[0][0], 0.0f);
  EXPECT_EQ(grid().lq[0][0], 0.0f);
  EXPECT_EQ(sim().machine_ld, -1.0f);
}

TEST_F(MotorSimStepTest, AZeroAngleGivesLdEqualLqAndTheFirstRowTakesTheSecond) {
  // One angle step at 0: no d current, Ld is Lq.
  store_run(37, 5.0);
  evaluate_motor_sim_run(37, 0);
  EXPECT_EQ(grid().id[0][0], 0.0f);
  EXPECT_GT(grid().lq[0][0], 0.0f);
  EXPECT_EQ(grid().ld[0][0], grid().lq[0][0]);
  EXPECT_FLOAT_EQ(grid().currents[0], static_cast<float>(10.0 / std::numbers::sqrt2));
  EXPECT_FLOAT_EQ(sim().machine_ld, grid().ld[0][0] * kLength);

  // Two steps, 0 and -30 degrees: row 1 takes the Ld of row 2.
  mc().n_beta = 2;
  grid().angles[1] = -30.0f;
  store_run(37, 5.0, 2);
  evaluate_motor_sim_run(37, 0);
  EXPECT_LT(grid().id[0][1], 0.0f);
  EXPECT_GT(grid().ld[0][1], 0.0f);
  EXPECT_EQ(grid().ld[0][0], grid().ld[0][1]);
  EXPECT_FLOAT_EQ(sim().machine_ld, grid().ld[0][1] * kLength);
}

// A d/q machine (psi_m 0.12 Vs, Ld 2 mH, Lq 3 mH, 10 A) at the angles 0 and 40 degrees, its
// mean torque 3 % above 1.5 p psi_m Iq as a sampled FE torque may come out: Ld and Lq are
// those of the flux linkages, the magnet flux of the grid that of the torque.
TEST_F(MotorSimStepTest, LdIsFormedAgainstTheDAxisFluxOfTheZeroDCurrentStep) {
  constexpr double kLd = 0.002, kLq = 0.003, kCurrent = 10.0, kBeta = 40.0;
  constexpr double kTorque = 1.03 * 1.5 * 2.0 * kPsi * kCurrent;
  control().ctrl_word_block.set_integer(model::kWordMagnets, 1);
  control().ctrl_word_block.set_real(model::kWordMaxMag, 1.2f);  // magnets of 1.2 T
  mc().n_beta = 2;
  grid().angles[1] = static_cast<float>(kBeta);
  sim().noload_phase = 0.0f;
  const int n = 37;
  mc().num_move_pos = n;
  for (int b = 1; b <= 2; ++b) {
    const double beta = b == 1 ? 0.0 : kBeta * kPi / 180.0;
    const double id = kCurrent * std::sin(beta), iq = kCurrent * std::cos(beta);
    const double psi_d = kPsi - kLd * id, psi_q = kLq * iq;
    // The load flux leads the no-load flux by delta: psi sin(theta_e - phase_i - shift) has
    // the phase -shift.
    const double amp = std::hypot(psi_d, psi_q), shift = -std::atan2(psi_q, psi_d);
    for (int k = 1; k <= n; ++k) {
      const double deg = (k - 1) * 5.0;
      res().pos_value[static_cast<std::size_t>(k - 1)] = static_cast<float>(deg * kPi / 180.0);
      const double te = 2.0 * kPi * deg / 180.0;
      for (int i = 1; i <= 3; ++i) {
        const double ph = (i - 1) * 2.0 * kPi / 3.0;
        res().pos_wdg_current.ref(k, i, 1, 1) = static_cast<float>(kCurrent * std::cos(te - ph));
        res().flux_grid.ref(k, i, 1, b) = static_cast<float>(amp * std::sin(te - ph - shift));
      }
      res().pos_torque.ref(k, 1, 1, b) =
          static_cast<float>(b == 1 ? kTorque : 1.5 * 2.0 * (kPsi + (kLq - kLd) * id) * iq);
    }
  }
  evaluate_motor_sim_run(n, 0);
  EXPECT_NEAR(grid().ld[0][1], kLd / kLength, 0.01 * kLd / kLength);
  EXPECT_NEAR(grid().lq[0][1], kLq / kLength, 0.01 * kLq / kLength);
  EXPECT_NEAR(grid().lq[0][0], kLq / kLength, 0.01 * kLq / kLength);
  // The magnet flux of the grid: the mean torque over 1.5 p lm Iq.
  EXPECT_NEAR(grid().magnet_flux[0], 1.03 * kPsi / kLength, 0.001 * kPsi / kLength);
}

TEST_F(MotorSimStepTest, TheCommutatorRunNeitherExtrapolatesNorAnalysesItsTorque) {
  struct Case {
    int cm_sim, run_flag;
    bool ends;       // the end points of the winding-sum curve extrapolated
    bool analysed;   // the torque analysed into the tables
  };
  const Case cases[] = {{0, 0, true, true}, {0, 1, false, true}, {1, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cm_sim * 10 + c.run_flag);
    sim().cm_sim_flag = c.cm_sim;
    sim().torque_mean[0][0] = -1.0f;
    sim().step_currents[0] = 2.0f;
    store_run(37, 5.0);
    evaluate_motor_sim_run(37, c.run_flag);
    // 15 psi times 2 per radian of the rotor (two pole pairs).
    const float level = 15.0f * kPsi * 2.0f;
    EXPECT_NEAR(sim().wdg_sum[0][10], level, 0.01f * level);
    EXPECT_NEAR(sim().wdg_sum[0][0], c.ends ? level : 0.0f, 0.01f * level);
    EXPECT_NEAR(sim().wdg_sum[0][36], c.ends ? level : 0.0f, 0.01f * level);
    EXPECT_EQ(sim().torque_mean[0][0], c.analysed ? 5.0f : -1.0f);
    // The torque constant: the mean torque over the step's current.
    EXPECT_FLOAT_EQ(sim().torque_const[0], 2.5f);
  }
}

TEST_F(MotorSimStepTest, WithoutAnAngleStepNoGridRowIsRead) {
  mc().n_beta = 0;
  sim().machine_ld = -1.0f;
  sim().machine_lq = -2.0f;
  store_run(37, 5.0);
  evaluate_motor_sim_run(37, 0);
  EXPECT_EQ(sim().machine_ld, -1.0f);
  EXPECT_EQ(sim().machine_lq, -2.0f);
}

}  // namespace
}  // namespace calc_motor_sim_multi_test
}  // namespace quelm::calc
