// The loss input data and demagnetisation blocks of the result files against their gfortran
// references (tests/fixtures/losses/loss_reports.f90).
#include "calc/losses/loss_reports.h"

#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "io/files/file_units.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace loss_reports_test {
namespace {

class LossReports : public ::testing::Test {
 protected:
  void SetUp() override {
    io::file_open(dir.file("block.txt"), io::kFormText, io::kModeNew, unit);
  }
  std::string written() {
    std::string name;
    if (unit > 0) io::file_close(unit, name, 1, io::kModeNew);
    unit = 0;
    return quelm::test::read_file(dir.file("block.txt"));
  }
  static std::string reference(const std::string& name) {
    return quelm::test::read_file(quelm::test::fixture("losses/" + name));
  }
  quelm::test::ScratchDir dir;
  int unit = 0;
};

TEST_F(LossReports, FreshStateWritesDefaultHeadingsAndNoOptimalHeight) {
  print_basic_losses_data(unit);
  const std::string text = written();
  EXPECT_EQ(text, reference("basic_losses_fresh.txt"));
  int records = 0;
  for (char c : text) records += c == '\n';
  EXPECT_EQ(records, 57);
}

// Set 1 with its own coefficients, set 2 with those of curve 3; a stator conductor whose
// height gives an optimal height (the skin factors are brought up to date before the block).
TEST_F(LossReports, CoefficientsInUseCurveKeyAndOptimalHeight) {
  model::FeLossCoeffs& fe = *state().model.fe_loss;
  model::CuLossParams& cu = *state().model.cu_loss;
  fe.loss_frequency = 123.456f;
  fe.in_effect[0].coeffs = {60.0f, 1.0f, 2.5f, 0.75f, 1.2f, 1.9f, 2.1f, 1.8f};
  fe.in_effect[1].coeffs = {400.0f, 1.2f, 31.25f, 0.125f, 1.0f, 2.0f, 1.75f, 1.0f};
  fe.in_effect[1].mcvtype = 3;
  fe.spweight[1] = 7.6f;
  fe.spweight[2] = 7.8f;
  fe.fillfact[1] = 0.97f;
  fe.fillfact[2] = 0.95f;
  // The set's own input coefficients are not what the block reports.
  fe.ch[1] = 99.0f;
  cu.conductor_value = 8.9f;
  control().ctrl_word_block.set_real(kWordMagnWeight, 7.45f);
  cu.cufilfact[1] = 0.4f;
  cu.culength[1] = 125.5f;
  cu.numlayers[1] = 2.0f;
  cu.conheight[1] = 12.0f;
  cu.contemp[1] = 120.0f;
  cu.dia_wire[1] = 0.8f;
  cu.conductor_words = {7, 123456};
  cu.cufilfact[2] = 0.5f;
  cu.culength[2] = 100.0f;
  cu.cuconduct[2] = 4.54e7f;
  cu.contemp[2] = 95.0f;
  cu.opt_conheight[2] = 3.0f;  // no conductor height: the update clears it
  print_basic_losses_data(unit);
  EXPECT_EQ(written(), reference("basic_losses_used.txt"));
  EXPECT_EQ(cu.opt_conheight[2], 0.0f);
}

TEST_F(LossReports, SkippedLossesLeaveTheFileAndTheSkinFactorsAlone) {
  state().calc.multi_ctrl->skip_losses = 1;
  model::CuLossParams& cu = *state().model.cu_loss;
  cu.conheight[1] = 12.0f;
  print_basic_losses_data(unit);
  EXPECT_EQ(written(), "");
  EXPECT_EQ(cu.opt_conheight[1], 0.0f);
}

TEST_F(LossReports, DemagnetisationBlock) {
  print_demagn_data(0.0f, 1.2f, 0.95f, -454.7f, unit);
  EXPECT_EQ(written(), reference("demagn_data.txt"));
}

TEST_F(LossReports, DemagnetisationValuesBeyondTheFieldAreAsterisks) {
  print_demagn_data(1.0e6f, 1.2f, -0.25f, -1234567.0f, unit);
  EXPECT_EQ(written(), reference("demagn_overflow.txt"));
}

}  // namespace
}  // namespace loss_reports_test
}  // namespace quelm::calc
