// The reduction of the Ld-Lq grid run: the curves of an ideal machine with equal inductances in
// both axes (psi_d = psi_m + L id, psi_q = L iq) give L at every grid point, the magnet flux
// and the torque with its ripple; a run over half a period gives the same; exact zero
// components at 0 and -90 degrees; too few positions evaluate nothing.
#include "calc/ident/dqgrid/calc_ldlq_grid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"

namespace quelm::calc {
namespace calc_ldlq_grid_test {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr float kL = 2.0e-5f;     // H/mm in both axes
constexpr float kPsiM = 1.5e-3f;  // Vs/mm, peak
constexpr float kArm = 2.0f;      // mm
constexpr float kTorque = 4.0f, kRipple = 0.25f;
constexpr int kRippleOrder = 6;

// A rotating machine of 2 pole pairs, three windings at 10 A peak, the currents 0, 5, 10 A and
// the angles 0, -30, -90 degrees; `positions` positions of 5 degrees from 0.
void ideal_machine(int positions) {
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 2;
  mp.move_period = 180.0f;
  mp.arm_length = kArm;
  mp.num_par_wdgs = 1.0f;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.move_action = 0;
  mc.omega = -2.0f;
  mc.num_windings = 3;
  mc.n_cur = 3;
  mc.n_beta = 3;
  mc.currents[0] = 0.0f;
  mc.currents[1] = 0.5f;
  mc.currents[2] = 1.0f;
  MultiWdgTab& w = *state().calc.multi_wdg;
  w.shape.code = 2;
  for (std::size_t k = 0; k < 3; ++k) w.amplitude[k] = 10.0f;
  IdentGrid& g = *state().calc.ident_grid;
  g.angles[0] = 0.0f;
  g.angles[1] = -30.0f;
  g.angles[2] = -90.0f;
  g.psi_noload = kPsiM;
  g.phase_noload = static_cast<float>(kPi / 2.0);  // the voltage phase of psi_m cos(theta)
  PosResultTables& r = state().calc.multi_pos->results;
  r.flux_grid.clear();
  r.pos_torque.clear();
  for (int k = 1; k <= positions; ++k) {
    const double x = 5.0 * (k - 1);
    r.pos_value[static_cast<std::size_t>(k - 1)] = static_cast<float>(x * kPi / 180.0);
    const double theta = 2.0 * kPi * x / 180.0;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        const double peak = 10.0 * mc.currents[static_cast<std::size_t>(i - 1)];
        const double b = g.angles[static_cast<std::size_t>(j - 1)] * kPi / 180.0;
        const double psi_d = kPsiM + kL * peak * std::sin(b), psi_q = kL * peak * std::cos(b);
        for (int wdg = 1; wdg <= 3; ++wdg) {
          const double t = theta - 2.0 * kPi * (wdg - 1) / 3.0;
          r.flux_grid.ref(k, wdg, i, j) =
              static_cast<float>(kArm * (psi_d * std::cos(t) - psi_q * std::sin(t)));
        }
        r.pos_torque.ref(k, 1, i, j) =
            static_cast<float>(kTorque + kRipple * std::cos(kRippleOrder * theta));
      }
  }
}

LdlqGridArgs magnet_args() {
  LdlqGridArgs args;
  args.excitation.magnets = 1;
  args.excitation.remanence = 1.2f;
  return args;
}

void expect_ideal_grid() {
  const IdentGrid& g = *state().calc.ident_grid;
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) {
      EXPECT_NEAR(g.ld[i][j], kL, 2e-3 * kL) << i << " " << j;
      EXPECT_NEAR(g.lq[i][j], kL, 2e-3 * kL) << i << " " << j;
    }
  for (std::size_t i = 1; i < 3; ++i) {
    // The sampled analysis raises its amplitudes slightly (a few per mille at order 1, some per
    // cent at order 6 with six samples to the ripple period); the ratios of Ld and Lq keep
    // nothing of it.
    EXPECT_NEAR(g.magnet_flux[i], kPsiM, 3e-3 * kPsiM);
    for (std::size_t j = 0; j < 3; ++j) {
      EXPECT_NEAR(g.ldlq_torque[j][i], kTorque, 1e-3 * kTorque);
      EXPECT_NEAR(g.grid_ripple[j][i], kRipple, 0.08 * kRipple);
      EXPECT_EQ(g.grid_ripple_order[j][i], kRippleOrder);
    }
  }
}

