// The permanent-magnet properties of the whole model and the reset of stored results.
#include "calc/eval/pm_properties.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "base/control_state.h"
#include "calc/multi/loss_arrays.h"
#include "base/machine_param.h"
#include "model/runs/multi_ctrl.h"
#include "calc/magstat/result_reset.h"
#include "calc/grid_model.h"
#include "model/db/db_nodes.h"
#include "model/materials/magnet_defaults.h"
#include "model/db/model_scans.h"

namespace quelm::calc {
namespace {

// Three superelements of two cells each: magnets of 1.2 T at 30 degrees and 0.6 T along y, and
// a third whose elements are magnetised but which has a magnetisation curve.
class PmProperties : public ::testing::Test {
 protected:
  // The cells lie in one row of six, so column i belongs to superelement i / 2: columns 0 and 1
  // form the first, 4 and 5 the third. Every test of the fixture starts from these three
  // materials, and some overwrite them.
  void SetUp() override {
    evals::test::Grid g;
    g.nx = 6;
    g.ny = 1;
    g.cell_se = [](int i, int) { return i / 2; };
    grid = evals::test::make_grid(g);
    const float c = std::cos(0.5235988f), s = std::sin(0.5235988f);
    evals::test::set_material(se(0), 1.0f, 1.2f * c, 1.2f * s);
    evals::test::set_material(se(1), 1.0f, 0.0f, 0.6f);
    evals::test::set_material(se(2), 0.001f, 0.9f, 0.0f);
    // The curve number is what sets the third superelement apart. Its elements carry 0.9 T like a
    // magnet, so a routine that looked at the magnetisation alone would scale them too.
    model::db().se_table.mcv_typ[static_cast<std::size_t>(se(2))] = 1;
  }
  int se(int i) const { return grid.se_keys[static_cast<std::size_t>(i)]; }
  // The magnetisation and reluctivity of the first element of a superelement.
  float mag(int i, int component) const {
    // Superelement i starts at column 2 * i, and the element key found there serves directly as
    // the index into the element table.
    const auto u = static_cast<std::size_t>(grid.cell_elements.at({2 * i, 0})[0]);
    return component == 1 ? model::db().ele_table.mag_1[u] : model::db().ele_table.mag_2[u];
  }
  float reluc(int i) const {
    const auto u = static_cast<std::size_t>(grid.cell_elements.at({2 * i, 0})[0]);
    return model::db().ele_table.reluc_1[u];
  }

