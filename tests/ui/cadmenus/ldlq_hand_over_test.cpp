// The hand-over of an identification to the PM-Syn macro: the d-axis angle step the values
// are taken from, and the inductance of an empty place. The hand-over to the operating point
// ("cal_i_beta"): the last run's voltage and torque or their defaults, and its history slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_table.h"
#include "ui/cadmenus/ldlq_menu_values.h"

namespace quelm::ui {
namespace ldlq_hand_over_test {
namespace {

TEST(LdLqHandOver, TheDAxisStepIsTheFirstAngleAtZeroOrHalfATurn) {
  struct Case {
    std::vector<float> betas;
    int step;
  } cases[] = {{{180, 90, 60, 30}, 1}, {{90, 60, 30}, 1}, {{90, 45, 0}, 3},
               {{90, -180, 0}, 2}, {{}, 1}};
  calc::IdentGrid& g = *state().calc.ident_grid;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  control().coord_system = kCoordPolar;
  for (const Case& c : cases) {
    g = calc::IdentGrid{};
    mc.n_beta = static_cast<int>(c.betas.size());
    mc.n_cur = 1;
    for (std::size_t j = 0; j < c.betas.size(); ++j) {
      g.angles[j] = c.betas[j];
      g.ld[0][j] = 1e-3f * static_cast<float>(j + 1);  // the step shows in Ld
      g.lq[0][j] = 2e-3f;
    }
    g.ld[0][0] = std::max(g.ld[0][0], 1e-3f);
    const LdLqMenuValues v = prepare_ldlq_menu_values(kLdLqTables);
    EXPECT_FLOAT_EQ(v.par[4], 1e-3f * static_cast<float>(c.step)) << c.betas.size();
  }
}

TEST(LdLqHandOver, AnEmptyInductanceIsTheFirstOfItsTable) {
  calc::IdentGrid& g = *state().calc.ident_grid;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  control().coord_system = kCoordPolar;
  g = calc::IdentGrid{};
  mc.n_beta = 2;
  mc.n_cur = 2;
  g.angles[0] = 0.0f;
  g.angles[1] = 30.0f;
  g.ld[0][0] = 4e-3f;
  g.lq[0][0] = 5e-3f;
  g.magnet_flux[1] = 0.2f;
  const LdLqMenuValues v = prepare_ldlq_menu_values(kLdLqTables);
  EXPECT_FLOAT_EQ(v.par[4], 4e-3f) << "Ld 0 at (current 2, d axis)";
  EXPECT_FLOAT_EQ(v.par[5], 5e-3f);
  EXPECT_FLOAT_EQ(v.par[13], v.par[9] / 4e-3f) << "the field-weakening current from it";
}

// Without a run the operating point starts at 200 V and 7.5 Nm; the values of a run are taken
// as they are. The grid place is that of the PM-Syn hand-over, but an empty inductance stays 0
// and the field current of a rotor without excitation is 0.
TEST(OpPointHandOver, TakesTheLastRunOrTwoHundredVoltsAndSevenAndAHalfNewtonMetres) {
  struct Case {
    float voltage, torque;
    float want_voltage, want_torque;
  } cases[] = {{0.0f, 0.0f, 200.0f, 7.5f},
               {230.0f, 0.0f, 230.0f, 7.5f},
               {0.0f, -12.0f, 200.0f, -12.0f},
               {400.0f, 35.0f, 400.0f, 35.0f}};
  model::init_cad_param();
  calc::IdentGrid& g = *state().calc.ident_grid;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  MachineParam& m = *state().base.machine;
  control().coord_system = kCoordPolar;
  g = calc::IdentGrid{};
  mc.n_beta = 3;
  g.angles = {90.0f, 45.0f, 0.0f};
  mc.n_cur = 0;  // none chosen: the first current step
  g.currents[0] = -10.0f;
  g.ld[0][2] = 0.0f;
  g.lq[0][2] = 3e-4f;
  g.ld[0][0] = 9e-4f;
  g.magnet_flux[0] = 0.02f;
  m.speed = -1500.0f;
  m.num_pol_pair = 4;
  m.arm_length = 80.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.voltage);
    state().calc.result_values->load_voltage = c.voltage;
    state().calc.result_values->torque = c.torque;
    control().model_part_idx = 0;
    const OpPointMenuValues v = prepare_op_point_menu_values();
    EXPECT_FLOAT_EQ(v.par[0], c.want_voltage);
    EXPECT_FLOAT_EQ(v.par[6], c.want_torque);
    EXPECT_FLOAT_EQ(v.par[1], 10.0f) << "the current without its sign";
    EXPECT_EQ(v.par[4], 0.0f) << "Ld at the d axis (step 3) handed over as it is";
    EXPECT_FLOAT_EQ(v.par[5], 3e-4f);
    EXPECT_FLOAT_EQ(v.par[9], 0.02f / std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(v.par[10], 80.0f);
    EXPECT_FLOAT_EQ(v.par[11], -1500.0f) << "the speed with its sign";
    EXPECT_FLOAT_EQ(v.par[12], 4.0f);
    EXPECT_FLOAT_EQ(v.par[13], 1.0f);
    EXPECT_EQ(v.par[14], 0.0f) << "no excitation winding";
    EXPECT_EQ(v.par[25], 0.0f);
    EXPECT_EQ(v.ipar[9], 15);
    for (std::size_t i = 0; i < v.gpar.size(); ++i) EXPECT_EQ(v.gpar[i], 0.0f) << i;
    EXPECT_EQ(mc.n_cur, 1);
    EXPECT_EQ(mc.nsteps, 1);
    EXPECT_EQ(control().model_part_idx, 5);
    const model::CadParamHistory::Slot& h = state().model.cad_history->slot(5);
    EXPECT_EQ(h.group, 11);
    EXPECT_EQ(h.entry, 14);
    EXPECT_EQ(h.name.view(), "cal_i_beta     ");
    EXPECT_EQ(h.text.view(), std::string(" OPERATING_POINT_PM_SYN_MOTOR").append(51, ' '));
  }
}

// A machine in x-y coordinates is linear for the macro.
TEST(OpPointHandOver, AnXyMachineIsLinear) {
  model::init_cad_param();
  control().coord_system = 0;
  const OpPointMenuValues v = prepare_op_point_menu_values();
  EXPECT_EQ(v.par[25], 1.0f);
  EXPECT_EQ(state().calc.multi_ctrl->linear_flag, 1);
  control().coord_system = kCoordPolar;
}

}  // namespace
}  // namespace ldlq_hand_over_test
}  // namespace quelm::ui
