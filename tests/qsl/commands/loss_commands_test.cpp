// The script commands of the losses and magnets: `set_parameters` from script globals, and
// `calc_demag` with the check model, the script's `dmg` and a model it does not know.
#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/losses/loss_fixture.h"
#include "calc/solver/solver_control.h"
#include "model/db/model_scans.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/template_state.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace loss_commands_test {

// Each test runs a short Lua script through the fixture and then reads the program state it should
// have changed, so the commands are checked by their effect and not only by their return values.
// The parameter test compares the solver and loss settings with copies taken beforehand. The
// magnet tests plant two regions with known fields, call `calc_demag` and look at the remanence of
// the elements, at the settings that must come back, or at the error text.
class LossCommands : public QslFixture {};

TEST_F(LossCommands, SetParametersStoresTheDefinedGlobalsOnly) {
  // These are copies, not references, so they still hold the old values when the state is compared
  // after the command.
  const calc::SolverControl solver = *state().calc.solver;
  const model::CuLossParams cu = *state().model.cu_loss;
  const calc::FeContrData fc = *state().calc.fe_contr;
  ASSERT_EQ(run("assert(set_parameters() == 0)"), "");
  EXPECT_EQ(*state().calc.solver, solver);
  EXPECT_EQ(*state().model.cu_loss, cu);
  EXPECT_EQ(*state().calc.fe_contr, fc);

  // One global can feed two settings. 12.9 is cut to 12 for both the solver and the field
  // calculation, and 0.005 is stored as it is in `maxcop` but as a percentage, 0.5, in
  // `error_perm`.
  ASSERT_EQ(run("LUA_FC_NITMAX = 12.9\nLUA_FC_RELERRMIN = 0.005\nLUA_AIRGAP_MESH = 5\n"
                "LUA_NO_LAYERS_2 = 3\nLUA_TEMPERATURE_CU_1 = 120\nLUA_HC_MIN = -300\n"
                "LUA_FC_RESTORE_PER_MOD = 2\nset_parameters()"),
            "");
  EXPECT_EQ(state().calc.solver->maxit, 12);
  EXPECT_EQ(state().calc.fe_contr->num_nonl_it, 12.0f);
  EXPECT_EQ(state().calc.solver->maxcop, 0.005f);
  EXPECT_NEAR(state().calc.fe_contr->error_perm, 0.5f, 1e-6f);
  EXPECT_EQ(state().calc.solver->permode, 2);
  EXPECT_TRUE(state().model.templates->airgap_mesh);
  // The number at the end of the global's name is the array index: only entry 2 changes, and entry
  // 1 keeps the value of the copy.
  EXPECT_EQ(state().model.cu_loss->numlayers[2], 3.0f);
  EXPECT_EQ(state().model.cu_loss->numlayers[1], cu.numlayers[1]);
  EXPECT_EQ(state().model.cu_loss->contemp[1], 120.0f);
  EXPECT_EQ(state().model.cu_loss->contemp[2], cu.contemp[2]);
  EXPECT_EQ(state().model.fe_loss->basind[6], -300.0f);
  ASSERT_EQ(run("LUA_AIRGAP_MESH = 0\nset_parameters()"), "");
  EXPECT_FALSE(state().model.templates->airgap_mesh);
}

// Two magnet squares magnetised along x with 1.2 T in 0.2 T and 1 T along x.
class DemagCommand : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    control().coord_system = kCoordCartesian;
    state().model.magnet->temp_factor = 1.0f;
    control().ctrl_word_block.set_real(model::kWordMaxMag, 1.2f);
    calc::test::RegionSpec s;
    s.nu = 1.0f / 1.05f;
    s.mx = 1.2f;
    a = calc::test::add_region(s, calc::test::uniform_field(0.2f, 0.0f));
    s.x0 = 3.0f;
    b = calc::test::add_region(s, calc::test::uniform_field(1.0f, 0.0f));
    // Both values differ from what the tests pass to the command (a limit of -400), so a setting
    // that is not put back shows up.
    state().calc.fe_contr->allow_demagn = 0.0f;
    state().model.fe_loss->basind[6] = 95.0f;
  }
  float mag_1(const calc::test::Region& r) const {
    return model::db().ele_table.mag_1[static_cast<std::size_t>(r.elements.front())];
  }
  calc::test::Region a, b;
};

