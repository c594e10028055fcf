// MAKRO_ASYN builds an induction machine of 24 stator and 18 rotor slots, 4 poles and 3
// phases with linear iron over half the machine; with iA = I, iB = iC = -I/2 the fundamental
// of the radial air-gap flux density of the two-layer winding of span 5 is 2 sin 75 degrees
// times that of the single-layer winding (span 6): twice the turns, the chording factor.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/chains/ndchn_delete.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "qsl/macros/pre_models_fixture.h"
#include "support/test_support.h"
#include "ui/makro/makro_run_hooks.h"
#include "calc/makro/makro_design_file.h"

namespace quelm::qsl::test {
namespace makro_asyn_physics_test {

constexpr double kPi = 3.14159265358979323846;

class MakroAsynPhysics : public PreModelsFixture {
 protected:
  // The amplitude of the 2-pole-pair wave of the radial flux density at mid-gap (T).
  double fundamental(float span) {
    EXPECT_EQ(call([] { model::clear_model_mesh(); }), "");
    quelm::test::write_file("asyn.dat", calc::makro_test::asyn_design_text(span));
    ui::MakroOutcome built;
    EXPECT_EQ(call([&] { built = ui::makro_asyn_build("asyn.dat"); }), "") << log();
    EXPECT_EQ(built.status, 0) << built.message;
    const double amp = 10.0 * std::sqrt(2.0);
    EXPECT_EQ(run("def_curr_wdg(1, " + std::to_string(amp) + ") def_curr_wdg(2, " +
                  std::to_string(-amp / 2) + ") def_curr_wdg(3, " + std::to_string(-amp / 2) +
                  ")"),
              "")
        << log();
    EXPECT_EQ(run("calc_field_single()"), "") << log();
    // Mid-gap radius 59.75 mm, over the modelled half (-90 .. 90 degrees).
    EXPECT_EQ(run("global_unit('mm') ca = 0 sa = 0 n = 360 "
                  "for k = 0, n - 1 do local a = math.rad(-90 + 180 * (k + 0.5) / n) "
                  "local b, br, bt = induc_xy(59.75 * math.cos(a), 59.75 * math.sin(a)) "
                  "ca = ca + br * math.cos(2 * a) sa = sa + br * math.sin(2 * a) end "
                  "amp = 2 * math.sqrt(ca * ca + sa * sa) / n"),
              "")
        << log();
    return std::stod(eval("amp"));
  }
};

// Node chains so dense that the rotor's copies run past the element limit: the rotor template
// fails, the macro ends there with the template's name and the limit that stopped it (the
// elements the copies needed and the limit), and no half-built model stays (no stator without
// its rotor, no winding): the model is the one the macro found.
TEST_F(MakroAsynPhysics, ABuildPastTheElementLimitFailsWithItsReason) {
  quelm::test::write_file("asyn.dat", calc::makro_test::asyn_design_text(5.0, {1.0, 0.2, 1.0}));
  ui::MakroOutcome built;
  ASSERT_EQ(call([&] { built = ui::makro_asyn_build("asyn.dat"); }), "") << log();
  EXPECT_NE(built.status, 0);
  EXPECT_NE(built.message.find("the rotor (ROTOR_ASYN) was not built: No transformation: "
                               "Elements required:"),
            std::string::npos)
      << built.message;
  EXPECT_NE(built.message.find(", larger than limit:70000"), std::string::npos) << built.message;
  EXPECT_EQ(model::db().db_counters[model::NUMWB], 0) << "no winding on a failed build";
  EXPECT_EQ(model::db().db_counters[model::NUMEL], 0);
  EXPECT_EQ(model::db().db_counters[model::NUMNC], 0);
}

// A machine whose chains the node table has no room for is not built: the macro ends with the
// table named, and the model is the one it found (its nodes, no chain, no mesh, no winding).
// Before, the stator laid what found room and the macro went on to mesh and wind the rest.
TEST_F(MakroAsynPhysics, ABuildTheNodeTableHasNoRoomForLeavesTheModelAsItWas) {
  quelm::test::write_file("asyn.dat", calc::makro_test::asyn_design_text(5.0));
  model::test::fill_nodes(20);
  const int nodes = model::get_numnd();
  ui::MakroOutcome built;
  ASSERT_EQ(call([&] { built = ui::makro_asyn_build("asyn.dat"); }), "") << log();
  EXPECT_NE(built.status, 0);
  EXPECT_NE(built.message.find("Model limit reached: nodes (80000 at most, "), std::string::npos)
      << built.message;
  EXPECT_EQ(model::get_numnd(), nodes);
  EXPECT_EQ(model::db().db_counters[model::NUMNC], 0);
  EXPECT_EQ(model::db().db_counters[model::NUMEL], 0);
  EXPECT_EQ(model::db().db_counters[model::NUMWB], 0);
}

TEST_F(MakroAsynPhysics, TheChordedTwoLayerWaveIsTwiceSin75OfTheSingleLayerOne) {
  const double two_layer = fundamental(5.0f);
  const double single_layer = fundamental(6.0f);
  ASSERT_GT(single_layer, 0.01) << log();
  const double want = 2.0 * std::sin(75.0 * kPi / 180.0);
  RecordProperty("fundamentals_T", std::to_string(two_layer) + " " + std::to_string(single_layer));
  EXPECT_NEAR(two_layer / single_layer, want, 0.015 * want) << two_layer << " " << single_layer;
}

}  // namespace makro_asyn_physics_test
}  // namespace quelm::qsl::test
