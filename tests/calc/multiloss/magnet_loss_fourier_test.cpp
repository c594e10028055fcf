// Magnet losses by the harmonics of each element's stored flux density: the f^2 law below the
// skin limit, the closed form of one harmonic, iron elements of a mixed list left out, and the
// runs that give nothing.
#include "calc/multiloss/magnet_loss_fourier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "../losses/loss_fixture.h"
#include "../losses/run_fixture.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/losses/loss_state.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "calc/losses/magnet_losses.h"

namespace quelm::calc::test {
namespace magnet_loss_fourier_test {
namespace {

class MagnetLossFourier : public ::testing::Test {
 protected:
  void SetUp() override {
    control().coord_system = kCoordCartesian;
    state().base.machine->arm_length = 50.0f;
    state().model.magnet->seg_width = 0.005f;  // 5 mm segments, 50 mm long
    set_shared_magnet_conductivity(-1.0f);
    state().calc.loss_lists->magnet_ele_count[0] = 1;
    RegionSpec iron;
    iron.nu = 0.5f;
    iron.cells = 1;
    const Region r_iron = add_region(iron, uniform_field(0.0f, 0.0f));
    RegionSpec magnet;
    magnet.x0 = 3.0f;
    magnet.size = 0.01f;
    magnet.cells = 1;
    magnet.mx = 1.0f;
    magnet.se.conduc = 6.7e5f;
    const Region r_magnet = add_region(magnet, uniform_field(0.0f, 0.0f));
    iron_element = r_iron.elements[0];
    magnet_element = r_magnet.elements[0];
    run.elements = r_magnet.elements.back();
    run.start();
    run.store(iron_element, alternating(1.0f));
    run.store(magnet_element, alternating(0.2f, 1.0f));
  }
  float loss_at(float f, std::vector<std::int32_t> list) {
    state().model.fe_loss->loss_frequency = f;
    return calc_magnet_loss_four(list, true, 1, 1).loss;
  }
  RotationRun run;
  int iron_element = 0, magnet_element = 0;
};

TEST_F(MagnetLossFourier, LossesGrowWithTheSquareOfTheFrequencyBelowTheSkinLimit) {
  const float p50 = loss_at(50.0f, {magnet_element});
  const float p100 = loss_at(100.0f, {magnet_element});
  ASSERT_GT(p50, 0.0f);
  EXPECT_NEAR(p100 / p50, 4.0f, 0.02f);
  // The conductivity came from the superelement and stays marked as such.
  EXPECT_FLOAT_EQ(shared_magnet_conductivity(), -6.7e5f);
  EXPECT_FLOAT_EQ(loss_state().magnet_freq, 100.0f);
  EXPECT_EQ(loss_state().magnet_skin_factor, 1.0f);
}

TEST_F(MagnetLossFourier, OneHarmonicGivesThePlateLoss) {
  // 0.2 T at 50 Hz in a 5 mm wide, 50 mm long plate of 6.7e5 S/m, thin against the depth:
  // pi^2 sigma f^2 B^2 w^2 / 6 x 0.75 x 3 F(xi) x L^2 / (L^2 + w^2), times area / 1000.
  const double sigma = 6.7e5, f = 50.0, b = 0.2, w = 0.005, l = 0.05, a = 0.5e-4;
  const double depth = std::sqrt(10.0 / (1.1 * sigma * f)) * 1000.0 / (2.0 * std::numbers::pi);
  const double xi = w / depth;
  const double skin = (std::sinh(xi) - std::sin(xi)) / (xi * (std::cosh(xi) - std::cos(xi)));
  const double want = sigma * std::numbers::pi * std::numbers::pi * 3.0 * 0.75 / 6.0 * 0.001 *
                      b * b * l * l / (l * l + w * w) * skin * w * w * f * f * a;
  // Within the error of the transform of the sampled waveform.
  EXPECT_NEAR(loss_at(50.0f, {magnet_element}), want, 0.02 * want);
}

TEST_F(MagnetLossFourier, IronElementsOfAMixedListAreLeftOut) {
  const float alone = loss_at(50.0f, {magnet_element});
  EXPECT_FLOAT_EQ(loss_at(50.0f, {iron_element, magnet_element}), alone);
  const MagnetFourierLoss both = calc_magnet_loss_four(
      std::vector<std::int32_t>{iron_element, magnet_element}, true, 1, 1);
  EXPECT_NEAR(both.area, 0.5e-4f, 1e-9f);
}

TEST_F(MagnetLossFourier, RunsThatGiveNothing) {
  const std::vector<std::int32_t> list = {magnet_element};
  EXPECT_EQ(calc_magnet_loss_four(list, false, 1, 1).area, 0.0f);
  control().coord_system = kCoordRz;
  EXPECT_EQ(calc_magnet_loss_four(list, true, 1, 1).area, 0.0f);
  control().coord_system = kCoordCartesian;
  state().calc.loss_lists->magnet_ele_count[0] = 0;
  EXPECT_EQ(calc_magnet_loss_four(list, true, 1, 1).area, 0.0f);
}

}  // namespace
}  // namespace magnet_loss_fourier_test
}  // namespace quelm::calc::test
