// The result bars: the cells of every layout as a table, their colours by position, the clear
// and do-nothing cases and the segment handling, and the PM machine result table, seen through
// the logging screen device.
#include "model/draw/result_bars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "model/draw/pm_result_table.h"
#include "model/materials/loss_data.h"

namespace quelm::model {
namespace result_bars_test {
namespace {

using Cells = std::vector<std::string>;
using grf::test::logged_numbers;

// Trims trailing blanks only, so expected cells keep the leading blank of values such as " 1.50".
// A cell made up only of blanks becomes an empty string, which is how the tables below write an
// unused label.
std::string shown(const std::string& cell) {
  const auto end = cell.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : cell.substr(0, end + 1);
}
Cells shown(const Cells& cells) {
  Cells out;
  for (const std::string& c : cells) out.push_back(shown(c));
  return out;
}

class ResultBars : public grf::test::KernelTest {
 protected:
  // The base set-up runs first, then a picture and a window are opened for the bars to draw into.
  // The window's left edge of -1 is the value the tests later compare with bar_right_edge.
  void SetUp() override {
    KernelTest::SetUp();
    grf::g_create_picture("P");
    grf::g_window(-1.0f, 1.0f, -1.0f, 1.0f);
    grf::view().graphics_on = 1;
    // This value and the next come back in the magnet layout as "4" and "150". The frequency is
    // also the "150" that ends the point-field rows, so changing either one means changing those
    // tables.
    control().ctrl_word_block.set_real(kWordMagnLossValue, 4.0f);   // penetration depth, mm
    control().ctrl_word_block.set_real(kWordMagnLossFreq, 150.0f);  // magnet-loss frequency
    // Must stay last: it drops the calls logged while the picture was set up, so that a test which
    // expects an empty log sees only its own drawing.
    calls.clear();
  }
  // The texts of the bar with the colour each was drawn in.
  std::vector<std::pair<int, std::string>> coloured_texts() const {
    // Replays the log in order and remembers the last colour call, because a text entry does not
    // carry its own colour. Texts logged before any colour call get 0.
    std::vector<std::pair<int, std::string>> out;
    int colour = 0;
    for (const std::string& c : calls) {
      if (c.starts_with("color ")) colour = static_cast<int>(logged_numbers(c)[0]);
      // Skips the opening quote and the one character after it, and drops the last character.
      // "text ' 5'" has 9 characters, so substr(7, 1) gives "5".
      if (c.starts_with("text '")) out.emplace_back(colour, c.substr(7, c.size() - 8));
    }
    return out;
  }
};

TEST_F(ResultBars, LossLayoutsByTheLossesPresent) {
  // The fields stand in the order of the arguments of loss_result_cells. Among the expected
  // results, length 1 gives titles in W/mm and the lengths 2 and 3 give W, a height of 0 leaves
  // out the conductor height pair, and a slip of 0.05 is shown as 5 percent.
  struct Case {
    float iron, magnet, conductor, kw, slip;
    int machine;
    float height, length;
    Cells cells;
  };
  const Case cases[] = {
      {1.5f, 0, 0, 1, 0, 0, 0, 1, {"Fe-Losses iron [W/mm]:", " 1.50"}},
      {0, 0, 2.0f, 0.95f, 0, 0, 12.5f, 1,
       {"I2R-Losses Conductor [W/mm]:", "2", "; KW-Factor:", "0.950",
        "; Opt.Conductor heigth [mm]:", " 12.50"}},
      {0, 0, 2.0f, 0.95f, 0, 0, 0, 3, {"I2R-Losses Conductor [W]:", "2", "; KW-Factor:", "0.950"}},
      {0, 0.25f, 0, 1, 0, 0, 0, 1,
       {"EC-Losses Magnet [W/mm]:", "0.250", "P-depth [mm]:", "4", "M-Frequency[Hz]:", "150"}},
      // None present: the general layout with zeros.
      {0, 0, 0, 1, 0, 0, 0, 1,
       {"Losses [W/mm]:", " Iron:", " 0", "Conductor:", " 0", "Magnet:", " 0", "KW-Factor:", "1",
        "Freq:", "50"}},
      // Iron and magnet together, and a value of exactly 1e-20: general.
      {1.5f, 0.25f, 0, 1, 0, 0, 0, 1,
       {"Losses [W/mm]:", " Iron:", " 1.50", "Conductor:", " 0", "Magnet:", "0.250",
        "KW-Factor:", "1", "Freq:", "50"}},
      {1e-20f, 0, 0, 1, 0, 0, 0, 2,
       {"Losses[W] total:", " Iron:", "0.1000E-19", "Conductor:", " 0", "Magnet:", " 0",
        "KW-Factor:", "1", "Freq:", "50"}},
      // A slip adds its cells to any layout.
      {1.5f, 0, 0, 1, 0.05f, 0, 0, 1, {"Fe-Losses iron [W/mm]:", " 1.50", ";Slip [%]:", "5"}},
  };
  // The whole vector is compared, so an extra, missing or reordered cell fails the case as well as
  // a changed text. The title is printed to help find the row.
  for (const Case& c : cases) {
    EXPECT_EQ(shown(loss_result_cells(c.iron, c.magnet, c.conductor, c.kw, c.slip, c.machine,
                                      c.height, c.length)),
              c.cells)
        << c.cells[0];
  }
}

TEST_F(ResultBars, TitlesOfTheIronLayout) {
  // The code goes in as the fifth argument, the place of the slip in the table above. Zero and
  // negative values there select the wording: 0 and -1 give the iron titles, -2 and -3 the
  // eddy-current ones, and the machine flag changes them again.
  struct Case {
    float length;
    int machine;
    float code;
    const char* title;
  };
  const Case cases[] = {
      {1, 0, -1, "Fe-Losses iron [W/mm]:"},        {2, 0, 0, "Fe-Losses [W]:"},
      {1, 0, -2, "Eddy-current losses [W/mm]:"},   {2, 0, -3, "Eddy-current losses [W]:"},
      {1, 1, -1, "Mu-Fe-Losses iron [W/mm]:"},     {2, 1, 0, "Losses [W] total machine:"},
      {1, 1, -2, "Mu-Eddy-current losses [W/mm]:"}, {2, 1, -2, "Mu-Eddy-current losses [W]:"},
  };
  // Iron is the only loss passed, which keeps every row in the iron layout. Only cell 0 is
  // compared, so cells that follow the title do not matter here.
  for (const Case& c : cases)
    EXPECT_EQ(shown(loss_result_cells(1.0f, 0, 0, 1, c.code, c.machine, 0, c.length)[0]), c.title)
        << c.title;
  // An r-z model gives the totals in W whatever the length factor says.
  control().coord_system = kCoordRz;
  // Checked after the loop because the coordinate system is shared control state and would turn
  // the W/mm titles above into W.
  EXPECT_EQ(shown(loss_result_cells(1.0f, 0, 0, 1, 0, 0, 0, 0.5f)[0]), "Fe-Losses [W]:");
}

// Iron and magnet together give the general layout of 11 cells, and the slip adds a label and a
// value, hence 13 texts. Even positions are drawn in colour 1 and odd ones in colour 8, so here
// the title and the values are red and the labels black.
TEST_F(ResultBars, CellsAlternateRedAndBlackAndTheBarLeavesTheScratchSegmentOpen) {
  show_loss_result(1.5f, 0.25f, 0, 1, 0.05f, 0, 0, 1);
  const auto t = coloured_texts();
  ASSERT_EQ(t.size(), 13u);
  EXPECT_EQ(t[0], (std::pair<int, std::string>{1, "Losses [W/mm]:"}));
  EXPECT_EQ(t[1], (std::pair<int, std::string>{8, "Iron:"}));
  EXPECT_EQ(t[2], (std::pair<int, std::string>{1, "1.50"}));
  EXPECT_EQ(t[12], (std::pair<int, std::string>{1, "5"}));  // the slip value
  EXPECT_EQ(grf::get_scratch_flag(), 1);
  EXPECT_TRUE(grf::g_segment_exists("SCRATCH"));
  // After drawing, the right edge lies inside the window. Clearing puts it back to exactly -1,
  // which is why the later check can compare for equality.
  EXPECT_GT(grf::view().bar_right_edge, -1.0f);
  // A negative conductor loss clears the bar.
  calls.clear();
  // The negative conductor loss acts as a signal and not as a value: iron, magnet and slip are
  // still passed as before, yet no text is drawn.
  show_loss_result(1.5f, 0.25f, -1.0f, 1, 0.05f, 0, 0, 1);
  EXPECT_TRUE(coloured_texts().empty());
  EXPECT_EQ(grf::view().bar_right_edge, -1.0f);
}

TEST_F(ResultBars, TheCoefficientRowStandsInTheUpperBar) {
  FeLossCoeffs& fe = *state().model.fe_loss;
  // Six different values make a swapped coefficient visible. The cells do not follow the array
  // order: CW is element 3 (0.4), CH element 5 (2.5), Hys-Exp element 4, Eddy-Exp element 2,
  // Ind-Exp element 1 and Mat-f element 0.
  fe.mc_loss_coeffs = {1.1f, 2.0f, 1.8f, 0.4f, 1.0f, 2.5f};
  fe.basind[1] = 1.5f;
  fe.basfreq[1] = 50.0f;
  EXPECT_EQ(shown(fe_loss_coeff_cells(3)),
            (Cells{"CW [W/kg]", "0.400", "CH [W/kg]", " 2.50", "Hys-Exp", "1", "Eddy-Exp", " 1.80",
                   "Ind-Exp", "2", "Mat-f", " 1.10", "MCkey", "3", "Bo[T]", " 1.50", "Fo[Hz]",
                   "50"}));
  // The sign of the first argument decides: 1 draws the nine label and value pairs, 18 texts in
  // all, and -1 further down leaves the bar without text.
  show_fe_loss_coeffs(1.0f, 3);
  EXPECT_EQ(coloured_texts().size(), 18u);
  calls.clear();
  show_fe_loss_coeffs(-1.0f, 3);
  EXPECT_TRUE(coloured_texts().empty());
}

TEST_F(ResultBars, MechanicalAndThermalCells) {
  const std::vector<float> node = {12.5f, -3.0f};
  // The mechanical row shows elements 0, 1, 2, 7 and 8 of this array: 210, 0.3, 7.85, 1.2e-5 and
  // 20. The values 45 and 3.5e6 do not appear in it.
  const std::vector<float> material = {210.0f, 0.3f, 7.85f, 0, 0, 45.0f, 3.5e6f, 1.2e-5f, 20.0f};
  control().problem_type = kProblemMechanical;
  control().coord_system = kCoordCartesian;
  // The node is passed as -17 and shown as 17, so the sign does not reach the bar.
  EXPECT_EQ(shown(mech_result_cells(node, -17)),
            (Cells{"Node:", "17", "Force x:", " 12.50", " [N/mm]; Force y:", "-3", "[N/mm]"}));
  control().coord_system = kCoordPolar;
  EXPECT_EQ(shown(mech_result_cells(node, 17))[2], "Force fr:");
  EXPECT_EQ(shown(mech_table_cells(material, 4, 2)),
            (Cells{"SR", "4", ";El.Modul:", "210", "[kN/mm2];Poisson:", "0.300", "pu;sp.weigth:",
                   " 7.85", "[kg/dm3];Exp-Coef:", "0.0000120", ";Temp:", "20", "[\u00b0C]"}));
  control().problem_type = kProblemThermal;
  EXPECT_EQ(shown(mech_result_cells(node, 17)), (Cells{"Node:", "17", "Loss:", " 12.50", "[W/mm];"}));
  // The last argument picks the first label: 2 gave "SR" above, while 3 leaves that cell blank.
  // The number 4 still follows in cell 1, so the positions of the later cells do not move.
  const Cells thermal = shown(mech_table_cells(material, 4, 3));
  EXPECT_EQ(thermal[0], "");  // neither a selection nor a subregion
  EXPECT_EQ(thermal[1], "4");
  EXPECT_EQ(thermal[9], " 0");  // a start temperature of 20 shows 0 K
  EXPECT_EQ(thermal[10], "[K]");
  control().problem_type = kProblemMagnetostatic;
  // With a problem type that is neither mechanical nor thermal, the result has 20 cells instead of
  // the 6 and 5 seen above.
  EXPECT_EQ(mech_result_cells(node, 17).size(), 20u);
  EXPECT_EQ(shown(therm_material_cells(std::vector<float>{1.5f, 900, 7.8f, 95, 0.2f}, 6))[10],
            " [%]; Loss-Density:");
}

TEST_F(ResultBars, ANegativeCountLeavesScreenAndSegmentsAlone) {
  // An open segment with a name of its own makes any interference visible: closing or replacing it
  // would change the state checked below. The log is cleared afterwards so that this call does not
  // count.
  grf::g_create_segment("OPEN");
  calls.clear();
  show_mech_results(std::vector<float>{1, 2}, 1, -1);
  show_mech_table(std::vector<float>(9), 1, 1, -1);
  show_therm_material(std::vector<float>(5), 1, -1);
  show_winding_info(std::vector<int>(3), std::vector<float>(12), 1, 1, -1, 1);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(grf::grf_state().segment_open);
  EXPECT_EQ(grf::grf_state().segment.name, "OPEN");
  // Contrast with -1: a count of 0 also draws no text, but it does replace the open segment with
  // SCRATCH.
  show_mech_results(std::vector<float>{1, 2}, 1, 0);  // 0 clears
  EXPECT_TRUE(coloured_texts().empty());
  EXPECT_EQ(grf::grf_state().segment.name, "SCRATCH");
}

TEST_F(ResultBars, FieldAtAPoint) {
  // A loss of 0 and a length factor of 1 add no cells. The second call passes 0.002 and 2, and
  // both pairs appear, the length as 200 percent.
  EXPECT_EQ(shown(point_field_cells(1.2f, 0.4f, 1.05f, 0.0f, 1.0f)),
            (Cells{"B[T]:", " 1.20", ";Br[T]:", "0.400", ";muer:", " 1.05", ";Freq.[Hz]:", "150"}));
  control().problem_type = kProblemTransient;
  control().coord_system = kCoordRz;
  EXPECT_EQ(shown(point_field_cells(1.2f, 0.4f, 1.05f, 0.002f, 2.0f)),
            (Cells{"B[T]t=0:", " 1.20", ";Br[T]:", "0.400", ";muer:", " 1.05", ";Ma-Loss[W/mm2]:",
                   "0.0020", ";Length [%]:", "200", ";Freq.[Hz]:", "150"}));
  // Every optional pair: 14 cells; the eddy-current label of r-z models has no colon.
  const Cells all = shown(pm3d_result_cells(0.3f, 0.4f, 0.5f, 1.0f, 900.0f, 0.01f, 1.5f, 50.0f));
  // The total of 0.5 is passed third but shown first, ahead of its components 0.3 and 0.4.
  EXPECT_EQ(all, (Cells{"B [T]t=0:", "0.500", ";Br:", "0.300", ";Bz:", "0.400", ";muer:",
                        "900", ";EC-Loss[W/cm2]", "1", ";Length [%]:", "150", ";Freq.[Hz]:",
                        "50"}));
  control().problem_type = kProblemMagnetostatic;
  control().coord_system = kCoordPolar;
  // A length factor of 1 and a frequency of 0 leave out their pairs, which shortens the row from
  // 14 cells to 10.
  EXPECT_EQ(shown(pm3d_result_cells(0.3f, 0.4f, 0.5f, 0.0f, 900.0f, 0.01f, 1.0f, 0.0f)),
            (Cells{"B [T]:", "0.500", ";Br:", "0.300", ";Bphi:", "0.400", ";muer:", "900",
                   ";Fe-Loss[W/cm3]:", "1"}));
  // A permeability of exactly 0: nothing at all here, a cleared bar there.
  show_pm3d_results(0.3f, 0.4f, 0.5f, 0.0f, 0.0f, 0.01f, 1.0f, 0.0f);
  // The log has not been cleared since SetUp, so this also shows that the cell functions called
  // above only build texts and draw nothing.
  EXPECT_TRUE(calls.empty());
  show_point_field(1.2f, 0.4f, 0.0f, 0.0f, 1.0f);
  EXPECT_FALSE(calls.empty());
  EXPECT_TRUE(coloured_texts().empty());
}

TEST_F(ResultBars, EnergyAndWinding) {
  EXPECT_EQ(shown(energy_result_cells(0.25f, 1.0f)),
            (Cells{"Magn. Energy =", "0.250", "[J/mm]; MUER =", "1"}));
  show_energy_result(0.25f, 0.0f);
  EXPECT_TRUE(coloured_texts().empty());  // cleared

  // The fill factor is stored as a fraction and shown in percent: 0.45 gives "45" in the winding
  // row.
  state().model.cu_loss->cufilfact[1] = 0.45f;
  // A time-harmonic field: the winding's second value is shown.
  control().problem_type = kProblemMagnetodynamic;
  control().field_freq = 314.159f;
  // Element 1 is the key shown after "Wd-Key:" and element 2 the winding type: 1 and 3 have a type
  // text in the cases here, 4 has none.
  const std::vector<int> wire = {0, 7, 1};
  std::vector<float> data(12, 0.0f);
  data[4] = 10.0f;   // word 5: the current
  data[6] = -2.0f;   // word 7: its second value
  data[8] = 24.0f;   // word 9: the turns
  data[11] = 3.5f;   // word 12: the current density
  const Cells ac = shown(winding_info_cells(wire, data, 1, 0, 2));
  EXPECT_EQ(ac, (Cells{"Wd-Key:", "7", ";Type:", "Wire-Curr-Individ", ";N-Turns:", "24", ";Curr:",
                       "10", ";", "-2", "[A]; C-Dens:", " 3.50", "[A/mm2]; fill-fact:", "45", "%"}));
  control().problem_type = kProblemMagnetostatic;
  control().field_freq = 0.0f;
  const std::vector<int> unknown = {0, 7, 4};
  // For the type without a text, the labels of type and current are blank, but the current of 10
  // is still shown. The row ends there, without units, current density or fill factor.
  EXPECT_EQ(shown(winding_info_cells(unknown, data, 1, 0, 1)),
            (Cells{"Wd-Key:", "7", ";Type:", "", ";N-Turns:", "24", "", "10"}));
  const std::vector<int> bar = {0, 8, 3};
  EXPECT_EQ(shown(winding_info_cells(bar, data, 1.0f, 5.8e7f, 1))[3], "Bar-Curr(Peak)");
}

// The switch to MW includes the limit: 1000 is shown as 1 in MW, while 999.9 further down stays in
// kW. A psip of 0.5 names the angle against Up, and one of 0 against Uq.
TEST_F(ResultBars, ThePmTableShowsAPowerOf1000In1MW) {
  PmResultValues v;
  v.power = 1000.0f;
  v.psip = 0.5f;
  draw_result_table(v);
  auto texts = grf::test::logged_texts(calls);
  // Captures texts by reference, so after texts is reassigned for the second table the same lambda
  // searches the new log.
  auto find = [&](const std::string& t) {
    for (const auto& x : texts)
      if (x.text == t) return true;
    return false;
  };
  EXPECT_TRUE(find("[MW]  :"));
  EXPECT_TRUE(find("Angle I vs. Up"));
  EXPECT_TRUE(find("Voltage,current,Ld,Lq,Psip,Ra: phase values VZS"));
  EXPECT_EQ(texts.size(), 19u * 3u - 1u + 1u);  // no unit for the phases, plus the footnote
  // The value of the power row sits at y = 0.65 beside its unit.
  for (std::size_t i = 0; i + 1 < texts.size(); ++i)
    if (texts[i].text == "[MW]  :") {
      // Relies on the value being logged directly after its unit, which is also why the loop stops
      // one entry before the end.
      EXPECT_EQ(texts[i + 1].text, "1");
      EXPECT_NEAR(texts[i + 1].y, 0.65f, 1e-6f);
      EXPECT_NEAR(texts[i + 1].x, -0.25f, 1e-6f);
    }
  // Without this, texts left from the first table could satisfy the searches made for the second.
  calls.clear();
  v.power = 999.9f;
  v.psip = 0.0f;
  draw_result_table(v);
  texts = grf::test::logged_texts(calls);
  EXPECT_TRUE(find("[kW]  :"));
  EXPECT_TRUE(find(" 999.9"));
  EXPECT_TRUE(find("Angle I vs. Uq"));
}

}  // namespace
}  // namespace result_bars_test
}  // namespace quelm::model
