// The result file of the loss evaluation menu against gfortran references
// (tests/fixtures/losses/region_loss_report.f90).
#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/losses/region_loss_report.h"
#include "io/files/file_units.h"
#include "model/materials/loss_data.h"
#include "support/test_support.h"

namespace quelm::calc::test {
namespace region_loss_report_test {

// Each test gets a new fixture object with its own scratch directory and open unit, while the
// coefficients go into the program state reached through state() and control().
class RegionLossReportTest : public ::testing::Test {
 protected:
  // Runs before each test, so the coordinate system starts as cartesian again even after the
  // axisymmetric test has changed it.
  void SetUp() override {
    control().coord_system = kCoordCartesian;
    model::FeLossCoeffs& fe = *state().model.fe_loss;
    fe.loss_frequency = 100.0f;
    fe.override_coeffs = model::FeLossGroup{50.0f, 1.5f, 4.0f, 2.0f, 1.0f, 2.0f, 2.0f, 1.8f};
    fe.spweight[1] = 7.65f;
    model::CuLossParams& cu = *state().model.cu_loss;
    cu.cufilfact[1] = 0.45f;
    cu.culength[1] = 140.0f;
    cu.cuconduct[1] = 5.6e7f;
    cu.curr_shape_factor = 1.0f;
    cu.numlayers[1] = 2.0f;
    cu.conheight[1] = 3.5f;
    cu.contemp[1] = 75.0f;
    cu.dia_wire[1] = 0.8f;
    cu.conductor_words[0] = 12;
    cu.opt_conheight[1] = 7.68f;
    io::file_open(dir.file("losses.txt"), io::kFormText, io::kModeNew, unit);
  }
  // Closes the unit before reading, so that the file holds everything written. Call it once, after
  // the last write_loss_eval call, because the unit is no longer open afterwards.
  std::string written() {
    io::file_close_keep(unit);
    return quelm::test::read_file(dir.file("losses.txt"));
  }
  quelm::test::ScratchDir dir;
  int unit = -1;
};

TEST_F(RegionLossReportTest, HeadAndTwoRegions) {
  write_loss_eval_head(unit, 3);
  RegionLossReport a;
  a.p_fe = 12.3456f;
  a.p_cu = 45.678f;
  a.p_ma = 0.00123f;
  a.eddy_factor = 1.05f;
  a.label = "Range";
  // Orders 2 and 3 have a loss of at most 1e-4 in one column: not listed.
  a.hysteresis = {2.0f, 0.00005f, 0.5f, 0.1f};
  // Order 2 drops out through its hysteresis loss of 0.00005 although its eddy loss is 0.3; order
  // 3 has an eddy loss exactly at the limit, so the comparison has to be strict.
  a.eddy = {1.0f, 0.3f, 0.0001f, 0.2f};
  a.frequency = 100.0f;
  a.sim_factor = 2.0f;
  a.windings = {{1, 10.5f, 3.2f}, {2, -7.25f, -2.1f}};
  a.conductor_area = 2e-4f;
  a.current_sum = 100.0f;
  const RegionLossMessages ma = write_loss_eval_region(unit, a);
  RegionLossReport b;
  b.p_cu = 0.5f;
  b.label = "Superelement";
  b.current_sum = 5.0f;  // no conductor area: taken as 1
  const RegionLossMessages mb = write_loss_eval_region(unit, b);
  // Comparing the difference with an empty string makes a failure print what differs.
  EXPECT_EQ(quelm::test::file_difference(
                written(), quelm::test::read_file(quelm::test::fixture("losses/region_loss_report.txt"))),
            "");
  const std::string messages =
      quelm::test::read_file(quelm::test::fixture("losses/region_loss_messages.txt"));
  EXPECT_EQ(ma.row23 + "\n" + ma.row24 + "\n" + mb.row24 + "\n", messages);
  // Region b lists no windings, so the row with the winding current stays empty.
  EXPECT_EQ(mb.row23, "");
}

TEST_F(RegionLossReportTest, AxisymmetricTextsAndOneWinding) {
  // Has to precede the head, whose unit is expected as plain [W] here.
  control().coord_system = kCoordRz;
  write_loss_eval_head(unit, 1);
  RegionLossReport r;
  r.p_fe = 1.0f;
  r.hysteresis = {0.5f};
  r.eddy = {0.5f};
  r.label = "Winding";
  r.windings = {{3, -4.0f, 1.0f}};
  r.conductor_area = 1e-4f;
  // 45 A over 1e-4 m2 at the fill factor 0.45 from SetUp gives 1e6 A/m2, the 1.00 A/mm2 expected
  // in row23.
  r.current_sum = 45.0f;
  const RegionLossMessages m = write_loss_eval_region(unit, r);
  const std::string text = written();
  EXPECT_EQ(text.substr(0, text.find('\n')), "Losses [W]: in iron and conductors");
  EXPECT_NE(text.find("Iron-Losses [W] in:         \tWinding        \t"), std::string::npos);
  // The harmonic table keeps its "[W/mm]".
  EXPECT_NE(text.find("Hysteresis- and Eddy current Losses > 0.0001 [W/mm]:"), std::string::npos);
  // The winding carries -4 A, but the peak current is shown as a magnitude.
  EXPECT_NE(text.find("Peak eff. Current [A]       in WD: \t  4.000    "), std::string::npos);
  EXPECT_EQ(m.row23, "Peak  Current  in      WD:  4.00     [A]             C-Density in WD:  1.00     [A/mm2]");
}

}  // namespace region_loss_report_test
}  // namespace quelm::calc::test