  evals::test::GridModel grid;
};

TEST_F(PmProperties, RemanenceScalesEveryMagnetByTheStrongestKeepingDirections) {
  int status = 5;
  // A negative argument leaves its quantity as it is, so this call passes a new remanence alone.
  // The strongest magnet has 1.2 T, which gives the factor 1.0 / 1.2: the first magnet comes to
  // 1.0 T at an unchanged 30 degrees, the second goes from 0.6 T to 0.5 T.
  set_pm_properties(1.0f, -1.0f, 0, 0.0f, -1.0f, -1.0f, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(std::hypot(mag(0, 1), mag(0, 2)), 1.0f, 1e-6);
  EXPECT_NEAR(std::atan2(mag(0, 2), mag(0, 1)), 0.5235988f, 1e-6);
  EXPECT_NEAR(mag(1, 2), 0.5f, 1e-6);
  EXPECT_FLOAT_EQ(mag(2, 1), 0.9f);  // the curve superelement is left alone
  EXPECT_FLOAT_EQ(state().model.magnet->remanence, 1.0f);
}

// The strongest magnet along an axis takes the remanence set, to the last bit of the table.
TEST_F(PmProperties, TheStrongestMagnetAlongAnAxisTakesTheRemanenceExactly) {
  struct Case {
    float strongest, remanence;
  };
  // Scaling by a rounded quotient can miss the target by the last bit, as 1.17 * (1.23 / 1.17)
  // need not give 1.23 in float arithmetic. Hence the exact comparison below and several pairs of
  // values.
  for (const Case& c : {Case{1.17f, 1.23f}, Case{1.2f, 1.0f}, Case{0.95f, 1.17f}}) {
    SCOPED_TRACE(c.strongest);
    // Both magnets are written again for each pair because the preceding call has scaled them. The
    // second, at half strength, cannot become the strongest.
    evals::test::set_material(se(0), 1.0f, c.strongest, 0.0f);
    evals::test::set_material(se(1), 1.0f, 0.0f, 0.5f * c.strongest);
    int status = 5;
    set_pm_properties(c.remanence, -1.0f, 0, 0.0f, -1.0f, -1.0f, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(mag(0, 1), c.remanence);
    EXPECT_EQ(mag(0, 2), 0.0f);
  }
}

TEST_F(PmProperties, PermeabilityAloneChangesOnlyReluctivitiesAndTheDefaults) {
  int status = 0;
  // With the remanence negative the magnetisations stay, and the reluctivity of the two magnets
  // becomes 1 / 1.05 = 0.952. The control words take both the permeability and its reciprocal, so
  // the two have to be kept in step.
  set_pm_properties(-1.0f, 1.05f, 0, 0.0f, -1.0f, -1.0f, status);
  EXPECT_NEAR(reluc(0), 1.0f / 1.05f, 1e-7);
  EXPECT_NEAR(reluc(1), 1.0f / 1.05f, 1e-7);
  EXPECT_FLOAT_EQ(reluc(2), 0.001f);
  EXPECT_FLOAT_EQ(mag(1, 2), 0.6f);
  const CtrlWordBlock& w = control().ctrl_word_block;
  EXPECT_FLOAT_EQ(w.real(model::kWordMagnetPerm), 1.05f);
  EXPECT_FLOAT_EQ(w.real(model::kWordMinMagnetReluc), 1.0f / 1.05f);
}

TEST_F(PmProperties, ConductivityAloneKeepsTheResultsAndNegatesTheModelWord) {
  evals::test::set_potential([](double x, double) { return x; });
  int status = 0;
  set_pm_properties(-1.0f, -1.0f, 0, 0.0f, 2e5f, -1.0f, status);
  EXPECT_FLOAT_EQ(model::db().se_table.conduc[static_cast<std::size_t>(se(0))], 2e5f);
  EXPECT_FLOAT_EQ(model::db().se_table.conduc[static_cast<std::size_t>(se(2))], 0.0f);
  // The superelement table holds the conductivity with its positive sign, the control word the
  // same value negated; code that reads the word has to allow for this.
  EXPECT_FLOAT_EQ(control().ctrl_word_block.real(kWordMagnCond), -2e5f);
  EXPECT_NE(model::db().nod_table.vp_re[static_cast<std::size_t>(grid.node(6, 0))], 0.0f);
  // A new length does clear the potentials, unlike the conductivity before it, so the check that
  // the results were kept has to come ahead of this call.
  set_pm_properties(-1.0f, -1.0f, 0, 0.0f, -1.0f, 0.9f, status);
  EXPECT_FLOAT_EQ(model::db().se_table.rlength[static_cast<std::size_t>(se(1))], 0.9f);
  EXPECT_EQ(model::db().nod_table.vp_re[static_cast<std::size_t>(grid.node(6, 0))], 0.0f);
}

TEST_F(PmProperties, WithoutMagnetsNothingChangesButTheResultsAreReset) {
  // Left without a magnetisation, these two are no magnets any more. The third still has 0.9 T but
  // does not count because of its curve, so neither the remanence nor the permeability of the call
  // is taken over.
  evals::test::set_material(se(0), 1.0f);
  evals::test::set_material(se(1), 1.0f);
  evals::test::set_potential([](double, double) { return 1.0; });
  const float remanence = state().model.magnet->remanence;
  int status = 0;
  set_pm_properties(0.5f, 2.0f, 0, 0.0f, -1.0f, -1.0f, status);
  EXPECT_FLOAT_EQ(state().model.magnet->remanence, remanence);
  EXPECT_FLOAT_EQ(control().ctrl_word_block.real(model::kWordMagnetPerm), 1.05f);
  EXPECT_EQ(model::db().nod_table.vp_re[1], 0.0f);
}

TEST(ResultReset, ZeroesResultsOfNodesInUseAndKeepsParameters) {
  evals::test::Grid g;
  g.nx = 2;
  g.ny = 1;
  evals::test::GridModel grid = evals::test::make_grid(g);
  evals::test::set_potential([](double, double) { return 2.0; },
                             [](double, double) { return 3.0; });
  model::NodTable& t = model::db().nod_table;
  const int freed = grid.node(2, 1);
  t.flag[static_cast<std::size_t>(freed)] = 0;  // a free slot below the high-water mark
  ProgramState& s = state();
  s.calc.result_values->torque = 12.0f;
  s.calc.result_values->cogg_torque = 1.5f;
  s.calc.loss_lists->loss_pos_count = 4;
  s.calc.multi_ctrl->n_cur = 3;
  s.calc.ident_grid->ld[2][3] = 0.7f;
  model::db().nod_vp_columns.count[1] = 9;
  const float speed = s.base.machine->speed;
  lua_clear_fe_results();
  lua_clear_fe_results();  // twice is the same as once
  EXPECT_EQ(t.vp_re[static_cast<std::size_t>(grid.node(0, 0))], 0.0f);
  EXPECT_EQ(t.vp_im[static_cast<std::size_t>(grid.node(0, 0))], 0.0f);
  // The reset goes by the flag of each node, so the freed slot keeps its old 2.0.
  EXPECT_EQ(t.vp_re[static_cast<std::size_t>(freed)], 2.0f);
  EXPECT_EQ(s.calc.result_values->torque, 0.0f);
  EXPECT_EQ(s.calc.result_values->cogg_torque, 0.0f);
  EXPECT_EQ(s.calc.loss_lists->loss_pos_count, 0);
  EXPECT_EQ(s.calc.multi_ctrl->n_cur, 0);
  EXPECT_EQ(s.calc.ident_grid->ld[2][3], 0.0f);
  EXPECT_EQ(model::db().nod_vp_columns.count[1], 0);
  EXPECT_EQ(s.base.machine->speed, speed);
}

TEST(ResultReset, ClearsTheResultBlocksOfTheRunsAndKeepsTheirSettings) {
  ProgramState& s = state();
  CalcResults& r = *s.calc.results;
  MotorSimResults& ms = r.motor_sim;
  struct Case {
    const char* what;
    float* value;
  };
  // Each row points at one entry inside the live result blocks, taken at low and high indices so
  // that clearing just the first entries of an array would be noticed.
  const Case cases[] = {
      {"current of stored simulation 2", &r.snapshot_current[1]},
      {"current angle of stored simulation 3", &r.snapshot_beta[2]},
      {"largest torque of a current step", &r.curve_max_tab[3][15]},
      {"voltage fundamental of a grid point", &ms.volt_fund[15][0]},
      {"flux linkage of a grid point", &ms.psi_step[2][7]},
      {"voltage phase of a grid point", &ms.volt_phase[0][15]},
      {"mean torque of a grid point", &ms.torque_mean[4][4]},
      {"torque ripple of a grid point", &ms.torque_ripple[9][1]},
      {"armature current of a current step", &ms.flux_tables.cur[16]},
      {"armature flux of a current step", &ms.flux_tables.psa[1]},
      {"EMK flux of a current step", &ms.flux_tables.emk[5]},
      {"torque flux of a current step", &ms.flux_tables.torq[0]},
      {"load current of a current step", &ms.step_currents[2]},
      {"torque constant of a current step", &ms.torque_const[15]},
      {"magnet flux found at a current step", &ms.psi_magnet_sim[0]},
      {"voltage fundamental of a winding", &ms.wdg_volt[3][49]},
      {"voltage phase of a winding", &ms.wdg_phase[0][2]},
      {"winding-sum curve of a current step", &ms.wdg_sum[1][799]},
      {"armature resistance of the run", &r.equiv_resistance_ordered[0]},
      {"resistance of the rotor windings", &r.equiv_resistance[1]},
      {"opposing field of a skew slice", &r.slice_demag_h[0]},
      {"demagnetised share of a skew slice", &r.slice_demag_share[23]},
  };
  for (const Case& c : cases) *c.value = 3.5f;
  ms.ripple_order[1][2] = 7;
  ms.run_speed = 1500.0f;
  // The count belongs to the same block as the cur, psa, emk and torq arrays, yet it stays while
  // they are zeroed, so the block cannot simply be replaced by an empty one.
  ms.flux_tables.count = 6;
  lua_clear_fe_results();
  for (const Case& c : cases) EXPECT_EQ(*c.value, 0.0f) << c.what;
  EXPECT_EQ(ms.ripple_order[1][2], 0);
  // What a run was set up with is no result.
  EXPECT_EQ(ms.run_speed, 1500.0f);
  EXPECT_EQ(ms.flux_tables.count, 6);
}

}  // namespace
}  // namespace quelm::calc