// With a relative permeability of 1.05, region a at 0.2 T sees (0.2 - 1.2) T / (1.05 mu0), about
// -758 kA/m, beyond the limit of -400. Region b at 1 T sees about -152 kA/m and keeps its 1.2 T.
TEST_F(DemagCommand, TheCheckModelLowersBeyondTheLimitAndPutsTheSettingsBack) {
  ASSERT_EQ(run("status, v1, v2 = calc_demag(1, -400)"), "");
  EXPECT_EQ(eval("status"), "0");
  EXPECT_EQ(eval("v1"), "0.0");
  EXPECT_EQ(eval("v2"), "1.0");
  EXPECT_LT(mag_1(a), 1.2f);
  EXPECT_EQ(mag_1(b), 1.2f);
  EXPECT_EQ(state().calc.fe_contr->allow_demagn, 0.0f);
  EXPECT_EQ(state().model.fe_loss->basind[6], 95.0f);
}

TEST_F(DemagCommand, TheKneeModelReturnsTheRelativeRemanence) {
  ASSERT_EQ(run("status, v1, v2 = calc_demag(2, -400, 1)"), "");
  EXPECT_EQ(eval("status"), "0");
  // Region a falls to 0.2 + 400/757.88, about 0.728 T, while b keeps 1.2 T. Their sum over the
  // original 2.4 T gives about 0.803.
  EXPECT_NEAR(std::stod(eval("v1")), (0.2 + 400.0 / 757.88 + 1.2) / 2.4, 1e-4);
  EXPECT_EQ(state().calc.fe_contr->allow_demagn, 0.0f);
}

TEST_F(DemagCommand, TheScriptsFunctionSetsTheRemanence) {
  ASSERT_EQ(run("function dmg(elkey, magn, alphaM, murpm, Bd, Bq, Hd, Hq, alphaH, Hclim)\n"
                "  return magn / 2, alphaM, 1\nend\nstatus, v1, v2 = calc_demag(5, -400)"),
            "");
  // The function halves the magnetisation of both regions, 1.2 T to 0.6 T, although b lies within
  // the limit, so the mean ratio is 0.5.
  EXPECT_NEAR(mag_1(a), 0.6f, 1e-6f);
  EXPECT_NEAR(mag_1(b), 0.6f, 1e-6f);
  EXPECT_NEAR(std::stod(eval("v1")), 0.5, 1e-5);
}

TEST_F(DemagCommand, AFailingFunctionPutsTheSettingsBack) {
  // Polar differs from the Cartesian system of SetUp, so the check below shows that the caller's
  // own choice survives the error.
  control().coord_system = kCoordPolar;
  // The third return value is the function's status: 0 reports a failure, where the test above
  // returns 1 for success.
  const std::string e = script_failure("function dmg() return 1, 0, 0 end\ncalc_demag(5, -400)");
  EXPECT_NE(e.find("function 'dmg' returns error status"), std::string::npos) << e;
  EXPECT_EQ(control().coord_system, kCoordPolar);
  EXPECT_EQ(state().calc.fe_contr->allow_demagn, 0.0f);
}

TEST_F(DemagCommand, AnUnknownModelIsRefused) {
  const std::string e = script_failure("calc_demag(7, -400)");
  EXPECT_NE(e.find("calc_demag(), argument 1 is the demagnetisation model: 1 check, 2 knee, 3 "
                   "full, 4 cone or 5 the script function dmg (7)"),
            std::string::npos)
      << e;
  // The check model lowers this region at the same limit, so an unchanged 1.2 T shows that the
  // refused call did not touch the magnets.
  EXPECT_EQ(mag_1(a), 1.2f);
}

}  // namespace loss_commands_test
}  // namespace quelm::qsl::test
