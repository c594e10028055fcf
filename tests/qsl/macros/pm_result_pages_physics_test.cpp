// The PM machine result pages on the tables of a real run: "mult_cal_fast" over half an
// electrical period in 25 positions on the surface-magnet motor of the templates (STATOR_3,
// Magnet-Sector, Gen_winding, connect_models, linear iron). The no-load page's star voltage
// has sqrt 3 times the phase fundamental and no third harmonic, while the phase voltage keeps
// its own; its RMS fundamental is omega psi1 / sqrt 2 with psi1 from the test's own Fourier
// sum; the load page's torque from the flux linkages, sum of i d(psi)/d(alpha), and the cogging
// torque of the no-load run add up to the Maxwell torque of the field solution at every inner
// position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/eval/run_report.h"
#include "calc/multi/calc_results.h"
#include "calc/pmchar/fem_syn_noload_draw.h"
#include "calc/pmchar/fem_syn_torq_draw.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/macros/sm_motor_fixture.h"

namespace quelm::qsl::test {
namespace pm_result_pages_physics_test {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPositions = 25;
constexpr double kHalfPeriodDeg = 90.0;  // half the electrical period of the 4-pole rotor
constexpr const char* kPoc = "3\n1\n2\n3\n30\n150\n270\n180\nsin\n0\n0\n";

class PmPagesPhysics : public SmMotorFixture {
 protected:
  void SetUp() override {
    SmMotorFixture::SetUp();
    build_sm_motor({});
    quelm::test::write_file(file("pages.poc"), kPoc);
  }
  // "mult_cal_fast" over half the electrical period with `percent` of a 10 A peak current.
  void run_fast(int percent) {
    ASSERT_EQ(run("m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 "
                  "m.skew_angle = 0 m.nu_skew_steps = 0 m.nu_force_pat = 0 m.current = 10 "
                  "m.angl_i_up = 0 m.num_par_wdgs = 1 m.cur_control = 1 m.max_current = " +
                  std::to_string(percent) + " m.num_cur_steps = 1 m.nu_move_steps = " +
                  std::to_string(kPositions) + " m.range_phi = " + std::to_string(kHalfPeriodDeg) +
                  " m.phi_start = 0 m.speed = 3000 m.fc_mult_move_type = 0 m.loss_funct = 0 "
                  "m.loss_fact = 1 m.pocfilename = 'pages.poc'"),
              "");
    ASSERT_EQ(run("passes = run_models('mult_cal_fast')"), "") << log();
    ASSERT_EQ(state().calc.multi_ctrl->num_move_pos, kPositions);
  }
  // The fundamental amplitude of winding w's flux linkage over the electrical period: the
  // half period of the run continued by antiperiodicity, the trapezoid Fourier sum.
  static double flux_fundamental(int w) {
    const calc::PosResultTables& res = state().calc.multi_pos->results;
    std::complex<double> sum = 0.0;
    const int m = 2 * (kPositions - 1);
    for (int i = 0; i < m; ++i) {
      const int p = i % (kPositions - 1) + 1;
      const double sign = i < kPositions - 1 ? 1.0 : -1.0;
      sum += sign * res.flux_grid.at(p, w, 1, 1) * std::polar(1.0, -2.0 * kPi * i / m);
    }
    return 2.0 * std::abs(sum) / m;
  }
};

TEST_F(PmPagesPhysics, StarVoltageHasRootThreeTimesThePhaseFundamentalAndNoThirdHarmonic) {
  run_fast(0);
  const double psi1 = (flux_fundamental(1) + flux_fundamental(2) + flux_fundamental(3)) / 3.0;
  calc::keep_noload_results();
  const calc::PmPageWords& pm = state().calc.results->pm;
  calc::fem_syn_noload_draw(0, 0.0f);
  const double phase1 = pm.harm_amp[1], phase3 = pm.harm_amp[3];
  const double omega = 2.0 * kPi * 3000.0 * 2.0 / 60.0;
  EXPECT_NEAR(pm.omega, omega, 1e-3 * omega);
  // The RMS fundamental of the phase voltage.
  EXPECT_NEAR(phase1, omega * psi1 / std::sqrt(2.0), 0.01 * omega * psi1 / std::sqrt(2.0));

  calc::run_report().wdg_connection = calc::kConnectionStar;
  calc::keep_noload_results();
  calc::fem_syn_noload_draw(0, 0.0f);
  const double star1 = pm.harm_amp[1], star3 = pm.harm_amp[3];
  EXPECT_NEAR(star1 / phase1, std::sqrt(3.0), 0.005 * std::sqrt(3.0));
  EXPECT_LT(star3, 0.01 * star1);
  // The phase voltage keeps the third harmonic that the star difference cancels.
  EXPECT_GT(phase3, 10.0 * star3 / std::sqrt(3.0));
}

// With linear iron the Maxwell torque is the sum of i d(psi)/d(alpha) and the cogging torque of
// the magnets alone, which reaches some 11 % of the mean torque in this 12-slot machine: it is
// taken from a no-load run at the same positions.
TEST_F(PmPagesPhysics, TorqueFromTheFluxLinkagesFollowsTheMaxwellTorque) {
  run_fast(0);
  const calc::PosResultTables& res = state().calc.multi_pos->results;
  std::vector<double> cogging;
  for (int i = 1; i <= kPositions; ++i) cogging.push_back(res.pos_torque.at(i, 1, 1, 1));
  run_fast(100);
  calc::fem_syn_torq_draw(0);
  double mean = 0.0;
  for (int i = 1; i < kPositions; ++i) mean += res.pos_torque.at(i, 1, 1, 1) / (kPositions - 1);
  ASSERT_GT(std::fabs(mean), 1.0);
  for (int i = 2; i <= kPositions - 1; ++i)
    EXPECT_NEAR(res.idpsi_torque.at(i, 1, 1, 1) + cogging[static_cast<std::size_t>(i - 1)],
                res.pos_torque.at(i, 1, 1, 1), 0.03 * std::fabs(mean))
        << "position " << i;
}

}  // namespace pm_result_pages_physics_test
}  // namespace quelm::qsl::test
