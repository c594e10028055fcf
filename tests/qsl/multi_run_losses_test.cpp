// The losses after a loaded multi-position run on the small four-pole PM sector: iron losses of
// stator and rotor and the magnet losses from the flux densities stored at every position go
// into the result values that `getval` reads, with the conductor losses and the equivalent
// resistance of the stator windings; a run of two positions computes none; the phase angles of
// the windings come back after a run over two current angles.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "calc/multiloss/multiloss_state.h"
#include "calc/multirun/multi_run.h"
#include "conducting_magnets.h"
#include "model/materials/magnet_defaults.h"
#include "model/regions/magnet_scan.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "msk/mask_library.h"
#include "qsl_fixture.h"
#include "support/test_support.h"

namespace quelm::qsl::test {
namespace multi_run_losses_test {

constexpr const char* kPoc = "3\n1\n2\n3\n0\n240\n120\n180\nsin  \n0\n0\n";

class MultiRunLosses : public QslFixture {
 protected:
  void build(int steps, const std::string& settings = "") {
    // As a script run (-b): no graphics window, so the band meshed at each position is not
    // drawn; these tests check no picture.
    msk::msk_set_mode(msk::kRunBatch);
    const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
    ASSERT_EQ(run("exit_on_error = true\ndofile(\"" + fixture + "\")\n" + settings +
                  "\npm_poles(0, true)"),
              "");
    quelm::test::write_file(file("10p.poc"), kPoc);
    ASSERT_EQ(run("multi = {peakcurrent = 10, movepos0 = 0, movepos1 = 90, movesteps = " +
                  std::to_string(steps) + ", speed = 1500}\n"
                  "model = {poles = 4, simpoles = 1, stacklength = 100, skew = 0, skewsteps = 0}"),
              "");
    ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  }
  void again() {
    ASSERT_EQ(call([&] {
                calc::MultiRunArgs args;
                args.losses = 1;
                args.cu_losses = 1;
                calc::calc_field_multi(args);
                EXPECT_EQ(args.status, 0) << args.message;
              }),
              "");
  }
  calc::CalcResultValues& values() const { return *state().calc.result_values; }
  const calc::CalcResults& results() const { return *state().calc.results; }
  float getval(const std::string& id) {
    return static_cast<float>(std::stod(eval("getval('" + id + "')")));
  }
};

TEST_F(MultiRunLosses, TheLossesOfTheRunGoIntoTheResultValues) {
  build(7);
  values().fe_losses_stator = {-1.0f, -1.0f, -1.0f};
  values().fe_losses_rotor = {-1.0f, -1.0f, -1.0f};
  values().losses_magnet = {-1.0f, -1.0f, -1.0f};
  values().resistance = -1.0f;
  again();
  // The stator iron carries the alternating field; the rotor iron turns with the magnets and
  // sees only the slot ripple.
  const float stator = values().fe_losses_stator[0], rotor = values().fe_losses_rotor[0];
  EXPECT_GT(stator, 0.0f);
  EXPECT_GE(rotor, 0.0f);
  EXPECT_LT(rotor, stator);
  EXPECT_GE(values().losses_magnet[0], 0.0f);
  values().load_case_index = 1;
  EXPECT_FLOAT_EQ(getval("fe_losses_stator"), stator);
  // The conductor losses of the stator windings at the last step, the resistance from them:
  // loss / (I_rms^2 x windings of the tables).
  const float cu = results().cu_loss_stator[0];
  ASSERT_GT(cu, 0.0f);
  const int windings = state().calc.multi_ctrl->num_windings;
  ASSERT_GT(windings, 0);
  const float irms = state().calc.multi_pos->results.step_irms[0];
  ASSERT_GT(irms, 0.0f);
  EXPECT_NEAR(values().resistance, cu / (irms * irms * windings), 1e-5f * values().resistance);
  EXPECT_GT(values().resistance, 0.0f);
}

TEST_F(MultiRunLosses, TwoPositionsComputeNoLosses) {
  build(2);
  values().fe_losses_stator[0] = -1.0f;
  values().resistance = -1.0f;
  again();
  EXPECT_EQ(values().fe_losses_stator[0], -1.0f);
  EXPECT_EQ(values().resistance, -1.0f);
}

TEST_F(MultiRunLosses, ThePhaseAnglesComeBackAfterTwoCurrentAngles) {
  build(7);
  calc::MultiWdgTab& w = *state().calc.multi_wdg;
  const auto before = w.phases;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.n_beta = 2;
  state().calc.ident_grid->angles[0] = 0.0f;
  state().calc.ident_grid->angles[1] = 30.0f;
  again();
  EXPECT_EQ(w.phases, before);
  // The second current angle's loss index holds its losses and its angle.
  EXPECT_GT(values().fe_losses_stator[1], 0.0f);
  EXPECT_EQ(values().beta_opt[1], 30.0f);
  EXPECT_EQ(values().current, state().calc.multi_pos->results.step_irms[0]);
  EXPECT_GT(values().current, 0.0f);
}

// Conducting magnets on the rotor, two current angles: the rotor table holds the eddy-current
// losses of the magnets at both loss indices, from the potentials stored at the magnet elements
// over the positions; at twice the speed they grow fourfold (below the skin limit). The stator holds no magnets, and
// the iron losses are those of the run with insulating magnets.
TEST_F(MultiRunLosses, ConductingMagnetsHaveEddyLossesAtEveryLossIndex) {
  build(7);
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.n_beta = 2;
  state().calc.ident_grid->angles[0] = 0.0f;
  state().calc.ident_grid->angles[1] = 90.0f;
  struct Result {
    std::array<float, 2> rotor_magnets{}, stator_magnets{}, stator_iron{};
  };
  auto run_at = [&](float speed) {
    // As the driver does: the machine's speed and the run's.
    state().base.machine->speed = speed;
    mc.calc_speed = speed;
    again();
    Result r;
    const calc::MultiLossRecords& rec = calc::multiloss_state();
    for (std::size_t h = 0; h < 2; ++h) {
      r.rotor_magnets[h] = rec.rotor.magn_loss[h];
      r.stator_magnets[h] = rec.stator.magn_loss[h];
      r.stator_iron[h] = rec.stator.reg_loss(static_cast<int>(h) + 1, 1);
    }
    return r;
  };
  const Result insulating = run_at(1500.0f);
  ASSERT_FALSE(make_magnets_conducting(1e5f).empty());  // S/m, a bonded magnet
  const Result slow = run_at(1500.0f);
  const Result fast = run_at(3000.0f);
  for (std::size_t h = 0; h < 2; ++h) {
    SCOPED_TRACE(h + 1);
    EXPECT_EQ(insulating.rotor_magnets[h], 0.0f);
    ASSERT_GT(slow.rotor_magnets[h], 0.0f);
    EXPECT_EQ(slow.stator_magnets[h], 0.0f);
    EXPECT_NEAR(fast.rotor_magnets[h] / slow.rotor_magnets[h], 4.0, 0.02);
    EXPECT_GT(insulating.stator_iron[h], 0.0f);
    EXPECT_NEAR(slow.stator_iron[h], insulating.stator_iron[h], 1e-4 * insulating.stator_iron[h]);
  }
  // The current angle changes the field the magnets see.
  EXPECT_NE(slow.rotor_magnets[1], slow.rotor_magnets[0]);
}

// The magnet losses of the result values: per harmonic of the flux density stored in the
// magnets, the eddy-current loss of a plate of the segment width. A slotted stator, so that the
// magnets turning with the rotor see the slot harmonic (order 3 of the 90-degree window, above
// the 0.01 T that an order up to 3 needs); 13 positions, so that the window resolves it.
// Without a segment width, given or found by a magnet scan (a model read from a file that keeps
// none), the evaluation scans the magnets first and takes the widest one's width (before, the
// plate had no width and no loss); a width left at 0 after a scan takes the scanned one. Below
// the skin limit the loss grows with the square of the frequency.
TEST_F(MultiRunLosses, TheMagnetLossOfTheResultNeedsASegmentWidth) {
  build(13, "poles_slot_width = 10");
  ASSERT_FALSE(make_magnets_conducting(1e5f).empty());
  // As a model read in a program started anew from a file that keeps no width: neither a
  // width nor a scan's findings.
  model::MagnetDefaults& md = *state().model.magnet;
  md.seg_width = 0.0f;
  model::magnet_scan() = model::MagnetScan{};
  auto run_at = [&](float speed) {
    state().base.machine->speed = speed;
    state().calc.multi_ctrl->calc_speed = speed;
    values().losses_magnet[0] = -1.0f;
    again();
    return values().losses_magnet[0];
  };
  const float unscanned = run_at(1500.0f);
  const float scanned_by_run = model::magnet_scan().width;
  EXPECT_GT(scanned_by_run, 0.0f);
  EXPECT_EQ(md.seg_width, scanned_by_run);
  EXPECT_GT(unscanned, 0.0f);
  // The side table's loss needs no width: the magnets do carry eddy currents.
  EXPECT_GT(calc::multiloss_state().rotor.magn_loss[0], 0.0f);

  int found = 0, status = 0;
  model::scan_se_magnets(found, status);
  ASSERT_EQ(found, 1);
  const float identified = model::magnet_scan().width;
  ASSERT_GT(identified, 0.0f);
  EXPECT_EQ(identified, scanned_by_run);
  md.seg_width = 0.0f;
  const float slow = run_at(1500.0f);
  EXPECT_EQ(md.seg_width, identified);
  ASSERT_GT(slow, 0.0f);
  EXPECT_EQ(slow, unscanned);
  EXPECT_NEAR(run_at(3000.0f) / slow, 4.0, 0.02);
  EXPECT_EQ(md.seg_width, identified);
}

}  // namespace multi_run_losses_test
}  // namespace quelm::qsl::test
