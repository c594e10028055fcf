// Eddy-current losses of conducting magnets by harmonic analysis of the stored flux densities:
// the plate formula at low frequency, the skin effect beyond, the orders that count, the width
// limit of the half wavelength, the scaling to the machine; and the segment's skin factor.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/magnet_losses.h"
#include "calc/multi/loss_arrays.h"
#include "loss_fixture.h"
#include "model/materials/loss_data.h"
#include "model/draw/result_bars.h"
#include "model/materials/magnet_defaults.h"
#include "model/regions/magnet_scan.h"
#include "run_fixture.h"

namespace quelm::calc::test {
namespace magnet_losses_test {

constexpr double kPi = 3.141592653589793;
constexpr float kWidth = 0.01f;   // segment width, m
constexpr float kLength = 0.05f;  // segment length, m

class MagnetLosses : public ::testing::Test {
 protected:
  void SetUp() override {
    control().coord_system = kCoordCartesian;
    state().model.magnet->seg_width = kWidth;
    control().ctrl_word_block.set_real(kWordMagnLength, kLength);
    MachineParam& mp = *state().base.machine;
    mp.arm_length = 50.0f;
    run.pole_pairs = 4;
    run.steps = 240;  // order 5 within 0.3 % through the segment transforms
    mp.npols_gen = 2;
  }
  // A magnet square of conductivity sigma whose flux density over the run is `field`
  // (component 2 along the magnetisation).
  Region magnet(float sigma, const FieldOfAngle& field) {
    RegionSpec spec;
    spec.nu = 1.0f / 1.05f;
    spec.my = 1.2f;
    spec.se.conduc = sigma;
    const Region r = add_region(spec, uniform_field(0.0f, 0.0f));
    run.start();
    LossLists& l = *state().calc.loss_lists;
    l.magnet_se_count = 1;
    l.magnet_se_keys[0] = r.se;
    set_magnet_ele_lists();
    LossArrays& a = *state().calc.loss_arrays;
    const int n = l.magnet_ele_count[0];
    a.el_magn_induction_1.allocate(n, run.steps + 1, 1, 1);
    a.el_magn_induction_2.allocate(n, run.steps + 1, 1, 1);
    for (int k = 0; k <= run.steps; ++k) {
      float b1 = 0.0f, b2 = 0.0f;
      field(2.0 * kPi * k / run.steps, b1, b2);
      for (int e = 1; e <= n; ++e) {
        a.el_magn_induction_1.at(e, k + 1, 1, 1) = static_cast<std::int16_t>(std::lround(1000.0 * b1));
        a.el_magn_induction_2.at(e, k + 1, 1, 1) = static_cast<std::int16_t>(std::lround(1000.0 * b2));
      }
    }
    return r;
  }
  static FieldOfAngle ripple(float amplitude, int order = 1) {
    return [=](double t, float& b1, float& b2) {
      b1 = 0.0f;
      b2 = 0.8f + amplitude * static_cast<float>(std::cos(order * t));
    };
  }
  // The plate formula of low frequencies, W/m^3.
  static double plate(double sigma, double f, double b, double w = kWidth, double l = kLength) {
    return 0.75 * sigma * kPi * kPi * f * f * b * b * w * w / 6.0 * l * l / (l * l + w * w);
  }
  float density(const Region& r) const {
    return model::db().ele_table.loss_density[static_cast<std::size_t>(r.elements[0])];
  }
  RotationRun run;
};

TEST_F(MagnetLosses, APlateInAnAlternatingFieldAtLowFrequency) {
  struct Case {
    float frq;
    float sigma;
    double want_share;  // of the plate formula
    double tol;
  };
  const Case cases[] = {
      {50.0f, 1e5f, 1.0, 2e-3},   // xi = w / delta 0.05
      {100.0f, 1e5f, 1.0, 2e-3},  // four times the loss at 50 Hz
      {50.0f, 5e8f, 0.856, 5e-3},  // xi 3.3: the skin effect lowers it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frq);
    SCOPED_TRACE(c.sigma);
    state().model.fe_loss->loss_frequency = c.frq;
    const Region r = magnet(c.sigma, ripple(0.2f));
    const float total = calc_magnet_losses_pos(1, 1);
    const double want = plate(c.sigma, c.frq, 0.2);
    EXPECT_NEAR(density(r) / want, c.want_share, c.tol);
    // The model's loss per metre times 2 x the iron length x p / the poles of the model.
    EXPECT_NEAR(total, density(r) * 4.0 * 2.0 * 0.05 * 4.0 / 2.0, 1e-3 * total);
    EXPECT_NEAR(loss_state().magnet_freq, c.frq, 1e-3f);
    EXPECT_EQ(loss_state().magnet_skin_factor, 0.75f);  // a factor, not the loss constant
  }
}

TEST_F(MagnetLosses, WhichOrdersCount) {
  struct Case {
    int order;
    float amplitude;
    bool counts;
  };
  const Case cases[] = {{3, 0.03f, true}, {4, 0.03f, false}, {4, 0.08f, true}, {1, 0.008f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    SCOPED_TRACE(c.amplitude);
    const Region r = magnet(1e5f, ripple(c.amplitude, c.order));
    EXPECT_EQ(calc_magnet_losses_pos(1, 1) > 0.0f, c.counts);
  }
}

TEST_F(MagnetLosses, TheHalfWavelengthBoundsTheWidthOfEachOrderAlone) {
  // Half the wavelength of order 5 at this radius is 6 mm, of order 1 30 mm: only order 5 is
  // narrowed, and order 1 after it keeps the segment width.
  state().base.machine->fc_radius = static_cast<float>(0.03 / kPi);
  const Region r = magnet(1e5f, [](double t, float& b1, float& b2) {
    b1 = 0.0f;
    b2 = static_cast<float>(0.8 + 0.2 * std::cos(t) + 0.1 * std::cos(5.0 * t));
  });
  calc_magnet_losses_pos(1, 1);
  const double w5 = 0.006;
  const double want = plate(1e5, 50.0, 0.2) + plate(1e5, 250.0, 0.1, w5);
  EXPECT_NEAR(density(r) / want, 1.0, 5e-3);
}

TEST_F(MagnetLosses, MagnetsWithoutConductivityHaveNoLoss) {
  const Region r = magnet(0.0f, ripple(0.2f));
  model::db().ele_table.loss_density[static_cast<std::size_t>(r.elements[0])] = -1.0f;
  EXPECT_EQ(calc_magnet_losses_pos(1, 1), 0.0f);
  EXPECT_EQ(density(r), -1.0f);
}

TEST_F(MagnetLosses, WithoutAnIronLengthTheSegmentIsTwentyWidthsLong) {
  state().base.machine->arm_length = 0.0f;
  control().ctrl_word_block.set_real(kWordMagnLength, kLength);
  const Region r = magnet(1e5f, ripple(0.2f));
  calc_magnet_losses_pos(1, 1);
  EXPECT_NEAR(density(r) / plate(1e5, 50.0, 0.2, kWidth, 20.0 * kWidth), 1.0, 2e-3);
}

// A model whose segment width is not known (loaded from a file that keeps none: no width given
// and no scan findings): the evaluation scans the magnets and takes the widest one's width
// (the arc the fixture's magnet spans about the origin, 4.4 m). With the iron length the
// segment is that long (50 mm, the smaller side), and the loss that of the plate; without an
// iron length (twenty widths long, a plate deep in its skin effect) a finite loss density.
// Before, it took a plate of no width: no loss, and without an iron length 0/0, not a number.
TEST_F(MagnetLosses, WithoutAWidthTheEvaluationTakesTheScannedMagnet) {
  for (const float arm_length : {50.0f, 0.0f}) {
    SCOPED_TRACE(arm_length);
    reset_state();
    SetUp();
    state().base.machine->arm_length = arm_length;
    state().model.magnet->seg_width = 0.0f;
    model::magnet_scan() = model::MagnetScan{};
    const Region r = magnet(1e5f, ripple(0.2f));
    const float total = calc_magnet_losses_pos(1, 1);
    const float width = model::magnet_scan().width;
    EXPECT_GT(width, 0.0f);
    EXPECT_EQ(state().model.magnet->seg_width, width);
    if (arm_length > 0.0f) {
      EXPECT_GT(total, 0.0f);
      EXPECT_NEAR(density(r) / plate(1e5, 50.0, 0.2, width, kLength), 1.0, 2e-3);
    } else {
      EXPECT_TRUE(std::isfinite(density(r)) && density(r) > 0.0f) << density(r);
    }
  }
}

TEST_F(MagnetLosses, SkinFactorOfTheSegment) {
  set_shared_magnet_conductivity(6.7e5f);
  struct Case {
    float width, length, freq;
    double want_g;  // the length factor; the skin factor tends to it at low frequency
  };
  const Case cases[] = {
      {0.01f, 0.05f, 1.0f, 0.05 / (0.8 * 0.01 + 0.05)},  // longer than wide: width for xi
      {0.05f, 0.01f, 1.0f, 0.01 / (0.05 + 0.8 * 0.01)},  // wider than long: length for xi
  };
  for (const Case& c : cases) {
    state().model.magnet->seg_width = c.width;
    control().ctrl_word_block.set_real(kWordMagnLength, c.length);
    loss_state().magnet_freq = c.freq;
    calc_magnet_skin_factor();
    EXPECT_NEAR(loss_state().magnet_skin_factor, c.want_g, 1e-4);
    EXPECT_GT(loss_state().magnet_depth, 0.1f);
  }
  // At a high frequency the factor falls below the length factor.
  loss_state().magnet_freq = 5e5f;
  calc_magnet_skin_factor();
  EXPECT_LT(loss_state().magnet_skin_factor, 0.9 * 0.01 / (0.05 + 0.8 * 0.01));
}

// The magnet bar of the loss results shows what the last magnet-loss evaluation found: its
// frequency and the penetration depth in mm, 1/sqrt(pi f mu0 1.1 sigma).
TEST_F(MagnetLosses, TheResultBarShowsTheFrequencyAndDepthOfTheLastEvaluation) {
  auto skin_factor_at = [](float freq) {
    return [freq] {
      set_shared_magnet_conductivity(6.25e5f);
      loss_state().magnet_freq = freq;
      calc_magnet_skin_factor();
    };
  };
  struct Case {
    const char* road;
    std::function<void()> evaluate;
    std::string depth_mm, freq_hz;
  };
  const Case cases[] = {
      {"skin factor, 50 Hz", skin_factor_at(50.0f), " 85.84", "50"},
      {"skin factor, 600 Hz", skin_factor_at(600.0f), " 24.78", "600"},
      {"losses at a point, 100 Hz",
       [this] {
         state().model.fe_loss->loss_frequency = 100.0f;
         magnet(1e5f, ripple(0.2f));
         calc_magnet_losses_pos(1, 1);
       },
       " 151.7", "100"},
  };
  auto shown = [](std::string t) { return t.erase(t.find_last_not_of(' ') + 1); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    c.evaluate();
    const std::vector<std::string> bar =
        model::loss_result_cells(0.0f, 0.25f, 0.0f, 1.0f, 0.0f, 0, 0.0f, 1.0f);
    ASSERT_EQ(bar.size(), 6u);
    EXPECT_EQ(shown(bar[2]), "P-depth [mm]:");
    EXPECT_EQ(shown(bar[3]), c.depth_mm);
    EXPECT_EQ(shown(bar[4]), "M-Frequency[Hz]:");
    EXPECT_EQ(shown(bar[5]), c.freq_hz);
  }
}

}  // namespace magnet_losses_test
}  // namespace quelm::calc::test
