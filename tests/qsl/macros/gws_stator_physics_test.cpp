// GWStator_auto on the surface-magnet motor of the templates (STATOR_3, Magnet-Sector,
// Gen_winding, connect_models; 12 slots, 4 poles, one pole pitch in the model, linear iron): the
// slotted stator is replaced by the fundamental-wave stator, whose magnet fundamental in the air
// gap then equals that of the slotted machine ("C_MAG_FEHL" in GWSTAT.LOG) and whose armature
// fundamental at unit current equals the slotted one after the turns are scaled.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/template/gws/gwstator_auto.h"
#include "calc/ident/template/gws_table.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/templates/template_args.h"
#include "model/transform/message_log.h"
#include "grf/view_hooks.h"
#include "io/units/fortran_io.h"
#include "qsl/macros/sm_motor_fixture.h"

namespace quelm::qsl::test {
namespace gws_stator_physics_test {

// The values of every protocol line that starts with `label` (list-directed: a blank, the
// label, the value).
std::vector<double> logged_values(const std::string& protocol, const std::string& label) {
  const std::string log = "\n" + protocol;
  std::vector<double> values;
  std::size_t at = 0;
  const std::string key = "\n " + label;
  while ((at = log.find(key, at)) != std::string::npos) {
    at += key.size();
    values.push_back(std::stod(log.substr(at, 40)));
  }
  return values;
}

class GwsStatorPhysics : public SmMotorFixture {
 protected:
  void build_motor() {
    build_sm_motor({});
    ASSERT_EQ(run("m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1"), "");
  }
  // The run on the model: rotor radius 33.5 mm, shaft 12 mm, stator 65 mm, mesh height 1 mm
  // (the 1.5 mm gap of the templates), 10 A, the current on the q axis.
  int run_gws(int n_i, int n_rho) {
    model::TplPar par{};
    const float values[] = {33.5f, 12.0f, 65.0f, 1.0f, 1.0f, 1.0f, 10.0f,
                            static_cast<float>(n_i), static_cast<float>(n_rho), 0.0f};
    for (std::size_t k = 0; k < 10; ++k) par[k] = values[k];
    model::TplGpar gpar{};
    model::TplIpar ipar{4, 1};
    int ierr = 0;
    calc::gwstator_auto(par, gpar, ipar, ierr);
    return ierr;
  }
};

TEST_F(GwsStatorPhysics, TheSubstituteKeepsTheMagnetAndArmatureFundamentals) {
  build_motor();
  ASSERT_EQ(run_gws(1, 1), 0) << log();
  EXPECT_TRUE(calc::gwstator_auto_changed());
  const std::string protocol = quelm::test::read_file(file("GWSTAT.LOG"));
  // Four radii given: nothing picked, nothing of the picks in the protocol.
  EXPECT_EQ(protocol.find("RI_ROT = "), std::string::npos);
  EXPECT_NE(protocol.find("\nBei rho=0: D-Achse zwischen Stndernut und Zahn\n"),
            std::string::npos)
      << protocol;
  const std::vector<double> error = logged_values(protocol, "C_MAG_FEHL = ");
  ASSERT_EQ(error.size(), 1u) << protocol;
  EXPECT_LT(std::fabs(error[0]), 0.001) << protocol;
  const std::vector<double> real = logged_values(protocol, "C_WKL(1) = ");
  const std::vector<double> substitute = logged_values(protocol, "C_WKL2 = ");
  ASSERT_EQ(real.size(), 1u);
  ASSERT_EQ(substitute.size(), 1u);
  ASSERT_GT(real[0], 0.0);
  EXPECT_NEAR(substitute[0], real[0], 1e-3 * real[0]) << protocol;

  // The slotted stator is gone: every winding left is a cell of the current sheet.
  std::vector<std::int32_t> keys;
  calc::all_wdg_keys(keys);
  ASSERT_FALSE(keys.empty());
  EXPECT_TRUE(calc::model_has_gws_stator());
  calc::GwsTable table;
  ASSERT_TRUE(calc::read_gws_table(file("t.GWS"), table)) << log();
  EXPECT_EQ(table.count, 1);
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows[0][1], 1.0f);
  EXPECT_EQ(table.rows[0][2], 1.0f);
  EXPECT_GT(table.rows[0][0], 0.0f);
}

// The substitute's winding is the cells of its current sheet; the slots of the real stator went
// with it. A winding at location 1 from the stator's coil points after the run finds none: the
// run once left the corners of its side edges among them, and the winding took the outer corner
// at 65 mm for the centre of its coils, in the yoke of the substitute.
TEST_F(GwsStatorPhysics, TheSubstituteLeavesNoCoilPointsOfTheStator) {
  build_motor();
  ASSERT_EQ(run_gws(1, 1), 0) << log();
  std::vector<std::int32_t> sheet;
  calc::all_wdg_keys(sheet);
  ASSERT_EQ(run("m.xcoil_1 = 0 m.ycoil_1 = 0 m.wdg_location = 1"), "");
  const std::size_t before = log().size();
  EXPECT_NE(run("pre_models('Gen_winding')"), "");
  EXPECT_NE(log().substr(before).find(
                "Center of windings not defined: the stator has no coil points"),
            std::string::npos)
      << log().substr(before);
  std::vector<std::int32_t> after;
  calc::all_wdg_keys(after);
  EXPECT_EQ(after, sheet);
}

// A substitute whose mesh the element table has no room for (fifty times finer than the
// slotted stator's) leaves the model with its real stator, the table named with the count the
// substitute's mesh had reached when it ran full (not the 2118 elements of the model put
// back). (The slotted stator was removed, and the run ended with the model holding neither
// stator.)
TEST_F(GwsStatorPhysics, ASubstituteTheTablesHaveNoRoomForLeavesTheRealStator) {
  build_motor();
  const int nodes = model::get_numnd(), chains = model::get_numnc(), elements = model::get_numel();
  std::vector<std::int32_t> windings;
  calc::all_wdg_keys(windings);
  model::TplPar par{};
  const float values[] = {33.5f, 12.0f, 65.0f, 1.0f, 0.01f, 0.01f, 10.0f, 0.0f, 1.0f, 0.0f};
  for (std::size_t k = 0; k < 10; ++k) par[k] = values[k];
  model::TplGpar gpar{};
  model::TplIpar ipar{4, 1};
  int ierr = 0;
  std::vector<std::string> said;
  state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  calc::gwstator_auto(par, gpar, ipar, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_FALSE(calc::gwstator_auto_changed());
  EXPECT_FALSE(calc::model_has_gws_stator());
  EXPECT_EQ(model::get_numnd(), nodes);
  EXPECT_EQ(model::get_numnc(), chains);
  EXPECT_EQ(model::get_numel(), elements);
  std::vector<std::int32_t> after;
  calc::all_wdg_keys(after);
  EXPECT_EQ(after, windings);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(),
            " GWStator_auto: the fundamental-wave stator could not be built: Model limit "
            "reached: elements (70000 at most, 69999 reached)");
}

// The factor table per current step: none but its head for no current step (the macro input
// copy then takes the turns of the substitute as built); for two steps (0 and 10 A) the first
// row is the reference (factors 1), the second the factors of the second step relative to it,
// and the model keeps the gap found for the first step.
// The input log replays one pick: the point and key of a click.
class PickReplay : public grf::ViewHooks {
 public:
  PickReplay(float x, float y) : record_(io::fmt_string("(A,2(G15.7,2X),I4)", "GLOCAT: ", x, y, -1)) {}
  bool logged_locator(std::string& record) override {
    if (used_) return false;
    used_ = true;
    record = record_;
    return true;
  }

