// The salient-pole run: checks E1 to E49 in their order, the adaptation questions, the curves
// and the ways out of the run.
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "base/control_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_line.h"
#include "model/db/model_db.h"
#include "model/templates/sp_rotor_main.h"
#include "model/templates/sp_rotor_fixture.h"

namespace quelm::model::test {
namespace {

// Drives sp_rotor_main with the fixture's machine and fem value maps and checks the status, the
// returned message, the logged texts and the state left in sp(), the model tables and the view.
// Each test edits map entries first and then either calls run, or calls read_files, takes
// snapshots and calls sp_rotor_main itself. With sp_model_built at 0 the run lays a new model;
// with it at 1 the values read are compared with the stored sets, and differences lead to
// questions, a silent takeover or an end.
int chains_in_model() {
  int n = 0;
  // Record numbers start at 1 and hwm itself is included. Slots not in use are passed over, so the
  // result is the number of live chains and not the extent of the table.
  for (int k = 1; k <= db().ndchn_table.hwm; ++k) n += db().ndchn_table.in_use(k) ? 1 : 0;
  return n;
}

using SpRotorRun = SpRotorTest;

TEST_F(SpRotorRun, ARunLaysTheChainsOfANewModelForItsCompletion) {
  std::string message;
  // Taken before the run, because the pick distance must come out of it unchanged.
  const float pick = grf::view().max_dist;
  EXPECT_EQ(run(message), 0);
  EXPECT_EQ(message, "");
  ASSERT_FALSE(log().progress.empty());
  EXPECT_EQ(log().progress[0], "[  0%]");
  EXPECT_GT(chains_in_model(), 100);
  // A successful run still leaves this at 0; the adaptation tests below therefore set it by hand.
  EXPECT_EQ(sp().sp_model_built, 0);
  EXPECT_EQ(grf::view().max_dist, pick);
  EXPECT_EQ(control().coord_system, kCoordPolar);
  EXPECT_EQ(sp().sp_poles_modelled, 1);
  EXPECT_EQ(sp().sp_damper_slots, 6);
}

// Values that end the run: the E-text is the run's message, the model and the model set stay.
TEST_F(SpRotorRun, AnEndLeavesModelAndModelSetAsTheyWere) {
  // Each case spoils one entry of an otherwise complete machine. The message is compared as a
  // whole, including the curve name in brackets where there is one.
  struct Case {
    const char* key;
    const char* value;
    const char* message;
  } cases[] = {
      {"UN", "0", "E1: The related voltage is zero!"},
      {"WE2P", "0.9", "E2: The number of windings (Rotor) is zero!"},
      {"N1", "0", "E3: The number of stator slots is zero!"},
      {"ALPHA", "0", "E4: The relative magnet width is zero!"},
      {"AL_D", "0", "E7: The relative damper slot width is zero!"},
      {"XDS_ug/XDSS_ug", "1", "E9: You did not choose a calculation mode!"},
      {"P", "0", "E13: The number of poles is zero!"},
      {"DA1", "0.001", "E14: The outer diameter too small!"},
      {"DI1", "0.001", "E15: The inner diameter too small!"},
      {"DI1", "1.0", "E16: The inner diameter .GE. the outer diameter!"},
      {"H_SCHR", "0.07", "E17: H_SCHR .GE. HSCH => wrong!"},
      {"SINUS", "2", "E20: You did not choose a pole type!"},
      {"MAG_SJMAG", "none.MC",
       "E35: You took a not existing magnetic curve for MAG_SJMAG! (none.MC)"},
      {"MAG_WELLE", "", "E39: You took a not existing magnetic curve for MAG_WELLE!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // All cases share one test body, so the fixture is set up again by hand; otherwise the bad
    // value of one case would still be there in the next.
    SetUp();
    machine[c.key] = c.value;
    if (std::string(c.key) == "XDS_ug/XDSS_ug") machine["LIN_MODE"] = "3";
    // A zero AL_D counts only when there are damper slots: with N3 at 0 the corrections below
    // expect no E7.
    if (std::string(c.key) == "AL_D") machine["N3"] = "24";
    std::string message;
    // Reading comes before the snapshots, so that the comparisons after the run concern
    // sp_rotor_main alone.
    ASSERT_EQ(read_files(message), 0);
    // A chain of an earlier model stays.
    float x2 = 0.01f, y2 = 0.0f;
    ndchn_line(0.0f, 0.0f, x2, y2, 3, 0.0f);
    // Counted with the chain just laid, so the number is not zero and a run that cleared the model
    // would show up here.
    const int before = chains_in_model();
    const auto set = sp().sp_ein_values;
    const float pick = grf::view().max_dist;
    int status = 0;
    sp_rotor_main(status, message);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(message, c.message);
    // The text has to be shown to the user as well as returned.
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(chains_in_model(), before);
    EXPECT_EQ(sp().sp_ein_values, set);
    EXPECT_EQ(sp().sp_model_built, 0);
    EXPECT_EQ(grf::view().max_dist, pick);
  }
}

// Values that are corrected: the message, the working value, and the run goes on.
TEST_F(SpRotorRun, CorrectionsUseTheSinglePrecisionThresholds) {
  // The limits are floats widened to double, and so are some expected values. For example 0.2f is
  // 0.20000000298..., so a COEFF_S of 0.2 lies below it and is corrected although the message also
  // prints 0.2. COEFF_D shows both sides: 1.3 is above 1.3f (1.29999995...) and gives E26, while
  // 0.7 is above 0.7f (0.69999998...) and passes without E27.
  struct Case {
    std::map<std::string, std::string> values;
    std::vector<std::string> messages;  // shown
    std::vector<std::string> silent;    // not shown (by prefix)
    // Null where a case checks messages alone; expected is then not looked at.
    double SpWorkValues::*field;
    double expected;
  } cases[] = {
      {{{"COEFF_S", "0.2"}}, {"E22: COEFF_S too small!  COEFF_S = 0.2"}, {}, &SpWorkValues::COEFF_S,
       0.20000000298023224},
      {{{"COEFF_S", "3.5"}}, {"E24: COEFF_S too high!  COEFF_S = 3"}, {}, &SpWorkValues::COEFF_S, 3.0},
      {{{"COEFF_R", "0.4"}}, {"E23: COEFF_R too small!  COEFF_R = 0.5"}, {}, &SpWorkValues::COEFF_R, 0.5},
      {{{"COEFF_D", "1.3"}}, {"E26: COEFF_D too high!  COEFF_D = 1.3"}, {"E27"}, &SpWorkValues::COEFF_D,
       1.2999999523162842},
      {{{"COEFF_D", "0.7"}}, {}, {"E26", "E27"}, &SpWorkValues::COEFF_D, 0.7},
      {{{"COEFF_D", "0.5"}}, {"E27: COEFF_D too small!  COEFF_D = 0.7"}, {}, &SpWorkValues::COEFF_D,
       0.699999988079071},
      {{{"ALPHA", "1.2"}, {"HSCH", "0.12"}, {"HPK", "0.09"}, {"HW2", "0.07"}},
       {"E5: ALPHA .GT. 1!  ALPHA=1.", "E30: The width of the pole shoe too high!  corrected data!"},
       {},
       nullptr,
       0.0},
      {{{"AL_SCHR", "0.8"}}, {"E6: AL_SCHR .GT. ALPHA!  AL_SCHR = 0.25*ALPHA"}, {}, &SpWorkValues::AL_SCHR,
       0.175},
      {{{"AL_D", "0.69"}}, {"E8: AL_D .GT. 0.95*ALPHA!  AL_D = 0.95*ALPHA"}, {}, &SpWorkValues::AL_D,
       static_cast<double>(0.95f) * 0.7},
      {{{"HW2", "0.2"}}, {"E12: HW2 too high!  HW2 = HPK"}, {}, &SpWorkValues::HW2, 0.12},
      {{{"N3", "0"}, {"AL_D", "0"}}, {}, {"E7", "E8", "E18", "E19"}, nullptr, 0.0},
      {{{"N3", "12"}}, {}, {"E18", "E19"}, nullptr, 0.0},
      {{{"XDS_ug/XDSS_ug", "2"}, {"LIN_MODE", "5"}}, {}, {"E9"}, nullptr, 0.0},
      {{{"AUFH", "1"}, {"DELTA", "0.005"}, {"BHNG", "0.012"}, {"ANZ_HAM", "7"}, {"BHAM", "0.024"},
        {"BDELTA_HAM", "0.002"}, {"HHAMO", "0.01"}, {"HHAMU", "0.01"}},
       {"E48: Number of T-Head ANZ_HAM too High! corrected Data"}, {"E49"}, &SpWorkValues::ANZ_HAM, 5.0},
      {{{"AUFH", "1"}, {"DELTA", "0.005"}, {"BHNG", "0.03"}, {"ANZ_HAM", "1"}, {"BHAM", "0.04"},
        {"HHAMO", "0.01"}, {"HHAMU", "0.01"}},
       {"E49: BDELTA_HAM too small!  corrected Data!"}, {}, nullptr, 0.0},
      {{{"LEER_Anz", "41"}, {"KS_Anz", "25"}},
       {"E28: LEER_Anz is .GT. 40!  LEER_Anz = 40", "E29: KS_Anz is .GT. 20!  KS_Anz = 20"}, {}, nullptr, 0.0},
  };
  for (const Case& c : cases) {
    // The map is sorted by key, so the trace names the alphabetically first one: both AUFH cases
    // appear as ANZ_HAM.
    SCOPED_TRACE(c.values.begin()->first);
    SetUp();
    for (const auto& [k, v] : c.values) machine[k] = v;
    std::string message;
    EXPECT_EQ(run(message), 0);
    EXPECT_EQ(message, "");
    for (const std::string& m : c.messages) EXPECT_TRUE(said(m)) << m;
    for (const std::string& m : c.silent) EXPECT_FALSE(said_prefix(m)) << m;
    if (c.field != nullptr) {
      // Compared exactly, without a tolerance, since the widened float and the plain double differ
      // only from about the eighth digit on.
      EXPECT_EQ(sp().v.*c.field, c.expected);
    }
  }
}

TEST_F(SpRotorRun, FlagsAboveOneBecomeOneAndTooFewDamperSlotsAreLeftOut) {
  machine["XDS_ug/XDSS_ug"] = "2";
  machine["LIN_MODE"] = "5";
  // Key numbers count from 1 and the array from 0, so COL_GRAD_12 arrives in COL_GRAD[11].
  machine["COL_GRAD_12"] = "4";
  machine["AUFH"] = "1";  // T-heads without a number: no suspension
  machine["N3"] = "2";
  std::string message;
  EXPECT_EQ(run(message), 0);
  EXPECT_EQ(sp().v.XDS_ug, 1);
  EXPECT_EQ(sp().v.LIN_MODE, 1);
  EXPECT_EQ(sp().v.COL_GRAD[11], 1);
  // Unlike the flags above, this value goes up, from 1 to 2, which stands for no suspension.
  EXPECT_EQ(sp().v.AUFH, 2.0);
  EXPECT_TRUE(said("E18: Maybe N3 too small! out damping slots."));
  EXPECT_TRUE(said("E19: Maybe N3 is wrong! out damping slots."));
  EXPECT_EQ(sp().sp_no_damper, 1);
  EXPECT_EQ(sp().sp_damper_slots, 0);
  EXPECT_NE(sp().sp_layer_seeds[0].r, 0.0f);  // the pole-face layer instead
}

TEST_F(SpRotorRun, NegativeValuesActAsTheirAbsoluteValueButALPHAXTurns) {
  machine["DA1"] = "-1.0";
  machine["ALPHAX"] = "-10";
  std::string message;
  EXPECT_EQ(run(message), 0);
  EXPECT_EQ(message, "");
  // The stored set keeps the values in the units of the input: entry 49 holds ALPHAX in degrees,
  // while the working value is in radians, about -0.1745 for -10.
  EXPECT_EQ(sp().sp_ein_values[8], 1.0);
  EXPECT_EQ(sp().sp_ein_values[49], -10.0);
  // The turn in radians, converted from its degrees in double precision.
  EXPECT_EQ(sp().v.ALPHAX, -10.0 * (std::numbers::pi / 180.0));
}

TEST_F(SpRotorRun, NoShaftCurveMeansNoShaftAndNoE39) {
  // The last part of the path decides, with either kind of separator. An empty name is a different
  // case and ends the run with E39.
  for (const char* name : {"0", "C:\\curves\\0", "/curves/0"}) {
    SCOPED_TRACE(name);
    SetUp();
    machine["MAG_WELLE"] = name;
    std::string message;
    EXPECT_EQ(run(message), 0);
    EXPECT_EQ(message, "");
    EXPECT_FALSE(said_prefix("E39"));
    // No node at the centre.
    int centre = 0;
    for (int k = 1; k <= db().nod_table.hwm; ++k)
      if (db().nod_table.in_use(k) && std::hypot(db().nod_table.x[k], db().nod_table.y[k]) < 1e-6)
        ++centre;
    EXPECT_EQ(centre, 0);
  }
}

// Adaptation of a built model (the record set as a completed run leaves it).
class SpRotorAdapt : public SpRotorTest {
 protected:
  void built() {
    std::string message;
    ASSERT_EQ(run(message), 0);
    sp().sp_model_built = 1;
    // Drops the messages of the first run, so that later checks see those of the adaptation.
    log().said.clear();
  }
};

TEST_F(SpRotorAdapt, AChangedDesignValueAsksAndUnattendedEndsTheRun) {
  built();
  machine["DA1"] = "1.2";
  std::string message;
  ASSERT_EQ(read_files(message), 0);
  // Taken after reading, to show that an ended adaptation does not store the new values.
  const auto extra = sp().sp_extra_values;
  int status = 0;
  sp_rotor_main(status, message);
  EXPECT_EQ(status, 1);
  ASSERT_EQ(log().asked.size(), 1u);
  // No answer is queued here, so the question itself becomes the message that ends the run.
  EXPECT_EQ(log().asked[0], "E40: You change some .*ein values. => no adaption. Continue?");
  EXPECT_EQ(message, log().asked[0]);
  EXPECT_EQ(sp().sp_extra_values, extra);
  EXPECT_EQ(sp().sp_ein_values[8], 1.0);
}

TEST_F(SpRotorAdapt, YesKeepsTheStoredValuesAndEachChangedTransferValueAsksAgain) {
  built();
  machine["DA1"] = "1.2";
  fem["IE0"] = "130.";
  fem["XN"] = "13.";
  machine["BW2"] = "0.03";
  std::string message;
  ASSERT_EQ(read_files(message), 0);
  // One answer of 2, meaning continue, for each question in order: DA1 raises E40, IE0 and XN
  // raise E41 once each, and BW2 raises E42.
  log().answers = {2, 2, 2, 2};
  int status = 0;
  sp_rotor_main(status, message);
  ASSERT_EQ(log().asked.size(), 4u);
  EXPECT_EQ(log().asked[1], "E41: You don't take the same *.SYN file. Continue?");
  EXPECT_EQ(log().asked[2], log().asked[1]);
  EXPECT_EQ(log().asked[3], "E42: You change some QUELM values (*.ein). => no adaption. Continue?");
  // Continuing does not adopt the edits: DA1 stays at 1.0 instead of 1.2, and BW2 at 0.04 instead
  // of 0.03.
  EXPECT_EQ(sp().v.DA1, 1.0);  // the stored value
  EXPECT_EQ(sp().v.BW2, 0.04);
  EXPECT_EQ(message, "");
}

TEST_F(SpRotorAdapt, OnlyASettingChangedAsksNothingAndIsTakenOver) {
  built();
  machine["LEER_Anz"] = "12";
  std::string message;
  ASSERT_EQ(read_files(message), 0);
  int status = 0;
  sp_rotor_main(status, message);
  EXPECT_TRUE(log().asked.empty());
  EXPECT_EQ(sp().v.LEER_Anz, 12);
  // The new setting goes into the stored set as well as into the working values.
  EXPECT_EQ(sp().sp_extra_values[17], 12.0);
  EXPECT_EQ(message, "");
}

TEST_F(SpRotorAdapt, AChangedCurveThatDoesNotExistEndsTheRun) {
  built();
  machine["MAG_LZMAG"] = "missing.MC";
  std::string message;
  ASSERT_EQ(read_files(message), 0);
  int status = 0;
  sp_rotor_main(status, message);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(message, "E36: You took a not existing magnetic curve for MAG_LZMAG! (missing.MC)");
  // The stored curve name stays the one the model was built with, not the missing one.
  EXPECT_EQ(sp().sp_curve_names[2], curve);
}

}  // namespace
}  // namespace quelm::model::test
