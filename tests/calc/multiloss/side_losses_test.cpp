// The losses of one side of the machine from the flux densities stored over a run: the length
// factor of the machine, the iron regions and their spectra in the result slot, the whole side
// as one region, the grid wrappers (every stator region beyond the yoke booked as teeth), the
// rotor clearing both sides' slot first, and the phase resistance.
#include "calc/multiloss/side_losses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "../losses/loss_fixture.h"
#include "../losses/run_fixture.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/region_iron_losses.h"
#include "calc/multiloss/multiloss_state.h"
#include "model/db/db_subregions_windings.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc::test {
namespace side_losses_test {
namespace {

// A turning machine of 2 pole pairs, one pole in its model, 100 mm of stack, is 400 mm of the
// model's sector whether its rotor turns or stands while its currents shift in time: the loss
// run in time (its move flag set) counts the pole pairs and the poles of the model, the
// multi-position run in time (move flag 0) counts one pole pair over one pole for the period
// of its currents and carries the machine's sector, 2 x 2 / 1, in the model multiplier.
TEST(SideLengthFactor, MachineSectorLinearAndAxisymmetricModels) {
  struct Case {
    const char* what;
    int coord, move, move_flag, pole_pairs, poles;
    float length, multiplier, want_factor, want_sector;
  };
  const Case cases[] = {
      {"4 pole pairs, 2 poles modelled, 150 mm", kCoordCartesian, 0, 1, 4, 2, 150.0f, 1.0f,
       600.0f, 4.0f},
      {"linear, multiplier 3, 100 mm", kCoordCartesian, 1, 1, 4, 2, 100.0f, 3.0f, 300.0f, 3.0f},
      {"linear in r-z: the multiplier alone", kCoordRz, 1, 1, 4, 2, 100.0f, 3.0f, 3.0f, 3.0f},
      {"a section without poles counts one", kCoordPolar, 0, 1, 2, 0, 50.0f, 1.0f, 200.0f, 4.0f},
      {"turning", kCoordPolar, kMoveRotation, 1, 2, 1, 100.0f, 1.0f, 400.0f, 4.0f},
      {"loss run in time", kCoordPolar, kMoveTime, 1, 2, 1, 100.0f, 1.0f, 400.0f, 4.0f},
      {"multi-position run in time", kCoordPolar, kMoveTime, 0, 1, 1, 100.0f, 4.0f, 400.0f,
       4.0f},
      {"turning in r-z: the multiplier, the sector of the poles", kCoordRz, kMoveRotation, 1, 3,
       2, 100.0f, 5.0f, 5.0f, 3.0f},
      {"in time in r-z: the multiplier for both", kCoordRz, kMoveTime, 0, 3, 2, 100.0f, 5.0f,
       5.0f, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    control().coord_system = c.coord;
    control().ctrl_word_block.set_integer(kWordMoveFlag, c.move_flag);
    MachineParam& m = *state().base.machine;
    m.num_pol_pair = c.pole_pairs;
    m.npols_gen = c.poles;
    m.arm_length = c.length;
    m.model_factor = c.multiplier;
    state().calc.multi_ctrl->move_action = c.move;
    const LengthFactor f = side_length_factor();
    EXPECT_FLOAT_EQ(f.length_factor, c.want_factor);
    EXPECT_FLOAT_EQ(f.sector, c.want_sector);
  }
}

class SideLosses : public ::testing::Test {
 protected:
  void SetUp() override {
    control().coord_system = kCoordCartesian;
    MachineParam& m = *state().base.machine;
    m.arm_length = 100.0f;
    m.npols_gen = 2;
    run.pole_pairs = 1;  // length factor 2 x 100 x 1 / 2 = 100, sector 1
    // The rotor's loss set as the stator's.
    model::FeLossCoeffs& fe = *state().model.fe_loss;
    fe.basind[2] = fe.basind[1];
    fe.basfreq[2] = fe.basfreq[1];
    fe.indcoef[2] = fe.indcoef[1];
    fe.hyscoef[2] = fe.hyscoef[1];
    fe.edycoef[2] = fe.edycoef[1];
    fe.cw[2] = fe.cw[1];
    fe.ch[2] = fe.ch[1];
    fe.spweight[2] = fe.spweight[1];
    fe.fillfact[2] = fe.fillfact[1];
    auto& fill = state().model.mc_key_curves->mck_fillf;
    fill[2] = fill[1];
    const float amplitudes[] = {1.0f, 1.5f, 0.5f};
    for (int k = 0; k < 3; ++k) {
      int sr = 0;
      model::nxt_srkey(sr);
      model::SrFields f;
      f.name = k == 0 ? "YOKE" : k == 1 ? "TETH" : "TIPS";
      model::writ_sr(sr, f);
      RegionSpec spec;
      spec.x0 = 3.0f * static_cast<float>(k);
      spec.size = 0.01f;
      spec.nu = 0.5f;
      spec.se.srkey = sr;
      const Region r = add_region(spec, uniform_field(0.0f, 0.0f));
      model::add_se_to_sr(sr, r.se);
      subregions.push_back(sr);
      regions.push_back(r);
      all.insert(all.end(), r.elements.begin(), r.elements.end());
    }
    run.elements = all.back();
    run.start();
    for (int k = 0; k < 3; ++k)
      for (int e : regions[static_cast<std::size_t>(k)].elements)
        run.store(e, alternating(amplitudes[k]));
  }
  // The iron loss of region k alone, per mm of the sector.
  float region_loss(int k) {
    const std::vector<int>& e = regions[static_cast<std::size_t>(k)].elements;
    return fe_losses_el(std::vector<std::int32_t>(e.begin(), e.end()), 1, 1, 1, 1).p_fe;
  }
  SideLossArgs args(std::span<const std::int32_t> listed) {
    SideLossArgs a;
    a.subregions = listed;
    a.elements = all;
    return a;
  }
  RotationRun run;
  std::vector<Region> regions;
  std::vector<std::int32_t> subregions, all;
};

float spectrum(const SideLossTab& t, int slot, int region) {
  float sum = 0.0f;
  for (int n = 1; n <= kSideOrders; ++n)
    sum += t.loss_hyst(slot, n, region) + t.loss_eddy(slot, n, region);
  return sum;
}

TEST_F(SideLosses, ListedSubregionsAreRegionsOfTheSlotForTheWholeMachine) {
  const float expected[] = {region_loss(0), region_loss(1), region_loss(2)};
  ASSERT_GT(expected[0], 0.0f);
  SideLossArgs a = args(subregions);
  a.slot = 7;
  calc_fe_loss_rotor_pos(a);
  calc_fe_loss_stator_pos(a);
  const SideLossTab& t = multiloss_state().stator;
  EXPECT_EQ(t.reg_count, 3);
  EXPECT_EQ(t.reg_name[0], "YOKE    ");
  EXPECT_EQ(t.reg_name[2], "TIPS    ");
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(t.reg_loss(7, k), 100.0f * expected[k - 1], 1e-4f * t.reg_loss(7, k));
    // The spectrum of the region adds up to its total; other slots stay empty.
    EXPECT_NEAR(spectrum(t, 7, k), t.reg_loss(7, k), 2e-3f * t.reg_loss(7, k));
    EXPECT_EQ(t.reg_loss(6, k), 0.0f);
  }
  EXPECT_EQ(t.loss_ord(7, 1, 1), 1);  // the fundamental: mechanical order 1 of one pole pair
  EXPECT_NEAR(t.reg_area[1], 1e-4f, 1e-9f);
  EXPECT_NEAR(t.fe_area, 3e-4f, 3e-9f);
  EXPECT_GT(t.fe_weight, 0.0f);
  EXPECT_EQ(t.ec_loss[6], 0.0f);
  EXPECT_EQ(t.phase_res, 0.0f);  // no current
}

TEST_F(SideLosses, NoListOrMoreThanNineSubregionsMakeTheWholeSideOneRegion) {
  const float whole = fe_losses_el(all, 1, 1, 1, 1).p_fe;
  const std::vector<std::int32_t> twelve(12, subregions[0]);
  for (std::span<const std::int32_t> list : {std::span<const std::int32_t>{},
                                             std::span<const std::int32_t>(twelve)}) {
    SCOPED_TRACE(list.size());
    calc_fe_loss_rotor_pos(args(list));
    const SideLossTab& t = multiloss_state().rotor;
    EXPECT_EQ(t.reg_count, 1);
    EXPECT_NEAR(t.reg_loss(1, 1), 100.0f * whole, 1e-4f * t.reg_loss(1, 1));
    EXPECT_EQ(t.reg_loss(1, 2), 0.0f);
  }
}

TEST_F(SideLosses, GridWrappersBookYokeTeethAndTheRotorWhole) {
  // The run stored its flux densities at grid point (1, 1).
  ASSERT_EQ(alloc_stator_rotor_loss(1, 1), 0);
  sum_rotor_loss_pos(1, 1, args(subregions));
  sum_stator_loss_pos(1, 1, args(subregions));
  const MultiLossRecords& rec = multiloss_state();
  const GridLosses& g = loss_state().grid;
  const float yoke = spectrum(rec.stator, 1, 1);
  const float teeth = spectrum(rec.stator, 1, 2) + spectrum(rec.stator, 1, 3);
  ASSERT_GT(yoke, 0.0f);
  ASSERT_GT(spectrum(rec.stator, 1, 3), 0.0f);
  EXPECT_NEAR(g.fe_loss_sy_ch.at(1, 1) + g.fe_loss_sy_cw.at(1, 1), yoke, 1e-5f * yoke);
  // Region 3 of the stator is booked with the teeth, not dropped.
  EXPECT_NEAR(g.fe_loss_st_ch.at(1, 1) + g.fe_loss_st_cw.at(1, 1), teeth, 1e-5f * teeth);
  const float rotor =
      spectrum(rec.rotor, 1, 1) + spectrum(rec.rotor, 1, 2) + spectrum(rec.rotor, 1, 3);
  EXPECT_NEAR(g.fe_loss_r_ch.at(1, 1) + g.fe_loss_r_cw.at(1, 1), rotor, 1e-5f * rotor);
  EXPECT_GT(g.fe_loss_r_ch.at(1, 1), 0.0f);
  EXPECT_GT(g.fe_loss_r_cw.at(1, 1), 0.0f);
}

TEST_F(SideLosses, TheRotorClearsTheSlotOfBothSidesAndTheNames) {
  calc_fe_loss_stator_pos(args(subregions));
  ASSERT_GT(multiloss_state().stator.reg_loss(1, 3), 0.0f);
  SideLossArgs none;
  none.fe_flag = 0;
  calc_fe_loss_rotor_pos(none);
  const MultiLossRecords& rec = multiloss_state();
  for (int k = 1; k <= kSideRegions; ++k) EXPECT_EQ(rec.stator.reg_loss(1, k), 0.0f);
  EXPECT_EQ(rec.stator.reg_name[0], "        ");
  EXPECT_EQ(rec.rotor.reg_count, 0);
  EXPECT_EQ(rec.rotor.magn_loss[0], 0.0f);
}

}  // namespace
}  // namespace side_losses_test
}  // namespace quelm::calc::test
