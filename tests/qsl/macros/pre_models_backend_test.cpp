// The `pre_models` back end: names that run nothing, the template reset of a complete model,
// the record step, the inline coil coordinates and a missing variable.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_superelements.h"
#include "model/db/point_search.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/part_measures.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"
#include "qsl/macros/pre_models.h"
#include "qsl/macros/pre_models_fixture.h"

namespace quelm::qsl::test {
namespace pre_models_backend_test {

using PreModels = PreModelsFixture;

model::CadParamHistory::Slot& history(int s) { return state().model.cad_history->slot(s); }

TEST_F(PreModels, NamesThatRunNothingAreRefusedWithTheirTexts) {
  struct Case {
    const char* name;
    const char* error;
  };
  const Case cases[] = {
      {"stator_sr", "pre_models(), Name does not exist"},
      {"mult_cal_fast", "pre_models(),  Name not found or not correct"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(pre_models(c.name).find(c.error), std::string::npos) << pre_models(c.name);
    EXPECT_EQ(control().batch_mode, 0);
  }
  EXPECT_EQ(model::get_numnc(), 0);
}

TEST_F(PreModels, ANameWithTrailingBlanksRunsItsReader) {
  EXPECT_NE(pre_models("STATOR_SR      ").find("Parameter \"m.inside_rad\" undefined"),
            std::string::npos);
}

TEST_F(PreModels, AMissingVariableEndsTheScriptWithNothingBuilt) {
  ASSERT_EQ(run(std::string(kStator3Set) + " m.airgap = nil"), "");
  EXPECT_NE(pre_models("STATOR_3").find("Parameter \"m.airgap\" undefined"), std::string::npos);
  EXPECT_EQ(model::get_numnc(), 0);
  EXPECT_TRUE(history(1).name.is_blank());
}

TEST_F(PreModels, ATemplateIsRecordedInItsSlotAndTheTables) {
  ASSERT_EQ(run(std::string(kStator3Set) + " m.zeroangl = 5 m.rlength = 95"), "");
  ASSERT_EQ(pre_models("STA/ROT_3"), "");
  EXPECT_GT(model::get_numel(), 0);
  const model::CadParamHistory::Slot& s = history(1);
  EXPECT_EQ(s.name, "STATOR_3");
  EXPECT_EQ(s.text, "STA/ROT_3");
  EXPECT_EQ(s.group, 1);
  EXPECT_EQ(s.entry, 3);
  const model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(1, 3);
  EXPECT_EQ(t.value[0][cell], 200.0f);
  EXPECT_EQ(t.value[14][cell], 1.0f);
  EXPECT_EQ(t.value[15][cell], 0.0f);
  EXPECT_EQ(t.gvalue[2][cell], 5.0f);
  EXPECT_EQ(t.ivalue[0][cell], 36);
  EXPECT_EQ(t.ivalue[1][cell], 9);
  // An outer stator takes the relative iron length; the slot is closed after the record.
  EXPECT_FLOAT_EQ(state().model.templates->rel_length_stator, 0.95f);
  EXPECT_FLOAT_EQ(state().model.templates->rel_length_rotor, 1.0f);
  EXPECT_EQ(control().model_part_idx, 0);
}

TEST_F(PreModels, ARefusedTemplateIsNotRecorded) {
  ASSERT_EQ(run(std::string(kStator3Set) + " m.slot_height = 0"), "");
  EXPECT_NE(pre_models("STATOR_3").find(" height slot  = 0"), std::string::npos);
  EXPECT_TRUE(history(1).name.is_blank());
  EXPECT_EQ(control().model_part_idx, 0);
}

TEST_F(PreModels, AResetNameOnACompleteModelClearsItsMeshFirst) {
  ASSERT_EQ(run(kStator3Set), "");
  ASSERT_EQ(pre_models("STATOR_3"), "");
  ASSERT_GT(model::get_numel(), 0);
  model::ndchn_state().tpl.stator_rotor_present = {1, 2};
  // The rotor after a complete model: the stator's mesh, markers and history slot go first.
  ASSERT_EQ(run(default_set("ROTOR_3")), "");
  ASSERT_EQ(pre_models("ROTOR_3"), "");
  EXPECT_TRUE(history(1).name.is_blank());
  EXPECT_EQ(history(2).name, "ROTOR_3");
  // What meshes the model now is the rotor alone: no element lies in the stator's yoke.
  int element = 0, status = 1;
  model::find_ele_at_xy(0.0f, 0.095f, element, status);
  EXPECT_NE(status, 0);
}

// A macro that fails, whichever way, leaves the model as it was at its call, also after the
// template reset of a complete model: the mesh, the chains, the markers and the history.
TEST_F(PreModels, AFailedMacroLeavesTheModelAsItWasAtItsCall) {
  struct Case {
    const char* what;
    std::string variables;
    const char* name;
    const char* error;
  } cases[] = {
      // Parallel teeth 12 mm wide at 36 slots need a bore of 12 / tan(5 degr) - 2 x 3 mm at the
      // slot's top, refused before the build (after a failed build the tooth width was named:
      // "m.tooth_width = 12 mm, at most 10.49 mm"); told is the least bore that builds them
      // (131.17 mm, that figure, failed its build when given back).
      {"a template that fails", std::string(kStator3Set) + " m.tooth_width = 12", "STATOR_3",
       "m.inside_diam = 120 mm, at least 137.22 mm"},
      {"a variable missing", std::string(kStator3Set) + " m.airgap = nil", "STATOR_3",
       "Parameter \"m.airgap\" undefined"},
      // ROTOR_7 is on the reset list but not in the name table.
      {"a name not in the table", "", "ROTOR_7", "Name does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(run("close_model() new_model_force('t', 'readers')"), "");
    ASSERT_EQ(run(kStator3Set), "");
    ASSERT_EQ(pre_models("STATOR_3"), "");
    model::ndchn_state().tpl.stator_rotor_present = {1, 2};
    const int elements = model::get_numel(), chains = model::get_numnc();
    const int superelements = model::get_numse();
    ASSERT_GT(elements, 0);
    ASSERT_EQ(run(c.variables), "");
    EXPECT_NE(pre_models(c.name).find(c.error), std::string::npos) << log();
    EXPECT_EQ(model::get_numel(), elements);
    EXPECT_EQ(model::get_numnc(), chains);
    EXPECT_EQ(model::get_numse(), superelements);
    EXPECT_EQ(model::ndchn_state().tpl.stator_rotor_present,
              (std::array<std::int32_t, 2>{1, 2}));
    EXPECT_EQ(history(1).name, "STATOR_3");
  }
}

// The stator run again with another bore (80 instead of 70 mm) on a complete machine of
// STATOR_3 and its rotor, joined across the air gap: the script starts a new machine, the old
// node chains go with the old meshes, and nothing is left at the old bore.
TEST_F(PreModels, AStatorRunAgainOnACompleteMachineLeavesNoNodeAtTheOldBore) {
  // Twelve slots, three of them generated, 130 mm outer and 70 mm bore diameter.
  const std::string stator =
      "m.yoke_diam = 130 m.inside_diam = 70 m.slot_height = 20 m.slot_h1 = 2 m.slot_h2 = 4 "
      "m.slot_width = 3 m.slot_r1 = 0 m.slot_r2 = 0 m.wedge_width1 = 0 m.wedge_width2 = 0 "
      "m.nodedist = 1 m.middle_line = 0 m.tooth_width = 9 m.slot_top_sh = 0 m.airgap = 1 "
      "m.tot_num_sl = 12 m.num_sl_gen = 3 m.zeroangl = 0 m.mcvkey_yoke = 'dummy'";
  struct Case {
    const char* rotor;
    std::string variables;
  };
  const Case cases[] = {
      // The surface-magnet rotor of the template motor, 1 mm below the bore.
      {"Magnet-Sector", default_set("Magnet-Sector") +
                            " m.yoke_rad = 12 m.condshaft_r = 12 m.cond_shaft = 0"
                            " m.mcvkey_yoke = 'dummy' m.mcvkey_mshaft = 'dummy'"},
      // A slotted rotor of the same generator inside the bore.
      {"STATOR_3", "m.yoke_diam = 20 m.inside_diam = 67 m.slot_height = 8 m.slot_h1 = 1 "
                   "m.slot_h2 = 2 m.slot_width = 2 m.tooth_width = 0 m.wedge_width1 = 4 "
                   "m.wedge_width2 = 4 m.tot_num_sl = 16 m.num_sl_gen = 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotor);
    ASSERT_EQ(run("close_model() new_model_force('t', 'readers')"), "");
    ASSERT_EQ(run(stator), "");
    ASSERT_EQ(pre_models("STATOR_3"), "");
    ASSERT_EQ(run(c.variables), "");
    ASSERT_EQ(pre_models(c.rotor), "");
    ASSERT_EQ(pre_models("connect_models"), "");
    const auto& present = model::ndchn_state().tpl.stator_rotor_present;
    ASSERT_GT(present[0], 0);
    ASSERT_GT(present[1], 0);
    ASSERT_GT(model::test::nodes_on_circle(0.035), 0) << "the old bore";
    ASSERT_EQ(run(stator + " m.inside_diam = 80"), "");
    EXPECT_EQ(pre_models("STATOR_3"), "");
    EXPECT_EQ(model::test::nodes_on_circle(0.035), 0) << "no node at the old bore";
    EXPECT_GT(model::test::nodes_on_circle(0.040), 0) << "the new bore";
    EXPECT_GT(model::get_numel(), 0);
    EXPECT_GT(present[0], 0);
    EXPECT_EQ(present[1], 0) << "a new machine: its rotor is still to come";
  }
}

// A complete machine (STATOR_3 and its Magnet-Sector rotor) and one more rotor template: one of
// the reset list starts a new machine and says what it removed (it did so without a word); Magnet
// in Iron keeps the machine, so that its rotor over the one there is refused as the overlap it
// is, the model as it was (it emptied the model without a word).
TEST_F(PreModels, ATemplateOnACompleteMachineSaysWhatItRemovesOrKeepsTheMachine) {
  const std::string stator = default_set("STATOR_3") + " m.nodedist = 2 m.mcvkey_yoke = 'dummy'";
  const std::string rotor = default_set("Magnet-Sector") +
                            " m.yoke_rad = 12 m.condshaft_r = 12 m.cond_shaft = 0"
                            " m.mcvkey_yoke = 'dummy' m.mcvkey_mshaft = 'dummy'";
  struct Case {
    const char* name;
    bool new_machine;
    const char* said;
  } cases[] = {
      {"ROTOR_2", true, " ROTOR_2 starts a new machine: the stator and rotor built ("},
      {"Magnet Iron V", true, " Magnet Iron V starts a new machine: the stator and rotor built ("},
      {"Magnet in Iron", false, "Overlaps the model: would remove "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(run("close_model() new_model_force('t', 'machine')"), "");
    ASSERT_EQ(run(stator), "");
    ASSERT_EQ(pre_models("STATOR_3"), "");
    ASSERT_EQ(run(rotor), "");
    ASSERT_EQ(pre_models("Magnet-Sector"), "");
    const int elements = model::get_numel();
    ASSERT_EQ(run(default_set(c.name) + " m.mcvkey_yoke = 'dummy'"), "");
    const std::size_t logged_before = log().size();
    const std::string error = pre_models(c.name);
    const std::string logged = log().substr(logged_before);
    if (c.new_machine) {
      EXPECT_EQ(error, "");
      EXPECT_NE(logged.find("WARNING: pre_models()," + std::string(c.said) +
                            std::to_string(elements) + " elements"),
                std::string::npos)
          << logged;
      EXPECT_GT(model::get_numel(), 0);
      EXPECT_EQ(model::ndchn_state().tpl.stator_rotor_present[0], 0) << "the stator went";
      continue;
    }
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    EXPECT_EQ(model::get_numel(), elements);
  }
}

// Magnet_BG builds a rotor over several calls, each continuing behind the poles of the one
// before (a reference angle above 0). Beside a stator the machine counts as complete after the
// first call; the next call still continues it: the stator and the first pole stay, and the
// pole joins them on the air-gap step of the model. A reference angle of 0 starts a new machine.
TEST_F(PreModels, MagnetBgContinuesItsRotorBesideTheStator) {
  const std::string stator = default_set("STATOR_3") + " m.mcvkey_yoke = 'dummy'";
  const std::string rotor = default_set("Magnet_BG") + " m.mcvkey_yoke = 'dummy'";
  ASSERT_EQ(run(stator), "");
  ASSERT_EQ(pre_models("STATOR_3"), "");
  const int stator_elements = model::get_numel();
  ASSERT_EQ(run(rotor), "");
  ASSERT_EQ(pre_models("Magnet_BG"), "");
  const auto& present = model::ndchn_state().tpl.stator_rotor_present;
  ASSERT_GT(present[0], 0);
  ASSERT_GT(present[1], 0);
  const int pole_elements = model::get_numel() - stator_elements;
  ASSERT_GT(pole_elements, 0);
  const float step = model::ndchn_state().tpl.airgap_angle_step;

  // The second pole, behind the first (36 degrees on ten poles).
  ASSERT_EQ(run("m.zeroangl = 36"), "");
  const std::size_t logged_before = log().size();
  EXPECT_EQ(pre_models("Magnet_BG"), "");
  EXPECT_EQ(log().find("starts a new machine", logged_before), std::string::npos)
      << log().substr(logged_before);
  EXPECT_NEAR(model::get_numel(), stator_elements + 2 * pole_elements, 0.02 * pole_elements);
  EXPECT_EQ(model::ndchn_state().tpl.airgap_angle_step, step);
  EXPECT_GT(present[0], 0) << "the stator stays";

  // A reference angle of 0: a new machine in place of the old one.
  ASSERT_EQ(run("m.zeroangl = 0"), "");
  EXPECT_EQ(pre_models("Magnet_BG"), "");
  EXPECT_NE(log().find(" Magnet_BG starts a new machine", logged_before), std::string::npos);
  EXPECT_GT(model::get_numel(), 0);
  EXPECT_EQ(present[0], 0) << "the stator went";
}

// A join that fails says why: the walk round the air gap wrote its reason only on the message
// line, and connect_models() failed with "connect_models(), " and nothing after it.
TEST_F(PreModels, AFailedJoinNamesItsReason) {
  ASSERT_EQ(run(default_set("STATOR_3") + " m.mcvkey_yoke = 'dummy'"), "");
  ASSERT_EQ(pre_models("STATOR_3"), "");
  ASSERT_EQ(run(default_set("MAGNET_N") + " m.mcvkey_yoke = 'dummy'"), "");
  ASSERT_EQ(pre_models("MAGNET_N"), "");
  const std::string direct = logged("connect_models()");
  EXPECT_NE(direct.find("connect_models(),  Overlapping node-chain red. Delete airgap N-Cs"),
            std::string::npos)
      << direct;
  const std::string macro = pre_models("connect_models");
  EXPECT_NE(macro.find("cannot connect airgap nodes: Overlapping node-chain red."),
            std::string::npos)
      << macro;
}

TEST_F(PreModels, RotorOneNeverResets) {
  ASSERT_EQ(run(kStator3Set), "");
  ASSERT_EQ(pre_models("STATOR_3"), "");
  model::ndchn_state().tpl.stator_rotor_present = {1, 2};
  pre_models("ROTOR_1");
  EXPECT_GT(model::get_numel(), 0);
}

TEST_F(PreModels, CoilCoordinatesAreMillimetresAndLeaveTheOpenSlotAlone) {
  ASSERT_EQ(run("m.xcoil_1 = 30 m.ycoil_1 = 40 m.xcoil_2 = 50 m.ycoil_2 = 60"), "");
  // A template left slot 1 open: the coordinates do not take it over.
  history(1).name = "STATOR_SR";
  control().model_part_idx = 1;
  state().model.tpl_params->num_layers = 1.0f;
  ASSERT_EQ(pre_models("coil_coordinate"), "");
  const model::CoilRefPoints& r = model::windings().coil_ref_points;
  EXPECT_FLOAT_EQ(r.x[0], 0.03f);
  EXPECT_FLOAT_EQ(r.y[0], 0.04f);
  EXPECT_EQ(r.x[1], 0.0f);  // one layer: coil side 2 is not read
  EXPECT_EQ(history(1).name, "STATOR_SR");
  EXPECT_EQ(control().model_part_idx, 0);

  state().model.tpl_params->num_layers = 2.0f;
  ASSERT_EQ(pre_models("coil_coordinate"), "");
  EXPECT_FLOAT_EQ(r.x[1], 0.05f);
  EXPECT_FLOAT_EQ(r.y[1], 0.06f);
}

}  // namespace pre_models_backend_test
}  // namespace quelm::qsl::test
