// What the induction-machine calculation shows: the rows of its result mask (columns, power
// unit, the row of the rotor losses only for a slip other than 0), the mask with its menu on
// the fake terminal, and the help screen of the voltage file.
#include "calc/asyn/asyn_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/diagram_test_helpers.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"

namespace quelm::calc {
namespace asyn_display_test {
namespace {

// A row of 80 blanks with the texts at their 1-based columns.
std::string row(std::initializer_list<std::pair<int, std::string>> texts) {
  std::string r(80, ' ');
  for (const auto& [column, text] : texts) r.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return r;
}

// Star connection at 50 Hz, two windings; 3 % with 6 kW of input (kilowatts), then slip 0.
AsynState two_slips() {
  AsynState a;
  a.connection = 1;
  a.f = 50.0f;
  a.p_max = 6000.0f;
  AsynSlipResult r;
  r.slip = 0.03f;
  r.torque = 12.5f;
  r.u_ph = 400.0f;
  r.i_ph = 10.0f;
  r.p1 = 6000.0f;
  r.cos_phi = 0.85f;
  r.p2 = 180.0f;
  r.t2 = 12.2f;
  r.u = {230.0f, 230.0f};
  r.i = {10.0f, 10.0f};
  r.p = {3000.0f, 3000.0f};
  r.dphi = {std::acos(0.85f), std::acos(0.85f)};
  a.results.push_back(r);
  AsynSlipResult z = r;
  z.slip = 0.0f;
  z.torque = z.p1 = z.cos_phi = z.p2 = z.t2 = 0.0f;
  z.p = {0.0f, 0.0f};
  z.dphi = {1.5708f, 1.5708f};  // |cos| below 0.01: written as 0
  a.results.push_back(z);
  return a;
}

TEST(AsynResultRows, ColumnsPowersInKilowattsAndNoLossRowAtSlipZero) {
  const AsynState a = two_slips();
  const std::vector<std::string> rows = asyn_result_rows(a, kCoordPolar);
  const std::string blank(80, ' ');
  const std::string phase = row({{1, "Phase:"}, {23, "  230.    "}, {34, "  10.0    "},
                                 {45, "  3.00    "}, {56, " 0.850    "}});
  std::string phase1 = phase, phase2 = phase;
  phase1.replace(7, 2, " 1");
  phase2.replace(7, 2, " 2");
  std::string zero1 = phase1, zero2 = phase2;
  zero1.replace(44, 10, "  0.00    ");
  zero1.replace(55, 10, "  0.00    ");
  zero2.replace(44, 10, "  0.00    ");
  zero2.replace(55, 10, "  0.00    ");
  const std::vector<std::string> want = {
      row({{1, "  3.00    "}, {13, "  12.5    "}, {24, "  400.    "}, {34, "  10.0    "},
           {45, "  6.00    "}, {56, " 0.850    "}, {67, "  50.0    "}}),
      blank,
      phase1,
      phase2,
      row({{1, "Torque P2/s:"}, {13, "  12.2    "}, {26, "Rotor-Losses P2:"}, {45, " 0.180    "}}),
      blank,
      row({{1, "  0.00    "}, {13, "  0.00    "}, {24, "  400.    "}, {34, "  10.0    "},
           {45, "  0.00    "}, {56, "  0.00    "}, {67, "  50.0    "}}),
      blank,
      zero1,
      zero2,
      blank,
  };
  ASSERT_EQ(rows.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(rows[k], want[k]) << k;

  // A linear machine names its force; 555 W and less stay in watts.
  AsynState w = a;
  w.p_max = 555.0f;
  const std::vector<std::string> linear = asyn_result_rows(w, kCoordCartesian);
  EXPECT_EQ(linear[4].substr(0, 12), "Force P2/s: ");
  EXPECT_EQ(linear[4].substr(44, 10), "  180.    ");
  EXPECT_EQ(linear[0].substr(44, 10), " 0.600E+04");
}

class AsynScreens : public testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFBLANK", 0);
  }
  std::shared_ptr<quelm::test::FakeTerminalData> term;
};

// RETURN is preselected: RESULT (left of it) shows the table again, RETURN ends the display.
TEST_F(AsynScreens, ResultMaskShowsTitleHeaderAndRowsUntilReturn) {
  const AsynState a = two_slips();
  term->type("\x1b[D\r");  // RESULT
  term->type("\x1b[C\r");  // RETURN
  asyn_result_mask(a, kCoordPolar);
  EXPECT_TRUE(term->input.empty());  // both choices were read: RESULT waited again
  EXPECT_EQ(quelm::test::screen_row(1).substr(3, 62),
            "Results of Induction-Motor Simulation: Windings star connected");
  EXPECT_EQ(quelm::test::screen_row(2).substr(3, 76),
            "S LIP[%]  TORQUE[Nm]  VOLTAGE[V] CURRENT[A] POWER[kW]  COSPHI  FREQUENCY[Hz]");
  const std::vector<std::string> rows = asyn_result_rows(a, kCoordPolar);
  for (int r = 3; r <= 13; ++r) {
    EXPECT_EQ(quelm::test::screen_row(r).substr(3), rows[static_cast<std::size_t>(r - 3)].substr(0, 77)) << r;
  }
  EXPECT_EQ(quelm::test::screen_row(22).substr(59, 16), "RESULT    RETURN");
}

// A batch run (a script's model, a loaded one) shows the mask, its menu and the rows once and
// goes on: the menu waits for no choice.
TEST_F(AsynScreens, ResultMaskOfABatchRunWaitsForNoChoice) {
  const AsynState a = two_slips();
  control().batch_mode = 1;
  term->type("\x1b[D\r");  // RESULT, were the menu read
  asyn_result_mask(a, kCoordPolar);
  EXPECT_EQ(term->input.size(), 4u);  // nothing was read
  EXPECT_EQ(quelm::test::screen_row(1).substr(3, 62),
            "Results of Induction-Motor Simulation: Windings star connected");
  EXPECT_EQ(quelm::test::screen_row(3).substr(3),
            asyn_result_rows(a, kCoordPolar)[0].substr(0, 77));
  EXPECT_EQ(quelm::test::screen_row(22).substr(59, 16), "RESULT    RETURN");
}

TEST_F(AsynScreens, HelpScreenShowsTheLayoutOfTheVoltageFile) {
  poc_help_screen();
  EXPECT_EQ(quelm::test::screen_row(2).substr(3, 40), "Induction-Motor: Format of File  xxx.poc");
  EXPECT_EQ(quelm::test::screen_row(5).substr(5, 74),
            "!! 2xpole-pitch, xi, skew : Rot. machine: (Degree),  Lin. machine: (mm) !!");
  EXPECT_EQ(quelm::test::screen_row(7).substr(3, 32), " Number of armature windings : n");
  EXPECT_EQ(quelm::test::screen_row(11).substr(3, 45), " Angle phi of voltage in winding 1   (Degree)");
  EXPECT_EQ(quelm::test::screen_row(15).substr(3, 23), " Shape of current: sin,");
}

// The voltages of three windings at 0, 120 and 240 degrees, 100 V at 50 Hz: one period of 20 ms
// on the x axis, the peak of 141 V inside the y axis, the two titles; each further winding lays
// its curve of 39 segments over the first. A table kept from an earlier run draws nothing.
class VoltagePlot : public model::diagram_test::DiagramTest {};

TEST_F(VoltagePlot, OnePeriodOfEveryWindingVoltage) {
  AsynState a;
  a.u = 100.0f;
  a.f = 50.0f;
  a.keys = {1};
  a.angles = {0.0f};
  im_voltage_plot(a, true);
  const long one = model::diagram_test::calls_starting(calls, "draw ");
  calls.clear();
  a.keys = {1, 2, 3};
  a.angles = {0.0f, 120.0f, 240.0f};
  im_voltage_plot(a, true);
  const std::vector<std::string> texts = model::diagram_test::texts_only(calls);
  EXPECT_NE(std::find(texts.begin(), texts.end(), " Time [ms]:"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), " Winding Voltage [V]"), texts.end());
  EXPECT_NEAR(model::plot_state().x_low, 0.0f, 1e-6f);
  EXPECT_NEAR(model::plot_state().x_high, 20.0f, 1e-4f);
  EXPECT_LE(model::plot_state().y_low, -141.42f);
  EXPECT_GE(model::plot_state().y_high, 141.42f);
  EXPECT_EQ(model::diagram_test::calls_starting(calls, "draw ") - one, 2 * 39);
  calls.clear();
  im_voltage_plot(a, false);
  EXPECT_EQ(model::diagram_test::calls_starting(calls, "draw "), 0);
}

}  // namespace
}  // namespace asyn_display_test
}  // namespace quelm::calc
