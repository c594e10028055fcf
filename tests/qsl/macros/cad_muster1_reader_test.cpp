// The reader of the sample surface-magnet rotor "cad_muster1": its checks, each naming its
// variable, the yoke's curve and the record of the call.
#include <gtest/gtest.h>

#include <string>

#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/macros/pre_models_fixture.h"

namespace quelm::qsl::test {
namespace cad_muster1_reader_test {

const char* const kMuster1Set =
    "m.magn_rad = 40 m.yoke_rad = 20 m.magn_height = 3 m.magn_ori = 2 m.nodedist = 1 "
    "m.airgap = 0.6 m.mesh_airgap = 1 m.num_poles = 8 m.npols_gen = 2 m.zeroangl = 0 "
    "m.mcvkey_yoke = 'dummy'";

using CadMuster1Reader = PreModelsFixture;

TEST_F(CadMuster1Reader, BuildsTheRotorAndRecordsTheCall) {
  ASSERT_EQ(run(kMuster1Set), "");
  state().model.tpl_params->mcvkey_yoke = 7;
  ASSERT_EQ(pre_models("cad_muster1"), "");
  EXPECT_GT(model::get_numel(), 0);
  // "dummy" keeps the yoke curve of before.
  EXPECT_EQ(state().model.tpl_params->mcvkey_yoke, 7);
  const model::CadParamHistory::Slot& slot = state().model.cad_history->slot(2);
  EXPECT_EQ(slot.name, "cad_muster1");
  const model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(slot.group, slot.entry);
  EXPECT_EQ(t.value[0][cell], 40.0f);  // millimetres as read
  EXPECT_EQ(t.value[5][cell], 0.6f);
  EXPECT_EQ(t.ivalue[0][cell], 8);
  EXPECT_EQ(t.ivalue[1][cell], 2);
}

TEST_F(CadMuster1Reader, AMissingCurveFileLeavesTheYokeLinear) {
  ASSERT_EQ(run(std::string(kMuster1Set) + " m.mcvkey_yoke = 'no_such_curve'"), "");
  state().model.tpl_params->mcvkey_yoke = 7;
  ASSERT_EQ(pre_models("cad_muster1"), "");
  EXPECT_EQ(state().model.tpl_params->mcvkey_yoke, 0);
  EXPECT_GT(model::get_numel(), 0);
}

TEST_F(CadMuster1Reader, RefusalsNameTheirVariableAndBuildNothing) {
  struct Case {
    const char* values;
    const char* text;
  };
  const Case cases[] = {
      {"m.magn_height = 0", "Magnet height  = 0"},
      {"m.magn_rad = 0", "Magnet radius m.magn_rad <= 0"},
      {"m.yoke_rad = -1", "Yoke radius m.yoke_rad <= 0"},
      {"m.yoke_rad = 37", "m.magn_rad - m.magn_height <= m.yoke_rad"},
      {"m.npols_gen = 0", "Number of poles  = 0"},
      {"m.num_poles = 7", "Number of poles must be even"},
      {"m.npols_gen = 9", "m.npols_gen > m.num_poles"},
      {"m.nodedist = 0", "Node distance m.nodedist <= 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    ASSERT_EQ(run(std::string(kMuster1Set) + " " + c.values), "");
    const std::string failure = pre_models("cad_muster1");
    EXPECT_NE(failure.find(c.text), std::string::npos) << failure;
    EXPECT_EQ(model::get_numnc(), 0);
  }
}

// Polar magnets in a slotless iron ring: the flux density in the middle of the gap at a pole
// centre is that of the magnetic circuit, Br hm / (hm + mu_r g), within 5 %. The rotor is large
// beside its magnets (radius 100 mm, 16 poles), so that the field in the magnets and the gap is
// nearly that of flat layers; its yoke (relative permeability 1000) and the ring carry the flux
// at low induction.
TEST_F(CadMuster1Reader, PolarMagnetsInAnIronRingGiveTheGapInduction) {
  ASSERT_EQ(run("m.remanenc = 1.2 m.relperm = 1.05"), "");
  ASSERT_EQ(pre_models("Magnet-data"), "");
  ASSERT_EQ(run(std::string(kMuster1Set) +
                " m.magn_rad = 100 m.yoke_rad = 60 m.num_poles = 16 m.nodedist = 4"),
            "");
  ASSERT_EQ(pre_models("cad_muster1"), "");
  // The ring from the outer air layer to 120 mm over the two poles (45 degrees), its sides
  // paired in the direction of the boundary loop (inward at 45 degrees, outward at 0).
  ASSERT_EQ(run("global_unit('mm') cosys('polar') ndt(2) "
                "local x2, y2 = pd2c(120, 45) local x3, y3 = pd2c(100.6, 45) "
                "nc_circle(120, 0, x2, y2, 0) nc_line(100.6, 0, 120, 0, 0) "
                "nc_line(x3, y3, x2, y2, 0) "
                "local xm, ym = pd2c(110, 22.5) create_mesh_se(xm, ym) "
                "def_mat_fm(xm, ym, 'blue', 10000, 100) "
                "def_bcond(x2, y2, x3, y3, 100.6, 0, 120, 0, 'pos') "
                "def_bcond_vpo(120, 0, x2, y2) "
                "calc_field_single({maxit = 300, maxcop = 0.05, permode = 'reset'}) "
                "local bx, by = pd2c(100.3, 11.25) gap_b = induc_xy(bx, by) "
                "bx, by = pd2c(100.3, 33.75) gap_b2 = induc_xy(bx, by)"),
            "");
  const double expected = 1.2 * 3.0 / (3.0 + 1.05 * 0.6);
  EXPECT_NEAR(std::stod(eval("gap_b")), expected, 0.05 * expected);
  EXPECT_NEAR(std::stod(eval("gap_b2")), expected, 0.05 * expected);
}

}  // namespace cad_muster1_reader_test
}  // namespace quelm::qsl::test
