// The device, model and simulation data commands.
#include <gtest/gtest.h>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/materials/loss_data.h"
#include "base/machine_param.h"
#include "dev_model_fixture.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::qsl::test {
namespace {

using DeviceData = DevModelFixture;
using ModelData = DevModelFixture;

// Magnetises every element: superelement A with 1.2 T, B with 0.6 T, both along x.
void magnetise(int se_a, int se_b) {
  model::EleTable& t = model::db().ele_table;
  for (int e = 1; e <= t.hwm; ++e) {
    const auto u = static_cast<std::size_t>(e);
    // The sign of an element's superelement key is dropped before the comparison, so elements
    // stored with a negative key are magnetised too. Elements of neither superelement are set to
    // 0, which makes the result independent of earlier values.
    t.mag_1[u] = std::abs(t.sekey[u]) == se_a ? 1.2f : (std::abs(t.sekey[u]) == se_b ? 0.6f : 0.0f);
    t.mag_2[u] = 0.0f;
  }
}

TEST_F(DeviceData, WrittenItemsReadBackInTheirUnits) {
  struct Case {
    std::string set;
    std::string get;
    std::string expected;
  };
  // The expected text marks integers with i and floats with f, and ends with the command's closing
  // 1. Poles are kept as whole pairs, so 5 becomes 2 pairs and reads back as 4. Slot and layer
  // counts lose their fraction (36.7 gives 36, 2.7 gives 2), and an arm length of 0 is replaced by
  // 1. The relative conductor length is set and read under two different names.
  const Case cases[] = {
      {"'num_poles', 4", "'num_poles'", "4i 1i"},
      {"'num_poles', 5", "'num_poles'", "4i 1i"},
      {"'num_slots', 36.7", "'num_slots'", "36i 1i"},
      {"'num_wdg_layers', 2.7, 1", "'num_wdg_layers'", "2f 1f 1i"},
      {"'arm_length', 120", "'arm_length'", "120f 1i"},
      {"'arm_length', 0", "'arm_length'", "1f 1i"},
      {"'magn_spec_weight', 7.4", "'magn_spec_weight'", "7.4f 1i"},
      {"'magn_temp_coef_br', -0.12", "'magn_temp_coef_br'", "-0.12f 1i"},
      {"'magn_temp_coef_hc', -0.5", "'magn_temp_coef_hc'", "-0.5f 1i"},
      {"'magn_temp', 80", "'magn_temp'", "80f 1i"},
      {"'cond_rel_length', 120, 130", "'rel_cond_length'", "120f 130f 1i"},
      {"'cond_fillfact', 45, 50", "'cond_fillfact'", "45f 50f 1i"},
      {"'cond_conduct', 5e7, 3e7", "'cond_conduct'", "5e+07f 3e+07f 1i"},
      {"'cond_height', 2, 3", "'cond_height'", "2f 3f 1i"},
      {"'cond_spec_weight', 8.9", "'cond_spec_weight'", "8.9f 1i"},
      {"'cond_temp', 80, 60", "'cond_temp'", "80f 60f 1i"},
      {"'iron_fillfact', 95, 97", "'iron_fillfact'", "95f 97f 1i"},
      {"'iron_spec_weight', 7.6, 7.8", "'iron_spec_weight'", "7.6f 7.8f 1i"},
      {"'magnseg_width', 5", "'magnseg_width'", "5f 1i"},
  };
  // The cases share one device state and run in order, so the checks after the loop see the last
  // value written for each item.
  for (const Case& c : cases) {
    ok("set_dev_data(" + c.set + ")");
    EXPECT_EQ(results("get_dev_data(" + c.get + ")"), c.expected) << c.set;
  }
  ProgramState& s = state();
  EXPECT_EQ(s.base.machine->num_pol_pair, 2);
  // The 120 written first was overwritten by the later case with 0, which is stored as 1.
  EXPECT_FLOAT_EQ(s.base.machine->arm_length, 1.0f);  // millimetres
  // Of the two temperatures 80 and 60, the second is the one in use.
  EXPECT_FLOAT_EQ(s.model.cu_loss->temp_in_use, 60.0f);
  // Fill factors are given in percent and stored as fractions: 45 becomes 0.45.
  EXPECT_FLOAT_EQ(s.model.cu_loss->cufilfact[1], 0.45f);
}

TEST_F(DeviceData, ARemanenceChangeScalesEveryMagnetAndWarns) {
  // The command rescales magnetisation that the elements already carry, so they need some before
  // the first call.
  magnetise(se_a, se_b);
  // Within 0.1 % of the stored 1.2 T: nothing changes, no warning.
  ok("set_dev_data('magn_remanence', 1.2005)");
  // This must be checked before the next command, which does warn. The step from 1.2 to 1.2005 is
  // about 0.04 %.
  EXPECT_EQ(log().find("WARNING"), std::string::npos);
  EXPECT_FLOAT_EQ(model::db().ele_table.mag_1[static_cast<std::size_t>(element(0, 0, 0))], 1.2f);
  ok("set_dev_data('magn_remanence', 1.0)");
  EXPECT_NE(log().find("WARNING: Remanence of all permanent magnets has been modified."),
            std::string::npos);
  // Both magnets are scaled by the same factor 1.0 / 1.2, so 1.2 T becomes 1.0 T and 0.6 T becomes
  // 0.5 T; the weaker magnet keeps its ratio to the stronger one.
  EXPECT_NEAR(model::db().ele_table.mag_1[static_cast<std::size_t>(element(0, 0, 0))], 1.0f, 1e-6);
  EXPECT_NEAR(model::db().ele_table.mag_1[static_cast<std::size_t>(element(3, 1, 1))], 0.5f, 1e-6);
  EXPECT_EQ(results("get_dev_data('magn_remanence')"), "1f 1i");

  ok("set_dev_data('magn_permeability', 1.1)\nset_dev_data('magn_conduc', 1e5)\n"
     "set_dev_data('magn_rel_length', 0.9)");
  EXPECT_NE(log().find("WARNING: Permeability of all permanent magnets has been modified."),
            std::string::npos);
  EXPECT_NE(log().find("WARNING: Conductivity of all permanent magnets has been modified."),
            std::string::npos);
  const auto e = static_cast<std::size_t>(element(2, 0, 0));
  // The element table holds the reciprocal of the relative permeability, 1 / 1.1 or about 0.909.
  // Conductivity and relative length are kept per superelement instead, so those checks read the
  // other table.
  EXPECT_NEAR(model::db().ele_table.reluc_1[e], 1.0f / 1.1f, 1e-6);
  EXPECT_FLOAT_EQ(model::db().se_table.conduc[static_cast<std::size_t>(se_b)], 1e5f);
  EXPECT_FLOAT_EQ(model::db().se_table.rlength[static_cast<std::size_t>(se_a)], 0.9f);
  EXPECT_EQ(results("get_dev_data('magn_permeability')"), "1.1f 1i");
  EXPECT_EQ(results("get_dev_data('magn_conduc')"), "100000f 1i");
}

TEST_F(DeviceData, MagnetSegmentLengthIsComparedWithTheTotalMagnetLength) {
  // The limit applies only while elements carry magnetisation; without this step 150 would be
  // stored unchanged, as the next test shows.
  magnetise(se_a, se_b);
  ok("set_dev_data('arm_length', 100)");
  // Longer than the 100 mm of the magnets: limited to them.
  ok("set_dev_data('magnseg_length', 150)");
  EXPECT_NE(log().find("WARNING: Magnet segment length has been limited to total magnet length "
                       "of 100 mm."),
            std::string::npos);
  EXPECT_EQ(results("get_dev_data('magnseg_length')"), "100f 1i");
  // Much shorter than 2 % of them: a warning, and the value is stored.
  ok("set_dev_data('magnseg_length', 1)");
  EXPECT_NE(log().find("WARNING: Magnet segment length 1 mm and total magnet length 100 mm "
                       "differ largely, please verify!"),
            std::string::npos);
  // Unlike the upper limit, the lower one only warns: 1 mm is below 2 mm, 2 % of the 100 mm, and
  // still reads back as 1.
  EXPECT_EQ(results("get_dev_data('magnseg_length')"), "1f 1i");
}

TEST_F(DeviceData, WithoutMagnetsTheSegmentLengthIsStoredAsGiven) {
  // No element is magnetised here, so there is no total magnet length to compare with, and 150
  // stays although it exceeds the arm length of 100.
  ok("set_dev_data('arm_length', 100)\nset_dev_data('magnseg_length', 150)");
  EXPECT_EQ(log().find("WARNING"), std::string::npos);
  EXPECT_EQ(results("get_dev_data('magnseg_length')"), "150f 1i");
}

TEST_F(DeviceData, FailuresAreScriptErrorsWithTheirTexts) {
  // The argument count is checked twice with different texts: first 2 or 3 for the command as a
  // whole, then the exact number for the item. A fill factor needs two values and the number of
  // poles one. The relative magnet length can be set but not read.
  const ErrorCase cases[] = {
      {"get_dev_data('magn_rel_length')", "get_dev_data(),\nunknown device data to read"},
      {"get_dev_data()", "get_dev_data(), wrong number of arguments\n"},
      {"set_dev_data('cond_fillfact', 45)", "set_dev_data(),\nWrong number of arguments"},
      {"set_dev_data('num_poles', 4, 5)", "set_dev_data(),\nWrong number of arguments"},
      {"set_dev_data('pole_pairs', 4)", "set_dev_data(),\nUnknown machine data type to set"},
      {"set_dev_data('num_poles')", "set_dev_data(), Number of arguments have to be equal 2 or 3"},
  };
  for (const ErrorCase& c : cases) EXPECT_EQ(error(c.code), c.message) << c.code;
}

TEST_F(ModelData, CountsHighestKeysAndLossCoefficients) {
  const int freed = freed_node();
  const model::ModelDb& d = model::db();
  // The highest key and the count are different figures: a freed key leaves a gap that the count
  // skips, while the highest key still lies beyond it.
  EXPECT_EQ(results("get_mod_data('node_hidx')"), std::to_string(d.nod_table.hwm) + "i 1i");
  EXPECT_EQ(results("get_mod_data('num_nodes')"), "16i 1i");  // 15 of the grid and the spare
  EXPECT_GT(d.nod_table.hwm, freed);
  EXPECT_EQ(results("get_mod_data('num_elem')"), "16i 1i");
  EXPECT_EQ(results("get_mod_data('num_spel')"), "2i 1i");
  EXPECT_EQ(results("get_mod_data('sreg_hidx')"), "2i 1i");
  EXPECT_EQ(results("get_mod_data('num_wdg')"), "1i 1i");
  // The model's slot count comes from the template parameters, where it is a float, and is
  // returned as an integer.
  state().model.tpl_params->num_slots = 6.0f;
  EXPECT_EQ(results("get_mod_data('num_slots')"), "6i 1i");
  EXPECT_EQ(results("get_mod_data('iron_loss_basfreq')"), "50f 50f 1i");
  EXPECT_EQ(results("get_mod_data('iron_loss_hystcoef')"), "4f 4f 1i");
}

TEST_F(ModelData, SimulationDataAndTheExplicitMode) {
  control().problem_type = kProblemTransient;
  EXPECT_EQ(results("get_sim_data('state_of_problem')"), "3i 1i");
  EXPECT_EQ(results("get_sim_data('num_move_steps')"), "0i 1i");
  // The mode is cut to a whole number, not rounded: 1.9 reads back as 1.
  ok("set_sim_data('explicit_mode', 1.9)");
  EXPECT_EQ(results("get_sim_data('explicit_mode')"), "1i 1i");
  // The number of move steps can be read, as above, but it is not among the items that can be set,
  // so writing it fails as an unknown type.
  const ErrorCase cases[] = {
      {"set_sim_data('explicit_mode', 1, 2)", "set_sim_data(),\nWrong number of arguments"},
      {"set_sim_data('num_move_steps', 10)",
       "set_sim_data(),\nUnknown simulation data type to set"},
      {"set_sim_data('explicit_mode')", "set_sim_data(), Number of arguments have to be equal 2 or 3"},
      {"get_sim_data('steps')", "get_sim_data(),\nunknown simulation data to read"},
      {"get_sim_data()", "get_sim_data(), wrong number of arguments\n"},
      {"get_mod_data('nodes')", "get_mod_data(),\nunknown model data type to read"},
  };
  for (const ErrorCase& c : cases) EXPECT_EQ(error(c.code), c.message) << c.code;
}

}  // namespace
}  // namespace quelm::qsl::test
