// Eddy-current losses of conducting magnets from the stored vector potential: the loss of the
// current that the segment does not carry as a whole, the area, mass and inertia sums, the
// conductivity rule and the runs that give nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/magnet_losses.h"
#include "calc/losses/magnet_losses_vpot.h"
#include "calc/multi/loss_arrays.h"
#include "loss_fixture.h"
#include "model/db/model_db.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"
#include "run_fixture.h"

namespace quelm::calc::test {
namespace magnet_losses_vpot_test {

constexpr double kPi = 3.141592653589793;

class MagnetLossesVpot : public ::testing::Test {
 protected:
  void SetUp() override {
    control().coord_system = kCoordCartesian;
    control().ctrl_word_block.set_real(kWordMagnWeight, 7.5f);
    state().base.machine->speed = 1500.0f;
    state().model.fe_loss->loss_frequency = 50.0f;
    run.pole_pairs = 2;
    set_shared_magnet_conductivity(-1.0f);  // every magnet its own superelement's conductivity
  }

  // A one-cell magnet square (two triangles of equal area) of conductivity sigma and length
  // factor `length`, whose elements' potentials over the run are amplitude[k] sin(p x).
  Region magnet(float sigma, std::vector<double> amplitude, float length = 1.0f,
                float x0 = 0.0f, float size = 0.02f) {
    RegionSpec spec;
    spec.x0 = x0;
    spec.size = size;
    spec.cells = 1;
    spec.my = 1.2f;
    spec.se.conduc = sigma;
    spec.se.rlength = length;
    const Region r = add_region(spec, uniform_field(0.0f, 0.0f));
    run.elements = r.elements.back();
    run.start();
    LossArrays& a = *state().calc.loss_arrays;
    a.eddy_cu_vpot.allocate(run.elements, run.steps + 1, 1, 1);
    for (int k = 0; k <= run.steps; ++k) {
      const double theta = 2.0 * kPi * k / run.steps;
      for (std::size_t e = 0; e < r.elements.size(); ++e)
        a.eddy_cu_vpot.at(r.elements[e], k + 1, 1, 1) =
            static_cast<float>(amplitude[e] * std::sin(theta));
    }
    return r;
  }
  // The loss density of an element whose potential amplitude differs by `delta` (Wb/m) from
  // its segment's mean: J = delta p omega_mech sigma cos, mean of J^2 / sigma.
  double expected(double delta, double sigma, double length = 1.0) const {
    const double omega = 2.0 * kPi * 1500.0 / 60.0;
    const double j = delta * run.pole_pairs * omega * sigma / length;
    return j * j / 2.0 / (sigma / length);
  }
  static float density(int e) {
    return model::db().ele_table.loss_density[static_cast<std::size_t>(e)];
  }
  RotationRun run;
};

TEST_F(MagnetLossesVpot, TheCurrentTheSegmentDoesNotCarryGivesTheLoss) {
  struct Case {
    double a1, a2;  // potential amplitudes of the two elements, Wb/m
    float length;   // length factor of the superelement
  };
  const Case cases[] = {
      {0.002, 0.0, 1.0f},    // 0.001 either side of the mean
      {0.003, 0.001, 1.0f},  // a common part carries nothing
      {0.002, 0.0, 2.0f},    // the length factor divides the conductivity
      {0.001, 0.001, 1.0f},  // alike over the segment: no loss
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a1);
    SCOPED_TRACE(c.length);
    const Region r = magnet(1e6f, {c.a1, c.a2}, c.length);
    const double want = expected((c.a1 - c.a2) / 2.0, 1e6, c.length);
    for (int e : r.elements) {
      const float p = calc_magnet_loss_el_pos(e, 1, 1);
      EXPECT_NEAR(p, want, 0.01 * want + 1e-6);
      EXPECT_EQ(density(e), p);
      // The first element's potential has one order: the dominant frequency is frq.
      if (e == r.elements[0]) {
        EXPECT_NEAR(loss_state().magnet_freq, 50.0f, 1e-3f);
      }
    }
    EXPECT_EQ(shared_magnet_conductivity(), -1e6f);  // the negated conductivity of the last magnet
  }
}

TEST_F(MagnetLossesVpot, TheSharedConductivityRulesWhenNotNegative) {
  const Region r = magnet(1e6f, {0.002, 0.0});
  set_shared_magnet_conductivity(2e5f);
  EXPECT_NEAR(calc_magnet_loss_el_pos(r.elements[0], 1, 1), expected(0.001, 2e5),
              0.01 * expected(0.001, 2e5));
  set_shared_magnet_conductivity(0.0f);
  EXPECT_EQ(calc_magnet_loss_el_pos(r.elements[0], 1, 1), 0.0f);
}

TEST_F(MagnetLossesVpot, SumsOverTheListOfMagnetElements) {
  // Far from the origin, so that every node is about 10 m away.
  const Region r = magnet(1e6f, {0.002, 0.0}, 2.0f, 10.0f);
  const std::vector<std::int32_t> list = {r.elements[0], r.elements[1]};
  const MagnetLossSums sums = calc_magnet_losses_el(list, 2, 1, 1, 1);
  const double area = 0.02 * 0.02;
  const double want = 2.0 * expected(0.001, 1e6, 2.0) * area / 2.0 * 0.001;
  EXPECT_NEAR(sums.losses, want, 0.01 * want);
  EXPECT_NEAR(sums.area, area, 1e-7);
  EXPECT_NEAR(sums.mass, 2.0 * area * 7.5, 1e-6);
  EXPECT_NEAR(sums.inertia, 10.01 * 10.01 * area * 2.0 * 7.5, 0.002 * sums.inertia);
  EXPECT_GT(loss_state().magnet_depth, 0.0f);  // the skin factor ran at the dominant frequency
}

TEST_F(MagnetLossesVpot, ANonConductingMagnetCountsWithoutLosses) {
  const Region r = magnet(0.0f, {0.002, 0.0});
  const std::vector<std::int32_t> list = {r.elements[0], r.elements[1]};
  const MagnetLossSums sums = calc_magnet_losses_el(list, 2, 1, 1, 1);
  EXPECT_EQ(sums.losses, 0.0f);
  EXPECT_NEAR(sums.area, 0.0004, 1e-9);
  EXPECT_GT(sums.mass, 0.0f);
  EXPECT_GT(sums.inertia, 0.0f);
}

TEST_F(MagnetLossesVpot, RunsAndModelsThatGiveNothing) {
  struct Case {
    const char* what;
    int coord;
    int flag;
    int steps;
    int key_of_air;  // 1: the list holds an element without remanence only
  };
  const Case cases[] = {
      {"r-z model", kCoordRz, 1, 180, 0},
      {"lowest flag bit clear", kCoordCartesian, 2, 180, 0},
      {"one move step", kCoordCartesian, 1, 1, 0},
      {"no remanence", kCoordCartesian, 1, 180, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    control().coord_system = c.coord;
    run.steps = c.steps;
    Region r = magnet(1e6f, {0.002, 0.0});
    if (c.key_of_air == 1) {
      model::db().ele_table.mag_1[static_cast<std::size_t>(r.elements[0])] = 0.0f;
      model::db().ele_table.mag_2[static_cast<std::size_t>(r.elements[0])] = 0.0f;
    }
    const std::vector<std::int32_t> list = {r.elements[0]};
    const MagnetLossSums sums = calc_magnet_losses_el(list, 1, c.flag, 1, 1);
    EXPECT_EQ(sums.losses, 0.0f);
    EXPECT_EQ(sums.area, 0.0f);
    EXPECT_EQ(sums.mass, 0.0f);
    EXPECT_EQ(sums.inertia, 0.0f);
    EXPECT_EQ(density(r.elements[0]), 0.0f);
  }
  // Two move steps: area and mass, but no losses.
  control().coord_system = kCoordCartesian;
  run.steps = 2;
  const Region r = magnet(1e6f, {0.002, 0.0});
  const std::vector<std::int32_t> list = {r.elements[0]};
  const MagnetLossSums sums = calc_magnet_losses_el(list, 1, 1, 1, 1);
  EXPECT_EQ(sums.losses, 0.0f);
  EXPECT_GT(sums.area, 0.0f);
  EXPECT_EQ(loss_state().harmonic_count, 1);
}

TEST_F(MagnetLossesVpot, AnElementWithoutAWindowLeavesOnePeriodCounted) {
  struct Case {
    const char* what;
    int steps;
    int move_action;
  };
  const Case cases[] = {
      {"two move steps", 2, kMoveRotation},
      {"no position movement", 180, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run.steps = c.steps;
    const Region r = magnet(1e6f, {0.002, 0.0});
    state().calc.multi_ctrl->move_action = c.move_action;
    loss_state().period_count = 5;
    EXPECT_EQ(calc_magnet_loss_el_pos(r.elements[0], 1, 1), 0.0f);
    EXPECT_EQ(loss_state().period_count, 1);
  }
}

// The potentials are read as the flux densities are, over the positions they were stored
// over: those of an earlier run over other positions, or a store where nothing was stored since
// it was allocated, give no loss; those of the run's positions, or of positions not known (a
// model file's), give it.
TEST_F(MagnetLossesVpot, OnlyPotentialsStoredOverTheRunsPositionsGiveTheLoss) {
  const Region r = magnet(1e6f, {0.002, 0.0});
  const double want = expected(0.001, 1e6);
  const auto& t = state().calc.loss_lists->loss_pos_table;
  const float step = t[1], last = t[static_cast<std::size_t>(run.steps)];
  struct Case {
    const char* name;
    std::optional<StoredPositions> stored;
    bool read;
  };
  const Case cases[] = {
      {"positions not known", std::nullopt, true},
      {"the run's positions", StoredPositions{run.steps + 1, 0.0f, step, last}, true},
      {"another step", StoredPositions{run.steps + 1, 0.0f, 0.5f * step, 0.5f * last}, false},
      {"nothing stored", StoredPositions{}, false},
  };
  LossArrays& a = *state().calc.loss_arrays;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored)
      a.eddy_cu_vpot.record_positions(1, 1, *c.stored);
    else
      a.eddy_cu_vpot.forget_positions();
    const float p = calc_magnet_loss_el_pos(r.elements[0], 1, 1);
    if (c.read) {
      EXPECT_NEAR(p, want, 0.01 * want);
    } else {
      EXPECT_EQ(p, 0.0f);
    }
  }
}

}  // namespace magnet_losses_vpot_test
}  // namespace quelm::calc::test