 private:
  std::string record_;
  bool used_ = false;
};

// The mesh height left 0 is picked at the stator bore (35 mm): two thirds of the gap above the
// rotor's 33.5 mm, so the force-path circle lies in the middle of the gap.
TEST_F(GwsStatorPhysics, AMeshHeightOfZeroIsPickedAtTheBore) {
  build_motor();
  control().batch_mode = 0;
  grf::install_view_hooks(
      std::make_unique<PickReplay>(0.035f * std::cos(0.2f), 0.035f * std::sin(0.2f)));
  model::TplPar par{33.5f, 12.0f, 65.0f, 0.0f, 1.0f, 1.0f, 10.0f, 0.0f, 1.0f, 0.0f};
  model::TplGpar gpar{};
  model::TplIpar ipar{4, 1};
  int ierr = 0;
  calc::gwstator_auto(par, gpar, ipar, ierr);
  grf::install_view_hooks(nullptr);
  EXPECT_EQ(ierr, 0) << log();
  const std::string protocol = quelm::test::read_file(file("GWSTAT.LOG"));
  EXPECT_EQ(protocol.find("RI_ROT = "), std::string::npos);
  const std::vector<double> h = logged_values(protocol, "AIRGAP = ");
  ASSERT_EQ(h.size(), 1u) << protocol;
  EXPECT_NEAR(h[0], 0.001, 1e-6);
  // The substitute's bore at the picked radius.
  EXPECT_NEAR(par[1], 35.0f, 1e-3f);
}

class GwsFactorTable : public GwsStatorPhysics, public ::testing::WithParamInterface<int> {};

TEST_P(GwsFactorTable, HoldsARowPerCurrentStep) {
  struct Case {
    int n_i;
  } cases[] = {{GetParam()}};
  for (const Case& c : cases) {
    build_motor();
    std::string macro;
    for (int i = 1; i <= 285; ++i) macro += "line " + std::to_string(i) + "\n";
    quelm::test::write_file(file("MAKRO_AUTO.dat"), macro);
    ASSERT_EQ(run_gws(c.n_i, 1), 0) << log();
    calc::GwsTable table;
    ASSERT_TRUE(calc::read_gws_table(file("t.GWS"), table));
    EXPECT_EQ(table.count, c.n_i);
    ASSERT_EQ(table.rows.size(), static_cast<std::size_t>(c.n_i));
    EXPECT_FLOAT_EQ(table.imax, 14.142135f);
    EXPECT_FLOAT_EQ(table.rotor_radius, 0.0335f);
    const std::string protocol = quelm::test::read_file(file("GWSTAT.LOG"));
    const std::string copy = quelm::test::read_file(file("MAKRO_AUTO_GW.dat"));
    EXPECT_NE(copy.find("Z92    GW_STATOR       =                1.000"), std::string::npos);
    if (c.n_i == 0) {
      EXPECT_FLOAT_EQ(table.height, 0.001f);
      EXPECT_EQ(protocol.find("C_MAG_FEHL"), std::string::npos);
      continue;
    }
    EXPECT_EQ(table.rows[0][1], 1.0f);
    EXPECT_EQ(table.rows[0][2], 1.0f);
    EXPECT_GT(table.rows[1][1], 0.0f);
    const std::vector<double> gaps = logged_values(protocol, "AIRGAP = ");
    ASSERT_EQ(gaps.size(), 2u) << protocol;
    EXPECT_NEAR(table.height, gaps[0], 1e-6 * gaps[0]);
    for (double e : logged_values(protocol, "C_MAG_FEHL = ")) EXPECT_LT(std::fabs(e), 0.001);
  }
}

INSTANTIATE_TEST_SUITE_P(CurrentSteps, GwsFactorTable, ::testing::Values(0, 2));

}  // namespace gws_stator_physics_test
}  // namespace quelm::qsl::test
