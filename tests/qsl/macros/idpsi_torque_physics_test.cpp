// The torque of a real multi-position load run from its flux linkages: "mult_cal_fast" on the
// surface-magnet motor of the templates (STATOR_3, Magnet-Sector, Gen_winding, connect_models;
// linear iron), 25 positions over two slot pitches (steps of 2.5 degrees, so that three
// successive positions follow the slot harmonics of the flux linkage), q-axis currents. The
// sum over the windings of i dpsi/dalpha and the magnets' cogging torque (a no-load run at the
// same positions) make the torque from the Maxwell stress within 3 % of the mean torque at
// every inner position, while the cogging torque alone is more than that.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/pmchar/idpsi_torque.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/macros/sm_motor_fixture.h"

namespace quelm::qsl::test {
namespace idpsi_torque_physics_test {

// Sine currents in phase with the back-EMF of each winding (the q axis), 10 A peak.
constexpr const char* kPoc = "3\n1\n2\n3\n30\n150\n270\n180\nsin\n0\n0\n";

class IdpsiTorquePhysics : public SmMotorFixture {};

TEST_F(IdpsiTorquePhysics, TheFluxLinkageTorqueOfALoadRunFollowsTheMaxwellTorque) {
  build_sm_motor({});
  quelm::test::write_file(file("10p.poc"), kPoc);
  constexpr int kPositions = 25;
  const std::string variables =
      "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 "
      "m.skew_angle = 0 m.nu_skew_steps = 0 m.nu_force_pat = 0 m.current = 10 "
      "m.angl_i_up = 0 m.num_par_wdgs = 1 m.cur_control = 1 m.num_cur_steps = 1 "
      "m.nu_move_steps = 25 m.range_phi = 60 m.phi_start = 0 m.speed = 3000 "
      "m.fc_mult_move_type = 0 m.loss_funct = 0 m.loss_fact = 1 m.pocfilename = '10p.poc' ";
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  calc::PosResultTables& res = state().calc.multi_pos->results;

  // The cogging torque of the magnets alone at the same positions (before its mean is taken
  // out: the run's torque curve).
  ASSERT_EQ(run(variables + "m.max_current = 0"), "");
  ASSERT_EQ(run("passes = run_models('mult_cal_fast')"), "") << log();
  ASSERT_EQ(mc.num_move_pos, kPositions);
  std::vector<double> cogging;
  for (int p = 1; p <= kPositions; ++p)
    cogging.push_back(res.eval.main_value.at(static_cast<std::size_t>(p - 1)));

  ASSERT_EQ(run(variables + "m.max_current = 100"), "");
  ASSERT_EQ(run("passes = run_models('mult_cal_fast')"), "") << log();
  ASSERT_EQ(mc.num_move_pos, kPositions);
  calc::calc_idpsi_torque(res, kPositions, 1, 3, 1);

  double mean = 0.0, ripple = 0.0;
  for (int p = 1; p < kPositions; ++p) mean += res.pos_torque.at(p, 1, 1, 1) / (kPositions - 1);
  ASSERT_GT(mean, 0.5);  // N m
  for (int p = 2; p <= kPositions - 1; ++p) {
    const double maxwell = res.pos_torque.at(p, 1, 1, 1);
    const double idpsi = res.idpsi_torque.at(p, 1, 1, 1);
    ripple = std::max(ripple, std::fabs(maxwell - mean));
    // The field's torque is the flux-linkage torque and the magnets' cogging torque.
    EXPECT_NEAR(idpsi + cogging[static_cast<std::size_t>(p - 1)], maxwell, 0.03 * mean) << p;
  }
  EXPECT_GT(ripple, 0.03 * mean) << "the cogging torque shows in the Maxwell torque";
}

}  // namespace idpsi_torque_physics_test
}  // namespace quelm::qsl::test