TEST(LdlqGridReduce, EqualAxisInductancesGiveLAtEveryPointTheMagnetFluxAndTheTorque) {
  ideal_machine(37);  // 0 .. 180 degrees: one electrical period
  ASSERT_EQ(ldlq_grid_reduce(37, magnet_args()), 0);
  expect_ideal_grid();
  const IdentGrid& g = *state().calc.ident_grid;
  // The peak flux linkage per mm of the point 10 A, 0 degrees, and its voltage at |omega| 2.
  const double a = std::hypot(kPsiM, kL * 10.0);
  EXPECT_NEAR(g.grid_psi[0][2], a, 3e-3 * a);
  EXPECT_NEAR(g.grid_voltage[0][2], 2.0 * a * kArm, 3e-3 * a * kArm);
  EXPECT_EQ(state().calc.multi_pos->load_pos_count, 37);
}

// The mean torque keeps the sign of the torques: a point on the d axis whose torque swings
// about 0 has none, a braking point a negative one (the mean of the magnitudes would give
// both a positive torque), over the period and over half of it.
TEST(LdlqGridReduce, TheMeanTorqueKeepsItsSign) {
  struct Case {
    int positions;
    double mean, swing;  // N m: the torque mean + swing cos(6 theta)
    std::size_t beta, current;
  };
  for (const Case& c : {Case{37, 0.0, 2.0, 2, 1}, Case{37, -4.0, 0.25, 1, 2},
                        Case{19, 0.0, 2.0, 2, 1}, Case{19, -4.0, 0.25, 1, 2}}) {
    SCOPED_TRACE(testing::Message() << c.positions << " positions, mean " << c.mean);
    ideal_machine(c.positions);
    PosResultTables& r = state().calc.multi_pos->results;
    for (int k = 1; k <= c.positions; ++k) {
      const double theta = 2.0 * kPi * 5.0 * (k - 1) / 180.0;
      r.pos_torque.ref(k, 1, static_cast<int>(c.current) + 1, static_cast<int>(c.beta) + 1) =
          static_cast<float>(c.mean + c.swing * std::cos(kRippleOrder * theta));
    }
    ASSERT_EQ(ldlq_grid_reduce(c.positions, magnet_args()), 0);
    const IdentGrid& g = *state().calc.ident_grid;
    EXPECT_NEAR(g.ldlq_torque[c.beta][c.current], c.mean, 1e-3 * c.swing);
    EXPECT_NEAR(g.grid_ripple[c.beta][c.current], c.swing, 0.08 * c.swing);
  }
}

TEST(LdlqGridReduce, AHalfPeriodRunIsContinuedToTheWholePeriod) {
  ideal_machine(19);  // 0 .. 90 degrees
  ASSERT_EQ(ldlq_grid_reduce(19, magnet_args()), 0);
  expect_ideal_grid();
}

TEST(LdlqGridReduce, TheDAndQCurrentsAreExactlyZeroOnTheAxes) {
  ideal_machine(37);
  ASSERT_EQ(ldlq_grid_reduce(37, magnet_args()), 0);
  const IdentGrid& g = *state().calc.ident_grid;
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(g.id[i][0], 0.0f);                             // beta 0
    EXPECT_EQ(g.iq[i][2], 0.0f);                             // beta -90
    EXPECT_FLOAT_EQ(g.id[i][2], -10.0f * state().calc.multi_ctrl->currents[i]);
  }
}

