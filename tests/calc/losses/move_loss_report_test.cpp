// The move-calculation loss report against its gfortran reference
// (tests/fixtures/losses/move_loss_report.f90), the values it keeps, and the layouts of a run
// that skipped its losses and of a plane model without iron length.
#include "calc/losses/move_loss_report.h"

#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/losses/loss_state.h"
#include "calc/multi/loss_arrays.h"
#include "io/files/file_units.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace move_loss_report_test {
namespace {

class MoveLossReport : public ::testing::Test {
 protected:
  void SetUp() override {
    io::file_open(dir.file("report.txt"), io::kFormText, io::kModeNew, unit);
    ProgramState& s = state();
    s.base.machine->num_pol_pair = 2;
    s.base.machine->arm_length = 50.0f;
    s.model.fe_loss->loss_frequency = 50.0f;
    s.model.cu_loss->culength[3] = 1.25f;  // cu_res_factor of set 1
    s.calc.multi_ctrl->num_move_pos = 10;
    s.calc.loss_lists->loss_pos_count = 10;
    control().ctrl_word_block.set_integer(kWordMoveFlag, 1);
    loss_state().harmonic_count = 3;
    MoveLossResults& m = loss_state().move;
    m.res_flag = true;
    m.res_extra_1 = 0.0123f;
    m.stator_magnets = true;
    m.stator = {{"stya    ", 3}, {"stza    ", 0}};
    m.rotor = {{"ab      ", 5}};
    MoveLossPoint p;
    p.angle = 30.0f;
    p.current = -10.0f;
    p.cu_stator = 12.5f;
    p.magnet_stator = 1.25f;
    p.magnet_b = 1.5f;
    p.eddy_rotor = 0.75f;
    p.fe_stator[0] = 20.5f;
    p.fe_stator[1] = 3.25f;
    p.fe_rotor[0] = 7.125f;
    RegionHarmonics& h = p.harm_stator[0];
    h.order = {2, 4, 6};
    h.hyst = {6.0f, 0.003f, 0.015f};
    h.eddy = {4.0f, 0.002f, 0.005f};
    p.harm_rotor[0].order = {2};
    p.harm_rotor[0].hyst = {1.0f};
    p.harm_rotor[0].eddy = {0.5f};
    m.points = {p};
  }
  std::string written() {
    std::string name;
    if (unit > 0) io::file_close(unit, name, 1, io::kModeNew);
    unit = 0;
    return quelm::test::read_file(dir.file("report.txt"));
  }
  quelm::test::ScratchDir dir;
  int unit = 0;
};

TEST_F(MoveLossReport, SplitLayoutOfOneLoadPoint) {
  print_losses_calc_movement(unit);
  EXPECT_EQ(written(),
            quelm::test::read_file(quelm::test::fixture("losses/move_loss_split.txt")));
  const MoveLossResults& m = loss_state().move;
  EXPECT_EQ(m.printed_res_stator, 0.0123f);  // the first further value: no stator resistance
  EXPECT_EQ(m.magnet_j_stator.at(0), 1.25f);
  EXPECT_EQ(m.magnet_b_stator.at(0), 1.5f);
  EXPECT_EQ(m.rotor[0].name, "----    ");  // a name of two letters is replaced, and kept
}

// Magnets whose losses only the B-method found, the run's result value: the report gives them
// on the side that holds the magnets and says "No Magnet-Losses" only where there are none.
TEST_F(MoveLossReport, TheMagnetLossesOfTheRunStandOnTheSideOfTheMagnets) {
  MoveLossResults& m = loss_state().move;
  m.stator_magnets = false;
  m.rotor_magnets = true;
  MoveLossPoint& p = m.points[0];
  p.magnet_stator = p.magnet_rotor = 0.0f;
  p.magnet_b = 0.267f;
  print_losses_calc_movement(unit);
  const std::string text = written();
  EXPECT_EQ(text.find("No Magnet-Losses in Rotor"), std::string::npos) << text;
  EXPECT_NE(text.find("No Magnet-Losses in Stator"), std::string::npos) << text;
  const std::string lines = "Magnet-Losses(J-method)  Magnet-Losses(B-method)\n       0.000\t       0.267";
  EXPECT_NE(text.find(lines), std::string::npos) << text;
  EXPECT_EQ(m.magnet_b_rotor.at(0), 0.267f);
}

TEST_F(MoveLossReport, ASkippedLossRunEndsAfterTheStatorCopper) {
  state().calc.multi_ctrl->skip_losses = 1;
  state().base.machine->arm_length = 0.0f;  // a plane model without iron length: per mm
  print_losses_calc_movement(unit);
  const std::string text = written();
  EXPECT_NE(text.find("Losses in Areas [W/mm]: \n"), std::string::npos);
  const std::string tail = "       0.1230E-01\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
  EXPECT_EQ(text.find("Fe-Losses"), std::string::npos);
}

TEST_F(MoveLossReport, TheMcvtypeRecordOfARegionWithoutCurve) {
  loss_state().move.rotor = {{"rotr    ", 0}};
  print_losses_calc_movement(unit);
  const std::string zero =
      quelm::test::read_file(quelm::test::fixture("losses/mcvtype_zero.txt"));
  EXPECT_NE(written().find("Fe-Losses Rotor: rotr\n" + zero), std::string::npos);
}

// All regions of a side merged: orders of both regions added, one list.
TEST_F(MoveLossReport, MergedHarmonicsAddEqualOrders) {
  MoveLossPoint& p = loss_state().move.points[0];
  p.harm_stator[1].order = {4, 2};
  p.harm_stator[1].hyst = {2.0f, 1.0f};
  p.harm_stator[1].eddy = {0.0f, 0.0f};
  print_loss_harmonics(unit, kHarmStatorMerged, 1, 0);
  EXPECT_EQ(written(),
            "  2    1.0\t          50\t       7.000\t       4.000\n"
            "  4    2.0\t         100\t       2.003\t       0.002\n"
            "  6    3.0\t         150\t       0.015\t       0.005\n");
}

}  // namespace
}  // namespace move_loss_report_test
}  // namespace quelm::calc
