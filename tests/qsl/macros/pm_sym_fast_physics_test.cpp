// The physics of the fast PM synchronous motor simulation on the surface-magnet motor of the
// templates (STATOR_3, Magnet-Sector, Gen_winding, connect_models) with linear iron, against
// what the test computes from the run's own no-load flux linkages: the optimal current angle
// of surface magnets (Ld = Lq) is 0, and the mean torque of the load run at that angle is
// 1.5 p psi1 I, psi1 the fundamental of a winding's no-load flux linkage.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/multi_ctrl.h"
#include "grf/view_state.h"
#include "qsl/backends/fast_pm_syn_motor.h"
#include "qsl/macros/sm_motor_fixture.h"

namespace quelm::qsl::test {
namespace pm_sym_fast_physics_test {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPolePairs = 2;
constexpr float kCurrent = 10.0f;  // A, peak
// Phase angles that are not those of the machine: the no-load run corrects them.
constexpr const char* kPoc = "3\n1\n2\n3\n10\n100\n200\n180\nsin\n0\n0\n";

class PmSymFastPhysics : public SmMotorFixture {
 protected:
  void SetUp() override {
    SmMotorFixture::SetUp();
    build_sm_motor({});
    quelm::test::write_file(file("pm.poc"), kPoc);
    control().ctrl_word_block.set_real(kWordMagnTemp, 20.0f);
    grf::view().graphics_on = 0;
    control().batch_mode = 1;
  }
  // "pm_sym_fast" over one electrical period in `steps` positions, the current angle
  // optimised: the status.
  int simulate(int steps) {
    model::TplPar par{};
    const float v[] = {0, 100, kPolePairs, 1, 3000, 0, 0, 0, kCurrent, 0, 1, 20, 34.5f, 1, 0, 0};
    for (std::size_t i = 0; i < std::size(v); ++i) par[i] = v[i];
    model::TplGpar gpar{};
    gpar[0] = 180.0f;
    model::TplIpar ipar{};
    ipar[0] = -steps;
    ipar[2] = 1;
    int group = 11, entry = 2, ierr = -1;
    std::string poc = file("pm.poc"), message(80, ' ');
    EXPECT_EQ(call([&] {
                fast_pm_syn_motor(par, gpar, ipar, 0, {}, {}, group, entry, ierr, poc, message,
                                  80);
              }),
              "")
        << log();
    EXPECT_EQ(ierr, 0) << message << log();
    return ierr;
  }
};

// The fundamental (peak) of samples 1..n - 1 of one period (the last repeats the first).
double fundamental(const std::vector<double>& y) {
  const std::size_t m = y.size() - 1;
  std::complex<double> c = 0.0;
  for (std::size_t k = 0; k < m; ++k)
    c += y[k] * std::exp(std::complex<double>(0.0, -2.0 * kPi * static_cast<double>(k) /
                                                        static_cast<double>(m)));
  return 2.0 * std::abs(c) / static_cast<double>(m);
}

TEST_F(PmSymFastPhysics, TheOptimalAngleOfSurfaceMagnetsIsZeroAndTheTorqueIsOneAndAHalfPPsiI) {
  constexpr int kSteps = 13;
  ASSERT_EQ(simulate(kSteps), 0);
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  EXPECT_EQ(std::lround(mc.beta_angle), 0) << mc.beta_angle;
  EXPECT_EQ(mc.n_beta, 1);

  // psi1 from the no-load flux linkages of winding 1 over the period.
  const calc::PosResultTables& res = state().calc.multi_pos->results;
  const int n = state().calc.multi_pos->noload_pos_count;
  ASSERT_EQ(n, kSteps);
  std::vector<double> psi;
  for (int j = 1; j <= n; ++j) psi.push_back(res.q3[calc::PosResultTables::wdg_index(j, 1)]);
  const double psi1 = fundamental(psi);
  ASSERT_GT(psi1, 0.0);

  // The mean torque of the load run over its distinct positions.
  const int positions = mc.num_move_pos;
  ASSERT_GE(positions, 3);
  double mean = 0.0;
  for (int p = 1; p < positions; ++p) mean += res.pos_torque.at(p, 1, 1, 1) / (positions - 1);
  const double expected = 1.5 * kPolePairs * psi1 * kCurrent;
  EXPECT_NEAR(std::fabs(mean), expected, 0.03 * expected) << mean;
  // The field step's mean torque of the grid point is the same.
  EXPECT_NEAR(state().calc.results->motor_sim.torque_mean[0][0], mean, 0.01 * std::fabs(mean));
}

}  // namespace pm_sym_fast_physics_test
}  // namespace quelm::qsl::test
