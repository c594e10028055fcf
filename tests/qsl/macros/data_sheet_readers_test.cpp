// The data-sheet and machine-data readers of `pre_models`.
#include <gtest/gtest.h>

#include <string>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/grid_model.h"
#include "calc/solver/solver_control.h"
#include "grf/plot_settings.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mech_model_data.h"
#include "model/materials/mech_therm_data.h"
#include "model/regions/superel_state.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/template_state.h"
#include "qsl/macros/pre_models_fixture.h"

namespace quelm::qsl::test {
namespace data_sheet_readers_test {

using DataSheets = PreModelsFixture;

const char* const kFeContrSet =
    "m.hc_min = 0 m.con_hdcopy = 0 m.b_max = 2.4 m.b_min = 0 m.calc_fe_loss = 1 "
    "m.eval_force = 0 m.allow_draw = 0 m.fline_dens = 2 m.num_flines = 20 m.name_bch_log = 0 "
    "m.st_size_move = 0.5 m.num_nonl_it = 300 m.perm_mode = 0 m.error_perm = 0.01 "
    "m.allow_demagn = 0 m.maenergy = 0 m.el_order_ag = 1 m.export_scrpt = 0";

// The reader limits m.fline_dens to 1..3 and m.num_flines to at most 100, keeps the limited values
// in the FE control data and derives the whole numbers of the flux line plot from them.
TEST_F(DataSheets, FeControlDataAreLimitedAndDerived) {
  struct Case {
    const char* change;
    float fline_dens;
    int thickness;
    float num_flines;
    int lines;
  };
  // A density of 2.5 lies within the limits and stays, while the line thickness made from it is
  // rounded up to 3. A density of 7 is cut to 3 before the thickness is taken. A line count of 0
  // gives 10 lines, not none.
  const Case cases[] = {
      {"m.fline_dens = 0.5", 1.0f, 1, 20.0f, 20},
      {"m.fline_dens = 2.5", 2.5f, 3, 20.0f, 20},
      {"m.fline_dens = 7", 3.0f, 3, 20.0f, 20},
      {"m.num_flines = 0", 2.0f, 2, 10.0f, 10},
      {"m.num_flines = 250", 2.0f, 2, 100.0f, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // The whole set is assigned again for each case, so the change of the case before does not
    // carry over.
    ASSERT_EQ(run(std::string(kFeContrSet) + " " + c.change), "");
    ASSERT_EQ(pre_models("FE-contr-data"), "");
    const calc::FeContrData& d = *state().calc.fe_contr;
    EXPECT_EQ(d.fline_dens, c.fline_dens);
    EXPECT_EQ(state().grf.flux_lines->line_density, c.thickness);
    EXPECT_EQ(d.num_flines, c.num_flines);
    EXPECT_EQ(state().grf.flux_lines->num_flines, c.lines);
  }
  // The loop above has already run the reader with m.calc_fe_loss = 1. The loss flags are cleared
  // so that the 1 expected of them below can come only from the next call.
  state().model.fe_loss->loss_flag = 0;
  state().calc.multi_ctrl->field_loss_flag = 0;
  state().calc.multi_ctrl->eval_force = 0;
  ASSERT_EQ(run(std::string(kFeContrSet) + " m.error_perm = 0.5"), "");
  ASSERT_EQ(pre_models("FE-contr-data"), "");
  // m.error_perm is a percentage and the solver keeps a fraction: 0.5 / 100 = 0.005.
  EXPECT_FLOAT_EQ(state().calc.solver->maxcop, 0.005f);
  EXPECT_EQ(state().calc.solver->maxit, 300);
  EXPECT_EQ(state().model.fe_loss->loss_flag, 1);
  EXPECT_EQ(state().calc.multi_ctrl->field_loss_flag, 1);
}

TEST_F(DataSheets, FeControlDataSetTheMovingSideTheForceDensityAndTheScriptExport) {
  struct Case {
    const char* change;
    int outside, force;
  };
  // The moving side is read from m.b_min, where 0.5 already gives 1. The force density and the
  // script export are switched together in both cases, so the one field `force` holds the expected
  // value of both.
  const Case cases[] = {{"m.b_min = 0 m.eval_force = 0 m.export_scrpt = 0", 0, 0},
                        {"m.b_min = 0.5 m.eval_force = 1 m.export_scrpt = 1", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    state().calc.multi_ctrl->eval_force = 0;
    ASSERT_EQ(run(std::string(kFeContrSet) + " " + c.change), "");
    ASSERT_EQ(pre_models("FE-contr-data"), "");
    EXPECT_EQ(state().model.superel->move_outside, c.outside);
    EXPECT_EQ(state().calc.multi_ctrl->eval_force, c.force);
    EXPECT_EQ(state().model.templates->script_export.script_export_on, c.force);
  }
}

TEST_F(DataSheets, HardcopySwitchesFollowTheHardcopyMode) {
  struct Case {
    float mode;
    int interactive, on;
  };
  // One number sets two switches: 1 turns on hardcopy and its interactive mode, 0 leaves hardcopy
  // on without it, and -1 turns both off.
  const Case cases[] = {{1.0f, 1, 1}, {0.0f, 0, 1}, {-1.0f, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Starts at 1 in each case, so the 0 expected for mode -1 has to be written by the reader.
    state().calc.fe_contr->hardcopy_on = 1;
    ASSERT_EQ(run(std::string(kFeContrSet) + " m.con_hdcopy = " + std::to_string(c.mode)), "");
    ASSERT_EQ(pre_models("FE-contr-data"), "");
    EXPECT_EQ(state().calc.fe_contr->hardcopy_interactive, c.interactive);
    EXPECT_EQ(state().calc.fe_contr->hardcopy_on, c.on);
  }
}

TEST_F(DataSheets, PolePairsFromThePoleCount) {
  ASSERT_EQ(run("m.num_poles = 7 m.npols_gen = 2 m.tot_num_slot = 36 m.num_slots = 9"), "");
  ASSERT_EQ(pre_models("basic_modpar"), "");
  EXPECT_EQ(state().base.machine->num_pol_pair, 3);  // 7 / 2 truncated
  EXPECT_EQ(state().base.machine->tot_num_slot, 36);
  // No script runs in between, so both readers work on the same m.num_poles = 7 and differ only in
  // how they turn 7 / 2 into a whole number.
  ASSERT_EQ(pre_models("polzahl"), "");
  EXPECT_EQ(state().base.machine->num_pol_pair, 4);  // 3.5 rounded
  EXPECT_NE(log().find("Obsolete function pre_models(\"polzahl\")"), std::string::npos);
}

TEST_F(DataSheets, TheLastConductorSetGivesTheTemperatureInUse) {
  const std::string set =
      "m.cufilfact = 0.4 m.culength = 1.2 m.cuconduct = 56e6 m.numlayers = 1 m.conheight = 0 "
      "m.emodul = 1 m.poison = 0.3 m.dampfact = 0 m.thcond = 300 m.thcap = 0.385 "
      "m.slot_indul = 0 m.dia_wire = 0.5 m.num_wire = 3.6 ";
  ASSERT_EQ(run(set + "m.contemp = 20"), "");
  ASSERT_EQ(pre_models("CU-Losses-1"), "");
  ASSERT_EQ(run(set + "m.contemp = 120"), "");
  ASSERT_EQ(pre_models("CU-Losses-2"), "");
  const model::CuLossParams& cu = *state().model.cu_loss;
  // Each sheet fills its own entry, counted from 1, so the 20 degrees of the first survive the
  // second. The temperature in use is a single value that the later call overwrites.
  EXPECT_EQ(cu.contemp[1], 20.0f);
  EXPECT_EQ(cu.contemp[2], 120.0f);
  EXPECT_EQ(cu.temp_in_use, 120.0f);
  // The wire count 3.6 is rounded to 4; cutting it off would give 3.
  EXPECT_EQ(cu.conductor_words[1], 4);
}

// The sheets take the modulus of elasticity in kN/mm2 and keep it in N/m2, as the mechanical
// input (material class 1) and the analysis use it; the heat capacity in Ws/(g K), kept in
// J/(kg K).
TEST_F(DataSheets, TheModulusOfASheetIsKeptInPascal) {
  const std::string conductor =
      "m.cufilfact = 0.4 m.culength = 120 m.cuconduct = 56e6 m.numlayers = 1 m.conheight = 0 "
      "m.contemp = 20 m.poison = 0.3 m.dampfact = 0 m.thcond = 300 m.thcap = 0.385 "
      "m.slot_indul = 0 m.dia_wire = 0.5 m.num_wire = 3 ";
  const std::string iron =
      "m.basfreq = 50 m.basind = 1.5 m.ch = 4 m.cw = 2 m.hyscoef = 1 m.edycoef = 2 "
      "m.indcoef = 2 m.ffactor = 1 m.spweight = 7.6 m.fillfact = 0.95 m.spfeweight = 7.6 "
      "m.fefilfact = 0.95 m.poison = 0.3 m.dampfact = 0 m.thcond = 30 m.thcap = 0.46 ";
  struct Case {
    const char* sheet;
    std::string values;
    float modulus;  // kN/mm2
    // Index in the mechanical tables, which count from 0: the conductor sheets fill 0 and 1, and
    // the iron sheet "FE-Losses-2" fills 3.
    std::size_t set;
  } cases[] = {{"CU-Losses-1", conductor, 200.0f, 0},
               {"CU-Losses-2", conductor, 117.0f, 1},
               {"FE-Losses-2", iron, 185.0f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    ASSERT_EQ(run(c.values + "m.emodul = " + std::to_string(c.modulus)), "");
    ASSERT_EQ(pre_models(c.sheet), "");
    // For the first sheet 200 kN/mm2 becomes 200 * 1e9 = 2.0e11 N/m2.
    EXPECT_FLOAT_EQ(state().model.mech_materials->emodul[c.set], c.modulus * 1e9f);
    EXPECT_FLOAT_EQ(state().model.mech_materials->thcap[c.set], c.set < 2 ? 385.0f : 460.0f);
  }
  // The input still shows entry 0, the 200 kN/mm2 of "CU-Losses-1", although two other sheets were
  // read after it.
  EXPECT_FLOAT_EQ(model::mech_material_input().e_modul, 2.0e11f);
}

// The magnet data sheet hands a changed remanence to every magnet of the model, the strongest
// taking it; a remanence of 0 switches all magnets off.
TEST_F(DataSheets, TheMagnetSheetCarriesTheRemanenceToTheMagnetsAlsoWhenItIsZero) {
  struct Case {
    const char* remanence;
    float strongest, weaker;  // T, after the sheet
  } cases[] = {{"1.0", 1.0f, 0.5f}, {"0", 0.0f, 0.0f}};
  control().coord_system = kCoordCartesian;
  evals::test::Grid g;
  g.nx = 2;
  g.ny = 1;
  g.x0 = 0.01;
  g.x1 = 0.03;
  g.y1 = 0.01;
  // The column number is the key of the superelement, so the two cells are separate regions and
  // can hold different magnets.
  g.cell_se = [](int i, int) { return i; };
  const evals::test::GridModel grid = evals::test::make_grid(g);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remanence);
    // Two magnets, of 1.2 T along x and of 0.6 T against y.
    evals::test::set_material(grid.se_keys[0], 1.0f, 1.2f, 0.0f);
    evals::test::set_material(grid.se_keys[1], 1.0f, 0.0f, -0.6f);
    // The reader rewrites the magnets and this value, so both are set back for each case. Starting
    // from 1.2 T, the remanences 1.0 and 0 are both changes.
    state().model.magnet->remanence = 1.2f;
    ASSERT_EQ(run(std::string("m.remanenc = ") + c.remanence), "");
    ASSERT_EQ(pre_models("Magnet-data"), "");
    const model::EleTable& t = model::db().ele_table;
    const auto first = [&](int i) {
      return static_cast<std::size_t>(grid.cell_elements.at({i, 0}).front());
    };
    EXPECT_FLOAT_EQ(t.mag_1[first(0)], c.strongest);
    // The scaling keeps the direction: -0.6 T becomes -0.5 T. In the zero case the expected value
    // is -0.0, which compares equal to 0.
    EXPECT_FLOAT_EQ(t.mag_2[first(1)], -c.weaker);
    EXPECT_FLOAT_EQ(state().model.magnet->remanence, c.strongest);
  }
}

}  // namespace data_sheet_readers_test
}  // namespace quelm::qsl::test