// The same machine moving linearly over a period of 180 mm: the thrust along the movement is
// the second force table (the first holds something else); at zero d current the magnet flux
// comes from the thrust, F = m / 2 * Iq * psi_m * length * pi * 1000 / period.
TEST(LdlqGridReduce, ALinearMachineTakesTheThrustAlongTheMovementAndItsMagnetFluxFromIt) {
  ideal_machine(37);
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.move_action = 1;
  mc.range_phi = 180.0f;
  mc.omega = -1.0f;
  PosResultTables& r = state().calc.multi_pos->results;
  const IdentGrid& g = *state().calc.ident_grid;
  for (int k = 1; k <= 37; ++k) {
    r.pos_value[static_cast<std::size_t>(k - 1)] = static_cast<float>(5.0 * (k - 1) / 1000.0);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        const double b = g.angles[static_cast<std::size_t>(j - 1)] * kPi / 180.0;
        const double iq = 10.0 * mc.currents[static_cast<std::size_t>(i - 1)] * std::cos(b);
        r.force2_grid.ref(k, 1, i, j) =
            static_cast<float>(3.0 * 0.5 * iq * kPsiM * kArm * kPi * 1000.0 / 180.0);
        r.force1_grid.ref(k, 1, i, j) = 99.0f;
      }
  }
  ASSERT_EQ(ldlq_grid_reduce(37, magnet_args()), 0);
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_NEAR(g.magnet_flux[i], kPsiM, 1e-3 * kPsiM) << i;
    const double thrust = 3.0 * 0.5 * 10.0 * mc.currents[i] * kPsiM * kArm * kPi * 1000.0 / 180.0;
    EXPECT_NEAR(g.ldlq_torque[0][i], thrust, 1e-3 * thrust) << i;
    // Ld with a d current subtracts the magnet flux of the thrust from the analysed flux
    // linkage, which the sampled analysis raises by a few per mille: a few per cent of L here
    // (at beta 0 too, whose Ld is extrapolated from the other angles).
    for (std::size_t j = 0; j < 3; ++j) {
      EXPECT_NEAR(g.ld[i][j], kL, 5e-2 * kL) << i << " " << j;
      EXPECT_NEAR(g.lq[i][j], kL, 5e-3 * kL) << i << " " << j;
    }
  }
}

// A reluctance rotor without magnets (psi_d = Ld id, psi_q = Lq iq, Ld > Lq; the d axis from
// the first winding's phase): the d and q estimates of every point, Ld at beta 0 from the other
// angles, Lq at -90 degrees (no q current) from the angle before.
TEST(LdlqGridReduce, AReluctanceRotorGivesBothAxisInductances) {
  constexpr float kLd = 3.0e-5f, kLq = 1.0e-5f;
  ideal_machine(37);
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.currents[0] = 0.001f;
  IdentGrid& g = *state().calc.ident_grid;
  g.psi_noload = 0.0f;
  g.phase_noload = 0.0f;
  PosResultTables& r = state().calc.multi_pos->results;
  for (int k = 1; k <= 37; ++k) {
    const double theta = 2.0 * kPi * 5.0 * (k - 1) / 180.0;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        const double peak = 10.0 * mc.currents[static_cast<std::size_t>(i - 1)];
        const double b = g.angles[static_cast<std::size_t>(j - 1)] * kPi / 180.0;
        const double psi_d = kLd * peak * std::sin(b), psi_q = kLq * peak * std::cos(b);
        for (int wdg = 1; wdg <= 3; ++wdg) {
          const double t = theta - 2.0 * kPi * (wdg - 1) / 3.0;
          r.flux_grid.ref(k, wdg, i, j) =
              static_cast<float>(kArm * (psi_d * std::cos(t) - psi_q * std::sin(t)));
        }
      }
  }
  LdlqGridArgs args;
  args.rotor_reluctance = 1;
  ASSERT_EQ(ldlq_grid_reduce(37, args), 0);
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) {
      EXPECT_NEAR(g.ld[i][j], kLd, 5e-3 * kLd) << i << " " << j;
      EXPECT_NEAR(g.lq[i][j], kLq, 5e-3 * kLq) << i << " " << j;
    }
}

TEST(LdlqGridReduce, TwoPositionsOrFewerEvaluateNothing) {
  ideal_machine(37);
  state().calc.ident_grid->ld[2][1] = 7.0f;
  for (int n : {0, 1, 2}) EXPECT_EQ(ldlq_grid_reduce(n, magnet_args()), 1);
  EXPECT_EQ(state().calc.ident_grid->ld[2][1], 7.0f);
  EXPECT_EQ(ldlq_grid_reduce(3, magnet_args()), 0);
}

TEST(LdlqGrid, AWindingWithoutCurrentIsRefusedBeforeTheRun) {
  ideal_machine(37);
  state().calc.multi_wdg->amplitude[1] = 0.0f;
  LdlqGridArgs args = magnet_args();
  calc_ldlq_grid(args);
  EXPECT_EQ(args.status, 1);
  EXPECT_EQ(args.message, kLdlqGridNoAmplitude);
}

}  // namespace
}  // namespace calc_ldlq_grid_test
}  // namespace quelm::calc
