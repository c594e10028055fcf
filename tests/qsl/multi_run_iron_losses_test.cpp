// The iron losses after a multi-position run: the magnet machine of the fixtures turned over one
// electrical period with its flux densities stored at every position, then the stator's iron
// losses harmonic by harmonic from them. The same field run at twice the speed must give the
// hysteresis losses times 2^alpha_h and the eddy-current losses times 2^alpha_w of the
// coefficients in effect, at twice the frequencies; the fundamental carries most of the loss.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/program_state.h"
#include "calc/losses/region_iron_losses.h"
#include "calc/multi/loss_arrays.h"
#include "calc/multirun/multi_run.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"
#include "qsl_fixture.h"
#include "support/test_support.h"

namespace quelm::qsl::test {
namespace multi_run_iron_losses_test {

constexpr const char* kPoc = "3\n1\n2\n3\n0\n240\n120\n180\nsin  \n0\n0\n";

class MultiRunIronLosses : public QslFixture {
 protected:
  // The four-pole machine's antiperiodic pole pitch without current, turned over 180 degrees
  // (one electrical period) in 9 positions at 1500 rpm (50 Hz).
  void build() {
    const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
    ASSERT_EQ(run("exit_on_error = true\ndofile(\"" + fixture + "\")\npm_poles(0, true)"), "");
    quelm::test::write_file(file("10p.poc"), kPoc);
    ASSERT_EQ(run("multi = {peakcurrent = 0, movepos0 = 0, movepos1 = 180, movesteps = 9, "
                  "speed = 1500}\n"
                  "model = {poles = 4, simpoles = 1, stacklength = 100, skew = 0, skewsteps = 0}"),
              "");
    ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  }
  // The run again on the records the command left, at `speed`, storing the flux densities, and
  // the stator's iron losses from them.
  calc::RegionIronLoss stator_losses(float speed) {
    calc::RegionIronLoss out;
    state().calc.multi_ctrl->calc_speed = speed;
    EXPECT_EQ(call([&] {
                calc::MultiRunArgs args;
                args.losses = 1;
                calc::calc_field_multi(args);
                EXPECT_EQ(args.status, 0) << args.message;
                const calc::LossLists& lists = *state().calc.loss_lists;
                out = calc::fe_losses_el(lists.sta_ele_list, 1, 1, 1, 1);
              }),
              "");
    return out;
  }
};

TEST_F(MultiRunIronLosses, TwiceTheSpeedScalesEachLossTermByItsFrequencyExponent) {
  build();
  const calc::RegionIronLoss slow = stator_losses(1500.0f);
  EXPECT_GE(state().calc.loss_lists->loss_pos_count, 3);
  EXPECT_FLOAT_EQ(state().calc.multi_ctrl->loss_freq, 50.0f);
  ASSERT_GT(slow.p_fe, 0.0f);
  ASSERT_GT(slow.area, 0.0f);
  // The fundamental of the period carries most of the stator loss; the orders sum to the total.
  double sum = 0.0;
  for (std::size_t u = 0; u < slow.p_hyst.size(); ++u) sum += slow.p_hyst[u] + slow.p_eddy[u];
  EXPECT_NEAR(sum, slow.p_fe, 1e-3 * slow.p_fe);
  EXPECT_GT(slow.p_hyst[0] + slow.p_eddy[0], 0.5 * slow.p_fe);
  const model::FeLossInEffect used = state().model.fe_loss->in_effect[0];
  const double alpha_h = used.coeffs.hyscoef, alpha_w = used.coeffs.edycoef;

  const calc::RegionIronLoss fast = stator_losses(3000.0f);
  EXPECT_FLOAT_EQ(state().calc.multi_ctrl->loss_freq, 100.0f);
  EXPECT_EQ(fast.area, slow.area);
  for (std::size_t u = 0; u < 3; ++u) {
    SCOPED_TRACE(u + 1);
    // The order of the harmonic at both speeds: its electrical order times the two pole pairs.
    EXPECT_EQ(slow.freq[u], 2 * static_cast<int>(u + 1));
    EXPECT_EQ(fast.freq[u], slow.freq[u]);
    EXPECT_NEAR(fast.p_hyst[u], std::pow(2.0, alpha_h) * slow.p_hyst[u],
                1e-3 * slow.p_hyst[0] + 1e-9);
    EXPECT_NEAR(fast.p_eddy[u], std::pow(2.0, alpha_w) * slow.p_eddy[u],
                1e-3 * slow.p_eddy[0] + 1e-9);
  }
}

}  // namespace multi_run_iron_losses_test
}  // namespace quelm::qsl::test
